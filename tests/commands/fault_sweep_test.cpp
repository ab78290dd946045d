// SPDX-License-Identifier: GPL-3.0-or-later
// Every file operation of every File command failing in turn: the user is told, the model and the
// unsaved-changes flag are as before the command, and every file on disk is as it was (a complete
// backup of the executable may have been made). The one exception is a failed flush of the folder
// after a new file was renamed into place: the file is replaced then, and the message says that it
// may not survive a power cut.

#include "fault_sweep.h"

#include <gtest/gtest.h>
#include <memory>

#include "file_commands_fixture.h"

namespace bw::test {
namespace {

// The demo campaign on disk with a patch file beside it, the executable opened and edited.
struct Scene {
    std::string folder;
    std::string exe;
    std::string patch;
    StrategicData data;
    FakeDialogs dialogs;
    FakeInstallLocation install;
    FileCommands commands{data, dialogs, install};
    StrategicData before;
    std::map<std::string, std::vector<std::uint8_t>> disk;
};

std::unique_ptr<Scene> MakeScene() {
    auto s = std::make_unique<Scene>();
    s->folder = WriteCampaignFixture(BuildDemoCampaign());
    s->exe = JoinPath(s->folder, kExeName);
    s->patch = JoinPath(s->folder, "Campaign.bwp");
    WritePatchBytes(s->patch, PatchTables());
    s->install.folder = s->folder;
    EXPECT_TRUE(s->commands.OpenChosen({s->exe, kExeName}).has_value());
    s->data.StrMap[1].Left += 3;
    s->data.Dirty = true;
    s->dialogs.shown.clear();
    s->before = s->data;
    s->disk = SnapshotFolder(s->folder);
    return s;
}

struct Command {
    const char* name;
    const char* pathFilter;  // the files whose operations are failed
    std::function<void(Scene&)> run;
    const char* replaced = nullptr;  // the file the command renames into place, if any
};

void PrintTo(const Command& c, std::ostream* os) { *os << c.name; }

class EveryFileFault : public ::testing::TestWithParam<Command> {};

TEST_P(EveryFileFault, IsReportedAndChangesNothing) {
    std::unique_ptr<Scene> scene;
    const int steps = SweepFileFaults(
        GetParam().pathFilter, [&] { scene = MakeScene(); }, [&] { GetParam().run(*scene); },
        [&](const SweepStep& step) {
            const std::vector<std::string> messages = scene->dialogs.Messages();
            ASSERT_EQ(messages.size(), 1u);
            EXPECT_EQ(messages[0].rfind("Error: ", 0), 0u) << messages[0];
            ExpectSameModel(scene->data, scene->before);
            auto disk = SnapshotFolder(scene->folder);
            auto expected = scene->disk;
            if (step.op == FileOp::FlushFolder && GetParam().replaced) {
                EXPECT_NE(messages[0].find("may not survive a power cut"), std::string::npos) << messages[0];
                EXPECT_EQ(disk.at(GetParam().replaced).size(), kPatchFileSize);
                disk.erase(GetParam().replaced);
                expected.erase(GetParam().replaced);
            }
            const auto backup = disk.find(std::string(kExeName) + ".bak");
            if (backup != disk.end()) {
                EXPECT_EQ(backup->second, scene->disk.at(kExeName)) << "a backup is always complete";
                disk.erase(backup);
            }
            EXPECT_EQ(disk, expected);
        });
    EXPECT_GE(steps, 3);
}

INSTANTIATE_TEST_SUITE_P(
    FileCommands, EveryFileFault,
    ::testing::Values(Command{"SaveExeChanges", kExeName,
                              [](Scene& s) {
                                  s.dialogs.WillAnswer(Answer::Yes);
                                  s.commands.SaveExeChanges();
                              }},
                      Command{"SavePatchFileToANewFile", "New.bwp",
                              [](Scene& s) {
                                  s.dialogs.WillChoose(ChosenFile{JoinPath(s.folder, "New.bwp"), "New.bwp"});
                                  s.commands.SavePatchFile();
                              },
                              "New.bwp"},
                      Command{"SavePatchFileOverAnExistingFile", "Campaign.bwp",
                              [](Scene& s) {
                                  s.dialogs.WillChoose(ChosenFile{s.patch, "Campaign.bwp"});
                                  s.dialogs.WillAnswer(Answer::Yes);
                                  s.commands.SavePatchFile();
                              },
                              "Campaign.bwp"},
                      Command{"OpenTheExecutable", kExeName,
                              [](Scene& s) {
                                  s.dialogs.WillChoose(ChosenFile{s.exe, kExeName});
                                  s.dialogs.WillAnswer(Answer::Yes);  // discard the edit
                                  s.commands.Open();
                              }},
                      Command{"OpenAPatchFile", "Campaign.bwp",
                              [](Scene& s) {
                                  s.dialogs.WillChoose(ChosenFile{s.patch, "Campaign.bwp"});
                                  s.dialogs.WillAnswer(Answer::Yes);
                                  s.commands.Open();
                              }}),
    [](const ::testing::TestParamInfo<Command>& param) { return std::string(param.param.name); });

TEST(MapFileFaultsDuringAnOpen, LeaveThatMapOutWithAWarningAndOpenTheRest) {
    std::unique_ptr<Scene> scene;
    const int steps = SweepFileFaults(
        "Carrow.btd", [&] { scene = MakeScene(); },
        [&] {
            scene->dialogs.WillChoose(ChosenFile{scene->patch, "Campaign.bwp"});
            scene->dialogs.WillAnswer(Answer::Yes);
            const std::optional<ScanReport> report = scene->commands.Open();
            ASSERT_TRUE(report.has_value());
            scene->commands.ShowScanWarnings(*report);
        },
        [&](const SweepStep&) {
            EXPECT_EQ(TablesOf(scene->data), PatchTables());
            EXPECT_EQ(scene->data.Roster.Count(), 11);
            const std::vector<std::string> messages = scene->dialogs.Messages();
            ASSERT_FALSE(messages.empty());
            EXPECT_NE(messages[0].find("Carrow.btd"), std::string::npos) << messages[0];
            EXPECT_EQ(SnapshotFolder(scene->folder), scene->disk);
        });
    EXPECT_GE(steps, 2);
}

}  // namespace
}  // namespace bw::test
