// SPDX-License-Identifier: GPL-3.0-or-later
// Linking maps in the real windows on the offscreen platform: Edit > Link Maps... with one dialog and
// one OK, the dialog's refusals, the strategic map's context menu, Unlink, and undo of a link.

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDialog>
#include <QGraphicsPathItem>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include "../strategic_map/campaign_views_fixture.h"
#include "check/consistency_check.h"
#include "mapfiles/roster_scan.h"
#include "ui/link/problem_fixes.h"
#include "ui/strategic_map/screen_image.h"

namespace bw::test {
namespace {

// Drives the real windows through simulated keys, clicks and drags, then reads back the tables in
// data_, the map files on disk and the messages in dialogs_. A modal dialog blocks the call that
// opens it, so the tests hand WhenModalOpens a handler before the key press, menu choice or mouse
// release, and that handler fills in the dialog and closes it. Answers for the question boxes are
// likewise queued with WillAnswer before the click that asks. Expected numbers rest on the demo
// campaign, in which arrows 34 and 35 are the unused ones proposed for a new link.
constexpr int kCarrow = 2;
// A map number does for everything here: the row in lstMaps, the index in cboMapA and cboMapB, and
// either index of Connections(from, to), whose value is the number of the arrow or kNoConnection.
constexpr int kFenwick = 5;

// The helpers find widgets by object name, so renaming a widget in the dialog or the windows means
// renaming it in these tests too.
class LinkMapsWindow : public CampaignViewsTest {
  protected:
    std::string MapPath(const char* name) const { return JoinPath(JoinPath(folder_, kMapsFolderName), name); }
    QAction* Action(const char* name) const { return window_->findChild<QAction*>(name); }
    static QString Writes(QDialog* dialog) {
        return dialog->findChild<QPlainTextEdit*>("txtWrites")->toPlainText();
    }
    static QPushButton* Ok(QDialog* dialog) { return dialog->findChild<QPushButton*>("OKButton"); }
    static QComboBox* Combo(QDialog* dialog, const char* name) { return dialog->findChild<QComboBox*>(name); }
    static QLineEdit* Edit(QDialog* dialog, const char* name) { return dialog->findChild<QLineEdit*>(name); }
    // Chooses a combo box entry as a click on it would.
    static void Choose(QComboBox* combo, int index) {
        combo->setCurrentIndex(index);
        // setCurrentIndex alone never emits activated, which Qt keeps for a choice made by the
        // user, so the signal is sent by hand. It also goes out when the index does not change,
        // and picking the same map again relies on that.
        emit combo->activated(index);
    }
    void SelectMap(int map) {
        const CancelModalDialogs cancel;  // a map without connections says so
        ClickListRow(List("lstMaps"), map);
    }
    // Opens the strategic map's context menu at the scene point and chooses its entry; whenChosen
    // runs just before.
    void ContextMenuAt(QPointF scenePoint, int entry, const std::function<void()>& whenChosen) {
        QTimer::singleShot(0, [entry, whenChosen] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            // A failed assertion here leaves only the lambda, not the test that called
            // ContextMenuAt, so callers still have to check the outcome themselves.
            ASSERT_NE(menu, nullptr) << "no context menu";
            QAction* action = menu->actions().at(entry);
            menu->close();
            // Runs before the trigger because the action may open a modal dialog at once, and its
            // handler must be waiting by then.
            whenChosen();
            action->trigger();
        });
        const QPoint at = View()->mapFromScene(scenePoint);
        // The event takes the same point twice: in viewport coordinates for finding the item, and
        // in screen coordinates for placing the menu.
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, View()->viewport()->mapToGlobal(at));
        QApplication::sendEvent(View()->viewport(), &event);
    }
};

