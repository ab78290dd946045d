// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/main/dlg_add_connection.h"

#include "platform/qt/form_look.h"
#include "platform/qt/qt_text.h"
#include "ui/main/connections.h"
#include "ui_dlgAddConnection.h"

namespace bw {

// Fills a drop-down with the roster's texts and turns the user's pick into a destination or a
// refusal. A row's index is taken as the map list position, so the rows must stay in roster order.
// Both refusals return with the dialog still open for another pick.
dlgAddConnection::dlgAddConnection(const MapRoster& roster, Dialogs& dialogs, int source, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                         Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      ui(std::make_unique<Ui::dlgAddConnection>()),
      roster_(roster),
      dialogs_(dialogs),
      source_(source) {
    ui->setupUi(this);
    UseFormFont(this);
    UseShortDropDownList(ui->cboLstMaps);
    FitLabelsToText(this);
    connect(ui->OKButton, &QPushButton::clicked, this, &dlgAddConnection::OKButton_Click);
    connect(ui->CancelButton, &QPushButton::clicked, this, &dlgAddConnection::CancelButton_Click);
    Form_Load();
    ui->OKButton->setFocus();
}

// Defined here because unique_ptr needs the complete Ui::dlgAddConnection to delete it.
dlgAddConnection::~dlgAddConnection() = default;

void dlgAddConnection::Form_Load() {
    for (const std::string& text : roster_.Texts()) ui->cboLstMaps->addItem(ToQString(text));
    // Adding the first item selects it; -1 undoes that, so OK cannot take a map nobody picked.
    ui->cboLstMaps->setCurrentIndex(-1);
}

void dlgAddConnection::OKButton_Click() {
    const int destination = ui->cboLstMaps->currentIndex();
    if (destination < 0) {
        // No destination chosen yet: there is no cell to write.
        dialogs_.Beep();
        return;
    }
    if (destination == source_) {
        dialogs_.ShowMessage(kSelfLinkMessage);
        return;
    }
    // Stored before accept() ends exec(), after which the caller reads it.
    destination_ = destination;
    accept();
}

void dlgAddConnection::CancelButton_Click() { reject(); }

}  // namespace bw
