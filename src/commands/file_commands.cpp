// SPDX-License-Identifier: GPL-3.0-or-later
#include "commands/file_commands.h"

#include <vector>

#include "check/consistency_check.h"
#include "commands/open_tables.h"
#include "model/table_blocks.h"
#include "platform/file_io.h"
#include "platform/text.h"

namespace bw {

namespace {

// Carries out the File menu's commands on the one model in data_, with all questions and errors
// going through dialogs_. Opening ends in OpenChosen, whose scan report the caller later hands to
// ShowScanWarnings. Both saves go the same way: availability, RefusedByCheck, a question or file
// dialog, then the write. Dirty links the two sides: a successful write clears it, and OpenChosen
// and MayClose ask before edits are lost while it is set.
std::string SaveExeQuestion(const std::string& openedPath) {
    return "This will directly modify the file " + openedPath +
           ". If there are errors in the changes you have made, the game will almost certainly "
           "crash. Are you absolutely sure you want to do this?";
}

}  // namespace

std::string PositionsDisagreeWarning(const MapRoster& roster) {
    std::string text = "Warning: The map files' indices do not run 0, 1, 2, ... without gaps or repeats.";
    const IndexProblems problems = IndexProblemsOf(roster);
    for (const int index : problems.shared) {
        // The roster is gone through again for each shared index, so that one line names every
        // file with that index, in list order.
        std::vector<std::string> files;
        for (const std::string& item : roster.Texts()) {
            if (MapIndexFromItem(item) == index) files.push_back(item);
        }
        text += "\r\n" + InWords(files) + " share the index " + ThreeDigits(index) + ".";
    }
    for (const int index : problems.missing)
        text += "\r\nNo map file has the index " + ThreeDigits(index) + ".";
    for (const int index : problems.beyond) {
        text += "\r\nNo map can have the index " + ThreeDigits(index) + ": the last map's index is " +
                ThreeDigits(kMapCount - 1) + ".";
    }
    // Finds the first entry whose index is not its position. With the indices 0, 1, 1, 3 it stops
    // at position 2, whose file has index 1, and that file is named as the start of the mismatch.
    int first = 0;
    while (first < roster.Count() && MapIndexFromItem(roster.At(first)) == first) ++first;
    text +=
        "\r\nThe list takes each map's place in the tables from its position in the list, not from its index";
    // Reaching the end means that every index equals its position. The list is then at fault only
    // for running past the last map, and no entry is named.
    if (first < roster.Count()) {
        text += ", so from " + roster.At(first) +
                " on, positions now differ from indices and those maps show and change the tables of another "
                "map.";
    } else {
        text += ".";
    }
    return text;
}

bool ReadInstallDir(InstallLocation& installLocation, std::string& gameFolder) {
    std::optional<std::string> installedTo = installLocation.InstalledTo();
    // An empty value names no folder: taken as one, it would be the root of the file system.
    if (!installedTo || installedTo->empty()) return false;
    gameFolder = std::move(*installedTo);
    return true;
}

// All three are kept as references and must outlive this object. Edits made to the model elsewhere
// are therefore seen here at once.
FileCommands::FileCommands(StrategicData& data, Dialogs& dialogs, InstallLocation& installLocation)
    : data_(data), dialogs_(dialogs), installLocation_(installLocation) {}

std::optional<ChosenFile> FileCommands::ChooseGameFile() {
    FileDialogSettings settings;
    // The filter is not relied on to keep other files out: both callers test KindOfFile on the
    // title that comes back.
    settings.filter = kOpenFilter;
    settings.initialFilter = 0;
    settings.initialFolder = CurrentFolder();
    settings.fileMustExist = true;
    settings.pathMustExist = true;
    return dialogs_.ChooseFileToOpen(settings);
}

std::optional<ScanReport> FileCommands::Open() {
    const std::optional<ChosenFile> chosen = ChooseGameFile();
    if (!chosen) return std::nullopt;
    return OpenChosen(*chosen);
}

std::optional<NamedTables> FileCommands::ChooseTablesToCompare() {
    const std::optional<ChosenFile> chosen = ChooseGameFile();
    if (!chosen) return std::nullopt;
    const FileKind kind = KindOfFile(chosen->title);
    if (kind == FileKind::Unknown) {
        dialogs_.ShowMessage(kNotAGameFileMessage);
        return std::nullopt;
    }
    // The tables are read into a local value, so neither a comparison nor a failed read touches
    // data_ or its Dirty flag.
    NamedTables compared{chosen->path, {}};
    const Status read = kind == FileKind::Executable ? ReadExeTablesFrom(chosen->path, compared.tables)
                                                     : ReadPatchFileFrom(chosen->path, compared.tables);
    if (!read) {
        dialogs_.ShowMessage("Error: " + read.error().Text());
        return std::nullopt;
    }
    return compared;
}

std::optional<ScanReport> FileCommands::OpenChosen(const ChosenFile& chosen) {
    const FileKind kind = KindOfFile(chosen.title);
    if (kind == FileKind::Unknown) {
        dialogs_.ShowMessage(kNotAGameFileMessage);
        return std::nullopt;
    }
    // Asked before anything is read, so that No leaves every edit in place.
    if (data_.Dirty &&
        dialogs_.AskYesNo("Discard unsaved changes and open " + chosen.path + "?") == Answer::No) {
        return std::nullopt;
    }
    std::string installFolder;
    // Only a patch file needs the lookup, since an executable's folder comes from its own path. It
    // runs before the model is touched, and the return after EndProgram keeps the opening from
    // going on without a folder.
    if (kind == FileKind::PatchFile && !ReadInstallDir(installLocation_, installFolder)) {
        dialogs_.ShowMessage(kInstallLocationMessage);
        dialogs_.EndProgram();
        return std::nullopt;
    }
    Result<ScanReport> opened = kind == FileKind::Executable
                                    ? OpenGameExe(data_, chosen.path, chosen.title)
                                    : OpenPatchFile(data_, installFolder, chosen.path, chosen.title);
    if (!opened) {
        dialogs_.ShowMessage("Error: " + opened.error().Text());
        return std::nullopt;
    }
    return std::move(*opened);
}

void FileCommands::ShowScanWarnings(const ScanReport& report) {
    if (!report.problems.empty()) {
        std::string text = "Warning: ";
        for (const std::string& problem : report.problems) text += "\r\n" + problem;
        dialogs_.ShowMessage(text);
    }
    // The report carries only a flag and the text is built from data_.Roster, so the report must
    // be the one from the latest opening.
    if (report.positionsDisagree) dialogs_.ShowMessage(PositionsDisagreeWarning(data_.Roster));
}

bool FileCommands::RefusedByCheck() {
    // The check sees only the map files that can be read: with one missing it could pass for want of
    // it, so the saves wait until the scan reads them all.
    StrategicData scanned = data_;
    // The scan works on the copy, which pairs the edited tables with the map files of this moment.
    // data_ keeps the roster and exit links the window shows, whether or not the save is refused.
    if (const ScanReport scan = RefreshMapList(scanned); !scan.unreadable.empty()) {
        std::string text = std::string("Error: ") + kMapFilesUnreadableMessage;
        for (const std::string& problem : scan.unreadable) text += "\r\n" + problem;
        dialogs_.ShowMessage(text);
        return true;
    }
    // The check is of the map files as they are now: another program (the command line's link or
    // import, a second window) may have written them since they were read.
    const std::vector<CheckFinding> findings = CheckFindings(scanned);
    if (findings.empty()) return false;
    std::string text = "Error: " + CheckText(findings, scanned.Roster);
    // A difference in exit links or list entries means the findings may concern files the window
    // has not shown yet, so the note is added. Without findings the save goes on, and a difference
    // alone is not mentioned.
    if (scanned.ExitLinks != data_.ExitLinks || scanned.Roster.Texts() != data_.Roster.Texts())
        text += std::string("\r\n\r\n") + kMapFilesChangedNote;
    dialogs_.ShowMessage(text);
    return true;
}

bool FileCommands::SaveExeChanges() {
    if (!SaveExeAvailable()) return false;
    if (RefusedByCheck()) return false;
    // Asked after the check, so that nobody is asked to confirm a write that would then be
    // refused.
    if (dialogs_.AskYesNo(SaveExeQuestion(data_.OpenedPath)) == Answer::No) return false;
    const Result<SaveReport> written = WriteExeTables(data_);
    if (!written) {
        dialogs_.ShowMessage("Error: " + written.error().Text());
        return false;
    }
    data_.Dirty = false;
    // Notices come with a write that succeeded, so Dirty is already cleared and the result is
    // still true.
    if (!written->notices.empty()) dialogs_.ShowMessage("Note: " + written->Notice());
    return true;
}

std::optional<std::string> FileCommands::SavePatchFile() {
    if (!SavePatchAvailable()) return std::nullopt;
    if (RefusedByCheck()) return std::nullopt;
    FileDialogSettings settings;
    settings.filter = kPatchFilter;
    settings.initialFilter = 0;
    // Not empty here, because SavePatchAvailable has just tested it.
    settings.initialFolder = data_.GameFolder;
    settings.defaultExtension = kPatchExtension;
    settings.pathMustExist = true;
    const std::optional<ChosenFile> chosen = ChooseFileToReplace(
        dialogs_, settings, [this](const std::string& path) { return PatchTargetProblem(path); });
    if (!chosen) return std::nullopt;
    if (const Status written = WritePatchFile(data_, chosen->path); !written) {
        dialogs_.ShowMessage("Error: " + written.error().Text());
        return std::nullopt;
    }
    // The tables count as saved, but nothing here makes the patch file the opened one: OpenedPath
    // and OpenedTitle are left alone.
    data_.Dirty = false;
    return chosen->path;
}

std::optional<std::string> FileCommands::PatchTargetProblem(const std::string& path) const {
    const std::string cannot = "; a patch file cannot replace it. Choose another name.";
    // Goes by the name alone, so CC4.EXE is refused in any folder, whether or not such a file
    // exists there.
    if (EqualsIgnoringCase(BaseName(path), kExeName))
        return path + " is named like the game's executable" + cannot;
    // Catches the executable when the chosen path spells it differently. OpenedPath may itself be
    // a patch file, which may be replaced, hence the test of its kind; ExecutablePath then
    // supplies the executable to compare with.
    for (const std::string& exe : {data_.OpenedPath, ExecutablePath(data_)}) {
        if (!exe.empty() && KindOfFile(BaseName(exe)) == FileKind::Executable && SameFile(path, exe)) {
            return path + " is the game's executable " + exe + cannot;
        }
    }
    // The problem is worded to stand between the path and the shared ending, so it must read as
    // the middle of a sentence.
    if (const std::optional<std::string> problem = PatchFileReplaceProblem(path)) {
        return path + " " + *problem + cannot;
    }
    return std::nullopt;
}

bool FileCommands::MayClose() { return !data_.Dirty || dialogs_.AskYesNo(kQuitQuestion) == Answer::Yes; }

// A patch file's title ends in .bwp and cannot match, so after opening one only Save Patch File
// can be available.
bool FileCommands::SaveExeAvailable() const { return EqualsIgnoringCase(data_.OpenedTitle, kExeName); }

// Both kinds of opening set GameFolder, which is why it can stand for something being open.
bool FileCommands::SavePatchAvailable() const { return !data_.GameFolder.empty(); }

}  // namespace bw
