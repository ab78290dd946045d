// SPDX-License-Identifier: GPL-3.0-or-later
// The Problems window with the main window: the check's findings kept up to date, and a double-click
// that takes the user to what a finding names.

#include <filesystem>
#include <functional>

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStatusBar>
#include <QTest>

#include "campaign_views_fixture.h"
#include "check/consistency_check.h"
#include "commands/file_commands.h"
#include "fixtures.h"
#include "mapfiles/btd_records.h"
#include "mapfiles/demo_campaign.h"
#include "model/table_blocks.h"
#include "platform/file_io.h"
#include "ui/link/problem_fixes.h"
#include "ui/main/window_places.h"
#include "ui/strategic_map/problems.h"

namespace bw::test {
namespace {

using ProblemsList = CampaignViewsTest;

// Every row of the list fits beside its scroll bar, measured as the list's own item delegate lays
// the row out (icon, margins and text), so that no line ends in an ellipsis.
void ExpectEveryRowWhole(const QListWidget* list) {
    ASSERT_GT(list->count(), 0);
    for (int row = 0; row < list->count(); ++row) {
        const QListWidgetItem* item = list->item(row);
        const int needed =
            list->visualItemRect(item).left() + list->sizeHintForIndex(list->indexFromItem(item)).width();
        EXPECT_LE(needed, list->viewport()->width()) << item->text().toStdString();
        EXPECT_EQ(item->toolTip(), item->text());
    }
}

TEST_F(ProblemsList, ListsTheChecksFindingsEachWithAnErrorIconAndTheirCountInTheTitle) {
    ASSERT_NE(OpenProblemsWindow(), nullptr);
    EXPECT_EQ(problemsWindow_->windowTitle(), "Problems") << "nothing opened, nothing to check";
    EXPECT_TRUE(Problems().empty());
    EXPECT_EQ(problemsWindow_->parentWidget(), window_.get());

    Campaign campaign = BuildDemoCampaign();
    campaign.tables.StrMap[4].Width = 0;
    campaign.tables.StrArrow[60].Top = 700;
    OpenCampaign(campaign);
    EXPECT_EQ(Problems(),
              (std::vector<std::string>{"Invalid size for STRMAP 4", "Invalid coordinates for STRARROW 60"}));
    std::vector<std::string> fromFindings;
    for (const CheckFinding& f : ProblemFindings(data_))
        fromFindings.push_back(FindingMessage(f, data_.Roster));
    EXPECT_EQ(Problems(), fromFindings);
    EXPECT_EQ(problemsWindow_->windowTitle(), "Problems (2)");
    for (int row = 0; row < 2; ++row)
        EXPECT_FALSE(problemsWindow_->List()->item(row)->icon().isNull()) << row;

    OpenCampaign(BuildDemoCampaign());
    EXPECT_TRUE(Problems().empty());
    EXPECT_EQ(problemsWindow_->windowTitle(), "Problems (0)");
}

TEST_F(ProblemsList, CtrlCCopiesTheSelectedProblemAndCopyAllEveryOneALineEach) {
    ASSERT_NE(OpenProblemsWindow(), nullptr);
    Campaign campaign = BuildDemoCampaign();
    campaign.tables.StrMap[4].Width = 0;
    campaign.tables.StrArrow[60].Top = 700;
    OpenCampaign(campaign);
    QListWidget* list = problemsWindow_->List();
    ASSERT_EQ(list->count(), 2);
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    problemsWindow_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(problemsWindow_));
    list->setFocus();
    list->setCurrentRow(1);
    QTest::keyClick(list, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "Invalid coordinates for STRARROW 60");

    problemsWindow_->findChild<QAction*>("mnuCopyAllProblems")->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(),
              "Invalid size for STRMAP 4\nInvalid coordinates for STRARROW 60\n");
    EXPECT_EQ(problemsWindow_->Status()->currentMessage(), "Copied 2 problems");
}

