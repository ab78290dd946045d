// SPDX-License-Identifier: GPL-3.0-or-later
// Edit > Undo and Redo over every kind of edit of the four tables, made in the main window or by
// dragging on the strategic map.

#include <functional>

#include <QAction>
#include <QDialog>
#include <QTest>

#include "campaign_views_fixture.h"
#include "model/table_blocks.h"

namespace bw::test {
namespace {

class UndoRedo : public CampaignViewsTest {
  protected:
    QAction* Action(const char* name) const { return window_->findChild<QAction*>(name); }
    void Undo() { ASSERT_TRUE(ChooseMenu("mnuEdit", "mnuEditUndo")); }
    void Redo() { ASSERT_TRUE(ChooseMenu("mnuEdit", "mnuEditRedo")); }
    void SavePatch() {
        const std::string path = JoinPath(folder_, "undo.bwp");
        dialogs_.WillChoose(ChosenFile{path, "undo.bwp"});
        if (PathExists(path)) dialogs_.WillAnswer(Answer::Yes);
        ASSERT_TRUE(ChooseMenu("mnuFile", "mnuFileSavePatch"));
        ASSERT_FALSE(data_.Dirty);
    }
};

TEST_F(UndoRedo, EveryKindOfEditIsTakenBackAndMadeAgainExactly) {
    const struct {
        const char* name;
        std::function<void()> edit;
        const char* step;
    } cases[] = {
        {"field commit",
         [this] {
             TypeInto(Field("txtMapCenterX"), "412");
             PressTab(Field("txtMapCenterX"));
         },
         "Edit Center X"},
        {"arrow field commit",
         [this] {
             TypeInto(Field("txtArrowHeight"), "7");
             PressTab(Field("txtArrowHeight"));
         },
         "Edit Arrow Height"},
        {"arrow picked", [this] { PickFromDropDown(Arrows(), 20); }, "Pick Arrow"},
        {"connection added",
         [this] {
             WhenModalOpens([](QDialog* dialog) {
                 dialog->findChild<QComboBox*>("cboLstMaps")->setCurrentIndex(9);
                 QTest::mouseClick(dialog->findChild<QPushButton*>("OKButton"), Qt::LeftButton);
             });
             Click(Button("cmdAddConnection"));
             Reactivate();
         },
         "Add Connection"},
        {"connection deleted",
         [this] {
             dialogs_.WillAnswer(Answer::Yes);
             Click(Button("cmdDeleteConnection"));
         },
         "Delete Connection"},
        {"tile dragged",
         [this] {
             const QPointF grab = GrabPoint(MapItemKind::Tile, 0);
             DragOnMap(grab, grab + QPointF(23, 41));
         },
         "Move Tile"},
        {"arrow dragged",
         [this] {
             const QPointF grab = GrabPoint(MapItemKind::Arrow, 0);
             DragOnMap(grab, grab + QPointF(-15, 12));
         },
         "Move Arrow"},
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
        ASSERT_NE(after, before);
        EXPECT_EQ(Action("mnuEditUndo")->text().toStdString(), std::string("&Undo ") + c.step);

        Undo();
        EXPECT_EQ(TablesOf(data_), before);
        EXPECT_EQ(Action("mnuEditRedo")->text().toStdString(), std::string("&Redo ") + c.step);
        EXPECT_FALSE(Action("mnuEditUndo")->isEnabled());
        Redo();
        EXPECT_EQ(TablesOf(data_), after);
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
    const std::size_t asked = dialogs_.Texts().size();
    EXPECT_TRUE(window_->close()) << "nothing is unsaved, so closing asks nothing";
    EXPECT_EQ(dialogs_.Texts().size(), asked);
}

TEST_F(UndoRedo, TheWindowShowsTheStateAfterAStepAndKeepsItsSelection) {
    const Campaign campaign = BuildDemoCampaign();
    OpenCampaign(campaign);
    ClickListRow(List("lstMaps"), 3);
    TypeInto(Field("txtMapLeft"), "0042");
    PressTab(Field("txtMapLeft"));
    EXPECT_EQ(Field("txtMapLeft")->text(), "0042") << "a commit leaves the text as typed";
    Undo();
    EXPECT_EQ(data_.StrMap[3].Left, campaign.tables.StrMap[3].Left);
    EXPECT_EQ(Field("txtMapLeft")->text(), QString::number(campaign.tables.StrMap[3].Left));
    Redo();
    EXPECT_EQ(Field("txtMapLeft")->text(), "42");

    ClickListRow(List("lstMaps"), 5);
    ClickListRow(List("lstConnections"), 2);
    TypeInto(Field("txtArrowLeft"), "333");
    PressTab(Field("txtArrowLeft"));
    const int arrow = Arrows()->currentIndex();
    ClickListRow(List("lstConnections"), 3);
    Undo();  // the arrow's Left, while another connection is selected
    EXPECT_EQ(data_.StrArrow[arrow].Left, campaign.tables.StrArrow[arrow].Left);
    EXPECT_EQ(List("lstMaps")->currentRow(), 5);
    EXPECT_EQ(List("lstConnections")->currentRow(), 3);
    Undo();  // map 3's Left, while map 5 is selected
    EXPECT_EQ(List("lstMaps")->currentRow(), 5);
    EXPECT_EQ(Field("txtMapLeft")->text(), QString::number(campaign.tables.StrMap[5].Left));
    EXPECT_EQ(TablesOf(data_), campaign.tables);
    EXPECT_TRUE(dialogs_.shown.empty()) << "a step shows no message, also where a map has no connection";
}

TEST_F(UndoRedo, UndoingTheOnlyConnectionOfAMapShowsNoMessageAndDisablesDelete) {
    OpenCampaign(DemoWithConnectionsOfMap0({}));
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

    dialogs_.WillAnswer(Answer::Yes);  // discard the unsaved edit
    OpenCampaign(BuildDemoCampaign(), /*viaMenu=*/true);
    EXPECT_FALSE(MenuEntryEnabled("mnuEdit", "mnuEditUndo"));
    EXPECT_FALSE(MenuEntryEnabled("mnuEdit", "mnuEditRedo"));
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
    ASSERT_TRUE(QTest::qWaitForWindowActive(mapWindow_));
    QTest::keyClick(mapWindow_, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(TablesOf(data_), campaign.tables);
    QTest::keyClick(mapWindow_, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(TablesOf(data_), moved);

    Reactivate();
    List("lstMaps")->setFocus();
    QTest::keyClick(List("lstMaps"), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(TablesOf(data_), campaign.tables);
    QTest::keyClick(List("lstMaps"), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(TablesOf(data_), moved);
}

}  // namespace
}  // namespace bw::test
