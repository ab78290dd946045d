// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The unsaved changes as a list: every value of the four tables that differs from the tables as the
// file was last opened or saved, in the words of the main window's fields, and what selecting each
// one shows.

#include <string>
#include <vector>

#include "model/strategic_data.h"
#include "model/table_diff.h"
#include "ui/strategic_map/map_pick.h"

namespace bw {

struct ChangeLine {
    std::string text;  // "003 Carrow.btd: Left 40 -> 60"
    MapPick target;    // the map, connection or arrow; empty for a map the list does not hold
    TableDifference difference;
    friend bool operator==(const ChangeLine&, const ChangeLine&) = default;
};

// One line for each changed value, map by map (its tile, its hotspot, then its connections by the
// map they lead to), then the arrows; none while no file has been opened.
std::vector<ChangeLine> ChangeLines(const ExeTables& saved, const StrategicData& now);

// Puts the line's value back as it was saved.
void RevertChange(const ChangeLine& line, StrategicData& now);

}  // namespace bw
