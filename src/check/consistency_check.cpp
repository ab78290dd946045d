// SPDX-License-Identifier: GPL-3.0-or-later
#include "check/consistency_check.h"

namespace bw {

namespace {

// Tests the links between maps and the placement of hotspots, tiles and arrows, and words the
// failures for the user. CheckFindings walks the maps and then the arrows, and the helpers add
// what fails to one Findings collector in that order. Within a link or a placement the rules form
// an else-if chain, so only the first one broken is reported. Wording is a separate step:
// FindingMessage makes one message from a finding and the roster, and CheckStrategicData runs both
// steps in turn.
bool InRange(std::int32_t v, std::int32_t low, std::int32_t high) { return v >= low && v <= high; }

// Takes any position, because a destination is passed here as stored. One outside the map slots,
// such as 200, or past the end of the roster gives -1 before roster.At is reached.
int IndexOfListText(const MapRoster& roster, int position) {
    if (position < 0 || position >= kMapCount || position >= roster.Count()) return -1;
    return MapIndexFromItem(roster.At(position));
}

// Collects findings in the order they are added. Each adder sets only the fields its kind of rule
// names and leaves the others at -1. It holds a reference to the data, which must outlive it.
class Findings {
  public:
    explicit Findings(const StrategicData& data) : data_(data) {}

    void Link(CheckRule rule, int m, int v, int d) {
        CheckFinding f;
        f.rule = rule;
        f.map = m;
        f.destination = d;
        f.victoryLocation = v;
        f.mapIndex = IndexOfListText(data_.Roster, m);
        f.destinationIndex = IndexOfListText(data_.Roster, d);
        list_.push_back(f);
    }

    void Map(CheckRule rule, int m) {
        CheckFinding f;
        f.rule = rule;
        f.map = m;
        f.mapIndex = IndexOfListText(data_.Roster, m);
        list_.push_back(f);
    }

    void Arrow(CheckRule rule, int a) {
        CheckFinding f;
        f.rule = rule;
        f.arrow = a;
        list_.push_back(f);
    }

    // Moves the list out, so this is the last call to make on a collector.
    std::vector<CheckFinding> Take() { return std::move(list_); }