// Follows one link through its whole life: the proposal, a changed field, OK, the tables and the
// file written, then undo and redo.
TEST_F(LinkMapsWindow, OneDialogAndOneOkMakeALinkTheCheckAccepts) {
    OpenCampaign(BuildDemoCampaign());
    SelectMap(kCarrow);
    const auto fenwickBefore = ReadBytes(MapPath("Fenwick.btd"));
    QString said;
    WhenModalOpens([&](QDialog* dialog) {
        EXPECT_EQ(dialog->windowTitle(), "Link Maps");
        EXPECT_EQ(Combo(dialog, "cboMapA")->currentIndex(), kCarrow) << "the selected map comes first";
        EXPECT_EQ(Combo(dialog, "cboMapB")->currentIndex(), -1);
        // With only one map chosen there is nothing to link, so OK is off until the second choice.
        EXPECT_FALSE(Ok(dialog)->isEnabled());
        Choose(Combo(dialog, "cboMapB"), kFenwick);
        EXPECT_EQ(Combo(dialog, "cboArrow")->currentText(), "034  unused");
        EXPECT_EQ(Combo(dialog, "cboArrowBack")->currentText(), "035  unused");
        // The unused arrows are proposed between the two maps, one on each side of the line.
        const QStringList proposed = {
            Edit(dialog, "txtArrowLeft")->text(), Edit(dialog, "txtArrowTop")->text(),
            Edit(dialog, "txtArrowWidth")->text(), Edit(dialog, "txtArrowHeight")->text(),
            Edit(dialog, "txtArrowTopBack")->text()};
        // The two arrows are 16 high with tops at 206 and 188, so the way back covers 188 to 204
        // and the way there starts at 206. That leaves a gap of 2 between them.
        EXPECT_EQ(proposed, (QStringList{"388", "206", "24", "16", "188"}));
        EXPECT_EQ(Combo(dialog, "cboSlot")->currentText(), "5  UNUSED");
        EXPECT_EQ(Edit(dialog, "txtName")->text(), "To Fenwick");
        EXPECT_EQ(Edit(dialog, "txtNameBack")->text(), "To Carrow");
        // Changes one proposed number, so that the record checked later (300, 188, 24, 16) can
        // only come from the field and not from the proposal.
        TypeInto(Edit(dialog, "txtArrowLeftBack"), "300");
        // Copied out before OK is clicked, so the text can be compared afterwards with what was
        // really stored.
        said = Writes(dialog);
        EXPECT_TRUE(Ok(dialog)->isEnabled()) << said.toStdString();
        QTest::mouseClick(Ok(dialog), Qt::LeftButton);
    });
    QTest::keyClick(window_.get(), Qt::Key_L, Qt::ControlModifier);
    Reactivate();

    EXPECT_TRUE(said.contains("Fenwick.btd, victory location 6: Exit Location \"To Carrow\""))
        << said.toStdString();
    EXPECT_TRUE(said.contains("Arrow 034: 388, 206, 24 x 16 (was 0, 0, 1 x 1)")) << said.toStdString();
    EXPECT_TRUE(said.contains("Arrow 035: 300, 188, 24 x 16 (was 0, 0, 1 x 1)")) << said.toStdString();
    // Each direction has its own cell holding its own arrow: 34 from Carrow to Fenwick, 35 for the
    // way back.
    EXPECT_EQ(data_.Connections(kCarrow, kFenwick), 34);
    EXPECT_EQ(data_.Connections(kFenwick, kCarrow), 35);
    EXPECT_EQ(data_.StrArrow[34], PlacedRecord(388, 206, 24, 16)) << "written as the dialog said";
    EXPECT_EQ(data_.StrArrow[35], PlacedRecord(300, 188, 24, 16));
    EXPECT_EQ(CheckStrategicData(data_), "");
    EXPECT_NE(ReadBytes(MapPath("Fenwick.btd")), fenwickBefore);
    EXPECT_EQ(List("lstMaps")->currentRow(), kCarrow) << "the selection stays";
    const std::vector<std::string> listed = Texts(List("lstConnections"));
    EXPECT_NE(std::find(listed.begin(), listed.end(), "005 Fenwick.btd"), listed.end());

    // One step of the history takes back the two cells and the arrow; the map files stay written.
    EXPECT_EQ(Action("mnuEditUndo")->text(),
              QString::fromUtf8("&Undo Link 002 Carrow.btd \xE2\x86\x94 005 Fenwick.btd"));
    ASSERT_TRUE(ChooseMenu("mnuEdit", "mnuEditUndo"));
    EXPECT_EQ(data_.Connections(kCarrow, kFenwick), kNoConnection);
    EXPECT_EQ(data_.Connections(kFenwick, kCarrow), kNoConnection);
    EXPECT_EQ(data_.StrArrow[34], PlacedRecord(0, 0, 1, 1));
    EXPECT_EQ(data_.StrArrow[35], PlacedRecord(0, 0, 1, 1));
    EXPECT_NE(ReadBytes(MapPath("Fenwick.btd")), fenwickBefore);
    // Redo puts the tables back in step with the map files, which undo left as linked, so the
    // check accepts the campaign again.
    ASSERT_TRUE(ChooseMenu("mnuEdit", "mnuEditRedo"));
    EXPECT_EQ(CheckStrategicData(data_), "");
}

// Picking for one direction the arrow proposed for the other proposes the other again; picking the
// same arrow for both gives both that arrow.
TEST_F(LinkMapsWindow, AnArrowPickedForOneDirectionIsTakenFromTheOthersProposal) {
    OpenCampaign(BuildDemoCampaign());
    SelectMap(kCarrow);
    WhenModalOpens([&](QDialog* dialog) {
        Choose(Combo(dialog, "cboMapB"), kFenwick);
        Choose(Combo(dialog, "cboArrow"), 35);
        EXPECT_EQ(Combo(dialog, "cboArrowBack")->currentText(), "034  unused");
        // The arrow number changes but the place does not: 188 is still the top proposed for the
        // way back, now given to arrow 34.
        EXPECT_EQ(Edit(dialog, "txtArrowTopBack")->text(), "188") << "placed as the way back's arrow";
        // Arrow 35 is now wanted for both directions. One arrow has one place, so the fields of
        // the two directions must show the same numbers.
        Choose(Combo(dialog, "cboArrowBack"), 35);
        EXPECT_EQ(Combo(dialog, "cboArrow")->currentText(), "035  unused");
        EXPECT_EQ(Edit(dialog, "txtArrowTopBack")->text(), Edit(dialog, "txtArrowTop")->text());
        // Fenwick is already the current entry, so only the activated signal sent by Choose tells
        // the dialog to start over from 34 and 35.
        Choose(Combo(dialog, "cboMapB"), kFenwick);  // proposed afresh
        Choose(Combo(dialog, "cboArrowBack"), 34);
        EXPECT_EQ(Combo(dialog, "cboArrow")->currentText(), "035  unused");
        EXPECT_TRUE(Ok(dialog)->isEnabled()) << Writes(dialog).toStdString();
        dialog->reject();
    });
    QTest::keyClick(window_.get(), Qt::Key_L, Qt::ControlModifier);
    Reactivate();
}

