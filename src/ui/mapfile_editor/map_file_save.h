// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Writing map files, one or several at once: the one way the program changes a map file, used by the
// map file editor's OK and by every command that changes victory locations (linking maps, fixes).

#include <cstdint>
#include <functional>
#include <span>
#include <string>

#include "mapfiles/btd_records.h"
#include "model/strategic_data.h"
#include "platform/file_io.h"
#include "platform/result.h"

namespace bw {

// One map file to write: its records from offset 0, with a fresh header.
struct MapFileToWrite {
    std::string path;
    std::uint8_t mapIndex = 0;  // the header's map index, and the exit-link row the slots give
    VictoryLocations locations{};
    BtdTextRecord texts{};
};

// Writes the files in order, each through WriteBtdRecords (a backup before the first write into an
// existing file, written in place, put back when a write fails). When one fails, the files written
// before it are put back as they were, byte for byte, so that either every file is written or none
// is changed; the error names the file that failed and says whether putting the others back worked.
// When all are written, alsoWrite (if given) writes what belongs with them, such as the tables of the
// same change; when it fails, every map file is put back too. Only when everything is written is each
// map's exit-link row set from its slots. Nothing is asked here: the caller has asked before. The
// report's notice gathers what the writes had to tell about their backups, one a line, and its
// notices hold them one by one.
Result<SaveReport> SaveMapFiles(std::span<const MapFileToWrite> writes, ExitLinkTable& exitLinks,
                                const std::function<Status()>& alsoWrite = {});

}  // namespace bw
