// SPDX-License-Identifier: GPL-3.0-or-later
// The version-control workflow: export, edit the text as a script or an editor would, import, and
// find exactly that change in the game's files.

#include <gtest/gtest.h>

#include "campaign_fixture.h"
#include "cli_run.h"
#include "fixtures.h"
#include "mapfiles/roster_scan.h"

namespace bw {
namespace {

using test::CliRun;
using test::RunCli;
using test::RunCliInProcess;

// Edits exported text by replacing strings and checks that the import changes the matching bytes
// and nothing else. SetUp writes the demo campaign, exports it and then records the game folder,
// so each test starts with text and files that agree. The tests edit the text, import it into the
// same executable and compare the result with that record, with a saved copy of the executable or
// with a second export.
class ScriptedEdit : public ::testing::Test {
  protected:
    void SetUp() override {
        root_ = test::FreshFolder();
        game_ = JoinPath(root_, "game");
        ASSERT_TRUE(WriteCampaign(BuildDemoCampaign(), game_).ok());
        exe_ = JoinPath(game_, "CC4.EXE");
        maps_ = JoinPath(game_, "Maps");
        text_ = JoinPath(root_, "text");
        ASSERT_EQ(RunCliInProcess({"export", exe_, "--out", text_}).status, 0);
        // The keys are paths relative to the game folder, such as the Maps folder joined with
        // Ashford.btd, and lookups have to build them the same way.
        before_ = test::SnapshotFolder(game_);
    }
    std::string root_;
    std::string game_;
    std::string exe_;
    std::string maps_;
    std::string text_;
    std::map<std::string, std::vector<std::uint8_t>> before_;
};

TEST_F(ScriptedEdit, OneHotspotChangedInTheTextIsTheOneDifferenceInTheExecutable) {
    const std::string campaign = JoinPath(text_, "campaign.json");
    test::ReplaceInFile(campaign, R"("hotspot": {"x": 305, "y": 115})", R"("hotspot": {"x": 306, "y": 115})");
    // Kept before the import, as the text that a second export has to reproduce.
    const std::string edited = test::ReadText(campaign);
    const std::string stock = JoinPath(root_, "stock.exe");
    // The import overwrites the executable, so the diff needs this copy as its old side.
    test::WriteBytes(stock, test::ReadBytes(exe_));

    const CliRun imported = RunCli({"import", text_, "--into", exe_, "--yes"});
    ASSERT_EQ(imported.status, 0) << imported.err;
    EXPECT_EQ(imported.out, "The import writes:\n  tables of " + exe_ + "\nWrote 1 file.\n");
    const CliRun diff = RunCli({"diff", stock, exe_});
    // A diff that finds a difference ends with status 1, so this is the expected result and not an
    // error.
    EXPECT_EQ(diff.status, 1);
    EXPECT_EQ(diff.out, "hotspot 1: (305, 115) -> (306, 115)\n");
    for (const auto& [name, bytes] : test::SnapshotFolder(maps_)) {
        // This snapshot's names are relative to the Maps folder, so the folder is put in front to
        // match the keys of before_. A file that was not there earlier, such as a backup, makes
        // at() throw and fails the test.
        EXPECT_EQ(bytes, before_.at(JoinPath(kMapsFolderName, name))) << name;
    }

    // Exporting the result gives back the edited text: the edit is all that changed.
    const std::string again = JoinPath(root_, "again");
    ASSERT_EQ(RunCliInProcess({"export", exe_, "--out", again}).status, 0);
    EXPECT_EQ(test::ReadText(JoinPath(again, "campaign.json")), edited);
}

// Each file written whose usual backup name is taken gets a note of its own, on a line of its own.
TEST_F(ScriptedEdit, EachBackupUnderANewNameIsANoteOfItsOwn) {
    test::ReplaceInFile(JoinPath(JoinPath(text_, "maps"), "Ashford.btd.json"), R"("name": "Old mill")",
                        R"("name": "Old watermill")");
    test::ReplaceInFile(JoinPath(JoinPath(text_, "maps"), "Bellmoor.btd.json"),
                        R"("baseFileName": "Bellmoor")", R"("baseFileName": "Bell")");
    test::ReplaceInFile(JoinPath(text_, "campaign.json"), R"("hotspot": {"x": 305, "y": 115})",
                        R"("hotspot": {"x": 306, "y": 115})");
    for (const std::string& file : {JoinPath(maps_, "Ashford.btd"), JoinPath(maps_, "Bellmoor.btd"), exe_}) {
        // A folder under the usual backup name cannot be replaced by a backup file, which forces
        // the import to choose the next name, ending in .1.bak.
        ASSERT_TRUE(CreateFolders(file + ".bak").ok());
    }
    const CliRun imported = RunCliInProcess({"import", text_, "--into", exe_, "--yes"});
    ASSERT_EQ(imported.status, 0) << imported.err;
    const auto note = [](const std::string& file) {
        return "note: " + file + ".bak is a folder, not a backup of " + BaseName(file) +
               ", so the backup is " + file + ".1.bak (made now)\n";
    };
    // The whole error output is compared, so the order counts as well: the map files come first
    // and the executable last.
    EXPECT_EQ(imported.err,
              note(JoinPath(maps_, "Ashford.btd")) + note(JoinPath(maps_, "Bellmoor.btd")) + note(exe_));
}

TEST_F(ScriptedEdit, ARenamedVictoryLocationChangesOnlyTheBytesOfItsName) {
    test::ReplaceInFile(JoinPath(JoinPath(text_, "maps"), "Ashford.btd.json"), R"("name": "Old mill")",
                        R"("name": "Old watermill")");
    const CliRun imported = RunCliInProcess({"import", text_, "--into", exe_, "--yes"});
    ASSERT_EQ(imported.status, 0) << imported.err;

    const std::string ashford = JoinPath(maps_, "Ashford.btd");
    const auto original = before_.at(JoinPath(kMapsFolderName, "Ashford.btd"));
    const auto after = test::ReadBytes(ashford);
    ASSERT_EQ(after.size(), original.size());
    // Skips the header and the three whole records of slots 0 to 2, then the 8 bytes that stand
    // before the name within a record.
    constexpr std::size_t kName = kBtdHeaderSize + 3 * kVictoryLocationSize + 8;  // slot 3's name
    for (std::size_t i = 0; i < after.size(); ++i) {
        // Leaves out all 20 bytes of the name field, so any change before or after it is still
        // caught.
        if (i >= kName && i < kName + 20) continue;
        ASSERT_EQ(after[i], original[i]) << "byte " << i;
    }
    // "Old watermill" has 13 characters; the explicit length of 14 keeps the terminating NUL in
    // the comparison.
    EXPECT_EQ(std::string(after.begin() + kName, after.begin() + kName + 14),
              std::string("Old watermill\0", 14));
    EXPECT_EQ(test::ReadBytes(ashford + ".bak"), original);
    auto now = test::FilesWithoutBackups(game_);
    now.erase(JoinPath(kMapsFolderName, "Ashford.btd"));
    auto rest = before_;
    rest.erase(JoinPath(kMapsFolderName, "Ashford.btd"));
    EXPECT_EQ(now, rest);  // the executable and the other map files untouched
    EXPECT_FALSE(PathExists(exe_ + ".bak"));
}

}  // namespace
}  // namespace bw
