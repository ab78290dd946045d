// SPDX-License-Identifier: GPL-3.0-or-later
// The File and Help menus, closing the window, and the screenshot of the window on the demo campaign.

#include <QApplication>
#include <QDialog>
#include <QFont>
#include <QFontInfo>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QSet>
#include <QTest>

#include "main_window_fixture.h"
#include "model/table_blocks.h"
#include "ui/main/connections.h"
#include "ui/main/help_texts.h"

namespace bw::test {
namespace {

using MainWindowMenus = MainWindowTest;

// Both entries are chosen before the messages are read, so one comparison checks the two texts and
// their order. Reading help must also leave the campaign without unsaved changes.
TEST_F(MainWindowMenus, HelpShowsTheInstructionsAndTheAboutText) {
    ASSERT_TRUE(ChooseMenu("mnuHelp", "mnuHelpBasic"));
    ASSERT_TRUE(ChooseMenu("mnuHelp", "mnuHelpAbout"));
    EXPECT_EQ(dialogs_.Messages(), (std::vector<std::string>{BasicInstructionsText(), AboutText()}));
    EXPECT_FALSE(data_.Dirty);
}

TEST_F(MainWindowMenus, TheSavesAreAvailableByWhatWasOpened) {
    // The pair is Save Patch File first, then Save EXE Changes. Each call reads the menu afresh,
    // so the same lambda serves the states before an open, after the executable and after a patch
    // file.
    const auto available = [this] {
        return std::pair(MenuEntryEnabled("mnuFile", "mnuFileSavePatch"),
                         MenuEntryEnabled("mnuFile", "mnuFileSave"));
    };
    EXPECT_EQ(available(), std::pair(false, false)) << "nothing opened";
    EXPECT_TRUE(MenuEntryEnabled("mnuFile", "mnuFileOpen"));
    EXPECT_TRUE(MenuEntryEnabled("mnuFile", "mnuFileExit"));

    OpenCampaign(BuildDemoCampaign(), /*viaMenu=*/true);
    EXPECT_EQ(available(), std::pair(true, true)) << "the executable opened";

    const std::string patch = JoinPath(folder_, "campaign.BWP");
    ASSERT_TRUE(WritePatchFile(data_, patch).ok());
    installLocation_.value = folder_;
    // The answer is queued before the menu entry is chosen, because the question for a file comes
    // while that choice is still running.
    dialogs_.WillChoose(ChosenFile{patch, "campaign.BWP"});
    ASSERT_TRUE(ChooseMenu("mnuFile", "mnuFileOpen"));
    EXPECT_EQ(data_.OpenedTitle, "campaign.BWP");
    EXPECT_EQ(List("lstMaps")->count(), 12) << "the lists are filled again";
    EXPECT_EQ(available(), std::pair(true, false)) << "a patch file opened";
}

TEST_F(MainWindowMenus, CtrlSDoesNothingBeforeAFileIsOpened) {
    const NoModalDialog noDialog;
    QTest::keyClick(List("lstMaps"), Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(dialogs_.shown.empty());
}

// Link Maps and Unlink Maps need an open file too: before one is opened they are off, and Ctrl+L does
// nothing (it beeped).
TEST_F(MainWindowMenus, LinkAndUnlinkAreAvailableOnceAFileIsOpened) {
    const auto available = [this] {
        return std::pair(MenuEntryEnabled("mnuEdit", "mnuEditLinkMaps"),
                         MenuEntryEnabled("mnuEdit", "mnuEditUnlinkMaps"));
    };
    EXPECT_EQ(available(), std::pair(false, false)) << "nothing opened";
    {
        // The guard covers just the key press, so its scope ends before the beeps are counted.
        const NoModalDialog noDialog;
        QTest::keyClick(List("lstMaps"), Qt::Key_L, Qt::ControlModifier);
    }
    EXPECT_EQ(dialogs_.beeps, 0);

    OpenCampaign(BuildDemoCampaign());
    EXPECT_EQ(available(), std::pair(true, true));
}

TEST_F(MainWindowMenus, ScanWarningsFollowTheFilledListsAndTheFirstSelection) {
    Campaign campaign = DemoWithConnectionsOfMap0({});
    // A copy of the last map becomes a thirteenth one. Its index 200 lies far beyond the number of
    // maps, which gives the scan something to warn about.
    CampaignMap extra = campaign.maps.back();
    extra.fileName = "Zeal.btd";
    extra.records.Header.MapIndex = 200;
    campaign.maps.push_back(extra);
    OpenCampaign(campaign);
    const std::vector<std::string> messages = dialogs_.Messages();
    // At least two messages are needed: the first is read by position, and without a second the
    // loop below would check nothing.
    ASSERT_GE(messages.size(), 2u);
    EXPECT_EQ(messages[0], kNoConnectionMessage);
    for (std::size_t i = 1; i < messages.size(); ++i) {
        // With a start position of 0, rfind can match only at the beginning, so 0 means the text
        // starts with "Warning".
        EXPECT_EQ(messages[i].rfind("Warning", 0), 0u) << messages[i];
    }
    EXPECT_EQ(List("lstMaps")->count(), 13);
}

TEST_F(MainWindowMenus, AScanWarningComesBackAfterTheMapFileEditorOnlyWhenTheProblemsChanged) {
    Campaign campaign = BuildDemoCampaign();
    CampaignMap extra = campaign.maps.back();
    extra.fileName = "Zeal.btd";
    extra.records.Header.MapIndex = 200;
    campaign.maps.push_back(extra);
    OpenCampaign(campaign);
    const auto warnings = [this] {
        int count = 0;
        // The comparison gives a bool, which adds 1 for each message that starts with "Warning"
        // and 0 for the others.
        for (const std::string& message : dialogs_.Messages()) count += message.rfind("Warning", 0) == 0;
        return count;
    };
    const int onOpen = warnings();  // the index beyond the last map, and the positions it shifts
    ASSERT_GE(onOpen, 1);
    {
        // The editor is modal, so the click would not return unless something closed it; the
        // canceller has to exist before the click.
        const CancelModalDialogs cancel;
        Click(Button("cmdEditBTD"));
    }
    EXPECT_EQ(warnings(), onOpen) << "the same problems are not told again";

    test::WriteBytes(JoinPath(JoinPath(folder_, "Maps"), "Short.btd"), std::vector<std::uint8_t>(10, 0));
    {
        const CancelModalDialogs cancel;
        Click(Button("cmdEditBTD"));
    }
    // The whole set is told again, not the new problem alone. If the open gave 2 warnings, the
    // total is now 4.
    ASSERT_EQ(warnings(), 2 * onOpen) << "a new problem is, with the others";
    // Counting back by the size of one set finds its first warning: with 4 messages and sets of 2,
    // that is index 2. The new file must be named there.
    EXPECT_NE(dialogs_.Messages()[dialogs_.Messages().size() - onOpen].find("Short.btd"), std::string::npos);

    // Opening forgets what was told before, so even problems already reported count again.
    OpenCampaign(campaign);
    EXPECT_EQ(warnings(), 3 * onOpen) << "an Open tells what it finds";
}

// The files that share an index, or the index no file has, are the problem told; while the positions
// stay wrong, another such file is a new problem all the same.
TEST_F(MainWindowMenus, ThePositionsWarningComesAgainWhenOtherIndicesAreSharedOrMissing) {
    OpenCampaign(BuildDemoCampaign());
    const std::string maps = JoinPath(folder_, "Maps");
    // The copy has the same bytes and so the same map index as its source, which makes the two
    // files share it.
    const auto copy = [&maps](const char* from, const char* to) {
        test::WriteBytes(JoinPath(maps, to), test::ReadBytes(JoinPath(maps, from)));
    };
    // Returns only the messages that one visit to the editor adds, by noting the count before and
    // cutting off that many. The messages are held in one local vector so that both iterators
    // belong to the same container.
    const auto messagesAfterTheEditor = [this] {
        const std::size_t before = dialogs_.Messages().size();
        {
            const CancelModalDialogs cancel;
            Click(Button("cmdEditBTD"));
        }
        const std::vector<std::string> all = dialogs_.Messages();
        return std::vector<std::string>(all.begin() + static_cast<std::ptrdiff_t>(before), all.end());
    };
    const std::string dunmere = "003 Dunmere.btd and 003 Dunmere2.btd share the index 003.";
    const std::string fenwick = "005 Fenwick.btd and 005 Fenwick2.btd share the index 005.";

    copy("Dunmere.btd", "Dunmere2.btd");
    std::vector<std::string> shown = messagesAfterTheEditor();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NE(shown[0].find(dunmere), std::string::npos) << shown[0];

    copy("Fenwick.btd", "Fenwick2.btd");
    shown = messagesAfterTheEditor();
    ASSERT_EQ(shown.size(), 1u) << "a second index shared";
    // Searching for the joined text checks that both shared indices stand in one message, on
    // adjacent lines and in index order.
    EXPECT_NE(shown[0].find(dunmere + "\r\n" + fenwick), std::string::npos) << shown[0];

    EXPECT_EQ(messagesAfterTheEditor(), std::vector<std::string>{}) << "nothing changed";

    // Both files go, since with either one left the index 003 would still have a file. Fenwick's
    // shared index remains, so the positions were wrong before and are wrong after, and only the
    // details differ.
    ASSERT_TRUE(RemoveFile(JoinPath(maps, "Dunmere2.btd")).ok());
    ASSERT_TRUE(RemoveFile(JoinPath(maps, "Dunmere.btd")).ok());
    shown = messagesAfterTheEditor();
    ASSERT_EQ(shown.size(), 1u) << "the index 003 missing instead of shared";
    EXPECT_EQ(shown[0].find(dunmere), std::string::npos) << shown[0];
    EXPECT_NE(shown[0].find("No map file has the index 003."), std::string::npos) << shown[0];
}

TEST_F(MainWindowMenus, ExitAndTheCloseBoxAskBeforeLosingAnEdit) {
    OpenCampaign(BuildDemoCampaign());
    TypeInto(Field("txtMapTop"), "9");
    // Leaving the field is what the test relies on to have the typed value taken into the tables
    // before Dirty is checked.
    PressTab(Field("txtMapTop"));
    ASSERT_TRUE(data_.Dirty);

    // Each attempt to close uses up one answer, so No is queued once for the menu entry and once
    // for the close box.
    dialogs_.WillAnswer(Answer::No);
    ASSERT_TRUE(ChooseMenu("mnuFile", "mnuFileExit"));
    EXPECT_TRUE(window_->isVisible());
    dialogs_.WillAnswer(Answer::No);
    EXPECT_FALSE(window_->close());
    EXPECT_TRUE(window_->isVisible());
    EXPECT_EQ(data_.StrMap[0].Top, 9);
    // Two equal texts show that each way of closing asked exactly once. This is read before the
    // third attempt, which asks again.
    EXPECT_EQ(dialogs_.Texts(), (std::vector<std::string>(2, "Quit without saving changes?")));

    dialogs_.WillAnswer(Answer::Yes);
    ASSERT_TRUE(ChooseMenu("mnuFile", "mnuFileExit"));
    EXPECT_FALSE(window_->isVisible());
}

TEST_F(MainWindowMenus, WithNothingUnsavedExitClosesAtOnce) {
    OpenCampaign(BuildDemoCampaign());
    ASSERT_TRUE(ChooseMenu("mnuFile", "mnuFileExit"));
    EXPECT_FALSE(window_->isVisible());
    EXPECT_TRUE(dialogs_.shown.empty());
}

TEST_F(MainWindowMenus, AnAddedConnectionAloneMakesClosingAsk) {
    OpenCampaign(BuildDemoCampaign());
    // The handler must be in place before the click on the button, which waits in the modal dialog
    // until OKButton is pressed.
    WhenModalOpens([](QDialog* dialog) {
        dialog->findChild<QComboBox*>("cboLstMaps")->setCurrentIndex(9);
        QTest::mouseClick(dialog->findChild<QPushButton*>("OKButton"), Qt::LeftButton);
    });
    Click(Button("cmdAddConnection"));
    Reactivate();
    dialogs_.WillAnswer(Answer::No);
    EXPECT_FALSE(window_->close());
    EXPECT_EQ(dialogs_.Texts().back(), "Quit without saving changes?");
}

// Renders the window on the demo campaign for the README.
TEST_F(MainWindowMenus, RendersTheWindowOnTheDemoCampaignForTheReadme) {
    OpenCampaign(BuildDemoCampaign());
    ClickListRow(List("lstMaps"), 5);
    const QImage image = window_->grab().toImage();
    // The grabbed image is measured in device pixels: a window of 800 by 600 at a ratio of 2 gives
    // 1600 by 1200.
    EXPECT_EQ(image.size(), window_->size() * window_->devicePixelRatio());
    QSet<QRgb> colours;
    QWidget* frame = Field("txtMapLeft")->parentWidget();  // the frame with its labels
    // The image covers the whole window, so the frame's corner is mapped from its own coordinates
    // to the window's.
    const QRect labels(frame->mapTo(window_.get(), QPoint(0, 0)), frame->size());
    for (int y = labels.top(); y < labels.bottom(); ++y) {
        for (int x = labels.left(); x < labels.right(); ++x) colours.insert(image.pixel(x, y));
    }
    // Smoothed letter edges add many shades, while flat boxes and borders need only a few colours.
    EXPECT_GT(colours.size(), 8) << "text is drawn, not only flat boxes";
    SaveScreenshotWhenAsked(image, "screenshot.png");
}

// Without a font the letters come out as boxes, each the same, and every picture of the window
// still has text-like marks: two different letters must draw differently, in the window's font.
TEST_F(MainWindowMenus, LettersAreDrawnAsGlyphsOfARealFont) {
    // All pictures share size, format, background and pen, so two of them differ only through the
    // text drawn.
    const auto draw = [this](const QString& text) {
        QImage image(48, 48, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        QFont font = window_->font();
        font.setPixelSize(32);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(image.rect(), Qt::AlignCenter, text);
        return image;
    };
    // An empty text leaves the plain white picture to compare against. Without it, a font that
    // draws one letter and leaves the other out would pass the check that the two differ.
    const QImage blank = draw(QString());
    const QImage a = draw(QStringLiteral("a"));
    const QImage b = draw(QStringLiteral("b"));
    // QFontInfo tells the family really used, which can differ from the one the window's font asks
    // for.
    const std::string family = QFontInfo(window_->font()).family().toStdString();
    EXPECT_NE(a, blank) << "a letter draws nothing in " << family;
    EXPECT_NE(a, b) << "a and b draw alike in " << family << ": boxes, not glyphs";
}

}  // namespace
}  // namespace bw::test
