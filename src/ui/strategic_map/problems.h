// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The consistency check's findings as a list, and the map, connection or arrow each one names.

#include <string>
#include <vector>

#include "model/strategic_data.h"
#include "ui/strategic_map/map_pick.h"

namespace bw {

// The check's findings, one per entry in the check's order; none while no file has been opened.
std::vector<std::string> ProblemMessages(const StrategicData& data);

// What a finding of the check names: the map (as its map list position) and, for a link that exists
// in the matrix, the connection; for an arrow, the arrow. An empty pick when it names no listed map.
MapPick TargetOfProblem(const StrategicData& data, const std::string& message);

}  // namespace bw