  private:
    const StrategicData& data_;
    std::vector<CheckFinding> list_;
};

// Follows each exit of map m. For m = 3 with an exit to 7 it wants a connection from 3 to 7, one
// from 7 to 3, and an exit of map 7 that leads to 3.
void CheckLinks(const StrategicData& data, int m, Findings& found) {
    for (int v = 0; v < kVictoryLocationCount; ++v) {
        const std::int32_t d = data.ExitLinks(m, v);
        // Both marker values are passed over before the range test, so neither is reported as an
        // invalid destination.
        if (d == kOffMap || d == kNoExit) continue;
        // Must come before the other tests, which use d as an index into the connections and the
        // exits.
        if (d < 0 || d >= kMapCount) {
            found.Link(CheckRule::InvalidDestination, m, v, d);
        } else if (data.Connections(m, d) == kNoConnection) {
            found.Link(CheckRule::ExitWithoutArrow, m, v, d);
        } else if (data.Connections(d, m) == kNoConnection) {
            found.Link(CheckRule::NoArrowBack, m, v, d);
        } else {
            // One exit back is enough, from whichever victory location of d. The search is made
            // anew for each v, so two exits from m to the same d with none back give two findings.
            bool linkedBack = false;
            for (int k = 0; k < kVictoryLocationCount && !linkedBack; ++k)
                linkedBack = data.ExitLinks(d, k) == m;
            if (!linkedBack) found.Link(CheckRule::NoExitBack, m, v, d);
        }
    }
}

// Adds one finding at most per map: a hotspot out of range hides a fault in the tile's corner or
// size until the hotspot is accepted.
void CheckPlacement(const StrategicData& data, int m, Findings& found) {
    const Hotspot& h = data.Hotspots[static_cast<std::size_t>(m)];
    const StrMapEntry& tile = data.StrMap[static_cast<std::size_t>(m)];
    if (!HotspotAccepted(h)) {
        found.Map(CheckRule::HotspotOutOfRange, m);
    } else if (!CornerAccepted(tile)) {
        found.Map(CheckRule::TileOutOfRange, m);
    } else if (!SizeAccepted(tile)) {
        found.Map(CheckRule::TileWithoutSize, m);
    }
}

}  // namespace

bool HotspotAccepted(const Hotspot& h) {
    return InRange(h.X, 0, kPlacementRight) && InRange(h.Y, 0, kPlacementBottom);
}

// Looks at the top-left corner alone, for tiles and arrows alike. A record with Left 800 and Width
// 50 passes, although it reaches beyond the right edge.
bool CornerAccepted(const StrRecord& r) {
    return InRange(r.Left, 0, kPlacementRight) && InRange(r.Top, 0, kPlacementBottom);
}

bool SizeAccepted(const StrRecord& r) { return r.Width >= 1 && r.Height >= 1; }

std::vector<CheckFinding> CheckFindings(const StrategicData& data) {
    Findings found(data);
    for (int m = 0; m < kMapCount; ++m) {
        CheckLinks(data, m, found);
        CheckPlacement(data, m, found);
    }
    for (int a = 0; a < kArrowCount; ++a) {
        const StrArrowEntry& arrow = data.StrArrow[static_cast<std::size_t>(a)];
        if (!CornerAccepted(arrow)) {
            found.Arrow(CheckRule::ArrowOutOfRange, a);
        } else if (!SizeAccepted(arrow)) {
            found.Arrow(CheckRule::ArrowWithoutSize, a);
        }
    }
    return found.Take();
}

// Some messages name a map by its list text and others by its slot number, as each case chooses.
// An invalid destination is always written as a number, since it has no place in the roster.
std::string FindingMessage(const CheckFinding& f, const MapRoster& roster) {
    const auto text = [&roster](int position) { return roster.TextOrEmpty(position); };
    const auto number = [](int value) { return std::to_string(value); };
    switch (f.rule) {
        case CheckRule::InvalidDestination:
            return "Invalid destination map " + number(f.destination) + " for BTD link from " + text(f.map) +
                   " via VL" + number(f.victoryLocation);
        case CheckRule::ExitWithoutArrow:
            return "No STRARROW defined for BTD link from " + text(f.map) + " to map " + text(f.destination) +
                   " via VL" + number(f.victoryLocation);
        case CheckRule::NoArrowBack:
            return "No reciprocating STRARROW defined for link from " + number(f.map) + " to map " +
                   number(f.destination);
        case CheckRule::NoExitBack:
            return "No reciprocating BTD link defined for connection from map " + text(f.map) + " to map " +
                   text(f.destination);
        case CheckRule::HotspotOutOfRange:
            return "Invalid hotspot coordinates for STRMAP " + number(f.map);
        case CheckRule::TileOutOfRange:
            return "Invalid tile coordinates for STRMAP " + number(f.map);
        case CheckRule::TileWithoutSize:
            return "Invalid size for STRMAP " + number(f.map);
        case CheckRule::ArrowOutOfRange:
            return "Invalid coordinates for STRARROW " + number(f.arrow);
        case CheckRule::ArrowWithoutSize:
            return "Invalid size for STRARROW " + number(f.arrow);
    }
    // Reached only by a value that is none of the enumerators; a new rule needs its own case
    // above, or its message will be empty.
    return {};
}

std::string CheckText(const std::vector<CheckFinding>& findings, const MapRoster& roster) {
    std::string text;
    // The break stands before each message, so two findings give "\r\nA\r\nB" with nothing after
    // the last.
    for (const CheckFinding& f : findings) text += "\r\n" + FindingMessage(f, roster);
    return text;
}

std::string CheckStrategicData(const StrategicData& data) {
    return CheckText(CheckFindings(data), data.Roster);
}

// Returns string literals, which stay valid for the whole run and need no freeing. Renaming one
// changes what programs reading the output see.
const char* RuleName(CheckRule rule) {
    switch (rule) {
        case CheckRule::InvalidDestination:
            return "invalid-destination";
        case CheckRule::ExitWithoutArrow:
            return "exit-without-arrow";
        case CheckRule::NoArrowBack:
            return "no-arrow-back";
        case CheckRule::NoExitBack:
            return "no-exit-back";
        case CheckRule::HotspotOutOfRange:
            return "hotspot-out-of-range";
        case CheckRule::TileOutOfRange:
            return "tile-out-of-range";
        case CheckRule::TileWithoutSize:
            return "tile-without-size";
        case CheckRule::ArrowOutOfRange:
            return "arrow-out-of-range";
        case CheckRule::ArrowWithoutSize:
            return "arrow-without-size";
    }
    return "";
}

}  // namespace bw