// An empty file at Fenwick.btd.bak is no backup, so the copy goes to Fenwick.btd.1.bak; the window
// says so, as the map file editor's OK does.
TEST_F(LinkMapsWindow, ABackupUnderANumberedNameIsNamedInANote) {
    OpenCampaign(BuildDemoCampaign());
    // The empty file takes the usual backup name without holding a backup, which forces the
    // numbered name.
    WriteBytes(MapPath("Fenwick.btd.bak"), {});
    SelectMap(kCarrow);
    WhenModalOpens([&](QDialog* dialog) {
        Choose(Combo(dialog, "cboMapB"), kFenwick);
        QTest::mouseClick(Ok(dialog), Qt::LeftButton);
    });
    QTest::keyClick(window_.get(), Qt::Key_L, Qt::ControlModifier);
    Reactivate();
    ASSERT_EQ(data_.Connections(kCarrow, kFenwick), 34) << "linked";
    const std::vector<std::string> said = dialogs_.Messages();
    // Exactly one message: the note about the backup, and no error or second note beside it.
    ASSERT_EQ(said.size(), 1u);
    EXPECT_EQ(said[0].rfind("Note: ", 0), 0u) << said[0];
    EXPECT_NE(said[0].find("so the backup is " + MapPath("Fenwick.btd.1.bak")), std::string::npos) << said[0];
    // A backup with content shows that the map file was really copied and that this is not another
    // empty file.
    EXPECT_FALSE(ReadBytes(MapPath("Fenwick.btd.1.bak")).empty());
}

TEST_F(LinkMapsWindow, TheDialogSaysWhyItCannotLinkAndOkStaysOff) {
    Campaign campaign = BuildDemoCampaign();
    // Arrow number 0 is a connection like any other, since only kNoConnection means none. The demo
    // gives Carrow 3 connections and the loop adds 6, for d from 12 to 17, which makes the limit
    // of 9.
    for (int d = 12; d < 18; ++d) campaign.tables.Connections(kCarrow, d) = 0;  // 3 + 6 = 9
    OpenCampaign(campaign);
    SelectMap(kCarrow);
    const auto disk = SnapshotFolder(folder_);
    // The menu entry stays enabled for a full map, because the reason for the refusal is given
    // inside the dialog.
    EXPECT_TRUE(MenuEntryEnabled("mnuEdit", "mnuEditLinkMaps"));
    WhenModalOpens([&](QDialog* dialog) {
        Choose(Combo(dialog, "cboMapB"), kFenwick);
        EXPECT_EQ(Writes(dialog), "002 Carrow.btd already has 9 connections, the most one map can have.");
        EXPECT_FALSE(Ok(dialog)->isEnabled());
        // Fenwick is now chosen on both sides, and the refusal changes with the choice instead of
        // keeping the text about Carrow's connections.
        Choose(Combo(dialog, "cboMapA"), kFenwick);
        EXPECT_EQ(Writes(dialog), "You can not link a map to itself.");
        // A choice that can be mended in the dialog: a name the map file cannot hold.
        Choose(Combo(dialog, "cboMapA"), 0);
        // Typed through an input method: no key of the test keyboard gives the character.
        Edit(dialog, "txtName")->setText(QString::fromUtf8("To \xE6\x9D\xB1"));
        // setText does not emit textEdited, which Qt sends only for editing by the user, so it is
        // emitted here to make the dialog take the name as typed.
        emit Edit(dialog, "txtName")->textEdited(Edit(dialog, "txtName")->text());
        EXPECT_TRUE(Writes(dialog).startsWith("The name of the victory location"))
            << Writes(dialog).toStdString();
        EXPECT_FALSE(Ok(dialog)->isEnabled());
        // A refusal is not final: a name that can be stored turns OK on again in the same dialog.
        TypeInto(Edit(dialog, "txtName"), "To Fenwick");
        EXPECT_TRUE(Ok(dialog)->isEnabled());
        dialog->reject();
    });
    QTest::keyClick(window_.get(), Qt::Key_L, Qt::ControlModifier);
    Reactivate();
    // The dialog was cancelled after several choices, one of them ready for OK, so neither the
    // files nor the undo history may show a trace of it.
    EXPECT_EQ(SnapshotFolder(folder_), disk);
    EXPECT_FALSE(Action("mnuEditUndo")->isEnabled());
}

