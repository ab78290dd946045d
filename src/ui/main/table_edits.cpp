// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/main/table_edits.h"

namespace bw {

namespace {

// Numbers the cells of the four tables in one run and turns a number back into its storage through
// CellOf. Comparing and writing back both go through it, so a number recorded by ChangedCells
// reaches the same field in ApplyChange.
constexpr int kRecordFields = kStrRecordFieldCount;
constexpr int kStrMapCells = kMapCount * kRecordFields;
constexpr int kStrArrowCells = kArrowCount * kRecordFields;
constexpr int kConnectionCells = kMapCount * kMapCount;

template <typename Record>
auto& FieldOf(Record& r, int field) {
    return r.*kStrRecordFields[static_cast<std::size_t>(field)].member;
}

// The cell's storage in either StrategicData or ExeTables: both hold the four tables by the same names.
template <typename Tables>
auto& CellOf(Tables& t, int cell) {
    if (cell < kStrMapCells) {
        return FieldOf(t.StrMap[static_cast<std::size_t>(cell / kRecordFields)], cell % kRecordFields);
    }
    // Taking off each table's size leaves an index into the rest: cell 310 becomes 310 - 301 = 9,
    // which is record 1, field 2 of StrArrow.
    cell -= kStrMapCells;
    if (cell < kStrArrowCells) {
        return FieldOf(t.StrArrow[static_cast<std::size_t>(cell / kRecordFields)], cell % kRecordFields);
    }
    cell -= kStrArrowCells;
    if (cell < kConnectionCells) return t.Connections.cells[static_cast<std::size_t>(cell)];
    cell -= kConnectionCells;
    // Whatever is left is taken for a hotspot without a range check, so cell must lie below
    // kTableCellCount.
    auto& hotspot = t.Hotspots[static_cast<std::size_t>(cell / 2)];
    return cell % 2 == 0 ? hotspot.X : hotspot.Y;
}

}  // namespace

std::int32_t CellValue(const ExeTables& tables, int cell) { return CellOf(tables, cell); }

TablesChange ChangedCells(const ExeTables& before, const ExeTables& after) {
    TablesChange change;
    for (int cell = 0; cell < kTableCellCount; ++cell) {
        const std::int32_t was = CellOf(before, cell);
        const std::int32_t is = CellOf(after, cell);
        if (was != is) change.push_back(CellChange{cell, was, is});
    }
    return change;
}

void ApplyChange(StrategicData& data, const TablesChange& change, Step step) {
    // Whole values are written, not differences, so applying the same step twice gives the same
    // tables.
    for (const CellChange& c : change) CellOf(data, c.cell) = step == Step::Undo ? c.before : c.after;
    data.Dirty = true;
}

}  // namespace bw
