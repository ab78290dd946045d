// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Opening either kind of file into the model, all or nothing: the tables are read and the map
// folder scanned into a copy, which replaces the model only when the read succeeded.

#include <string>

#include "mapfiles/roster_scan.h"
#include "model/strategic_data.h"
#include "platform/result.h"

namespace bw {

enum class FileKind { Unknown, Executable, PatchFile };

// The kind of a file by its bare name alone: "CC4.EXE" in any case, or any name ending ".bwp" in
// any case.
FileKind KindOfFile(const std::string& title);

// The game folder of an executable at path: the path without its last seven characters (the name
// "CC4.EXE"), so it keeps its trailing separator.
std::string GameFolderOfExecutable(const std::string& path);

// Sets GameFolder, OpenedTitle and OpenedPath, reads the tables from the executable, rescans the map
// files and clears Dirty. On a failed read the model is exactly as it was.
Result<ScanReport> OpenGameExe(StrategicData& data, const std::string& path, const std::string& title);

// Sets GameFolder (the install location), OpenedTitle and OpenedPath, reads the tables from the patch
// file at path, rescans and clears Dirty. On a failed read the model is exactly as it was.
Result<ScanReport> OpenPatchFile(StrategicData& data, const std::string& gameFolder, const std::string& path,
                                 const std::string& title);

}  // namespace bw
