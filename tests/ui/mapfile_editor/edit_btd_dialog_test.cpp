// SPDX-License-Identifier: GPL-3.0-or-later
// The Edit BTD dialog with real widgets on the offscreen platform: its layout and wiring to
// BtdEditor, the typing limits that never cut loaded text, and the tile fields' commit guard.

#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QImage>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include "check/consistency_check.h"
#include "fake_dialogs.h"
#include "fixtures.h"
#include "layout_checks.h"
#include "mapfiles/roster_scan.h"
#include "platform/qt/typing_limits.h"
#include "ui/mapfile_editor/dlg_edit_btd.h"

namespace bw {
namespace {

using test::FakeDialogs;

// The demo campaign on disk and in the model, with the dialog open over map position 0 (Ashford).
class EditBtdDialog : public ::testing::Test {
  protected:
    // Writes campaign_ to disk and loads it, so a test that needs odd data must change campaign_
    // before calling this. It may be called again in one test: folder, model and dialog are then
    // set up anew, but dialogs_ keeps its beeps and texts. The ASSERT inside returns from Open
    // alone, not from the calling test.
    void Open() {
        folder_ = test::WriteCampaignFixture(campaign_);
        AssignTables(data_, campaign_.tables);
        data_.GameFolder = folder_;
        (void)RefreshMapList(data_);
        dialog_ = std::make_unique<dlgEditBTD>(data_, 0, data_.Roster.Texts(), dialogs_, nullptr);
        dialog_->show();
        // The focus checks and keyboard steps of the tests depend on an active window, so nothing
        // goes on until the dialog has become one.
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog_.get()));
        list_ = Find<QListWidget>("lstVLs");
        name_ = Find<QLineEdit>("txtVLName");
        tileX_ = Find<QLineEdit>("txtVLX");
        type_ = Find<QComboBox>("cboVLType");
        dest_ = Find<QComboBox>("cboVLDest");
        fileName_ = Find<QLineEdit>("txtFileName");
        allied_ = Find<LimitedPlainTextEdit>("txtAlliedBrief");
        ok_ = Find<QPushButton>("OKButton");
    }

