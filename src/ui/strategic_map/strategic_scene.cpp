// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/strategic_map/strategic_scene.h"

#include <algorithm>
#include <array>
#include <set>
#include <utility>

#include "check/consistency_check.h"

namespace bw {

namespace {

constexpr int kShortestStub = 12;

void Note(std::string& issue, const std::string& text) {
    if (!issue.empty()) issue += ", ";
    issue += text;
}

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
    SceneRect rect;
    rect.left = Clamp(r.Left, 0, kScreenWidth);
    rect.top = Clamp(r.Top, 0, kScreenHeight);
    rect.width = std::max(1, std::min(r.Width, kScreenWidth - rect.left));
    rect.height = std::max(1, std::min(r.Height, kScreenHeight - rect.top));
    return rect;
}

std::string IssueOf(const StrRecord& r) {
    std::string issue;
    NoteRange(issue, "Left", r.Left, 0, kScreenWidth);
    NoteRange(issue, "Top", r.Top, 0, kScreenHeight);
    NoteSize(issue, "Width", r.Width);
    NoteSize(issue, "Height", r.Height);
    return issue;
}

ScenePoint ClampedHotspot(const Hotspot& h) {
    return ScenePoint{Clamp(h.X, 0, kScreenWidth), Clamp(h.Y, 0, kScreenHeight)};
}

bool HasExit(const StrategicData& data, int from, int to) {
    for (int v = 0; v < kVictoryLocationCount; ++v) {
        if (data.ExitLinks(from, v) == to) return true;
    }
    return false;
}

bool HasOffMapExit(const StrategicData& data, int map) { return HasExit(data, map, kOffMap); }

OffMapStub StubOf(int map, ScenePoint start) {
    struct Way {
        int distance, dx, dy;
    };
    const std::array<Way, 4> ways = {Way{start.x, -1, 0}, Way{kScreenWidth - start.x, 1, 0},
                                     Way{start.y, 0, -1}, Way{kScreenHeight - start.y, 0, 1}};
    const Way nearest = *std::min_element(ways.begin(), ways.end(),
                                          [](const Way& a, const Way& b) { return a.distance < b.distance; });
    const int length = std::max(kShortestStub, std::min(kStubLength, nearest.distance));
    return OffMapStub{map, start, ScenePoint{start.x + nearest.dx * length, start.y + nearest.dy * length}};
}

// The tiles, hotspots and arrows that a finding of the check names: those carry a mark.
struct Refused {
    std::set<std::pair<int, int>> links;  // the two maps of a refused link, the lower first
    std::array<bool, kMapCount> tiles{};
    std::array<bool, kMapCount> hotspots{};
    std::array<bool, kArrowCount> arrows{};
};

Refused RefusedPlacements(const StrategicData& data) {
    Refused refused;
    for (const CheckFinding& f : CheckFindings(data)) {
        switch (f.rule) {
            case CheckRule::HotspotOutOfRange:
                refused.hotspots[static_cast<std::size_t>(f.map)] = true;
                break;
            case CheckRule::TileOutOfRange:
            case CheckRule::TileWithoutSize:
                refused.tiles[static_cast<std::size_t>(f.map)] = true;
                break;
            case CheckRule::ArrowOutOfRange:
            case CheckRule::ArrowWithoutSize:
                refused.arrows[static_cast<std::size_t>(f.arrow)] = true;
                break;
            case CheckRule::ExitWithoutArrow:
            case CheckRule::NoArrowBack:
            case CheckRule::NoExitBack:
                refused.links.emplace(std::min(f.map, f.destination), std::max(f.map, f.destination));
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

StrategicScene BuildStrategicScene(const StrategicData& data) {
    StrategicScene scene;
    if (!TablesLoaded(data)) return scene;
    const int listed = std::min(data.Roster.Count(), kMapCount);
    std::array<bool, kArrowCount> arrowDrawn{};
    const Refused refused = RefusedPlacements(data);

    for (int m = 0; m < listed; ++m) {
        const StrMapEntry& tile = data.StrMap[static_cast<std::size_t>(m)];
        scene.tiles.push_back(TileShape{m, data.Roster.At(m), Clamped(tile),
                                        refused.tiles[static_cast<std::size_t>(m)] ? IssueOf(tile) : ""});

        const Hotspot& centre = data.Hotspots[static_cast<std::size_t>(m)];
        std::string issue;
        if (refused.hotspots[static_cast<std::size_t>(m)]) {
            NoteRange(issue, "Center X", centre.X, 0, kScreenWidth);
            NoteRange(issue, "Center Y", centre.Y, 0, kScreenHeight);
        }
        scene.hotspots.push_back(HotspotShape{m, ClampedHotspot(centre), issue});

        for (int d = 0; d < kMapCount; ++d) {
            const std::int32_t cell = data.Connections(m, d);
            const bool connected = cell != kNoConnection;
            if (!connected && !HasExit(data, m, d)) continue;
            LinkShape link;
            link.from = m;
            link.to = d;
            link.connected = connected;
            link.arrow = connected && cell >= 0 && cell < kArrowCount ? cell : -1;
            link.start = ClampedHotspot(centre);
            link.end = ClampedHotspot(data.Hotspots[static_cast<std::size_t>(d)]);
            link.noWayBack = data.Connections(d, m) == kNoConnection;
            link.noExits = !HasExit(data, m, d) || !HasExit(data, d, m);
            link.refused = refused.links.count({std::min(m, d), std::max(m, d)}) > 0;
            if (link.arrow >= 0) arrowDrawn[static_cast<std::size_t>(link.arrow)] = true;
            scene.links.push_back(link);
        }
        if (HasOffMapExit(data, m)) scene.stubs.push_back(StubOf(m, ClampedHotspot(centre)));
    }

    for (int a = 0; a < kArrowCount; ++a) {
        const StrArrowEntry& arrow = data.StrArrow[static_cast<std::size_t>(a)];
        const bool bad = refused.arrows[static_cast<std::size_t>(a)];
        if (arrowDrawn[static_cast<std::size_t>(a)] || bad) {
            std::string issue = bad ? IssueOf(arrow) : "";
            scene.arrows.push_back(ArrowShape{a, Clamped(arrow), std::move(issue)});
        }
    }
    return scene;
}

}  // namespace bw
