// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A change of the links between maps, worked out in full before anything is written: the victory
// locations of the map files it rewrites and the connection cells and arrows it sets. Linking,
// unlinking and the Problems list's fixes all make one, and every front end applies it the same way:
// the map files first, all at once (nothing half-done), then the tables as one step.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "mapfiles/btd_records.h"
#include "model/strategic_data.h"
#include "platform/file_io.h"
#include "platform/result.h"

namespace bw {

// A map file as the roster lists it, read whole for a change.
struct ListedMapFile {
    int map = -1;      // its map list position, which is also its header's map index
    std::string path;  // the file in the Maps folder
    BtdRecords records;
};

// One map file whose victory locations change; its texts are written back as they were read.
struct MapFileChange {
    ListedMapFile before;
    VictoryLocations after{};
};

struct ConnectionChange {
    int from = 0;
    int to = 0;
    std::int32_t arrow = kNoConnection;  // kNoConnection removes the connection
    friend bool operator==(const ConnectionChange&, const ConnectionChange&) = default;
};

struct ArrowChange {
    int arrow = 0;
    StrArrowEntry rect;  // the whole record to store (Field0..Field2 as they were)
    friend bool operator==(const ArrowChange&, const ArrowChange&) = default;
};

// A map's tile and hotspot, for the fixes that move a map inside the screen.
struct PlacementChange {
    int map = 0;
    StrMapEntry tile;
    Hotspot hotspot;
    friend bool operator==(const PlacementChange&, const PlacementChange&) = default;
};

struct LinkEdit {
    std::string name;  // the Edit menu's step, e.g. "Link 003 Carrow.btd ↔ 005 Fenwick.btd"
    std::vector<MapFileChange> files;
    std::vector<ConnectionChange> connections;
    std::vector<ArrowChange> arrows;
    std::vector<PlacementChange> placements;
    std::string unchanged;  // what to say when the edit is empty: why there is nothing to write

    bool ChangesTables() const { return !connections.empty() || !arrows.empty() || !placements.empty(); }
    bool Empty() const { return files.empty() && !ChangesTables(); }
};

// What applying the edit writes, one line each: every victory location that changes, every
// connection cell (naming the other connections that share its arrow once the edit is made, since one
// arrow has one rectangle on the screen) and every arrow record, with what they held before.
std::vector<std::string> DescribeLinkEdit(const StrategicData& data, const LinkEdit& edit);

// For each connection the edit gives an arrow that other connections have too once it is made:
// "arrow 040, shared with 000 Ashford.btd -> 001 Bellmoor.btd", as DescribeLinkEdit says it.
std::vector<std::string> SharedArrowNotes(const StrategicData& data, const LinkEdit& edit);

// The question asked before an edit writes map files, naming them; "" when it writes none.
std::string MapFilesQuestion(const LinkEdit& edit);

// Said when a map file is no longer as it was read for an edit, another program (the command line's
// link, a second window) having written it since: nothing is written then, so that its change is kept,
// and the map files are scanned again.
std::string MapFileChangedMessage(const std::string& path);

// The first map file the edit writes that no longer holds the records the edit was worked out from,
// read again now, as the map file editor's OK reads its file again; none when every one still does,
// an error when one cannot be read.
Result<std::optional<std::string>> ChangedMapFile(const LinkEdit& edit);

// The same for the window: the error is MapFileChangedMessage for the first that changed, or why it
// cannot be read.
Status MapFilesAsRead(const LinkEdit& edit);

// Writes the edit's map files, all or none (see SaveMapFiles), and sets their exit-link rows. Nothing
// to do when the edit changes no file. alsoWrite, when given, runs once the map files are written
// (a command line writes the tables there); when it fails the map files are put back too. The report's
// notice says where a backup went when its usual name was taken.
Result<SaveReport> WriteLinkFiles(StrategicData& data, const LinkEdit& edit,
                                  const std::function<Status()>& alsoWrite = {});

// Sets the edit's connection cells, arrow records and placements, and Dirty. Call after WriteLinkFiles
// succeeded, inside the window's recorded edit, so that it is one step of the history.
void ApplyLinkTables(StrategicData& data, const LinkEdit& edit);

// Both, for callers without a history: the files, then (only when they are written) the tables.
Status ApplyLinkEdit(StrategicData& data, const LinkEdit& edit);

// Two edits as one: the files and cells of both (a later change of the same file or cell wins).
void MergeLinkEdit(LinkEdit& into, const LinkEdit& more);

}  // namespace bw
