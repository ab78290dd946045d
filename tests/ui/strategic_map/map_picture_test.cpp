// SPDX-License-Identifier: GPL-3.0-or-later
// A picture under the strategic map: chosen, shown through the tiles, faded, hidden, kept for the
// next run, and refused when it is not a picture.

#include "ui/strategic_map/map_picture.h"

#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

#include <QAction>
#include <QCoreApplication>
#include <QImage>
#include <QPixmap>
#include <QScopeGuard>
#include <QSlider>
#include <QStatusBar>
#include <QThreadPool>

#include "campaign_views_fixture.h"
#include "model/table_blocks.h"
#include "platform/file_io.h"
#include "platform/ini_settings.h"
#include "ui/strategic_map/screen_image.h"

namespace bw::test {
namespace {

using MapPictureWindow = CampaignViewsTest;

constexpr QRgb kPictureColour = 0xFF1040C0;

// A picture of one colour, of a size other than the screen's, written as a PNG file into folder.
std::string WritePicture(const std::string& folder) {
    QImage image(400, 300, QImage::Format_RGB32);
    image.fill(kPictureColour);
    const std::string path = JoinPath(folder, "strategic screen.png");
    EXPECT_TRUE(image.save(QString::fromStdString(path), "PNG"));
    return path;
}

QRgb PixelAt(MapScene& scene, QPointF at) { return ScreenImage(scene).pixel(at.toPoint()); }

TEST_F(MapPictureWindow, APictureShowsUnderTheMapThroughTheTilesAndHidesWithoutATrace) {
    OpenCampaign(BuildDemoCampaign());
    ASSERT_NE(OpenMapWindow(), nullptr);
    auto* choose = mapWindow_->findChild<QAction*>("actChoosePicture");
    auto* show = mapWindow_->findChild<QAction*>("actShowPicture");
    auto* opacity = mapWindow_->findChild<QSlider*>("sldPictureOpacity");
    ASSERT_TRUE(choose && show && opacity);
    EXPECT_FALSE(show->isEnabled()) << "nothing to show yet";
    const QImage without = ScreenImage(*Scene());
    const QPointF emptyScreen(10, 10);
    const QPointF onTile = GrabPoint(MapItemKind::Tile, 5);

    const std::string picture = WritePicture(folder_);
    dialogs_.WillChoose(ChosenFile{picture, "strategic screen.png"});
    choose->trigger();
    ASSERT_TRUE(dialogs_.ScriptUsedUp());
    EXPECT_TRUE(dialogs_.Messages().empty());
    EXPECT_TRUE(show->isEnabled() && show->isChecked());
    EXPECT_EQ(mapWindow_->statusBar()->currentMessage().toStdString(),
              "Showing strategic screen.png under the map, fitted from 400 x 300 pixels to the screen's "
              "800 x 600");

    // At full strength the picture is the screen where no shape is; the tiles let it through.
    opacity->setValue(100);
    EXPECT_EQ(PixelAt(*Scene(), emptyScreen), kPictureColour);
    const QRgb tileOver = PixelAt(*Scene(), onTile);
    const QRgb tileWithout = without.pixel(onTile.toPoint());
    EXPECT_GT(qBlue(tileOver) - qRed(tileOver), qBlue(tileWithout) - qRed(tileWithout) + 40)
        << "the tile hides the picture";
    opacity->setValue(30);
    const QRgb faded = PixelAt(*Scene(), emptyScreen);
    EXPECT_NE(faded, kPictureColour);
    EXPECT_NE(faded, without.pixel(emptyScreen.toPoint()));

    // Hidden, the map is drawn as it was before any picture.
    show->trigger();
    EXPECT_FALSE(show->isChecked());
    EXPECT_FALSE(opacity->isEnabled());
    EXPECT_EQ(ScreenImage(*Scene()), without);
    EXPECT_EQ(StoredMapPicture(settingsFile_), (MapPictureChoice{picture, false, 30}));

    // The next run shows it again as it was left, here shown at 30 %.
    show->trigger();
    window_ = std::make_unique<Form1>(data_, dialogs_, installLocation_, settingsFile_);
    window_->show();
    ASSERT_NE(OpenMapWindow(), nullptr);
    show = mapWindow_->findChild<QAction*>("actShowPicture");
    EXPECT_TRUE(show->isChecked());
    EXPECT_EQ(mapWindow_->findChild<QSlider*>("sldPictureOpacity")->value(), 30);
    EXPECT_EQ(PixelAt(*Scene(), emptyScreen), faded);
}

// Where a picture is clear the screen shows through it as where there is none, in the window and in
// its image; where it is opaque it is drawn as a picture without an alpha channel is.
TEST_F(MapPictureWindow, TheClearPartsOfAPictureShowTheScreenAndItsOpaquePartsAreDrawnAsEver) {
    OpenCampaign(BuildDemoCampaign());
    ASSERT_NE(OpenMapWindow(), nullptr);
    auto* choose = mapWindow_->findChild<QAction*>("actChoosePicture");
    auto* shown = mapWindow_->findChild<QAction*>("actShowPicture");
    auto* opacity = mapWindow_->findChild<QSlider*>("sldPictureOpacity");
    ASSERT_TRUE(choose && shown && opacity);
    const auto inView = [this] {
        QCoreApplication::processEvents();
        return View()->viewport()->grab().toImage();
    };
    const auto viewPixel = [this, &inView](QPointF at) { return inView().pixel(View()->mapFromScene(at)); };
    const QPointF onOpaque(10, 10);
    const QPointF onClear(790, 590);

    // Pictures of the screen's size, striped so that a zoomed view mixes their pixels: opaque, without
    // and with an alpha channel, and clear on the right.
    QImage opaque(800, 600, QImage::Format_RGB32);
    for (int y = 0; y < opaque.height(); ++y) {
        for (int x = 0; x < opaque.width(); ++x)
            opaque.setPixel(x, y, qRgb(x * 37 % 256, y * 11 % 256, 0x80));
    }
    const QImage opaqueWithAlpha = opaque.convertToFormat(QImage::Format_ARGB32);
    QImage halfClear = opaqueWithAlpha;
    for (int y = 0; y < halfClear.height(); ++y) {
        for (int x = halfClear.width() / 2; x < halfClear.width(); ++x) halfClear.setPixel(x, y, 0);
    }
    const auto show = [&](const QImage& picture, const char* name, int percent) {
        const std::string path = JoinPath(folder_, name);
        EXPECT_TRUE(picture.save(QString::fromStdString(path), "PNG"));
        dialogs_.WillChoose(ChosenFile{path, name});
        choose->trigger();
        opacity->setValue(percent);
        return ScreenImage(*Scene());
    };
    const QImage without = ScreenImage(*Scene());
    for (const double zoom : {1.0, 1.7}) {
        View()->resetTransform();
        View()->ZoomBy(zoom);
        View()->centerOn(onClear);
        if (shown->isChecked()) shown->trigger();
        const QRgb viewWithout = viewPixel(onClear);
        for (const int percent : {100, kDefaultPictureOpacity}) {
            SCOPED_TRACE(testing::Message() << "zoom " << zoom << ", " << percent << " %");
            const QImage clear = show(halfClear, "half clear.png", percent);
            EXPECT_EQ(clear.pixel(onClear.toPoint()), without.pixel(onClear.toPoint()));
            EXPECT_EQ(viewPixel(onClear), viewWithout) << "in the window";
            const QImage opaqueShown = show(opaque, "opaque.png", percent);
            EXPECT_EQ(clear.pixel(onOpaque.toPoint()), opaqueShown.pixel(onOpaque.toPoint()));
            const QImage opaqueInView = inView();
            EXPECT_TRUE(show(opaqueWithAlpha, "opaque with alpha.png", percent) == opaqueShown);
            EXPECT_TRUE(inView() == opaqueInView) << "in the window";
        }
    }
    EXPECT_TRUE(dialogs_.Messages().empty());
}

TEST_F(MapPictureWindow, WhatIsNotAPictureIsRefusedAndAPictureGoneSinceIsSaidButKept) {
    OpenCampaign(BuildDemoCampaign());
    ASSERT_NE(OpenMapWindow(), nullptr);
    auto* show = mapWindow_->findChild<QAction*>("actShowPicture");
    dialogs_.WillChoose(ChosenFile{ExePath(), kExeName});
    mapWindow_->findChild<QAction*>("actChoosePicture")->trigger();
    ASSERT_EQ(dialogs_.Messages().size(), 1u);
    EXPECT_EQ(dialogs_.Messages()[0].rfind("Error: " + ExePath() + ": not a picture Brindlewick can read", 0),
              0u)
        << dialogs_.Messages()[0];
    EXPECT_FALSE(show->isEnabled());
    EXPECT_EQ(StoredMapPicture(settingsFile_).path, "");

    const std::string gone = JoinPath(folder_, "on a drive not there today.png");
    StoreMapPicture(settingsFile_, MapPictureChoice{gone, true, 45});
    window_ = std::make_unique<Form1>(data_, dialogs_, installLocation_, settingsFile_);
    window_->show();
    ASSERT_NE(OpenMapWindow(), nullptr);
    EXPECT_FALSE(mapWindow_->findChild<QAction*>("actShowPicture")->isEnabled());
    EXPECT_EQ(mapWindow_->statusBar()->currentMessage().toStdString().rfind(
                  "The picture under the map could not be read: " + gone, 0),
              0u)
        << mapWindow_->statusBar()->currentMessage().toStdString();
    EXPECT_EQ(StoredMapPicture(settingsFile_), (MapPictureChoice{gone, true, 45}));
}

// A picture of any size up to the largest the program decodes is fitted to the screen; one larger than
// that is refused by the size its file says, before it is decoded.
TEST(MapPictureFile, ALargePictureIsFittedAndOneTooLargeIsRefusedWithItsSize) {
    // Qt converts pictures this large on the threads of its global pool, and after such a burst of
    // threads the sanitizer build's leak check crashes in its own tracer at exit ("Tracer caught signal
    // 11"): the pool keeps to one thread here, which reads the same pixels.
    const int threads = QThreadPool::globalInstance()->maxThreadCount();
    QThreadPool::globalInstance()->setMaxThreadCount(1);
    const auto restore =
        qScopeGuard([threads] { QThreadPool::globalInstance()->setMaxThreadCount(threads); });
    const std::string folder = FreshFolder();
    // One colour, so that the file is small however many pixels it has.
    const auto write = [&folder](const char* name, QSize size, const char* kind) {
        QImage image(size, QImage::Format_RGB32);
        image.fill(kPictureColour);
        const std::string path = JoinPath(folder, name);
        EXPECT_TRUE(image.save(QString::fromStdString(path), kind)) << name;
        return path;
    };
    const struct {
        const char* name;
        QSize size;
        const char* kind;
    } fitted[] = {
        {"wide.jpg", QSize(8000, 6000), "JPEG"},
        {"square.png", QSize(5800, 5800), "PNG"},
    };
    for (const auto& c : fitted) {
        SCOPED_TRACE(c.name);
        const Result<MapPicture> read = ReadMapPicture(write(c.name, c.size, c.kind));
        if (!read) {
            ADD_FAILURE() << read.error().Text();
            continue;
        }
        EXPECT_EQ(read->original, c.size) << "the picture's own size";
        EXPECT_EQ(read->image.size(), QSize(800, 600));
        const QRgb middle = read->image.pixel(400, 300);
        EXPECT_LE(
            std::abs(qBlue(middle) - qBlue(kPictureColour)) + std::abs(qRed(middle) - qRed(kPictureColour)),
            8);
    }

    // A small JPEG whose frame header says 60000 x 40000 pixels.
    const std::string huge = write("huge.jpg", QSize(16, 16), "JPEG");
    std::vector<std::uint8_t> bytes = ReadBytes(huge);
    constexpr std::uint8_t kFrameMarker[] = {0xFF, 0xC0};
    const auto frame =
        std::search(bytes.begin(), bytes.end(), std::begin(kFrameMarker), std::end(kFrameMarker));
    ASSERT_NE(frame, bytes.end());
    const std::size_t at =
        static_cast<std::size_t>(frame - bytes.begin()) + 5;  // after marker, length, precision
    for (const auto& [offset, value] : {std::pair{0, 40000}, std::pair{2, 60000}}) {
        bytes[at + offset] = static_cast<std::uint8_t>(value >> 8);
        bytes[at + offset + 1] = static_cast<std::uint8_t>(value & 0xFF);
    }
    WriteBytes(huge, bytes);
    const Result<MapPicture> refused = ReadMapPicture(huge);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().Text(),
              huge + ": the picture is 60000 x 40000 pixels, too large to read (at most 100 million pixels)");
}

TEST(MapPictureSetting, ValuesThatCannotBeReadGiveTheDefaults) {
    const std::string settings = FreshSettingsFile();
    EXPECT_EQ(StoredMapPicture(settings), MapPictureChoice{});
    ASSERT_TRUE(WriteIniSection(settings, "StrategicMap",
                                {{"Picture", "/p.png"}, {"PictureShown", "false"}, {"PictureOpacity", "5"}})
                    .ok());
    EXPECT_EQ(StoredMapPicture(settings), (MapPictureChoice{"/p.png", false, kLeastPictureOpacity}));
    ASSERT_TRUE(
        WriteIniSection(settings, "StrategicMap", {{"Picture", "/p.png"}, {"PictureOpacity", "x"}}).ok());
    EXPECT_EQ(StoredMapPicture(settings), (MapPictureChoice{"/p.png", true, kDefaultPictureOpacity}));
}

}  // namespace
}  // namespace bw::test