TEST_F(LinkMapsWindow, TheStrategicMapLinksFromATileAndUnlinksAConnection) {
    OpenCampaign(BuildDemoCampaign());
    OpenMapWindow();
    mapWindow_->activateWindow();
    // The menu and the dialog belong to the window they are asked from, so the strategic map has
    // to be the active one before the menu opens.
    ASSERT_TRUE(QTest::qWaitForWindowActive(mapWindow_));
    ContextMenuAt(GrabPoint(MapItemKind::Tile, kFenwick), 0, [&] {  // "Link to..."
        WhenModalOpens([&](QDialog* dialog) {
            EXPECT_EQ(dialog->parentWidget(), mapWindow_) << "over the window it was asked from";
            EXPECT_EQ(Combo(dialog, "cboMapA")->currentIndex(), kFenwick) << "the tile's map";
            Choose(Combo(dialog, "cboMapB"), kCarrow);
            QTest::mouseClick(Ok(dialog), Qt::LeftButton);
        });
    });
    Reactivate();
    // The tile's map is the first map here, so the arrows are the other way round from a link
    // begun at Carrow: 34 leads from Fenwick and 35 leads back.
    EXPECT_EQ(data_.Connections(kFenwick, kCarrow), 34);
    EXPECT_EQ(data_.Connections(kCarrow, kFenwick), 35);
    EXPECT_EQ(CheckStrategicData(data_), "");

    // The question comes up while the menu entry is being triggered, so its answer has to be
    // queued before the menu opens.
    dialogs_.WillAnswer(Answer::Yes);
    ContextMenuAt(GrabPoint(MapItemKind::Link, 0, 1), 1, [] {});  // "Unlink..." on Ashford -> Bellmoor
    ASSERT_FALSE(dialogs_.Texts().empty());
    EXPECT_EQ(dialogs_.Texts().back().rfind("Unlink 000 Ashford.btd \xE2\x86\x94 001 Bellmoor.btd?", 0), 0u);
    // Unlinking from one direction's line clears both directions, and the exit entry of Ashford
    // along with them.
    EXPECT_EQ(data_.Connections(0, 1), kNoConnection);
    EXPECT_EQ(data_.Connections(1, 0), kNoConnection);
    EXPECT_EQ(data_.ExitLinks(0, 0), kNoExit);
    EXPECT_EQ(CheckStrategicData(data_), "");
}

