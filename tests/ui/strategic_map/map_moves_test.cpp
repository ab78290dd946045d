// SPDX-License-Identifier: GPL-3.0-or-later
// Dragging shapes headless: where a drag starts and ends, what it writes, and which connection shows
// a clicked arrow.

#include "ui/strategic_map/map_moves.h"

#include <functional>
#include <gtest/gtest.h>

#include "demo_data.h"
#include "ui/strategic_map/map_pick.h"

namespace bw::test {
namespace {

// The rows with no movement show where a drag starts; the others add dx and dy to that point and
// hold the sum within 0 to 800 across and 0 to 600 down.
TEST(Dragged, StartsWhereTheShapeIsDrawnAndStaysOnTheScreen) {
    StrategicData data = DemoData();
    data.StrMap[3] = StrMapEntry{0, 0, 0, -40, 700, 10, 10};  // drawn clamped at (0, 600)
    data.Hotspots[3] = Hotspot{400, 300};
    data.StrArrow[5] = StrArrowEntry{0, 0, 0, 790, 10, 10, 10};
    // Tile 3 dragged by (25, -100) tells the two possible starts apart: from the drawn (0, 600) it
    // lands at (25, 500), while from the stored (-40, 700) it would land at (0, 600). Dragged by
    // (-5, 5) it reaches (-5, 605) and is held at (0, 600).
    const struct {
        MoveKind kind;
        int index;
        int dx, dy;
        int x, y;
    } cases[] = {
        {MoveKind::Tile, 3, 0, 0, 0, 600},          {MoveKind::Tile, 3, 25, -100, 25, 500},
        {MoveKind::Tile, 3, -5, 5, 0, 600},         {MoveKind::Hotspot, 3, 17, -23, 417, 277},
        {MoveKind::Hotspot, 3, 900, 900, 800, 600}, {MoveKind::Arrow, 5, 30, -30, 800, 0},
        {MoveKind::Arrow, 5, -790, 0, 0, 10},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Dragged(data, c.kind, c.index, c.dx, c.dy), (Move{c.kind, c.index, c.x, c.y}))
            << static_cast<int>(c.kind) << " by " << c.dx << ", " << c.dy;
    }
}

TEST(Preview, WritesExactlyTheTwoValuesTheMovesFieldsCommit) {
    const struct {
        Move move;
        std::function<void(StrategicData&)> expected;
    } cases[] = {
        {{MoveKind::Tile, 4, 11, 12},
         [](StrategicData& d) {
             d.StrMap[4].Left = 11;
             d.StrMap[4].Top = 12;
         }},
        {{MoveKind::Hotspot, 4, 13, 14},
         [](StrategicData& d) {
             d.Hotspots[4].X = 13;
             d.Hotspots[4].Y = 14;
         }},
        {{MoveKind::Arrow, 40, 15, 16},
         [](StrategicData& d) {
             d.StrArrow[40].Left = 15;
             d.StrArrow[40].Top = 16;
         }},
    };
    // Both sides start from their own demo data and all tables are compared, so a preview that
    // wrote a third value, or the right values into another entry, fails too.
    for (const auto& c : cases) {
        StrategicData moved = DemoData();
        Preview(moved, c.move);
        StrategicData expected = DemoData();
        c.expected(expected);
        EXPECT_EQ(TablesOf(moved), TablesOf(expected)) << static_cast<int>(c.move.kind);
        EXPECT_FALSE(moved.Dirty) << "a preview is not an edit";
    }
}

TEST(ConnectionShowingArrow, PrefersTheSelectedMapsOwnConnectionThenTheFirstListedOne) {
    StrategicData data = DemoData();
    data.Connections(5, 9) = 2;    // arrow 2 is also the demo's 1 -> 0
    data.Connections(30, 6) = 50;  // from a slot without a map file
    using Link = std::optional<std::pair<int, int>>;
    EXPECT_EQ(ConnectionShowingArrow(data, 5, 2), (Link{{5, 9}}));
    // Map 3 has no connection showing arrow 2, so the search falls back to the listed maps in
    // order and meets 1 -> 0 before 5 -> 9. With -1, no map selected, the answer is the same.
    EXPECT_EQ(ConnectionShowingArrow(data, 3, 2), (Link{{1, 0}}));
    EXPECT_EQ(ConnectionShowingArrow(data, -1, 2), (Link{{1, 0}}));
    EXPECT_EQ(ConnectionShowingArrow(data, 0, 50), Link{}) << "only listed maps count";
    EXPECT_EQ(ConnectionShowingArrow(data, 0, 70), Link{}) << "an arrow nothing uses";
}

}  // namespace
}  // namespace bw::test
