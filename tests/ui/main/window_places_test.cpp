// SPDX-License-Identifier: GPL-3.0-or-later
// Where the Strategic Map and Problems windows open: beside the main window where the screen
// allows, else where the user left them last, as the settings file keeps it.

#include "ui/main/window_places.h"

#include <QTest>

#include "main_window_fixture.h"
#include "platform/ini_settings.h"
#include "platform/install_location.h"
#include "ui/strategic_map/problems_window.h"
#include "ui/strategic_map/strategic_map_window.h"

namespace bw::test {
namespace {

// Checks where secondary windows open, first as plain geometry and then with real windows. The
// three parameterized suites pass fixed screens to PlaceBeside, PlaceClear and FitOnScreen, so
// their results do not depend on the machine. The MainWindowTest cases use the actual screen and
// rebuild Form1 on the same settings file to imitate a second run. The last test covers the stored
// form of a place, four numbers for left, top, width and height.
struct PlaceCase {
    const char* what;
    QRect owner;
    QSize size;
    QPoint expected;
};

// GoogleTest finds this by the argument's type and prints the case name on failure instead of the
// raw bytes of the struct.
void PrintTo(const PlaceCase& c, std::ostream* os) { *os << c.what; }

class BesideTheMainWindow : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(BesideTheMainWindow, OpensToItsRightThenToItsLeftThenAsTheScreenAllows) {
    const QRect screen(0, 0, 1920, 1080);
    EXPECT_EQ(PlaceBeside(GetParam().owner, GetParam().size, screen), GetParam().expected);
}

// Windows stand 8 pixels apart. To the right that is 100 + 450 + 8 = 558; to the left 1300 - 8 -
// 560 = 732, taken because 1758 + 560 passes 1920. With no room on either side the window is
// pushed against the right edge, 1920 - 880 = 1040. Its top follows the owner's unless the bottom
// edge forces it up: 1080 - 260 = 820.
INSTANTIATE_TEST_SUITE_P(
    Screens, BesideTheMainWindow,
    ::testing::Values(
        PlaceCase{"RoomToTheRight", QRect(100, 50, 450, 370), QSize(560, 260), QPoint(558, 50)},
        PlaceCase{"OnlyRoomToTheLeft", QRect(1300, 80, 450, 370), QSize(560, 260), QPoint(732, 80)},
        PlaceCase{"NoRoomEitherSide", QRect(500, 0, 900, 370), QSize(880, 700), QPoint(1040, 0)},
        PlaceCase{"KeptAboveTheBottomEdge", QRect(100, 900, 450, 370), QSize(560, 260), QPoint(558, 820)}),
    [](const auto& test) { return std::string(test.param.what); });

struct ClearCase {
    const char* what;
    QRect owner;
    std::vector<QRect> others;
    QPoint expected;
};

void PrintTo(const ClearCase& c, std::ostream* os) { *os << c.what; }

class ClearOfTheOtherWindows : public ::testing::TestWithParam<ClearCase> {};

// A window of 460 x 280 opened from the main window, the other windows it must not cover shown
// already; a map window to the right of the main window, a Problems window to its left.
TEST_P(ClearOfTheOtherWindows, OpensRightThenLeftThenBelowThenAboveWhereNoneIsAndElseAsBefore) {
    const QRect screen(0, 0, 1600, 1000);
    EXPECT_EQ(PlaceClear(GetParam().owner, QSize(460, 280), screen, GetParam().others), GetParam().expected);
}

// The neighbours sit where the function itself would put a window: 600 + 400 + 8 = 1008 to the
// right and 600 - 8 - 460 = 132 to the left.
const QRect kOwner(600, 300, 400, 360);
const QRect kMapRight(1008, 250, 590, 740);
const QRect kProblemsLeft(132, 300, 460, 280);

// Below the owner is 300 + 360 + 8 = 668. There a window at x 600 would reach 1060 and cover the
// map from 1008 on, so it shifts left to 1008 - 8 - 460 = 540. With the owner at y 400, below
// would end at 768 + 280 = 1048, past 1000, so it goes above, at 400 - 8 - 280 = 112. In the last
// case left and above are off the screen and the other two places are taken; the answer is the
// place below, overlap and all.
INSTANTIATE_TEST_SUITE_P(
    Windows, ClearOfTheOtherWindows,
    ::testing::Values(
        ClearCase{"NoneShown", kOwner, {}, QPoint(1008, 300)},
        ClearCase{"OneElsewhere", kOwner, {QRect(0, 800, 300, 150)}, QPoint(1008, 300)},
        ClearCase{"MapToTheRight", kOwner, {kMapRight}, QPoint(132, 300)},
        ClearCase{
            "MapToTheRightProblemsBelow", kOwner, {kMapRight, QRect(600, 668, 460, 280)}, QPoint(132, 300)},
        ClearCase{"BothSidesTaken", kOwner, {QRect(1008, 300, 460, 280), kProblemsLeft}, QPoint(600, 668)},
        ClearCase{"BelowAndClearOfTheMap", kOwner, {kMapRight, kProblemsLeft}, QPoint(540, 668)},
        ClearCase{"AboveWhereBelowHasNoRoom",
                  QRect(600, 400, 400, 360),
                  {kMapRight, QRect(132, 400, 460, 280)},
                  QPoint(540, 112)},
        ClearCase{"EveryPlaceTaken",
                  QRect(100, 50, 450, 370),
                  {QRect(558, 50, 888, 734), QRect(100, 428, 560, 260)},
                  QPoint(100, 428)}),
    [](const auto& test) { return std::string(test.param.what); });

struct FitCase {
    const char* what;
    QRect place;
    QRect expected;
};

void PrintTo(const FitCase& c, std::ostream* os) { *os << c.what; }

class OnTheScreen : public ::testing::TestWithParam<FitCase> {};

// A second screen to the right of a first of 1920 pixels, its taskbar at the bottom; the frame adds
// a title bar of 30 pixels and borders of 4.
TEST_P(OnTheScreen, AWindowIsMovedAndShrunkOnlyAsFarAsItsFrameNeeds) {
    const QRect screen(1920, 0, 1366, 728);
    const QMargins frame(4, 30, 4, 4);
    EXPECT_EQ(FitOnScreen(GetParam().place, frame, screen), GetParam().expected);
}

// Places exclude the frame, so on this screen the contents may fill x from 1924, y from 30, and
// 1366 - 8 = 1358 by 728 - 34 = 694 pixels. A size within that is kept and the window just moved:
// 3286 - 4 - 560 = 2722 and 728 - 4 - 260 = 464.
INSTANTIATE_TEST_SUITE_P(
    Places, OnTheScreen,
    ::testing::Values(
        FitCase{"AlreadyWithin", QRect(2000, 100, 880, 500), QRect(2000, 100, 880, 500)},
        FitCase{"TallerThanTheScreen", QRect(2000, 30, 880, 700), QRect(2000, 30, 880, 694)},
        FitCase{"LargerEveryWay", QRect(1800, -50, 2000, 900), QRect(1924, 30, 1358, 694)},
        FitCase{"PastTheRightAndLowerEdges", QRect(3000, 500, 560, 260), QRect(2722, 464, 560, 260)},
        FitCase{"TitleBarAboveTheScreen", QRect(2100, 10, 560, 260), QRect(2100, 30, 560, 260)}),
    [](const auto& test) { return std::string(test.param.what); });

TEST_F(MainWindowTest, TheStrategicMapOpensWithinAScreenNarrowerThanItsUsualSize) {
    const QRect screen = window_->screen()->availableGeometry();
    // On a wider screen the map window would fit anyway and the test would prove nothing.
    if (screen.width() >= 880) GTEST_SKIP() << "the screen is wide enough for the map window";
    ASSERT_TRUE(ChooseMenu("mnuView", "mnuViewStrategicMap"));
    auto* map = window_->findChild<StrategicMapWindow*>();
    ASSERT_NE(map, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(map));
    EXPECT_TRUE(screen.contains(map->frameGeometry()));
}

TEST_F(MainWindowTest, AStrategicMapLeftTallerThanThisScreenComesBackWithinIt) {
    const QRect screen = window_->screen()->availableGeometry();
    StoreWindowPlaces(
        settingsFile_,
        {{"StrategicMap", QRect(screen.left() + 40, screen.top() + 20, 600, screen.height() + 400)}});
    // Built after the place is stored, so that it can find it. The new window is complete before
    // the assignment destroys the one from SetUp.
    window_ = std::make_unique<Form1>(data_, dialogs_, installLocation_, settingsFile_);
    window_->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
    ASSERT_TRUE(ChooseMenu("mnuView", "mnuViewStrategicMap"));
    auto* map = window_->findChild<StrategicMapWindow*>();
    ASSERT_NE(map, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(map));
    EXPECT_TRUE(screen.contains(map->frameGeometry()));
    EXPECT_EQ(map->width(), 600) << "narrow enough already";
    EXPECT_EQ(map->geometry().x(), screen.left() + 40) << "moved sideways although it fitted there";
}

TEST_F(MainWindowTest, TheProblemsWindowOpensBesideTheMainWindowAndWhereItWasLeftLastTime) {
    ASSERT_TRUE(ChooseMenu("mnuView", "mnuViewProblems"));
    auto* problems = window_->findChild<ProblemsWindow*>();
    ASSERT_NE(problems, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(problems));
    const QRect screen = window_->screen()->availableGeometry();
    // pos() includes the frame, so the frame's sizes go into PlaceBeside, whereas the stored place
    // below is geometry(), without the frame.
    EXPECT_EQ(problems->pos(),
              PlaceBeside(window_->frameGeometry(), problems->frameGeometry().size(), screen));

    const QRect left(30, 40, 420, 180);
    problems->setGeometry(left);
    // Lets the move and resize arrive before the window closes, because closing is what stores the
    // place.
    QCoreApplication::processEvents();
    problems->close();
    EXPECT_EQ(StoredWindowPlace(settingsFile_, "Problems"), std::optional<QRect>(problems->geometry()));

    // The next run.
    const QRect kept = problems->geometry();
    window_ = std::make_unique<Form1>(data_, dialogs_, installLocation_, settingsFile_);
    window_->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
    ASSERT_TRUE(ChooseMenu("mnuView", "mnuViewProblems"));
    problems = window_->findChild<ProblemsWindow*>();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(problems));
    EXPECT_EQ(problems->geometry(), kept);
}

TEST(WindowPlaces, EachWindowsPlaceIsKeptBesideTheOthersAndABadOneIsIgnored) {
    const std::string settings = FreshSettingsFile();
    // An entry under a name that no window here uses must survive the three calls that follow,
    // each of which may touch just the names it is given; for Problems, the later place wins.
    ASSERT_TRUE(WriteIniSection(settings, "Windows", {{"LaterWindow", "9 9 90 90"}}).ok());
    StoreWindowPlaces(settings, {{"StrategicMap", QRect(1, 2, 300, 400)}});
    StoreWindowPlaces(settings, {{"Problems", QRect(5, 6, 70, 80)}});
    StoreWindowPlaces(settings, {{"Changes", QRect(7, 8, 90, 100)}, {"Problems", QRect(5, 6, 71, 81)}});
    EXPECT_EQ(StoredWindowPlace(settings, "StrategicMap"), std::optional<QRect>(QRect(1, 2, 300, 400)));
    EXPECT_EQ(StoredWindowPlace(settings, "Problems"), std::optional<QRect>(QRect(5, 6, 71, 81)));
    EXPECT_EQ(StoredWindowPlace(settings, "Changes"), std::optional<QRect>(QRect(7, 8, 90, 100)));
    EXPECT_EQ(StoredWindowPlace(settings, "LaterWindow"), std::optional<QRect>(QRect(9, 9, 90, 90)))
        << "a key this version does not know is kept";
    // A place with a width of 0 or with text instead of numbers reads as none at all, so the
    // window opens as if nothing had been stored.
    ASSERT_TRUE(WriteIniSection(settings, "Windows", {{"Problems", "5 6 0 80"}, {"StrategicMap", "x"}}).ok());
    EXPECT_EQ(StoredWindowPlace(settings, "Problems"), std::nullopt) << "no size";
    EXPECT_EQ(StoredWindowPlace(settings, "StrategicMap"), std::nullopt) << "not numbers";
}

}  // namespace
}  // namespace bw::test
