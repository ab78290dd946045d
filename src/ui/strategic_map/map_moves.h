// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Moving a tile, a hotspot or an arrow rectangle with the mouse: where it starts, where a drag puts
// it, and which two numeric fields of the main window take the result.

#include <string>
#include <utility>

#include "model/strategic_data.h"
#include "ui/main/field_commit.h"
#include "ui/strategic_map/strategic_scene.h"

namespace bw {

// A tile, hotspot or arrow rectangle at a new top-left corner (for a hotspot: its point).
enum class MoveKind { Tile, Hotspot, Arrow };
struct Move {
    MoveKind kind = MoveKind::Tile;
    int index = 0;  // the map for a tile or hotspot, the arrow for an arrow
    int x = 0;
    int y = 0;
    friend bool operator==(const Move&, const Move&) = default;
};

// The two fields a move writes: Left and Top of the map or the arrow, or Center X and Center Y.
std::pair<NumericField, NumericField> FieldsOf(MoveKind kind);

// Where the shape is drawn now: its stored corner or point, clamped onto the screen.
Move PositionOf(const StrategicData& data, MoveKind kind, int index);

// The shape dragged by (dx, dy) from where it is drawn, kept on the screen, so that the values a drag
// gives always lie in the range the check accepts.
Move Dragged(const StrategicData& data, MoveKind kind, int index, int dx, int dy);

// Where the move puts the shape, in the words of its two fields: "Left 250, Top 240".
std::string DescribeMove(const Move& move);

// Writes the move into the two values its fields write, for showing a drag before it is committed.
void Preview(StrategicData& data, const Move& move);

}  // namespace bw
