// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The demo campaign as the model holds it after an Open, built without touching the disk.

#include "mapfiles/demo_campaign.h"
#include "model/strategic_data.h"

namespace bw::test {

// The campaign's tables, the exit links of its map files, its roster, and an opened executable
// ("demo/CC4.EXE"), so that windows and views treat it as loaded.
StrategicData DemoData(const Campaign& campaign = BuildDemoCampaign());

// The victory location of map `from` that exits to `to`, -1 when there is none.
int ExitTo(const StrategicData& data, int from, int to);

}  // namespace bw::test
