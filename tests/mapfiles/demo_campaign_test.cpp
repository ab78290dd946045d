// SPDX-License-Identifier: GPL-3.0-or-later
#include "mapfiles/demo_campaign.h"

#include <gtest/gtest.h>

#include "check/consistency_check.h"
#include "fixtures.h"
#include "mapfiles/roster_scan.h"
#include "model/table_blocks.h"

namespace bw {
namespace {

// Checks that the demo campaign the other tests build on is itself sound. One test writes it to
// disk, loads the tables and then the map list, and expects the consistency check to return an
// empty text. The other stays in memory and checks that tiles and arrows fit an 800 by 600 screen.
TEST(DemoCampaign, IsConsistentOnceReadBackFromDisk) {
    const std::string folder = test::WriteCampaignFixture(BuildDemoCampaign());
    StrategicData data;
    data.GameFolder = folder + kPathSeparator;
    ASSERT_TRUE(ReadExeTables(data).ok());
    const ScanReport report = RefreshMapList(data);
    EXPECT_TRUE(report.problems.empty());
    EXPECT_FALSE(report.positionsDisagree);
    EXPECT_EQ(data.Roster.Count(), 12);
    EXPECT_EQ(data.Roster.At(0), "000 Ashford.btd");
    EXPECT_EQ(CheckStrategicData(data), "");
}

TEST(DemoCampaign, PlacesEveryUsedTileAndArrowOnTheScreen) {
    const Campaign c = BuildDemoCampaign();
    int connections = 0;
    for (int a = 0; a < kMapCount; ++a) {
        for (int b = 0; b < kMapCount; ++b) {
            // An unconnected pair holds no arrow number, so it must be skipped before the cell is
            // used as an index.
            if (c.tables.Connections(a, b) == kNoConnection) continue;
            ++connections;
            const StrArrowEntry& arrow =
                c.tables.StrArrow[static_cast<std::size_t>(c.tables.Connections(a, b))];
            EXPECT_LE(arrow.Left + arrow.Width, 800);
            EXPECT_LE(arrow.Top + arrow.Height, 600);
        }
    }
    // The grid has 3 * 3 = 9 links across and 4 * 2 = 8 down.
    EXPECT_EQ(connections, 34);  // 17 links between neighbours of a 4 x 3 grid, both ways
    for (int m = 0; m < 12; ++m) {
        const StrMapEntry& tile = c.tables.StrMap[static_cast<std::size_t>(m)];
        EXPECT_LE(tile.Left + tile.Width, 800);
        EXPECT_LE(tile.Top + tile.Height, 600);
    }
    EXPECT_GE(ExecutableImage(c).size(), kMinimumExeSize);
}

}  // namespace
}  // namespace bw
