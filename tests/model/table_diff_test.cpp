// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/table_diff.h"

#include <gtest/gtest.h>

namespace bw {
namespace {

// The STRMAP, STRARROW and hotspot entries keep their defaults here; only the connections are
// filled, with the value that descriptions print as "none".
TEST(TableDiff, EqualTablesHaveNoDifference) {
    ExeTables a;
    a.Connections.cells.fill(kNoConnection);
    EXPECT_TRUE(DiffTables(a, a).empty());
    EXPECT_TRUE(DescribeDifferences(a, a).empty());
}

// The edits to b are made in a different order from the expected lines: output goes STRMAP,
// STRARROW, connections, hotspots, and within STRMAP 5 Field2 comes before Left.
TEST(TableDiff, DescribesEachChangeInTableOrder) {
    ExeTables a;
    a.Connections.cells.fill(kNoConnection);
    a.Hotspots[2] = {10, 20};
    a.StrMap[5].Left = 100;
    a.Connections(4, 1) = 5;
    ExeTables b = a;
    b.Hotspots[2] = {15, 20};
    b.StrMap[5].Left = 120;
    b.StrMap[5].Field2 = -1;
    b.StrArrow[80].Height = 9;
    b.Connections(3, 7) = 12;
    b.Connections(4, 1) = kNoConnection;
    // A cell holding 300 is described as a "value", while 5 and 12 are described as arrows.
    b.Connections(4, 2) = 300;
    EXPECT_EQ(DescribeDifferences(a, b), (std::vector<std::string>{
                                             "STRMAP 5 Field2: 0 -> -1",
                                             "STRMAP 5 Left: 100 -> 120",
                                             "STRARROW 80 Height: 0 -> 9",
                                             "connection 3 -> 7: none -> arrow 12",
                                             "connection 4 -> 1: arrow 5 -> none",
                                             "connection 4 -> 2: none -> value 300",
                                             "hotspot 2: (10, 20) -> (15, 20)",
                                         }));
    // Six changes lie outside the hotspot, and X and Y add two, which makes 8; the description
    // still ends in one hotspot line.
    b.Hotspots[2].Y = 25;
    EXPECT_EQ(DiffTables(a, b).size(), 8u);                                          // X and Y counted apart
    EXPECT_EQ(DescribeDifferences(a, b).back(), "hotspot 2: (10, 20) -> (15, 25)");  // described together
}

}  // namespace
}  // namespace bw
