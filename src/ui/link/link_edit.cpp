// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/link/link_edit.h"

#include <algorithm>

#include "platform/file_io.h"
#include "platform/text.h"
#include "ui/mapfile_editor/map_file_save.h"

namespace bw {

namespace {

// Puts a planned link edit into words, checks that its map files still hold what was read, and
// carries it out. The describing functions compare the edit with the data as it stands, so they
// must run before ApplyLinkTables overwrites the old values they quote. ApplyLinkEdit writes the
// files through WriteLinkFiles and touches the tables only when that succeeded; a caller with a
// history takes the two steps itself. ChangedMapFile reads the files again and is a separate call,
// made before the write. MergeLinkEdit joins two edits by key: map, connection or arrow.
std::string MapText(const StrategicData& data, int map) {
    return map < data.Roster.Count() ? data.Roster.At(map) : "map " + std::to_string(map);
}

// The fallback text doubles as a signal: SlotText compares with it to append the number, so the
// two must change together.
const char* TypeText(std::int32_t typeCode) {
    for (const VictoryLocationType& type : kVictoryLocationTypes) {
        if (type.TypeCode == typeCode) return type.Text;
    }
    return "type code";
}

// A slot as the map file editor would show it: "exit "Road to Fenwick" at 62, 30 to 005 Fenwick.btd".
std::string SlotText(const StrategicData& data, const VictoryLocation& slot) {
    // Type 0 ends the text here, so a slot that is cleared reads as unused even when its name and
    // tile are still stored.
    if (slot.TypeCode == 0) return "UNUSED";
    std::string text = std::string(TypeText(slot.TypeCode));
    if (text == "type code") text += " " + std::to_string(slot.TypeCode);
    text += " \"" + AnsiToUtf8(TrimAtNull(slot.Name)) + "\" at tile " + std::to_string(slot.TileX) + ", " +
            std::to_string(slot.TileY);
    // Only an exit has a destination worth showing. kOffMap is tested first, and a number from
    // kMapCount up is printed bare because it is no map list position to look up.
    if (slot.TypeCode == kExitLocationType) {
        text += slot.Destination == kOffMap    ? " off the map"
                : slot.Destination < kMapCount ? " to " + MapText(data, slot.Destination)
                                               : " to " + std::to_string(slot.Destination);
    }
    return text;
}

std::string RectText(const StrArrowEntry& r) {
    return std::to_string(r.Left) + ", " + std::to_string(r.Top) + ", " + std::to_string(r.Width) + " x " +
           std::to_string(r.Height);
}

std::string ConnectionText(const StrategicData& data, int from, int to) {
    return "Connection " + MapText(data, from) + " -> " + MapText(data, to);
}

std::string CellText(std::int32_t arrow) {
    return arrow == kNoConnection ? "none" : "arrow " + ThreeDigits(arrow);
}

// The connections other than the change's own that have its arrow once the edit is made:
// "000 Ashford.btd -> 001 Bellmoor.btd and map 12 -> map 13"; "" when none.
std::string SharedWith(const StrategicData& data, const LinkEdit& edit, const ConnectionChange& change) {
    // Without this return, a removed connection would match every empty cell of the matrix and
    // list them all as sharing.
    if (change.arrow == kNoConnection) return {};
    // The edit is played out on a copy, so that cells it gives up no longer count and cells it
    // fills do. If it moves 0 -> 1 from arrow 40 to 41 and gives 40 to 2 -> 3, then 0 -> 1 is not
    // named as sharing 40.
    ConnectionMatrix after = data.Connections;
    for (const ConnectionChange& c : edit.connections) after(c.from, c.to) = c.arrow;
    std::vector<std::string> others;
    for (int from = 0; from < kMapCount; ++from) {
        for (int to = 0; to < kMapCount; ++to) {
            if ((from != change.from || to != change.to) && after(from, to) == change.arrow)
                others.push_back(MapText(data, from) + " -> " + MapText(data, to));
        }
    }
    return InWords(others);
}

// "arrow 040", and ", shared with ..." when other connections have it too.
std::string ArrowText(const StrategicData& data, const LinkEdit& edit, const ConnectionChange& change) {
    const std::string shared = SharedWith(data, edit, change);
    return CellText(change.arrow) + (shared.empty() ? "" : ", shared with " + shared);
}

}  // namespace

std::vector<std::string> SharedArrowNotes(const StrategicData& data, const LinkEdit& edit) {
    std::vector<std::string> notes;
    for (const ConnectionChange& c : edit.connections) {
        // When both directions of a link take one arrow, each gets its own note that names the
        // other, so two notes come out.
        if (!SharedWith(data, edit, c).empty()) notes.push_back(ArrowText(data, edit, c));
    }
    return notes;
}

std::vector<std::string> DescribeLinkEdit(const StrategicData& data, const LinkEdit& edit) {
    std::vector<std::string> lines;
    for (const MapFileChange& file : edit.files) {
        const std::string name = BaseName(file.before.path);
        if (file.before.records.Header.Stamp != kBtdStamp) {
            lines.push_back(name + ": the header's stamp becomes " + std::to_string(kBtdStamp));
        }
        for (int v = 0; v < kVictoryLocationCount; ++v) {
            const VictoryLocation& was = file.before.records.Locations[static_cast<std::size_t>(v)];
            const VictoryLocation& is = file.after[static_cast<std::size_t>(v)];
            // The edit holds the full set of slots for a file, changed or not, so equal ones are
            // left out here.
            if (was == is) continue;
            lines.push_back(name + ", victory location " + std::to_string(v) + ": " + SlotText(data, is) +
                            " (was " + SlotText(data, was) + ")");
        }
    }
    for (const ConnectionChange& c : edit.connections) {
        lines.push_back(ConnectionText(data, c.from, c.to) + ": " + ArrowText(data, edit, c) + " (was " +
                        CellText(data.Connections(c.from, c.to)) + ")");
    }
    for (const ArrowChange& a : edit.arrows) {
        lines.push_back("Arrow " + ThreeDigits(a.arrow) + ": " + RectText(a.rect) + " (was " +
                        RectText(data.StrArrow[static_cast<std::size_t>(a.arrow)]) + ")");
    }
    for (const PlacementChange& p : edit.placements) {
        const StrMapEntry& tile = data.StrMap[static_cast<std::size_t>(p.map)];
        const Hotspot& hotspot = data.Hotspots[static_cast<std::size_t>(p.map)];
        // A placement carries both the tile and the hotspot even when just one moves, so each is
        // compared on its own.
        if (p.tile != tile) {
            lines.push_back("Tile of " + MapText(data, p.map) + ": " + RectText(p.tile) + " (was " +
                            RectText(tile) + ")");
        }
        if (p.hotspot != hotspot) {
            lines.push_back("Hotspot of " + MapText(data, p.map) + ": " + std::to_string(p.hotspot.X) + ", " +
                            std::to_string(p.hotspot.Y) + " (was " + std::to_string(hotspot.X) + ", " +
                            std::to_string(hotspot.Y) + ")");
        }
    }
    return lines;
}

std::string MapFilesQuestion(const LinkEdit& edit) {
    if (edit.files.empty()) return {};
    std::vector<std::string> names;
    // The full path is named here, while DescribeLinkEdit shortens it to the file name.
    for (const auto& file : edit.files) names.push_back(file.before.path);
    return std::string(edit.files.size() == 1 ? "This writes the map file " : "This writes the map files ") +
           InWords(names) + " at once (a map file is not part of Undo). Go ahead?";
}

std::string MapFileChangedMessage(const std::string& path) {
    return path +
           " was changed by another program since it was read. Nothing was written, so that change is "
           "kept; the map files are scanned again to show them as they are.";
}

Result<std::optional<std::string>> ChangedMapFile(const LinkEdit& edit) {
    for (const MapFileChange& file : edit.files) {
        const Result<BtdRecords> now = ReadBtdRecords(file.before.path);
        if (!now) return now.error();
        // The records are compared as a whole, not the victory locations alone, because the write
        // also stores the texts that were read earlier.
        if (*now != file.before.records) return std::optional<std::string>(file.before.path);
    }
    return std::optional<std::string>();
}

Status MapFilesAsRead(const LinkEdit& edit) {
    const Result<std::optional<std::string>> changed = ChangedMapFile(edit);
    // Two levels are unpacked: a failed read is the outer error, and a path inside a good result
    // means that file changed.
    if (!changed) return changed.error();
    if (*changed) return Error{"", MapFileChangedMessage(**changed)};
    return {};
}

Result<SaveReport> WriteLinkFiles(StrategicData& data, const LinkEdit& edit,
                                  const std::function<Status()>& alsoWrite) {
    std::vector<MapFileToWrite> writes;
    for (const MapFileChange& file : edit.files) {
        // The map index must fit a byte: the default of -1 in ListedMapFile would become 255.
        writes.push_back(MapFileToWrite{file.before.path, static_cast<std::uint8_t>(file.before.map),
                                        file.after, file.before.records.Text});
    }
    if (writes.empty()) {
        // An edit can change the tables and no file, so alsoWrite has to run on this path too.
        if (alsoWrite) {
            if (Status written = alsoWrite(); !written) return written.error();
        }
        return SaveReport{};
    }
    // alsoWrite is handed over instead of being run afterwards, because the map files must be put
    // back when it fails.
    return SaveMapFiles(writes, data.ExitLinks, alsoWrite);
}

// The indices are used unchecked, so the edit must hold only maps and arrows inside the tables.
void ApplyLinkTables(StrategicData& data, const LinkEdit& edit) {
    for (const ConnectionChange& c : edit.connections) data.Connections(c.from, c.to) = c.arrow;
    for (const ArrowChange& a : edit.arrows) data.StrArrow[static_cast<std::size_t>(a.arrow)] = a.rect;
    for (const PlacementChange& p : edit.placements) {
        data.StrMap[static_cast<std::size_t>(p.map)] = p.tile;
        data.Hotspots[static_cast<std::size_t>(p.map)] = p.hotspot;
    }
    // An edit of map files alone leaves Dirty as it was, and a Dirty set earlier is not cleared.
    if (edit.ChangesTables()) data.Dirty = true;
}

Status ApplyLinkEdit(StrategicData& data, const LinkEdit& edit) {
    // The report is dropped here, so a caller that wants to show its notice uses the two steps
    // directly.
    if (Result<SaveReport> written = WriteLinkFiles(data, edit); !written) return written.error();
    ApplyLinkTables(data, edit);
    return {};
}

// The name and the unchanged text of the first edit stay; a caller that wants others sets them
// after merging.
void MergeLinkEdit(LinkEdit& into, const LinkEdit& more) {
    for (const MapFileChange& file : more.files) {
        auto same = std::find_if(into.files.begin(), into.files.end(),
                                 [&](const MapFileChange& f) { return f.before.map == file.before.map; });
        if (same != into.files.end()) {
            // The earlier edit's before is kept as the state read from the file. The slots are
            // replaced as a set, not one by one, so the later edit must already contain the
            // earlier one's slot changes if they are to survive.
            same->after = file.after;
        } else {
            into.files.push_back(file);
        }
    }
    for (const ConnectionChange& c : more.connections) {
        // The pair is ordered: 3 -> 5 and 5 -> 3 are two connections and stay separate entries.
        auto same = std::find_if(into.connections.begin(), into.connections.end(),
                                 [&](const ConnectionChange& x) { return x.from == c.from && x.to == c.to; });
        if (same != into.connections.end()) {
            same->arrow = c.arrow;
        } else {
            into.connections.push_back(c);
        }
    }
    for (const ArrowChange& a : more.arrows) {
        auto same = std::find_if(into.arrows.begin(), into.arrows.end(),
                                 [&](const ArrowChange& x) { return x.arrow == a.arrow; });
        if (same != into.arrows.end()) {
            same->rect = a.rect;
        } else {
            into.arrows.push_back(a);
        }
    }
    for (const PlacementChange& p : more.placements) {
        auto same = std::find_if(into.placements.begin(), into.placements.end(),
                                 [&](const PlacementChange& x) { return x.map == p.map; });
        // Tile and hotspot are replaced together, so the later change must hold the wanted value
        // of both.
        if (same != into.placements.end()) {
            *same = p;
        } else {
            into.placements.push_back(p);
        }
    }
}

}  // namespace bw
