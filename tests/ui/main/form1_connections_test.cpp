// SPDX-License-Identifier: GPL-3.0-or-later
// The "Map Connections" frame: the connection list, picking arrows, deleting a connection and the
// Add Connection dialog.

#include <functional>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QTest>

#include "main_window_fixture.h"
#include "ui/main/connections.h"

namespace bw::test {
namespace {

// The demo campaign with the first map's connections going to 1..count, arrow 10 + destination.
Campaign DemoWithConnectionsTo(int count) {
    // With count 3 this gives the pairs (1, 11), (2, 12) and (3, 13). The arrows start at 11, so a
    // cell that later reads 0 was written by the Add Connection dialog's path and not by this
    // setup.
    std::vector<std::pair<int, int>> connections;
    for (int to = 1; to <= count; ++to) connections.emplace_back(to, 10 + to);
    return DemoWithConnectionsOfMap0(connections);
}

// The dialog's widgets are found by object name, and findChild gives null when the name does not
// match. A widget renamed in the dialog therefore has to be renamed in these tests too.
class MainWindowConnections : public MainWindowTest {
  protected:
    QComboBox* DialogMaps(QDialog* dialog) { return dialog->findChild<QComboBox*>("cboLstMaps"); }
    QPushButton* DialogButton(QDialog* dialog, const char* name) {
        return dialog->findChild<QPushButton*>(name);
    }

