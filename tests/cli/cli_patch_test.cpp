// SPDX-License-Identifier: GPL-3.0-or-later
// The patch workflow on the command line: diff two sets of tables, apply a patch to an executable.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "cli_run.h"
#include "fixtures.h"
#include "mapfiles/roster_scan.h"
#include "model/table_blocks.h"

namespace bw {
namespace {

using test::CliRun;
using test::RunCli;
using test::RunCliInProcess;

// A stock campaign, and a patch of it with a moved tile and a re-drawn link.
class PatchWorkflow : public ::testing::Test {
  protected:
    void SetUp() override {
        game_ = test::WriteCampaignFixture(BuildDemoCampaign());
        exe_ = JoinPath(game_, "CC4.EXE");
        Campaign modded = BuildDemoCampaign();
        modded.tables.StrMap[5].Left = 333;
        modded.tables.Connections(0, 1) = 40;
        StrategicData data;
        AssignTables(data, modded.tables);
        patch_ = JoinPath(game_, "mod.bwp");
        ASSERT_TRUE(WritePatchFile(data, patch_).ok());
        original_ = test::ReadBytes(exe_);
    }
    std::string game_;
    std::string exe_;
    std::string patch_;
    std::vector<std::uint8_t> original_;
};

TEST_F(PatchWorkflow, DiffNamesEachChangeAndApplyMakesTheCopiesEqual) {
    const CliRun diff = RunCli({"diff", exe_, patch_});
    EXPECT_EQ(diff.status, 1) << diff.err;
    EXPECT_EQ(diff.out, "STRMAP 5 Left: 230 -> 333\nconnection 0 -> 1: arrow 0 -> arrow 40\n");

    const CliRun json = RunCli({"diff", exe_, patch_, "--json"});
    EXPECT_EQ(json.status, 1);
    EXPECT_EQ(
        nlohmann::json::parse(json.out),
        nlohmann::json::parse(R"([{"table":"strmap","index":5,"field":"left","before":230,"after":333},)"
                              R"({"table":"connections","from":0,"to":1,"before":0,"after":40}])"));

    const CliRun apply = RunCli({"apply", patch_, exe_, "--yes"});
    ASSERT_EQ(apply.status, 0) << apply.err;
    const CliRun same = RunCli({"diff", patch_, exe_});
    EXPECT_EQ(same.status, 0);
    EXPECT_EQ(same.out, "");
    const auto after = test::ReadBytes(exe_);
    ASSERT_EQ(after.size(), original_.size());
    std::size_t changed = 0;
    for (std::size_t i = 0; i < after.size(); ++i) changed += after[i] != original_[i];
    EXPECT_EQ(changed, 3u);  // 230 -> 333 is two bytes, arrow 0 -> 40 one
}

TEST_F(PatchWorkflow, ApplyRefusesAPatchThatFailsTheCheckAndWritesNothing) {
    StrategicData data;
    Campaign broken = BuildDemoCampaign();
    broken.tables.Connections(1, 0) = kNoConnection;
    AssignTables(data, broken.tables);
    ASSERT_TRUE(WritePatchFile(data, patch_).ok());
    const auto before = test::SnapshotFolder(game_);
    const CliRun refused = RunCli({"apply", patch_, exe_, "--yes"});
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.err.find("No reciprocating STRARROW defined for link from 0 to map 1"),
              std::string::npos);
    EXPECT_EQ(test::SnapshotFolder(game_), before);
    EXPECT_EQ(RunCli({"apply", patch_, exe_, "--yes", "--no-check"}).status, 0);
    EXPECT_EQ(RunCli({"diff", patch_, exe_}).status, 0);
}

TEST_F(PatchWorkflow, ApplyAsksAndRefusesWithoutATerminal) {
    const auto before = test::SnapshotFolder(game_);
    const CliRun noTerminal = RunCli({"apply", patch_, exe_});
    EXPECT_EQ(noTerminal.status, 1);
    EXPECT_NE(noTerminal.err.find("--yes"), std::string::npos);
    EXPECT_EQ(test::SnapshotFolder(game_), before);
}

// A map file's index moved out of the run 0, 1, 2, ... (Larkhill's 11 made 20): apply warns, as check
// does, that maps are taken by their position in the list (a refusal then names map 20, which has no
// position, with an empty name).
TEST_F(PatchWorkflow, ApplyWarnsAsCheckDoesWhenMapIndicesHaveGaps) {
    const std::string larkhill = JoinPath(JoinPath(game_, kMapsFolderName), "Larkhill.btd");
    auto bytes = test::ReadBytes(larkhill);
    bytes[4] = 0x14;
    test::WriteBytes(larkhill, bytes);
    const std::vector<std::vector<std::string>> commandLines = {{"check", exe_},
                                                                {"apply", patch_, exe_, "--yes"}};
    for (const std::vector<std::string>& args : commandLines) {
        const CliRun run = RunCliInProcess(args);
        EXPECT_EQ(run.status, 1) << args[0] << ": " << run.err;
        EXPECT_NE(
            run.err.find("warning: the map files' indices do not run 0, 1, 2, ... without gaps or repeats"),
            std::string::npos)
            << args[0] << ": " << run.err;
    }
}

// At a terminal apply asks before it writes, on stderr (stdout may go to a file or a pipe); only a yes
// writes, anything else (an empty line, the end of the input) leaves every file as it was.
struct Answer {
    const char* typed;
    bool writes;
};

class ApplyQuestion : public PatchWorkflow, public ::testing::WithParamInterface<Answer> {};

TEST_P(ApplyQuestion, OnlyAYesWrites) {
    const auto before = test::SnapshotFolder(game_);
    const CliRun run = RunCliInProcess({"apply", patch_, exe_}, GetParam().typed, true);
    const std::string question = "Write the patch's tables into " + exe_ + "? [y/N] ";
    EXPECT_EQ(run.err.rfind(question, 0), 0u) << run.err;
    EXPECT_EQ(run.out.find("[y/N]"), std::string::npos) << run.out;
    if (GetParam().writes) {
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(RunCliInProcess({"diff", patch_, exe_}).status, 0);
    } else {
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err, question + "Nothing was written.\n");
        EXPECT_EQ(test::SnapshotFolder(game_), before);
    }
}

