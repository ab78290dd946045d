// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a click in the strategic map, or a double-click on a problem, asks the main window to select.

#include <optional>
#include <utility>

#include "model/strategic_data.h"

namespace bw {

struct MapPick {
    int map = -1;          // a map list position, -1 for none
    int destination = -1;  // with a map: its connection to this map, -1 for none
    int arrow = -1;        // an arrow to show, -1 for none; it is reached through a connection that uses it

    bool Empty() const { return map < 0 && arrow < 0; }
    friend bool operator==(const MapPick&, const MapPick&) = default;
};

// The connection (from, to) through which an arrow is shown: the selected map's own with the lowest
// destination when it has one that uses the arrow, otherwise the first listed map's (by from-map, then
// to-map); nothing when no connection of a listed map uses it.
std::optional<std::pair<int, int>> ConnectionShowingArrow(const StrategicData& data, int selectedMap,
                                                          int arrow);

}  // namespace bw
