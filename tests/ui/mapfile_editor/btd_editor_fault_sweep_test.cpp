// SPDX-License-Identifier: GPL-3.0-or-later
// Every file operation of the map file editor's save failing in turn: the user is told, the dialog
// stays open with the edits, the exit links are as before, and every file on disk is as it was (a
// complete backup of the map file may have been made). Map files shorter than their records are swept
// too: a write into one makes it longer, and putting it back must make it short again. A new map file
// whose folder flush failed after its rename is in place, and the message says it may not survive a
// power cut.

#include <gtest/gtest.h>
#include <memory>

#include "fake_dialogs.h"
#include "fault_sweep.h"
#include "mapfiles/roster_scan.h"
#include "ui/mapfile_editor/btd_editor.h"

namespace bw::test {
namespace {

struct EditorScene {
    std::string folder;
    StrategicData data;
    FakeDialogs dialogs;
    BtdEditor editor{data.ExitLinks, dialogs};
    ExitLinkTable linksBefore;
    SaveOutcome outcome = SaveOutcome::Saved;
    std::map<std::string, std::vector<std::uint8_t>> disk;
};

std::unique_ptr<EditorScene> OpenAshfordAndEditIt(std::size_t shortenTo) {
    auto s = std::make_unique<EditorScene>();
    s->folder = WriteCampaignFixture(BuildDemoCampaign());
    if (shortenTo > 0) {
        const std::string ashford = JoinPath(JoinPath(s->folder, kMapsFolderName), "Ashford.btd");
        auto bytes = ReadBytes(ashford);
        bytes.resize(shortenTo);
        WriteBytes(ashford, bytes);
    }
    s->data.GameFolder = s->folder;
    (void)RefreshMapList(s->data);
    EXPECT_TRUE(s->editor.LoadBtd(s->folder, 0, s->data.Roster.At(0), s->data.Roster.Texts()).ok());
    s->editor.SelectVL(0);
    s->editor.ChooseVLType(2);  // the road to Bellmoor becomes a minor objective
    s->linksBefore = s->data.ExitLinks;
    s->disk = SnapshotFolder(s->folder);
    return s;
}

struct Target {
    const char* base;       // the Base File Name saved under
    std::size_t shortenTo;  // Ashford.btd cut to this many bytes first (0: left whole)
    const char* name;
};

void PrintTo(const Target& t, std::ostream* os) { *os << t.name; }

class EveryEditorSaveFault : public ::testing::TestWithParam<Target> {};

TEST_P(EveryEditorSaveFault, IsReportedAndChangesNothing) {
    const std::string base = GetParam().base;
    const bool existing = base == "Ashford";
    const std::string savedName = std::string(kMapsFolderName) + kPathSeparator + base + ".btd";
    std::unique_ptr<EditorScene> scene;
    const int steps = SweepFileFaults(
        base + ".btd", [&] { scene = OpenAshfordAndEditIt(GetParam().shortenTo); },
        [&] {
            scene->dialogs.WillAnswer(Answer::Yes);  // replacing Ashford.btd, or a second file beside it
            scene->outcome =
                scene->editor.SaveBtd(base, scene->editor.AlliedBriefText(), scene->editor.AxisBriefText());
        },
        [&](const SweepStep& step) {
            EXPECT_EQ(scene->outcome, SaveOutcome::Refused);
            const std::vector<std::string> messages = scene->dialogs.Messages();
            ASSERT_EQ(messages.size(), 1u);
            EXPECT_EQ(messages[0].rfind("Error: ", 0), 0u) << messages[0];
            EXPECT_EQ(scene->data.ExitLinks, scene->linksBefore);
            EXPECT_EQ(scene->editor.Locations()[0].TypeCode, 100) << "the edit stays in the working copy";
            auto disk = SnapshotFolder(scene->folder);
            auto expected = scene->disk;
            if (step.op == FileOp::FlushFolder && !existing) {
                EXPECT_NE(messages[0].find("may not survive a power cut"), std::string::npos) << messages[0];
                EXPECT_EQ(disk.at(savedName).size(), kBtdRecordsSize);
                disk.erase(savedName);
            }
            const std::string backupName = std::string(kMapsFolderName) + kPathSeparator + "Ashford.btd.bak";
            const auto backup = disk.find(backupName);
            if (backup != disk.end()) {
                EXPECT_EQ(backup->second,
                          scene->disk.at(std::string(kMapsFolderName) + kPathSeparator + "Ashford.btd"));
                disk.erase(backup);
            }
            EXPECT_EQ(disk, expected);
        });
    EXPECT_GE(steps, 3);
}

INSTANTIATE_TEST_SUITE_P(ExistingAndNewTargets, EveryEditorSaveFault,
                         ::testing::Values(Target{"Ashford", 0, "Ashford"}, Target{"Newmap", 0, "Newmap"},
                                           Target{"Ashford", 400, "AshfordOf400Bytes"}),
                         [](const ::testing::TestParamInfo<Target>& param) {
                             return std::string(param.param.name);
                         });

}  // namespace
}  // namespace bw::test
