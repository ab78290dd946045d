// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/cli_load.h"

#include <ostream>

#include "commands/file_commands.h"
#include "commands/open_tables.h"
#include "model/table_blocks.h"
#include "platform/file_io.h"
#include "platform/text.h"

namespace bw::cli {

void PrintScanReport(const ScanReport& report, std::ostream& err) {
    for (const std::string& problem : report.problems)
        err << "warning: " << EscapeControlCharacters(problem) << '\n';
    if (report.positionsDisagree) {
        err << "warning: the map files' indices do not run 0, 1, 2, ... without gaps or repeats; "
               "maps are taken by their position in the list, not by their index\n";
    }
}

void PrintLongPatchFileNote(const std::string& path, std::ostream& err) {
    if (const std::optional<std::string> note = LongPatchFileNote(path))
        err << "warning: " << EscapeControlCharacters(*note) << '\n';
}

std::optional<int> LoadForCli(const std::string& file, const std::optional<std::string>& gameFolder,
                              StrategicData& data, std::ostream& err, ScanReport* report) {
    if (gameFolder &&
        RefusedAsEmptyFolder(*gameFolder, "--game-folder", "the folder that holds CC4.EXE and Maps", err)) {
        return kExitUsage;
    }
    const std::string path = AbsolutePath(file);
    const std::string title = BaseName(path);
    Result<ScanReport> opened = Error{path, ""};
    switch (KindOfFile(title)) {
        case FileKind::Executable:
            if (gameFolder) {
                err << "error: --game-folder is for patch files; an executable's game folder is its "
                       "own folder\n";
                return kExitUsage;
            }
            opened = OpenGameExe(data, path, title);
            break;
        case FileKind::PatchFile: {
            // A patch file that cannot be opened is named before the install location is looked
            // for, which would otherwise be the only complaint.
            if (Result<File> readable = File::Open(path, File::Mode::Read); !readable) {
                err << "error: " << EscapeControlCharacters(readable.error().Text()) << '\n';
                return kExitReadFailure;
            }
            std::string folder;
            if (gameFolder) {
                folder = *gameFolder;
            } else if (SystemInstallLocation installLocation; !ReadInstallDir(installLocation, folder)) {
                err << kInstallLocationMessage << '\n';
                return kExitReadFailure;
            }
            opened = OpenPatchFile(data, folder, path, title);
            break;
        }
        case FileKind::Unknown:
            err << "error: " << EscapeControlCharacters(path)
                << ": the file doesn't appear to be CC4.EXE or a patch file (.bwp)\n";
            return kExitUsage;
    }
    if (!opened) {
        err << "error: " << EscapeControlCharacters(opened.error().Text()) << '\n';
        return kExitReadFailure;
    }
    if (KindOfFile(title) == FileKind::PatchFile) PrintLongPatchFileNote(path, err);
    PrintScanReport(*opened, err);
    if (report != nullptr) *report = std::move(*opened);
    return std::nullopt;
}

bool RefusedAsNoPatchFile(const std::string& path, std::ostream& err) {
    if (KindOfFile(BaseName(path)) != FileKind::PatchFile) return false;
    const std::optional<std::string> problem = PatchFileReplaceProblem(path);
    if (!problem) return false;
    err << "error: " << EscapeControlCharacters(path) << ' ' << *problem
        << "; a patch file cannot replace it, so nothing was written\n";
    return true;
}

bool RefusedAsEmptyFolder(const std::string& folder, const std::string& argument, const std::string& need,
                          std::ostream& err) {
    if (!folder.empty()) return false;
    err << "error: " << argument << " is empty; it needs " << need << '\n';
    return true;
}

bool SaidMapFilesUnreadable(const ScanReport& report, const std::string& gameFolder, std::string_view so,
                            std::ostream& err) {
    if (report.unreadable.empty()) return false;
    err << "error: not every map file of " << EscapeControlCharacters(gameFolder)
        << " can be read (see the warnings above), so " << so << '\n';
    return true;
}

bool RefusedForUnreadableMapFiles(const ScanReport& report, const std::string& gameFolder,
                                  std::ostream& err) {
    return SaidMapFilesUnreadable(
        report, gameFolder,
        "the tables cannot be checked against them; nothing was written (--no-check "
        "writes without the check)",
        err);
}

std::string WrittenBeforeIt(const std::vector<std::string>& files) {
    return "; written before it: " + EscapeControlCharacters(InWords(files));
}

}  // namespace bw::cli
