// SPDX-License-Identifier: GPL-3.0-or-later
#include "check/consistency_check.h"

#include <functional>
#include <gtest/gtest.h>

#include "demo_data.h"

namespace bw {
namespace {

using test::DemoData;

// A blank layer: every placement valid, no connection, no exit, maps 0 to 9 in the roster.
StrategicData Blank() {
    StrategicData data;
    // The last four values are X, Y, Width and Height. The 1 by 1 size matters because the check
    // reports a zero width or height, so without it each case would also collect size messages.
    for (StrMapEntry& t : data.StrMap) t = StrMapEntry{0, 0, 0, 0, 0, 1, 1};
    for (StrArrowEntry& a : data.StrArrow) a = StrArrowEntry{0, 0, 0, 0, 0, 1, 1};
    // Zero can't stand for "none" here: 0 is a usable arrow number and map 0 a real destination,
    // so both tables must be filled with their markers.
    data.Connections.cells.fill(kNoConnection);
    data.ExitLinks.cells.fill(kNoExit);
    // The entry for map 3 reads "003 m3.btd", the text the messages quote. Maps from 10 up stay
    // without an entry, which the case with map 20 relies on.
    for (int m = 0; m < 10; ++m) data.Roster.Insert(ThreeDigits(m) + " m" + std::to_string(m) + ".btd");
    return data;
}

// One change to a fresh blank layer and the whole text it must give. A new case has to list all
// the messages its change causes, in the order the check emits them.
struct CheckCase {
    const char* name;
    std::function<void(StrategicData&)> change;
    std::string expected;  // messages joined by CR LF, each preceded by one
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// CheckCase. A failing case is then shown by name instead of as raw bytes.
void PrintTo(const CheckCase& c, std::ostream* os) { *os << c.name; }

class CheckCases : public ::testing::TestWithParam<CheckCase> {};

TEST_P(CheckCases, GivesExactlyTheExpectedText) {
    StrategicData data = Blank();
    GetParam().change(data);
    EXPECT_EQ(CheckStrategicData(data), GetParam().expected);
}

// The lambda at the end turns each name into part of the test's name, so names must be unique and
// made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Rules, CheckCases,
    ::testing::Values(
        CheckCase{"AllValid", [](StrategicData&) {}, ""},
        CheckCase{"ArrowWithoutWidth", [](StrategicData& d) { d.StrArrow[5].Width = 0; },
                  "\r\nInvalid size for STRARROW 5"},
        CheckCase{"ExitWithoutArrowStopsAtTheFirstRule", [](StrategicData& d) { d.ExitLinks(3, 4) = 7; },
                  "\r\nNo STRARROW defined for BTD link from 003 m3.btd to map 007 m7.btd via VL4"},
        CheckCase{"ArrowThereNoArrowBackUsesNumbers",
                  [](StrategicData& d) {
                      d.ExitLinks(3, 0) = 7;
                      // The arrow out (3 to 7) now exists, so the first rule passes and the
                      // missing arrow from 7 to 3 is what gets reported.
                      d.Connections(3, 7) = 12;
                  },
                  "\r\nNo reciprocating STRARROW defined for link from 3 to map 7"},
        CheckCase{"BothExitsOneArrowGivesTwoMessagesInMapOrder",
                  [](StrategicData& d) {
                      d.ExitLinks(3, 0) = 7;
                      d.ExitLinks(7, 0) = 3;
                      // The single arrow is judged from both ends: map 3 has its way out but no
                      // way back, while map 7 has no way out at all.
                      d.Connections(3, 7) = 12;
                  },
                  "\r\nNo reciprocating STRARROW defined for link from 3 to map 7"
                  "\r\nNo STRARROW defined for BTD link from 007 m7.btd to map 003 m3.btd via VL0"},
        CheckCase{
            "ArrowsBothWaysNoExitBack",
            [](StrategicData& d) {
                d.ExitLinks(3, 0) = 7;
                // Arrow 0 in both directions must count as present. Both arrow rules then pass,
                // leaving the missing exit from map 7 to map 3.
                d.Connections(3, 7) = 0;
                d.Connections(7, 3) = 0;
            },
            "\r\nNo reciprocating BTD link defined for connection from map 003 m3.btd to map 007 m7.btd"},
        CheckCase{"TwoExitsToTheSameMapAreTestedSeparately",
                  [](StrategicData& d) {
                      d.ExitLinks(3, 1) = 7;
                      d.ExitLinks(3, 2) = 7;
                  },
                  "\r\nNo STRARROW defined for BTD link from 003 m3.btd to map 007 m7.btd via VL1"
                  "\r\nNo STRARROW defined for BTD link from 003 m3.btd to map 007 m7.btd via VL2"},
        CheckCase{"OffMapAndNonExitsNeverLink",
                  [](StrategicData& d) {
                      d.ExitLinks(3, 0) = kOffMap;
                      d.ExitLinks(3, 1) = kNoExit;
                  },
                  ""},
        CheckCase{"ALinkWithoutExitsIsFine", [](StrategicData& d) { d.Connections(2, 8) = 4; }, ""},
        CheckCase{"DestinationOutsideTheMapsIsReportedNotIndexed",
                  [](StrategicData& d) {
                      // 43 is one past tile index 42, which another case uses. Such a destination
                      // must be reported before it is used to look up a connection or a name.
                      d.ExitLinks(3, 2) = 43;
                      d.ExitLinks(4, 9) = 255;
                  },
                  "\r\nInvalid destination map 43 for BTD link from 003 m3.btd via VL2"
                  "\r\nInvalid destination map 255 for BTD link from 004 m4.btd via VL9"},
        CheckCase{"AMapWithoutRosterEntryHasAnEmptyName", [](StrategicData& d) { d.ExitLinks(20, 0) = 3; },
                  "\r\nNo STRARROW defined for BTD link from  to map 003 m3.btd via VL0"},
        CheckCase{"HotspotCornersPass",
                  [](StrategicData& d) {
                      // The limits are inclusive: 800 and 600 pass, while 801, 601 and -1 in the
                      // next case fail.
                      d.Hotspots[1] = {800, 600};
                      d.Hotspots[2] = {0, 0};
                  },
                  ""},
        CheckCase{"HotspotsOutOfRange",
                  [](StrategicData& d) {
                      d.Hotspots[1] = {801, 0};
                      d.Hotspots[2] = {0, 601};
                      d.Hotspots[3] = {-1, 0};
                  },
                  "\r\nInvalid hotspot coordinates for STRMAP 1\r\nInvalid hotspot coordinates for STRMAP 2"
                  "\r\nInvalid hotspot coordinates for STRMAP 3"},
        CheckCase{"AFailingHotspotHidesTheTileMessages",
                  [](StrategicData& d) {
                      d.Hotspots[4] = {0, -5};
                      // This tile breaks both the range rule (900 is over 800) and the size rule,
                      // yet neither is reported once the hotspot of the same map has failed.
                      d.StrMap[4] = StrMapEntry{0, 0, 0, 900, 0, 0, 0};
                  },
                  "\r\nInvalid hotspot coordinates for STRMAP 4"},
        CheckCase{"TileOutOfRangeHidesItsSize",
                  [](StrategicData& d) { d.StrMap[6] = StrMapEntry{0, 0, 0, 0, 601, 0, 0}; },
                  "\r\nInvalid tile coordinates for STRMAP 6"},
        CheckCase{"TileWithoutSize", [](StrategicData& d) { d.StrMap[42].Height = 0; },
                  "\r\nInvalid size for STRMAP 42"},
        CheckCase{"OnlyTheCornerIsRangeTested",
                  [](StrategicData& d) { d.StrMap[1] = {0, 0, 0, 800, 600, 500, 500}; }, ""},
        CheckCase{"ArrowOutOfRangeHidesItsSize",
                  [](StrategicData& d) { d.StrArrow[80] = StrArrowEntry{0, 0, 0, 900, 0, 0, 0}; },
                  "\r\nInvalid coordinates for STRARROW 80"},
        CheckCase{"LinksComeBeforePlacementForEachMapAndArrowsLast",
                  [](StrategicData& d) {
                      // The changes are made in the reverse of the reporting order, so the
                      // expected text can't come from the order of edits. Map 2 comes before map
                      // 3, map 3 gives its link message before its tile message, and arrow 0 waits
                      // until the maps are done.
                      d.StrArrow[0].Height = -1;
                      d.StrMap[3].Width = 0;
                      d.ExitLinks(3, 0) = 5;
                      d.Hotspots[2].X = 1000;
                  },
                  "\r\nInvalid hotspot coordinates for STRMAP 2"
                  "\r\nNo STRARROW defined for BTD link from 003 m3.btd to map 005 m5.btd via VL0"
                  "\r\nInvalid size for STRMAP 3\r\nInvalid size for STRARROW 0"}),
    [](const ::testing::TestParamInfo<CheckCase>& param) { return std::string(param.param.name); });

TEST(Check, TheDemoCampaignPasses) { EXPECT_EQ(CheckStrategicData(DemoData()), ""); }

TEST(Check, AFreshModelReadsAsTenExitsToMapZeroFromEverySlot) {
    // Before any Open the tables are zero: every connection holds arrow 0 and every victory location
    // exits to map 0, and every size is 0.
    const std::string text = CheckStrategicData(StrategicData{});
    // The two gaps are empty names, as the roster has no entries. Arrow 0 satisfies both arrow
    // rules, so an exit from, say, map 5 to map 0 fails at the last one: map 0 exits to itself and
    // not to 5.
    EXPECT_NE(text.find("\r\nNo reciprocating BTD link defined for connection from map  to map "),
              std::string::npos);
    // Arrows are checked after the maps, so finding arrow 80 shows that the earlier failures did
    // not end the run.
    EXPECT_NE(text.find("\r\nInvalid size for STRARROW 80"), std::string::npos);
}

TEST(Check, DeletingOneDirectionOfADemoLinkIsFound) {
    StrategicData data = DemoData();
    // One missing arrow gives two messages, one from each end: map 0 loses its way back, and map 1
    // loses the arrow for its own exit.
    data.Connections(1, 0) = kNoConnection;
    EXPECT_EQ(CheckStrategicData(data),
              "\r\nNo reciprocating STRARROW defined for link from 0 to map 1"
              "\r\nNo STRARROW defined for BTD link from 001 Bellmoor.btd to map 000 Ashford.btd via VL0");
}

}  // namespace
}  // namespace bw
