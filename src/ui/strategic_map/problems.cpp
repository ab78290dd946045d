// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/strategic_map/problems.h"

#include <algorithm>

#include "ui/strategic_map/strategic_scene.h"

namespace bw {

namespace {

// Runs the consistency check for a list of problems and turns a finding into the pick that shows
// it. Until the tables are loaded there are no findings. A map is picked only when its number lies
// below both the roster's count and kMapCount: with a roster of 5, maps 0 to 4 pass and 5 gives an
// empty pick.
bool Listed(const StrategicData& data, int map) {
    return map >= 0 && map < std::min(data.Roster.Count(), kMapCount);
}

bool IsMap(int map) { return map >= 0 && map < kMapCount; }

}  // namespace

std::vector<CheckFinding> ProblemFindings(const StrategicData& data) {
    if (!TablesLoaded(data)) return {};
    return CheckFindings(data);
}

MapPick TargetOfProblem(const StrategicData& data, const CheckFinding& finding) {
    switch (finding.rule) {
        case CheckRule::ArrowOutOfRange:
        case CheckRule::ArrowWithoutSize:
            if (finding.arrow < 0 || finding.arrow >= kArrowCount) return {};
            return MapPick{-1, -1, finding.arrow};
        case CheckRule::NoArrowBack:
        case CheckRule::NoExitBack: {
            if (!Listed(data, finding.map)) return {};
            MapPick pick{finding.map, -1, -1};
            // The destination need not be in the roster, only in range, which is tested before the
            // matrix is read. Without a connection there the pick keeps the map alone.
            if (IsMap(finding.destination) &&
                data.Connections(finding.map, finding.destination) != kNoConnection)
                pick.destination = finding.destination;
            return pick;
        }
        case CheckRule::InvalidDestination:
        case CheckRule::ExitWithoutArrow:
        case CheckRule::HotspotOutOfRange:
        case CheckRule::TileOutOfRange:
        case CheckRule::TileWithoutSize:
            break;
    }
    return Listed(data, finding.map) ? MapPick{finding.map, -1, -1} : MapPick{};
}

}  // namespace bw
