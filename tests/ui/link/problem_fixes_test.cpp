// SPDX-License-Identifier: GPL-3.0-or-later
// The Problems list's fixes without a window: every kind of finding has a fix that mends it, and Fix
// All Links completes several half-made links at once, one map's links each in a slot of its own.

#include "ui/link/problem_fixes.h"

#include <algorithm>
#include <gtest/gtest.h>

#include "check/consistency_check.h"
#include "fixtures.h"
#include "mapfiles/roster_scan.h"
#include "ui/main/connections.h"

namespace bw::test {
namespace {

constexpr int kCarrow = 2;
constexpr int kDunmere = 3;

StrategicData Open(const Campaign& campaign) {
    StrategicData data;
    data.GameFolder = WriteCampaignFixture(campaign);
    AssignTables(data, campaign.tables);
    (void)RefreshMapList(data);
    return data;
}

// No connection is left with an arrow that is a dot (an unused arrow's 1 x 1): a fix that adds one
// places its arrow as Link Maps does.
bool EveryArrowInUseHasASize(const StrategicData& data) {
    for (const std::int32_t arrow : data.Connections.cells) {
        if (arrow == kNoConnection) continue;
        const StrArrowEntry& r = data.StrArrow[static_cast<std::size_t>(arrow)];
        if (r.Width < 2 || r.Height < 2) return false;
    }
    return true;
}

struct FixCase {
    const char* name;
    void (*spoil)(Campaign&);
    CheckRule rule;
    int fix;            // which of the finding's fixes to apply
    const char* label;  // how that fix starts
    bool writesMapFile;
};

VictoryLocation& Slot(Campaign& c, int map, int slot) {
    return c.maps[static_cast<std::size_t>(map)].records.Locations[static_cast<std::size_t>(slot)];
}

void ExitToNowhere(Campaign& c) {
    Slot(c, kCarrow, 3).TypeCode = kExitLocationType;
    Slot(c, kCarrow, 3).Destination = 99;
}

const FixCase kFixCases[] = {
    {"ExitWithoutArrowCompleted",
     [](Campaign& c) {
         c.tables.Connections(kCarrow, kDunmere) = kNoConnection;
         c.tables.Connections(kDunmere, kCarrow) = kNoConnection;
     },
     CheckRule::ExitWithoutArrow, 0, "Complete the link 002 Carrow.btd \xE2\x86\x94 003 Dunmere.btd", false},
    {"ExitWithoutArrowMadeUnused",
     [](Campaign& c) {
         Slot(c, kCarrow, 5).TypeCode = kExitLocationType;
         Slot(c, kCarrow, 5).Destination = 9;  // Juniper: nothing links them
     },
     CheckRule::ExitWithoutArrow, 2, "Make victory location 5 of 002 Carrow.btd unused", true},
    {"NoArrowBackAdded", [](Campaign& c) { c.tables.Connections(kDunmere, kCarrow) = kNoConnection; },
     CheckRule::NoArrowBack, 1, "Add the way back 003 Dunmere.btd -> 002 Carrow.btd (arrow ", false},
    {"NoArrowBackRemovedWithItsExits",
     [](Campaign& c) {
         c.tables.Connections(kDunmere, kCarrow) = kNoConnection;
         Slot(c, kDunmere, 0).TypeCode = 100;  // was its road to Carrow
     },
     CheckRule::NoArrowBack, 2,
     "Remove the connection 002 Carrow.btd -> 003 Dunmere.btd and make victory location 1 of 002 Carrow.btd "
     "unused",
     true},
    {"ExitToItselfMadeUnused",
     [](Campaign& c) {
         Slot(c, kCarrow, 5).TypeCode = kExitLocationType;
         Slot(c, kCarrow, 5).Destination = kCarrow;
     },
     CheckRule::ExitWithoutArrow, 0, "Make victory location 5 of 002 Carrow.btd unused", true},
    {"NoExitBackAdded", [](Campaign& c) { Slot(c, kDunmere, 0).TypeCode = 100; },  // was its road to Carrow
     CheckRule::NoExitBack, 0, "Complete the link 002 Carrow.btd \xE2\x86\x94 003 Dunmere.btd", true},
    {"InvalidDestinationMadeUnused", ExitToNowhere, CheckRule::InvalidDestination, 0,
     "Make victory location 3 of 002 Carrow.btd unused", true},
    {"InvalidDestinationMadeOffMap", ExitToNowhere, CheckRule::InvalidDestination, 1,
     "Make victory location 3 of 002 Carrow.btd an exit off the map", true},
    {"HotspotMovedInside", [](Campaign& c) { c.tables.Hotspots[4].X = 900; }, CheckRule::HotspotOutOfRange, 0,
     "Move 004 Elderby.btd inside the screen", false},
    {"TileMovedInside", [](Campaign& c) { c.tables.StrMap[4].Top = -5; }, CheckRule::TileOutOfRange, 0,
     "Move 004 Elderby.btd inside the screen", false},
    {"TileGivenASize", [](Campaign& c) { c.tables.StrMap[4].Width = 0; }, CheckRule::TileWithoutSize, 0,
     "Move 004 Elderby.btd inside the screen", false},
    {"ArrowMovedInside", [](Campaign& c) { c.tables.StrArrow[7].Left = 1000; }, CheckRule::ArrowOutOfRange, 0,
     "Move arrow 007 inside the screen", false},
    {"UnusedArrowGivenASize", [](Campaign& c) { c.tables.StrArrow[50].Height = 0; },
     CheckRule::ArrowWithoutSize, 0, "Move arrow 050 inside the screen", false},
};

class EveryFinding : public ::testing::TestWithParam<FixCase> {};

TEST_P(EveryFinding, HasAFixThatMendsIt) {
    const FixCase& c = GetParam();
    Campaign campaign = BuildDemoCampaign();
    c.spoil(campaign);
    StrategicData data = Open(campaign);
    const std::vector<CheckFinding> findings = CheckFindings(data);
    const auto finding = std::find_if(findings.begin(), findings.end(),
                                      [&](const CheckFinding& f) { return f.rule == c.rule; });
    ASSERT_NE(finding, findings.end()) << CheckStrategicData(data);
    const std::vector<ProblemFix> fixes = FixesFor(data, *finding);
    ASSERT_GT(fixes.size(), static_cast<std::size_t>(c.fix));
    EXPECT_EQ(fixes.back().kind, ProblemFix::Kind::Jump) << "a way to jump to it as well";
    const ProblemFix& fix = fixes[static_cast<std::size_t>(c.fix)];
    EXPECT_EQ(fix.label.rfind(c.label, 0), 0u) << fix.label;
    ASSERT_EQ(fix.kind, ProblemFix::Kind::Edit);
    EXPECT_EQ(!fix.edit.files.empty(), c.writesMapFile);
    EXPECT_EQ(MapFilesQuestion(fix.edit).empty(), !c.writesMapFile)
        << "a map file is written only after asking";
    ASSERT_TRUE(ApplyLinkEdit(data, fix.edit).ok());
    EXPECT_EQ(CheckStrategicData(data), "");
    EXPECT_TRUE(EveryArrowInUseHasASize(data));
    (void)RefreshMapList(data);
    EXPECT_EQ(CheckStrategicData(data), "") << "the map files say the same";
}

INSTANTIATE_TEST_SUITE_P(Rules, EveryFinding, ::testing::ValuesIn(kFixCases),
                         [](const auto& test) { return std::string(test.param.name); });

// "Move ... inside the screen" puts the whole rectangle on the 800 x 600 screen, not its corner alone;
// one larger than the screen goes to its edge at 0. What it gives passes the check.
TEST(ProblemFixes, MoveTheWholeRectangleInsideTheScreen) {
    const struct {
        const char* name;
        StrRecord from;
        StrRecord to;
    } cases[] = {
        {"past the right edge", PlacedRecord(1000, 40, 24, 16), PlacedRecord(776, 40, 24, 16)},
        {"below the bottom", PlacedRecord(40, 700, 24, 16), PlacedRecord(40, 584, 24, 16)},
        {"corner on the edge, the rest past it", PlacedRecord(800, 600, 30, 20),
         PlacedRecord(770, 580, 30, 20)},
        {"above and left of the screen", PlacedRecord(-5, -9, 24, 16), PlacedRecord(0, 0, 24, 16)},
        {"wider and taller than the screen", PlacedRecord(100, 50, 900, 700), PlacedRecord(0, 0, 900, 700)},
        {"without a size", PlacedRecord(900, 650, 0, -3), PlacedRecord(799, 599, 1, 1)},
        {"on the screen already", PlacedRecord(10, 20, 24, 16), PlacedRecord(10, 20, 24, 16)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const StrRecord moved = InsideScreen(c.from);
        EXPECT_EQ(moved, c.to) << moved.Left << ", " << moved.Top << ", " << moved.Width << " x "
                               << moved.Height;
        Campaign campaign = BuildDemoCampaign();
        campaign.tables.StrArrow[7] = moved;
        campaign.tables.StrMap[4] = moved;
        campaign.tables.Hotspots[4] = Hotspot{moved.Left, moved.Top};
        StrategicData data;
        AssignTables(data, campaign.tables);
        data.ExitLinks.cells.fill(kNoExit);  // no map file: only the tables are checked
        EXPECT_EQ(CheckStrategicData(data), "");
    }
}

// A map with nine connections, the most one can have, is offered no fix that adds a tenth.
TEST(ProblemFixes, AddNoConnectionToAMapThatHasTheMostItCanHave) {
    Campaign campaign = BuildDemoCampaign();
    campaign.tables.Connections(kDunmere, kCarrow) = kNoConnection;
    int arrow = 40;
    for (int to : {0, 1, 4, 5, 6, 7, 8, 9, 10, 11}) {
        if (ConnectionCount(campaign.tables.Connections, kDunmere) < kMaxConnections &&
            campaign.tables.Connections(kDunmere, to) == kNoConnection)
            campaign.tables.Connections(kDunmere, to) = arrow++;
    }
    ASSERT_EQ(ConnectionCount(campaign.tables.Connections, kDunmere), kMaxConnections);
    const StrategicData data = Open(campaign);
    const std::vector<CheckFinding> findings = CheckFindings(data);
    const auto noWayBack = std::find_if(findings.begin(), findings.end(), [](const CheckFinding& f) {
        return f.rule == CheckRule::NoArrowBack && f.map == kCarrow && f.destination == kDunmere;
    });
    ASSERT_NE(noWayBack, findings.end()) << CheckStrategicData(data);
    for (const ProblemFix& fix : FixesFor(data, *noWayBack)) {
        EXPECT_EQ(fix.label.find("Add the way back"), std::string::npos) << fix.label;
        EXPECT_EQ(fix.label.find("Complete the link"), std::string::npos) << fix.label;
        if (fix.kind == ProblemFix::Kind::Edit) {
            StrategicData fixed = data;
            ASSERT_TRUE(ApplyLinkEdit(fixed, fix.edit).ok());
            EXPECT_LE(ConnectionCount(fixed.Connections, kDunmere), kMaxConnections) << fix.label;
        }
    }
}

// With every arrow in use, a fix that adds a connection shares an arrow, and its text says with which
// connection.
TEST(ProblemFixes, NameTheConnectionsAnArrowTheyAddIsSharedWith) {
    Campaign campaign = BuildDemoCampaign();
    campaign.tables.Connections(kDunmere, kCarrow) = kNoConnection;
    for (int arrow = 0, cell = 0; arrow < kArrowCount; ++arrow) {  // maps 20 and on have no map file
        if (ArrowUseCount(campaign.tables.Connections, arrow) > 0) continue;
        const int from = 20 + cell / 20;
        campaign.tables.Connections(from, from + 1 + cell % 20) = arrow;
        ++cell;
    }
    const StrategicData data = Open(campaign);
    const std::vector<CheckFinding> findings = CheckFindings(data);
    const auto noWayBack = std::find_if(findings.begin(), findings.end(), [](const CheckFinding& f) {
        return f.rule == CheckRule::NoArrowBack;
    });
    ASSERT_NE(noWayBack, findings.end()) << CheckStrategicData(data);
    std::vector<std::string> labels;
    for (const ProblemFix& fix : FixesFor(data, *noWayBack)) labels.push_back(fix.label);
    ASSERT_GE(labels.size(), 2u);
    EXPECT_EQ(labels[0],
              "Complete the link 002 Carrow.btd \xE2\x86\x94 003 Dunmere.btd (arrow 000, shared with 000 "
              "Ashford.btd -> 001 Bellmoor.btd)");
    EXPECT_EQ(
        labels[1],
        "Add the way back 003 Dunmere.btd -> 002 Carrow.btd (arrow 000, shared with 000 Ashford.btd -> 001 "
        "Bellmoor.btd)");
}

// An exit from a map to itself is mended only by making it unused: no fix offers a link of the map
// with itself, nor a connection from it to itself.
TEST(ProblemFixes, LinkNoMapWithItself) {
    Campaign campaign = BuildDemoCampaign();
    Slot(campaign, kCarrow, 5).TypeCode = kExitLocationType;
    Slot(campaign, kCarrow, 5).Destination = kCarrow;
    const StrategicData data = Open(campaign);
    const std::vector<CheckFinding> findings = CheckFindings(data);
    ASSERT_EQ(findings.size(), 1u) << CheckStrategicData(data);
    for (const ProblemFix& fix : FixesFor(data, findings[0])) {
        EXPECT_NE(fix.kind, ProblemFix::Kind::LinkDialog) << fix.label;
        for (const ConnectionChange& c : fix.edit.connections) EXPECT_NE(c.from, c.to) << fix.label;
    }
}

TEST(FixAllLinks, CompletesEveryHalfMadeLinkWithASlotForEach) {
    Campaign campaign = BuildDemoCampaign();
    campaign.tables.Connections(kCarrow, kDunmere) = kNoConnection;  // both exits there, no connection
    campaign.tables.Connections(kDunmere, kCarrow) = kNoConnection;
    Slot(campaign, 1, 0).TypeCode = 100;  // Bellmoor's road to Ashford is an objective now
    for (const int far : {5, 9}) {        // Fenwick and Juniper each have an exit to Carrow, nothing else
        VictoryLocation& exit = Slot(campaign, far, 8);
        exit.TypeCode = kExitLocationType;
        exit.Destination = kCarrow;
    }
    StrategicData data = Open(campaign);
    ASSERT_NE(CheckStrategicData(data), "");
    std::vector<std::string> skipped;
    const LinkEdit all = FixAllLinks(data, skipped);
    EXPECT_TRUE(skipped.empty());
    EXPECT_EQ(all.name, "Fix All Links");
    ASSERT_TRUE(ApplyLinkEdit(data, all).ok());
    EXPECT_EQ(CheckStrategicData(data), "");
    EXPECT_TRUE(EveryArrowInUseHasASize(data));
    (void)RefreshMapList(data);
    EXPECT_EQ(CheckStrategicData(data), "");
    EXPECT_EQ(data.ExitLinks(kCarrow, 5), 5) << "Carrow's first free slot leads to Fenwick";
    EXPECT_EQ(data.ExitLinks(kCarrow, 6), 9) << "and the next one to Juniper";
    EXPECT_NE(data.Connections(kCarrow, 5), data.Connections(kCarrow, 9));
}

TEST(FixAllLinks, LeavesOutWhatCannotBeCompletedAndSaysWhy) {
    Campaign campaign = BuildDemoCampaign();
    Slot(campaign, kCarrow, 3).Destination = 20;  // a map without a map file
    Slot(campaign, kCarrow, 3).TypeCode = kExitLocationType;
    StrategicData data = Open(campaign);
    std::vector<std::string> skipped;
    const LinkEdit all = FixAllLinks(data, skipped);
    EXPECT_TRUE(all.Empty());
    ASSERT_EQ(skipped.size(), 1u);
    EXPECT_NE(skipped[0].find("Map 20 has no map file"), std::string::npos) << skipped[0];
}

}  // namespace
}  // namespace bw::test