// A map file's name that holds a control character is shown and copied escaped, as the command line
// prints it, so that a line break in it splits no row (nor a copied line) in two; the Unsaved Changes
// window, a list of the same kind, shows it so too.
TEST_F(ProblemsList, ControlCharactersOfANameAreEscapedInTheRowsAndWhatIsCopied) {
#ifdef _WIN32
    GTEST_SKIP() << "needs a file system that allows control characters in file names";
#endif
    const struct {
        const char* name;
        const char* shown;
    } names[] = {
        {"Ash\nford.btd", "Ash\\nford.btd"},
        {"Ash\rford.btd", "Ash\\rford.btd"},
        {"Ash\x1b[7mford.btd", "Ash\\x1b[7mford.btd"},
    };
    for (const auto& n : names) {
        SCOPED_TRACE(n.shown);
        Campaign campaign = BuildDemoCampaign();
        campaign.maps[0].fileName = n.name;
        campaign.maps[0].records.Locations[3].TypeCode = kExitLocationType;
        campaign.maps[0].records.Locations[3].Destination = 99;
        if (data_.Dirty) dialogs_.WillAnswer(Answer::Yes);  // the previous name's edit may go
        OpenCampaign(campaign);
        if (problemsWindow_ == nullptr) {
            ASSERT_NE(OpenProblemsWindow(), nullptr);
            ASSERT_NE(OpenChangesWindow(), nullptr);
        }
        const std::string shown = std::string("000 ") + n.shown;
        const std::string row = "Invalid destination map 99 for BTD link from " + shown + " via VL3";
        EXPECT_EQ(Problems(), std::vector<std::string>{row});
        problemsWindow_->List()->setCurrentRow(0);
        problemsWindow_->findChild<QAction*>("mnuCopy")->trigger();
        EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), row);
        problemsWindow_->findChild<QAction*>("mnuCopyAllProblems")->trigger();
        EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), row + "\n");

        Reactivate();
        const std::string left = std::to_string(data_.StrMap[0].Left);
        ClickListRow(List("lstMaps"), 0);
        TypeInto(Field("txtMapLeft"), "61");
        PressTab(Field("txtMapLeft"));
        EXPECT_EQ(Texts(changesWindow_->List()),
                  std::vector<std::string>{shown + ": Left " + left + " -> 61"});
    }
}

// The road the user takes on the demo campaign: a link back deleted shows up as a problem, a
// double-click on it selects the map and the link, and Undo takes the deletion back.
TEST_F(ProblemsList, ADeletedLinkBackAppearsLeadsToItsMapAndGoesAgainOnUndo) {
    const Campaign campaign = BuildDemoCampaign();
    OpenCampaign(campaign);
    ASSERT_NE(OpenProblemsWindow(), nullptr);
    ASSERT_TRUE(Problems().empty());

    ClickListRow(List("lstMaps"), 5);
    ASSERT_EQ(Texts(List("lstConnections"))[1], "004 Elderby.btd");
    ClickListRow(List("lstConnections"), 1);
    dialogs_.WillAnswer(Answer::Yes);
    Click(Button("cmdDeleteConnection"));
    ASSERT_EQ(data_.Connections(5, 4), kNoConnection);
    EXPECT_EQ(Problems(),
              (std::vector<std::string>{
                  "No reciprocating STRARROW defined for link from 4 to map 5",
                  "No STRARROW defined for BTD link from 005 Fenwick.btd to map 004 Elderby.btd via VL1"}));
    EXPECT_EQ(problemsWindow_->windowTitle(), "Problems (2)");

    ClickListRow(List("lstMaps"), 0);
    DoubleClickProblem(0);
    EXPECT_EQ(List("lstMaps")->currentRow(), 4);
    EXPECT_EQ(List("lstConnections")->currentItem()->text(), "005 Fenwick.btd");
    EXPECT_EQ(Arrows()->currentIndex(), campaign.tables.Connections(4, 5));
    DoubleClickProblem(1);
    EXPECT_EQ(List("lstMaps")->currentRow(), 5);

    Reactivate();
    ASSERT_TRUE(ChooseMenu("mnuEdit", "mnuEditUndo"));
    EXPECT_EQ(TablesOf(data_), campaign.tables);
    EXPECT_TRUE(Problems().empty());
    EXPECT_EQ(List("lstMaps")->currentRow(), 5);
    EXPECT_EQ(Texts(List("lstConnections")).size(), 4u) << "the connection is listed again";
}

