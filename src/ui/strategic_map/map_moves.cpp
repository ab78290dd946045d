// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/strategic_map/map_moves.h"

namespace bw {

// Works out where a tile, hotspot or arrow is drawn and where a drag puts it, and ties the result
// to two numeric fields. PositionOf gives the clamped start and Dragged adds the distance to it;
// DescribeMove and Preview both go through FieldsOf, so the words and the values written agree.
// Only Preview changes the tables.
std::pair<NumericField, NumericField> FieldsOf(MoveKind kind) {
    switch (kind) {
        case MoveKind::Tile:
            return {NumericField::MapLeft, NumericField::MapTop};
        case MoveKind::Hotspot:
            return {NumericField::MapCenterX, NumericField::MapCenterY};
        case MoveKind::Arrow:
            break;
    }
    return {NumericField::ArrowLeft, NumericField::ArrowTop};
}

Move PositionOf(const StrategicData& data, MoveKind kind, int index) {
    // The index is not checked here; it must lie within the table that the kind names.
    const auto i = static_cast<std::size_t>(index);
    int x = 0;
    int y = 0;
    switch (kind) {
        case MoveKind::Tile:
            x = data.StrMap[i].Left;
            y = data.StrMap[i].Top;
            break;
        case MoveKind::Hotspot:
            x = data.Hotspots[i].X;
            y = data.Hotspots[i].Y;
            break;
        case MoveKind::Arrow:
            x = data.StrArrow[i].Left;
            y = data.StrArrow[i].Top;
            break;
    }
    return Move{kind, index, Clamp(x, 0, kScreenWidth), Clamp(y, 0, kScreenHeight)};
}

Move Dragged(const StrategicData& data, MoveKind kind, int index, int dx, int dy) {
    Move move = PositionOf(data, kind, index);
    // The distance counts from the clamped start: a stored Left of -5 is drawn at 0, so a drag by
    // 10 gives 10, not 5.
    move.x = Clamp(move.x + dx, 0, kScreenWidth);
    move.y = Clamp(move.y + dy, 0, kScreenHeight);
    return move;
}

std::string DescribeMove(const Move& move) {
    const auto [fx, fy] = FieldsOf(move.kind);
    return std::string(FieldName(fx)) + " " + std::to_string(move.x) + ", " + FieldName(fy) + " " +
           std::to_string(move.y);
}

void Preview(StrategicData& data, const Move& move) {
    const auto [fx, fy] = FieldsOf(move.kind);
    ValueOf(data, fx, move.index) = move.x;
    ValueOf(data, fy, move.index) = move.y;
}

}  // namespace bw
