#pragma once
// The File menu's commands over the dialogs interface: Open (either kind), Save EXE Changes, Save
// Patch File, the question on closing, and when the two saves are available.

#include <optional>
#include <string>

#include "mapfiles/roster_scan.h"
#include "model/strategic_data.h"
#include "platform/dialogs.h"
#include "platform/install_location.h"

namespace bw {

class FileCommands {
public:
    FileCommands(StrategicData& data, Dialogs& dialogs, InstallLocation& installLocation);

    // File > Open: shows the open-file dialog and opens the choice. Gives the scan's report when the
    // model was replaced (the window then refills its lists and selects the first map, and after that
    // calls ShowScanWarnings), nothing when nothing changed.
    std::optional<ScanReport> Open();
    // Opens a file chosen elsewhere (the program's command-line argument) exactly as Open opens the
    // dialog's choice.
    std::optional<ScanReport> OpenChosen(const ChosenFile& chosen);
    // The scan's problems as one warning box, and the position/index disagreement as another; each
    // only when there is something to say.
    void ShowScanWarnings(const ScanReport& report);

    void SaveExeChanges();  // File > Save EXE Changes
    void SavePatchFile();   // File > Save Patch File...
    // Closing the window: true when it may close (nothing unsaved, or Yes to the question).
    bool MayClose();

    bool SaveExeAvailable() const;    // the executable itself was opened
    bool SavePatchAvailable() const;  // something has been opened

private:
    StrategicData& data_;
    Dialogs& dialogs_;
    InstallLocation& installLocation_;
};

}  // namespace bw