TEST_F(ProblemsList, ADoubleClickOnAnArrowsProblemShowsThatArrowAndAssignsItToNothing) {
    Campaign campaign = BuildDemoCampaign();
    campaign.tables.StrArrow[60] = StrArrowEntry{0, 0, 0, 5, 6, 0, 8};  // used by no connection
    campaign.tables.StrArrow[8].Left = 801;                             // used by the demo's 3 -> 2
    OpenCampaign(campaign);
    ASSERT_NE(OpenProblemsWindow(), nullptr);
    ASSERT_EQ(Problems(), (std::vector<std::string>{"Invalid coordinates for STRARROW 8",
                                                    "Invalid size for STRARROW 60"}));

    DoubleClickProblem(0);
    EXPECT_EQ(List("lstMaps")->currentRow(), 3);
    EXPECT_EQ(List("lstConnections")->currentItem()->text(), "002 Carrow.btd");
    EXPECT_EQ(Field("txtArrowLeft")->text(), "801");

    DoubleClickProblem(1);
    EXPECT_EQ(Arrows()->currentIndex(), 60);
    EXPECT_EQ(Field("txtArrowLeft")->text(), "5");
    EXPECT_EQ(Field("txtArrowWidth")->text(), "0");
    EXPECT_EQ(List("lstMaps")->currentRow(), 3) << "no connection uses it: the map stays";
    EXPECT_EQ(TablesOf(data_), campaign.tables);
    EXPECT_FALSE(data_.Dirty);
}

