// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The demo campaign as the model holds it after an Open, built without touching the disk.

#include "mapfiles/btd_records.h"
#include "mapfiles/demo_campaign.h"
#include "model/strategic_data.h"

namespace bw::test {

inline StrategicData DemoData(const Campaign& campaign = BuildDemoCampaign()) {
    StrategicData data;
    AssignTables(data, campaign.tables);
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

// The victory location of map `from` that exits to `to`, -1 when there is none.
inline int ExitTo(const StrategicData& data, int from, int to) {
    for (int v = 0; v < kVictoryLocationCount; ++v) {
        if (data.ExitLinks(from, v) == to) return v;
    }
    return -1;
}

}  // namespace bw::test
