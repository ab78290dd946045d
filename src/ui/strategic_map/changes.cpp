// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/strategic_map/changes.h"

#include <algorithm>
#include <utility>

#include "model/table_diff.h"
#include "ui/strategic_map/strategic_scene.h"

namespace bw {

namespace {

// Turns the differences between two sets of tables into a sorted list of worded lines, and writes
// the earlier value of such a line back. ChangeLines takes the raw differences, sorts them by
// Group and PlaceInGroup, and has LineOf word each one and work out what selecting it shows. Names
// and targets come from the tables and roster as they are now, not as they were saved.
// RevertChange reads nothing but the line's difference, so the wording can change without touching
// what a revert does.
bool Listed(const StrategicData& data, int map) {
    return map >= 0 && map < std::min(data.Roster.Count(), kMapCount);
}

// A map as the lists show it ("003 Carrow.btd"), or its number when the list does not hold it.
std::string MapName(const StrategicData& data, int map) {
    return Listed(data, map) ? data.Roster.At(map) : ThreeDigits(map);
}

// A cell outside the arrow range is shown as a plain number, so that a bad entry can still be read
// in the list. ConnectionChange deals with kNoConnection first, so it does not get here as long as
// the two values differ.
std::string ArrowOf(std::int32_t cell) {
    if (cell >= 0 && cell < kArrowCount) return "arrow " + ThreeDigits(cell);
    return "value " + std::to_string(cell);
}

std::string ConnectionChange(std::int32_t before, std::int32_t after) {
    if (before == kNoConnection) return "added, " + ArrowOf(after);
    if (after == kNoConnection) return "deleted, was " + ArrowOf(before);
    return ArrowOf(before) + " -> " + ArrowOf(after);
}

std::string ValueChange(const std::string& field, std::int32_t before, std::int32_t after) {
    return field + " " + std::to_string(before) + " -> " + std::to_string(after);
}

// Where a difference is listed: its map's group (the tile, the hotspot, the connections from it),
// the arrows after every map.
int Group(const TableDifference& d) {
    // Maps take the keys below kMapCount, so arrow 0 gets kMapCount itself and sorts just after
    // the last map.
    return d.table == TableDifference::Table::StrArrow ? kMapCount + d.index : d.index;
}

int PlaceInGroup(const TableDifference& d) {
    switch (d.table) {
        case TableDifference::Table::StrMap:
        case TableDifference::Table::StrArrow:
            return 0;
        case TableDifference::Table::Hotspot:
            return 1;
        case TableDifference::Table::Connection:
            return 2;
    }
    return 0;
}

ChangeLine LineOf(const TableDifference& d, const StrategicData& now) {
    // For an arrow difference d.index is an arrow number, so this pick means nothing there and the
    // StrArrow case builds its own.
    const MapPick map = Listed(now, d.index) ? MapPick{d.index, -1, -1} : MapPick{};
    switch (d.table) {
        case TableDifference::Table::StrMap:
            return {MapName(now, d.index) + ": " + ValueChange(d.field, d.before, d.after), map, d};
        case TableDifference::Table::Hotspot:
            return {MapName(now, d.index) + ": " + ValueChange("Center " + d.field, d.before, d.after), map,
                    d};
        case TableDifference::Table::StrArrow:
            return {"Arrow " + ThreeDigits(d.index) + ": " + ValueChange(d.field, d.before, d.after),
                    MapPick{-1, -1, d.index}, d};
        case TableDifference::Table::Connection: {
            MapPick connection = map;
            // A deleted connection can only be shown by its map.
            if (!connection.Empty() && now.Connections(d.index, d.to) != kNoConnection)
                connection.destination = d.to;
            return {MapName(now, d.index) + " \u2192 " + MapName(now, d.to) + ": " +
                        ConnectionChange(d.before, d.after),
                    connection, d};
        }
    }
    return {};
}

// Sets the field of a record that a difference names.
void SetField(StrRecord& record, const std::string& field, std::int32_t value) {
    // The name must be spelt as in kStrRecordFields; one that matches no entry leaves the record
    // as it is.
    for (const auto& [name, key, member] : kStrRecordFields) {
        if (field == name) record.*member = value;
    }
}

}  // namespace

std::vector<ChangeLine> ChangeLines(const ExeTables& saved, const StrategicData& now) {
    if (!TablesLoaded(now)) return {};
    // The saved tables go first: their values become d.before, which is what RevertChange writes.
    std::vector<TableDifference> differences = DiffTables(saved, TablesOf(now));
    // Table order within a group stays: a record's fields in file order, connections by destination.
    std::stable_sort(differences.begin(), differences.end(),
                     [](const TableDifference& a, const TableDifference& b) {
                         // Pairs compare by group first: a connection of map 3 is (3, 2) and comes
                         // before the tile of map 4, (4, 0).
                         return std::pair(Group(a), PlaceInGroup(a)) < std::pair(Group(b), PlaceInGroup(b));
                     });
    std::vector<ChangeLine> lines;
    lines.reserve(differences.size());
    for (const TableDifference& d : differences) lines.push_back(LineOf(d, now));
    return lines;
}

// The indexes are used unchecked, so the line must come from a difference of tables of this shape.
// One value is set, whatever it holds by now.
void RevertChange(const ChangeLine& line, StrategicData& now) {
    const TableDifference& d = line.difference;
    const auto at = static_cast<std::size_t>(d.index);
    switch (d.table) {
        case TableDifference::Table::StrMap:
            SetField(now.StrMap[at], d.field, d.before);
            break;
        case TableDifference::Table::StrArrow:
            SetField(now.StrArrow[at], d.field, d.before);
            break;
        // The field is the bare "X" or "Y" here; LineOf adds "Center " to the text alone.
        case TableDifference::Table::Hotspot:
            (d.field == "X" ? now.Hotspots[at].X : now.Hotspots[at].Y) = d.before;
            break;
        case TableDifference::Table::Connection:
            now.Connections(d.index, d.to) = d.before;
            break;
    }
}

}  // namespace bw
