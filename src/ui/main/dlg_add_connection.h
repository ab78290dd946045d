// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Add Connection: the modal dialog in which the user picks the destination of a new connection from
// the selected map. It keeps no state between openings.

#include <memory>

#include <QDialog>

#include "model/strategic_data.h"
#include "platform/dialogs.h"

namespace Ui {
class dlgAddConnection;
}

namespace bw {

class dlgAddConnection : public QDialog {
    Q_OBJECT

  public:
    // source: the map selected in the main window (its list position), the connection's origin.
    dlgAddConnection(StrategicData& model, Dialogs& dialogs, int source, QWidget* owner);
    ~dlgAddConnection() override;

  private:
    void Form_Load();
    void OKButton_Click();
    void CancelButton_Click();

    std::unique_ptr<Ui::dlgAddConnection> ui;
    StrategicData& data_;
    Dialogs& dialogs_;
    int source_;
};

}  // namespace bw
