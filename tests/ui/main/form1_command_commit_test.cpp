// SPDX-License-Identifier: GPL-3.0-or-later
// Every command that reads, writes or replaces the tables first commits the field that has the
// focus, exactly as leaving the field would: a typed value is never saved stale, discarded without a
// question or lost, and a refused text stops the command with nothing else happening.

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include "main_window_fixture.h"
#include "model/table_blocks.h"
#include "ui/main/field_commit.h"

namespace bw::test {
namespace {

// What shows that a command ran with the typed value, beyond the model holding it.
enum class Outcome { PatchSaved, ExeSaved, AsksDiscard, AsksQuit, AsksDelete, AsksUnlink };

class CommandsCommitTheFocusedField;

// A command run from the keyboard, the menu, a button or the close box.
struct Command {
    const char* name;
    void (*run)(CommandsCommitTheFocusedField&);
    Outcome outcome;
};

// The two kinds of field: one of the selected map's and one of the shown arrow's.
struct FieldKind {
    const char* name;
    NumericField field;
};

void PrintTo(const Command& command, std::ostream* out) { *out << command.name; }
void PrintTo(const FieldKind& kind, std::ostream* out) { *out << kind.name; }

class CommandsCommitTheFocusedField : public MainWindowTest,
                                      public ::testing::WithParamInterface<std::tuple<Command, FieldKind>> {
  public:
    void Menu(const char* menu, const char* entry) { EXPECT_TRUE(ChooseMenu(menu, entry)) << entry; }
    void Press(const char* button) { Click(Button(button)); }
    void CtrlS() { QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier); }
    void CloseBox() { EXPECT_FALSE(window_->close()); }

