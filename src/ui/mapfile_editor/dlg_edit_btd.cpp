// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/mapfile_editor/dlg_edit_btd.h"

#include <QSignalBlocker>

#include "platform/qt/field_commit_guard.h"
#include "platform/qt/form_look.h"
#include "platform/qt/qt_text.h"
#include "platform/qt/typing_limits.h"
#include "ui_dlgEditBTD.h"

namespace bw {

namespace {

// A briefing field's text for the editor: its line breaks as "\n", every other character as it is
// (toPlainText would turn a no-break space into a blank).
std::string BriefingText(const QPlainTextEdit* field) {
    QString text = field->document()->toRawText();
    text.replace(QChar::ParagraphSeparator, u'\n');
    text.replace(QChar::LineSeparator, u'\n');
    return ToUtf8(text);
}

}  // namespace

dlgEditBTD::dlgEditBTD(StrategicData& strategicData, int mapPosition,
                       const std::vector<std::string>& mapListTexts, Dialogs& dialogs, QWidget* owner)
    : QDialog(owner),
      ui_(std::make_unique<Ui::dlgEditBTD>()),
      dialogs_(dialogs),
      editor_(strategicData.ExitLinks, dialogs) {
    ui_->setupUi(this);
    setFixedSize(size());
    UseFormFont(this);
    UseNarrowDropDown(ui_->cboVLType);
    UseNarrowDropDown(ui_->cboVLDest);
    ShowBlankRowsAsDashes(ui_->cboVLDest);
    ShowLongChoiceInTooltip(ui_->cboVLDest);
    FitLabelsToText(this);
    for (QLineEdit* field : {ui_->txtVLName, ui_->txtVLX, ui_->txtVLY, ui_->txtFileName})
        ShowStartOfLongText(field);

    const auto beep = [this] { dialogs_.Beep(); };
    LimitTyping(ui_->txtFileName, kBaseFileNameTypingLimit, beep);
    LimitTyping(ui_->txtVLName, kVictoryLocationNameTypingLimit, beep);
    LimitTyping(ui_->txtVLX, kTileTypingLimit, beep);
    LimitTyping(ui_->txtVLY, kTileTypingLimit, beep);
    for (LimitedPlainTextEdit* briefing : {ui_->txtAlliedBrief, ui_->txtAxisBrief}) {
        briefing->SetTypingLimit(kBriefingTypingLimit);
        briefing->SetRefusedHandler(beep);
    }

    connect(ui_->lstVLs, &QListWidget::currentRowChanged, this, &dlgEditBTD::lstVLs_Click);
    connect(ui_->txtVLName, &QLineEdit::textEdited, this, &dlgEditBTD::txtVLName_Change);
    connect(ui_->cboVLType, &QComboBox::activated, this, &dlgEditBTD::cboVLType_Click);
    connect(ui_->cboVLDest, &QComboBox::activated, this, &dlgEditBTD::cboVLDest_Click);
    connect(ui_->OKButton, &QPushButton::clicked, this, &dlgEditBTD::OKButton_Click);
    connect(ui_->CancelButton, &QPushButton::clicked, this, &dlgEditBTD::reject);
    connect(ui_->cmdHelp, &QPushButton::clicked, this, &dlgEditBTD::cmdHelp_Click);
    GuardField(ui_->txtVLX, [this] { return txtVLX_Validate(); });
    GuardField(ui_->txtVLY, [this] { return txtVLY_Validate(); });
    // Cancel discards the working copy, so a click on it must not wait for a tile field's commit,
    // which the guard runs for a click that moves the focus: it takes the focus by Tab only.
    ui_->CancelButton->setFocusPolicy(Qt::TabFocus);

    const std::size_t position = static_cast<std::size_t>(mapPosition);
    const std::string entry = position < mapListTexts.size() ? mapListTexts[position] : std::string();
    if (Status loaded = editor_.LoadBtd(strategicData.GameFolder, mapPosition, entry, mapListTexts);
        !loaded) {
        loadError_ = loaded.error();
    }
    Form_Load();
    ui_->OKButton->setFocus();
}

dlgEditBTD::~dlgEditBTD() = default;

int dlgEditBTD::exec() {
    if (loadError_) {
        dialogs_.ShowMessage("Error: " + loadError_->Text());
        return QDialog::Rejected;
    }
    return QDialog::exec();
}

void dlgEditBTD::Form_Load() {
    for (const std::string& text : BtdEditor::TypeTexts()) ui_->cboVLType->addItem(ToQString(text));
    for (const std::string& text : editor_.DestinationTexts()) ui_->cboVLDest->addItem(ToQString(text));
    ui_->txtFileName->setText(ToQString(editor_.FileNameText()));
    ui_->txtAlliedBrief->setPlainText(ToQString(editor_.AlliedBriefText()));
    ui_->txtAxisBrief->setPlainText(ToQString(editor_.AxisBriefText()));

    // The editor's LoadBtd has listed the slots and selected slot 0.
    const QSignalBlocker blocker(ui_->lstVLs);
    for (const std::string& text : editor_.SlotTexts()) ui_->lstVLs->addItem(ToQString(text));
    ui_->lstVLs->setCurrentRow(editor_.SelectedSlot());
    ShowSelectedVL();
}

void dlgEditBTD::ShowSelectedVL() {
    const VictoryLocationView view = editor_.ShownSlot();
    ui_->txtVLName->setText(ToQString(view.name));
    ui_->txtVLX->setText(ToQString(view.tileX));
    ui_->txtVLY->setText(ToQString(view.tileY));
    ui_->cboVLType->setCurrentIndex(view.typePosition);
    ShowDestination();
}

void dlgEditBTD::ShowDestination() {
    const VictoryLocationView view = editor_.ShownSlot();
    ui_->cboVLDest->setEnabled(view.destinationEnabled);
    ui_->cboVLDest->setCurrentIndex(view.destinationPosition);
}

void dlgEditBTD::lstVLs_Click(int row) {
    if (row < 0) return;
    editor_.SelectVL(row);
    ShowSelectedVL();
}

void dlgEditBTD::txtVLName_Change(const QString& text) {
    editor_.SetVLName(ToUtf8(text));
    const int slot = editor_.SelectedSlot();
    ui_->lstVLs->item(slot)->setText(ToQString(editor_.SlotTexts()[static_cast<std::size_t>(slot)]));
}

bool dlgEditBTD::txtVLX_Validate() {
    if (editor_.CommitVLX(ToUtf8(ui_->txtVLX->text()))) return true;
    ui_->txtVLX->selectAll();
    return false;
}

bool dlgEditBTD::txtVLY_Validate() {
    if (editor_.CommitVLY(ToUtf8(ui_->txtVLY->text()))) return true;
    ui_->txtVLY->selectAll();
    return false;
}

void dlgEditBTD::cboVLType_Click(int position) {
    editor_.ChooseVLType(position);
    ShowDestination();
}

void dlgEditBTD::cboVLDest_Click(int position) { editor_.ChooseVLDest(position); }

void dlgEditBTD::OKButton_Click() {
    // Enter presses the default button without moving the focus, so a tile field that
    // still has it is committed here exactly as leaving it would; a refused text keeps the dialog
    // open, its text selected and the focus in the field. The other fields are read as they stand.
    if (focusWidget() == ui_->txtVLX && !txtVLX_Validate()) return;
    if (focusWidget() == ui_->txtVLY && !txtVLY_Validate()) return;
    const SaveOutcome outcome = editor_.SaveBtd(
        ToUtf8(ui_->txtFileName->text()), BriefingText(ui_->txtAlliedBrief), BriefingText(ui_->txtAxisBrief));
    if (outcome == SaveOutcome::Saved) accept();
}

void dlgEditBTD::cmdHelp_Click() { dialogs_.ShowMessage("Help text"); }

}  // namespace bw