// A number typed into the main window and not yet committed is committed before the fix is worked
// out, so that the fix starts from it; and the fix is the chosen problem's also when the typed number
// adds a problem before it in the list.
TEST_F(ProblemsList, AFixStartsFromTheNumberStillInItsFieldAndMendsTheProblemChosen) {
    const struct {
        const char* name;
        std::function<void(int)> fix;  // applies the first fix of the problem in a row
    } ways[] = {
        {"Fix",
         [this](int row) {
             problemsWindow_->List()->setCurrentRow(row);
             Click(problemsWindow_->FixButton());
         }},
        {"the right-click menu",
         [this](int row) {
             WithRowMenu(problemsWindow_, row, [](QMenu& menu) { menu.actions().at(0)->trigger(); });
         }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        Campaign campaign = BuildDemoCampaign();
        campaign.tables.StrMap[0].Top = 700;
        campaign.tables.StrMap[4].Width = 0;
        if (data_.Dirty) dialogs_.WillAnswer(Answer::Yes);  // the previous way's edits may go
        OpenCampaign(campaign);
        if (problemsWindow_ == nullptr) {
            ASSERT_NE(OpenProblemsWindow(), nullptr);
        }
        ASSERT_EQ(Problems(), (std::vector<std::string>{"Invalid tile coordinates for STRMAP 0",
                                                        "Invalid size for STRMAP 4"}));

        TypeInto(Field("txtMapLeft"), "300");
        way.fix(0);
        EXPECT_EQ(data_.StrMap[0].Left, 300) << "the typed Left is kept";
        EXPECT_EQ(data_.StrMap[0].Top, 600 - data_.StrMap[0].Height) << "the whole tile on the screen";
        ASSERT_EQ(Problems(), (std::vector<std::string>{"Invalid size for STRMAP 4"}));

        Reactivate();
        ClickListRow(List("lstMaps"), 0);
        TypeInto(Field("txtMapWidth"), "0");  // STRMAP 0's problem comes before the chosen one
        way.fix(0);
        EXPECT_EQ(data_.StrMap[4].Width, 1);
        EXPECT_EQ(data_.StrMap[0].Width, 0);
        EXPECT_EQ(Problems(), (std::vector<std::string>{"Invalid size for STRMAP 0"}));
        Reactivate();
    }
}

// A fix of a victory location writes nothing into a map file that another program (the command line,
// a second window) changed since it was read, whether before the fix was chosen or while its question
// stood open: the slot is no longer the exit the problem names, and the change is kept. The map files
// are scanned again, so that the list shows them as they are.
TEST_F(ProblemsList, AFixWritesNoMapFileThatChangedSinceItWasRead) {
    const struct {
        const char* label;
        bool whileAsked;
    } cases[] = {
        {"Make victory location 3 of 002 Carrow.btd unused", false},
        {"Make victory location 3 of 002 Carrow.btd an exit off the map", false},
        {"Make victory location 3 of 002 Carrow.btd unused", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.label) + (c.whileAsked ? ", while asked" : ""));
        Campaign campaign = BuildDemoCampaign();
        VictoryLocation& exit = campaign.maps[2].records.Locations[3];
        exit.TypeCode = kExitLocationType;
        exit.Destination = 99;
        OpenCampaign(campaign);
        if (problemsWindow_ == nullptr) {
            ASSERT_NE(OpenProblemsWindow(), nullptr);
        }
        ASSERT_EQ(Problems(), std::vector<std::string>{"Invalid destination map 99 for BTD link from "
                                                       "002 Carrow.btd via VL3"});
        const std::string path = JoinPath(JoinPath(folder_, "Maps"), "Carrow.btd");
        exit.TypeCode = 200;  // another program makes it an objective
        const auto changeIt = [&] { WriteBytes(path, MapFileImage(campaign.maps[2])); };
        if (c.whileAsked) {
            dialogs_.WillAnswer(Answer::Yes, changeIt);
        } else {
            changeIt();
        }
        const std::size_t shown = dialogs_.Messages().size();
        WithRowMenu(problemsWindow_, 0, [&](QMenu& menu) {
            for (QAction* action : menu.actions()) {
                if (action->text() == QString::fromUtf8(c.label)) action->trigger();
            }
        });
        EXPECT_TRUE(dialogs_.ScriptUsedUp());
        const Result<BtdRecords> now = ReadBtdRecords(path);
        ASSERT_TRUE(now.ok());
        EXPECT_EQ(now->Locations, campaign.maps[2].records.Locations) << "the objective is kept";
        const std::vector<std::string> messages = dialogs_.Messages();
        EXPECT_EQ(
            std::vector<std::string>(messages.begin() + static_cast<std::ptrdiff_t>(shown), messages.end()),
            std::vector<std::string>{"Error: " + path +
                                     " was changed by another program since it was read. Nothing was "
                                     "written, so that change is kept; the map files are scanned again "
                                     "to show them as they are."});
        EXPECT_TRUE(Problems().empty()) << "the objective is no exit to a map that does not exist";
        Reactivate();
    }
}

// The right-click menu shows a fix that names a map with an '&' ("R&D.btd") whole: the '&' is not
// taken for the mark of the entry's key (which the drawn text, iconText, leaves out).
TEST_F(ProblemsList, TheFixesShowAnAmpersandOfAMapsName) {
    Campaign campaign = BuildDemoCampaign();
    campaign.maps[0].fileName = "R&D.btd";
    campaign.tables.StrMap[0].Top = 700;
    OpenCampaign(campaign);
    ASSERT_NE(OpenProblemsWindow(), nullptr);
    ASSERT_EQ(Problems().size(), 1u);
    std::vector<std::string> entries;
    WithRowMenu(problemsWindow_, 0, [&](QMenu& menu) {
        for (const QAction* action : menu.actions()) entries.push_back(action->iconText().toStdString());
    });
    ASSERT_GE(entries.size(), 2u);
    EXPECT_EQ(entries[0], "Move 000 R&D.btd inside the screen");
    EXPECT_EQ(entries[1], "Select 000 R&D.btd");
}

