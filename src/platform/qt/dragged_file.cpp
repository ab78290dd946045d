// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/dragged_file.h"

#include <QDir>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>

#include "platform/qt/qt_text.h"

namespace bw {

std::optional<DraggedPath> DraggedLocalPath(const QMimeData* mime) {
    if (mime == nullptr || mime->urls().size() != 1 || !mime->urls().front().isLocalFile())
        return std::nullopt;
    const QFileInfo dragged(mime->urls().front().toLocalFile());
    return DraggedPath{
        ChosenFile{ToUtf8(QDir::toNativeSeparators(dragged.absoluteFilePath())), ToUtf8(dragged.fileName())},
        dragged.isDir()};
}

}  // namespace bw