    // Add, pick the destination at position (none for -1) and press OK, which must close the dialog.
    void AddConnectionTo(int destination) {
        // The handler must be in place before the button is clicked, because it is what operates
        // the dialog while it is open. It leaves the dialog through OK, so the destination has to
        // be one that OK accepts: not the selected map itself.
        WhenModalOpens([this, destination](QDialog* dialog) {
            DialogMaps(dialog)->setCurrentIndex(destination);
            QTest::mouseClick(DialogButton(dialog, "OKButton"), Qt::LeftButton);
        });
        Click(Button("cmdAddConnection"));
        // The tests that let the dialog open call this once it has closed, before they look at the
        // main window or use it again.
        Reactivate();
    }
};

TEST_F(MainWindowConnections, TheListShowsDestinationsInAscendingOrderItsOwnMapIncluded) {
    // The pairs are {destination, arrow}, given here as 5, 0, 2. The expected rows are 0, 2, 5, so
    // the order comes from the map numbers and not from the order of entry.
    OpenCampaign(DemoWithConnectionsOfMap0({{5, 1}, {0, 2}, {2, 3}}));
    EXPECT_EQ(Texts(List("lstConnections")),
              (std::vector<std::string>{"000 Ashford.btd", "002 Carrow.btd", "005 Fenwick.btd"}));
}

TEST_F(MainWindowConnections, ADestinationWithoutAMapFileIsListedByItsNumber) {
    // The demo campaign has twelve maps, 0 to 11, so destination 20 has no list text to borrow and
    // falls back to its three-digit number.
    Campaign campaign = DemoWithConnectionsOfMap0({{1, 4}, {20, 7}});
    OpenCampaign(campaign);
    EXPECT_EQ(Texts(List("lstConnections")),
              (std::vector<std::string>{"001 Bellmoor.btd", "020 (no map file)"}));
    ClickListRow(List("lstConnections"), 1);
    EXPECT_EQ(Arrows()->currentText(), "007");
    // Showing and selecting a destination that has no map must not repair or drop its cell, so all
    // the tables are compared with the ones opened.
    EXPECT_EQ(TablesOf(data_), campaign.tables);
}

TEST_F(MainWindowConnections, ACellOutsideTheArrowsShowsNoArrowUntilTheUserPicksOne) {
    // The arrow selector holds 000 to 080. The value 99 has no entry there, which leaves the index
    // at -1 and the four rectangle fields empty.
    Campaign campaign = DemoWithConnectionsOfMap0({{1, 99}});
    OpenCampaign(campaign);
    EXPECT_EQ(Arrows()->currentIndex(), -1);
    for (const char* name : {"txtArrowLeft", "txtArrowTop", "txtArrowWidth", "txtArrowHeight"}) {
        EXPECT_TRUE(Field(name)->text().isEmpty()) << name;
    }
    // Checked before the pick: merely showing the cell must not replace the 99 with an arrow that
    // exists.
    EXPECT_FALSE(data_.Dirty);
    PickFromDropDown(Arrows(), 5);
    // The first argument is the map the connection starts from, the second its destination.
    // Picking takes this cell from 99 to 5.
    EXPECT_EQ(data_.Connections(0, 1), 5);
    EXPECT_TRUE(data_.Dirty);
}

TEST_F(MainWindowConnections, PickingAnArrowAssignsItToTheSelectedConnectionAndSetsDirty) {
    Campaign campaign = DemoWithConnectionsOfMap0({{1, 3}, {4, 9}});
    // The last four members are Left, Top, Width and Height. Four different numbers make a field
    // that shows the wrong member fail the test.
    campaign.tables.StrArrow[5] = StrArrowEntry{0, 0, 0, 51, 52, 53, 54};
    OpenCampaign(campaign);
    // Row 1 is destination 4, since the rows are sorted as 1, 4. The pick below must therefore
    // land in cell (0, 4).
    ClickListRow(List("lstConnections"), 1);
    PickFromDropDown(Arrows(), 5);
    EXPECT_EQ(data_.Connections(0, 4), 5);
    // The neighbours are checked too: the other connection of map 0 keeps arrow 3, and the way
    // back from map 4 keeps whatever the demo campaign gave it.
    EXPECT_EQ(data_.Connections(0, 1), 3);
    EXPECT_EQ(data_.Connections(4, 0), campaign.tables.Connections(4, 0));
    EXPECT_TRUE(data_.Dirty);
    EXPECT_EQ(Field("txtArrowLeft")->text(), "51");
    EXPECT_EQ(Field("txtArrowHeight")->text(), "54");
    EXPECT_EQ(Texts(List("lstConnections")),
              (std::vector<std::string>{"001 Bellmoor.btd", "004 Elderby.btd"}));
    // The pick must leave the selection on row 1. If it fell back to row 0, the key press below
    // would change the connection to map 1.
    EXPECT_EQ(List("lstConnections")->currentRow(), 1);

    QTest::keyClick(Arrows(), Qt::Key_Down);  // the closed selector picks by the keyboard too
    EXPECT_EQ(Arrows()->currentText(), "006");
    EXPECT_EQ(data_.Connections(0, 4), 6);
}

TEST_F(MainWindowConnections, PickingTheArrowTheConnectionHasChangesNothingAndLeavesDirtyClear) {
    const Campaign campaign = DemoWithConnectionsOfMap0({{1, 3}});
    OpenCampaign(campaign);
    // The cell already holds 3, so this pick is compared by value and dropped. Otherwise the user
    // would be asked about unsaved changes and could undo a step that did nothing.
    PickFromDropDown(Arrows(), 3);
    EXPECT_FALSE(data_.Dirty);
    EXPECT_EQ(TablesOf(data_), campaign.tables);
    EXPECT_FALSE(MenuEntryEnabled("mnuEdit", "mnuEditUndo")) << "no step to take back";
}

TEST_F(MainWindowConnections, PickingAnArrowForAMapWithoutConnectionsShowsItAndAssignsNothing) {
    Campaign campaign = DemoWithConnectionsOfMap0({});
    campaign.tables.StrArrow[7] = StrArrowEntry{0, 0, 0, 71, 72, 73, 74};
    OpenCampaign(campaign);
    // Without a connection there is no cell to assign to, so the selector only serves to look at
    // an arrow: 71 and 73 come from entry 7, and the tables stay as opened.
    PickFromDropDown(Arrows(), 7);
    EXPECT_EQ(Field("txtArrowLeft")->text(), "71");
    EXPECT_EQ(Field("txtArrowWidth")->text(), "73");
    EXPECT_FALSE(data_.Dirty);
    EXPECT_EQ(TablesOf(data_), campaign.tables);
}

TEST_F(MainWindowConnections, DeletingAsksAndOnYesRemovesOnlyThatDirection) {
    const Campaign campaign = DemoWithConnectionsOfMap0({{1, 3}, {4, 9}, {8, 2}});
    OpenCampaign(campaign);
    ClickListRow(List("lstConnections"), 1);
    const std::string question =
        "Are you sure you want to delete the connection from map 000 Ashford.btd to map 004 Elderby.btd?  "
        "Note: "
        "You must manually delete the connection in the opposite direction, if one exists. The victory "
        "location "
        "that represents this connection will not be deleted. Edit the BTD file to correct the victory "
        "location.";

    // The answer is queued before the click because the question is asked while the click is
    // handled. No comes first, so that the Yes further down starts from the same connections and
    // the same selected row.
    dialogs_.WillAnswer(Answer::No);
    Click(Button("cmdDeleteConnection"));
    EXPECT_EQ(dialogs_.Texts(), (std::vector<std::string>{question}));
    EXPECT_EQ(TablesOf(data_), campaign.tables);
    EXPECT_EQ(List("lstConnections")->currentRow(), 1);
    EXPECT_FALSE(data_.Dirty);

    dialogs_.WillAnswer(Answer::Yes);
    Click(Button("cmdDeleteConnection"));
    // The recorded texts add up over the test, so after the second click the same question is
    // expected twice.
    EXPECT_EQ(dialogs_.Texts(), (std::vector<std::string>{question, question}));
    EXPECT_EQ(data_.Connections(0, 4), kNoConnection);
    // Compared with the value opened rather than with kNoConnection, as the demo campaign may well
    // have a connection from map 4 back to map 0.
    EXPECT_EQ(data_.Connections(4, 0), campaign.tables.Connections(4, 0)) << "the opposite direction stays";
    EXPECT_EQ(data_.StrArrow, campaign.tables.StrArrow);
    EXPECT_TRUE(data_.Dirty) << "a deleted connection is an unsaved change";
    EXPECT_EQ(Texts(List("lstConnections")),
              (std::vector<std::string>{"001 Bellmoor.btd", "008 Ivydale.btd"}));
    // The selection returns to the first row and does not stay at the deleted position. Row 1
    // would now be map 8 with arrow 002, while row 0 is map 1 with arrow 003, which the next check
    // expects.
    EXPECT_EQ(List("lstConnections")->currentRow(), 0);
    EXPECT_EQ(Arrows()->currentText(), "003");
    EXPECT_TRUE(Button("cmdDeleteConnection")->isEnabled());
}

TEST_F(MainWindowConnections, DeletingTheOnlyConnectionShowsTheMessageAndDisablesDelete) {
    Campaign campaign = DemoWithConnectionsOfMap0({{1, 6}});
    OpenCampaign(campaign);
    // Read before the deletion, so that the check at the end can tell that the rectangle stayed
    // along with the arrow number.
    const QString arrowLeft = Field("txtArrowLeft")->text();
    dialogs_.WillAnswer(Answer::Yes);
    Click(Button("cmdDeleteConnection"));
    // The question answered with Yes is not among Messages(), which holds just the notice that
    // follows when the map is shown with no connection left.
    EXPECT_EQ(dialogs_.Messages(), (std::vector<std::string>{kNoConnectionMessage}));
    EXPECT_EQ(List("lstConnections")->count(), 0);
    EXPECT_FALSE(Button("cmdDeleteConnection")->isEnabled());
    EXPECT_TRUE(Button("cmdAddConnection")->isEnabled());
    // Opening a map without connections leaves the selector at -1. Here an arrow had been shown
    // before, and emptying the list does not clear it.
    EXPECT_EQ(Arrows()->currentText(), "006") << "the arrow last shown stays";
    EXPECT_EQ(Field("txtArrowLeft")->text(), arrowLeft);
}

TEST_F(MainWindowConnections, AddingToAMapWithNineConnectionsIsRefusedWithoutTheDialog) {
    OpenCampaign(DemoWithConnectionsTo(9));
    // A named object, since an unnamed one would be destroyed at the end of its own statement,
    // before the click it has to cover.
    const NoModalDialog noDialog;
    Click(Button("cmdAddConnection"));
    EXPECT_EQ(dialogs_.Messages(), (std::vector<std::string>{kMaxConnectionsMessage}));
    // Counts the connections that start from map 0, which is the number the limit of nine applies
    // to.
    EXPECT_EQ(ConnectionCount(data_.Connections, 0), 9);
    EXPECT_FALSE(data_.Dirty);
}

TEST_F(MainWindowConnections, TheNinthConnectionIsTheLast) {
    // Destinations 1 to 8 are taken, so map 11 is a new one and brings the count exactly to the
    // limit.
    OpenCampaign(DemoWithConnectionsTo(8));
    AddConnectionTo(11);
    // A new connection starts with arrow 0. That is a real arrow, listed as 000, and must not be
    // confused with kNoConnection, which marks an empty cell.
    EXPECT_EQ(data_.Connections(0, 11), 0);
    EXPECT_EQ(data_.Connections(11, 0), kNoConnection) << "only the one direction";
    EXPECT_TRUE(data_.Dirty) << "an added connection is an unsaved change";
    const std::vector<std::string> listed = Texts(List("lstConnections"));
    // Stops the test if the size is wrong, because back() on an empty vector is undefined.
    ASSERT_EQ(listed.size(), 9u);
    EXPECT_EQ(listed.back(), "011 Larkhill.btd");
    // Destination 11 sorts behind 1 to 8, which makes it row 8, the ninth.
    ClickListRow(List("lstConnections"), 8);
    EXPECT_EQ(Arrows()->currentText(), "000");

    // The same window that just accepted the ninth connection must refuse a tenth, so the limit is
    // taken from the current tables and not from those opened.
    const NoModalDialog noDialog;
    Click(Button("cmdAddConnection"));
    EXPECT_EQ(dialogs_.Messages(), (std::vector<std::string>{kMaxConnectionsMessage}));
}

TEST_F(MainWindowConnections, AddingAnExistingDestinationResetsItsArrowToZero) {
    OpenCampaign(DemoWithConnectionsTo(3));
    // Destination 2 exists with arrow 12. Adding it writes the same cell again, so the count stays
    // at 3 and the arrow drops from 12 to 0.
    AddConnectionTo(2);
    EXPECT_EQ(ConnectionCount(data_.Connections, 0), 3);
    EXPECT_EQ(data_.Connections(0, 2), 0);
}

TEST_F(MainWindowConnections, TheDialogListsEveryMapWithNothingChosenAndRefusesALinkToItself) {
    const Campaign campaign = DemoWithConnectionsTo(2);
    OpenCampaign(campaign);
    // Selecting map 3 tells a comparison with the selected map from one with map 0, the map shown
    // after opening.
    ClickListRow(List("lstMaps"), 3);
    const std::vector<std::string> messagesBefore = dialogs_.Messages();
    WhenModalOpens([&](QDialog* dialog) {
        QComboBox* maps = DialogMaps(dialog);
        std::vector<std::string> listed;
        for (int i = 0; i < maps->count(); ++i) listed.push_back(maps->itemText(i).toStdString());
        // The rows must match the roster one for one, because the position chosen in the drop-down
        // is used as the map number.
        EXPECT_EQ(listed, data_.Roster.Texts());
        EXPECT_EQ(maps->currentIndex(), -1);

        QTest::mouseClick(DialogButton(dialog, "OKButton"), Qt::LeftButton);  // nothing chosen yet
        // The two refusals differ: with nothing chosen OK just beeps, while a link to the map
        // itself brings a message. Both leave the dialog open.
        EXPECT_EQ(dialogs_.beeps, 1);
        EXPECT_TRUE(dialog->isVisible());

        maps->setCurrentIndex(3);  // the selected map itself
        QTest::mouseClick(DialogButton(dialog, "OKButton"), Qt::LeftButton);
        EXPECT_EQ(dialogs_.Messages().back(), kSelfLinkMessage);
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_EQ(maps->currentIndex(), 3) << "the choice stays";
        // Neither OK closed the dialog, so it has to be cancelled here before the test can go on
        // with the main window.
        QTest::mouseClick(DialogButton(dialog, "CancelButton"), Qt::LeftButton);
    });
    Click(Button("cmdAddConnection"));
    Reactivate();
    EXPECT_EQ(TablesOf(data_), campaign.tables);
    EXPECT_FALSE(data_.Dirty);
}

TEST_F(MainWindowConnections, EveryWayOfClosingTheDialogShowsTheMapAgain) {
    OpenCampaign(DemoWithConnectionsOfMap0({}));
    // Opening a map without connections already brought the message once, which is where the count
    // below starts.
    ASSERT_EQ(dialogs_.Messages().size(), 1u);
    const std::function<void(QDialog*)> closings[] = {
        [this](QDialog* d) { QTest::mouseClick(DialogButton(d, "CancelButton"), Qt::LeftButton); },
        [](QDialog* d) { QTest::keyClick(d, Qt::Key_Escape); },
        [](QDialog* d) { d->close(); },  // the close box
    };
    std::size_t expected = 1;
    for (const auto& close : closings) {
        WhenModalOpens(close);
        Click(Button("cmdAddConnection"));
        Reactivate();
        // The repeated message is the evidence that the map was shown again. The count is raised
        // before the comparison, so the three ways of closing expect 2, 3 and 4.
        EXPECT_EQ(dialogs_.Messages().size(), ++expected) << "the no-connection message again";
        EXPECT_EQ(dialogs_.Messages().back(), kNoConnectionMessage);
    }
    EXPECT_FALSE(data_.Dirty);
}

TEST_F(MainWindowConnections, TheDialogOnlyReportsTheChoiceAndTheWindowEntersItAsAnEditToUndo) {
    const Campaign campaign = DemoWithConnectionsTo(1);
    OpenCampaign(campaign);
    // Set inside the handler, right after OK. Once the click on Add has returned, the window has
    // already entered the edit, and the moment between the two can no longer be seen.
    bool closedUnchanged = false;
    WhenModalOpens([&](QDialog* dialog) {
        DialogMaps(dialog)->setCurrentIndex(6);
        QTest::mouseClick(DialogButton(dialog, "OKButton"), Qt::LeftButton);
        closedUnchanged = !dialog->isVisible() && TablesOf(data_) == campaign.tables && !data_.Dirty;
    });
    Click(Button("cmdAddConnection"));
    Reactivate();
    EXPECT_TRUE(closedUnchanged) << "OK closes the dialog and leaves the tables to the window";
    EXPECT_EQ(data_.Connections(0, 6), 0);
    QAction* undo = window_->findChild<QAction*>("mnuEditUndo");
    ASSERT_NE(undo, nullptr);
    EXPECT_EQ(undo->text(), QStringLiteral("&Undo Add Connection 000 Ashford.btd \u2192 006 Galloway.btd"));
    // One undo must take back the whole addition: the tables equal those opened, and the list
    // drops map 6 again.
    undo->trigger();
    EXPECT_EQ(TablesOf(data_), campaign.tables);
    EXPECT_EQ(Texts(List("lstConnections")), (std::vector<std::string>{"001 Bellmoor.btd"}));
}

TEST_F(MainWindowConnections, EnterInTheDialogPressesOK) {
    // Map 0 is connected to map 1 alone, so a 0 in cell (0, 6) can come only from the dialog
    // having been accepted.
    OpenCampaign(DemoWithConnectionsTo(1));
    WhenModalOpens([this](QDialog* dialog) {
        DialogMaps(dialog)->setCurrentIndex(6);
        QTest::keyClick(DialogButton(dialog, "OKButton"), Qt::Key_Return);
    });
    Click(Button("cmdAddConnection"));
    Reactivate();
    EXPECT_EQ(data_.Connections(0, 6), 0);
}

// With a gap in the map files' indices the window still takes every number from list positions: a
// connection item copied from position 12 stands for map 12, whatever index its text shows.
TEST_F(MainWindowConnections, WithAGapInTheIndicesAConnectionStandsForTheListPositionItWasCopiedFrom) {
    Campaign campaign = DemoWithConnectionsOfMap0({{12, 4}});
    // A copy of the last map gives a complete set of records. Appended to the twelve maps it takes
    // position 12, while its index says 200.
    CampaignMap extra = campaign.maps.back();
    extra.fileName = "Zeal.btd";
    extra.records.Header.MapIndex = 200;
    campaign.maps.push_back(extra);
    OpenCampaign(campaign);
    EXPECT_EQ(Texts(List("lstConnections")), (std::vector<std::string>{"200 Zeal.btd"}));
    EXPECT_EQ(Arrows()->currentText(), "004");
    // Guards the back() that follows, which needs at least one message.
    ASSERT_FALSE(dialogs_.Messages().empty());
    EXPECT_NE(dialogs_.Messages().back().find("Warning"), std::string::npos) << "after the lists are filled";
    dialogs_.WillAnswer(Answer::Yes);
    Click(Button("cmdDeleteConnection"));
    // The row reads 200, but the deletion must clear column 12. A number parsed from the text
    // would address the wrong cell.
    EXPECT_EQ(data_.Connections(0, 12), kNoConnection);
}

// A connection's step names its maps as the lists do, also where the map files' indices are not
// their places in the list.
TEST_F(MainWindowConnections, AConnectionsStepNamesItsMapsAsTheListsDo) {
    Campaign campaign = DemoWithConnectionsTo(1);
    for (std::size_t i = 0; i < campaign.maps.size(); ++i) {
        // Each index is one more than the position, so position 0 reads 001 and position 6 reads
        // 007. A step that printed positions would show 000 and 006 instead.
        campaign.maps[i].records.Header.MapIndex = static_cast<std::uint8_t>(i + 1);
    }
    const struct {
        const char* name;
        std::function<void()> edit;
        const char* step;
    } cases[] = {
        {"Add", [this] { AddConnectionTo(6); }, "Add Connection 001 Ashford.btd \u2192 007 Galloway.btd"},
        {"Delete",
         [this] {
             dialogs_.WillAnswer(Answer::Yes);
             Click(Button("cmdDeleteConnection"));
         },
         "Delete Connection 001 Ashford.btd \u2192 002 Bellmoor.btd"},
        {"Set Arrow", [this] { PickFromDropDown(Arrows(), 20); },
         "Set Arrow 020 of 001 Ashford.btd \u2192 002 Bellmoor.btd"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Opening over unsaved changes asks first. The answer is queued just when that question
        // will come, which is not so for the first case.
        if (data_.Dirty) dialogs_.WillAnswer(Answer::Yes);  // the previous case's edit may go
        // Opened afresh for each case, so that each edit starts from the single connection to map
        // 1 with arrow 11.
        OpenCampaign(campaign);
        ASSERT_EQ(List("lstMaps")->item(0)->text(), "001 Ashford.btd");
        c.edit();
        EXPECT_EQ(window_->findChild<QAction*>("mnuEditUndo")->text().toStdString(),
                  std::string("&Undo ") + c.step);
    }
}

}  // namespace
}  // namespace bw::test
