// SPDX-License-Identifier: GPL-3.0-or-later
// What the strategic map draws, worked out headless: tiles, hotspots, links and what they lack,
// arrows, off-map stubs, and clamping of values the check refuses.

#include "ui/strategic_map/strategic_scene.h"

#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <set>

#include "demo_data.h"

namespace bw::test {
namespace {

// Builds scenes with BuildStrategicScene from a StrategicData and compares the shapes, flags and
// issue texts with expected values. Apart from the test of an unopened file, each test starts from
// DemoData and, where it needs to, changes a few table cells before building. Links are directed,
// so 0 -> 1 and 1 -> 0 are separate shapes: the lookup here takes the first exact pair and returns
// null when there is none. Its result points into the scene's own links, so the scene has to
// outlive it.
const LinkShape* FindLink(const StrategicScene& scene, int from, int to) {
    for (const LinkShape& link : scene.links) {
        if (link.from == from && link.to == to) return &link;
    }
    return nullptr;
}

TEST(StrategicScene, NothingIsDrawnBeforeAFileIsOpened) {
    StrategicData fresh;  // all zeros: every cell reads as a connection with arrow 0
    fresh.Roster.Insert("000 a.btd");
    const StrategicScene scene = BuildStrategicScene(fresh);
    EXPECT_TRUE(scene.tiles.empty());
    EXPECT_TRUE(scene.links.empty());
    EXPECT_TRUE(scene.arrows.empty());
}

TEST(StrategicScene, TheDemoCampaignHasATileAndHotspotPerMapAndALinePerConnection) {
    const StrategicData data = DemoData();
    const StrategicScene scene = BuildStrategicScene(data);

    // The loop indexes both lists by map number, so a shorter list has to end the test here,
    // before anything is read past its end.
    ASSERT_EQ(scene.tiles.size(), 12u);
    ASSERT_EQ(scene.hotspots.size(), 12u);
    for (int m = 0; m < 12; ++m) {
        const TileShape& tile = scene.tiles[static_cast<std::size_t>(m)];
        const StrMapEntry& stored = data.StrMap[static_cast<std::size_t>(m)];
        EXPECT_EQ(tile.map, m);
        EXPECT_EQ(tile.label, data.Roster.At(m));
        EXPECT_EQ(tile.rect, (SceneRect{stored.Left, stored.Top, stored.Width, stored.Height}));
        EXPECT_EQ(tile.issue, "");
        const Hotspot& centre = data.Hotspots[static_cast<std::size_t>(m)];
        EXPECT_EQ(scene.hotspots[static_cast<std::size_t>(m)].at, (ScenePoint{centre.X, centre.Y}));
    }

    std::set<std::pair<int, int>> connections;
    std::set<int> usedArrows;
    for (int a = 0; a < kMapCount; ++a) {
        for (int b = 0; b < kMapCount; ++b) {
            if (data.Connections(a, b) == kNoConnection) continue;
            connections.emplace(a, b);
            usedArrows.insert(data.Connections(a, b));
        }
    }
    std::set<std::pair<int, int>> drawn;
    for (const LinkShape& link : scene.links) {
        drawn.emplace(link.from, link.to);
        EXPECT_TRUE(link.connected);
        EXPECT_FALSE(link.Broken()) << link.from << " -> " << link.to;
        EXPECT_EQ(link.arrow, data.Connections(link.from, link.to));
        EXPECT_EQ(link.start, scene.hotspots[static_cast<std::size_t>(link.from)].at);
        EXPECT_EQ(link.end, scene.hotspots[static_cast<std::size_t>(link.to)].at);
    }
    // A set swallows duplicates, so comparing the pairs alone would miss a link drawn twice; the
    // count catches that.
    EXPECT_EQ(scene.links.size(), connections.size()) << "one line per connection";
    EXPECT_EQ(drawn, connections);

    std::set<int> arrows;
    for (const ArrowShape& arrow : scene.arrows) arrows.insert(arrow.arrow);
    EXPECT_EQ(arrows, usedArrows) << "the arrows in use; the spare ones in the corner stay out of the way";

    ASSERT_EQ(scene.stubs.size(), 1u) << "the demo's one exit off the map";
    EXPECT_EQ(scene.stubs[0].map, 0);
}

// A change to the demo tables and the flags then expected on the link from -> to. The cases fill
// the fields by position, and the four flags are all bool, so reordering them would swap
// expectations without a compile error.
struct LinkCase {
    const char* name;
    std::function<void(StrategicData&)> change;
    int from, to;
    bool connected, noWayBack, noExits;
    bool refused;  // by the save check: drawn broken; otherwise a lacking link is drawn incomplete
};

// GoogleTest finds this through argument-dependent lookup and prints the case's name; without it,
// a failing case is shown as raw bytes.
void PrintTo(const LinkCase& c, std::ostream* os) { *os << c.name; }

class LinkStates : public ::testing::TestWithParam<LinkCase> {};

TEST_P(LinkStates, ALinkSaysWhatItLacks) {
    const LinkCase& c = GetParam();
    StrategicData data = DemoData();
    c.change(data);
    const StrategicScene scene = BuildStrategicScene(data);
    const LinkShape* link = FindLink(scene, c.from, c.to);
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->connected, c.connected);
    EXPECT_EQ(link->noWayBack, c.noWayBack);
    EXPECT_EQ(link->noExits, c.noExits);
    EXPECT_EQ(link->refused, c.refused);
    EXPECT_EQ(link->Broken(), c.refused);
    // A refused link is broken and not incomplete as well. With the way back deleted, noWayBack
    // and refused are both true, so Incomplete is false; with connections both ways but no exits,
    // refused is false and noExits makes it true.
    EXPECT_EQ(link->Incomplete(), !c.refused && (!c.connected || c.noWayBack || c.noExits));
}

// The lambda at the end makes each case's name part of the test's name, so the names must be
// unique and hold only letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Demo, LinkStates,
    ::testing::Values(
        LinkCase{"Sound", [](StrategicData&) {}, 0, 1, true, false, false, false},
        LinkCase{"WayBackDeleted", [](StrategicData& d) { d.Connections(1, 0) = kNoConnection; }, 0, 1, true,
                 true, false, true},
        LinkCase{"TheDeletedWayBackStaysAsAnExitWithoutConnection",
                 [](StrategicData& d) { d.Connections(1, 0) = kNoConnection; }, 1, 0, false, false, false,
                 true},
        LinkCase{"DestinationHasNoExitBack",
                 [](StrategicData& d) { d.ExitLinks(1, ExitTo(d, 1, 0)) = kNoExit; }, 0, 1, true, false, true,
                 true},
        LinkCase{"SourceHasNoExit", [](StrategicData& d) { d.ExitLinks(0, ExitTo(d, 0, 1)) = kNoExit; }, 0, 1,
                 true, false, true, true},
        LinkCase{"ConnectionsBothWaysWithoutAnyExit",
                 [](StrategicData& d) {
                     // Only the two connection cells are set, with no exit added. That leaves the
                     // link merely incomplete, while taking one exit away from a complete pair, as
                     // in the two cases above, gets it refused.
                     d.Connections(0, 5) = 3;
                     d.Connections(5, 0) = 3;
                 },
                 0, 5, true, false, true, false},
        LinkCase{"AnExitWithoutConnectionsEitherWay", [](StrategicData& d) { d.ExitLinks(0, 9) = 6; }, 0, 6,
                 false, true, true, true},
        LinkCase{"AConnectionToAMapWithoutFile",
                 [](StrategicData& d) {
                     // A listed source is enough for the line to be drawn, though slot 30 has no
                     // map file. The last test has the reverse case, from slot 30, which is not
                     // drawn.
                     d.Connections(2, 30) = 4;
                     d.Connections(30, 2) = 4;
                 },
                 2, 30, true, false, true, false}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(StrategicScene, ACellHoldingNoArrowNumberIsDrawnWithoutArrow) {
    StrategicData data = DemoData();
    // 99 is neither an arrow number nor kNoConnection, so the cell still counts as a connection,
    // and the link reports its missing arrow as -1.
    data.Connections(0, 1) = 99;
    const StrategicScene scene = BuildStrategicScene(data);
    const LinkShape* link = FindLink(scene, 0, 1);
    ASSERT_NE(link, nullptr);
    EXPECT_TRUE(link->connected);
    EXPECT_EQ(link->arrow, -1);
}

TEST(StrategicScene, ValuesTheCheckRefusesAreDrawnClampedAndMarked) {
    // The last four numbers of a tile are Left, Top, Width and Height. The size is limited to what
    // remains between the clamped corner and the edge, but is at least 1: Top 601 becomes 600,
    // which leaves 0, so a height of 40 is drawn as 1. Moving Left from -5 to 0 does not shorten
    // the width of 30. Running past the edge alone gives no issue: from Left 700, a width of 300
    // is cut to 100.
    const struct {
        const char* name;
        StrRecord tile;
        Hotspot centre;
        SceneRect drawnTile;
        ScenePoint drawnCentre;
        std::string tileIssue;
        std::string centreIssue;
    } cases[] = {
        {"InRange", {0, 0, 0, 10, 20, 30, 40}, {800, 600}, {10, 20, 30, 40}, {800, 600}, "", ""},
        {"LeftBelowZero",
         {0, 0, 0, -5, 20, 30, 40},
         {0, 0},
         {0, 20, 30, 40},
         {0, 0},
         "Left -5 outside 0 to 800",
         ""},
        {"TopPastTheScreen",
         {0, 0, 0, 10, 601, 30, 40},
         {0, 0},
         {10, 600, 30, 1},
         {0, 0},
         "Top 601 outside 0 to 600",
         ""},
        {"NoSize",
         {0, 0, 0, 10, 20, 0, -3},
         {0, 0},
         {10, 20, 1, 1},
         {0, 0},
         "Width 0 below 1, Height -3 below 1",
         ""},
        {"AcceptedButRunningPastTheEdgeIsCutUnmarked",
         {0, 0, 0, 700, 500, 300, 2000000000},
         {0, 0},
         {700, 500, 100, 100},
         {0, 0},
         "",
         ""},
        {"HotspotOffTheScreen",
         {0, 0, 0, 10, 20, 30, 40},
         {801, -1},
         {10, 20, 30, 40},
         {800, 0},
         "",
         "Center X 801 outside 0 to 800, Center Y -1 outside 0 to 600"},
        {"ATileOutOfRangeIsMarkedBesideAHotspotOutOfRange",
         {0, 0, 0, 900, 20, 0, 40},
         {801, 0},
         {800, 20, 1, 40},
         {800, 0},
         "Left 900 outside 0 to 800, Width 0 below 1",
         "Center X 801 outside 0 to 800"},
        {"AMarkedTileNotesEachOfItsValuesOutOfRange",
         {0, 0, 0, 900, 20, 0, 40},
         {0, 0},
         {800, 20, 1, 40},
         {0, 0},
         "Left 900 outside 0 to 800, Width 0 below 1",
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StrategicData data = DemoData();
        data.StrMap[0] = c.tile;
        data.Hotspots[0] = c.centre;
        const StrategicScene scene = BuildStrategicScene(data);
        EXPECT_EQ(scene.tiles[0].rect, c.drawnTile);
        EXPECT_EQ(scene.tiles[0].issue, c.tileIssue);
        EXPECT_EQ(scene.hotspots[0].at, c.drawnCentre);
        EXPECT_EQ(scene.hotspots[0].issue, c.centreIssue);
        // This link starts at the changed map: with (801, -1) stored, its line has to start at
        // (800, 0).
        const LinkShape* link = FindLink(scene, 0, 1);
        ASSERT_NE(link, nullptr);
        EXPECT_EQ(link->start, c.drawnCentre) << "links start at the hotspot as drawn";
    }
}

TEST(StrategicScene, AnArrowIsDrawnWhenALinkUsesItOrWhenTheCheckRefusesIt) {
    StrategicData data = DemoData();
    data.StrArrow[0].Left = 900;                                   // used by 0 -> 1
    data.StrArrow[60].Width = 0;                                   // used by nothing, but blocks every save
    data.StrArrow[61] = StrArrowEntry{0, 0, 0, 400, 300, 20, 20};  // used by nothing, in range
    const StrategicScene scene = BuildStrategicScene(data);
    // Keyed by arrow number, since the scene leaves some arrows out and a position in its list
    // says nothing about the number. Presence is asserted before each use below, because
    // operator[] would insert a null pointer for a missing arrow.
    std::map<int, const ArrowShape*> arrows;
    for (const ArrowShape& arrow : scene.arrows) arrows[arrow.arrow] = &arrow;
    ASSERT_TRUE(arrows.count(0));
    EXPECT_EQ(arrows[0]->rect.left, 800);
    EXPECT_EQ(arrows[0]->issue, "Left 900 outside 0 to 800");
    ASSERT_TRUE(arrows.count(60));
    EXPECT_EQ(arrows[60]->rect.width, 1);
    EXPECT_EQ(arrows[60]->issue, "Width 0 below 1");
    EXPECT_FALSE(arrows.count(61));
}

TEST(StrategicScene, AnExitOffTheMapIsAStubTowardsTheNearestEdge) {
    // Distances are measured on the 800 by 600 map. From (780, 300) the right edge is 20 away,
    // less than a stub, so the line ends at 800. From (400, 4) the top is only 4 away, but a stub
    // is at least 12 long and ends at -8, above the map. From (300, 200) the top is nearest, at
    // 200 against 300, 400 and 500.
    const struct {
        Hotspot centre;
        ScenePoint end;
    } cases[] = {
        {{115, 115}, {115 - kStubLength, 115}},  // left and top equally near: left
        {{780, 300}, {800, 300}},                // the edge nearer than a stub: it stops there
        {{400, 580}, {400, 600}},
        {{400, 4}, {400, 4 - 12}},  // on the edge: still long enough to see
        {{300, 200}, {300, 200 - kStubLength}},
    };
    for (const auto& c : cases) {
        StrategicData data = DemoData();
        data.Hotspots[0] = c.centre;
        const StrategicScene scene = BuildStrategicScene(data);
        ASSERT_EQ(scene.stubs.size(), 1u);
        EXPECT_EQ(scene.stubs[0].start, (ScenePoint{c.centre.X, c.centre.Y}));
        EXPECT_EQ(scene.stubs[0].end, c.end) << c.centre.X << ", " << c.centre.Y;
    }
}

TEST(StrategicScene, OnlyListedMapsAreDrawn) {
    StrategicData data = DemoData();
    data.Connections(30, 0) = 5;  // from a slot without a map file
    // A stored rectangle does not earn the slot a tile: the count stays at the 12 maps in the
    // roster.
    data.StrMap[30] = StrMapEntry{0, 0, 0, 10, 10, 10, 10};
    const StrategicScene scene = BuildStrategicScene(data);
    EXPECT_EQ(scene.tiles.size(), 12u);
    EXPECT_EQ(FindLink(scene, 30, 0), nullptr);
}

}  // namespace
}  // namespace bw::test