INSTANTIATE_TEST_SUITE_P(Answers, ApplyQuestion,
                         ::testing::Values(Answer{"y\n", true}, Answer{"Y\n", true}, Answer{"yes\n", true},
                                           Answer{"Yes", true}, Answer{"n\n", false}, Answer{"\n", false},
                                           Answer{"", false}, Answer{"no\n", false},
                                           Answer{"yes please\n", false}, Answer{" y\n", false}));

// The program's main() adds nothing to the library: a process and an in-process run of the same command
// line give the same status, output and errors.
TEST_F(PatchWorkflow, InProcessRunsMatchTheProgram) {
    const std::vector<std::vector<std::string>> commandLines = {
        {"diff", exe_, patch_},  {"diff", exe_, patch_, "--json"},
        {"check", exe_},         {"apply", patch_, exe_},
        {"apply", exe_, patch_}, {"dump", JoinPath(game_, "missing.bwp"), "--game-folder", game_},
        {"frobnicate"},          {"--version"},
    };
    for (const auto& args : commandLines) {
        const CliRun process = RunCli(args);
        const CliRun inProcess = RunCliInProcess(args);
        EXPECT_EQ(inProcess.status, process.status) << args[0];
        EXPECT_EQ(inProcess.out, process.out) << args[0];
        EXPECT_EQ(inProcess.err, process.err) << args[0];
    }
}

TEST_F(PatchWorkflow, ReadFailuresAndWrongFilesHaveTheirOwnStatus) {
    test::WriteBytes(JoinPath(game_, "short.bwp"), {1, 2, 3});
    const struct {
        std::vector<std::string> args;
        int status;
    } cases[] = {
        {{"diff", exe_, JoinPath(game_, "short.bwp")}, 2},
        {{"diff", exe_, JoinPath(game_, "missing.bwp")}, 2},
        {{"diff", exe_, JoinPath(game_, "notes.txt")}, 64},
        {{"apply", JoinPath(game_, "short.bwp"), exe_, "--yes"}, 2},
        {{"apply", exe_, patch_, "--yes"}, 64},
    };
    for (const auto& c : cases) EXPECT_EQ(RunCli(c.args).status, c.status) << c.args[2];
    EXPECT_EQ(test::ReadBytes(exe_), original_);
}

// Without --game-folder, a patch file that is not there is named as such, not reported as a missing
// install location.
TEST_F(PatchWorkflow, AMissingPatchFileIsNamedBeforeTheGameFolderIsLookedFor) {
    const std::string missing = JoinPath(game_, "missing.bwp");
    for (const char* command : {"check", "dump", "export"}) {
        std::vector<std::string> args = {command, missing};
        if (std::string(command) == "export") args.insert(args.end(), {"--out", JoinPath(game_, "text")});
        const CliRun run = RunCli(args);
        EXPECT_EQ(run.status, 2) << command;
        EXPECT_EQ(run.err.rfind("error: " + missing + ": could not open the file", 0), 0u)
            << command << ": " << run.err;
    }
}

}  // namespace
}  // namespace bw
