// SPDX-License-Identifier: GPL-3.0-or-later
// Linking and unlinking two maps without a window: the proposals on the demo campaign and on crowded
// maps, the refusals, the bytes that reach the disk, and a failing second map file putting the first
// one back.

#include "ui/link/link_planner.h"

#include <algorithm>
#include <array>
#include <functional>
#include <gtest/gtest.h>
#include <string_view>

#include "check/consistency_check.h"
#include "fault_sweep.h"
#include "fixtures.h"
#include "mapfiles/roster_scan.h"
#include "ui/main/table_edits.h"

namespace bw::test {
namespace {

// The demo's maps on a 4 x 3 grid: Carrow (2) and Fenwick (5) are not neighbours, so nothing links
// them; Ashford (0) and Bellmoor (1) are linked both ways.
constexpr int kCarrow = 2;
constexpr int kFenwick = 5;
constexpr int kDemoArrowsUsed = 34;

struct Opened {
    std::string folder;
    StrategicData data;
};

Opened Open(const Campaign& campaign) {
    Opened o;
    o.folder = WriteCampaignFixture(campaign);
    o.data.GameFolder = o.folder;
    AssignTables(o.data, campaign.tables);
    (void)RefreshMapList(o.data);
    return o;
}

std::string MapPath(const Opened& o, const std::string& name) {
    return JoinPath(JoinPath(o.folder, kMapsFolderName), name);
}

TEST(LinkProposal, OnTheDemoCampaignUsesUnusedArrowsAndTheFirstUnusedSlots) {
    Opened o = Open(BuildDemoCampaign());
    MapFileCache files;
    Result<LinkChoice> choice = ProposeLink(o.data, files, kCarrow, kFenwick);
    ASSERT_TRUE(choice.ok()) << choice.error().reason;
    EXPECT_EQ(choice->arrow.arrow, kDemoArrowsUsed);
    EXPECT_EQ(choice->arrowBack.arrow, kDemoArrowsUsed + 1);
    // Carrow: three exits, a minor and a major objective, then UNUSED from slot 5 on; Fenwick has four exits.
    EXPECT_EQ(choice->exit, (ExitChoice{5, "To Fenwick", 0, 0}));
    EXPECT_EQ(choice->exitBack, (ExitChoice{6, "To Carrow", 0, 0}));
}

TEST(LinkProposal, OfAHalfMadeLinkKeepsWhatIsThere) {
    Campaign campaign = BuildDemoCampaign();
    campaign.tables.Connections(kCarrow, kFenwick) = 7;  // shared with another connection
    VictoryLocation& exit = campaign.maps[kFenwick].records.Locations[8];
    exit.TypeCode = kExitLocationType;
    exit.Destination = kCarrow;
    exit.TileX = 44;
    exit.TileY = 3;
    StoreFixedText("North gate", exit.Name);
    Opened o = Open(campaign);
    MapFileCache files;
    Result<LinkChoice> choice = ProposeLink(o.data, files, kCarrow, kFenwick);
    ASSERT_TRUE(choice.ok()) << choice.error().reason;
    EXPECT_EQ(choice->arrow.arrow, 7);
    EXPECT_EQ(choice->arrow.rect, o.data.StrArrow[7]) << "a real rectangle is kept";
    EXPECT_EQ(choice->arrowBack.arrow, kDemoArrowsUsed);
    EXPECT_EQ(choice->exitBack, (ExitChoice{8, "North gate", 44, 3}));

    Result<LinkEdit> edit = PlanLink(o.data, files, *choice);
    ASSERT_TRUE(edit.ok()) << edit.error().reason;
    ASSERT_EQ(edit->files.size(), 1u) << "Fenwick's exit is there already";
    EXPECT_EQ(edit->files[0].before.map, kCarrow);
    EXPECT_EQ(edit->connections, (std::vector<ConnectionChange>{{kFenwick, kCarrow, kDemoArrowsUsed}}));
}

// An exit the link keeps is left byte for byte as the map file has it, whatever its name field holds:
// Ashford's slot 0 is its exit to Bellmoor, and Bellmoor's slot 0 its exit back.
struct KeptExitCase {
    const char* name;
    std::array<char, 20> ashfordName;  // the whole name field of Ashford's exit
    bool bellmoorExit;                 // Bellmoor's exit back is there (else an objective)
};

std::array<char, 20> NameField(std::string_view bytes) {
    std::array<char, 20> field{};
    std::copy(bytes.begin(), bytes.end(), field.begin());
    return field;
}

const KeptExitCase kKeptExits[] = {
    {"BytesAfterTheNamesEnd", NameField(std::string_view("Road to Bellmoor\0xyz", 20)), true},
    {"TwentyCharactersWithoutAnEnd", NameField("Bellmoor by the mill"), true},
    {"TwentyCharactersWhileTheWayBackIsMade", NameField("Bellmoor by the mill"), false},
};

class KeptExit : public ::testing::TestWithParam<KeptExitCase> {};

TEST_P(KeptExit, IsNotWrittenAgain) {
    const KeptExitCase& c = GetParam();
    Campaign campaign = BuildDemoCampaign();
    campaign.maps[0].records.Locations[0].Name = c.ashfordName;
    if (!c.bellmoorExit) campaign.maps[1].records.Locations[0].TypeCode = 100;
    Opened o = Open(campaign);
    MapFileCache files;
    Result<LinkChoice> choice = ProposeLink(o.data, files, 0, 1);
    ASSERT_TRUE(choice.ok()) << choice.error().reason;
    Result<LinkEdit> edit = PlanLink(o.data, files, *choice);
    ASSERT_TRUE(edit.ok()) << edit.error().reason;
    std::vector<int> written;
    for (const MapFileChange& file : edit->files) written.push_back(file.before.map);
    EXPECT_EQ(written, c.bellmoorExit ? std::vector<int>{} : std::vector<int>{1});
    if (c.bellmoorExit) {
        EXPECT_TRUE(edit->Empty());
        EXPECT_EQ(edit->unchanged,
                  "Nothing to write: Link 000 Ashford.btd \xE2\x86\x94 001 Bellmoor.btd is there already.");
    }
    // A name typed into its place is held to the typing limit, as any typed name is.
    choice->exit.name = "Bellmoor by the mill";
    if (TrimAtNull(c.ashfordName) != choice->exit.name) {
        Result<LinkEdit> typed = PlanLink(o.data, files, *choice);
        ASSERT_FALSE(typed.ok());
        EXPECT_NE(typed.error().reason.find("longer than 19 characters"), std::string::npos);
    }
}

INSTANTIATE_TEST_SUITE_P(Names, KeptExit, ::testing::ValuesIn(kKeptExits),
                         [](const auto& test) { return std::string(test.param.name); });

// Where an unused arrow (a 1 x 1 dot in the corner) is put: between the two maps, the two directions
// on either side of the line between them, inside the screen, in the size the arrows in use have.
struct PlacementCase {
    const char* name;
    void (*change)(Campaign&);
    int a;
    int b;
    StrArrowEntry arrow;      // proposed for a -> b
    StrArrowEntry arrowBack;  // and for b -> a
};

void ResizeArrows(Campaign& c, std::int32_t width, StrArrowEntry to) {
    for (StrArrowEntry& r : c.tables.StrArrow) {
        if (r.Width == width) r = PlacedRecord(r.Left, r.Top, to.Width, to.Height);
    }
}

void MoveHotspots(Campaign& c, Hotspot carrow, Hotspot fenwick) {
    c.tables.Hotspots[kCarrow] = carrow;
    c.tables.Hotspots[kFenwick] = fenwick;
}

// The demo's hotspots: Carrow (495, 115), Fenwick (305, 295), Bellmoor (305, 115), Juniper (305, 475);
// its arrows between neighbours in a row are 24 x 16, those between neighbours in a column 16 x 24.
const PlacementCase kPlacementCases[] = {
    {"AcrossARow", [](Campaign&) {}, kCarrow, kFenwick, PlacedRecord(388, 206, 24, 16),
     PlacedRecord(388, 188, 24, 16)},
    {"DownAColumn", [](Campaign&) {}, 1, 9, PlacedRecord(288, 283, 16, 24), PlacedRecord(306, 283, 16, 24)},
    {"InTheSizeMostArrowsInUseHave",
     [](Campaign& c) {
         ResizeArrows(c, 24, PlacedRecord(0, 0, 30, 12));
         c.tables.StrArrow[0] = PlacedRecord(230, 85, 20, 10);  // the lowest, but alone in its size
     },
     kCarrow, kFenwick, PlacedRecord(385, 206, 30, 12), PlacedRecord(385, 192, 30, 12)},
    {"WithNoArrowOfTheOrientationInUse",
     [](Campaign& c) {
         ResizeArrows(c, 24, PlacedRecord(0, 0, 1, 1));  // still the cells' arrows, but dots
         ResizeArrows(c, 16, PlacedRecord(0, 0, 10, 40));
     },
     kCarrow, kFenwick, PlacedRecord(388, 206, 24, 16), PlacedRecord(388, 188, 24, 16)},
    {"AtTheTopOfTheScreen",
     [](Campaign& c) {
         MoveHotspots(c, {800, 0}, {600, 4});
     },
     kCarrow, kFenwick, PlacedRecord(688, 18, 24, 16), PlacedRecord(688, 0, 24, 16)},
    {"InTheBottomRightCorner",
     [](Campaign& c) {
         MoveHotspots(c, {800, 600}, {790, 590});
     },
     kCarrow, kFenwick, PlacedRecord(784, 576, 16, 24), PlacedRecord(766, 576, 16, 24)},
};

bool InsideTheScreen(const StrArrowEntry& r) {
    return r.Left >= 0 && r.Top >= 0 && r.Left + r.Width <= 800 && r.Top + r.Height <= 600;
}

bool Overlap(const StrArrowEntry& p, const StrArrowEntry& q) {
    return p.Left < q.Left + q.Width && q.Left < p.Left + p.Width && p.Top < q.Top + q.Height &&
           q.Top < p.Top + p.Height;
}

class UnusedArrowPlacement : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(UnusedArrowPlacement, IsProposedBetweenTheMapsAndPlannedAsProposed) {
    const PlacementCase& c = GetParam();
    Campaign campaign = BuildDemoCampaign();
    c.change(campaign);
    Opened o = Open(campaign);
    MapFileCache files;
    Result<LinkChoice> choice = ProposeLink(o.data, files, c.a, c.b);
    ASSERT_TRUE(choice.ok()) << choice.error().reason;
    ASSERT_EQ(o.data.StrArrow[static_cast<std::size_t>(choice->arrow.arrow)], PlacedRecord(0, 0, 1, 1));
    EXPECT_EQ(choice->arrow.rect, c.arrow);
    EXPECT_EQ(choice->arrowBack.rect, c.arrowBack);
    EXPECT_TRUE(InsideTheScreen(choice->arrow.rect) && InsideTheScreen(choice->arrowBack.rect));
    EXPECT_FALSE(Overlap(choice->arrow.rect, choice->arrowBack.rect));

