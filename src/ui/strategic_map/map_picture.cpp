// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/strategic_map/map_picture.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <string>
#include <vector>

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>

#include "platform/file_io.h"
#include "platform/ini_settings.h"
#include "platform/text.h"
#include "ui/strategic_map/strategic_scene.h"

namespace bw {

namespace {

// Remembers the chosen picture in a section of the settings file and reads picture files into
// images of the screen's size. StoreMapPicture and StoredMapPicture use the same keys, so what one
// writes the other reads back. ReadableKinds is the one source for both the dialog's filter and
// the test of a file name. ReadMapPicture checks the file's size, then the pixel count, and only
// then decodes and scales.
constexpr const char* kSection = "StrategicMap";
constexpr const char* kPathKey = "Picture";
constexpr const char* kShownKey = "PictureShown";
constexpr const char* kOpacityKey = "PictureOpacity";
// The error text in ReadMapPicture spells out 64 MiB by hand, so change the two together.
constexpr std::uint64_t kLargestPictureFile = 64ull * 1024 * 1024;
// A picture is decoded whole before it is fitted to the screen: this many pixels, at up to 8 bytes
// each (16 bits a channel), are what a reader may take, far above Qt's own limit of 128 MiB.
constexpr std::int64_t kLargestPicturePixels = 100'000'000;
// Rounded up to whole MiB: 800,000,000 bytes are about 762.9 MiB, which gives 763. Rounding down
// would refuse a picture of just the allowed size.
constexpr int kPictureAllocationMiB = static_cast<int>((kLargestPicturePixels * 8 + (1 << 20) - 1) >> 20);

// The kinds offered in the dialog, where this build reads them.
constexpr const char* kKinds[] = {"png", "bmp", "jpg", "jpeg", "gif", "tif", "tiff", "webp"};

}  // namespace

MapPictureChoice StoredMapPicture(const std::string& settingsFile) {
    MapPictureChoice choice;
    if (settingsFile.empty()) return choice;
    const IniEntries entries = ReadIniSection(settingsFile, kSection);
    for (const auto& [key, value] : entries) {
        if (key == kPathKey) {
            choice.path = value;
        } else if (key == kShownKey) {
            // Any value but "false" counts as shown.
            choice.shown = value != "false";
        } else if (key == kOpacityKey) {
            int opacity = 0;
            const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), opacity);
            // The whole value must be a number: "50%" is passed over and the default stays, while
            // 150 is read and clamped to 100.
            if (error == std::errc() && end == value.data() + value.size())
                choice.opacity = std::clamp(opacity, kLeastPictureOpacity, 100);
        }
    }
    return choice;
}

void StoreMapPicture(const std::string& settingsFile, const MapPictureChoice& choice) {
    // Reading the stored choice first avoids writing the file when nothing has changed.
    if (settingsFile.empty() || StoredMapPicture(settingsFile) == choice) return;
    IniEntries entries;
    // Without a path no entries are passed on, so the shown state and the opacity are not kept by
    // themselves.
    if (!choice.path.empty()) {
        entries = {{kPathKey, choice.path},
                   {kShownKey, choice.shown ? "true" : "false"},
                   {kOpacityKey, std::to_string(choice.opacity)}};
    }
    // Remembering the picture is a convenience: a settings file that cannot be written costs only that.
    (void)WriteIniSection(settingsFile, kSection, entries);
}

namespace {

// The kinds this build reads among those offered.
std::vector<std::string> ReadableKinds() {
    const QList<QByteArray> readable = QImageReader::supportedImageFormats();
    std::vector<std::string> kinds;
    for (const char* kind : kKinds) {
        if (readable.contains(QByteArray(kind))) kinds.emplace_back(kind);
    }
    return kinds;
}

}  // namespace

// With only png and bmp readable this gives "Pictures|*.png;*.bmp|All files|*".
std::string MapPictureFilter() {
    std::string patterns;
    for (const std::string& kind : ReadableKinds()) {
        if (!patterns.empty()) patterns += ';';
        patterns += "*." + kind;
    }
    return "Pictures|" + patterns + "|All files|*";
}

bool IsMapPictureName(const std::string& name) {
    const std::vector<std::string> kinds = ReadableKinds();
    return std::any_of(kinds.begin(), kinds.end(),
                       [&](const std::string& kind) { return HasExtensionIgnoringCase(name, "." + kind); });
}

Result<MapPicture> ReadMapPicture(const std::string& path) {
    // Asked before reading, so that a huge file is not loaded just to be refused. Without a size
    // the check is skipped and ReadWholeFile decides.
    const std::optional<std::uint64_t> size = RegularFileSize(path);
    if (size && *size > kLargestPictureFile)
        return Error{path, "the file is larger than 64 MiB, far more than a picture of the screen needs"};
    Result<std::string> bytes = ReadWholeFile(path);
    if (!bytes) return bytes.error();
    // fromRawData does not copy, so bytes must live as long as the reader uses this array.
    QByteArray data = QByteArray::fromRawData(bytes->data(), static_cast<qsizetype>(bytes->size()));
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    // The size is asked for before decoding, and a format that does not tell it is left to the
    // allocation limit below. The product is taken in 64 bits because 50,000 x 50,000 would
    // overflow an int.
    if (const QSize stored = reader.size();
        stored.isValid() && std::int64_t{stored.width()} * stored.height() > kLargestPicturePixels) {
        return Error{path, "the picture is " + std::to_string(stored.width()) + " x " +
                               std::to_string(stored.height()) + " pixels, too large to read (at most " +
                               std::to_string(kLargestPicturePixels / 1'000'000) + " million pixels)"};
    }
    // In Qt this limit is static: it holds for every image reader in the program from here on.
    reader.setAllocationLimit(kPictureAllocationMiB);
    QImage image = reader.read();
    if (image.isNull())
        return Error{path, "not a picture Brindlewick can read (" + reader.errorString().toStdString() + ")"};
    // The picture's own size is noted before scaling replaces the image.
    MapPicture picture{QImage(), image.size()};
    const QSize screen(kScreenWidth, kScreenHeight);
    // The proportions are given up so that the picture covers the screen exactly; one that already
    // fits is not resampled.
    if (image.size() != screen) image = image.scaled(screen, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // Clear parts stay clear, so that the screen shows through them.
    picture.image = image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                                  : QImage::Format_RGB32);
    return picture;
}

}  // namespace bw
