// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Loading the FILE argument of the subcommands, as File > Open would, the checks the folder
// arguments share, and what a write that failed midway adds to its error.

#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/cli.h"
#include "mapfiles/roster_scan.h"
#include "model/strategic_data.h"

namespace bw::cli {

// Reads FILE (an executable named CC4.EXE in any case, or a .bwp with the game folder given or looked
// up) and scans its map folder. Scan problems (PrintScanReport) and errors go to err. Gives the exit
// status to end with when loading failed, or nothing when data is ready. The scan's report goes to
// report when one is given.
std::optional<int> LoadForCli(const std::string& file, const std::optional<std::string>& gameFolder,
                              StrategicData& data, std::ostream& err, ScanReport* report = nullptr);

// Prints what the scan of the map folder found as warnings on err: each of its problems, and that
// the map files' indices are not 0, 1, 2, ... when the positions disagree with them.
void PrintScanReport(const ScanReport& report, std::ostream& err);

// Warns of a patch file longer than its tables, whose first 11,212 bytes are read as them.
void PrintLongPatchFileNote(const std::string& path, std::ostream& err);

// Whether a folder argument was given as an empty text, which the file layer would take for the root
// of the file system: says so on err ("error: DIR is empty; it needs the folder to write into"),
// naming the argument and what it needs.
bool RefusedAsEmptyFolder(const std::string& folder, const std::string& argument, const std::string& need,
                          std::ostream& err);

// Whether the tables may not be written whole into path: it has a patch file's name but is no patch
// file (another length, or no regular file), which the write would replace. Says why on err.
bool RefusedAsNoPatchFile(const std::string& path, std::ostream& err);

// Whether some map file of the scan could not be read: says so on err ("error: not every map file of
// GAME can be read (see the warnings above), so " and what follows from it, so).
bool SaidMapFilesUnreadable(const ScanReport& report, const std::string& gameFolder, std::string_view so,
                            std::ostream& err);

// Whether a command that writes tables after checking them must refuse: the check sees only the map
// files that can be read, so with one unreadable it could pass for want of it. Says why on err.
bool RefusedForUnreadableMapFiles(const ScanReport& report, const std::string& gameFolder, std::ostream& err);

// What the error of a write that failed midway (a full disk) adds, files being what it had written
// before it, in order: "; written before it: A, B and C", the names escaped as on err.
std::string WrittenBeforeIt(const std::vector<std::string>& files);

}  // namespace bw::cli
