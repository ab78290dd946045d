// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Edit BTD dialog: the victory locations, base file name and briefings of one map file. The
// dialog only wires its controls to a BtdEditor, which holds the working copy and does the work.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QDialog>

#include "model/strategic_data.h"
#include "platform/dialogs.h"
#include "platform/result.h"
#include "ui/mapfile_editor/btd_editor.h"

namespace Ui {
class dlgEditBTD;
}

namespace bw {

class dlgEditBTD : public QDialog {
    Q_OBJECT
  public:
    // A dialog over `owner` for the map at `mapPosition` of the main map list, whose texts are
    // `mapListTexts` (the list position is the map's index, and the entry's text names its file).
    // Construction loads the map file from strategicData.GameFolder's Maps folder. exec() then shows the
    // dialog modally and gives Accepted when OK wrote the file, which also set the map's row of
    // strategicData.ExitLinks; any other close writes nothing. Dirty is never touched. When the file
    // exists but cannot be read, exec() shows "Error: " and the reason and gives Rejected
    // without showing the dialog. The caller rescans the Maps folder after every exec().
    dlgEditBTD(StrategicData& strategicData, int mapPosition, const std::vector<std::string>& mapListTexts,
               Dialogs& dialogs, QWidget* owner);
    ~dlgEditBTD() override;

    int exec() override;

    const BtdEditor& Editor() const { return editor_; }

  private:
    void Form_Load();
    // Puts what the editor reports for the selected slot into the controls, with no handler run.
    void ShowSelectedVL();
    void ShowDestination();
    void lstVLs_Click(int row);
    void txtVLName_Change(const QString& text);
    bool txtVLX_Validate();
    bool txtVLY_Validate();
    void cboVLType_Click(int position);
    void cboVLDest_Click(int position);
    void OKButton_Click();
    void cmdHelp_Click();

    std::unique_ptr<Ui::dlgEditBTD> ui_;
    Dialogs& dialogs_;
    BtdEditor editor_;
    std::optional<Error> loadError_;
};

}  // namespace bw
