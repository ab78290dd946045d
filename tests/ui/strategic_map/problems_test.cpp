// SPDX-License-Identifier: GPL-3.0-or-later
// The check's findings as a list, and what each one names for the Problems window to select.

#include "ui/strategic_map/problems.h"

#include <functional>
#include <gtest/gtest.h>

#include "demo_data.h"
#include "map_pick_print.h"
#include "ui/strategic_map/map_pick.h"

namespace bw::test {
namespace {

// The message is the text as the user reads it. In the target, -1 stands for no map, no
// destination or no arrow, and an empty pick means there is nothing to select.
struct Finding {
    std::string message;
    MapPick target;
};

struct ProblemCase {
    const char* name;
    std::function<void(StrategicData&)> change;
    std::vector<Finding> findings;  // in the check's order
};

void PrintTo(const ProblemCase& c, std::ostream* os) { *os << c.name; }

class ProblemTargets : public ::testing::TestWithParam<ProblemCase> {};

// Each case edits its own copy of the demo data, and findings are compared position by position,
// so the order in which the check reports them counts.
TEST_P(ProblemTargets, EachFindingOfTheCheckNamesItsMapConnectionOrArrow) {
    StrategicData data = DemoData();
    GetParam().change(data);
    const std::vector<CheckFinding> findings = ProblemFindings(data);
    // Has to stop the test, because the loop uses the same index in both lists and would run past
    // the end of the shorter one.
    ASSERT_EQ(findings.size(), GetParam().findings.size());
    for (std::size_t i = 0; i < findings.size(); ++i) {
        const Finding& f = GetParam().findings[i];
        EXPECT_EQ(FindingMessage(findings[i], data.Roster), f.message);
        EXPECT_EQ(TargetOfProblem(data, findings[i]), f.target) << f.message;
    }
}

// The case names become part of the test names, where GoogleTest accepts only letters, digits and
// underscores. In WayBackDeleted one deletion gives two findings: 0 -> 1 still exists and is
// picked whole, while 1 -> 0 is gone, so only map 1 is picked.
INSTANTIATE_TEST_SUITE_P(
    Demo, ProblemTargets,
    ::testing::Values(
        ProblemCase{"Sound", [](StrategicData&) {}, {}},
        ProblemCase{"WayBackDeleted",
                    [](StrategicData& d) { d.Connections(1, 0) = kNoConnection; },
                    {{"No reciprocating STRARROW defined for link from 0 to map 1", {0, 1, -1}},
                     {"No STRARROW defined for BTD link from 001 Bellmoor.btd to map 000 Ashford.btd via VL0",
                      {1, -1, -1}}}},
        ProblemCase{"ExitBackMissing",
                    [](StrategicData& d) { d.ExitLinks(1, ExitTo(d, 1, 0)) = kNoExit; },
                    {{"No reciprocating BTD link defined for connection from map 000 Ashford.btd to map 001 "
                      "Bellmoor.btd",
                      {0, 1, -1}}}},
        ProblemCase{"Placements",
                    [](StrategicData& d) {
                        // Five separate faults in one case: those of maps come first and pick the
                        // map, those of arrows follow and pick the arrow alone.
                        d.Hotspots[2].X = 900;
                        d.StrMap[3].Left = -1;
                        d.StrMap[4].Width = 0;
                        d.StrArrow[7].Left = 900;
                        d.StrArrow[60].Width = 0;
                    },
                    {{"Invalid hotspot coordinates for STRMAP 2", {2, -1, -1}},
                     {"Invalid tile coordinates for STRMAP 3", {3, -1, -1}},
                     {"Invalid size for STRMAP 4", {4, -1, -1}},
                     {"Invalid coordinates for STRARROW 7", {-1, -1, 7}},
                     {"Invalid size for STRARROW 60", {-1, -1, 60}}}},
        ProblemCase{"InvalidDestination",
                    [](StrategicData& d) { d.ExitLinks(5, 9) = 100; },
                    {{"Invalid destination map 100 for BTD link from 005 Fenwick.btd via VL9", {5, -1, -1}}}},
        ProblemCase{"AMapSlotWithoutFileNamesNoListedMap",
                    [](StrategicData& d) {
                        // Slot 20 has no map file, so its name is blank in the message and the
                        // pick is empty, even though the exit's destination, map 5, is listed.
                        d.ExitLinks(20, 0) = 5;
                        d.StrMap[20].Width = 0;
                    },
                    {{"No STRARROW defined for BTD link from  to map 005 Fenwick.btd via VL0", {}},
                     {"Invalid size for STRMAP 20", {}}}}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(ProblemFindings, NothingIsReportedBeforeAFileIsOpened) {
    StrategicData fresh;  // all zeros, which the check would find fault with everywhere
    EXPECT_TRUE(ProblemFindings(fresh).empty());
}

TEST(TargetOfProblem, IsTheMapsPositionAlsoWhereItsIndexAndListTextSayOtherwise) {
    StrategicData data = DemoData();
    data.Roster.Clear();  // positions 0 and 1 hold the files numbered 7 and 70
    // This text itself contains " to map ", so a target worked out by splitting the message would
    // go wrong.
    data.Roster.Insert("007 a.btd");
    data.Roster.Insert("070 a.btd to map 007 a.btd");
    // Removing all exits first leaves the one set next as the only source of findings. It runs
    // from position 1 to position 0, and nothing leads back.
    data.ExitLinks.cells.fill(kNoExit);
    data.ExitLinks(1, 4) = 0;  // connections both ways, no exit back from 0 to 1
    // If either connection were missing, the check would have other things to report and the
    // single finding expected below would not hold.
    ASSERT_NE(data.Connections(1, 0), kNoConnection);
    ASSERT_NE(data.Connections(0, 1), kNoConnection);
    const std::vector<CheckFinding> findings = ProblemFindings(data);
    ASSERT_EQ(findings.size(), 1u);
    EXPECT_EQ(FindingMessage(findings[0], data.Roster),
              "No reciprocating BTD link defined for connection from map 070 a.btd to map 007 a.btd "
              "to map 007 a.btd");
    // These are the files' own numbers, 70 and 7, while the target is given in roster positions:
    // 70 is at position 1 and 7 at position 0, hence the pick {1, 0, -1}.
    EXPECT_EQ(findings[0].mapIndex, 70);
    EXPECT_EQ(findings[0].destinationIndex, 7);
    EXPECT_EQ(TargetOfProblem(data, findings[0]), (MapPick{1, 0, -1}));
}

TEST(TargetOfProblem, ALinkWithoutConnectionNamesItsMapOnlyAndAnUnlistedMapNothing) {
    const StrategicData data = DemoData();
    // The finding names the exit 2 -> 9, but there is no such connection to select, so the pick
    // falls back to map 2 alone.
    CheckFinding exit{CheckRule::ExitWithoutArrow, 2, 9, 0, -1, 2, 9};
    EXPECT_EQ(TargetOfProblem(data, exit), (MapPick{2, -1, -1}));
    CheckFinding noWayBack{CheckRule::NoArrowBack, 0, 30, 0, -1, 0, -1};
    EXPECT_EQ(TargetOfProblem(data, noWayBack), (MapPick{0, -1, -1})) << "0 -> 30 is not in the matrix";
    // The same finding moved to a slot that is not in the roster: now there is no map to fall back
    // to either.
    noWayBack.map = 30;
    EXPECT_EQ(TargetOfProblem(data, noWayBack), MapPick{});
    EXPECT_EQ(TargetOfProblem(data, CheckFinding{CheckRule::ArrowWithoutSize, -1, -1, -1, 81, -1, -1}),
              MapPick{});
}

}  // namespace
}  // namespace bw::test
