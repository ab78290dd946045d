// SPDX-License-Identifier: GPL-3.0-or-later
// brindlewick-cli prints the same on every platform: what check and dump show depends on the campaign
// alone, not on where it lies or how the system spells paths. On Windows the fixtures lie under a
// drive letter with backslashes, and a program's text output ends its lines with CR LF.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "cli_run.h"
#include "commands/open_tables.h"
#include "fixtures.h"
#include "model/table_blocks.h"

namespace bw {
namespace {

using test::CliRun;
using test::RunCli;
using json = nlohmann::ordered_json;

json RecordJson(const StrRecord& r) {
    return json{{"field0", r.Field0}, {"field1", r.Field1}, {"field2", r.Field2}, {"left", r.Left},
                {"top", r.Top},       {"width", r.Width},   {"height", r.Height}};
}

template <int Rows, int Cols>
json GridJson(const Int32Grid<Rows, Cols>& grid) {
    json rows = json::array();
    for (int r = 0; r < Rows; ++r) {
        json row = json::array();
        for (int c = 0; c < Cols; ++c) row.push_back(grid(r, c));
        rows.push_back(row);
    }
    return rows;
}

// The document dump prints for an opened campaign: the keys in this order, compact, one line.
std::string DumpOf(const StrategicData& data) {
    json strmap = json::array();
    for (const StrRecord& r : data.StrMap) strmap.push_back(RecordJson(r));
    json strarrow = json::array();
    for (const StrRecord& r : data.StrArrow) strarrow.push_back(RecordJson(r));
    json hotspots = json::array();
    for (const Hotspot& h : data.Hotspots) hotspots.push_back(json{{"x", h.X}, {"y", h.Y}});
    return json{{"strmap", strmap},
                {"strarrow", strarrow},
                {"connections", GridJson(data.Connections)},
                {"hotspots", hotspots},
                {"roster", data.Roster.Texts()},
                {"exitLinks", GridJson(data.ExitLinks)}}
               .dump() +
           "\n";
}

// Every line of a Windows program's output ends with CR LF, one CR only; elsewhere with LF.
void ExpectPlatformLineEnds(const CliRun& run) {
#ifdef _WIN32
    std::string expected;
    for (const char c : run.out) expected += c == '\n' ? std::string("\r\n") : std::string(1, c);
    EXPECT_EQ(run.rawOut, expected);
#else
    EXPECT_EQ(run.rawOut, run.out);
#endif
}

// A campaign with a map file whose name is outside ASCII, one broken connection and one bad arrow,
// in a folder named outside every ANSI code page.
class CliOutputTest : public ::testing::Test {
  protected:
    void SetUp() override {
        campaign_ = BuildDemoCampaign();
        campaign_.maps[1].fileName = "Caf\xC3\xA9.btd";
        campaign_.tables.Connections(2, 1) = kNoConnection;
        campaign_.tables.StrArrow[80].Width = 0;
        folder_ = test::WriteCampaignFixture(campaign_, " \xE5\x9C\xB0\xE5\x9B\xB3 Caf\xC3\xA9");
        exe_ = JoinPath(folder_, "CC4.EXE");
    }
    Campaign campaign_;
    std::string folder_;
    std::string exe_;
};

TEST_F(CliOutputTest, TheFixtureLiesWhereAUserOfThePlatformKeepsTheGame) {
#ifdef _WIN32
    ASSERT_GE(folder_.size(), 3u);
    EXPECT_TRUE(std::isalpha(static_cast<unsigned char>(folder_[0])) && folder_.substr(1, 2) == ":\\")
        << folder_;
    EXPECT_EQ(folder_.find('/'), std::string::npos) << folder_;
#else
    EXPECT_EQ(folder_.front(), '/') << folder_;
#endif
    EXPECT_NE(folder_.find("\xE5\x9C\xB0\xE5\x9B\xB3 Caf\xC3\xA9"), std::string::npos);
}

TEST_F(CliOutputTest, CheckPrintsTheSameMessagesOnEveryPlatform) {
    const CliRun run = RunCli({"check", exe_});
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_EQ(run.out,
              "No reciprocating STRARROW defined for link from 1 to map 2\n"
              "No STRARROW defined for BTD link from 002 Carrow.btd to map 001 Caf\xC3\xA9.btd via VL0\n"
              "Invalid size for STRARROW 80\n");
    EXPECT_EQ(run.err, "");
    ExpectPlatformLineEnds(run);
}

TEST_F(CliOutputTest, DumpPrintsTheSameDocumentOnEveryPlatform) {
    StrategicData opened;
    ASSERT_TRUE(OpenGameExe(opened, exe_, "CC4.EXE").ok());
    ASSERT_EQ(opened.Roster.At(1), "001 Caf\xC3\xA9.btd");
    const CliRun run = RunCli({"dump", exe_});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, DumpOf(opened));
    ExpectPlatformLineEnds(run);
}

TEST_F(CliOutputTest, ErrorsNameThePathAsGiven) {
    const std::string missing = JoinPath(JoinPath(folder_, "Caf\xC3\xA9 missing"), "CC4.EXE");
    const CliRun run = RunCli({"check", missing});
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find(missing), std::string::npos) << run.err;
}

}  // namespace
}  // namespace bw
