// SPDX-License-Identifier: GPL-3.0-or-later
// The check's findings: what each one names, and that the text made from them is the text the check
// has always given, on a table of campaigns.

#include <functional>
#include <gtest/gtest.h>
#include <random>
#include <set>

#include "check/consistency_check.h"
#include "demo_data.h"

namespace bw {

// Checks the findings in two ways: the text made from them must equal a text built separately from
// the same tables, and each rule must fill in the expected fields. For the first, named campaigns
// and scrambled demos go through both CheckStrategicData and TextBuiltWhileChecking. For the
// second, Layer builds a campaign without findings, a case damages it, and the whole list of
// findings is compared. The order of the findings matters in both.
void PrintTo(const CheckFinding& f, std::ostream* os) {
    *os << "{" << RuleName(f.rule) << ", map " << f.map << " (" << f.mapIndex << "), destination "
        << f.destination << " (" << f.destinationIndex << "), VL " << f.victoryLocation << ", arrow "
        << f.arrow << "}";
}

namespace {

// The check's text as it was built before the check gave findings, sentence by sentence while the
// rules ran. Kept as it was, so that the text made from findings is proved against it.
std::string TextBuiltWhileChecking(const StrategicData& data) {
    std::string result;
    // The line break goes before each message, so a text with findings starts with one and an
    // empty text means that nothing was found.
    const auto fail = [&result](const std::string& message) { result += "\r\n" + message; };
    // Both limits are included: an X of 800 passes and 801 fails.
    const auto inRange = [](std::int32_t v, std::int32_t low, std::int32_t high) {
        return v >= low && v <= high;
    };
    // Only the corner is held to the map's area. Nothing here adds the width or height, so a
    // record may reach past the edge.
    const auto validCorner = [&](const StrRecord& r) {
        return inRange(r.Left, 0, 800) && inRange(r.Top, 0, 600);
    };
    const auto validSize = [](const StrRecord& r) { return r.Width >= 1 && r.Height >= 1; };
    // The order of the loops is the order of the sentences: a map's exits by victory location,
    // then its placement, and the arrows after all maps. Changing it changes the expected text.
    for (int m = 0; m < kMapCount; ++m) {
        for (int v = 0; v < kVictoryLocationCount; ++v) {
            const std::int32_t d = data.ExitLinks(m, v);
            if (d == kOffMap || d == kNoExit) continue;
            // Must come before the lookups below, which use d as an index: a stored 255 is
            // reported here and never reaches Connections.
            if (d < 0 || d >= kMapCount) {
                fail("Invalid destination map " + std::to_string(d) + " for BTD link from " +
                     data.Roster.TextOrEmpty(m) + " via VL" + std::to_string(v));
                // Each exit gives at most one sentence, that of the first rule it breaks. An exit
                // with no arrow there is not also reported for having no arrow back.
                continue;
            }
            if (data.Connections(m, d) == kNoConnection) {
                fail("No STRARROW defined for BTD link from " + data.Roster.TextOrEmpty(m) + " to map " +
                     data.Roster.TextOrEmpty(d) + " via VL" + std::to_string(v));
                continue;
            }
            // The indexes are swapped compared with the rule above: this asks for the arrow from
            // the destination to this map. Its message names both maps by number, where the other
            // link messages use the roster's text.
            if (data.Connections(d, m) == kNoConnection) {
                fail("No reciprocating STRARROW defined for link from " + std::to_string(m) + " to map " +
                     std::to_string(d));
                continue;
            }
            bool linkedBack = false;
            // Any victory location of the destination may hold the way back, so all are searched
            // until one matches.
            for (int k = 0; k < kVictoryLocationCount && !linkedBack; ++k)
                linkedBack = data.ExitLinks(d, k) == m;
            if (!linkedBack) {
                fail("No reciprocating BTD link defined for connection from map " +
                     data.Roster.TextOrEmpty(m) + " to map " + data.Roster.TextOrEmpty(d));
            }
        }
        const Hotspot& h = data.Hotspots[static_cast<std::size_t>(m)];
        const StrMapEntry& tile = data.StrMap[static_cast<std::size_t>(m)];
        // The else-if chain reports only the first placement fault of a map. With a hotspot X of
        // 801 and a tile width of 0, only the hotspot is named.
        if (!inRange(h.X, 0, 800) || !inRange(h.Y, 0, 600)) {
            fail("Invalid hotspot coordinates for STRMAP " + std::to_string(m));
        } else if (!validCorner(tile)) {
            fail("Invalid tile coordinates for STRMAP " + std::to_string(m));
        } else if (!validSize(tile)) {
            fail("Invalid size for STRMAP " + std::to_string(m));
        }
    }
    for (int a = 0; a < kArrowCount; ++a) {
        const StrArrowEntry& arrow = data.StrArrow[static_cast<std::size_t>(a)];
        if (!validCorner(arrow)) {
            fail("Invalid coordinates for STRARROW " + std::to_string(a));
        } else if (!validSize(arrow)) {
            fail("Invalid size for STRARROW " + std::to_string(a));
        }
    }
    return result;
}

// The demo with n pseudo-random cells of every table overwritten by values near the limits, the same
// campaigns on every run and every platform.
StrategicData Scrambled(unsigned seed, int n) {
    StrategicData data = test::DemoData();
    // The standard fixes the numbers this engine gives for a seed, but not those of its
    // distributions, so pick takes a remainder of the raw number.
    std::mt19937 random(seed);
    // Several values lie in pairs on either side of a limit, such as -1 and 0, 600 and 601, or 800
    // and 801, so off-by-one differences between the two texts can show.
    const std::int32_t values[] = {-2, -1, 0, 1, 3, 5, 7, 42, 43, 253, 254, 255, 600, 601, 800, 801};
    // Gives 0 to count - 1. The count must be above zero, as it is the divisor.
    const auto pick = [&random](int count) {
        return static_cast<int>(random() % static_cast<unsigned>(count));
    };
    const auto value = [&] { return values[pick(static_cast<int>(std::size(values)))]; };
    // Each pass writes one cell of one table and may hit a cell again or store the value it
    // already had, so n is the most cells that can change.
    for (int i = 0; i < n; ++i) {
        switch (pick(5)) {
            case 0:
                data.ExitLinks(pick(kMapCount), pick(kVictoryLocationCount)) = value();
                break;
            case 1:
                data.Connections(pick(kMapCount), pick(kMapCount)) = pick(2) ? kNoConnection : value();
                break;
            case 2:
                data.Hotspots[static_cast<std::size_t>(pick(kMapCount))].Y = value();
                break;
            case 3:
                data.StrMap[static_cast<std::size_t>(pick(kMapCount))].Width = value();
                break;
            default:
                data.StrArrow[static_cast<std::size_t>(pick(kArrowCount))].Left = value();
                break;
        }
    }
    return data;
}

struct Campaigns {
    const char* name;
    // Builds the campaign when the test runs, so the table of cases holds no large data and every
    // test gets its own copy.
    std::function<StrategicData()> make;
};

void PrintTo(const Campaigns& c, std::ostream* os) { *os << c.name; }

// Empty on purpose of its parameter alone: TEST_P needs a class that carries the campaign.
class TextFromFindings : public ::testing::TestWithParam<Campaigns> {};

TEST_P(TextFromFindings, IsByteForByteTheTextBuiltWhileChecking) {
    const StrategicData data = GetParam().make();
    const std::vector<CheckFinding> findings = CheckFindings(data);
    const std::string text = CheckText(findings, data.Roster);
    EXPECT_EQ(text, TextBuiltWhileChecking(data));
    // The single call has to agree with the two steps, CheckFindings and then CheckText, that it
    // can replace.
    EXPECT_EQ(CheckStrategicData(data), text);
    std::string joined;
    // Also builds the text from single messages, so FindingMessage must give a sentence without
    // the line break in front.
    for (const CheckFinding& f : findings) joined += "\r\n" + FindingMessage(f, data.Roster);
    EXPECT_EQ(joined, text);
}

INSTANTIATE_TEST_SUITE_P(
    Table, TextFromFindings,
    ::testing::Values(Campaigns{"FreshModel", [] { return StrategicData{}; }},
                      Campaigns{"Demo", [] { return test::DemoData(); }},
                      Campaigns{"DemoWithoutRoster",
                                [] {
                                    StrategicData d = test::DemoData();
                                    // With no list texts the sentences that name maps through the
                                    // roster have nothing to show, and both sides must treat that
                                    // alike.
                                    d.Roster.Clear();
                                    return d;
                                }},
                      Campaigns{"DemoWithListTextsUnlikeTheirPositions",
                                [] {
                                    StrategicData d = test::DemoData();
                                    d.Roster.Clear();
                                    // The texts are numbered from 40 down to 29, so none carries
                                    // the number of a position from 0 to 11. They also contain "
                                    // to map ", the words that the sentences themselves use
                                    // between two maps.
                                    for (int m = 0; m < 12; ++m)
                                        d.Roster.Insert(ThreeDigits(40 - m) + " to map x.btd");
                                    d.Connections(1, 0) = kNoConnection;
                                    d.ExitLinks(2, 9) = 7;
                                    return d;
                                }},
                      Campaigns{"FewDamages", [] { return Scrambled(1, 3); }},
                      Campaigns{"SomeDamages", [] { return Scrambled(2, 20); }},
                      Campaigns{"ManyDamages", [] { return Scrambled(3, 200); }},
                      Campaigns{"LinkDamagesOnly",
                                [] {
                                    StrategicData d = test::DemoData();
                                    // Gives each map one exit with a value from 0 to 49; map 3,
                                    // for example, gets 21 at victory location 3.
                                    for (int m = 0; m < kMapCount; ++m)
                                        d.ExitLinks(m, m % kVictoryLocationCount) = (m * 7) % 50;
                                    // Sets the connection for every third map towards the same
                                    // kind of target. Map 3 gets one to map 21, matching its exit,
                                    // so that link can pass the first arrow rule and reach the
                                    // later ones.
                                    for (int m = 0; m < kMapCount; m += 3)
                                        d.Connections(m, (m * 7) % kMapCount) = 4;
                                    return d;
                                }}),
    [](const ::testing::TestParamInfo<Campaigns>& param) { return std::string(param.param.name); });

TEST(TextFromFindings, HoldsForAHundredScrambledCampaigns) {
    for (unsigned seed = 100; seed < 200; ++seed) {
        // Varies the damage from 1 to 40 writes: seed 100 gives 21, seed 119 gives 40 and seed 120
        // gives 1.
        const StrategicData data = Scrambled(seed, static_cast<int>(seed % 40) + 1);
        ASSERT_EQ(CheckStrategicData(data), TextBuiltWhileChecking(data)) << "seed " << seed;
    }
}

// Maps 0 to 4 listed at their own positions, the list texts of 5 and 6 numbered 50 and 60.
StrategicData Layer() {
    StrategicData data;
    // Corner 0, 0 and size 1 by 1 are the smallest values that pass the placement rules, so these
    // entries add no findings of their own.
    for (StrMapEntry& t : data.StrMap) t = StrMapEntry{0, 0, 0, 0, 0, 1, 1};
    for (StrArrowEntry& a : data.StrArrow) a = StrArrowEntry{0, 0, 0, 0, 0, 1, 1};
    // Without arrows and exits the link rules have nothing to report, and a case has to set every
    // link it needs.
    data.Connections.cells.fill(kNoConnection);
    data.ExitLinks.cells.fill(kNoExit);
    for (int m = 0; m < 5; ++m) data.Roster.Insert(ThreeDigits(m) + " m.btd");
    data.Roster.Insert("050 f.btd");
    data.Roster.Insert("060 s.btd");
    return data;
}

struct FindingCase {
    const char* name;
    // Changes a new Layer in place, so the cases do not affect each other.
    std::function<void(StrategicData&)> change;
    std::vector<CheckFinding> expected;
};

void PrintTo(const FindingCase& c, std::ostream* os) { *os << c.name; }

class Findings : public ::testing::TestWithParam<FindingCase> {};

TEST_P(Findings, NameTheRuleAndWhatItIsAbout) {
    StrategicData data = Layer();
    GetParam().change(data);
    // Compares the whole list, so an extra finding or another order fails as well as a wrong
    // field.
    EXPECT_EQ(CheckFindings(data), GetParam().expected);
}

using R = CheckRule;

// The fields in braces are rule, map, destination, victory location, arrow, and then the numbers
// from the list texts of map and destination. An exit at map 5, location 3, to 255 gives 5, 255,
// 3, -1, 50, -1: position 5 is listed as 050, and -1 stands for a field that does not apply or a
// map that is not listed.
INSTANTIATE_TEST_SUITE_P(Rules, Findings,
                         ::testing::Values(FindingCase{"None", [](StrategicData&) {}, {}},
                                           FindingCase{"InvalidDestinationKeepsTheStoredValue",
                                                       [](StrategicData& d) { d.ExitLinks(5, 3) = 255; },
                                                       {{R::InvalidDestination, 5, 255, 3, -1, 50, -1}}},
                                           FindingCase{"ExitWithoutArrow",
                                                       [](StrategicData& d) { d.ExitLinks(5, 2) = 6; },
                                                       {{R::ExitWithoutArrow, 5, 6, 2, -1, 50, 60}}},
                                           FindingCase{"NoArrowBackKeepsItsVictoryLocation",
                                                       [](StrategicData& d) {
                                                           d.ExitLinks(6, 8) = 1;
                                                           // The arrow there is needed to get past
                                                           // ExitWithoutArrow, so that the missing arrow back
                                                           // is what gets reported. Its number 12 does not
                                                           // appear in the finding.
                                                           d.Connections(6, 1) = 12;
                                                       },
                                                       {{R::NoArrowBack, 6, 1, 8, -1, 60, 1}}},
                                           FindingCase{"NoExitBackToAnUnlistedSlot",
                                                       [](StrategicData& d) {
                                                           d.ExitLinks(2, 0) = 30;
                                                           // Arrows in both directions leave the missing exit
                                                           // back as the only fault. Slot 30 has no list text,
                                                           // so its number is -1, while map 2 is listed under
                                                           // its own position.
                                                           d.Connections(2, 30) = 0;
                                                           d.Connections(30, 2) = 0;
                                                       },
                                                       {{R::NoExitBack, 2, 30, 0, -1, 2, -1}}},
                                           FindingCase{"PlacementOfAListedAndAnUnlistedMap",
                                                       [](StrategicData& d) {
                                                           // The three faults sit on three maps because one map
                                                           // reports only its first. Map 6 is listed as 60; 7
                                                           // and 8 are not listed and give -1.
                                                           d.Hotspots[6].X = 801;
                                                           d.StrMap[7].Top = -1;
                                                           d.StrMap[8].Height = 0;
                                                       },
                                                       {{R::HotspotOutOfRange, 6, -1, -1, -1, 60, -1},
                                                        {R::TileOutOfRange, 7, -1, -1, -1, -1, -1},
                                                        {R::TileWithoutSize, 8, -1, -1, -1, -1, -1}}},
                                           FindingCase{"Arrows",
                                                       [](StrategicData& d) {
                                                           // Arrow findings belong to no map, so only the arrow
                                                           // field is filled, here with 0 and 80.
                                                           d.StrArrow[0].Top = 601;
                                                           d.StrArrow[80].Width = 0;
                                                       },
                                                       {{R::ArrowOutOfRange, -1, -1, -1, 0, -1, -1},
                                                        {R::ArrowWithoutSize, -1, -1, -1, 80, -1, -1}}}),
                         [](const ::testing::TestParamInfo<FindingCase>& param) {
                             return std::string(param.param.name);
                         });

TEST(Findings, EveryRuleHasItsOwnName) {
    // The rules are listed by hand, so a new one has to be added here to be covered.
    const CheckRule rules[] = {R::InvalidDestination, R::ExitWithoutArrow,  R::NoArrowBack,
                               R::NoExitBack,         R::HotspotOutOfRange, R::TileOutOfRange,
                               R::TileWithoutSize,    R::ArrowOutOfRange,   R::ArrowWithoutSize};
    std::set<std::string> names;
    for (CheckRule rule : rules) {
        const std::string name = RuleName(rule);
        EXPECT_FALSE(name.empty());
        // insert gives false in second when the name is already in the set, which is how a name
        // shared by two rules is found.
        EXPECT_TRUE(names.insert(name).second) << name;
    }
}

}  // namespace
}  // namespace bw
