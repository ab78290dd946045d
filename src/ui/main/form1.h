// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main window: the map list, the selected map's tile and hotspot, its connections and the arrow
// of the selected connection, and the File, Edit, View and Help menus. The window wires its controls
// to the model; the rules live in field_commit.h, connections.h and the File commands.
//
// Every edit of the four tables goes through RecordEdit, which keeps it on the Edit menu's history.
// The Strategic Map, Problems and Unsaved Changes windows (View menu) select and edit only through
// this window, their CampaignHost, so that their clicks and drags run this window's own handlers and
// field commits.

#include <functional>
#include <memory>

#include <QMainWindow>
#include <QPointer>
#include <QTimer>
#include <QUndoStack>

#include "commands/file_commands.h"
#include "mapfiles/roster_scan.h"
#include "model/strategic_data.h"
#include "platform/dialogs.h"
#include "platform/install_location.h"
#include "ui/link/link_edit.h"
#include "ui/main/field_commit.h"
#include "ui/main/unsaved_keeper.h"
#include "ui/strategic_map/campaign_host.h"

class QLineEdit;

namespace Ui {
class Form1;
}

namespace bw {

class ChangesWindow;
class ProblemsWindow;
class StrategicMapWindow;

class Form1 : public QMainWindow, private CampaignHost {
    Q_OBJECT

  public:
    // settingsFile: the program's settings file, which keeps File > Open Recent's list; empty for
    // no list.
    Form1(StrategicData& model, Dialogs& dialogs, InstallLocation& installLocation, std::string settingsFile,
          QWidget* parent = nullptr);
    ~Form1() override;

    // Opens a file chosen outside the window (the program's argument) as File > Open opens its choice.
    // fromOtherWindow: it was dropped on one of the View menu's windows (see CommitFocusedField).
    void OpenFile(const ChosenFile& chosen, bool fromOtherWindow = false);

    // Offers back the unsaved changes that a run which did not close left (see UnsavedKeeper). On Yes
    // their file is opened and the changes are made again, as one step of the history, unsaved; on No
    // they are dropped. True when they were restored. A file that cannot be opened keeps them for the
    // next start.
    bool OfferUnsavedChanges();

    // The Edit BTD dialog for the selected map (Edit button, double-click on a map); after it closes,
    // however it closed, the map files are scanned again and the first map is selected.
    void OpenMapFileEditor();

    // Scans the map files again and refills the lists, selecting the first map. The scan's warnings
    // are shown unless they are the ones the last scan showed.
    void RefreshMapList();

  signals:
    // The model changed: a table edit, an undo or redo, an Open or a scan of the map files.
    void ModelChanged();
    // The map list was filled anew, after an Open or a scan of the map files (just before the
    // ModelChanged of it): what a window kept of the maps listed before no longer names them.
    void MapListRefilled();
    // The selected map, connection or shown arrow changed: once for each selection, however many
    // of the nested handlers it ran.
    void SelectionChanged();

  protected:
    void closeEvent(QCloseEvent* event) override;
    // A CC4.EXE or patch file dropped on the window, or on one of the View menu's windows, is opened
    // as File > Open opens it.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // Refills the map list, the connection list and the arrow selector after a scan, enables Edit and
    // the Edit menu's Link Maps and Unlink Maps, selects the first map, and then shows what the scan
    // found wrong (unless told not to). The report is kept, so that a rescan that finds the same
    // again need not say it again.
    void ShowMapList(const ScanReport& report, bool warn = true);

    // Puts a list or the arrow selector on position from code (-1 for none) and runs its selection
    // handler once, at once, also when the position does not change.
    template <typename Control>
    void SelectFromCode(Control* control, int position, void (Form1::*handler)());

    // Map selection, in its two parts that an undo or redo also shows: the map's six numbers, and its
    // connection list (filled, nothing selected).
    void ShowMapFields(int map);
    void FillConnectionList(int map);
    int ConnectionRow(int destination) const;  // -1 when the list does not hold it

    // Held by each selection handler: the outermost one's end emits SelectionChanged, once.
    class SelectionNotice {
      public:
        explicit SelectionNotice(Form1& form) : form_(form) { ++form_.selecting_; }
        ~SelectionNotice();
        SelectionNotice(const SelectionNotice&) = delete;
        SelectionNotice& operator=(const SelectionNotice&) = delete;

      private:
        Form1& form_;
    };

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
    QLineEdit* FieldFor(NumericField field) const;

    // What a step of the history changed, shown again after its undo or redo: a map (a list
    // position), its connection to destination, an arrow; -1 where the step names none.
    struct StepTarget {
        int map = -1;
        int destination = -1;
        int arrow = -1;
    };
    // Runs an edit of the tables and keeps what it changed as one step of the history, named what
    // (nothing when it changed no cell). Edits run inside another's record belong to that one's step.
    void RecordEdit(const QString& what, const StepTarget& target, const std::function<void()>& edit);
    // After an undo or redo: selects what the step changed, as a click in the window would but
    // without the message of a map that has no connection, and shows it as it is now. An arrow's
    // step selects a connection that uses the arrow (the selected map's own first), or shows the
    // arrow alone.
    void ShowAfterStep(const StepTarget& target);
    // Edit > Undo and Redo, with the step's name shown in the status line afterwards.
    void RunStep(bool undo);
    // A map as step names write it: its list text ("003 Carrow.btd").
    QString MapText(int map) const;
    // A connection as step names write it: "003 Carrow.btd → 005 Fenwick.btd".
    QString ConnectionText(int from, int to) const;
    // Commits the numeric field that has the focus in this window, exactly as a click on another
    // control of the window would (the same beep, the same step of the history); false when it
    // refuses its text, which is then selected with the focus kept in it. Every command that reads,
    // writes or replaces the tables calls this first and does nothing when it gives false, so that
    // no command works on the tables while a typed value still waits in a field.
    // A command from one of the View menu's windows (fromOtherWindow, or another window is
    // active) that a field refuses raises this window with the field focused and its text selected,
    // and says why in the other windows' status lines.
    bool CommitFocusedField(bool fromOtherWindow = false);
    void ShowRefusal(QLineEdit* edit, NumericField field);