TEST_F(ProblemsList, FollowsEveryChangeAndSavingStillRunsTheCheck) {
    OpenCampaign(BuildDemoCampaign());
    ASSERT_NE(OpenProblemsWindow(), nullptr);
    TypeInto(Field("txtMapHeight"), "0");
    PressTab(Field("txtMapHeight"));
    EXPECT_EQ(Problems(), (std::vector<std::string>{"Invalid size for STRMAP 0"}));

    ASSERT_TRUE(ChooseMenu("mnuFile", "mnuFileSavePatch"));
    EXPECT_EQ(dialogs_.Messages(), (std::vector<std::string>{"Error: \r\nInvalid size for STRMAP 0"}));

    TypeInto(Field("txtMapHeight"), "9");
    PressTab(Field("txtMapHeight"));
    EXPECT_TRUE(Problems().empty());
    EXPECT_EQ(problemsWindow_->windowTitle(), "Problems (0)");
}

// An empty list says why it is empty; a list with problems shows each whole, in the window or in
// its tooltip, the window wide enough for the longest.
TEST_F(ProblemsList, AnEmptyListSaysWhyAndEveryProblemIsShownWhole) {
    ASSERT_NE(OpenProblemsWindow(), nullptr);
    const auto* empty = problemsWindow_->findChild<QLabel*>("lblNoProblems");
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(problemsWindow_->EmptyText(), "Open a file to see its problems");
    EXPECT_TRUE(empty->isVisible());
    EXPECT_FALSE(problemsWindow_->List()->isVisible());

    OpenCampaign(BuildDemoCampaign());
    EXPECT_EQ(problemsWindow_->EmptyText(), "No problems: the check passes");
    EXPECT_EQ(empty->text(), "No problems: the check passes");
    EXPECT_TRUE(empty->isVisible());

    // The longest message the check writes: a missing exit back, with both maps' names.
    dialogs_.WillAnswer(Answer::Yes);
    Click(Button("cmdDeleteConnection"));
    ASSERT_FALSE(Problems().empty());
    EXPECT_TRUE(problemsWindow_->List()->isVisible());
    EXPECT_FALSE(empty->isVisible());
    EXPECT_TRUE(problemsWindow_->EmptyText().isEmpty());
    ExpectEveryRowWhole(problemsWindow_->List());
}

// While a map file cannot be read (or there is no Maps folder) every save refuses, so the list never
// says the check passes: each file the check cannot read is a row of its own at the top, in the words
// of the save's refusal, counted in the title, with no fix but being copied.
TEST_F(ProblemsList, AMapFileTheCheckCannotReadIsAProblemAtTheTop) {
    const struct {
        const char* name;
        void (*spoil)(const std::string& folder);
    } cases[] = {
        {"a map file too short",
         [](const std::string& folder) {
             WriteBytes(JoinPath(JoinPath(folder, "Maps"), "Zed.btd"), std::vector<std::uint8_t>(100, 0));
         }},
        {"no Maps folder",
         [](const std::string& folder) {
             std::filesystem::rename(JoinPath(folder, "Maps"), JoinPath(folder, "Maps gone"));
         }},
    };
    ASSERT_NE(OpenProblemsWindow(), nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const bool withFinding : {false, true}) {
            Campaign campaign = BuildDemoCampaign();
            if (withFinding) campaign.tables.StrMap[4].Width = 0;
            folder_ = WriteCampaignFixture(campaign);
            c.spoil(folder_);
            window_->OpenFile(ChosenFile{ExePath(), "CC4.EXE"});
            const std::size_t shown = dialogs_.Messages().size();  // the scan's warning
            ASSERT_TRUE(ChooseMenu("mnuFile", "mnuFileSavePatch"));
            ASSERT_EQ(dialogs_.Messages().size(), shown + 1);
            const std::string refusal = dialogs_.Messages().back();
            const std::string head = std::string("Error: ") + kMapFilesUnreadableMessage + "\r\n";
            ASSERT_EQ(refusal.rfind(head, 0), 0u) << refusal;
            std::vector<std::string> rows{refusal.substr(head.size())};
            if (withFinding) rows.push_back("Invalid size for STRMAP 4");
            EXPECT_EQ(Problems(), rows);
            EXPECT_EQ(problemsWindow_->windowTitle().toStdString(),
                      "Problems (" + std::to_string(rows.size()) + ")");
            EXPECT_TRUE(problemsWindow_->EmptyText().isEmpty());

            problemsWindow_->List()->setCurrentRow(0);
            EXPECT_FALSE(problemsWindow_->FixButton()->isEnabled());
            EXPECT_TRUE(problemsWindow_->SelectedFixes().empty());
            DoubleClickProblem(0);  // names nothing to go to
            if (withFinding) {
                problemsWindow_->List()->setCurrentRow(1);
                EXPECT_TRUE(problemsWindow_->FixButton()->isEnabled());
                ASSERT_FALSE(problemsWindow_->SelectedFixes().empty());
                EXPECT_EQ(problemsWindow_->SelectedFixes().front().label,
                          FixesFor(data_, ProblemFindings(data_).at(0)).front().label);  // STRMAP 4's
            }
            Reactivate();
        }
    }
}

