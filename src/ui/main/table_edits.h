// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// An edit of the four executable tables kept as the cells it changed, so that it can be taken back
// and made again. Every edit is recorded around the code that makes it (a field commit, an arrow
// pick, an added or deleted connection, a drag), so undoing needs no second way of editing.

#include <cstdint>
#include <vector>

#include "model/strategic_data.h"

namespace bw {

// The cells of the four tables, numbered in the order of their file image: STRMAP (43 x 7 fields),
// STRARROW (81 x 7), the connection matrix (43 x 43, in storage order) and the hotspots (43 x 2).
inline constexpr int kTableCellCount = kMapCount * kStrRecordFieldCount + kArrowCount * kStrRecordFieldCount +
                                       kMapCount * kMapCount + kMapCount * 2;

struct CellChange {
    int cell = 0;  // 0 .. kTableCellCount - 1
    std::int32_t before = 0;
    std::int32_t after = 0;
    friend bool operator==(const CellChange&, const CellChange&) = default;
};

// The cells that differ between two states of the tables, in cell order; empty when none does.
using TablesChange = std::vector<CellChange>;
TablesChange ChangedCells(const ExeTables& before, const ExeTables& after);

// The value of a cell.
std::int32_t CellValue(const ExeTables& tables, int cell);

// Puts the cells back to their values before the change (Undo) or after it (Redo), and sets Dirty:
// taking an edit back or making it again is an edit like any other.
enum class Step { Undo, Redo };
void ApplyChange(StrategicData& data, const TablesChange& change, Step step);

}  // namespace bw