    // CampaignHost, for the View menu's windows.
    const StrategicData& Data() const override { return data_; }
    const ExeTables& SavedTables() const override { return savedTables_; }
    int SelectedMap() const override;  // -1 when none
    int SelectedDestination() const override;
    int ShownArrow() const override;
    const std::vector<std::string>& UnreadMapFiles() const override { return lastScan_.unreadable; }
    bool Pick(const MapPick& pick) override;
    bool CommitField() override { return CommitFocusedField(/*fromOtherWindow=*/true); }
    void CommitMove(const Move& move) override;

    void mnuFile_Click();  // the File menu is about to open: which saves are available
    void mnuFileOpen_Click();
    // After an Open that replaced the tables: a fresh history, the lists filled, the file first in
    // the recent list, the title.
    void ShowOpened(const ScanReport& report);
    // File > Open Recent: opens the file as File > Open opens its choice; a file that is gone is
    // taken off the list with a message.
    void OpenRecent(const std::string& path);
    void FillRecentMenu(const std::vector<std::string>& files);
    // The title names the opened file, with the modified marker while something is unsaved.
    void ShowFileState();
    // After a save that left nothing unsaved: the history's clean state, and the tables the unsaved
    // changes are counted against.
    void MarkSaved();
    void mnuFileSavePatch_Click();
    void mnuFileSave_Click();
    void mnuEditUndo_Click() { RunStep(true); }
    void mnuEditRedo_Click() { RunStep(false); }
    void mnuHelpBasic_Click();
    void mnuHelpAbout_Click();
    // Edit > Link Maps... and Edit > Unlink Maps..., also asked for by the strategic map (form1_link.cpp).
    void SetUpLinkCommands();
    void mnuEditLinkMaps_Click();
    void mnuEditUnlinkMaps_Click();
    void OpenLinkDialog(int a, int b);
    void ConfirmUnlink(int a, int b);
    void LinkMaps(int a, int b) override;
    void UnlinkMaps(int a, int b) override;
    void ApplyFix(const ProblemFix& fix) override;
    void FixAllLinks() override;
    void RevertChanges(const QString& what, const std::vector<ChangeLine>& lines) override;
    std::optional<NamedTables> ChooseTablesToCompare() override { return commands_.ChooseTablesToCompare(); }
    // Writes the edit's map files (after asking, when ask is set and it writes any), then makes its
    // table changes as one step of the history, and shows the result. False when it was declined, a
    // map file is no longer as the edit read it (the map files are scanned again then), or one could
    // not be written; nothing is changed then.
    bool ApplyLinkEdit(const LinkEdit& edit, bool ask);

    void mnuViewStrategicMap_Click();
    void mnuViewProblems_Click();
    void mnuViewChanges_Click();
    // The View menu's windows made so far.
    std::vector<QWidget*> ViewWindows() const;
    // Shows a window of the View menu and brings it to the front; one just made is first placed
    // (PlaceWindow) and given the menus' shortcuts.
    void ShowViewWindow(QWidget* window, bool made);
    // A new window of the View menu opens where it was last left (kept under key in the
    // settings file), or else beside this one; its place is kept whenever it is hidden, and when
    // this window closes.
    void PlaceWindow(QWidget* window, const char* key);
    void KeepWindowPlaces();
    // The Edit and View entries work from the View menu's windows too.
    void ShareMenuShortcuts(QWidget* window);

    void ShowArrow(int arrow);  // -1: no arrow, empty fields

    std::unique_ptr<Ui::Form1> ui;
    StrategicData& data_;
    Dialogs& dialogs_;
    FileCommands commands_;
    std::string settingsFile_;
    // True only while a connection's arrow is put into the arrow selector, so that the arrow's
    // selection handler knows the choice came from the program.
    bool ShowingConnection = false;

    ScanReport lastScan_;  // what the last scan found, shown or not

    // Takes a drag (its entering or moving over a window) that carries one file the program opens.
    void TakeDrag(QDropEvent* event, bool entering);
    bool dragTaken_ = false;  // the drag last entered carries such a file
    // Opens the file a drop carries, once the drop has ended; fromOtherWindow: it was dropped on one of
    // the View menu's windows.
    void OpenDropped(QDropEvent* event, bool fromOtherWindow);

    // The copy of the unsaved changes, kept a moment after each change of the file's state.
    void KeepUnsaved();
    UnsavedKeeper unsaved_;
    QTimer keepUnsaved_;

    QUndoStack history_;
    bool recording_ = false;  // inside RecordEdit
    int selecting_ = 0;       // selection handlers running, one inside the other
    QPointer<StrategicMapWindow> mapWindow_;
    QPointer<ProblemsWindow> problemsWindow_;
    QPointer<ChangesWindow> changesWindow_;
    ExeTables savedTables_{};  // the tables as last opened or saved
    // The opened file's tables as last read or written, which differ from savedTables_ after a save
    // into another patch file: what the copy of the unsaved changes is made on.
    ExeTables fileTables_{};
    QAction* mnuEditLinkMaps_ = nullptr;
    QAction* mnuEditUnlinkMaps_ = nullptr;
};

}  // namespace bw
