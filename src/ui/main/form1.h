#pragma once
// The main window: the map list, the selected map's tile and hotspot, its connections and the arrow
// of the selected connection, and the File and Help menus. The window wires its controls to the
// model; the rules live in field_commit.h, connections.h and the File commands.

#include <memory>

#include <QMainWindow>

#include "commands/file_commands.h"
#include "mapfiles/roster_scan.h"
#include "model/strategic_data.h"
#include "platform/dialogs.h"
#include "platform/install_location.h"
#include "ui/main/field_commit.h"

class QLineEdit;

namespace Ui {
class Form1;
}

namespace bw {

class Form1 : public QMainWindow {
    Q_OBJECT

  public:
    Form1(StrategicData& model, Dialogs& dialogs, InstallLocation& installLocation,
          QWidget* parent = nullptr);
    ~Form1() override;

    // Opens a file chosen outside the window (the program's argument) as File > Open opens its choice.
    void OpenFile(const ChosenFile& chosen);

    // The Edit BTD dialog for the selected map (Edit button, double-click on a map); after it closes,
    // however it closed, the map files are scanned again and the first map is selected.
    void OpenMapFileEditor();

    // Scans the map files again and refills the lists, selecting the first map.
    void RefreshMapList();

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    // Refills the map list, the connection list and the arrow selector after a scan, enables Edit,
    // selects the first map, and then shows what the scan found wrong.
    void ShowMapList(const ScanReport& report);

    // Puts a list or the arrow selector on position from code (-1 for none) and runs its selection
    // handler once, at once, also when the position does not change.
    template <typename Control>
    void SelectFromCode(Control* control, int position, void (Form1::*handler)());

    void lstMaps_Click();
    void lstMaps_DblClick();
    void cmdEditBTD_Click();
    void lstConnections_Click();
    void cboArrows_Click();
    void cmdAddConnection_Click();
    void cmdDeleteConnection_Click();

    // The field commits: true lets the focus go.
    bool txtMapLeft_Validate();
    bool txtMapTop_Validate();
    bool txtMapWidth_Validate();
    bool txtMapHeight_Validate();
    bool txtMapCenterX_Validate();
    bool txtMapCenterY_Validate();
    bool txtArrowLeft_Validate();
    bool txtArrowTop_Validate();
    bool txtArrowWidth_Validate();
    bool txtArrowHeight_Validate();
    bool Validate(QLineEdit* edit, NumericField field);

    void mnuFile_Click();  // the File menu is about to open: which saves are available
    void mnuFileOpen_Click();
    void mnuFileSavePatch_Click();
    void mnuFileSave_Click();
    void mnuHelpBasic_Click();
    void mnuHelpAbout_Click();

    void ShowArrow(int arrow);  // -1: no arrow, empty fields
    int SelectedMap() const;    // -1 when none
    int SelectedDestination() const;

    std::unique_ptr<Ui::Form1> ui;
    StrategicData& data_;
    Dialogs& dialogs_;
    FileCommands commands_;
    // True only while a connection's arrow is put into the arrow selector, so that the arrow's
    // selection handler knows the choice came from the program.
    bool ShowingConnection = false;
};

}  // namespace bw
