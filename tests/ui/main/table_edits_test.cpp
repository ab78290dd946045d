// SPDX-License-Identifier: GPL-3.0-or-later
// The recorded edits of the four tables that undo and redo take back and make again.

#include "ui/main/table_edits.h"

#include <gtest/gtest.h>

#include "model/little_endian.h"
#include "model/table_blocks.h"

namespace bw {
namespace {

// Checks that an edit can be kept as a list of cells, each with its number, old value and new
// value. ChangedCells builds the list from the tables before and after, and ApplyChange writes the
// old values for Undo or the new ones for Redo.
TEST(TableEdits, EveryCellIsItsOwnValueNumberedInTheOrderOfTheFileImage) {
    ASSERT_EQ(kTableCellCount * 4, static_cast<int>(kPatchFileSize));
    StrategicData data;
    TablesChange all;
    // Each cell gets a value of its own, so two cells that shared a number or swapped places would
    // show: cell 5 must hold 1005 and start at byte 20 of the image.
    for (int cell = 0; cell < kTableCellCount; ++cell) all.push_back(CellChange{cell, 0, 1000 + cell});
    ApplyChange(data, all, Step::Redo);
    const TablesImage image = EncodeTables(TablesOf(data));
    for (int cell = 0; cell < kTableCellCount; ++cell) {
        ASSERT_EQ(ReadInt32LE(image.data() + static_cast<std::size_t>(cell) * 4), 1000 + cell)
            << "cell " << cell;
        ASSERT_EQ(CellValue(TablesOf(data), cell), 1000 + cell);
    }
    EXPECT_EQ(ChangedCells(ExeTables{}, TablesOf(data)), all);
}

TEST(TableEdits, UndoAndRedoPutTheTablesExactlyBackAndForthAndSetDirty) {
    StrategicData data;
    data.Connections.cells.fill(kNoConnection);
    data.StrMap[3].Left = -5;
    data.Hotspots[42].Y = 600;
    const ExeTables before = TablesOf(data);

    data.StrMap[3].Left = 120;
    data.Connections(4, 9) = 17;
    data.Connections(9, 4) = kNoConnection;  // unchanged: not part of the change
    data.Hotspots[42].Y = 0;
    data.StrArrow[80].Height = 2147483647;
    const ExeTables after = TablesOf(data);
    const TablesChange change = ChangedCells(before, after);
    // Five cells were assigned, but (9, 4) already held kNoConnection, which leaves four.
    EXPECT_EQ(change.size(), 4u);

    const struct {
        Step step;
        // The second Undo in a row finds the old values in place: it must change nothing, as
        // values are set and not added, yet still set Dirty.
        const ExeTables& expected;
    } steps[] = {{Step::Undo, before}, {Step::Redo, after}, {Step::Undo, before}, {Step::Undo, before}};
    for (const auto& s : steps) {
        data.Dirty = false;
        ApplyChange(data, change, s.step);
        EXPECT_EQ(TablesOf(data), s.expected);
        EXPECT_TRUE(data.Dirty);
    }
}

TEST(TableEdits, NoChangeMeansNoCells) {
    StrategicData data;
    data.StrMap[7].Width = 9;
    EXPECT_TRUE(ChangedCells(TablesOf(data), TablesOf(data)).empty());
}

}  // namespace
}  // namespace bw
