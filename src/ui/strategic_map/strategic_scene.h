// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the strategic map window draws, worked out from the model without any widget: the tiles and
// hotspots of the listed maps, the arrows in use, the links between maps with what they lack, and
// the exits off the map. Values outside the range the check accepts are drawn clamped onto the
// 800 x 600 screen; a tile, hotspot or arrow with such a value carries a note that says which of its
// values are wrong, whether or not the check names it in its findings (for a map whose hotspot it
// refuses it names only the hotspot).

#include <string>
#include <vector>

#include "model/strategic_data.h"

namespace bw {

inline constexpr int kScreenWidth = 800;
inline constexpr int kScreenHeight = 600;

struct ScenePoint {
    int x = 0;
    int y = 0;
    friend bool operator==(const ScenePoint&, const ScenePoint&) = default;
};

struct SceneRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    friend bool operator==(const SceneRect&, const SceneRect&) = default;
};

// A listed map's STRMAP rectangle, labelled with its map list text.
struct TileShape {
    int map = 0;
    std::string label;
    SceneRect rect;     // clamped onto the screen, at least 1 x 1
    std::string issue;  // "" unless the check refuses the tile's values; then which are out of range
    friend bool operator==(const TileShape&, const TileShape&) = default;
};

// A listed map's hotspot.
struct HotspotShape {
    int map = 0;
    ScenePoint at;  // clamped onto the screen
    std::string issue;
    friend bool operator==(const HotspotShape&, const HotspotShape&) = default;
};

// A STRARROW rectangle, labelled with its number. Drawn when a drawn link uses it, or when the
// check refuses its values (it then blocks every save, used or not).
struct ArrowShape {
    int arrow = 0;
    SceneRect rect;
    std::string issue;
    friend bool operator==(const ArrowShape&, const ArrowShape&) = default;
};

// A link from a listed map to another map, hotspot to hotspot: a connection of the matrix, or an
// exit victory location that has no connection.
struct LinkShape {
    int from = 0;
    int to = 0;
    bool connected = true;  // false: an exit victory location leads there, but the matrix has no cell
    int arrow = -1;         // the connection's arrow, -1 when the cell holds no arrow number 0..80
    ScenePoint start;       // the two hotspots, clamped
    ScenePoint end;
    bool noWayBack = false;  // no connection from `to` back to `from`
    bool noExits = false;    // `from` has no exit to `to`, or `to` has none back to `from`
    bool refused = false;    // the save check reports a link rule for the two maps, either way

    // What the check refuses, drawn as broken; what it accepts though the link lacks something
    // (a way back, its exits), drawn in a second style so that a modder sees it all the same.
    bool Broken() const { return refused; }
    bool Incomplete() const { return !refused && (!connected || noWayBack || noExits); }
    friend bool operator==(const LinkShape&, const LinkShape&) = default;
};

// A listed map with an exit off the strategic map: a short stub from its hotspot towards the nearest
// edge of the screen.
struct OffMapStub {
    int map = 0;
    ScenePoint start;
    ScenePoint end;
    friend bool operator==(const OffMapStub&, const OffMapStub&) = default;
};

struct StrategicScene {
    std::vector<TileShape> tiles;        // map list order
    std::vector<HotspotShape> hotspots;  // map list order
    std::vector<ArrowShape> arrows;      // ascending arrow number
    std::vector<LinkShape> links;        // by from-map, then to-map; a connection before an exit link
    std::vector<OffMapStub> stubs;       // map list order
};

// The length of an off-map stub, shorter only where the edge is nearer.
inline constexpr int kStubLength = 36;

// Whether the tables hold something opened: before the first Open they are all zeros and mean nothing,
// so there is nothing to draw and nothing to report.
bool TablesLoaded(const StrategicData& data);

// Empty while no file has been opened.
StrategicScene BuildStrategicScene(const StrategicData& data);

// The value clamped into low..high.
int Clamp(int value, int low, int high);

}  // namespace bw
