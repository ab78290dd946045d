// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/strategic_map/screen_image.h"

#include <cstdint>
#include <span>

#include <QBuffer>
#include <QByteArray>
#include <QGraphicsScene>
#include <QPainter>

#include "platform/file_io.h"
#include "platform/text.h"
#include "ui/strategic_map/strategic_scene.h"

namespace bw {

// Draws the screen's area of a scene into an image and saves it as a PNG. Source and target
// rectangles are the same, so one scene unit becomes one pixel, whatever the zoom of a view. The
// picture is encoded in memory first, and the file is written only once that has worked, so a
// failed encoding leaves an existing file alone.
QImage ScreenImage(QGraphicsScene& scene) {
    const QRectF screen(0, 0, kScreenWidth, kScreenHeight);
    QImage image(kScreenWidth, kScreenHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    scene.render(&painter, screen, screen, Qt::IgnoreAspectRatio);
    painter.end();
    return image;
}

std::optional<std::string> ScreenImageTargetProblem(const std::string& path) {
    if (HasExtensionIgnoringCase(BaseName(path), ".png")) return std::nullopt;
    return path + " does not end in .png; the picture is a PNG image. Choose another name.";
}

Status SaveScreenImage(QGraphicsScene& scene, const std::string& path) {
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!ScreenImage(scene).save(&buffer, "PNG")) return Error{path, "the picture could not be made"};
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(png.constData());
    // The span only points into png's bytes, so png must stay alive and unchanged until the write
    // returns.
    return WriteFileReplacing(path, std::span(bytes, static_cast<std::size_t>(png.size())));
}

}  // namespace bw
