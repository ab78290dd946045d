// SPDX-License-Identifier: GPL-3.0-or-later
#include "commands/open_tables.h"

#include "model/table_blocks.h"
#include "platform/text.h"

namespace bw {

// Sorts files by name and opens either kind into the model. OpenGameExe and OpenPatchFile differ
// only in the game folder and the read function they give OpenInto, which does the rest on a copy
// of the model. KindOfFile never looks at the content, so a wrong file under a right name is left
// for the read to refuse.
FileKind KindOfFile(const std::string& title) {
    const std::string upper = ToUpperAscii(title);
    if (upper == kExeName) return FileKind::Executable;
    if (upper.size() >= 4 && upper.compare(upper.size() - 4, 4, ".BWP") == 0) return FileKind::PatchFile;
    return FileKind::Unknown;
}

std::string GameFolderOfExecutable(const std::string& path) {
    // For D:\CC4\CC4.EXE, 14 characters long, the first seven remain: D:\CC4\. A path shorter than
    // the name gives an empty folder.
    return path.size() >= 7 ? path.substr(0, path.size() - 7) : std::string();
}

namespace {

template <typename ReadTables>
Result<ScanReport> OpenInto(StrategicData& data, std::string gameFolder, const std::string& path,
                            const std::string& title, ReadTables read) {
    StrategicData next = data;
    next.GameFolder = std::move(gameFolder);
    next.OpenedTitle = title;
    next.OpenedPath = path;
    // The folder and paths are set before this, because ReadExeTables is given nothing but the
    // model to find its file by.
    if (Status s = read(next); !s) return s.error();
    // Map files that cannot be read do not stop the opening; they come back in the report.
    ScanReport report = RefreshMapList(next);
    next.Dirty = false;
    data = std::move(next);
    return report;
}

}  // namespace

Result<ScanReport> OpenGameExe(StrategicData& data, const std::string& path, const std::string& title) {
    return OpenInto(data, GameFolderOfExecutable(path), path, title,
                    [](StrategicData& next) { return ReadExeTables(next); });
}

Result<ScanReport> OpenPatchFile(StrategicData& data, const std::string& gameFolder, const std::string& path,
                                 const std::string& title) {
    return OpenInto(data, gameFolder, path, title,
                    [&path](StrategicData& next) { return ReadPatchFile(next, path); });
}

}  // namespace bw
