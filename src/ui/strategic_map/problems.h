// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The consistency check's findings as a list, and the map, connection or arrow each one names.

#include <vector>

#include "check/consistency_check.h"
#include "model/strategic_data.h"
#include "ui/strategic_map/map_pick.h"

namespace bw {

// The check's findings in the check's order; none while no file has been opened.
std::vector<CheckFinding> ProblemFindings(const StrategicData& data);

// What selecting a finding shows: its map (when the map list holds it) and, for a link that the
// matrix holds, that connection; for an arrow, the arrow. An empty pick when it names no listed map.
MapPick TargetOfProblem(const StrategicData& data, const CheckFinding& finding);

}  // namespace bw
