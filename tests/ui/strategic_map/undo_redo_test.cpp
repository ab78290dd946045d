// SPDX-License-Identifier: GPL-3.0-or-later
// Edit > Undo and Redo over every kind of edit of the four tables, made in the main window or by
// dragging on the strategic map.

#include <functional>

#include <QAction>
#include <QDialog>
#include <QLineEdit>
#include <QStatusBar>
#include <QTest>

#include "campaign_views_fixture.h"
#include "model/table_blocks.h"

namespace bw::test {
namespace {

// Drives the main window and the map window as a user would, then steps through the history by
// menu or keys and compares whole snapshots of the tables, along with the selection, the status
// line and the Dirty flag. Typing in a number field becomes a step only when it is committed,
// which is why TypeInto is followed by PressTab. Answers and file choices for dialogs are queued
// in dialogs_ before the action that asks for them, since the action does not return until the
// dialog is answered.
class UndoRedo : public CampaignViewsTest {
  protected:
    QAction* Action(const char* name) const { return window_->findChild<QAction*>(name); }
    // A failed ASSERT in a helper returns from the helper only; the calling test is marked as
    // failed but runs on.
    void Undo() { ASSERT_TRUE(ChooseMenu("mnuEdit", "mnuEditUndo")); }
    void Redo() { ASSERT_TRUE(ChooseMenu("mnuEdit", "mnuEditRedo")); }
    void SavePatch() {
        const std::string path = JoinPath(folder_, "undo.bwp");
        dialogs_.WillChoose(ChosenFile{path, "undo.bwp"});
        // Each save in a test goes to the same path, so from the second one on the question about
        // replacing the file needs an answer, and the first must not leave one queued.
        if (PathExists(path)) dialogs_.WillAnswer(Answer::Yes);
        ASSERT_TRUE(ChooseMenu("mnuFile", "mnuFileSavePatch"));
        ASSERT_FALSE(data_.Dirty);
    }
};

TEST_F(UndoRedo, EveryKindOfEditIsTakenBackAndMadeAgainExactly) {
    const struct {
        const char* name;
        std::function<void()> edit;
        // The step's name as it follows "Undo " and "Redo " in the menu entries. Names that
        // mention a map or connection rely on map 0 and its first connection being selected after
        // opening.
        const char* step;
    } cases[] = {
        {"field commit",
         [this] {
             TypeInto(Field("txtMapCenterX"), "412");
             PressTab(Field("txtMapCenterX"));
         },
         "Edit Center X of 000 Ashford.btd"},
        {"arrow field commit",
         [this] {
             TypeInto(Field("txtArrowHeight"), "7");
             PressTab(Field("txtArrowHeight"));
         },
         "Edit Height of Arrow 000"},
        {"arrow picked", [this] { PickFromDropDown(Arrows(), 20); },
         "Set Arrow 020 of 000 Ashford.btd \u2192 001 Bellmoor.btd"},
        {"connection added",
         [this] {
             // The handler has to be in place before the click, because the modal dialog runs its
             // own event loop inside the click. Index 9 in the list is the destination 009 named
             // in the step.
             WhenModalOpens([](QDialog* dialog) {
                 dialog->findChild<QComboBox*>("cboLstMaps")->setCurrentIndex(9);
                 QTest::mouseClick(dialog->findChild<QPushButton*>("OKButton"), Qt::LeftButton);
             });
             Click(Button("cmdAddConnection"));
             Reactivate();
         },
         "Add Connection 000 Ashford.btd \u2192 009 Juniper.btd"},
        {"connection deleted",
         [this] {
             dialogs_.WillAnswer(Answer::Yes);
             Click(Button("cmdDeleteConnection"));
         },
         "Delete Connection 000 Ashford.btd \u2192 001 Bellmoor.btd"},
        {"tile dragged",
         [this] {
             // The grab point is worked out when the case runs, once the campaign is loaded and
             // the map window is open; neither holds yet while the table of cases is built.
             const QPointF grab = GrabPoint(MapItemKind::Tile, 0);
             DragOnMap(grab, grab + QPointF(23, 41));
         },
         "Move Tile of 000 Ashford.btd"},
        {"arrow dragged",
         [this] {
             const QPointF grab = GrabPoint(MapItemKind::Arrow, 0);
             DragOnMap(grab, grab + QPointF(-15, 12));
         },
         "Move Arrow 000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (data_.Dirty) dialogs_.WillAnswer(Answer::Yes);  // the previous case's edit may go
        OpenCampaign(BuildDemoCampaign());
        if (mapWindow_ == nullptr) {
            ASSERT_NE(OpenMapWindow(), nullptr);
        }
        EXPECT_FALSE(Action("mnuEditUndo")->isEnabled()) << "a fresh history";
        const ExeTables before = TablesOf(data_);
        c.edit();
        const ExeTables after = TablesOf(data_);
        // Without a real change the comparisons below would hold even if undo and redo did
        // nothing.
        ASSERT_NE(after, before);
        EXPECT_EQ(Action("mnuEditUndo")->text().toStdString(), std::string("&Undo ") + c.step);

        Undo();
        EXPECT_EQ(TablesOf(data_), before);
        EXPECT_EQ(Action("mnuEditRedo")->text().toStdString(), std::string("&Redo ") + c.step);
        // One undo has to use up the history, so each edit is exactly one step, including a drag
        // with its press, move and release.
        EXPECT_FALSE(Action("mnuEditUndo")->isEnabled());
        Redo();
        EXPECT_EQ(TablesOf(data_), after);
        // Undoing a second time shows that the redone step can itself be taken back, not just the
        // edit as first made.
        Undo();
        EXPECT_EQ(TablesOf(data_), before);
        EXPECT_EQ(List("lstMaps")->currentRow(), 0);
    }
}

TEST_F(UndoRedo, AnUndoOrRedoIsAnEditForTheQuestionOnClosing) {
    OpenCampaign(BuildDemoCampaign());
    TypeInto(Field("txtMapTop"), "77");
    PressTab(Field("txtMapTop"));
    SavePatch();
    Undo();
    EXPECT_TRUE(data_.Dirty);
    // Saving after an undo moves the saved state but keeps the redo step, so the redo below leads
    // away from the file and makes the data dirty again.
    SavePatch();
    Redo();
    EXPECT_TRUE(data_.Dirty);
    EXPECT_EQ(data_.StrMap[0].Top, 77);
}

// The unsaved-changes flag says whether the tables differ from the last save or open, as the
// history knows it: undoing back to that state clears it, and steps away from it set it again.
TEST_F(UndoRedo, BackAtTheStateOfTheLastSaveOrOpenNothingIsUnsaved) {
    OpenCampaign(BuildDemoCampaign());
    TypeInto(Field("txtMapTop"), "77");
    PressTab(Field("txtMapTop"));
    ASSERT_TRUE(data_.Dirty);
    Undo();
    EXPECT_FALSE(data_.Dirty) << "back at the opened state";
    Redo();
    EXPECT_TRUE(data_.Dirty);

    // The save now lies between two steps, Top 77 and Top 78. One undo from 78 reaches the saved
    // 77 and is clean, the next goes back to the opened value and is dirty, and the redo returns
    // to 77 and is clean again.
    SavePatch();
    TypeInto(Field("txtMapTop"), "78");
    PressTab(Field("txtMapTop"));
    EXPECT_TRUE(data_.Dirty);
    Undo();
    EXPECT_FALSE(data_.Dirty) << "back at the saved state";
    Undo();
    EXPECT_TRUE(data_.Dirty) << "before the saved state";
    Redo();
    EXPECT_FALSE(data_.Dirty);
    // Earlier dialogs have already left their texts here, so it is the unchanged count that shows
    // closing asked nothing.
    const std::size_t asked = dialogs_.Texts().size();
    EXPECT_TRUE(window_->close()) << "nothing is unsaved, so closing asks nothing";
    EXPECT_EQ(dialogs_.Texts().size(), asked);
}

// After an undo or redo the window shows what the step changed, wherever the selection was, and the
// status line names the step.
TEST_F(UndoRedo, AStepTakenBackOrMadeAgainIsSelectedAndNamed) {
    const Campaign campaign = BuildDemoCampaign();
    OpenCampaign(campaign);
    ClickListRow(List("lstMaps"), 3);
    // The leading zeros tell typed text from stored text. The commit stores 42 and leaves "0042"
    // in the field, while undo and redo fill the field from the table, so after the redo it reads
    // "42".
    TypeInto(Field("txtMapLeft"), "0042");
    PressTab(Field("txtMapLeft"));
    EXPECT_EQ(Field("txtMapLeft")->text(), "0042") << "a commit leaves the text as typed";
    Undo();
    EXPECT_EQ(data_.StrMap[3].Left, campaign.tables.StrMap[3].Left);
    EXPECT_EQ(Field("txtMapLeft")->text(), QString::number(campaign.tables.StrMap[3].Left));
    const QString map3 = List("lstMaps")->item(3)->text();
    EXPECT_EQ(window_->statusBar()->currentMessage(), "Undone: Edit Left of " + map3);
    Redo();
    EXPECT_EQ(Field("txtMapLeft")->text(), "42");
    EXPECT_EQ(window_->statusBar()->currentMessage(), "Redone: Edit Left of " + map3);

    ClickListRow(List("lstMaps"), 5);
    ClickListRow(List("lstConnections"), 2);
    TypeInto(Field("txtArrowLeft"), "333");
    PressTab(Field("txtArrowLeft"));
    // Remembered now, because selecting map 7 changes what the arrow list shows, and the step must
    // bring this arrow back.
    const int arrow = Arrows()->currentIndex();
    ClickListRow(List("lstMaps"), 7);
    Undo();  // the arrow's Left, while map 7 is selected: map 5's connection that uses it is shown
    EXPECT_EQ(data_.StrArrow[arrow].Left, campaign.tables.StrArrow[arrow].Left);
    EXPECT_EQ(List("lstMaps")->currentRow(), 5);
    EXPECT_EQ(Arrows()->currentIndex(), arrow);
    EXPECT_EQ(Field("txtArrowLeft")->text(), QString::number(campaign.tables.StrArrow[arrow].Left));

    Undo();  // map 3's Left, while map 5 is selected
    EXPECT_EQ(List("lstMaps")->currentRow(), 3);
    EXPECT_EQ(Field("txtMapLeft")->text(), QString::number(campaign.tables.StrMap[3].Left));
    EXPECT_EQ(TablesOf(data_), campaign.tables);

    // A connection's step shows that connection.
    ClickListRow(List("lstMaps"), 5);
    ClickListRow(List("lstConnections"), 1);
    // The row's position is not the destination's map number, so the number is read from the
    // item's data to find the right table cell later.
    const int destination =
        window_->findChild<QListWidget*>("lstConnections")->currentItem()->data(Qt::UserRole).toInt();
    PickFromDropDown(Arrows(), 40);
    ClickListRow(List("lstMaps"), 0);
    Undo();
    EXPECT_EQ(List("lstMaps")->currentRow(), 5);
    EXPECT_EQ(List("lstConnections")->currentRow(), 1);
    EXPECT_EQ(Arrows()->currentIndex(), campaign.tables.Connections(5, destination));
    EXPECT_TRUE(window_->statusBar()->currentMessage().startsWith("Undone: Set Arrow 040 of 005 "));
    EXPECT_TRUE(dialogs_.shown.empty()) << "a step shows no message, also where a map has no connection";
}

// A step that names a map with an '&' ("R&D.btd") is shown whole in the Undo and Redo entries: the
// '&' is not taken for the mark of the entry's key (which the drawn text, iconText, leaves out).
TEST_F(UndoRedo, TheEntriesShowAnAmpersandOfAMapsName) {
    Campaign campaign = BuildDemoCampaign();
    campaign.maps[0].fileName = "R&D.btd";
    OpenCampaign(campaign);
    ASSERT_EQ(List("lstMaps")->item(0)->text(), "000 R&D.btd");
    TypeInto(Field("txtMapCenterX"), "412");
    PressTab(Field("txtMapCenterX"));
    // In an action's text a single '&' marks the key and is dropped from iconText, so the name
    // survives here only if its '&' was doubled. The status line has no such marks and shows the
    // name as it is.
    EXPECT_EQ(Action("mnuEditUndo")->iconText().toStdString(), "Undo Edit Center X of 000 R&D.btd");
    Undo();
    EXPECT_EQ(Action("mnuEditRedo")->iconText().toStdString(), "Redo Edit Center X of 000 R&D.btd");
    EXPECT_EQ(window_->statusBar()->currentMessage(), "Undone: Edit Center X of 000 R&D.btd");
}

// An arrow that no connection uses is shown alone again, given to no connection.
TEST_F(UndoRedo, AnArrowShownAloneIsShownAgainByItsStep) {
    Campaign campaign = DemoWithConnectionsOfMap0({});
    // Connections that use arrow 77 are switched to arrow 1 rather than removed, so they stay in
    // place and 77 is left without a user.
    for (int from = 0; from < kMapCount; ++from) {
        for (int to = 0; to < kMapCount; ++to) {
            if (campaign.tables.Connections(from, to) == 77) campaign.tables.Connections(from, to) = 1;
        }
    }
    OpenCampaign(campaign);
    // Opening a campaign whose first map has no connection shows a message; it is cleared so that
    // the last check sees only what the steps show.
    dialogs_.shown.clear();
    // With no connection selected, picking an arrow only shows it and records no step, so the
    // single undo below takes back the Top edit and restores every table.
    PickFromDropDown(Arrows(), 77);
    TypeInto(Field("txtArrowTop"), "5");
    PressTab(Field("txtArrowTop"));
    ClickListRow(List("lstMaps"), 2);
    Undo();
    EXPECT_EQ(Arrows()->currentIndex(), 77);
    EXPECT_EQ(Field("txtArrowTop")->text(), QString::number(campaign.tables.StrArrow[77].Top));
    EXPECT_EQ(TablesOf(data_), campaign.tables) << "showing the arrow gave it to no connection";
    EXPECT_TRUE(dialogs_.shown.empty());
}

TEST_F(UndoRedo, UndoingTheOnlyConnectionOfAMapShowsNoMessageAndDisablesDelete) {
    OpenCampaign(DemoWithConnectionsOfMap0({}));
    // This message comes from opening with an unconnected map selected. The count has to stay at 1
    // after the undo empties the list again.
    ASSERT_EQ(dialogs_.Messages().size(), 1u);
    WhenModalOpens([](QDialog* dialog) {
        dialog->findChild<QComboBox*>("cboLstMaps")->setCurrentIndex(4);
        QTest::mouseClick(dialog->findChild<QPushButton*>("OKButton"), Qt::LeftButton);
    });
    Click(Button("cmdAddConnection"));
    Reactivate();
    ASSERT_EQ(List("lstConnections")->count(), 1);
    ASSERT_TRUE(Button("cmdDeleteConnection")->isEnabled());
    Undo();
    EXPECT_EQ(List("lstConnections")->count(), 0);
    EXPECT_FALSE(Button("cmdDeleteConnection")->isEnabled());
    EXPECT_EQ(dialogs_.Messages().size(), 1u);
    Redo();
    EXPECT_EQ(Texts(List("lstConnections")), (std::vector<std::string>{"004 Elderby.btd"}));
    EXPECT_TRUE(Button("cmdDeleteConnection")->isEnabled());
}

TEST_F(UndoRedo, OnlyChangesAreStepsAndOpeningAFileClearsTheHistoryButTheMapFileEditorDoesNot) {
    OpenCampaign(BuildDemoCampaign());
    // The field is left without typing, so the commit stores the number that is already there.
    Field("txtMapWidth")->setFocus();
    PressTab(Field("txtMapWidth"));
    EXPECT_FALSE(data_.Dirty) << "a commit of the same number changes nothing";
    EXPECT_FALSE(MenuEntryEnabled("mnuEdit", "mnuEditUndo")) << "changes nothing to take back";

    TypeInto(Field("txtMapWidth"), "99");
    PressTab(Field("txtMapWidth"));
    WhenModalOpens([](QDialog* dialog) { dialog->reject(); });
    Click(Button("cmdEditBTD"));
    Reactivate();
    EXPECT_TRUE(MenuEntryEnabled("mnuEdit", "mnuEditUndo")) << "a rescan of the map files keeps the history";

    // Width 99 is still unsaved, so opening another campaign asks before it drops the edit.
    dialogs_.WillAnswer(Answer::Yes);  // discard the unsaved edit
    OpenCampaign(BuildDemoCampaign(), /*viaMenu=*/true);
    EXPECT_FALSE(MenuEntryEnabled("mnuEdit", "mnuEditUndo"));
    EXPECT_FALSE(MenuEntryEnabled("mnuEdit", "mnuEditRedo"));
}

// In a number field Ctrl+Z and the redo keys take back the field's own typing while it has some;
// otherwise, and once a commit has made the typing a step, they undo and redo the tables.
TEST_F(UndoRedo, TheUndoKeysReachTheTablesWheneverTheFieldHasNoTypingOfItsOwn) {
    const Campaign campaign = BuildDemoCampaign();
    OpenCampaign(campaign);
    const QString left = QString::number(campaign.tables.StrMap[0].Left);
    TypeInto(Field("txtMapTop"), "9");
    PressTab(Field("txtMapTop"));
    QLineEdit* field = Field("txtMapLeft");
    const auto press = [field](Qt::KeyboardModifiers modifiers, Qt::Key key = Qt::Key_Z) {
        QTest::keyClick(field, key, modifiers);
    };

    TypeInto(field, "55");
    // A press may take back only part of the typing, so it is repeated until the field has none
    // left. The limit of 5 keeps a key that never reaches the field from looping forever.
    for (int i = 0; i < 5 && field->isUndoAvailable(); ++i) {
        press(Qt::ControlModifier);
        EXPECT_EQ(data_.StrMap[0].Top, 9) << "the field's typing, not the tables";
    }
    EXPECT_EQ(field->text(), left);
    press(Qt::ControlModifier);  // no typing left in the field
    EXPECT_EQ(data_.StrMap[0].Top, campaign.tables.StrMap[0].Top);
    EXPECT_TRUE(field->hasFocus());

    TypeInto(field, "55");
    while (field->isUndoAvailable()) press(Qt::ControlModifier);
    // Two redos are waiting here, the field's typing and the tables' Top of 9, and the field's
    // comes first. Top therefore keeps its original value while the text changes.
    press(Qt::ControlModifier | Qt::ShiftModifier);  // the field has typing to redo
    EXPECT_EQ(data_.StrMap[0].Top, campaign.tables.StrMap[0].Top) << "the tables' redo waits";
    EXPECT_NE(field->text(), left);
    TypeInto(field, left);
    while (field->isUndoAvailable()) press(Qt::ControlModifier);
    while (field->isRedoAvailable()) press(Qt::ControlModifier | Qt::ShiftModifier);
    // QLineEdit::setText clears the field's own undo and redo history, so the next key has to go
    // to the tables.
    field->setText(left);  // as shown: no typing to undo or redo
    press(Qt::ControlModifier, Qt::Key_Y);
    EXPECT_EQ(data_.StrMap[0].Top, 9) << "Ctrl+Y redoes the tables";
    press(Qt::ControlModifier);
    press(Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(data_.StrMap[0].Top, 9) << "and so does Ctrl+Shift+Z";

    // A value committed by a command, the focus still in the field, is a step of the tables.
    TypeInto(field, "66");
    // Ctrl+S commits the 66 without the focus leaving the field. From then on the typing belongs
    // to the tables' history, so a single Ctrl+Z restores Left as well as the text.
    dialogs_.WillChoose(ChosenFile{JoinPath(folder_, "keys.bwp"), "keys.bwp"});
    QTest::keyClick(field, Qt::Key_S, Qt::ControlModifier);
    ASSERT_EQ(data_.StrMap[0].Left, 66);
    press(Qt::ControlModifier);
    EXPECT_EQ(data_.StrMap[0].Left, campaign.tables.StrMap[0].Left);
    EXPECT_EQ(field->text(), left);
}

TEST_F(UndoRedo, TheShortcutsWorkInTheMainWindowAndInTheMapWindow) {
    const Campaign campaign = BuildDemoCampaign();
    OpenCampaign(campaign);
    ASSERT_NE(OpenMapWindow(), nullptr);
    const QPointF grab = GrabPoint(MapItemKind::Hotspot, 0);
    DragOnMap(grab, grab + QPointF(30, 30));
    const ExeTables moved = TablesOf(data_);
    ASSERT_NE(moved, campaign.tables);

    mapWindow_->activateWindow();
    // Shortcuts are matched against the active window, so the keys must wait until activation has
    // really happened.
    ASSERT_TRUE(QTest::qWaitForWindowActive(mapWindow_));
    QTest::keyClick(mapWindow_, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(TablesOf(data_), campaign.tables);
    QTest::keyClick(mapWindow_, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(TablesOf(data_), moved);

    Reactivate();
    // With the focus on a list, no field typing can claim the keys, and they go straight to the
    // tables.
    List("lstMaps")->setFocus();
    QTest::keyClick(List("lstMaps"), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(TablesOf(data_), campaign.tables);
    QTest::keyClick(List("lstMaps"), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(TablesOf(data_), moved);
}

}  // namespace
}  // namespace bw::test
