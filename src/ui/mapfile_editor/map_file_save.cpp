// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/mapfile_editor/map_file_save.h"

#include <optional>
#include <vector>

#include "platform/file_io.h"

namespace bw {

namespace {

// What a file held before it was written: the bytes the write replaces, or nothing when the write
// creates it.
struct KeptFile {
    std::string path;
    bool existed = false;
    std::vector<std::uint8_t> start;  // its first bytes, up to the size of the records
};

Result<KeptFile> Keep(const std::string& path) {
    KeptFile kept{path, PathExists(path), {}};
    if (!kept.existed) return kept;
    kept.start.resize(kBtdRecordsSize);
    Result<std::size_t> got = ReadFilePrefix(path, kept.start);
    if (!got) return got.error();
    kept.start.resize(*got);
    return kept;
}

// Puts a written file back as it was: its first bytes go back in place, the rest having been left
// alone by the write. A file shorter than the records grew when it was written, so it is also cut back
// to its old length; no new file is needed for that, so a full disk does not stop it.
Status PutBack(const KeptFile& kept) {
    if (!kept.existed) return RemoveFile(kept.path);
    const FileBlock block{0, kept.start};
    if (kept.start.size() < kBtdRecordsSize)
        return PutBackInPlace(kept.path, std::span(&block, 1), kept.start.size());
    return WriteBlocksInPlace(kept.path, std::span(&block, 1), kBtdRecordsSize).status();
}

// Puts back the first count files (reports: what writing each said); the text to add to the error
// that made it necessary.
std::string PutBackWritten(const std::vector<KeptFile>& kept, const std::vector<SaveReport>& reports,
                           std::size_t count) {
    std::string failures;
    for (std::size_t j = 0; j < count; ++j) {
        if (Status undone = PutBack(kept[j]); !undone) {
            failures +=
                " " + kept[j].path + " could not be put back as it was (" + undone.error().Text() + ")";
            failures += reports[j].backup.empty()
                            ? std::string(".")
                            : "; its backup is " + DescribeBackup(reports[j].backup) + ".";
        }
    }
    if (failures.empty())
        return count == 0 ? "" : "; nothing was changed, the map files written were put back";
    return ";" + failures;
}

}  // namespace

Result<SaveReport> SaveMapFiles(std::span<const MapFileToWrite> writes, ExitLinkTable& exitLinks,
                                const std::function<Status()>& alsoWrite) {
    std::vector<KeptFile> kept;
    for (const MapFileToWrite& write : writes) {
        Result<KeptFile> before = Keep(write.path);
        if (!before) return before.error();
        kept.push_back(std::move(*before));
    }
    std::vector<SaveReport> reports;
    for (std::size_t i = 0; i < writes.size(); ++i) {
        const MapFileToWrite& write = writes[i];
        Result<SaveReport> written =
            WriteBtdRecords(write.path, write.mapIndex, write.locations, write.texts);
        if (!written) {
            Error error = written.error();
            error.reason += PutBackWritten(kept, reports, i);
            return error;
        }
        reports.push_back(std::move(*written));
    }
    if (alsoWrite) {
        if (Status written = alsoWrite(); !written) {
            Error error = written.error();
            error.reason += PutBackWritten(kept, reports, kept.size());
            return error;
        }
    }
    for (const MapFileToWrite& write : writes) {
        if (write.mapIndex >= kMapCount) continue;  // no row of the table
        for (int v = 0; v < kVictoryLocationCount; ++v) {
            exitLinks(write.mapIndex, v) = ExitLinkOf(write.locations[static_cast<std::size_t>(v)]);
        }
    }
    SaveReport all;
    for (const SaveReport& report : reports) {
        all.notices.insert(all.notices.end(), report.notices.begin(), report.notices.end());
    }
    return all;
}

}  // namespace bw
