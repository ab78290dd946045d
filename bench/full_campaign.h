// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The largest campaign the tables hold, for the benchmarks: 43 maps on a 7-column grid, each linked
// both ways to its grid neighbours by connections with arrows and by exit victory locations.

#include <string>

#include "mapfiles/demo_campaign.h"

namespace bw::bench {

Campaign BuildFullCampaign();

// A fresh folder under the machine's temporary folder, private to this process.
std::string BenchFolder(const std::string& name);

// The full campaign written once into a bench folder; its CC4.EXE is JoinPath(folder, kExeName).
const std::string& FullCampaignFolder();

}  // namespace bw::bench