// More problems than the window has rows for: the list scrolls, and the longest still fits beside
// the scroll bar.
TEST_F(ProblemsList, RowsAreWholeAlsoBesideTheScrollBar) {
    Campaign campaign = BuildDemoCampaign();
    for (StrMapEntry& map : campaign.tables.StrMap) map.Width = 0;
    OpenCampaign(campaign);
    dialogs_.WillAnswer(Answer::Yes);
    Click(Button("cmdDeleteConnection"));
    ASSERT_NE(OpenProblemsWindow(), nullptr);
    ASSERT_TRUE(problemsWindow_->List()->verticalScrollBar()->isVisible());
    ExpectEveryRowWhole(problemsWindow_->List());
}

// A place kept from an earlier run, narrow and at the screen's right edge, is widened for today's
// problems, and the window is moved left so that it stays on the screen.
TEST_F(ProblemsList, AWindowLeftNarrowAtTheScreensEdgeOpensWideEnoughAndStaysOnTheScreen) {
    const QRect screen = window_->screen()->availableGeometry();
    const QRect left(screen.right() - 320, screen.top() + 300, 300, 200);
    StoreWindowPlaces(settingsFile_, {{"Problems", left}});
    OpenCampaign(BuildDemoCampaign());
    dialogs_.WillAnswer(Answer::Yes);
    Click(Button("cmdDeleteConnection"));

    ASSERT_NE(OpenProblemsWindow(), nullptr);
    EXPECT_GT(problemsWindow_->width(), left.width());
    EXPECT_EQ(problemsWindow_->height(), left.height()) << "only as wide as needed: the height is the user's";
    ExpectEveryRowWhole(problemsWindow_->List());
    EXPECT_TRUE(screen.contains(problemsWindow_->frameGeometry()))
        << "the ends of the lines are on the screen";
}

// Fix and Fix All Links: one height, side by side with room between them, whichever is enabled.
TEST_F(ProblemsList, TheButtonsHaveOneHeightAndStandApart) {
    OpenCampaign(BuildDemoCampaign());
    dialogs_.WillAnswer(Answer::Yes);
    Click(Button("cmdDeleteConnection"));
    ASSERT_NE(OpenProblemsWindow(), nullptr);
    const QPushButton* fix = problemsWindow_->FixButton();
    const QPushButton* fixAll = problemsWindow_->FixAllButton();
    for (const bool selected : {false, true}) {
        SCOPED_TRACE(selected ? "a problem selected" : "none selected");
        problemsWindow_->List()->setCurrentRow(selected ? 0 : -1);
        QCoreApplication::processEvents();
        ASSERT_EQ(fix->isEnabled(), selected);
        ASSERT_TRUE(fixAll->isEnabled());
        EXPECT_EQ(fix->height(), fixAll->height());
        EXPECT_EQ(fix->y(), fixAll->y());
        EXPECT_GE(fix->height(), fix->sizeHint().height());
        EXPECT_GE(fixAll->height(), fixAll->sizeHint().height());
        EXPECT_GE(fixAll->x() - (fix->x() + fix->width()), 4) << "the buttons do not touch";
        EXPECT_GE(fixAll->width(), fixAll->sizeHint().width()) << "its text is not squeezed";
    }
}

}  // namespace
}  // namespace bw::test
