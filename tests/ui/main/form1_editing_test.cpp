// SPDX-License-Identifier: GPL-3.0-or-later
// The main window in use: the typical edit from Open to Save, the selections and how they nest, and
// the commits of the ten numeric fields.

#include <QApplication>
#include <QTest>

#include "main_window_fixture.h"
#include "model/table_blocks.h"
#include "ui/main/connections.h"

namespace bw::test {
namespace {

using MainWindowEditing = MainWindowTest;

TEST_F(MainWindowEditing, TheTypicalEditChangesOnlyTheFourBytesOfTheHotspotInTheExecutable) {
    OpenCampaign(BuildDemoCampaign(), /*viaMenu=*/true);
    // The whole file is kept, so that the comparison after saving also catches a stray write far
    // away from the hotspot.
    const std::vector<std::uint8_t> before = ReadBytes(ExePath());

    TypeInto(Field("txtMapCenterX"), "412");
    // Typing alone stores nothing. The value reaches the tables when the field is left, so the 412
    // is checked after the Tab.
    PressTab(Field("txtMapCenterX"));
    EXPECT_EQ(QApplication::focusWidget(), Field("txtMapCenterY"));
    EXPECT_EQ(data_.Hotspots[0].X, 412);
    EXPECT_TRUE(data_.Dirty);

    // Saving into the executable asks for confirmation, and the answer has to be waiting before
    // the menu command runs.
    dialogs_.WillAnswer(Answer::Yes);
    ASSERT_TRUE(ChooseMenu("mnuFile", "mnuFileSave"));
    EXPECT_EQ(
        dialogs_.Texts(),
        (std::vector<std::string>{"This will directly modify the file " + ExePath() +
                                  ". If there are errors in the changes you have made, the game will almost "
                                  "certainly crash. Are you absolutely sure you want to do this?"}));
    EXPECT_FALSE(data_.Dirty);

    const std::vector<std::uint8_t> after = ReadBytes(ExePath());
    // Equal sizes are required before the loop, which indexes both copies with the same counter.
    ASSERT_EQ(after.size(), before.size());
    const std::size_t x0 = kHotspotBlock.exeOffset;  // X of map 0, the first int32 of the block
    for (std::size_t i = 0; i < after.size(); ++i) {
        if (i < x0 || i >= x0 + 4) {
            // ASSERT ends the test at the first byte that differs, where EXPECT would report every
            // byte of a shifted file.
            ASSERT_EQ(after[i], before[i]) << "byte " << i;
        }
    }
    // 412 is 0x19C, stored as a little-endian int32: 9C, 01, 00, 00.
    EXPECT_EQ(std::vector<std::uint8_t>(after.begin() + x0, after.begin() + x0 + 4),
              (std::vector<std::uint8_t>{0x9C, 0x01, 0x00, 0x00}));
}

TEST_F(MainWindowEditing, OpeningShowsTheFirstMapItsConnectionsAndTheFirstConnectionsArrow) {
    // Destination 2 is given second but sorts first, so the arrow expected at the start is 3 and
    // not 17.
    Campaign campaign = DemoWithConnectionsOfMap0({{5, 17}, {2, 3}});
    // A negative number may come from the tables and must be shown with its sign, although the
    // field would refuse the same text typed by the user. Zero must appear as 0 and not as an
    // empty field.
    campaign.tables.StrMap[0].Left = -5;
    campaign.tables.StrMap[0].Top = 0;
    OpenCampaign(campaign);

    EXPECT_EQ(Texts(List("lstMaps")), data_.Roster.Texts());
    EXPECT_EQ(List("lstMaps")->count(), 12);
    EXPECT_EQ(List("lstMaps")->currentRow(), 0);
    EXPECT_EQ(Field("txtMapLeft")->text(), "-5");
    EXPECT_EQ(Field("txtMapTop")->text(), "0");
    EXPECT_EQ(Field("txtMapWidth")->text(), QString::number(campaign.tables.StrMap[0].Width));
    EXPECT_EQ(Field("txtMapHeight")->text(), QString::number(campaign.tables.StrMap[0].Height));
    EXPECT_EQ(Field("txtMapCenterX")->text(), QString::number(campaign.tables.Hotspots[0].X));
    EXPECT_EQ(Field("txtMapCenterY")->text(), QString::number(campaign.tables.Hotspots[0].Y));

    EXPECT_EQ(Texts(List("lstConnections")), (std::vector<std::string>{"002 Carrow.btd", "005 Fenwick.btd"}));
    EXPECT_EQ(List("lstConnections")->currentRow(), 0);
    // The entries run from 000 to 080, so an entry's position is its arrow number. The two texts
    // below check both ends.
    ASSERT_EQ(Arrows()->count(), 81);
    EXPECT_EQ(Arrows()->itemText(0), "000");
    EXPECT_EQ(Arrows()->itemText(80), "080");
    EXPECT_EQ(Arrows()->currentText(), "003");
    const StrArrowEntry& arrow = campaign.tables.StrArrow[3];
    EXPECT_EQ(Field("txtArrowLeft")->text(), QString::number(arrow.Left));
    EXPECT_EQ(Field("txtArrowTop")->text(), QString::number(arrow.Top));
    EXPECT_EQ(Field("txtArrowWidth")->text(), QString::number(arrow.Width));
    EXPECT_EQ(Field("txtArrowHeight")->text(), QString::number(arrow.Height));

    for (const char* button : {"cmdEditBTD", "cmdAddConnection", "cmdDeleteConnection"}) {
        EXPECT_TRUE(Button(button)->isEnabled()) << button;
    }
    EXPECT_FALSE(data_.Dirty);
    EXPECT_EQ(TablesOf(data_), campaign.tables) << "showing assigns nothing";
    // The first map has connections, so opening has nothing to report and no message may appear.
    EXPECT_TRUE(dialogs_.shown.empty());
}

TEST_F(MainWindowEditing, SelectingAConnectionShowsItsArrowAndChangesNothing) {
    Campaign campaign = DemoWithConnectionsOfMap0({{1, 3}, {4, 17}});
    // Four different numbers, so that each field proves it reads its own member of arrow 17.
    campaign.tables.StrArrow[17] = StrArrowEntry{0, 0, 0, 11, 22, 33, 44};
    OpenCampaign(campaign);
    ClickListRow(List("lstConnections"), 1);
    EXPECT_EQ(Arrows()->currentText(), "017");
    EXPECT_EQ(Field("txtArrowLeft")->text(), "11");
    EXPECT_EQ(Field("txtArrowTop")->text(), "22");
    EXPECT_EQ(Field("txtArrowWidth")->text(), "33");
    EXPECT_EQ(Field("txtArrowHeight")->text(), "44");
    // Selecting the row moves the arrow selector from 003 to 017 by program. That must not count
    // as the user picking an arrow, which would assign it and set Dirty.
    EXPECT_FALSE(data_.Dirty);
    EXPECT_EQ(TablesOf(data_), campaign.tables);
}

TEST_F(MainWindowEditing, SelectingMapsByMouseAndKeyboardShowsThemAndNeverSetsDirty) {
    const Campaign campaign = BuildDemoCampaign();
    OpenCampaign(campaign);
    // Jumps forward and back, and ends on the last map so that the Up key below has a known
    // neighbour to reach: row 10.
    for (const int map : {5, 2, 11}) {
        ClickListRow(List("lstMaps"), map);
        EXPECT_EQ(Field("txtMapLeft")->text(), QString::number(campaign.tables.StrMap[map].Left)) << map;
        // The expected number comes from the model's own function, so the test does not depend on
        // which connections the demo campaign gives these maps.
        EXPECT_EQ(Texts(List("lstConnections")).size(),
                  ConnectionDestinations(campaign.tables.Connections, map).size());
    }
    QTest::keyClick(List("lstMaps"), Qt::Key_Up);
    EXPECT_EQ(List("lstMaps")->currentRow(), 10);
    EXPECT_EQ(Field("txtMapCenterY")->text(), QString::number(campaign.tables.Hotspots[10].Y));
    EXPECT_FALSE(data_.Dirty);
    EXPECT_EQ(TablesOf(data_), campaign.tables);
}

TEST_F(MainWindowEditing, AFirstMapWithoutConnectionsShowsTheMessageOnceAndKeepsTheArrowSelectorEmpty) {
    OpenCampaign(DemoWithConnectionsOfMap0({}));
    // Comparing the whole list also proves that the message came once and not, say, once for
    // filling the list and again for selecting the map.
    EXPECT_EQ(dialogs_.Messages(), (std::vector<std::string>{kNoConnectionMessage}));
    EXPECT_EQ(List("lstConnections")->count(), 0);
    // No arrow has been shown yet, so the selector stays without a choice. This differs from
    // deleting the last connection, which keeps the arrow shown before.
    EXPECT_EQ(Arrows()->currentIndex(), -1);
    EXPECT_TRUE(Field("txtArrowLeft")->text().isEmpty());
    EXPECT_FALSE(Button("cmdDeleteConnection")->isEnabled());
    EXPECT_TRUE(Button("cmdAddConnection")->isEnabled());
}

TEST_F(MainWindowEditing, EveryFieldRefusesANonDigitTextAndStoresADigitTextIntoItsOwnValue) {
    const Campaign campaign = BuildDemoCampaign();
    OpenCampaign(campaign);
    // The arrow fields write into the entry shown in the selector, so its number is needed to find
    // the stored value again. The check that follows keeps -1 from being used as an index.
    const int arrow = Arrows()->currentIndex();
    ASSERT_GE(arrow, 0);
    // Pairs each widget with the value it has to reach. A field wired to another one's value would
    // pass the focus checks but fail at ValueOf.
    const struct {
        const char* name;
        NumericField field;
    } fields[] = {
        {"txtMapLeft", NumericField::MapLeft},       {"txtMapTop", NumericField::MapTop},
        {"txtMapWidth", NumericField::MapWidth},     {"txtMapHeight", NumericField::MapHeight},
        {"txtMapCenterX", NumericField::MapCenterX}, {"txtMapCenterY", NumericField::MapCenterY},
        {"txtArrowLeft", NumericField::ArrowLeft},   {"txtArrowTop", NumericField::ArrowTop},
        {"txtArrowWidth", NumericField::ArrowWidth}, {"txtArrowHeight", NumericField::ArrowHeight},
    };
    for (const auto& f : fields) {
        SCOPED_TRACE(f.name);
        // The four arrow fields belong to the selected arrow, the six map fields to map 0, which
        // is selected after opening.
        const int entry = IsArrowField(f.field) ? arrow : 0;
        QLineEdit* field = Field(f.name);
        TypeInto(field, "12a");  // the click commits the field left before
        // The round before stored 42 and left Dirty set. It is cleared after the typing, and the
        // tables and the beep count are taken here as well, so that the checks below measure this
        // field alone.
        data_.Dirty = false;
        const ExeTables tables = TablesOf(data_);
        const int beeps = dialogs_.beeps;

        PressTab(field);
        EXPECT_EQ(dialogs_.beeps, beeps + 1);
        EXPECT_TRUE(field->hasFocus());
        // The refused text stays and is selected as a whole, so that typing replaces it at once.
        EXPECT_EQ(field->selectedText(), "12a");
        EXPECT_EQ(TablesOf(data_), tables);
        EXPECT_FALSE(data_.Dirty);

        // Leading zeros are allowed and the number is read as decimal: 0042 gives 42, not the 34
        // it would be in octal.
        TypeInto(field, "0042");
        PressTab(field);
        EXPECT_FALSE(field->hasFocus());
        EXPECT_EQ(ValueOf(data_, f.field, entry), 42);
        EXPECT_EQ(field->text(), "0042") << "the text stays as typed";
        EXPECT_TRUE(data_.Dirty);
        EXPECT_EQ(dialogs_.beeps, beeps + 1);
    }
    EXPECT_TRUE(dialogs_.shown.empty()) << "refused input beeps, it shows no message";
}

TEST_F(MainWindowEditing, NegativeAndTooLargeNumbersAreRefusedLikeAnyNonDigitText) {
    OpenCampaign(BuildDemoCampaign());
    const std::int32_t top = data_.StrMap[0].Top;
    // A sign, a decimal point, a leading space, and 2147483648, which has digits alone but is one
    // more than an int32 can hold.
    for (const char* text : {"-5", "1.5", " 7", "2147483648"}) {
        TypeInto(Field("txtMapTop"), text);
        PressTab(Field("txtMapTop"));
        EXPECT_TRUE(Field("txtMapTop")->hasFocus()) << text;
        EXPECT_EQ(Field("txtMapTop")->selectedText(), text);
    }
    // Four texts, one beep each: a refusal must not beep again when the field takes the focus
    // back.
    EXPECT_EQ(dialogs_.beeps, 4);
    EXPECT_EQ(data_.StrMap[0].Top, top);
    EXPECT_FALSE(data_.Dirty);
    // The largest int32 is still accepted, which puts the limit exactly between this number and
    // the one refused above.
    TypeInto(Field("txtMapTop"), "2147483647");
    PressTab(Field("txtMapTop"));
    EXPECT_EQ(data_.StrMap[0].Top, 2147483647);
}

TEST_F(MainWindowEditing, AnEmptyFieldStoresZero) {
    OpenCampaign(BuildDemoCampaign());
    const int arrow = Arrows()->currentIndex();
    // One map field and one arrow field, as the two kinds store into different tables.
    for (const char* name : {"txtMapWidth", "txtArrowHeight"}) {
        TypeInto(Field(name), "");
        PressTab(Field(name));
        // An empty text counts as 0 and lets the focus go, unlike the space before a digit, which
        // is refused.
        EXPECT_FALSE(Field(name)->hasFocus()) << name;
    }
    EXPECT_EQ(data_.StrMap[0].Width, 0);
    EXPECT_EQ(data_.StrArrow[static_cast<std::size_t>(arrow)].Height, 0);
    EXPECT_TRUE(data_.Dirty);
}

TEST_F(MainWindowEditing, TabbingThroughAFieldWithoutChangingItLeavesDirtyClear) {
    const Campaign campaign = BuildDemoCampaign();
    OpenCampaign(campaign);
    Click(Field("txtMapLeft"));
    PressTab(Field("txtMapLeft"));
    // Tab leads from this field to the arrow selector and not to the next map field.
    EXPECT_EQ(QApplication::focusWidget(), Arrows());
    EXPECT_FALSE(data_.Dirty);
    EXPECT_EQ(TablesOf(data_), campaign.tables);

    // The same number in another spelling is no change either.
    TypeInto(Field("txtMapTop"), "00" + QString::number(campaign.tables.StrMap[0].Top));
    // The commit compares numbers and not texts: with a Top of 40, the typed 0040 would be equal
    // to it and make no step to undo.
    PressTab(Field("txtMapTop"));
    EXPECT_FALSE(data_.Dirty);
    EXPECT_FALSE(MenuEntryEnabled("mnuEdit", "mnuEditUndo"));
    // close() returns true when the window accepts it. With Dirty set a question would come first
    // and be recorded among the dialogs.
    EXPECT_TRUE(window_->close()) << "nothing asks on closing";
    EXPECT_TRUE(dialogs_.shown.empty());
}

TEST_F(MainWindowEditing, AnArrowFieldEditMovesTheArrowOfEveryConnectionThatUsesIt) {
    // A connection stores just the number of its arrow. Both rows refer to entry 12, so one edit
    // of its rectangle shows up in both.
    OpenCampaign(DemoWithConnectionsOfMap0({{1, 12}, {4, 12}}));
    TypeInto(Field("txtArrowLeft"), "0300");
    ClickListRow(List("lstConnections"), 1);  // the commit runs first, into arrow 12
    // The text 0300 is stored as 300. The row was clicked without a Tab first, so leaving the
    // field by mouse commits it just the same.
    EXPECT_EQ(data_.StrArrow[12].Left, 300);
    EXPECT_EQ(Arrows()->currentText(), "012");
    // The selector stayed on 012, and showing the arrow ran all the same: the field shows the number.
    EXPECT_EQ(Field("txtArrowLeft")->text(), "300");
}

TEST_F(MainWindowEditing, AnEditCommitsIntoTheMapShownBeforeTheClickOnAnotherMap) {
    const Campaign campaign = BuildDemoCampaign();
    OpenCampaign(campaign);
    TypeInto(Field("txtMapLeft"), "123");
    // The order matters: the field must be committed while map 0 is still selected. If the row
    // changed first, the 123 would end up in map 3 or be overwritten when that map is shown.
    ClickListRow(List("lstMaps"), 3);
    EXPECT_EQ(List("lstMaps")->currentRow(), 3);
    EXPECT_EQ(data_.StrMap[0].Left, 123);
    // Map 3 must keep its own value, and the field must show that value and no longer the 123.
    EXPECT_EQ(data_.StrMap[3].Left, campaign.tables.StrMap[3].Left);
    EXPECT_EQ(Field("txtMapLeft")->text(), QString::number(campaign.tables.StrMap[3].Left));
}

TEST_F(MainWindowEditing, WhileATextIsRefusedNoControlOfTheWindowActs) {
    const Campaign campaign = BuildDemoCampaign();
    OpenCampaign(campaign);
    QLineEdit* field = Field("txtMapLeft");
    // Left uncommitted on purpose: each click below tries to take the focus away, is refused, and
    // must then have no other effect.
    TypeInto(field, "x");
    {
        const NoModalDialog noDialog;
        Click(Button("cmdDeleteConnection"));  // would ask its question
        Click(Button("cmdAddConnection"));     // would open its dialog
        Click(Button("cmdEditBTD"));           // would scan again and refill the fields
        ClickListRow(List("lstMaps"), 4);
        ClickListRow(List("lstConnections"), 1);
        Click(Arrows());
        // Handles events still waiting, so that a dialog or drop-down that opens with a delay
        // would appear while the guard above is alive.
        QCoreApplication::processEvents();
    }
    // Six clicks, six beeps: each attempt to leave is refused once.
    EXPECT_EQ(dialogs_.beeps, 6);
    EXPECT_TRUE(dialogs_.shown.empty());
    EXPECT_FALSE(Arrows()->view()->isVisible()) << "the drop-down did not open";
    // Both lists keep row 0. A row that changed although the focus stayed would make the next
    // commit go to another map or arrow.
    EXPECT_EQ(List("lstMaps")->currentRow(), 0);
    EXPECT_EQ(List("lstConnections")->currentRow(), 0);
    EXPECT_TRUE(field->hasFocus());
    EXPECT_EQ(field->text(), "x");
    EXPECT_EQ(field->selectedText(), "x");
    EXPECT_EQ(TablesOf(data_), campaign.tables);
    EXPECT_FALSE(data_.Dirty);
}

TEST_F(MainWindowEditing, CtrlSSavesTheEditStillInItsFieldAndLeavingItAfterwardsChangesNothing) {
    OpenCampaign(BuildDemoCampaign());
    const std::string patch = JoinPath(folder_, "Campaign.bwp");
    TypeInto(Field("txtMapLeft"), "100");
    // The save asks for a file here, so the choice has to be queued before the shortcut is
    // pressed.
    dialogs_.WillChoose(ChosenFile{patch, "Campaign.bwp"});
    // The shortcut does not move the focus, so leaving the field cannot be what commits the 100.
    // The save has to take the pending text in first, or the file would hold the old value.
    QTest::keyClick(Field("txtMapLeft"), Qt::Key_S, Qt::ControlModifier);

    StrategicData saved;
    // Read back into separate data, so the 100 is known to come from the file and not from memory.
    ASSERT_TRUE(ReadPatchFile(saved, patch).ok());
    EXPECT_EQ(saved.StrMap[0].Left, 100);
    EXPECT_FALSE(data_.Dirty);
    EXPECT_TRUE(Field("txtMapLeft")->hasFocus());
    EXPECT_EQ(dialogs_.beeps, 0);

    // The commit on leaving finds 100 already stored and so must not set Dirty again.
    PressTab(Field("txtMapLeft"));
    EXPECT_EQ(data_.StrMap[0].Left, 100);
    EXPECT_FALSE(data_.Dirty) << "the value was saved already";
}

TEST_F(MainWindowEditing, BeforeAnythingIsOpenedADigitTextIsAcceptedAndStoresNothing) {
    // All the numeric fields are tried, since map fields and arrow fields lack their entry for
    // different reasons: no map is selected, and no arrow is chosen.
    for (const char* name : kNumericFields) {
        TypeInto(Field(name), "7");
        PressTab(Field(name));
        EXPECT_FALSE(Field(name)->hasFocus()) << name;
    }
    EXPECT_FALSE(data_.Dirty);
    // The tables must still equal those of newly created data, so the 7 went nowhere.
    EXPECT_EQ(TablesOf(data_), TablesOf(StrategicData{}));
    // The text is checked whether or not there is an entry to store it in, so the user gets the
    // same refusal before and after opening.
    TypeInto(Field("txtMapLeft"), "7b");
    PressTab(Field("txtMapLeft"));
    EXPECT_TRUE(Field("txtMapLeft")->hasFocus()) << "refused all the same";
}

TEST_F(MainWindowEditing, AnArrowFieldWithNoArrowChosenStoresNothing) {
    const Campaign campaign = DemoWithConnectionsOfMap0({});
    OpenCampaign(campaign);
    // The precondition of this test: -1 is no valid entry, and the commit must not use it as an
    // index.
    ASSERT_EQ(Arrows()->currentIndex(), -1);
    TypeInto(Field("txtArrowLeft"), "5");
    PressTab(Field("txtArrowLeft"));
    // The digit text is accepted and the focus moves on, although there is no arrow to store the 5
    // in.
    EXPECT_FALSE(Field("txtArrowLeft")->hasFocus());
    EXPECT_FALSE(data_.Dirty);
    EXPECT_EQ(TablesOf(data_), campaign.tables);
}

TEST_F(MainWindowEditing, AMenuCommandLeavesAFieldUncommittedAndTheFocusInIt) {
    OpenCampaign(BuildDemoCampaign());
    // A text that would be refused if the menu command tried to commit it. The missing beep below
    // therefore shows that no commit was attempted.
    TypeInto(Field("txtMapTop"), "12a");
    ASSERT_TRUE(ChooseMenu("mnuHelp", "mnuHelpAbout"));
    EXPECT_EQ(dialogs_.Messages().size(), 1u);
    EXPECT_EQ(dialogs_.beeps, 0);
    // The focus stays in the field, which is the difference from a click on a button or a list,
    // where the refusal would come first.
    EXPECT_TRUE(Field("txtMapTop")->hasFocus());
    EXPECT_EQ(Field("txtMapTop")->text(), "12a");
    EXPECT_FALSE(data_.Dirty);
}

// Edit and a double-click on a map open the map file editor; whichever way it closes, the map files
// are scanned again and the first map is shown.
TEST_F(MainWindowEditing, EditAndADoubleClickOnAMapEndWithTheFirstMapShownAgain) {
    const Campaign campaign = BuildDemoCampaign();
    OpenCampaign(campaign);
    const std::function<void()> ways[] = {
        [this] { Click(Button("cmdEditBTD")); },
        [this] {
            QListWidget* maps = List("lstMaps");
            // The double-click is sent to the window and not to the list, so the centre of row 4
            // has to be converted from the list's viewport to window coordinates.
            const QPoint at =
                maps->viewport()->mapTo(window_.get(), maps->visualItemRect(maps->item(4)).center());
            QTest::mouseDClick(window_->windowHandle(), Qt::LeftButton, {}, at);
        },
    };
    for (const auto& open : ways) {
        // Selected anew in each round, because the round before ended on map 0. Starting from
        // there, a return to the first map could not be seen.
        ClickListRow(List("lstMaps"), 4);
        ASSERT_EQ(Field("txtMapLeft")->text(), QString::number(campaign.tables.StrMap[4].Left));
        {
            // The inner block limits the cancelling to the dialog that open() brings up, and ends
            // it before the window is checked.
            const CancelModalDialogs cancel;
            open();
        }
        Reactivate();
        EXPECT_EQ(List("lstMaps")->currentRow(), 0);
        // The second scan must replace the rows: a list filled without being emptied first would
        // hold 24.
        EXPECT_EQ(List("lstMaps")->count(), 12);
        EXPECT_EQ(Field("txtMapLeft")->text(), QString::number(campaign.tables.StrMap[0].Left));
    }
    EXPECT_FALSE(data_.Dirty);
}

}  // namespace
}  // namespace bw::test
