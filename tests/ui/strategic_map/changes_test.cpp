// SPDX-License-Identifier: GPL-3.0-or-later
// The unsaved changes as the Unsaved Changes window lists them: their words, their order, what
// selecting each one shows, and each one put back as it was saved.

#include "ui/strategic_map/changes.h"

#include <functional>
#include <gtest/gtest.h>
#include <ostream>

#include "demo_data.h"
#include "map_pick_print.h"
#include "ui/strategic_map/strategic_scene.h"

namespace bw::test {
namespace {

struct Line {
    std::string text;
    MapPick target;
};

struct ChangeCase {
    const char* name;
    // Changes the tables as saved and as they are now.
    std::function<void(ExeTables& saved, StrategicData& now)> change;
    std::vector<Line> lines;
};

void PrintTo(const ChangeCase& c, std::ostream* os) { *os << c.name; }

class ChangeList : public ::testing::TestWithParam<ChangeCase> {};

// Each line says what it changed and names it; putting every line back gives the saved tables.
TEST_P(ChangeList, SaysEachChangedValueInTheWindowsWordsAndNamesWhatItChanged) {
    StrategicData now = DemoData();
    ExeTables saved = TablesOf(now);
    GetParam().change(saved, now);
    const std::vector<ChangeLine> lines = ChangeLines(saved, now);
    ASSERT_EQ(lines.size(), GetParam().lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].text, GetParam().lines[i].text);
        EXPECT_EQ(lines[i].target, GetParam().lines[i].target) << lines[i].text;
    }
    if (!TablesLoaded(now)) return;
    for (const ChangeLine& line : lines) RevertChange(line, now);
    EXPECT_EQ(TablesOf(now), saved);
}

INSTANTIATE_TEST_SUITE_P(
    Demo, ChangeList,
    ::testing::Values(
        ChangeCase{"Unchanged", [](ExeTables&, StrategicData&) {}, {}},
        ChangeCase{"NothingOpened",
                   [](ExeTables&, StrategicData& now) {
                       now.StrMap[3].Left += 5;
                       now.OpenedPath.clear();
                   },
                   {}},
        // The tile's fields in their order, then the hotspot's, whatever the tables' order.
        ChangeCase{"TileAndHotspotOfAMap",
                   [](ExeTables& saved, StrategicData& now) {
                       saved.Hotspots[3] = {100, 200};
                       now.Hotspots[3] = {101, 200};
                       saved.StrMap[3].Height = 30;
                       now.StrMap[3].Height = 31;
                       saved.StrMap[3].Left = 40;
                       now.StrMap[3].Left = 60;
                   },
                   {{"003 Dunmere.btd: Left 40 -> 60", {3, -1, -1}},
                    {"003 Dunmere.btd: Height 30 -> 31", {3, -1, -1}},
                    {"003 Dunmere.btd: Center X 100 -> 101", {3, -1, -1}}}},
        // A deleted connection is shown by its map alone: there is no connection left to select.
        ChangeCase{"ConnectionsAddedDeletedAndGivenAnotherArrow",
                   [](ExeTables& saved, StrategicData& now) {
                       saved.Connections(2, 5) = now.Connections(2, 5) = kNoConnection;
                       now.Connections(2, 5) = 7;
                       saved.Connections(0, 4) = now.Connections(0, 4) = 3;
                       now.Connections(0, 4) = 14;
                       saved.Connections(0, 1) = now.Connections(0, 1) = 12;
                       now.Connections(0, 1) = kNoConnection;
                   },
                   {{"000 Ashford.btd \u2192 001 Bellmoor.btd: deleted, was arrow 012", {0, -1, -1}},
                    {"000 Ashford.btd \u2192 004 Elderby.btd: arrow 003 -> arrow 014", {0, 4, -1}},
                    {"002 Carrow.btd \u2192 005 Fenwick.btd: added, arrow 007", {2, 5, -1}}}},
        // A map the list does not hold is named by its number and selects nothing; a cell that is no
        // arrow is given as the value it is; the arrows come after every map.
        ChangeCase{"UnlistedMapsOddValuesAndArrowsLast",
                   [](ExeTables& saved, StrategicData& now) {
                       saved.StrArrow[12].Top = now.StrArrow[12].Top = 85;
                       now.StrArrow[12].Top = 90;
                       saved.StrMap[40].Width = now.StrMap[40].Width = 1;
                       now.StrMap[40].Width = 2;
                       saved.Connections(1, 2) = now.Connections(1, 2) = kNoConnection;
                       now.Connections(1, 2) = 99;
                   },
                   {{"001 Bellmoor.btd \u2192 002 Carrow.btd: added, value 99", {1, 2, -1}},
                    {"040: Width 1 -> 2", {}},
                    {"Arrow 012: Top 85 -> 90", {-1, -1, 12}}}}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace bw::test
