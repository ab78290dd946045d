// SPDX-License-Identifier: GPL-3.0-or-later
// A picture under the strategic map: chosen, shown through the tiles, faded, hidden, kept for the
// next run, and refused when it is not a picture.

#include "ui/strategic_map/map_picture.h"

#include <QAction>
#include <QImage>
#include <QSlider>
#include <QStatusBar>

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
