// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Link Maps: the modal dialog that links two maps in one step. It shows the proposal for the two maps
// (the arrow of each direction and its rectangle, the victory location of each map that becomes the
// exit to the other, its name and tile), lets the user change every part of it, and says what OK
// will write or why it cannot. It changes nothing itself: after OK the window applies Plan().

#include <array>
#include <optional>

#include <QDialog>

#include "model/strategic_data.h"
#include "platform/dialogs.h"
#include "ui/link/link_planner.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace bw {

class dlgLinkMaps : public QDialog {
    Q_OBJECT

  public:
    // a: the map selected in the main window (first in the dialog); b: the other map, -1 to let the
    // user choose it.
    dlgLinkMaps(const StrategicData& model, Dialogs& dialogs, int a, int b, QWidget* owner);

    // The choice shown, and what it makes; the plan is there only while OK is enabled.
    const LinkChoice& Choice() const { return choice_; }
    const std::optional<LinkEdit>& Plan() const { return plan_; }

  private:
    // The controls of one direction: its arrow, and the exit in the map it starts from.
    struct Direction {
        QLabel* title = nullptr;
        QComboBox* arrow = nullptr;
        std::array<QLineEdit*, 4> rect{};  // Left, Top, Width, Height
        QLabel* exitTitle = nullptr;
        QComboBox* slot = nullptr;
        QLineEdit* name = nullptr;
        QLineEdit* tileX = nullptr;
        QLineEdit* tileY = nullptr;
    };

    void BuildDirection(Direction& d, const char* suffix);
    void cboMap_Click();
    void cboArrow_Click(bool back);
    void cboSlot_Click(bool back);
    void Field_Change();

    // Proposes afresh for the two maps chosen.
    void Propose();
    // Shows the choice in the controls (nothing is re-planned while they are filled).
    void ShowChoice();
    // Reads the controls into the choice and plans it: the text of what OK writes, and OK's state.
    void Replan();

    const StrategicData& data_;
    Dialogs& dialogs_;
    MapFileCache files_;
    LinkChoice choice_;
    std::optional<LinkEdit> plan_;
    QString refusal_;
    QString proposalRefusal_;  // the two maps cannot be linked, whatever is chosen for them
    // Whether the user picked the arrow of each direction (index: back) since the proposal.
    std::array<bool, 2> arrowPicked_{};
    bool showing_ = false;

    QComboBox* cboMapA_ = nullptr;
    QComboBox* cboMapB_ = nullptr;
    Direction forward_;
    Direction back_;
    QPlainTextEdit* txtWrites_ = nullptr;
    QPushButton* OKButton_ = nullptr;
};

}  // namespace bw
