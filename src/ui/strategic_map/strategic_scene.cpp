// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/strategic_map/strategic_scene.h"

#include <algorithm>
#include <array>
#include <set>
#include <utility>

#include "check/consistency_check.h"

namespace bw {

namespace {

// Pixels. This wins over the distance to the edge, so a stub from a hotspot at the edge stays
// visible at its start and runs past the screen.
constexpr int kShortestStub = 12;

// An issue stays "" until its first note; callers take an empty text to mean that all values are
// accepted.
void Note(std::string& issue, const std::string& text) {
    if (!issue.empty()) issue += ", ";
    issue += text;
}

// Both ends are allowed. Left 12 with a range of 0 to 10 notes "Left 12 outside 0 to 10".
void NoteRange(std::string& issue, const char* name, int value, int low, int high) {
    if (value < low || value > high) {
        Note(issue, std::string(name) + " " + std::to_string(value) + " outside " + std::to_string(low) +
                        " to " + std::to_string(high));
    }
}

void NoteSize(std::string& issue, const char* name, int value) {
    if (value < 1) Note(issue, std::string(name) + " " + std::to_string(value) + " below 1");
}

// The rectangle moved onto the screen and given at least one pixel each way. A rectangle that the
// check accepts but that runs past the screen's right or bottom edge is cut there.
SceneRect Clamped(const StrRecord& r) {
    // The corner comes first, as the room left for the size depends on it. Left 790 with Width 50
    // keeps 10 pixels; Left 900 becomes 800 with a width of 1; Left -20 moves to 0 and keeps its
    // full 50.
    SceneRect rect;
    rect.left = Clamp(r.Left, 0, kScreenWidth);
    rect.top = Clamp(r.Top, 0, kScreenHeight);
    rect.width = std::max(1, std::min(r.Width, kScreenWidth - rect.left));
    rect.height = std::max(1, std::min(r.Height, kScreenHeight - rect.top));
    return rect;
}

// Which values of a tile or arrow the check refuses; "" when it accepts them all.
std::string IssueOf(const StrRecord& r) {
    std::string issue;
    // The check's own tests decide. The ranges noted below must match them, or a refused record
    // would come back with "" and look accepted.
    if (CornerAccepted(r) && SizeAccepted(r)) return issue;
    NoteRange(issue, "Left", r.Left, 0, kPlacementRight);
    NoteRange(issue, "Top", r.Top, 0, kPlacementBottom);
    NoteSize(issue, "Width", r.Width);
    NoteSize(issue, "Height", r.Height);
    return issue;
}

std::string IssueOf(const Hotspot& h) {
    std::string issue;
    if (HotspotAccepted(h)) return issue;
    NoteRange(issue, "Center X", h.X, 0, kPlacementRight);
    NoteRange(issue, "Center Y", h.Y, 0, kPlacementBottom);
    return issue;
}

ScenePoint ClampedHotspot(const Hotspot& h) {
    return ScenePoint{Clamp(h.X, 0, kScreenWidth), Clamp(h.Y, 0, kScreenHeight)};
}

// Looks one way only, from's exits to to; callers that need both ways ask twice. to may also be
// kOffMap.
bool HasExit(const StrategicData& data, int from, int to) {
    for (int v = 0; v < kVictoryLocationCount; ++v) {
        if (data.ExitLinks(from, v) == to) return true;
    }
    return false;
}

bool HasOffMapExit(const StrategicData& data, int map) { return HasExit(data, map, kOffMap); }

// start must already lie on the screen, so that no distance is negative. On a tie the first way
// listed wins: from (400, 300) the top and bottom are both 300 away, so the stub goes up 36 pixels
// to (400, 264).
OffMapStub StubOf(int map, ScenePoint start) {
    struct Way {
        int distance, dx, dy;
    };
    const std::array<Way, 4> ways = {Way{start.x, -1, 0}, Way{kScreenWidth - start.x, 1, 0},
                                     Way{start.y, 0, -1}, Way{kScreenHeight - start.y, 0, 1}};
    const Way nearest = *std::min_element(ways.begin(), ways.end(),
                                          [](const Way& a, const Way& b) { return a.distance < b.distance; });
    // A hotspot at x = 5 is 5 from the left edge, gets a length of 12 and ends at x = -7.
    const int length = std::max(kShortestStub, std::min(kStubLength, nearest.distance));
    return OffMapStub{map, start, ScenePoint{start.x + nearest.dx * length, start.y + nearest.dy * length}};
}

// The two maps of each link the check refuses, the lower first.
std::set<std::pair<int, int>> RefusedLinks(const StrategicData& data) {
    // Ordering each pair makes findings for 3 to 7 and for 7 to 3 one entry, (3, 7).
    std::set<std::pair<int, int>> refused;
    for (const CheckFinding& f : CheckFindings(data)) {
        switch (f.rule) {
            case CheckRule::ExitWithoutArrow:
            case CheckRule::NoArrowBack:
            case CheckRule::NoExitBack:
                refused.emplace(std::min(f.map, f.destination), std::max(f.map, f.destination));
                break;
            default:
                break;
        }
    }
    return refused;
}

}  // namespace

int Clamp(int value, int low, int high) { return std::min(std::max(value, low), high); }

bool TablesLoaded(const StrategicData& data) { return !data.OpenedPath.empty(); }

// The maps go first, because their links mark the arrows in use; the arrow loop then reads those
// marks. The check runs once, ahead of both loops.
StrategicScene BuildStrategicScene(const StrategicData& data) {
    StrategicScene scene;
    if (!TablesLoaded(data)) return scene;
    // The roster may be longer or shorter than the tables, and m indexes both.
    const int listed = std::min(data.Roster.Count(), kMapCount);
    std::array<bool, kArrowCount> arrowDrawn{};
    const std::set<std::pair<int, int>> refusedLinks = RefusedLinks(data);

    for (int m = 0; m < listed; ++m) {
        // Marked by the check's own ranges: for a map whose hotspot it refuses, the check names only
        // the hotspot, though the tile may be refused as well.
        const StrMapEntry& tile = data.StrMap[static_cast<std::size_t>(m)];
        scene.tiles.push_back(TileShape{m, data.Roster.At(m), Clamped(tile), IssueOf(tile)});

        const Hotspot& centre = data.Hotspots[static_cast<std::size_t>(m)];
        scene.hotspots.push_back(HotspotShape{m, ClampedHotspot(centre), IssueOf(centre)});

        // Runs over all maps, not just the listed ones, so a link to an unlisted map is drawn
        // though that map gets no tile.
        for (int d = 0; d < kMapCount; ++d) {
            const std::int32_t cell = data.Connections(m, d);
            const bool connected = cell != kNoConnection;
            if (!connected && !HasExit(data, m, d)) continue;
            LinkShape link;
            link.from = m;
            link.to = d;
            link.connected = connected;
            // A connected cell that is no arrow number keeps its link but gets -1, which also
            // keeps it from indexing arrowDrawn below.
            link.arrow = connected && cell >= 0 && cell < kArrowCount ? cell : -1;
            link.start = ClampedHotspot(centre);
            link.end = ClampedHotspot(data.Hotspots[static_cast<std::size_t>(d)]);
            link.noWayBack = data.Connections(d, m) == kNoConnection;
            link.noExits = !HasExit(data, m, d) || !HasExit(data, d, m);
            // The key must be ordered as in RefusedLinks. One finding thus marks the links of both
            // directions.
            link.refused = refusedLinks.count({std::min(m, d), std::max(m, d)}) > 0;
            if (link.arrow >= 0) arrowDrawn[static_cast<std::size_t>(link.arrow)] = true;
            scene.links.push_back(link);
        }
        if (HasOffMapExit(data, m)) scene.stubs.push_back(StubOf(m, ClampedHotspot(centre)));
    }

    for (int a = 0; a < kArrowCount; ++a) {
        const StrArrowEntry& arrow = data.StrArrow[static_cast<std::size_t>(a)];
        std::string issue = IssueOf(arrow);
        // The issue is tested here before the next line moves it away.
        if (arrowDrawn[static_cast<std::size_t>(a)] || !issue.empty()) {
            scene.arrows.push_back(ArrowShape{a, Clamped(arrow), std::move(issue)});
        }
    }
    return scene;
}

}  // namespace bw
