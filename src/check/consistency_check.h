// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The consistency check: the rules that must hold before the tables may be saved.
//
// The check gives findings, one per failure, each saying which rule failed and what it is about.
// The text the user reads is made from the findings here and nowhere else; whatever reacts to a
// problem (the save refusal, the Problems list, the map's marks, the CLI) reads the findings.

#include <string>
#include <vector>

#include "model/strategic_data.h"

namespace bw {

// The rules, in the order the check tries them for one exit victory location, then for one map's
// placement, then for one arrow.
enum class CheckRule {
    InvalidDestination,  // an exit to a value that is neither 254 nor a map index 0..42
    ExitWithoutArrow,    // an exit from map to destination, and no connection that way
    NoArrowBack,         // the connection is there, the one back is not
    NoExitBack,          // connections both ways, but the destination has no exit back to the map
    HotspotOutOfRange,
    TileOutOfRange,
    TileWithoutSize,
    ArrowOutOfRange,
    ArrowWithoutSize,
};

// What one failure names. Maps are map slots 0..42, which are also their map list positions (the
// tables are indexed by position); the map index a map's list text starts with can differ, and is
// given beside it. A field the rule does not name is -1.
struct CheckFinding {
    CheckRule rule = CheckRule::InvalidDestination;
    int map = -1;          // every rule but the arrow rules: the map slot
    int destination = -1;  // link rules: the exit's destination as stored (any value for InvalidDestination)
    int victoryLocation = -1;   // link rules: the victory location of `map` whose exit it is, 0..9
    int arrow = -1;             // arrow rules: the arrow, 0..80
    int mapIndex = -1;          // the map index of `map`'s list text; -1 without a listed text
    int destinationIndex = -1;  // the same for `destination`

    friend bool operator==(const CheckFinding&, const CheckFinding&) = default;
};

// The placements the check accepts on the 800 x 600 strategic screen: a hotspot, and the top-left
// corner of a tile or an arrow, within 0..kPlacementRight and 0..kPlacementBottom, the edges included;
// a tile or an arrow at least 1 x 1.
inline constexpr std::int32_t kPlacementRight = 800;
inline constexpr std::int32_t kPlacementBottom = 600;
bool HotspotAccepted(const Hotspot& h);
bool CornerAccepted(const StrRecord& r);
bool SizeAccepted(const StrRecord& r);

// Tests every link and placement rule over all 43 map slots and all 81 arrows, in rule order: for
// each map its exits and then its placement, then the arrows. Reads the model only. An exit whose
// destination is neither 254 nor a map index is reported and never used as an index.
std::vector<CheckFinding> CheckFindings(const StrategicData& data);

// The finding's message as the user reads it; maps are written by their list texts in roster.
std::string FindingMessage(const CheckFinding& finding, const MapRoster& roster);

// The check's text: each finding's message preceded by CR LF; "" when there is none.
std::string CheckText(const std::vector<CheckFinding>& findings, const MapRoster& roster);

// CheckText of CheckFindings: "" when every rule holds.
std::string CheckStrategicData(const StrategicData& data);

// A stable name for the rule ("exit-without-arrow"), for output that programs read.
const char* RuleName(CheckRule rule);

}  // namespace bw
