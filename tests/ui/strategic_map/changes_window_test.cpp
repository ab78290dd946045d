// SPDX-License-Identifier: GPL-3.0-or-later
// The Unsaved Changes window with the main window: the changes since the last open or save, kept up
// to date through edits, undo, redo and both saves, a double-click that selects what changed, and
// changes put back, also from another file compared with.

#include <QAction>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "campaign_views_fixture.h"
#include "fixtures.h"
#include "model/table_blocks.h"
#include "platform/file_io.h"
#include "ui/main/connections.h"

namespace bw::test {
namespace {

using UnsavedChangesList = CampaignViewsTest;

TEST_F(UnsavedChangesList, FollowsEditsUndoRedoAndBothSavesAndADoubleClickSelectsTheChange) {
    ASSERT_NE(OpenChangesWindow(), nullptr);
    EXPECT_EQ(changesWindow_->windowTitle(), "Unsaved Changes");
    EXPECT_EQ(changesWindow_->EmptyText(), "Open a file to see its unsaved changes");

    OpenCampaign(BuildDemoCampaign());
    EXPECT_EQ(changesWindow_->windowTitle(), "Unsaved Changes (0)");
    EXPECT_EQ(changesWindow_->EmptyText(), "No unsaved changes: the tables are as last opened or saved");
    const std::string left = std::to_string(data_.StrMap[3].Left);
    ClickListRow(List("lstMaps"), 3);
    TypeInto(Field("txtMapLeft"), "61");
    PressTab(Field("txtMapLeft"));
    const std::vector<std::string> edited{"003 Dunmere.btd: Left " + left + " -> 61"};
    EXPECT_EQ(Texts(changesWindow_->List()), edited);
    EXPECT_EQ(changesWindow_->windowTitle(), "Unsaved Changes (1)");
    EXPECT_TRUE(changesWindow_->EmptyText().isEmpty());

    ClickListRow(List("lstMaps"), 0);
    DoubleClickRow(changesWindow_, 0);
    EXPECT_EQ(List("lstMaps")->currentRow(), 3);

    ASSERT_TRUE(ChooseMenu("mnuEdit", "mnuEditUndo"));
    EXPECT_TRUE(Texts(changesWindow_->List()).empty());
    ASSERT_TRUE(ChooseMenu("mnuEdit", "mnuEditRedo"));
    EXPECT_EQ(Texts(changesWindow_->List()), edited);

    // A patch file saved leaves nothing unsaved; from then on the changes are counted against it.
    dialogs_.WillChoose(ChosenFile{JoinPath(folder_, "mod.bwp"), "mod.bwp"});
    ASSERT_TRUE(ChooseMenu("mnuFile", "mnuFileSavePatch"));
    ASSERT_FALSE(data_.Dirty);
    EXPECT_TRUE(Texts(changesWindow_->List()).empty());
    ASSERT_TRUE(ChooseMenu("mnuEdit", "mnuEditUndo"));
    EXPECT_EQ(Texts(changesWindow_->List()), std::vector<std::string>{"003 Dunmere.btd: Left 61 -> " + left});

    dialogs_.WillAnswer(Answer::Yes);
    ASSERT_TRUE(ChooseMenu("mnuFile", "mnuFileSave"));
    ASSERT_FALSE(data_.Dirty);
    EXPECT_TRUE(Texts(changesWindow_->List()).empty());
    EXPECT_TRUE(dialogs_.ScriptUsedUp());
}

// Revert puts the selected change back and Revert All every one, each as a step that Undo takes
// back; all put back is nothing unsaved.
TEST_F(UnsavedChangesList, RevertPutsBackOneChangeAndRevertAllEveryOneAsStepsOfTheHistory) {
    const Campaign campaign = BuildDemoCampaign();
    OpenCampaign(campaign);
    ASSERT_NE(OpenChangesWindow(), nullptr);
    EXPECT_FALSE(changesWindow_->RevertAllButton()->isEnabled());
    TypeInto(Field("txtMapTop"), "7");
    PressTab(Field("txtMapTop"));
    ClickListRow(List("lstMaps"), 3);
    TypeInto(Field("txtMapLeft"), "61");
    PressTab(Field("txtMapLeft"));
    const std::vector<std::string> top{"000 Ashford.btd: Top " +
                                       std::to_string(campaign.tables.StrMap[0].Top) + " -> 7"};
    const std::string left = std::to_string(campaign.tables.StrMap[3].Left);
    ASSERT_EQ(changesWindow_->List()->count(), 2);
    EXPECT_FALSE(changesWindow_->RevertButton()->isEnabled()) << "nothing selected";

    ClickListRow(List("lstMaps"), 0);
    changesWindow_->List()->setCurrentRow(1);
    ASSERT_TRUE(changesWindow_->RevertButton()->isEnabled());
    changesWindow_->RevertButton()->click();
    EXPECT_EQ(Texts(changesWindow_->List()), top);
    EXPECT_EQ(data_.StrMap[3].Left, campaign.tables.StrMap[3].Left);
    EXPECT_EQ(List("lstMaps")->currentRow(), 3) << "the map of the change put back";
    EXPECT_EQ(Field("txtMapLeft")->text().toStdString(), left);
    EXPECT_TRUE(data_.Dirty);
    ASSERT_TRUE(ChooseMenu("mnuEdit", "mnuEditUndo"));
    EXPECT_EQ(data_.StrMap[3].Left, 61);
    ASSERT_TRUE(ChooseMenu("mnuEdit", "mnuEditRedo"));

    changesWindow_->RevertAllButton()->click();
    EXPECT_TRUE(Texts(changesWindow_->List()).empty());
    EXPECT_EQ(TablesOf(data_), campaign.tables);
    EXPECT_FALSE(data_.Dirty);
    EXPECT_FALSE(window_->isWindowModified());
    EXPECT_FALSE(changesWindow_->RevertAllButton()->isEnabled());
    ASSERT_TRUE(ChooseMenu("mnuEdit", "mnuEditUndo"));
    EXPECT_EQ(Texts(changesWindow_->List()), top);
    EXPECT_TRUE(data_.Dirty);

    // Undone back to the file as opened, past the revert: nothing unsaved either.
    auto* undo = window_->findChild<QAction*>("mnuEditUndo");
    while (undo->isEnabled()) ASSERT_TRUE(ChooseMenu("mnuEdit", "mnuEditUndo"));
    EXPECT_EQ(TablesOf(data_), campaign.tables);
    EXPECT_FALSE(data_.Dirty);
    EXPECT_FALSE(window_->isWindowModified());
}

// A number typed into the main window and not yet committed is committed before Revert or Take works
// out what to put back: Revert All and Take All leave nothing of it behind, and Revert and Take put
// back the change chosen, named as it is once the number is in.
TEST_F(UnsavedChangesList, RevertAndTakeCommitANumberStillInItsFieldFirst) {
    const struct {
        const char* name;
        bool compare;  // with a file of the same tables as the one opened
        bool all;
        const char* step;  // what the step of one change is called before the change's text
    } cases[] = {
        {"Revert All", false, true, ""},
        {"Revert", false, false, "Revert "},
        {"Take All", true, true, ""},
        {"Take", true, false, "Take from same.bwp: "},
    };
    const Campaign campaign = BuildDemoCampaign();
    const std::string top = std::to_string(campaign.tables.StrMap[0].Top);
    const std::string left = std::to_string(campaign.tables.StrMap[0].Left);
    ASSERT_NE(OpenChangesWindow(), nullptr);
    QAction* undo = window_->findChild<QAction*>("mnuEditUndo");
    bool comparing = false;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (data_.Dirty) dialogs_.WillAnswer(Answer::Yes);  // the previous case's edits may go
        OpenCampaign(campaign);
        if (c.compare && !comparing) {  // it goes on comparing after the open of the next case
            comparing = true;
            const std::string same = JoinPath(folder_, "same.bwp");
            ASSERT_TRUE(WritePatchFile(data_, same).ok());
            dialogs_.WillChoose(ChosenFile{same, "same.bwp"});
            changesWindow_->CompareButton()->click();
        }
        Reactivate();
        TypeInto(Field("txtMapTop"), "7");
        PressTab(Field("txtMapTop"));
        ASSERT_EQ(Texts(changesWindow_->List()),
                  std::vector<std::string>{"000 Ashford.btd: Top " + top + " -> 7"});

        changesWindow_->List()->setCurrentRow(0);
        TypeInto(Field("txtMapLeft"), "61");
        if (c.all) {
            changesWindow_->RevertAllButton()->click();
            EXPECT_EQ(TablesOf(data_), campaign.tables);
            EXPECT_FALSE(data_.Dirty);
            EXPECT_TRUE(Texts(changesWindow_->List()).empty());
            continue;
        }
        // Committed, the typed number is listed before the change chosen, which is the one put back.
        changesWindow_->RevertButton()->click();
        EXPECT_EQ(data_.StrMap[0].Top, campaign.tables.StrMap[0].Top);
        EXPECT_EQ(data_.StrMap[0].Left, 61);
        EXPECT_EQ(undo->text().toStdString(),
                  std::string("&Undo ") + c.step + "000 Ashford.btd: Top " + top + " -> 7");

        changesWindow_->List()->setCurrentRow(0);
        TypeInto(Field("txtMapLeft"), "70");
        changesWindow_->RevertButton()->click();
        EXPECT_EQ(TablesOf(data_), campaign.tables);
        EXPECT_EQ(undo->text().toStdString(),
                  std::string("&Undo ") + c.step + "000 Ashford.btd: Left " + left + " -> 70");
    }
}

// A connection taken from another file (or put back) that would give a map a tenth is refused, as
// the Add button refuses it.
TEST_F(UnsavedChangesList, NoRevertOrTakeGivesAMapMoreConnectionsThanItMayHave) {
    Campaign campaign = BuildDemoCampaign();
    for (int to = 1; ConnectionCount(campaign.tables.Connections, 0) < kMaxConnections; ++to) {
        if (campaign.tables.Connections(0, to) == kNoConnection) campaign.tables.Connections(0, to) = 40 + to;
    }
    OpenCampaign(campaign);
    ExeTables other = campaign.tables;
    int free = 1;
    while (other.Connections(0, free) != kNoConnection) ++free;
    other.Connections(0, free) = 70;
    ASSERT_EQ(ConnectionCount(other.Connections, 0), kMaxConnections + 1);
    const std::string otherPath = JoinPath(folder_, "other.bwp");
    const TablesImage image = EncodeTables(other);
    WriteBytes(otherPath, std::vector<std::uint8_t>(image.begin(), image.end()));
    ASSERT_NE(OpenChangesWindow(), nullptr);
    dialogs_.WillChoose(ChosenFile{otherPath, "other.bwp"});
    changesWindow_->CompareButton()->click();
    ASSERT_EQ(changesWindow_->List()->count(), 1);

    changesWindow_->RevertAllButton()->click();
    ASSERT_EQ(dialogs_.Messages().size(), 1u);
    EXPECT_EQ(
        dialogs_.Messages()[0],
        "000 Ashford.btd would have 10 connections, more than the 9 one map can have; nothing was changed.");
    EXPECT_EQ(TablesOf(data_), campaign.tables);
    EXPECT_FALSE(data_.Dirty);
    EXPECT_FALSE(window_->findChild<QAction*>("mnuEditUndo")->isEnabled()) << "no step was recorded";
}

// Compared with another file, the window lists how the tables differ from it, Take sets a value as
// that file has it, and Stop Comparing goes back to the unsaved changes.
TEST_F(UnsavedChangesList, ComparedWithAnotherFileItListsTheDifferencesAndTakeSetsAValueAsThatFileHasIt) {
    const Campaign campaign = BuildDemoCampaign();
    OpenCampaign(campaign);
    ExeTables other = campaign.tables;
    other.StrMap[2].Width += 5;
    other.StrArrow[12].Left += 3;
    const std::string otherPath = JoinPath(folder_, "other.bwp");
    const TablesImage image = EncodeTables(other);
    WriteBytes(otherPath, std::vector<std::uint8_t>(image.begin(), image.end()));
    ASSERT_NE(OpenChangesWindow(), nullptr);
    EXPECT_EQ(changesWindow_->CompareButton()->text(), "Compare &With...");

    dialogs_.WillChoose(ChosenFile{otherPath, "other.bwp"});
    changesWindow_->CompareButton()->click();
    EXPECT_EQ(changesWindow_->windowTitle().toStdString(), "Differences from " + otherPath + " (2)");
    const std::string width = std::to_string(campaign.tables.StrMap[2].Width);
    const std::string otherWidth = std::to_string(other.StrMap[2].Width);
    EXPECT_EQ(Texts(changesWindow_->List()),
              (std::vector<std::string>{"002 Carrow.btd: Width " + otherWidth + " -> " + width,
                                        "Arrow 012: Left " + std::to_string(other.StrArrow[12].Left) +
                                            " -> " + std::to_string(campaign.tables.StrArrow[12].Left)}));
    EXPECT_EQ(changesWindow_->RevertButton()->text(), "&Take");
    EXPECT_EQ(changesWindow_->CompareButton()->text(), "&Stop Comparing");

    changesWindow_->List()->setCurrentRow(0);
    changesWindow_->RevertButton()->click();
    EXPECT_EQ(data_.StrMap[2].Width, other.StrMap[2].Width);
    EXPECT_EQ(changesWindow_->List()->count(), 1);
    EXPECT_TRUE(data_.Dirty);
    EXPECT_EQ(window_->findChild<QAction*>("mnuEditUndo")->text().toStdString(),
              "&Undo Take from other.bwp: 002 Carrow.btd: Width " + otherWidth + " -> " + width);

    changesWindow_->CompareButton()->click();
    EXPECT_EQ(changesWindow_->windowTitle(), "Unsaved Changes (1)");
    EXPECT_EQ(Texts(changesWindow_->List()),
              std::vector<std::string>{"002 Carrow.btd: Width " + width + " -> " + otherWidth});
    EXPECT_EQ(changesWindow_->RevertButton()->text(), "&Revert");
    EXPECT_TRUE(dialogs_.ScriptUsedUp());
}

// The right-click menu shows the name of a file compared with that has an '&' ("R&D.bwp") whole:
// the '&' is not taken for the mark of the entry's key (which the drawn text, iconText, leaves out).
TEST_F(UnsavedChangesList, TheTakeEntriesShowAnAmpersandOfTheFilesName) {
    const Campaign campaign = BuildDemoCampaign();
    OpenCampaign(campaign);
    ExeTables other = campaign.tables;
    other.StrMap[2].Width += 5;
    const std::string otherPath = JoinPath(folder_, "R&D.bwp");
    const TablesImage image = EncodeTables(other);
    WriteBytes(otherPath, std::vector<std::uint8_t>(image.begin(), image.end()));
    ASSERT_NE(OpenChangesWindow(), nullptr);
    dialogs_.WillChoose(ChosenFile{otherPath, "R&D.bwp"});
    changesWindow_->CompareButton()->click();
    ASSERT_EQ(changesWindow_->List()->count(), 1);
    std::vector<std::string> entries;
    WithRowMenu(changesWindow_, 0, [&](QMenu& menu) {
        for (const QAction* action : menu.actions()) entries.push_back(action->iconText().toStdString());
    });
    ASSERT_GE(entries.size(), 2u);
    EXPECT_EQ(entries[0], "Take from R&D.bwp");
    EXPECT_EQ(entries[1], "Take All from R&D.bwp");
}

// Hidden, the window does not follow the edits; shown again it lists them as they are then.
TEST_F(UnsavedChangesList, AWindowShownAgainListsTheChangesMadeWhileItWasHidden) {
    OpenCampaign(BuildDemoCampaign());
    ASSERT_NE(OpenChangesWindow(), nullptr);
    changesWindow_->hide();
    TypeInto(Field("txtMapTop"), "7");
    PressTab(Field("txtMapTop"));
    ASSERT_NE(OpenChangesWindow(), nullptr);
    ASSERT_EQ(changesWindow_->List()->count(), 1);
    EXPECT_EQ(changesWindow_->List()->item(0)->text().left(21), "000 Ashford.btd: Top ");
}

// Renders the window with a few changes on the demo campaign for the README.
TEST_F(UnsavedChangesList, RendersTheWindowWithChangesOnTheDemoCampaignForTheReadme) {
    OpenCampaign(BuildDemoCampaign());
    ClickListRow(List("lstMaps"), 3);
    TypeInto(Field("txtMapLeft"), "236");
    PressTab(Field("txtMapLeft"));
    TypeInto(Field("txtMapCenterX"), "300");
    PressTab(Field("txtMapCenterX"));
    ClickListRow(List("lstMaps"), 0);
    dialogs_.WillAnswer(Answer::Yes);
    Click(Button("cmdDeleteConnection"));
    TypeInto(Field("txtArrowTop"), "90");
    PressTab(Field("txtArrowTop"));
    ASSERT_NE(OpenChangesWindow(), nullptr);
    ASSERT_EQ(changesWindow_->List()->count(), 4);
    changesWindow_->List()->setCurrentRow(2);
    changesWindow_->resize(460, 220);
    QCoreApplication::processEvents();
    const QImage image = changesWindow_->grab().toImage();
    EXPECT_EQ(image.size(), changesWindow_->size() * changesWindow_->devicePixelRatio());
    SaveScreenshotWhenAsked(image, "unsaved-changes.png");
}

}  // namespace
}  // namespace bw::test
