// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/strategic_data.h"

#include <gtest/gtest.h>

namespace bw {
namespace {

// Fixes the starting state of the model, the cell order of its grids, and the order and text
// format of the map roster. The tests work in memory on StrategicData, MapRoster and the small
// helpers that build or take apart a roster text, which is three digits, a space and the file
// name.
TEST(StrategicData, StartsEmptyWithEveryTableEntryZero) {
    StrategicData data;
    for (const StrMapEntry& e : data.StrMap) EXPECT_EQ(e, StrMapEntry{});
    for (const StrArrowEntry& e : data.StrArrow) EXPECT_EQ(e, StrArrowEntry{});
    for (const std::int32_t c : data.Connections.cells) EXPECT_EQ(c, 0);  // zero, not "no connection"
    for (const std::int32_t c : data.ExitLinks.cells) EXPECT_EQ(c, 0);
    for (const Hotspot& h : data.Hotspots) EXPECT_EQ(h, Hotspot{});
    EXPECT_EQ(data.Roster.Count(), 0);
    EXPECT_TRUE(data.GameFolder.empty() && data.OpenedTitle.empty() && data.OpenedPath.empty());
    EXPECT_FALSE(data.Dirty);
}

// With 43 cells to a run of the first index, (3, 5) is cell 5 * 43 + 3 = 218.
TEST(StrategicData, GridsStoreTheFirstIndexFastest) {
    StrategicData data;
    data.Connections(3, 5) = 17;
    data.ExitLinks(3, 5) = 9;
    EXPECT_EQ(data.Connections.cells[218], 17);
    EXPECT_EQ(data.ExitLinks.cells[218], 9);
}

TEST(MapRoster, KeepsTextsInCaseBlindOrderWhateverTheInsertionOrder) {
    MapRoster roster;
    roster.Insert("002 a.btd");
    roster.Insert("001 b.btd");
    roster.Insert("001 A.btd");
    ASSERT_EQ(roster.Count(), 3);
    EXPECT_EQ(roster.At(0), "001 A.btd");
    EXPECT_EQ(roster.At(1), "001 b.btd");
    EXPECT_EQ(roster.At(2), "002 a.btd");
    // One past the last entry gives an empty text, not a failure.
    EXPECT_EQ(roster.TextOrEmpty(3), "");
}

TEST(MapRoster, ListTextHelpers) {
    EXPECT_EQ(ThreeDigits(7), "007");
    EXPECT_EQ(ThreeDigits(80), "080");
    EXPECT_EQ(MapIndexFromItem("007 Foo.btd"), 7);
    EXPECT_EQ(MapIndexFromItem("042 X.btd"), 42);
    // Fewer than three characters hold no index, and -1 cannot be mistaken for a map.
    EXPECT_EQ(MapIndexFromItem("12"), -1);
    EXPECT_EQ(RosterFileName("007 Foo.btd"), "Foo.btd");
    EXPECT_EQ(RosterFileName("007 "), "");
}

}  // namespace
}  // namespace bw
