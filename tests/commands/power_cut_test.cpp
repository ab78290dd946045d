// SPDX-License-Identifier: GPL-3.0-or-later
// Every save against a power cut at every point: whatever reached the disk, each file is as it was or
// as the save made it (a file written in place may be part-written only while a complete backup of it
// is on the disk), and once the save has said it is done, all of it is on the disk.

#include "power_cut.h"

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>

#include "file_commands_fixture.h"
#include "mapfiles/btd_records.h"

namespace bw::test {
namespace {

// One row of the suite. The test calls prepare, takes a snapshot of the folder, and only then
// calls run under the recorder, so what prepare does belongs to the old state and not to the save.
// With writtenInPlace empty, each file must be wholly old or wholly new at every cut; a name there
// also admits a part-written state of that one file, as long as a backup holds its old bytes.
struct Save {
    const char* name;
    std::function<void(const std::string& game)> prepare;  // before the disk is taken as it stands
    std::function<bool(const std::string& game)> run;      // the save; true when it said it is done
    // Given relative to the game folder, as the snapshots key their entries; hence InMaps for a
    // map file and not a full path.
    std::string writtenInPlace;                            // the file changed in place, if any
};

void PrintTo(const Save& s, std::ostream* os) { *os << s.name; }

std::string Maps(const std::string& game) { return JoinPath(game, kMapsFolderName); }
std::string InMaps(const std::string& name) { return std::string(kMapsFolderName) + kPathSeparator + name; }

// Accepts any text between the file's name and ".bak", so both CC4.EXE.bak and CC4.EXE.1.bak count
// as backups of CC4.EXE. The 4 is the length of ".bak": for the 7 characters of CC4.EXE a backup's
// name has at least 11, so the ending cannot overlap the file's own name.
bool IsBackupOf(const std::string& name, const std::string& file) {
    if (name.size() < file.size() + 4 || name.compare(0, file.size(), file) != 0) return false;
    return name.ends_with(".bak");
}

// Runs the whole command as a user would, with its own model and dialogs. The cleared Dirty flag
// is what counts as the save saying it is done; a failed open gives false, which stops the test at
// its ASSERT_TRUE.
bool SaveExeChanges(const std::string& game) {
    StrategicData data;
    FakeDialogs dialogs;
    FakeInstallLocation install;
    FileCommands commands(data, dialogs, install);
    if (!commands.OpenChosen({JoinPath(game, kExeName), kExeName})) return false;
    data.StrMap[3].Left += 7;
    data.Hotspots[40].Y = 123;
    data.Dirty = true;
    dialogs.WillAnswer(Answer::Yes);
    commands.SaveExeChanges();
    return !data.Dirty;
}

// The Yes is for the overwrite question. A new name such as New.bwp brings no question, so there
// the answer stays unused.
bool SavePatchAs(const std::string& game, const std::string& name) {
    StrategicData data;
    FakeDialogs dialogs;
    FakeInstallLocation install;
    FileCommands commands(data, dialogs, install);
    if (!commands.OpenChosen({JoinPath(game, kExeName), kExeName})) return false;
    data.StrArrow[9].Width = 77;
    data.Dirty = true;
    dialogs.WillChoose(ChosenFile{JoinPath(game, name), name});
    dialogs.WillAnswer(Answer::Yes);
    commands.SavePatchFile();
    return !data.Dirty;
}

// Writes the records directly, without commands or dialogs. They come from a freshly built
// campaign and not from the disk, so the same save also serves the case whose file on the disk has
// been cut short.
bool SaveMapFile(const std::string& game, const std::string& name) {
    const CampaignMap map = BuildDemoCampaign().maps[0];
    VictoryLocations locations = map.records.Locations;
    locations[1].TypeCode = 200;
    return WriteBtdRecords(JoinPath(Maps(game), name), 0, locations, map.records.Text).ok();
}

class PowerCut : public ::testing::TestWithParam<Save> {};

// The save runs once, for real, under the recorder. The disk is then rebuilt for each number of
// recorded changes and each cut model, and compared with the snapshots from before and after the
// save.
TEST_P(PowerCut, LeavesEveryFileOldOrNewAndLosesNoSaveThatWasReported) {
    const Save& save = GetParam();
    const std::string game = WriteCampaignFixture(BuildDemoCampaign());
    // Gives the folder an old patch file in all cases: one case saves over it, and in the others
    // it is a bystander that must come through unchanged.
    WritePatchBytes(JoinPath(game, "Campaign.bwp"), PatchTables());
    if (save.prepare) save.prepare(game);
    const FolderState before = SnapshotFolder(game);
    PowerCutRecorder recorder(game);
    ASSERT_TRUE(save.run(game));
    const FolderState after = SnapshotFolder(game);
    // A save that changed nothing would make old and new the same and let the checks below pass
    // without proving anything.
    ASSERT_NE(after, before) << "the save changed nothing";
    const std::string& inPlace = save.writtenInPlace;

    for (const CutModel model : kCutModels) {
        // The upper bound is included: 0 is a cut before the first change and Changes() one after
        // the last, so 3 changes give 4 cuts for each model.
        for (std::size_t changes = 0; changes <= recorder.Changes(); ++changes) {
            SCOPED_TRACE(std::string(CutModelName(model)) + ", cut after these changes:\n" +
                         recorder.Describe(changes));
            const FolderState disk = recorder.AfterCut(changes, model);
            bool backupOnDisk = false;
            for (const auto& [name, bytes] : disk) {
                if (IsSaveTemporaryName(BaseName(name))) continue;  // removed by the next save
                // Only a backup that this save made is held to be a full copy here. A name that
                // was already in the folder goes on to the old-or-new check below, so the save may
                // not alter it unnoticed.
                if (!inPlace.empty() && IsBackupOf(name, inPlace) && !before.contains(name)) {
                    EXPECT_EQ(bytes, before.at(inPlace)) << name << " is a complete backup";
                    backupOnDisk = true;
                    continue;
                }
                const bool old = before.contains(name) && before.at(name) == bytes;
                const bool saved = after.contains(name) && after.at(name) == bytes;
                if (name == inPlace && !old && !saved) {
                    // The loop may reach the part-written file before its backup, while
                    // backupOnDisk is still false, so the whole disk is searched as well. This
                    // also accepts a backup with the right bytes that was there before the save.
                    EXPECT_TRUE(backupOnDisk || std::any_of(disk.begin(), disk.end(),
                                                            [&](const auto& entry) {
                                                                return IsBackupOf(entry.first, inPlace) &&
                                                                       entry.second == before.at(inPlace);
                                                            }))
                        << name << " is part-written and no backup of it is on the disk";
                    continue;
                }
                EXPECT_TRUE(old || saved) << name << " is neither as it was nor as the save made it";
            }
            // The loop above sees only names that are on the disk, so a vanished file needs this
            // pass. A name may be missing only if the finished save has removed it too.
            for (const auto& [name, bytes] : before) {
                EXPECT_TRUE(disk.contains(name) || !after.contains(name)) << name << " is lost";
            }
            // After the last change, old is no longer good enough: the disk must equal the
            // finished state exactly. Temporaries are dropped from the disk's side alone, so one
            // that is still present in after makes the comparison fail.
            if (changes == recorder.Changes()) {
                FolderState done = disk;
                std::erase_if(done,
                              [](const auto& entry) { return IsSaveTemporaryName(BaseName(entry.first)); });
                EXPECT_EQ(done, after) << "a save that said it was done is not wholly on the disk";
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    EverySave, PowerCut,
    ::testing::Values(
        Save{"ExecutableInPlace", nullptr, SaveExeChanges, kExeName},
        Save{
            "ExecutableInPlaceWithItsBackupNameTaken",
            [](const std::string& game) { std::filesystem::create_directory(JoinPath(game, "CC4.EXE.bak")); },
            SaveExeChanges, kExeName},
        Save{"PatchFileUnderANewName", nullptr,
             [](const std::string& game) { return SavePatchAs(game, "New.bwp"); }, ""},
        Save{"PatchFileOverAnOldOne", nullptr,
             [](const std::string& game) { return SavePatchAs(game, "Campaign.bwp"); }, ""},
        Save{"MapFileInPlace", nullptr,
             [](const std::string& game) { return SaveMapFile(game, "Ashford.btd"); }, InMaps("Ashford.btd")},
        Save{"ShortMapFileInPlace",
             [](const std::string& game) {
                 // Done before the snapshot, so these 400 bytes are the old state, and a backup
                 // must hold exactly them.
                 std::filesystem::resize_file(JoinPath(Maps(game), "Ashford.btd"), 400);
             },
             [](const std::string& game) { return SaveMapFile(game, "Ashford.btd"); }, InMaps("Ashford.btd")},
        Save{"MapFileUnderANewName", nullptr,
             [](const std::string& game) { return SaveMapFile(game, "New.btd"); }, ""},
        Save{"AfterASaveThatWasKilled",
             [](const std::string& game) {
                 // Stands for the leftover of an earlier save. It is there before the snapshot, so
                 // the save under test starts with a foreign temporary in the folder.
                 WriteBytes(JoinPath(game, ".bw-0123456789ab.tmp"), {1, 2, 3});
             },
             [](const std::string& game) { return SavePatchAs(game, "New.bwp"); }, ""}),
    [](const ::testing::TestParamInfo<Save>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace bw::test