// A map beyond the map list has no list text; the dialog opened for it from the strategic map
// names it as the connection list does, not as "?".
TEST_F(LinkMapsWindow, LinkFromALineToAMapWithoutAMapFileNamesThatMap) {
    // A line on the map can come from either source, so each case sets up just one: a connection
    // cell without an exit, or an exit without a connection. Map 30 is beyond the map list in
    // both.
    const struct {
        const char* name;
        std::function<void(Campaign&)> link;
        std::vector<std::string> lastSlots;  // Fenwick's last two, as the dialog lists them
    } cases[] = {
        {"a connection",
         [](Campaign& c) { c.tables.Connections(kFenwick, 30) = 40; },
         {"8  UNUSED", "9  UNUSED"}},
        {"an exit",
         [](Campaign& c) {
             // Slot 9 is the last victory location, so the exit shows up as the second of the two
             // list texts compared below, while slot 8 stays unused.
             VictoryLocation& exit = c.maps[kFenwick].records.Locations[9];
             exit.TypeCode = kExitLocationType;
             exit.Destination = 30;
             StoreFixedText("Ferry", exit.Name);
         },
         {"8  UNUSED", "9  Ferry (exit to 030 (no map file))"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Campaign campaign = BuildDemoCampaign();
        c.link(campaign);
        OpenCampaign(campaign);
        // The strategic map stays open from the first case to the second and shows the newly
        // opened campaign, so it is opened only once.
        if (mapWindow_ == nullptr) {
            ASSERT_NE(OpenMapWindow(), nullptr);
        }
        mapWindow_->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(mapWindow_));
        // The checks sit in a handler that would simply never run if no dialog came up. The flag
        // makes that a failure instead of a silent pass.
        bool opened = false;
        ContextMenuAt(GrabPoint(MapItemKind::Link, kFenwick, 30), 0, [&] {  // "Link..."
            WhenModalOpens([&](QDialog* dialog) {
                opened = true;
                std::vector<std::string> labels;
                for (const QLabel* label : dialog->findChildren<QLabel*>())
                    labels.push_back(label->text().toStdString());
                for (const char* title :
                     {"005 Fenwick.btd \xE2\x86\x92 030 (no map file)",
                      "030 (no map file) \xE2\x86\x92 005 Fenwick.btd", "In 030 (no map file)"}) {
                    // Each title must appear exactly once, which catches both a missing name and
                    // one used for the wrong direction.
                    EXPECT_EQ(std::count(labels.begin(), labels.end(), title), 1) << title;
                }
                const QComboBox* slotList = Combo(dialog, "cboSlot");
                ASSERT_EQ(slotList->count(), kVictoryLocationCount);
                EXPECT_EQ((std::vector<std::string>{slotList->itemText(8).toStdString(),
                                                    slotList->itemText(9).toStdString()}),
                          c.lastSlots);
                // The dialog can name map 030 but has no map file to write an exit into, so OK
                // stays off.
                EXPECT_FALSE(Ok(dialog)->isEnabled());
                dialog->reject();
            });
        });
        EXPECT_TRUE(opened);
        Reactivate();
    }
}

// Answers the same question with No and then with Yes, so the first half shows that nothing is
// touched before the answer.
TEST_F(LinkMapsWindow, UnlinkFromTheEditMenuAsksAndTakesTheSelectedConnection) {
    OpenCampaign(BuildDemoCampaign());
    ClickListRow(List("lstConnections"), 1);  // Ashford -> Elderby
    const auto disk = SnapshotFolder(folder_);
    dialogs_.WillAnswer(Answer::No);
    ASSERT_TRUE(ChooseMenu("mnuEdit", "mnuEditUnlinkMaps"));
    EXPECT_EQ(SnapshotFolder(folder_), disk);
    EXPECT_NE(data_.Connections(0, 4), kNoConnection);

    dialogs_.WillAnswer(Answer::Yes);
    ASSERT_TRUE(ChooseMenu("mnuEdit", "mnuEditUnlinkMaps"));
    EXPECT_EQ(data_.Connections(0, 4), kNoConnection);
    EXPECT_EQ(data_.Connections(4, 0), kNoConnection);
    // Read back from the disk, because unlinking must also clear the exit in the other map's file,
    // not just the cells in the tables.
    Result<BtdRecords> elderby = ReadBtdRecords(MapPath("Elderby.btd"));
    ASSERT_TRUE(elderby.ok());
    EXPECT_EQ(elderby->Locations[0].TypeCode, 0);
    EXPECT_EQ(Action("mnuEditUndo")->text(),
              QString::fromUtf8("&Undo Unlink 000 Ashford.btd \xE2\x86\x94 004 Elderby.btd"));
    EXPECT_EQ(CheckStrategicData(data_), "");
}

// Renders the dialog with the demo's Carrow and Fenwick chosen, for the README.
TEST_F(LinkMapsWindow, RendersTheDialogOnTheDemoCampaignForTheReadme) {
    OpenCampaign(BuildDemoCampaign());
    SelectMap(kCarrow);
    WhenModalOpens([&](QDialog* dialog) {
        Choose(Combo(dialog, "cboMapB"), kFenwick);
        // The text has one line for each thing written, so six lines are parted by five line
        // breaks.
        EXPECT_EQ(Writes(dialog).count('\n'), 5) << "two victory locations, two connections, two arrows";
        const QImage image = dialog->grab().toImage();
        EXPECT_GE(image.width(), 620);
        SaveScreenshotWhenAsked(image, "link-maps.png");
        dialog->reject();
    });
    QTest::keyClick(window_.get(), Qt::Key_L, Qt::ControlModifier);
    Reactivate();
}

// The two faults give three problems: one for Bellmoor's missing exit and two for Carrow and
// Dunmere, one for each direction. Fixing the first leaves 2, and fixing all leaves none.
TEST_F(LinkMapsWindow, TheProblemsListFixesAProblemAndAllHalfMadeLinks) {
    Campaign campaign = BuildDemoCampaign();
    campaign.tables.Connections(kCarrow, 3) = kNoConnection;  // Carrow and Dunmere: exits, no connections
    campaign.tables.Connections(3, kCarrow) = kNoConnection;
    campaign.maps[1].records.Locations[0].TypeCode = 100;  // Bellmoor: no exit back to Ashford
    OpenCampaign(campaign);
    ProblemsWindow* problems = OpenProblemsWindow();
    ASSERT_EQ(Problems().size(), 3u);
    QPushButton* fix = problems->FixButton();
    QPushButton* fixAll = problems->FixAllButton();
    // Fixing one problem needs a selected row, while fixing all works on the whole list, so only
    // the first button may go off.
    problems->List()->setCurrentRow(-1);
    EXPECT_FALSE(fix->isEnabled()) << "no problem selected";
    EXPECT_TRUE(fixAll->isEnabled());

    // Ashford's link to Bellmoor: its fix writes Bellmoor's map file, after asking.
    problems->List()->setCurrentRow(0);
    ASSERT_TRUE(fix->isEnabled());
    const std::vector<ProblemFix> fixes = problems->SelectedFixes();
    ASSERT_GE(fixes.size(), 2u);
    // The order of the fixes matters: the repair comes first, and the entry that merely selects
    // the map comes last.
    EXPECT_EQ(fixes.front().label, "Complete the link 000 Ashford.btd \xE2\x86\x94 001 Bellmoor.btd");
    EXPECT_EQ(fixes.back().label, "Select 000 Ashford.btd");
    const auto disk = SnapshotFolder(folder_);
    dialogs_.WillAnswer(Answer::No);
    QTest::mouseClick(fix, Qt::LeftButton);
    EXPECT_EQ(dialogs_.Texts().back().rfind("This writes the map file ", 0), 0u) << dialogs_.Texts().back();
    // Answering No leaves the files as they were and keeps all three problems in the list.
    EXPECT_EQ(SnapshotFolder(folder_), disk);
    EXPECT_EQ(Problems().size(), 3u);
    dialogs_.WillAnswer(Answer::Yes);
    QTest::mouseClick(fix, Qt::LeftButton);
    EXPECT_EQ(Problems().size(), 2u);

    // Carrow and Dunmere: both connections at once, one step of the history.
    dialogs_.WillAnswer(Answer::Yes);
    QTest::mouseClick(fixAll, Qt::LeftButton);
    EXPECT_EQ(dialogs_.Texts().back().rfind("Fix All Links?", 0), 0u);
    EXPECT_TRUE(Problems().empty());
    EXPECT_FALSE(fixAll->isEnabled());
    EXPECT_EQ(Action("mnuEditUndo")->text(), "&Undo Fix All Links");
    // The two connections were made as one step, so a single undo brings back both problems.
    // Bellmoor's repair, made before that step, stays in place.
    ASSERT_TRUE(ChooseMenu("mnuEdit", "mnuEditUndo"));
    EXPECT_EQ(Problems().size(), 2u);
    EXPECT_EQ(data_.Connections(kCarrow, 3), kNoConnection);
}

// A folder at Bellmoor.btd.bak: the Problems fix that writes Bellmoor's map file backs it up under a
// numbered name, and the window says which, as Link Maps does.
TEST_F(LinkMapsWindow, AProblemsFixNamesABackupItHadToNumber) {
    Campaign campaign = BuildDemoCampaign();
    campaign.maps[1].records.Locations[0].TypeCode = 100;  // Bellmoor: no exit back to Ashford
    OpenCampaign(campaign);
    const std::string usual = MapPath("Bellmoor.btd.bak");
    ASSERT_TRUE(
        std::filesystem::create_directory(std::filesystem::path(std::u8string(usual.begin(), usual.end()))));
    const std::vector<std::uint8_t> before = ReadBytes(MapPath("Bellmoor.btd"));
    ProblemsWindow* problems = OpenProblemsWindow();
    ASSERT_EQ(Problems().size(), 1u);
    problems->List()->setCurrentRow(0);
    dialogs_.WillAnswer(Answer::Yes);
    QTest::mouseClick(problems->FixButton(), Qt::LeftButton);
    EXPECT_TRUE(Problems().empty());
    const std::vector<std::string> said = dialogs_.Messages();
    ASSERT_EQ(said.size(), 1u);
    EXPECT_EQ(said[0].rfind("Note: ", 0), 0u) << said[0];
    EXPECT_NE(said[0].find("so the backup is " + MapPath("Bellmoor.btd.1.bak")), std::string::npos)
        << said[0];
    // Equal to the bytes read before the fix, so the copy was taken before the map file was
    // overwritten.
    EXPECT_EQ(ReadBytes(MapPath("Bellmoor.btd.1.bak")), before);
}

TEST_F(LinkMapsWindow, LinkMapsCommitsTheTypedFieldFirstAndARefusedTextStopsIt) {
    OpenCampaign(BuildDemoCampaign());
    // The number is only typed and the field is not left, so it reaches Hotspots only if Link Maps
    // commits the field itself.
    TypeInto(Field("txtMapCenterX"), "412");
    WhenModalOpens([](QDialog* dialog) { dialog->reject(); });
    QTest::keyClick(window_.get(), Qt::Key_L, Qt::ControlModifier);
    Reactivate();
    EXPECT_EQ(data_.Hotspots[0].X, 412);

    TypeInto(Field("txtMapCenterX"), "41x");
    {
        // The guard must outlive processEvents, so that a dialog opened late from the event queue
        // is caught as well.
        const NoModalDialog noDialog;
        QTest::keyClick(window_.get(), Qt::Key_L, Qt::ControlModifier);
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(dialogs_.beeps, 1);
    EXPECT_EQ(data_.Hotspots[0].X, 412);
    // The refused text stays in the field, fully selected, so that typing replaces it. The table
    // keeps the 412 from before.
    EXPECT_EQ(Field("txtMapCenterX")->selectedText(), "41x");
}

TEST_F(LinkMapsWindow, CtrlLOpensTheDialogFromTheStrategicMapToo) {
    OpenCampaign(BuildDemoCampaign());
    SelectMap(kCarrow);
    OpenMapWindow();
    mapWindow_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(mapWindow_));
    QString title;
    WhenModalOpens([&](QDialog* dialog) {
        title = dialog->windowTitle();
        // The first map is the one selected in the main window, although the key goes to the
        // strategic map.
        EXPECT_EQ(Combo(dialog, "cboMapA")->currentIndex(), kCarrow);
        dialog->reject();
    });
    QTest::keyClick(mapWindow_, Qt::Key_L, Qt::ControlModifier);
    EXPECT_EQ(title, "Link Maps");
}

TEST_F(LinkMapsWindow, AShiftDragFromOneTileToAnotherOpensTheDialogForThem) {
    OpenCampaign(BuildDemoCampaign());
    OpenMapWindow();
    const ExeTables before = TablesOf(data_);
    // The events go to the native window, so Qt delivers them to the view as it would real ones.
    // Points therefore have to be turned from scene to viewport to window coordinates.
    QWindow* handle = mapWindow_->windowHandle();
    const QPointF from = GrabPoint(MapItemKind::Tile, kCarrow);
    const QPointF to = GrabPoint(MapItemKind::Tile, kFenwick);
    const auto inWindow = [this](QPointF p) {
        return View()->viewport()->mapTo(mapWindow_, View()->mapFromScene(p));
    };
    QTest::mousePress(handle, Qt::LeftButton, Qt::ShiftModifier, inWindow(from));
    // Five even steps, the last exactly on the target, make this a drag and not a press and
    // release in two places.
    for (int i = 1; i <= 5; ++i) QTest::mouseMove(handle, inWindow(from + (to - from) * i / 5));
    // The dialog opens on the release, from inside it.
    WhenModalOpens([&](QDialog* dialog) {
        EXPECT_EQ(Combo(dialog, "cboMapA")->currentIndex(), kCarrow);
        EXPECT_EQ(Combo(dialog, "cboMapB")->currentIndex(), kFenwick);
        EXPECT_TRUE(Ok(dialog)->isEnabled());
        QTest::mouseClick(Ok(dialog), Qt::LeftButton);
    });
    QTest::mouseRelease(handle, Qt::LeftButton, Qt::ShiftModifier, inWindow(to));
    Reactivate();
    // A drag that starts on a tile must not move it while Shift is held, so the tile records are
    // compared with the copy taken before.
    EXPECT_EQ(data_.StrMap, before.StrMap) << "the tile did not move";
    EXPECT_EQ(data_.Connections(kCarrow, kFenwick), 34);
    EXPECT_EQ(CheckStrategicData(data_), "");
}

// Tab goes through the dialog as it is laid out: the two maps, the arrow of each connection with its
// place, the exit of each map, then the text of what OK writes and the buttons.
TEST_F(LinkMapsWindow, TabGoesThroughTheDialogInTheOrderItIsLaidOut) {
    OpenCampaign(BuildDemoCampaign());
    SelectMap(kCarrow);
    std::vector<std::string> visited;
    WhenModalOpens([&](QDialog* dialog) {
        // With both maps chosen OK is enabled. Tab skips a disabled button, and OKButton would
        // then be missing from the list.
        Choose(Combo(dialog, "cboMapB"), kFenwick);
        Combo(dialog, "cboMapA")->setFocus();
        // The name is noted before each Tab, so 24 rounds record the 23 stops and then cboMapA
        // again, which shows that the circle closes. The text field txtWrites must pass Tab on for
        // that.
        for (int i = 0; i < 24 && QApplication::focusWidget() != nullptr; ++i) {
            visited.push_back(QApplication::focusWidget()->objectName().toStdString());
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        dialog->reject();
    });
    QTest::keyClick(window_.get(), Qt::Key_L, Qt::ControlModifier);
    const std::vector<std::string> laidOut = {
        "cboMapA",          "cboMapB",         "cboArrow",          "txtArrowLeft",
        "txtArrowTop",      "txtArrowWidth",   "txtArrowHeight",    "cboArrowBack",
        "txtArrowLeftBack", "txtArrowTopBack", "txtArrowWidthBack", "txtArrowHeightBack",
        "cboSlot",          "txtName",         "txtTileX",          "txtTileY",
        "cboSlotBack",      "txtNameBack",     "txtTileXBack",      "txtTileYBack",
        "txtWrites",        "OKButton",        "CancelButton",      "cboMapA"};
    EXPECT_EQ(visited, laidOut);
}

// The topmost shape at a scene point that stands for something, as a click finds it.
std::optional<MapItemRef> TopmostAt(MapScene* scene, QPointF at) {
    for (const QGraphicsItem* item : scene->items(at)) {
        if (auto ref = MapScene::RefOf(item)) return ref;
    }
    return std::nullopt;
}

// The link is made with the map whose tile holds the release, whatever is drawn over the tile there.
TEST_F(LinkMapsWindow, AShiftDragLinksWithTheMapWhoseTileHoldsTheReleaseWhateverIsDrawnOverIt) {
    Campaign campaign = BuildDemoCampaign();
    // The arrow of the connection to the right, moved into the lower left of Fenwick's tile.
    const int arrow = campaign.tables.Connections(kFenwick, kFenwick + 1);
    const StrRecord& tile = campaign.tables.StrMap[kFenwick];
    campaign.tables.StrArrow[static_cast<std::size_t>(arrow)] =
        PlacedRecord(tile.Left + 12, tile.Top + 90, 24, 16);
    OpenCampaign(campaign);
    OpenMapWindow();
    const QRectF tileBox = ItemOf(MapItemKind::Tile, kFenwick)->sceneBoundingRect();
    const QPointF cross = GrabPoint(MapItemKind::Hotspot, kFenwick);
    const auto* line = dynamic_cast<QGraphicsPathItem*>(ItemOf(MapItemKind::Link, kFenwick, kFenwick + 1));
    ASSERT_NE(line, nullptr);
    QPointF onLine;
    for (int percent = 0; percent <= 100; ++percent) {
        const QPointF p = line->path().pointAtPercent(percent / 100.0);
        // Keeps a point of the line at least 4 inside the tile's edges and more than 12 from the
        // hotspot, so that neither the edge nor the cross decides the case. The last such point of
        // the 101 tried is used.
        if (tileBox.adjusted(4, 4, -4, -4).contains(p) && QLineF(p, cross).length() > 12) onLine = p;
    }
    // A point that was never set is 0, 0, which isNull reports, so a line that misses the tile
    // stops the test here.
    ASSERT_FALSE(onLine.isNull()) << "the line crosses the tile";
    const struct {
        const char* name;
        QPointF at;
        MapItemKind topmost;
    } cases[] = {
        {"its tile", GrabPoint(MapItemKind::Tile, kFenwick), MapItemKind::Tile},
        {"a line over its tile", onLine, MapItemKind::Link},
        {"an arrow over its tile", GrabPoint(MapItemKind::Arrow, arrow), MapItemKind::Arrow},
    };
    QWindow* handle = mapWindow_->windowHandle();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(tileBox.contains(c.at));
        // Checks the setup before the drag: if something else lay on top, the case would pass
        // without testing what its name says.
        const std::optional<MapItemRef> topmost = TopmostAt(Scene(), c.at);
        ASSERT_TRUE(topmost && topmost->kind == c.topmost) << "the case is drawn as it says";
        const QPointF from = GrabPoint(MapItemKind::Tile, kCarrow);
        QTest::mousePress(handle, Qt::LeftButton, Qt::ShiftModifier, InWindow(from));
        for (int i = 1; i <= 5; ++i) QTest::mouseMove(handle, InWindow(from + (c.at - from) * i / 5));
        // A combo box without a choice gives -1, so -2 tells a dialog that never opened from one
        // that opened with no map chosen.
        std::pair<int, int> maps{-2, -2};
        WhenModalOpens([&](QDialog* dialog) {
            maps = {Combo(dialog, "cboMapA")->currentIndex(), Combo(dialog, "cboMapB")->currentIndex()};
            dialog->reject();
        });
        QTest::mouseRelease(handle, Qt::LeftButton, Qt::ShiftModifier, InWindow(c.at));
        Reactivate();
        EXPECT_EQ(maps, std::make_pair(kCarrow, kFenwick));
    }
}

// While a Shift-drag lasts a line goes from the hotspot it started from to the pointer, and the
// status line says where the pointer is; the line is the view's alone, never the screen's, and goes
// with the drag.
TEST_F(LinkMapsWindow, AShiftDragShowsALineToThePointerThatGoesWithTheDrag) {
    OpenCampaign(BuildDemoCampaign());
    OpenMapWindow();
    const auto* readout = mapWindow_->findChild<QLabel*>("lblReadout");
    ASSERT_NE(readout, nullptr);
    QWindow* handle = mapWindow_->windowHandle();
    const QPointF cross = GrabPoint(MapItemKind::Hotspot, kCarrow);
    // Taken before any drag, as the measure for the scene's picture during the drag and after it.
    const QImage screen = ScreenImage(*Scene());
    // Two points of the screen between the tiles, where no map is.
    const QPointF first(590, 205);
    const QPointF second(590, 390);
    for (const QPointF p : {first, second}) ASSERT_FALSE(TopmostAt(Scene(), p)) << "a map is there";
    // Pending events are handled first so that the view is up to date, then the pixel is read from
    // the viewport as drawn, including what the view paints over the scene.
    const auto shown = [this](QPointF p) {
        QCoreApplication::processEvents();
        return View()->viewport()->grab().toImage().pixel(View()->mapFromScene(p));
    };
    // The pixels are tested halfway along each line. The two ends differ by 185 in height, so the
    // middles lie 92.5 apart and one line cannot colour both.
    const QPointF firstMiddle = (cross + first) / 2;
    const QPointF secondMiddle = (cross + second) / 2;
    const QRgb firstBefore = shown(firstMiddle);
    const QRgb secondBefore = shown(secondMiddle);
    const struct {
        const char* name;
        bool escape;  // else released over no map
    } cases[] = {{"released over no map", false}, {"cancelled with Escape", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A message left by the first case would otherwise still be there in the Escape case,
        // which expects an empty status line.
        mapWindow_->statusBar()->clearMessage();
        // Neither way of ending the drag may open the link dialog.
        const NoModalDialog noDialog;
        QTest::mousePress(handle, Qt::LeftButton, Qt::ShiftModifier, InWindow(cross));
        for (int i = 1; i <= 4; ++i) QTest::mouseMove(handle, InWindow(cross + (first - cross) * i / 4));
        EXPECT_NE(shown(firstMiddle), firstBefore) << "no line to the pointer";
        QTest::mouseMove(handle, InWindow(second));
        EXPECT_NE(shown(secondMiddle), secondBefore) << "the line does not follow the pointer";
        EXPECT_EQ(shown(firstMiddle), firstBefore) << "the line to where the pointer was stays";
        // The mouse event carries whole viewport pixels, so the point is sent through the view and
        // back to get the position the window really sees.
        const QPointF pointer = View()->mapToScene(View()->mapFromScene(second));
        const QString at = QStringLiteral("Pointer at %1, %2")
                               .arg(static_cast<int>(std::floor(pointer.x())))
                               .arg(static_cast<int>(std::floor(pointer.y())));
        // The readout may follow the pointer with a delay, so the test waits up to two seconds for
        // the text instead of reading it once.
        EXPECT_TRUE(QTest::qWaitFor([&] { return readout->text() == at; }, 2000))
            << "still " << readout->text().toStdString();
        EXPECT_EQ(ScreenImage(*Scene()), screen) << "the line is drawn into the screen";

        // Escape comes while the button is still down, so the release after it belongs to no drag
        // and must leave the status line empty.
        if (c.escape) QTest::keyClick(View(), Qt::Key_Escape);
        QTest::mouseRelease(handle, Qt::LeftButton, Qt::ShiftModifier, InWindow(second));
        EXPECT_EQ(shown(secondMiddle), secondBefore) << "the line stays";
        EXPECT_EQ(mapWindow_->statusBar()->currentMessage().toStdString(),
                  c.escape ? "" : "Release over another map's tile to link the two");
    }
    EXPECT_EQ(ScreenImage(*Scene()), screen);
}

}  // namespace
}  // namespace bw::test