    // Searches the dialog's children at any depth by object name, so controls inside Frame1 are
    // found too. A wrong name or type records a failure and still returns null; ASSERT cannot be
    // used here because the function returns a value.
    template <typename T>
    T* Find(const char* name) {
        T* widget = dialog_->findChild<T*>(name);
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    // Needs folder_, so it gives a useful path only after the fixture has been written.
    std::string MapPath(const std::string& name) const { return JoinPath(JoinPath(folder_, "Maps"), name); }

    // Clicks as the window system delivers them, through the dialog's window.
    void ClickAt(QWidget* w, QPoint local) {
        // Sending the click to the window rather than to the widget lets Qt find the target and
        // move the focus itself. A covered or disabled control therefore does not react, and
        // leaving a tile field triggers its commit as it would for a user.
        QTest::mouseClick(dialog_->windowHandle(), Qt::LeftButton, {}, w->mapTo(dialog_.get(), local));
    }
    void Click(QWidget* w) { ClickAt(w, w->rect().center()); }
    // A row the list does not show (the windows style's rows are taller) is first scrolled to, as the
    // user would.
    void ClickRow(int row) {
        // Scrolling comes before the rectangle is asked for, because visualItemRect depends on the
        // scroll position.
        list_->scrollToItem(list_->item(row));
        const QRect rect = list_->visualItemRect(list_->item(row));
        ASSERT_TRUE(list_->viewport()->rect().contains(rect.center())) << "row " << row << " is not shown";
        ClickAt(list_->viewport(), rect.center());
    }
    // Replaces a line field's text as the user would: focus, select all, type.
    void TypeInto(QLineEdit* field, const QString& text) {
        Click(field);
        // The click has only placed the cursor; with everything selected, the first key replaces
        // the old text. The keys are sent one by one, so a typing limit applies to each, which
        // setText would not show.
        field->selectAll();
        QTest::keyClicks(field, text);
    }
    // Picks an entry of a drop-down with the keyboard, as the user can.
    void Choose(QComboBox* combo, int position) {
        combo->setFocus();
        // Home gives a known start at entry 0, whatever was chosen before, and each Down moves one
        // entry on. Position 2 thus passes through entries 0 and 1, and the dialog sees those
        // choices as well before the final one.
        QTest::keyClick(combo, Qt::Key_Home);
        for (int i = 0; i < position; ++i) QTest::keyClick(combo, Qt::Key_Down);
    }

    Campaign campaign_ = BuildDemoCampaign();
    std::string folder_;
    StrategicData data_;
    FakeDialogs dialogs_;
    // Declared after data_ and dialogs_, which the dialog works with, so that it is destroyed
    // before them.
    std::unique_ptr<dlgEditBTD> dialog_;
    // This and the widget pointers below belong to the dialog. They are valid until the next Open
    // replaces it, and Open looks them up again.
    QListWidget* list_ = nullptr;
    QLineEdit* name_ = nullptr;
    QLineEdit* tileX_ = nullptr;
    QComboBox* type_ = nullptr;
    QComboBox* dest_ = nullptr;
    QLineEdit* fileName_ = nullptr;
    LimitedPlainTextEdit* allied_ = nullptr;
    QPushButton* ok_ = nullptr;
};

// --- layout and wiring ---

struct Placement {
    const char* name;
    QRect geometry;  // pixels, relative to the parent
};

TEST_F(EditBtdDialog, ControlsSitWhereTheDesignPlacesThem) {
    Open();
    EXPECT_EQ(dialog_->windowTitle(), "Edit Map BTD File");
    EXPECT_EQ(dialog_->size(), QSize(607, 331));
    // Equal minimum and maximum sizes mean that the user cannot resize the dialog, so the fixed
    // positions below stay right.
    EXPECT_EQ(dialog_->minimumSize(), dialog_->maximumSize());
    const Placement placements[] = {
        // The left column is wider than the first design's by 50 pixels, so that the drop-downs show
        // their entries whole (see NothingIsCutOrCoveredWithTheWidestMapFileName); the right column
        // moves with it.
        {"Frame1", {8, 24, 227, 257}},          {"lstVLs", {8, 24, 211, 95}},
        {"txtVLName", {72, 128, 147, 19}},      {"txtVLX", {72, 152, 33, 21}},
        {"txtVLY", {72, 176, 33, 21}},          {"cboVLType", {72, 200, 147, 21}},
        {"cboVLDest", {72, 224, 147, 21}},      {"txtFileName", {330, 32, 89, 19}},
        {"txtAlliedBrief", {242, 80, 353, 89}}, {"txtAxisBrief", {242, 200, 353, 81}},
        {"cmdHelp", {506, 24, 81, 25}},         {"OKButton", {243, 296, 81, 25}},
        {"CancelButton", {333, 296, 81, 25}},
    };
    for (const Placement& p : placements) {
        EXPECT_EQ(Find<QWidget>(p.name)->geometry(), p.geometry) << p.name;
    }
    // The rectangles above are relative to the parent, so they prove a position only together with
    // the parent. The list at (8, 24) inside Frame1, itself at (8, 24), sits at (16, 48) in the
    // dialog.
    for (const char* inFrame : {"lstVLs", "txtVLName", "txtVLX", "txtVLY", "cboVLType", "cboVLDest"}) {
        EXPECT_EQ(Find<QWidget>(inFrame)->parentWidget()->objectName(), "Frame1") << inFrame;
    }
    EXPECT_EQ(Find<QGroupBox>("Frame1")->title(), "Victory Locations");
    EXPECT_EQ(Find<QPushButton>("cmdHelp")->text(), "&Help");
    EXPECT_EQ(ok_->text(), "OK");
    EXPECT_TRUE(ok_->isDefault());
    EXPECT_EQ(Find<QPushButton>("CancelButton")->text(), "Cancel");
    QStringList captions;
    for (const QLabel* label : dialog_->findChildren<QLabel*>()) captions << label->text();
    // The order in which findChildren returns the labels is not under test, so both lists are
    // compared in sorted order.
    captions.sort();
    EXPECT_EQ(captions, (QStringList{"Allied Briefing:", "Axis Briefing:", "Base File Name:", "Destination:",
                                     "Name:", "Tile X:", "Tile Y:", "Type:"}));
    EXPECT_EQ(allied_->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_FALSE(type_->isEditable());
    EXPECT_FALSE(dest_->isEditable());
}

TEST_F(EditBtdDialog, TabGoesFromOkThroughTheSlotsTheTextsCancelAndHelp) {
    Open();
    EXPECT_EQ(QApplication::focusWidget(), ok_);
    QStringList order;
    // Notes the focused control before each Tab, so twelve rounds list twelve controls and the
    // last Tab must lead back to OK. It also shows that Tab leaves a briefing box instead of being
    // typed into it.
    for (int i = 0; i < 12; ++i) {
        order << QApplication::focusWidget()->objectName();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    EXPECT_EQ(order,
              (QStringList{"OKButton", "lstVLs", "txtVLName", "txtVLX", "txtVLY", "cboVLType", "cboVLDest",
                           "txtFileName", "txtAlliedBrief", "txtAxisBrief", "CancelButton", "cmdHelp"}));
    EXPECT_EQ(QApplication::focusWidget(), ok_);
}

TEST_F(EditBtdDialog, OpensShowingTheMapFileAndItsFirstSlot) {
    Open();
    EXPECT_EQ(fileName_->text(), "Ashford");
    EXPECT_TRUE(
        allied_->toPlainText().startsWith("Allied forces have reached the outskirts of Ashford.\n\nClear"));
    ASSERT_EQ(list_->count(), 10);
    EXPECT_EQ(list_->item(2)->text(), "Coast road");
    EXPECT_EQ(list_->item(9)->text(), "UNUSED");
    EXPECT_EQ(list_->currentRow(), 0);
    EXPECT_EQ(name_->text(), "Road to Bellmoor");
    EXPECT_EQ(tileX_->text(), "62");
    ASSERT_EQ(type_->count(), 4);
    EXPECT_EQ(type_->itemText(1), "Exit Location");
    EXPECT_EQ(type_->currentIndex(), 1);
    ASSERT_EQ(dest_->count(), 44);
    EXPECT_EQ(dest_->itemText(43), "254 OFF MAP");
    EXPECT_EQ(dest_->itemText(20), "");
    EXPECT_EQ(dest_->currentText(), "001 Bellmoor.btd");
    EXPECT_TRUE(dest_->isEnabled());
}

TEST_F(EditBtdDialog, ChoosingSlotsAndTypesFollowsTheEditor) {
    Open();
    ClickRow(2);
    // Row 43 is the last entry, "254 OFF MAP".
    EXPECT_EQ(dest_->currentIndex(), 43);
    ClickRow(3);
    EXPECT_EQ(name_->text(), "Old mill");
    EXPECT_EQ(type_->currentIndex(), 2);
    // Slot 3 is not an exit: its destination list is disabled and shows no choice, rather than a
    // leftover from slot 2.
    EXPECT_FALSE(dest_->isEnabled());
    EXPECT_EQ(dest_->currentIndex(), -1);

    // Turning the slot into an exit enables the list and selects its first entry, so an exit made
    // here starts with a destination that the list can show.
    Choose(type_, 1);
    EXPECT_TRUE(dest_->isEnabled());
    EXPECT_EQ(dest_->currentIndex(), 0);
    Choose(dest_, 7);
    EXPECT_EQ(dialog_->Editor().Locations()[3].Destination, 7);

    TypeInto(name_, "Mill ford");
    // No other control has been clicked since the typing, so the name reaches the list row and the
    // editor while it is typed. The tile fields differ: they are committed when the focus leaves
    // them.
    EXPECT_EQ(list_->item(3)->text(), "Mill ford");
    EXPECT_EQ(TrimAtNull(dialog_->Editor().Locations()[3].Name), "Mill ford");
}

TEST_F(EditBtdDialog, AnExitBeyondTheSelectorShowsNoDestination) {
    // The list has 44 rows, 0 to 43, so 100 has no row to select.
    campaign_.maps[0].records.Locations[1].Destination = 100;
    Open();
    ClickRow(1);
    EXPECT_TRUE(dest_->isEnabled());
    EXPECT_EQ(dest_->currentIndex(), -1);
    // Showing no choice must not be written back: the stored 100 survives until the user picks
    // something else.
    EXPECT_EQ(dialog_->Editor().Locations()[1].Destination, 100);
}

TEST_F(EditBtdDialog, HelpShowsItsTextAndChangesNothing) {
    Open();
    Click(Find<QPushButton>("cmdHelp"));
    EXPECT_EQ(dialogs_.Texts(), std::vector<std::string>{"Help text"});
    EXPECT_TRUE(dialog_->isVisible());
}

// --- typing limits ---

TEST_F(EditBtdDialog, ATileFromTheFileStaysWholeUntilTheUserShortensIt) {
    // Three digits, one more than can be typed into the field.
    campaign_.maps[0].records.Locations[3].TileX = 120;
    Open();
    ClickRow(3);
    EXPECT_EQ(tileX_->text(), "120");
    Click(tileX_);
    QTest::keyClick(tileX_, Qt::Key_End);
    // The field already holds more than two characters, so the key is refused with a beep and the
    // loaded 120 is left uncut.
    QTest::keyClick(tileX_, Qt::Key_5);
    EXPECT_EQ(tileX_->text(), "120");
    EXPECT_EQ(dialogs_.beeps, 1);
    // Backspace shortens 120 to 12, which is exactly the typing limit, so the 3 that follows is
    // refused too.
    QTest::keyClick(tileX_, Qt::Key_Backspace);
    QTest::keyClick(tileX_, Qt::Key_3);
    EXPECT_EQ(tileX_->text(), "12");
    // The selection is replaced, so 7 and 8 fit and 9 is refused.
    TypeInto(tileX_, "789");
    EXPECT_EQ(tileX_->text(), "78");
}

TEST_F(EditBtdDialog, LineFieldsLimitWhatIsTypedOnly) {
    campaign_.maps[0].records.Locations[4].Name.fill('N');  // 20 characters, no NUL
    Open();
    ClickRow(4);
    EXPECT_EQ(name_->text(), QString(20, u'N'));
    TypeInto(name_, QString(25, u'm'));
    // A name typed by the user stops at 19 characters, one fewer than the 20 the slot can hold,
    // whereas the loaded name above used all 20.
    EXPECT_EQ(name_->text(), QString(19, u'm'));
    TypeInto(fileName_, "ABCDEFGHIJ");
    EXPECT_EQ(fileName_->text(), "ABCDEFGH");
}

TEST_F(EditBtdDialog, ABriefingCountsALineBreakAsTwoBytes) {
    Open();
    // setPlainText is not held to the typing limit, so it can bring the text close to the limit of
    // 4,095 bytes. Here two bytes are left, just enough for one line break stored as CR LF.
    allied_->setPlainText(QString(4093, u'x'));
    allied_->setFocus();
    allied_->moveCursor(QTextCursor::End);
    QTest::keyClick(allied_, Qt::Key_Return);
    EXPECT_EQ(allied_->StoredLength(), 4095);
    // The box is now full at 4093 + 2 = 4095, so this Return and the Z after it are each refused
    // with a beep, which makes two.
    QTest::keyClick(allied_, Qt::Key_Return);
    QTest::keyClick(allied_, Qt::Key_Z);
    EXPECT_EQ(allied_->toPlainText(), QString(4093, u'x') + "\n");
    EXPECT_EQ(dialogs_.beeps, 2);
}

TEST_F(EditBtdDialog, APasteIntoABriefingIsCutToTheRoomLeft) {
    Open();
    allied_->setPlainText(QString(4090, u'x'));
    allied_->setFocus();
    allied_->moveCursor(QTextCursor::End);
    // Five bytes are left after 4,090. "ab" takes two, the first line break two and "c" one, which
    // makes 4,095; the rest of the paste is dropped with a single beep.
    QApplication::clipboard()->setText("ab\r\ncd\r\nef");
    QTest::keyClick(allied_, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(allied_->toPlainText(), QString(4090, u'x') + "ab\nc");
    EXPECT_EQ(allied_->StoredLength(), 4095);
    EXPECT_EQ(dialogs_.beeps, 1);
}

TEST_F(EditBtdDialog, AnInputMethodCommitIsCutToTheRoomLeft) {
    Open();
    allied_->setPlainText(QString(4092, u'x'));
    allied_->setFocus();
    allied_->moveCursor(QTextCursor::End);
    QInputMethodEvent commit;
    // Three bytes are left for four characters, and three characters are kept. The accented letter
    // must therefore count as one byte, as in the file; counted as UTF-8 it would take two, and
    // one character fewer would fit.
    commit.setCommitString(QString::fromUtf8("\u00e9t\u00e9s"));
    QApplication::sendEvent(allied_, &commit);
    EXPECT_EQ(allied_->toPlainText(), QString(4092, u'x') + QString::fromUtf8("\u00e9t\u00e9"));
}

TEST_F(EditBtdDialog, AFullBriefingFromTheFileIsShownWholeAndRefusesMore) {
    campaign_.maps[0].records.Text.AxisBriefing.fill('y');  // 4,096 bytes, no NUL
    Open();
    auto* axis = Find<LimitedPlainTextEdit>("txtAxisBrief");
    EXPECT_EQ(axis->toPlainText(), QString(4096, u'y'));
    axis->setFocus();
    axis->moveCursor(QTextCursor::End);
    QTest::keyClick(axis, Qt::Key_Z);
    EXPECT_EQ(axis->toPlainText(), QString(4096, u'y'));
    QTest::keyClick(axis, Qt::Key_Backspace);
    // The loaded text was one byte over the typing limit. Deleting is still allowed and brings it
    // to 4,095, the most that can be typed.
    EXPECT_EQ(axis->StoredLength(), 4095);
}

// The destination list: about twenty rows that scroll, as wide as its longest map name, its blank
// rows kept in their places (a row's position is what the file stores) and drawn as a muted dash.
TEST_F(EditBtdDialog, TheDestinationListFitsItsNamesAndMarksItsBlankRows) {
    Open();
    ASSERT_EQ(dest_->count(), static_cast<int>(dialog_->Editor().DestinationTexts().size()));
    int blank = -1;
    for (int row = 0; row < dest_->count(); ++row) {
        EXPECT_EQ(dest_->itemText(row).toStdString(),
                  dialog_->Editor().DestinationTexts()[static_cast<std::size_t>(row)]);
        // Remembers the first blank row, whose drawing is checked further down.
        if (blank < 0 && dest_->itemText(row).isEmpty()) blank = row;
    }
    ASSERT_GE(blank, 0) << "the demo's twelve maps leave blank rows before the exit off the map";

    // Slot 2 points to row 43, so the blank row examined below is not the current one.
    ClickRow(2);  // an exit: the destination list is enabled
    ASSERT_TRUE(dest_->isEnabled());
    dest_->showPopup();
    QAbstractItemView* view = dest_->view();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view->window()));
    // Whole rows that fit in the open list. A range is accepted because row height depends on the
    // style and font.
    const int rows = view->viewport()->height() / view->sizeHintForRow(0);
    EXPECT_GE(rows, 18);
    EXPECT_LE(rows, 21);
    for (int row = 0; row < dest_->count(); ++row) {
        EXPECT_LE(view->fontMetrics().horizontalAdvance(dest_->itemText(row)), view->viewport()->width())
            << dest_->itemText(row).toStdString();
    }
    // A blank row draws something (the dash), where an empty text would draw nothing.
    view->scrollTo(view->model()->index(blank, 0));
    // The row has to be scrolled into view first, since a row outside the viewport could not be
    // grabbed from it.
    const QRect rect = view->visualRect(view->model()->index(blank, 0));
    const QImage image = view->viewport()->grab(rect).toImage();
    // The corner pixel stands for the background; a single pixel of another colour is enough to
    // show that something was drawn.
    const QRgb background = image.pixel(0, 0);
    bool drawn = false;
    for (int y = 0; y < image.height() && !drawn; ++y) {
        for (int x = 0; x < image.width() && !drawn; ++x) drawn = image.pixel(x, y) != background;
    }
    EXPECT_TRUE(drawn);
    dest_->hidePopup();

    // A label narrower than its size hint would have its caption cut off.
    for (QLabel* label : dialog_->findChildren<QLabel*>()) {
        EXPECT_GE(label->width(), label->sizeHint().width()) << label->text().toStdString();
    }
}

// Nothing cut off or covered, with the widest entry the destination list can get from a name
// this dialog writes: eight of the widest letter, the extension in capitals as a scan may find it.
TEST_F(EditBtdDialog, NothingIsCutOrCoveredWithTheWidestMapFileName) {
    campaign_.maps[1].fileName = "WWWWWWWW.BTD";
    Open();
    // Makes sure that the wide name, with its capitals, really reached the list; otherwise the
    // layout check below would prove nothing.
    ASSERT_EQ(dest_->itemText(1), "001 WWWWWWWW.BTD");
    EXPECT_EQ(test::CutOrCovered(dialog_.get()), std::vector<std::string>{});
    ClickRow(0);  // an exit to that map
    ASSERT_EQ(dest_->currentIndex(), 1);
    EXPECT_TRUE(dest_->toolTip().isEmpty()) << "a text that fits needs no tooltip";
}

// A map file named by hand may be longer than any box: the closed box shows its start, and the
// whole text in its tooltip, which follows the choice.
TEST_F(EditBtdDialog, ADestinationLongerThanItsBoxIsShownWholeInItsTooltip) {
    campaign_.maps[1].fileName = "The long road to Bellmoor bridge.btd";
    Open();
    const QString longText = dest_->itemText(1);
    // The tooltip matters only if the text does not fit, so the test stops here if a font or style
    // should make it fit after all.
    ASSERT_GT(dest_->fontMetrics().horizontalAdvance(longText), test::TextRoomOf(dest_));
    ClickRow(0);
    ASSERT_EQ(dest_->currentIndex(), 1);
    EXPECT_EQ(dest_->toolTip().toStdString(), longText.toStdString());

    // On its way to entry 2 the keyboard passes the long entry 1 again, so the tooltip must be
    // cleared as well as set.
    Choose(dest_, 2);
    EXPECT_EQ(dest_->currentText(), "002 Carrow.btd");
    EXPECT_TRUE(dest_->toolTip().isEmpty());
}

// --- the tile fields' commit ---

TEST_F(EditBtdDialog, ARefusedTileKeepsTheFocusAndTheSlot) {
    Open();
    // Two characters, so the typing limit lets them in; it is the commit that refuses them,
    // because they are not a number.
    TypeInto(tileX_, "1a");
    ClickRow(3);
    EXPECT_EQ(dialogs_.beeps, 1);
    // The click on row 3 takes the focus from the tile field, which starts the commit. After the
    // refusal the list must still be on slot 0, or the text would end up belonging to another
    // slot.
    EXPECT_EQ(list_->currentRow(), 0);
    EXPECT_TRUE(tileX_->hasFocus());
    // The refused text is left selected, so that the next typing replaces it.
    EXPECT_EQ(tileX_->selectedText(), "1a");
    EXPECT_EQ(dialog_->Editor().Locations()[0].TileX, 62);

    TypeInto(tileX_, "12");
    ClickRow(3);
    EXPECT_EQ(list_->currentRow(), 3);
    EXPECT_EQ(dialog_->Editor().Locations()[0].TileX, 12) << "committed to the slot it was typed for";
    // The field now shows the tile of slot 3, so the commit of 12 came before the slot's values
    // were loaded.
    EXPECT_EQ(tileX_->text(), "20");
}

// Enter presses OK with the focus still in a tile field: the field is committed first, as leaving it
// would, and a refused text keeps the dialog open with nothing written.
class EnterInATileField : public EditBtdDialog, public ::testing::WithParamInterface<const char*> {};

TEST_P(EnterInATileField, CommitsItBeforeSaving) {
    Open();
    // Held as a std::string so that the comparison at the end is by content and not by pointer.
    const std::string name = GetParam();
    QLineEdit* tile = Find<QLineEdit>(GetParam());
    const auto before = test::ReadBytes(MapPath("Ashford.btd"));
    TypeInto(tile, "1a");
    QTest::keyClick(tile, Qt::Key_Return);
    EXPECT_TRUE(dialog_->isVisible());
    // The refusal comes before the question about saving, so no text has been shown.
    EXPECT_TRUE(dialogs_.Texts().empty());
    EXPECT_EQ(dialogs_.beeps, 1);
    EXPECT_TRUE(tile->hasFocus());
    EXPECT_EQ(tile->selectedText(), "1a");
    EXPECT_EQ(test::ReadBytes(MapPath("Ashford.btd")), before);

    TypeInto(tile, "9");
    // The answer must be waiting before Return is pressed, because the question is asked while
    // that key is being handled.
    dialogs_.WillAnswer(Answer::Yes);
    QTest::keyClick(tile, Qt::Key_Return);
    EXPECT_EQ(dialog_->result(), QDialog::Accepted);
    // Decoded from the file on disk rather than taken from the editor, so it proves that the field
    // was committed before the write.
    const VictoryLocation saved = DecodeBtdRecords(test::ReadBytes(MapPath("Ashford.btd"))).Locations[0];
    EXPECT_EQ(name == "txtVLX" ? saved.TileX : saved.TileY, 9);
}

INSTANTIATE_TEST_SUITE_P(BothTiles, EnterInATileField, ::testing::Values("txtVLX", "txtVLY"));

// --- OK and Cancel ---

TEST_F(EditBtdDialog, OkWritesExactlyTheEditsAndTheCheckSeesTheNewExit) {
    Open();
    // The untouched campaign passes the check, so the complaint found at the end comes from the
    // new exit.
    ASSERT_EQ(CheckStrategicData(data_), "");
    const auto before = test::ReadBytes(MapPath("Ashford.btd"));
    ClickRow(6);
    TypeInto(name_, "Road to Juniper");
    Choose(type_, 1);
    Choose(dest_, 9);
    TypeInto(tileX_, "40");
    // This click also takes the focus from the tile field and so commits the 40 typed just before.
    Click(allied_);
    allied_->moveCursor(QTextCursor::End);
    QTest::keyClick(allied_, Qt::Key_Return);
    QTest::keyClicks(allied_, "Go.");
    TypeInto(fileName_, "Ashford2");
    dialogs_.WillAnswer(Answer::Yes);
    Click(ok_);
    ASSERT_EQ(dialog_->result(), QDialog::Accepted) << ::testing::PrintToString(dialogs_.Texts());
    ASSERT_EQ(dialogs_.Texts().size(), 1u);
    EXPECT_NE(dialogs_.Texts()[0].find("The old file " + MapPath("Ashford.btd") + " stays"),
              std::string::npos)
        << "a new name writes a second file, and the question says so";

    // The expected records start from the old file and get just the edits made above. Comparing
    // them whole then shows that no other field changed.
    BtdRecords expected = DecodeBtdRecords(before);
    VictoryLocation& slot = expected.Locations[6];
    StoreFixedText("Road to Juniper", slot.Name);
    // 50 is the stored code of entry 1, "Exit Location"; the drop-down's position is not what the
    // file holds for a type. The destination below is stored as its row, 9.
    slot.TypeCode = 50;
    slot.Destination = 9;
    slot.TileX = 40;
    StoreFixedText("Ashford2", expected.Text.BaseFileName);
    // The Return typed into the box is stored as CR LF. The text is built in a string of its own
    // before it is stored over the array it was read from.
    const std::string allied = TrimAtNull(expected.Text.AlliedBriefing) + "\r\nGo.";
    StoreFixedText(allied, expected.Text.AlliedBriefing);
    const BtdRecords written = DecodeBtdRecords(test::ReadBytes(MapPath("Ashford2.btd")));
    // Compared slot by slot first, so that a failure names the slot; the whole comparison below
    // covers the rest.
    for (std::size_t v = 0; v < 10; ++v)
        EXPECT_EQ(written.Locations[v], expected.Locations[v]) << "slot " << v;
    EXPECT_EQ(TrimAtNull(written.Text.AlliedBriefing), allied);
    EXPECT_EQ(written, expected);
    EXPECT_EQ(test::ReadBytes(MapPath("Ashford.btd")), before);

    // Saving also brings the exit links in the model up to date, without a new scan by the test,
    // and leaves the Dirty flag clear.
    EXPECT_EQ(data_.ExitLinks(0, 6), 9);
    EXPECT_FALSE(data_.Dirty);
    EXPECT_NE(CheckStrategicData(data_).find("BTD link from 000 Ashford.btd to map 009 Juniper.btd via VL6"),
              std::string::npos)
        << CheckStrategicData(data_);
}

TEST_F(EditBtdDialog, OkWithoutEditsGivesBackTheSameFileWhateverItsBriefingsHold) {
    // A text box does not keep these apart: Qt turns the different line breaks into one kind and
    // gives a no-break space back as a plain space. An unedited briefing therefore cannot simply
    // be saved from what the box returns.
    const std::string_view odd =
        "Line\r\n\r\nNo-break\xA0space, tab\t, lone CR\r, lone LF\n, \x81\x9D\xFF end";
    StoreFixedText(odd, campaign_.maps[0].records.Text.AlliedBriefing);
    Open();
    const auto before = test::ReadBytes(MapPath("Ashford.btd"));
    dialogs_.WillAnswer(Answer::Yes);
    Click(ok_);
    ASSERT_EQ(dialog_->result(), QDialog::Accepted);
    EXPECT_TRUE(test::ReadBytes(MapPath("Ashford.btd")) == before);
}

TEST_F(EditBtdDialog, OkLeavesTheDirtyFlagAsItWas) {
    Open();
    // Set after Open, so that loading the campaign cannot affect it. Together with the save test
    // above, which starts with the flag clear, this shows that OK neither sets nor clears it.
    data_.Dirty = true;
    dialogs_.WillAnswer(Answer::Yes);
    Click(ok_);
    ASSERT_EQ(dialog_->result(), QDialog::Accepted);
    EXPECT_TRUE(data_.Dirty);
}

TEST_F(EditBtdDialog, ACharacterTheFileCannotHoldKeepsTheDialogOpen) {
    Open();
    const auto files = test::SnapshotFolder(folder_);
    allied_->moveCursor(QTextCursor::End);
    // Inserted by code, not typed, so that the character is in the box when OK is pressed. The
    // refusal under test is the one made on saving.
    allied_->insertPlainText(QString::fromUtf8("\u6771"));
    Click(ok_);
    EXPECT_TRUE(dialog_->isVisible());
    EXPECT_NE(dialog_->result(), QDialog::Accepted);
    ASSERT_EQ(dialogs_.Messages().size(), 1u);
    EXPECT_NE(dialogs_.Messages()[0].find("Allied Briefing"), std::string::npos) << dialogs_.Messages()[0];
    EXPECT_TRUE(test::SnapshotFolder(folder_) == files);
    // The text is left as it was, so that the user can correct it instead of typing it again.
    EXPECT_TRUE(allied_->toPlainText().endsWith(QString::fromUtf8("\u6771")));
}

TEST_F(EditBtdDialog, CancelAndEscapeWriteNothing) {
    // Each round opens a new dialog over a newly written campaign, so the second way of leaving
    // does not start from the first one's edits.
    for (const bool escape : {false, true}) {
        SCOPED_TRACE(escape ? "Esc" : "Cancel");
        Open();
        const auto files = test::SnapshotFolder(folder_);
        ClickRow(0);
        Choose(type_, 0);
        TypeInto(fileName_, "Other");
        if (escape) {
            QTest::keyClick(fileName_, Qt::Key_Escape);
        } else {
            Click(Find<QPushButton>("CancelButton"));
        }
        EXPECT_EQ(dialog_->result(), QDialog::Rejected);
        EXPECT_FALSE(dialog_->isVisible());
        EXPECT_TRUE(test::SnapshotFolder(folder_) == files);
        // Leaving with unsaved edits asks nothing and reports nothing.
        EXPECT_TRUE(dialogs_.shown.empty());
    }
}

// Discarding needs no commit: a tile field that holds a refused text neither beeps nor keeps the
// dialog open.
TEST_F(EditBtdDialog, CancelEscapeAndTheCloseBoxDiscardARefusedTile) {
    for (const char* way : {"Cancel", "Esc", "close box"}) {
        SCOPED_TRACE(way);
        Open();
        const auto files = test::SnapshotFolder(folder_);
        // The count carries over from one round to the next, so each round compares with its own
        // start.
        const int beeps = dialogs_.beeps;
        TypeInto(tileX_, "1a");
        // The std::string makes this a comparison of characters; two const char pointers would be
        // compared by address.
        if (way == std::string("Cancel")) {
            Click(Find<QPushButton>("CancelButton"));
        } else if (way == std::string("Esc")) {
            QTest::keyClick(tileX_, Qt::Key_Escape);
        } else {
            dialog_->close();
        }
        EXPECT_EQ(dialog_->result(), QDialog::Rejected);
        EXPECT_FALSE(dialog_->isVisible());
        EXPECT_EQ(dialogs_.beeps, beeps);
        EXPECT_TRUE(test::SnapshotFolder(folder_) == files);
    }
}

TEST_F(EditBtdDialog, AMapFileThatCannotBeReadIsReportedAndNotEdited) {
    // Open is not used, because it would build and show a dialog before the read fault is in
    // place.
    folder_ = test::WriteCampaignFixture(campaign_);
    data_.GameFolder = folder_;
    (void)RefreshMapList(data_);
    // Created after the fixture is written and the map list refreshed, so that the fault strikes
    // the dialog's own read and not one of theirs.
    test::FileFaultInjector io(FileOp::Read, 1);
    dlgEditBTD dialog(data_, 0, data_.Roster.Texts(), dialogs_, nullptr);
    // exec must return by itself here. If the dialog opened in spite of the error, the test would
    // hang, as nothing in it closes the dialog.
    EXPECT_EQ(dialog.exec(), QDialog::Rejected);
    ASSERT_EQ(dialogs_.Messages().size(), 1u);
    // rfind with position 0 matches only at the start, so the message must begin with this prefix;
    // the reason after it is left open.
    EXPECT_EQ(dialogs_.Messages()[0].rfind("Error: " + MapPath("Ashford.btd") + ": ", 0), 0u)
        << dialogs_.Messages()[0];
    EXPECT_FALSE(dialog.isVisible());
}

}  // namespace
}  // namespace bw
