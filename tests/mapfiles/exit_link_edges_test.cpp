// SPDX-License-Identifier: GPL-3.0-or-later
// Edges of the exit links the map files give: the exit type is the whole 32-bit code, and a map index
// beyond the last map has no row to write into.

#include <gtest/gtest.h>

#include "fixtures.h"
#include "mapfiles/btd_records.h"
#include "mapfiles/roster_scan.h"

namespace bw {
namespace {

TEST(ExitLinkEdges, OnlyTheWholeTypeCodeMakesAnExit) {
    VictoryLocation location{};
    location.Destination = 7;
    const struct {
        std::int32_t typeCode;
        std::int32_t exitLink;
    } cases[] = {{kExitLocationType, 7},
                 {kExitLocationType + 256, kNoExit},
                 {kExitLocationType + 0x10000, kNoExit},
                 {kExitLocationType - 0x1000000, kNoExit},
                 {0, kNoExit}};
    for (const auto& c : cases) {
        location.TypeCode = c.typeCode;
        EXPECT_EQ(ExitLinkOf(location), c.exitLink) << c.typeCode;
    }
}

// The table is stored with the map index varying fastest, so a row 43 would be map 0's next column.
TEST(ExitLinkEdges, AMapIndexBeyondTheLastMapWritesNoRow) {
    Campaign campaign = BuildDemoCampaign();
    StrategicData expected;
    expected.GameFolder = test::WriteCampaignFixture(campaign, "-without");
    (void)RefreshMapList(expected);

    CampaignMap extra = campaign.maps[11];
    extra.fileName = "Zzbeyond.btd";
    extra.records.Header.MapIndex = kMapCount;  // 43
    for (VictoryLocation& location : extra.records.Locations) {
        location.TypeCode = kExitLocationType;
        location.Destination = 5;
    }
    campaign.maps.push_back(extra);
    StrategicData data;
    data.GameFolder = test::WriteCampaignFixture(campaign, "-with");
    const ScanReport report = RefreshMapList(data);
    EXPECT_EQ(data.Roster.Count(), 13);
    EXPECT_EQ(data.ExitLinks, expected.ExitLinks);
    EXPECT_FALSE(report.problems.empty()) << "the map without a row is told";
}

}  // namespace
}  // namespace bw
