// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The File menu's commands over the dialogs interface: Open (either kind), Save EXE Changes, Save
// Patch File, the question on closing, and when the two saves are available.

#include <optional>
#include <string>

#include "mapfiles/roster_scan.h"
#include "model/strategic_data.h"
#include "model/table_diff.h"
#include "platform/dialogs.h"
#include "platform/install_location.h"

namespace bw {

// The settings of File > Open's and File > Save Patch File's dialogs.
inline constexpr const char* kOpenFilter = "CC4.EXE (CC4.EXE)|CC4.EXE|Brindlewick Patch Files (*.bwp)|*.bwp";
inline constexpr const char* kPatchFilter = "Brindlewick Patch Files (*.bwp)|*.bwp";
inline constexpr const char* kPatchExtension = ".BWP";

inline constexpr const char* kNotAGameFileMessage =
    "Error: The file you are trying to open doesn't appear to be CC4.EXE or a valid patch file.";
inline constexpr const char* kInstallLocationMessage =
    "Error reading registry settings. You must have CC4 installed on the machine to use this utility.";
inline constexpr const char* kQuitQuestion = "Quit without saving changes?";
inline constexpr const char* kMapFilesUnreadableMessage =
    "Not every map file can be read, so the tables cannot be checked against them; nothing was written:";
// After a refusal by the check, when the map files differ from those the window shows.
inline constexpr const char* kMapFilesChangedNote =
    "The map files have changed since they were read, and were checked as they are now. Open the file "
    "again to see them in the lists and in View > Problems.";

// The warning shown when the map files' indices are not 0, 1, 2, ... in list order: which files
// share an index, which indices below the highest map index in use no file has, which indices are
// beyond the last map, and from which list entry on positions differ from indices.
std::string PositionsDisagreeWarning(const MapRoster& roster);

// Looks up the install location and sets gameFolder to it, as stored; false (gameFolder untouched)
// when it cannot be found or read, or is empty.
bool ReadInstallDir(InstallLocation& installLocation, std::string& gameFolder);

class FileCommands {
  public:
    FileCommands(StrategicData& data, Dialogs& dialogs, InstallLocation& installLocation);

    // File > Open: shows the open-file dialog and opens the choice. Gives the scan's report when the
    // model was replaced (the window then refills its lists and selects the first map, and after that
    // calls ShowScanWarnings), nothing when nothing changed. With unsaved edits it asks before
    // anything is read whether they may be discarded. A patch file whose game folder cannot be
    // looked up ends the program after the install-location message. A failed read shows
    // "Error: " and the reason and leaves the model as it was.
    std::optional<ScanReport> Open();
    // Opens a file chosen elsewhere (the program's command-line argument) exactly as Open opens the
    // dialog's choice.
    std::optional<ScanReport> OpenChosen(const ChosenFile& chosen);
    // The scan's problems as one warning box, and the position/index disagreement as another; each
    // only when there is something to say.
    void ShowScanWarnings(const ScanReport& report);

    // File > Save EXE Changes and File > Save Patch File...: the consistency check (which waits until
    // every map file can be read), the questions, the write. Save Patch File never replaces an
    // executable: a name like CC4.EXE, the game's executable under any name, or an existing file that
    // is not 11,212 bytes long is refused with the reason, and the dialog comes back with that name. Dirty is
    // cleared only by a write that succeeded; a failed one is shown as "Error: " and the reason. Each does
    // nothing while it is not available. Each tells whether it wrote the tables: Save Patch File gives
    // the file it wrote.
    bool SaveExeChanges();
    std::optional<std::string> SavePatchFile();
    // Closing the window: true when it may close (nothing unsaved, or Yes to the question).
    bool MayClose();

    // Tables to compare the open ones with: asks for a CC4.EXE or patch file as Open does and reads
    // its four tables, and nothing else (no map file, no install location). Nothing when the dialog
    // is cancelled; a file of another kind, or one that cannot be read, is said as Open says it.
    std::optional<NamedTables> ChooseTablesToCompare();

    bool SaveExeAvailable() const;    // the executable itself was opened
    bool SavePatchAvailable() const;  // something has been opened

  private:
    // File > Open's dialog: a CC4.EXE or patch file, from the current folder.
    std::optional<ChosenFile> ChooseGameFile();
    // Runs the check before a save: with findings, shows "Error: " and the check's text and gives true.
    bool RefusedByCheck();
    // Why Save Patch File may not write to path, or nothing when it may.
    std::optional<std::string> PatchTargetProblem(const std::string& path) const;

    StrategicData& data_;
    Dialogs& dialogs_;
    InstallLocation& installLocation_;
};

}  // namespace bw
