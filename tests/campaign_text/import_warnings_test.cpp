// SPDX-License-Identifier: GPL-3.0-or-later
// What import warns of before it writes: the Maps folder as the game will find it afterwards, in the
// words check and export use for it, and the connections it makes that the window would not.

#include <gtest/gtest.h>

#include "campaign_fixture.h"
#include "cli_run.h"
#include "fixtures.h"
#include "model/table_blocks.h"

namespace bw {
namespace {

using test::CliRun;
using test::RunCliInProcess;

// The lines of err that are warnings, in order.
std::vector<std::string> Warnings(const std::string& err) {
    std::vector<std::string> warnings;
    std::size_t start = 0;
    for (std::size_t end = err.find('\n'); end != std::string::npos; end = err.find('\n', start)) {
        const std::string line = err.substr(start, end - start);
        if (line.rfind("warning: ", 0) == 0) warnings.push_back(line);
        start = end + 1;
    }
    return warnings;
}

// A game written from target and the text exported from another written from text, imported into
// the first (without the check, which is not what these tests are about).
class ImportOfAnotherGame : public ::testing::Test {
  protected:
    CliRun Import(const Campaign& target, const Campaign& text) {
        const std::string root = test::FreshFolder();
        game_ = JoinPath(root, "game");
        const std::string other = JoinPath(root, "other");
        const std::string folder = JoinPath(root, "text");
        EXPECT_TRUE(WriteCampaign(target, game_).ok());
        EXPECT_TRUE(WriteCampaign(text, other).ok());
        EXPECT_EQ(RunCliInProcess({"export", JoinPath(other, "CC4.EXE"), "--out", folder}).status, 0);
        return RunCliInProcess({"import", folder, "--into", Exe(), "--yes", "--no-check"});
    }
    std::string Exe() const { return JoinPath(game_, "CC4.EXE"); }