  protected:
    std::string PatchPath() const { return JoinPath(folder_, "typed.bwp"); }
    // The answers a run needs to go through to its end, the question answered No.
    void Script(Outcome outcome) {
        switch (outcome) {
            case Outcome::PatchSaved:
                dialogs_.WillChoose(ChosenFile{PatchPath(), "typed.bwp"});
                break;
            case Outcome::ExeSaved:
                dialogs_.WillAnswer(Answer::Yes);
                break;
            case Outcome::AsksDiscard:
                dialogs_.WillChoose(ChosenFile{ExePath(), "CC4.EXE"});
                dialogs_.WillAnswer(Answer::No);
                break;
            case Outcome::AsksQuit:
            case Outcome::AsksDelete:
            case Outcome::AsksUnlink:
                dialogs_.WillAnswer(Answer::No);
                break;
        }
    }
    // The table as the file the command wrote holds it.
    StrategicData Saved(Outcome outcome) const {
        StrategicData saved;
        if (outcome == Outcome::PatchSaved) {
            EXPECT_TRUE(ReadPatchFile(saved, PatchPath()).ok());
        } else {
            ExeTables tables;
            EXPECT_TRUE(ReadExeTablesFrom(ExePath(), tables).ok());
            AssignTables(saved, tables);
        }
        return saved;
    }
    int Entry(NumericField field) const { return IsArrowField(field) ? Arrows()->currentIndex() : 0; }
};

const Command kCommands[] = {
    {"SavePatchByCtrlS", [](CommandsCommitTheFocusedField& t) { t.CtrlS(); }, Outcome::PatchSaved},
    {"SavePatchByMenu", [](CommandsCommitTheFocusedField& t) { t.Menu("mnuFile", "mnuFileSavePatch"); },
     Outcome::PatchSaved},
    {"SaveExeByMenu", [](CommandsCommitTheFocusedField& t) { t.Menu("mnuFile", "mnuFileSave"); },
     Outcome::ExeSaved},
    {"OpenByMenu", [](CommandsCommitTheFocusedField& t) { t.Menu("mnuFile", "mnuFileOpen"); },
     Outcome::AsksDiscard},
    {"ExitByMenu", [](CommandsCommitTheFocusedField& t) { t.Menu("mnuFile", "mnuFileExit"); },
     Outcome::AsksQuit},
    {"CloseBox", [](CommandsCommitTheFocusedField& t) { t.CloseBox(); }, Outcome::AsksQuit},
    {"DeleteConnection", [](CommandsCommitTheFocusedField& t) { t.Press("cmdDeleteConnection"); },
     Outcome::AsksDelete},
    {"UnlinkByMenu", [](CommandsCommitTheFocusedField& t) { t.Menu("mnuEdit", "mnuEditUnlinkMaps"); },
     Outcome::AsksUnlink},
};

constexpr FieldKind kFieldKinds[] = {{"txtMapCenterX", NumericField::MapCenterX},
                                     {"txtArrowTop", NumericField::ArrowTop}};

TEST_P(CommandsCommitTheFocusedField, ATypedValueIsCommittedBeforeTheCommandRuns) {
    const auto& [command, kind] = GetParam();
    OpenCampaign(BuildDemoCampaign());
    const int entry = Entry(kind.field);
    ASSERT_GE(entry, 0);
    TypeInto(Field(kind.name), "412");

    Script(command.outcome);
    command.run(*this);

    EXPECT_EQ(ValueOf(data_, kind.field, entry), 412);
    EXPECT_EQ(dialogs_.beeps, 0);
    const std::vector<std::string> texts = dialogs_.Texts();
    if (command.outcome != Outcome::PatchSaved) {
        ASSERT_FALSE(texts.empty()) << "the command asked nothing";
    }
    switch (command.outcome) {
        case Outcome::PatchSaved:
        case Outcome::ExeSaved: {
            StrategicData saved = Saved(command.outcome);
            EXPECT_EQ(ValueOf(saved, kind.field, entry), 412) << "the file holds the typed value";
            EXPECT_FALSE(data_.Dirty) << "what was saved is what is shown";
            break;
        }
        case Outcome::AsksDiscard:
            EXPECT_EQ(texts.back(), "Discard unsaved changes and open " + ExePath() + "?");
            break;
        case Outcome::AsksQuit:
            EXPECT_EQ(texts.back(), "Quit without saving changes?");
            EXPECT_TRUE(window_->isVisible());
            break;
        case Outcome::AsksDelete:
            EXPECT_EQ(texts.back().rfind("Are you sure you want to delete the connection", 0), 0u);
            break;
        case Outcome::AsksUnlink:
            EXPECT_EQ(texts.back().rfind("Unlink 000 Ashford.btd", 0), 0u) << texts.back();
            break;
    }
    // A button takes the focus when it is clicked; a menu, a shortcut and the close box do not.
    if (command.outcome != Outcome::AsksDelete) {
        EXPECT_TRUE(Field(kind.name)->hasFocus()) << "the command leaves the focus in the field";
    }
}

TEST_P(CommandsCommitTheFocusedField, ARefusedTextStopsTheCommandWithNothingElseHappening) {
    const auto& [command, kind] = GetParam();
    OpenCampaign(BuildDemoCampaign());
    const std::vector<std::uint8_t> exe = ReadBytes(ExePath());
    const ExeTables tables = TablesOf(data_);
    QLineEdit* field = Field(kind.name);
    TypeInto(field, "12a");

    {
        const NoModalDialog noDialog;
        command.run(*this);
        QCoreApplication::processEvents();
    }

    EXPECT_EQ(dialogs_.beeps, 1);
    EXPECT_TRUE(dialogs_.shown.empty()) << "no question, no message, no file dialog";
    EXPECT_TRUE(window_->isVisible());
    EXPECT_TRUE(field->hasFocus());
    EXPECT_EQ(field->text(), "12a");
    EXPECT_EQ(field->selectedText(), "12a");
    EXPECT_EQ(TablesOf(data_), tables);
    EXPECT_FALSE(data_.Dirty);
    EXPECT_EQ(ReadBytes(ExePath()), exe);
    EXPECT_FALSE(PathExists(PatchPath()));
}

INSTANTIATE_TEST_SUITE_P(EveryCommandAndFieldKind, CommandsCommitTheFocusedField,
                         ::testing::Combine(::testing::ValuesIn(kCommands), ::testing::ValuesIn(kFieldKinds)),
                         [](const auto& test) {
                             return std::string(std::get<0>(test.param).name) + "_" +
                                    std::get<1>(test.param).name;
                         });

using FieldsAndTheHistory = MainWindowTest;

// Undo and Redo commit first too: the typed value becomes the step that Undo then takes back.
TEST_F(FieldsAndTheHistory, UndoCommitsTheTypedValueAsAStepAndTakesItBack) {
    const Campaign campaign = BuildDemoCampaign();
    OpenCampaign(campaign);
    TypeInto(Field("txtMapTop"), "9");
    PressTab(Field("txtMapTop"));
    TypeInto(Field("txtMapCenterX"), "412");

    ASSERT_TRUE(ChooseMenu("mnuEdit", "mnuEditUndo"));
    EXPECT_EQ(data_.Hotspots[0].X, campaign.tables.Hotspots[0].X);
    EXPECT_EQ(data_.StrMap[0].Top, 9) << "only the typed value's step was taken back";
    EXPECT_EQ(Field("txtMapCenterX")->text(), QString::number(campaign.tables.Hotspots[0].X));
    ASSERT_TRUE(ChooseMenu("mnuEdit", "mnuEditRedo"));
    EXPECT_EQ(data_.Hotspots[0].X, 412);

    TypeInto(Field("txtMapCenterX"), "4x");
    const ExeTables tables = TablesOf(data_);
    ASSERT_TRUE(ChooseMenu("mnuEdit", "mnuEditUndo"));
    EXPECT_EQ(dialogs_.beeps, 1);
    EXPECT_EQ(TablesOf(data_), tables) << "a refused text stops the undo";
    EXPECT_EQ(Field("txtMapCenterX")->selectedText(), "4x");
    EXPECT_TRUE(Field("txtMapCenterX")->hasFocus());
}

TEST_F(FieldsAndTheHistory, TheButtonsAndADoubleClickCommitBeforeTheyAct) {
    OpenCampaign(BuildDemoCampaign());
    {
        TypeInto(Field("txtMapLeft"), "31");
        const CancelModalDialogs cancel;
        Click(Button("cmdAddConnection"));
    }
    Reactivate();
    EXPECT_EQ(data_.StrMap[0].Left, 31);
    {
        TypeInto(Field("txtMapLeft"), "32");
        const CancelModalDialogs cancel;
        Click(Button("cmdEditBTD"));
    }
    Reactivate();
    EXPECT_EQ(data_.StrMap[0].Left, 32);
}

// A menu opened and closed again without a command takes nothing from the field.
TEST_F(FieldsAndTheHistory, AMenuOpenedAndClosedCommitsNothing) {
    const Campaign campaign = BuildDemoCampaign();
    OpenCampaign(campaign);
    for (const char* text : {"412", "12a"}) {
        TypeInto(Field("txtMapCenterX"), text);
        QMenuBar* bar = window_->menuBar();
        auto* menu = window_->findChild<QMenu*>("mnuFile");
        Click(bar, bar->actionGeometry(menu->menuAction()).center());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
        QTest::keyClick(menu, Qt::Key_Escape);
        QTest::keyClick(bar, Qt::Key_Escape);
        EXPECT_EQ(TablesOf(data_), campaign.tables) << text;
        EXPECT_FALSE(data_.Dirty);
        EXPECT_EQ(dialogs_.beeps, 0);
        EXPECT_EQ(Field("txtMapCenterX")->text(), text);
    }
}

}  // namespace
}  // namespace bw::test
