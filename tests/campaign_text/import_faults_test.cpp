// SPDX-License-Identifier: GPL-3.0-or-later
// An import that fails part-way leaves the game's files as they were: every file operation of an
// import that writes the tables and two map files is failed in turn.

#include <gtest/gtest.h>

#include "campaign_fixture.h"
#include "cli_run.h"
#include "fault_sweep.h"
#include "fixtures.h"

namespace bw {
namespace {

using test::CliRun;
using test::RunCliInProcess;

// The sweep is handed three lambdas that share game, text, before and run by reference: setup
// builds a fresh game and an edited text, command imports that text and keeps the result, and the
// last one judges the result for the step it is given.
TEST(ImportFaults, AFailureAnywhereLeavesEveryFileAsItWasAndIsReported) {
    std::string game;
    std::string text;
    std::map<std::string, std::vector<std::uint8_t>> before;
    const auto setup = [&] {
        const std::string root = test::FreshFolder();
        game = JoinPath(root, "game");
        text = JoinPath(root, "text");
        const std::string maps = JoinPath(text, "maps");
        // ASSERT_ macros return from the function they stand in, so this lambda has to return
        // void, and a fatal failure ends the lambda and not the test.
        ASSERT_TRUE(WriteCampaign(BuildDemoCampaign(), game).ok());
        before = test::SnapshotFolder(game);
        ASSERT_EQ(RunCliInProcess({"export", JoinPath(game, "CC4.EXE"), "--out", text}).status, 0);
        // An import writes just what differs from the game, so one edit of the tables and one in
        // each of two maps give it three files to replace.
        test::ReplaceInFile(JoinPath(text, "campaign.json"), R"("hotspot": {"x": 305, "y": 115})",
                            R"("hotspot": {"x": 306, "y": 115})");
        test::ReplaceInFile(JoinPath(maps, "Ashford.btd.json"), R"("name": "Old mill")",
                            R"("name": "New mill")");
        test::ReplaceInFile(JoinPath(maps, "Bellmoor.btd.json"), R"("baseFileName": "Bellmoor")",
                            R"("baseFileName": "Bell")");
    };
    CliRun run;
    const auto command = [&] {
        run = RunCliInProcess({"import", text, "--into", JoinPath(game, "CC4.EXE"), "--yes"});
    };
    const int steps = test::SweepFileFaults("game", setup, command, [&](const test::SweepStep& step) {
        EXPECT_EQ(run.status, 2) << step.Name() << "\n" << run.err;
        EXPECT_NE(run.err.find("error: "), std::string::npos) << step.Name();
        // Backups are left out of the comparison, so one that stays behind after a failed import
        // does not count as a change.
        EXPECT_EQ(test::FilesWithoutBackups(game), before) << step.Name() << "\n" << run.err;
    });
    // Guards against an empty sweep: with no step failed, none of the checks above would have run
    // and the test would pass without proving anything.
    EXPECT_GT(steps, 10);
}

}  // namespace
}  // namespace bw