    std::string game_;
};

// A copy of the demo's Fenwick.btd under another name and index.
Campaign WithAnotherMap(const std::string& fileName, int index) {
    Campaign campaign = BuildDemoCampaign();
    CampaignMap map = campaign.maps[5];
    map.fileName = fileName;
    map.records.Header.MapIndex = static_cast<std::uint8_t>(index);
    campaign.maps.push_back(map);
    return campaign;
}

struct MapsFolderCase {
    const char* name;
    Campaign (*target)();
    Campaign (*text)();
    std::vector<std::string> warnings;
};

void PrintTo(const MapsFolderCase& c, std::ostream* out) { *out << c.name; }

const std::string kIndicesWarning =
    "warning: the map files' indices do not run 0, 1, 2, ... without gaps or repeats; maps are taken by "
    "their "
    "position in the list, not by their index";

class MapsFolderAfterTheImport : public ImportOfAnotherGame,
                                 public ::testing::WithParamInterface<MapsFolderCase> {};

TEST_P(MapsFolderAfterTheImport, IsWarnedOfAsCheckWillWarnOfIt) {
    const CliRun imported = Import(GetParam().target(), GetParam().text());
    ASSERT_EQ(imported.status, 0) << imported.err;
    EXPECT_EQ(Warnings(imported.err), GetParam().warnings) << imported.err;
    const CliRun checked = RunCliInProcess({"check", Exe()});
    EXPECT_EQ(Warnings(checked.err), GetParam().warnings) << checked.err;
}

const MapsFolderCase kMapsFolders[] = {
    {"ANewMapOfTheNextIndex", BuildDemoCampaign, [] { return WithAnotherMap("Millbrook.btd", 12); }, {}},
    {"ARepeatedIndex",
     BuildDemoCampaign,
     [] { return WithAnotherMap("Fenwick2.btd", 5); },
     {kIndicesWarning}},
    {"AGapInTheIndices",
     BuildDemoCampaign,
     [] { return WithAnotherMap("Millbrook.btd", 20); },
     {kIndicesWarning}},
    {"AnIndexBeyondTheLastMap",
     BuildDemoCampaign,
     [] { return WithAnotherMap("Millbrook.btd", 50); },
     {"warning: Millbrook.btd: its map index 50 is beyond the last map (42), so its exits are not used.",
      kIndicesWarning}},
    {"ARepeatedIndexTheImportMends",
     [] { return WithAnotherMap("Fenwick2.btd", 5); },
     [] { return WithAnotherMap("Fenwick2.btd", 12); },
     {}},
};

INSTANTIATE_TEST_SUITE_P(Layouts, MapsFolderAfterTheImport, ::testing::ValuesIn(kMapsFolders),
                         [](const ::testing::TestParamInfo<MapsFolderCase>& c) {
                             return std::string(c.param.name);
                         });

// The demo with map 0 (Ashford, linked to 1 and 4) given connections to 2, 3, 5, 6, ... until it
// has count of them.
Campaign WithConnections(int count) {
    Campaign campaign = BuildDemoCampaign();
    for (int to = 2, more = count - 2; more > 0; ++to) {
        if (to == 4) continue;
        campaign.tables.Connections(0, to) = 20;
        --more;
    }
    return campaign;
}

Campaign WithAConnectionToItself(Campaign campaign) {
    campaign.tables.Connections(3, 3) = 21;
    return campaign;
}

struct ConnectionCase {
    const char* name;
    Campaign (*target)();
    Campaign (*text)();
    std::vector<std::string> warnings;
};

void PrintTo(const ConnectionCase& c, std::ostream* out) { *out << c.name; }

class ConnectionsTheWindowWouldNotMake : public ImportOfAnotherGame,
                                         public ::testing::WithParamInterface<ConnectionCase> {};

// The tables may hold them, and the text must bring back whatever they hold, so the import writes
// them; it warns only of what it changes.
TEST_P(ConnectionsTheWindowWouldNotMake, AreWrittenWithAWarningWhereTheImportMakesThem) {
    const Campaign text = GetParam().text();
    const CliRun imported = Import(GetParam().target(), text);
    ASSERT_EQ(imported.status, 0) << imported.err;
    EXPECT_EQ(Warnings(imported.err), GetParam().warnings) << imported.err;
    ExeTables written;
    ASSERT_TRUE(ReadExeTablesFrom(Exe(), written).ok());
    EXPECT_TRUE(written == text.tables);
}

const std::string kTenOnAshford =
    "warning: campaign.json: $.maps[0].connections: 000 Ashford.btd gets 10 connections, more than the 9 the "
    "window lets one map have";

const ConnectionCase kConnectionCases[] = {
    {"NineConnections", BuildDemoCampaign, [] { return WithConnections(9); }, {}},
    {"ATenthConnection", BuildDemoCampaign, [] { return WithConnections(10); }, {kTenOnAshford}},
    {"AnEleventhWhereThereWereTen",
     [] { return WithConnections(10); },
     [] { return WithConnections(11); },
     {"warning: campaign.json: $.maps[0].connections: 000 Ashford.btd gets 11 connections, more than the 9 "
      "the "
      "window lets one map have"}},
    {"TenWhereThereWereEleven", [] { return WithConnections(11); }, [] { return WithConnections(10); }, {}},
    {"AConnectionToItself",
     BuildDemoCampaign,
     [] { return WithAConnectionToItself(BuildDemoCampaign()); },
     {"warning: campaign.json: $.maps[3].connections: 003 Dunmere.btd gets a connection to itself, which the "
      "window does not let a map have"}},
    {"BothWhereTheTargetHasThemAlready",
     [] { return WithAConnectionToItself(WithConnections(10)); },
     [] {
         Campaign campaign = WithAConnectionToItself(WithConnections(10));
         campaign.tables.Hotspots[1].X += 1;
         return campaign;
     },
     {}},
};

INSTANTIATE_TEST_SUITE_P(Tables, ConnectionsTheWindowWouldNotMake, ::testing::ValuesIn(kConnectionCases),
                         [](const ::testing::TestParamInfo<ConnectionCase>& c) {
                             return std::string(c.param.name);
                         });

}  // namespace
}  // namespace bw