    Result<LinkEdit> edit = PlanLink(o.data, files, *choice);
    ASSERT_TRUE(edit.ok()) << edit.error().reason;
    EXPECT_EQ(edit->arrows, (std::vector<ArrowChange>{{choice->arrow.arrow, c.arrow},
                                                      {choice->arrowBack.arrow, c.arrowBack}}));
}

INSTANTIATE_TEST_SUITE_P(Pairs, UnusedArrowPlacement, ::testing::ValuesIn(kPlacementCases),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(ChooseArrow, KeepsARealRectangleAndGivesOneArrowOneRectangle) {
    Opened o = Open(BuildDemoCampaign());
    MapFileCache files;
    Result<LinkChoice> choice = ProposeLink(o.data, files, kCarrow, kFenwick);
    ASSERT_TRUE(choice.ok()) << choice.error().reason;
    ChooseArrow(o.data, *choice, true, 7, false);
    EXPECT_EQ(choice->arrowBack, (ArrowChoice{7, o.data.StrArrow[7]}));
    ChooseArrow(o.data, *choice, true, kDemoArrowsUsed + 9, false);
    EXPECT_EQ(choice->arrowBack.rect, PlacedRecord(388, 188, 24, 16)) << "the way back's side of the line";
    // Both ways through the arrow the user chose for the forward direction: its rectangle, and the plan
    // takes it.
    ChooseArrow(o.data, *choice, true, choice->arrow.arrow, true);
    EXPECT_EQ(choice->arrowBack, choice->arrow);
    EXPECT_TRUE(PlanLink(o.data, files, *choice).ok());
}

// Crowded maps, each made from the demo campaign by one change.
struct CrowdedCase {
    const char* name;
    void (*crowd)(Campaign&);
    int a;
    int b;
    const char* refusal;  // part of the message, or nullptr when the link is proposed
    int arrow;            // the proposed arrow a -> b when not refused
    int slot;             // the proposed slot of a
};

void ConnectCarrowTo(Campaign& c, int count) {
    for (int d = 0, added = 3; added < count; ++d) {  // Carrow starts with 3 connections
        if (d == kCarrow || d == kFenwick || c.tables.Connections(kCarrow, d) != kNoConnection) continue;
        c.tables.Connections(kCarrow, d) = 0;
        ++added;
    }
}

void UseEveryArrow(Campaign& c) {
    // Maps 12 to 42 have no map file; their connections use up the arrows: arrow 40 once, every other
    // twice (the demo uses 0 to 33 once already).
    std::vector<std::pair<int, int>> cells;
    for (int from = 12; from < kMapCount; ++from) {
        for (int to = 12; to < kMapCount; ++to) {
            if (from != to) cells.emplace_back(from, to);
        }
    }
    std::size_t next = 0;
    for (int arrow = 0; arrow < kArrowCount; ++arrow) {
        const int uses = arrow == 40 || arrow < kDemoArrowsUsed ? 1 : 2;
        for (int use = 0; use < uses; ++use, ++next)
            c.tables.Connections(cells[next].first, cells[next].second) = arrow;
    }
}

void ExitsEverywhere(Campaign& c) {
    for (int v = 0; v < kVictoryLocationCount; ++v) {
        VictoryLocation& slot = c.maps[kCarrow].records.Locations[static_cast<std::size_t>(v)];
        slot.TypeCode = kExitLocationType;
        if (v >= 3) slot.Destination = static_cast<std::uint8_t>(kOffMap);
    }
}

void NoUnusedSlot(Campaign& c) {
    for (int v = 5; v < kVictoryLocationCount; ++v) {
        c.maps[kCarrow].records.Locations[static_cast<std::size_t>(v)].TypeCode = 200;
    }
}

const CrowdedCase kCrowdedCases[] = {
    {"EightConnections", [](Campaign& c) { ConnectCarrowTo(c, 8); }, kCarrow, kFenwick, nullptr, 34, 5},
    {"NineConnections", [](Campaign& c) { ConnectCarrowTo(c, 9); }, kCarrow, kFenwick,
     "002 Carrow.btd already has 9 connections", 0, 0},
    {"NineConnectionsOnTheOtherMap", [](Campaign& c) { ConnectCarrowTo(c, 9); }, kFenwick, kCarrow,
     "002 Carrow.btd already has 9 connections", 0, 0},
    {"NoUnusedArrow", UseEveryArrow, kCarrow, kFenwick, nullptr, 40, 5},
    {"NoFreeSlot", ExitsEverywhere, kCarrow, kFenwick,
     "002 Carrow.btd has no victory location free for the exit to 005 Fenwick.btd: all ten are exits.", 0, 0},
    {"NoUnusedSlot", NoUnusedSlot, kCarrow, kFenwick, nullptr, 34, 3},
    {"SameMap", [](Campaign&) {}, kCarrow, kCarrow, "You can not link a map to itself.", 0, 0},
    {"NoMapFile", [](Campaign&) {}, kCarrow, 20, "Map 20 has no map file", 0, 0},
};

class CrowdedLink : public ::testing::TestWithParam<CrowdedCase> {};

TEST_P(CrowdedLink, IsProposedOrRefusedWithTheReason) {
    const CrowdedCase& c = GetParam();
    Campaign campaign = BuildDemoCampaign();
    c.crowd(campaign);
    Opened o = Open(campaign);
    MapFileCache files;
    Result<LinkChoice> choice = ProposeLink(o.data, files, c.a, c.b);
    if (c.refusal != nullptr) {
        ASSERT_FALSE(choice.ok());
        EXPECT_NE(choice.error().reason.find(c.refusal), std::string::npos) << choice.error().reason;
        LinkChoice forced;
        forced.a = c.a;
        forced.b = c.b;
        EXPECT_FALSE(PlanLink(o.data, files, forced).ok()) << "the plan refuses what the proposal refuses";
        return;
    }
    ASSERT_TRUE(choice.ok()) << choice.error().reason;
    EXPECT_EQ(choice->arrow.arrow, c.arrow);
    EXPECT_NE(choice->arrowBack.arrow, choice->arrow.arrow);
    EXPECT_EQ(choice->exit.slot, c.slot);
    Result<LinkEdit> edit = PlanLink(o.data, files, *choice);
    ASSERT_TRUE(edit.ok()) << edit.error().reason;
    ASSERT_TRUE(ApplyLinkEdit(o.data, *edit).ok());
    EXPECT_EQ(o.data.Connections(c.a, c.b), c.arrow);
}

INSTANTIATE_TEST_SUITE_P(Maps, CrowdedLink, ::testing::ValuesIn(kCrowdedCases),
                         [](const auto& test) { return std::string(test.param.name); });

// With every arrow in use a link shares the arrows it proposes, and what it writes says with which
// connections: one arrow has one rectangle, drawn for each of them.
TEST(CrowdedLink, SaysWhichConnectionsShareTheArrowsItProposes) {
    Campaign campaign = BuildDemoCampaign();
    UseEveryArrow(campaign);
    Opened o = Open(campaign);
    MapFileCache files;
    Result<LinkChoice> choice = ProposeLink(o.data, files, kCarrow, kFenwick);
    ASSERT_TRUE(choice.ok()) << choice.error().reason;
    Result<LinkEdit> edit = PlanLink(o.data, files, *choice);
    ASSERT_TRUE(edit.ok()) << edit.error().reason;
    const std::vector<std::string> said = DescribeLinkEdit(o.data, *edit);
    const std::vector<std::string> connections(said.begin() + 2, said.begin() + 4);
    EXPECT_EQ(
        connections,
        (std::vector<std::string>{
            "Connection 002 Carrow.btd -> 005 Fenwick.btd: arrow 040, shared with map 13 -> map 29 (was "
            "none)",
            "Connection 005 Fenwick.btd -> 002 Carrow.btd: arrow 000, shared with 000 Ashford.btd -> 001 "
            "Bellmoor.btd and map 12 -> map 13 (was none)"}));
}

// Choices the user can make in the dialog that the plan must refuse.
struct BadChoice {
    const char* name;
    void (*spoil)(LinkChoice&);
    const char* refusal;
};

const BadChoice kBadChoices[] = {
    {"NoSuchArrow", [](LinkChoice& c) { c.arrow.arrow = kArrowCount; }, "Choose the arrow"},
    {"NoSuchSlot", [](LinkChoice& c) { c.exit.slot = kVictoryLocationCount; }, "Choose the victory location"},
    {"AnotherMapsExit", [](LinkChoice& c) { c.exit.slot = 0; }, "is the exit to 001 Bellmoor.btd"},
    {"TheExitOffTheMap",
     [](LinkChoice& c) {
         c.a = 0;
         c.exit.slot = 2;  // Ashford's way out
     },
     "is the exit off the map"},
    {"NameTooLong", [](LinkChoice& c) { c.exit.name = "Twenty characters!!!"; }, "longer than 19 characters"},
    {"NameNotInTheCharacterSet", [](LinkChoice& c) { c.exitBack.name = "To \xE6\x9D\xB1"; },
     "cannot be saved"},
    {"TileTooFar", [](LinkChoice& c) { c.exitBack.tileY = 256; }, "must be 0 to 255"},
    {"ArrowOffTheScreen", [](LinkChoice& c) { c.arrowBack.rect.Left = 801; },
     "must lie on the strategic screen"},
    {"ArrowWithoutSize", [](LinkChoice& c) { c.arrow.rect.Height = 0; }, "must lie on the strategic screen"},
    {"OneArrowTwoRectangles",
     [](LinkChoice& c) {
         c.arrowBack.arrow = c.arrow.arrow;
         c.arrowBack.rect.Left = c.arrow.rect.Left + 5;
     },
     "each with another rectangle"},
};

class RefusedChoice : public ::testing::TestWithParam<BadChoice> {};

TEST_P(RefusedChoice, SaysWhyAndWritesNothing) {
    Opened o = Open(BuildDemoCampaign());
    MapFileCache files;
    Result<LinkChoice> choice = ProposeLink(o.data, files, kCarrow, kFenwick);
    ASSERT_TRUE(choice.ok());
    LinkChoice spoilt = *choice;
    GetParam().spoil(spoilt);
    Result<LinkEdit> edit = PlanLink(o.data, files, spoilt);
    ASSERT_FALSE(edit.ok());
    EXPECT_NE(edit.error().reason.find(GetParam().refusal), std::string::npos) << edit.error().reason;
}

INSTANTIATE_TEST_SUITE_P(Choices, RefusedChoice, ::testing::ValuesIn(kBadChoices),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(ProposedExitName, DropsIndexAndExtensionAndKeepsToTheNameField) {
    std::string accents;  // fifteen e-acute, two bytes each
    for (int i = 0; i < 15; ++i) accents += "\xC3\xA9";
    MapRoster roster;
    roster.Insert("000 Carrow.btd");
    roster.Insert("001 A.very.long.name.of.a.map.BTD");
    roster.Insert("002 Caf" + accents + ".btd");
    EXPECT_EQ(ProposedExitName(roster, 0), "To Carrow");
    EXPECT_EQ(ProposedExitName(roster, 1), "To A.very.long.name");
    // Nineteen characters: "To Caf" and thirteen of the accents, none cut in half.
    EXPECT_EQ(ProposedExitName(roster, 2), "To Caf" + accents.substr(0, 26));
}

// The bytes of a map file with the records of the change in place and everything else as it was.
std::vector<std::uint8_t> ExpectedFile(const std::vector<std::uint8_t>& before, const MapFileChange& change) {
    std::vector<std::uint8_t> expected = before;
    BtdRecords records = change.before.records;
    records.Header.Stamp = kBtdStamp;
    records.Locations = change.after;
    const BtdImage image = EncodeBtdRecords(records);
    std::copy(image.begin(), image.end(), expected.begin());
    return expected;
}

TEST(ApplyLink, WritesExactlyWhatItSaysAndTheCheckThenPasses) {
    Opened o = Open(BuildDemoCampaign());
    const auto carrowBefore = ReadBytes(MapPath(o, "Carrow.btd"));
    const auto fenwickBefore = ReadBytes(MapPath(o, "Fenwick.btd"));
    const ExeTables tablesBefore = TablesOf(o.data);
    MapFileCache files;
    Result<LinkChoice> choice = ProposeLink(o.data, files, kCarrow, kFenwick);
    ASSERT_TRUE(choice.ok());
    choice->exit.tileX = 63;
    choice->arrowBack.rect.Left = 300;
    choice->arrowBack.rect.Top = 200;
    choice->arrowBack.rect.Width = 24;
    choice->arrowBack.rect.Height = 16;
    Result<LinkEdit> edit = PlanLink(o.data, files, *choice);
    ASSERT_TRUE(edit.ok()) << edit.error().reason;
    EXPECT_EQ(edit->name, "Link 002 Carrow.btd \xE2\x86\x94 005 Fenwick.btd");

    const std::vector<std::string> said = DescribeLinkEdit(o.data, *edit);
    const std::vector<std::string> expectedSaid = {
        "Carrow.btd, victory location 5: Exit Location \"To Fenwick\" at tile 63, 0 to 005 Fenwick.btd (was "
        "UNUSED)",
        "Fenwick.btd, victory location 6: Exit Location \"To Carrow\" at tile 0, 0 to 002 Carrow.btd (was "
        "UNUSED)",
        "Connection 002 Carrow.btd -> 005 Fenwick.btd: arrow 034 (was none)",
        "Connection 005 Fenwick.btd -> 002 Carrow.btd: arrow 035 (was none)",
        "Arrow 034: 388, 206, 24 x 16 (was 0, 0, 1 x 1)",
        "Arrow 035: 300, 200, 24 x 16 (was 0, 0, 1 x 1)",
    };
    EXPECT_EQ(said, expectedSaid);

    ASSERT_TRUE(ApplyLinkEdit(o.data, *edit).ok());
    ASSERT_EQ(edit->files.size(), 2u);
    EXPECT_EQ(ReadBytes(MapPath(o, "Carrow.btd")), ExpectedFile(carrowBefore, edit->files[0]));
    EXPECT_EQ(ReadBytes(MapPath(o, "Fenwick.btd")), ExpectedFile(fenwickBefore, edit->files[1]));
    EXPECT_EQ(ReadBytes(MapPath(o, "Carrow.btd.bak")), carrowBefore);

    // The tables: the two cells and the two arrow records as proposed and typed, nothing else.
    const TablesChange changed = ChangedCells(tablesBefore, TablesOf(o.data));
    EXPECT_EQ(changed.size(), 2u + 4u + 4u);
    EXPECT_EQ(o.data.Connections(kCarrow, kFenwick), 34);
    EXPECT_EQ(o.data.Connections(kFenwick, kCarrow), 35);
    EXPECT_EQ(o.data.StrArrow[34], choice->arrow.rect);
    EXPECT_EQ(o.data.StrArrow[35], PlacedRecord(300, 200, 24, 16));
    EXPECT_TRUE(o.data.Dirty);

    // The exit links follow the files at once, as a scan of them finds them.
    const ExitLinkTable links = o.data.ExitLinks;
    EXPECT_EQ(links(kCarrow, 5), kFenwick);
    (void)RefreshMapList(o.data);
    EXPECT_EQ(o.data.ExitLinks, links);
    EXPECT_EQ(CheckStrategicData(o.data), "");
}

TEST(ApplyLink, ASecondMapFileThatFailsPutsTheFirstBack) {
    Opened o;
    MapFileCache files;
    LinkEdit edit;
    StrategicData before;
    std::map<std::string, std::vector<std::uint8_t>> disk;
    Status applied;
    const int steps = SweepFileFaults(
        "Fenwick.btd",
        [&] {
            o = Open(BuildDemoCampaign());
            files = MapFileCache();
            Result<LinkChoice> choice = ProposeLink(o.data, files, kCarrow, kFenwick);
            ASSERT_TRUE(choice.ok());
            Result<LinkEdit> planned = PlanLink(o.data, files, *choice);
            ASSERT_TRUE(planned.ok());
            edit = *planned;
            before = o.data;
            disk = SnapshotFolder(o.folder);
        },
        [&] { applied = ApplyLinkEdit(o.data, edit); },
        [&](const SweepStep& step) {
            ASSERT_FALSE(applied.ok()) << step.Name();
            auto now = SnapshotFolder(o.folder);
            // Backups made on the way are whole copies of the originals; they may stay.
            for (const char* name : {"Carrow.btd", "Fenwick.btd"}) {
                const std::string file = std::string(kMapsFolderName) + kPathSeparator + name;
                if (auto backup = now.find(file + ".bak"); backup != now.end()) {
                    EXPECT_EQ(backup->second, disk.at(file)) << step.Name();
                    now.erase(backup);
                }
            }
            EXPECT_EQ(now, disk) << step.Name() << ": " << applied.error().Text();
            EXPECT_EQ(TablesOf(o.data), TablesOf(before));
            EXPECT_EQ(o.data.ExitLinks, before.ExitLinks);
        });
    EXPECT_GE(steps, 3);
}

// A full disk from the first write into one file on: what is written in place still takes the bytes
// it has room for, but a file made from then on gets none.
class DiskFullFrom final : public FileFaults {
  public:
    explicit DiskFullFrom(std::string name) : previous_(SetFileFaults(this)), name_(std::move(name)) {}
    ~DiskFullFrom() override { SetFileFaults(previous_); }
    DiskFullFrom(const DiskFullFrom&) = delete;
    DiskFullFrom& operator=(const DiskFullFrom&) = delete;
    InjectedFault FaultFor(FileOp op, const std::string& path) override {
        if (op != FileOp::Write) return {};
        if (!full_ && path.ends_with(name_)) {
            full_ = true;
            return {InjectedFault::Kind::Partial, 10};
        }
        return full_ && madeSince_ ? InjectedFault{InjectedFault::Kind::Before, 0, ENOSPC} : InjectedFault{};
    }
    void Happened(const FileEvent& event) override {
        if (full_ && event.kind == FileEvent::Kind::Created) madeSince_ = true;
    }
    bool Full() const { return full_; }

  private:
    FileFaults* previous_;
    std::string name_;
    bool full_ = false;
    bool madeSince_ = false;
};

// A first map file shorter than its records grows when it is written; when the second one then meets
// a full disk, the first is put back in place, needing no new file.
TEST(ApplyLink, AShortFirstMapFileIsPutBackOnAFullDisk) {
    Opened o = Open(BuildDemoCampaign());
    const std::string carrow = MapPath(o, "Carrow.btd");
    std::vector<std::uint8_t> shortCarrow = ReadBytes(carrow);
    shortCarrow.resize(kBtdLocationsEnd + 40);
    WriteBytes(carrow, shortCarrow);
    MapFileCache files;
    Result<LinkChoice> choice = ProposeLink(o.data, files, kCarrow, kFenwick);
    ASSERT_TRUE(choice.ok()) << choice.error().reason;
    Result<LinkEdit> edit = PlanLink(o.data, files, *choice);
    ASSERT_TRUE(edit.ok()) << edit.error().reason;
    ASSERT_EQ(edit->files.at(0).before.path, carrow);
    const std::vector<std::uint8_t> fenwick = ReadBytes(MapPath(o, "Fenwick.btd"));

    Status applied;
    {
        const DiskFullFrom full("Fenwick.btd");
        applied = ApplyLinkEdit(o.data, *edit);
        ASSERT_TRUE(full.Full());
    }
    ASSERT_FALSE(applied.ok());
    EXPECT_NE(applied.error().Text().find("the map files written were put back"), std::string::npos)
        << applied.error().Text();
    EXPECT_EQ(ReadBytes(carrow), shortCarrow);
    EXPECT_EQ(ReadBytes(MapPath(o, "Fenwick.btd")), fenwick);
}

TEST(Unlink, RemovesBothConnectionsAndBothExitsAndTheCheckStillPasses) {
    Opened o = Open(BuildDemoCampaign());
    MapFileCache files;
    Result<LinkEdit> edit = PlanUnlink(o.data, files, 0, 1);
    ASSERT_TRUE(edit.ok()) << edit.error().reason;
    EXPECT_EQ(edit->name, "Unlink 000 Ashford.btd \xE2\x86\x94 001 Bellmoor.btd");
    ASSERT_TRUE(ApplyLinkEdit(o.data, *edit).ok());
    EXPECT_EQ(o.data.Connections(0, 1), kNoConnection);
    EXPECT_EQ(o.data.Connections(1, 0), kNoConnection);
    Result<BtdRecords> ashford = ReadBtdRecords(MapPath(o, "Ashford.btd"));
    ASSERT_TRUE(ashford.ok());
    EXPECT_EQ(ashford->Locations[0].TypeCode, 0) << "the road to Bellmoor";
    EXPECT_EQ(TrimAtNull(ashford->Locations[0].Name), "Road to Bellmoor") << "as the editor's NONE keeps it";
    EXPECT_EQ(ashford->Locations[1].TypeCode, kExitLocationType) << "the road to Elderby stays";
    EXPECT_EQ(CheckStrategicData(o.data), "");

    MapFileCache again;
    Result<LinkEdit> nothing = PlanUnlink(o.data, again, 0, 1);
    ASSERT_TRUE(nothing.ok()) << nothing.error().reason;
    EXPECT_TRUE(nothing->Empty());
    EXPECT_EQ(nothing->unchanged,
              "Nothing to write: nothing links 000 Ashford.btd and 001 Bellmoor.btd; no "
              "connection and no exit between them.");
}

// A connection from a map to itself, with an exit to itself, goes as a link between two maps does.
TEST(Unlink, OfAMapWithItselfRemovesItsConnectionAndItsExitsToItself) {
    Campaign campaign = BuildDemoCampaign();
    campaign.tables.Connections(kCarrow, kCarrow) = 40;
    VictoryLocation& exit = campaign.maps[kCarrow].records.Locations[5];
    exit.TypeCode = kExitLocationType;
    exit.Destination = kCarrow;
    Opened o = Open(campaign);
    MapFileCache files;
    Result<LinkEdit> edit = PlanUnlink(o.data, files, kCarrow, kCarrow);
    ASSERT_TRUE(edit.ok()) << edit.error().reason;
    EXPECT_EQ(edit->connections, (std::vector<ConnectionChange>{{kCarrow, kCarrow, kNoConnection}}));
    ASSERT_EQ(edit->files.size(), 1u);
    ASSERT_TRUE(ApplyLinkEdit(o.data, *edit).ok());
    EXPECT_EQ(o.data.Connections(kCarrow, kCarrow), kNoConnection);
    EXPECT_EQ(o.data.ExitLinks(kCarrow, 5), kNoExit);
    EXPECT_EQ(o.data.ExitLinks(kCarrow, 0), 1) << "its exit to Bellmoor stays";
    EXPECT_EQ(CheckStrategicData(o.data), "");

    MapFileCache again;
    Result<LinkEdit> nothing = PlanUnlink(o.data, again, kCarrow, kCarrow);
    ASSERT_TRUE(nothing.ok()) << nothing.error().reason;
    EXPECT_TRUE(nothing->Empty());
    EXPECT_EQ(nothing->unchanged,
              "Nothing to write: nothing links 002 Carrow.btd with itself; no connection and no exit from it "
              "to itself.");
}

// A map beyond the map list has no list text: the step, and the question made from it, name it as
// the connection list does.
TEST(Unlink, NamesAMapWithoutAMapFileAsTheConnectionListDoes) {
    const struct {
        const char* name;
        std::function<void(Campaign&)> link;
    } cases[] = {
        {"a connection", [](Campaign& c) { c.tables.Connections(kFenwick, 30) = 40; }},
        {"an exit",
         [](Campaign& c) {
             VictoryLocation& exit = c.maps[kFenwick].records.Locations[9];
             exit.TypeCode = kExitLocationType;
             exit.Destination = 30;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Campaign campaign = BuildDemoCampaign();
        c.link(campaign);
        Opened o = Open(campaign);
        ASSERT_LT(o.data.Roster.Count(), 30);
        MapFileCache files;
        Result<LinkEdit> edit = PlanUnlink(o.data, files, kFenwick, 30);
        ASSERT_TRUE(edit.ok()) << edit.error().reason;
        EXPECT_FALSE(edit->Empty());
        EXPECT_EQ(edit->name, "Unlink 005 Fenwick.btd \xE2\x86\x94 030 (no map file)");
    }
}

TEST(LinkThenUnlink, GivesBackTheMapFilesSlotsAsUnused) {
    Opened o = Open(BuildDemoCampaign());
    MapFileCache files;
    Result<LinkChoice> choice = ProposeLink(o.data, files, kCarrow, kFenwick);
    ASSERT_TRUE(choice.ok());
    Result<LinkEdit> link = PlanLink(o.data, files, *choice);
    ASSERT_TRUE(link.ok());
    ASSERT_TRUE(ApplyLinkEdit(o.data, *link).ok());
    MapFileCache after;
    Result<LinkEdit> unlink = PlanUnlink(o.data, after, kFenwick, kCarrow);
    ASSERT_TRUE(unlink.ok());
    ASSERT_TRUE(ApplyLinkEdit(o.data, *unlink).ok());
    for (int m = 0; m < kMapCount; ++m) {
        for (int d = 0; d < kMapCount; ++d) {
            EXPECT_EQ(o.data.Connections(m, d), BuildDemoCampaign().tables.Connections(m, d));
        }
    }
    EXPECT_EQ(o.data.ExitLinks(kCarrow, 5), kNoExit);
    EXPECT_EQ(CheckStrategicData(o.data), "");
}

}  // namespace
}  // namespace bw::test
