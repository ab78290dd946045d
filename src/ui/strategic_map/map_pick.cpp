// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/strategic_map/map_pick.h"

#include <algorithm>

namespace bw {

namespace {

// Finds a connection through which an arrow can be selected, by searching the table row by row for
// a cell that holds the arrow's number, the selected map's row before the others.
std::optional<int> DestinationUsing(const StrategicData& data, int from, int arrow) {
    for (int to = 0; to < kMapCount; ++to) {
        if (data.Connections(from, to) == arrow) return to;
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::pair<int, int>> ConnectionShowingArrow(const StrategicData& data, int selectedMap,
                                                          int arrow) {
    if (arrow < 0 || arrow >= kArrowCount) return std::nullopt;
    // Rows past the roster are left out, because a map that is not listed cannot be selected.
    const int listed = std::min(data.Roster.Count(), kMapCount);
    if (selectedMap >= 0 && selectedMap < listed) {
        if (const std::optional<int> to = DestinationUsing(data, selectedMap, arrow))
            return std::pair(selectedMap, *to);
    }
    for (int from = 0; from < listed; ++from) {
        if (const std::optional<int> to = DestinationUsing(data, from, arrow)) return std::pair(from, *to);
    }
    return std::nullopt;
}

}  // namespace bw
