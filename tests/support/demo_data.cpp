// SPDX-License-Identifier: GPL-3.0-or-later
#include "demo_data.h"

#include "mapfiles/btd_records.h"

namespace bw::test {

// Builds in memory the state that follows an Open, going from the campaign's tables through its
// maps to the names of the opened executable.
StrategicData DemoData(const Campaign& campaign) {
    StrategicData data;
    AssignTables(data, campaign.tables);
    // Filled before the loop, so that map indices the campaign does not use have no exits.
    data.ExitLinks.cells.fill(kNoExit);
    for (const CampaignMap& map : campaign.maps) {
        const int m = map.records.Header.MapIndex;
        for (int v = 0; v < kVictoryLocationCount; ++v) {
            data.ExitLinks(m, v) = ExitLinkOf(map.records.Locations[static_cast<std::size_t>(v)]);
        }
        data.Roster.Insert(ThreeDigits(m) + " " + map.fileName);
    }
    data.GameFolder = "demo/";
    data.OpenedTitle = "CC4.EXE";
    data.OpenedPath = "demo/CC4.EXE";
    return data;
}

// With several such locations, the lowest index is returned.
int ExitTo(const StrategicData& data, int from, int to) {
    for (int v = 0; v < kVictoryLocationCount; ++v) {
        if (data.ExitLinks(from, v) == to) return v;
    }
    return -1;
}

}  // namespace bw::test
