// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Add Connection: the modal dialog in which the user picks the destination of a new connection from
// the selected map. It changes nothing itself: it reports the choice, and the main window enters the
// connection as it makes every other edit. It keeps no state between openings.

#include <memory>
#include <optional>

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
    // roster: the main map list's texts, listed in the same order; source: the map selected in the main
    // window (its list position), the connection's origin.
    dlgAddConnection(const MapRoster& roster, Dialogs& dialogs, int source, QWidget* owner);
    ~dlgAddConnection() override;

    // The destination chosen with OK: a map list position other than the source. Nothing before OK,
    // nor after Cancel or the close box.
    std::optional<int> Destination() const { return destination_; }

  private:
    void Form_Load();
    void OKButton_Click();
    void CancelButton_Click();

    std::unique_ptr<Ui::dlgAddConnection> ui;
    const MapRoster& roster_;
    Dialogs& dialogs_;
    int source_;
    std::optional<int> destination_;
};

}  // namespace bw
