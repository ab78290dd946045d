// SPDX-License-Identifier: GPL-3.0-or-later
// What a save refuses before it writes: Save Patch File never replaces an executable or a file that is
// not a patch file, and no save goes ahead while a map file cannot be read (the check would pass for
// want of it). An empty install location is no game folder.

#include <filesystem>
#include <gtest/gtest.h>

#include "check/consistency_check.h"
#include "file_commands_fixture.h"
#include "mapfiles/btd_records.h"

namespace bw::test {
namespace {

namespace fs = std::filesystem;

// A target that Save Patch File must turn down. Where the case needs a file that is not in the
// folder yet, make creates it, and it returns the name the user picks in the dialog.
struct RefusedTarget {
    const char* name;
    std::function<std::string(const std::string& folder)> make;  // gives the file name chosen
    const char* why;                                             // in the refusal
};

void PrintTo(const RefusedTarget& t, std::ostream* os) { *os << t.name; }

class RefusedPatchTargets : public FileCommandsTest, public ::testing::WithParamInterface<RefusedTarget> {};

// Scripts two choices: the refused target and then a good one. The second is needed because a
// refusal opens the save dialog again, and the good name lets the command finish.
TEST_P(RefusedPatchTargets, AreNotReplacedAndTheDialogOffersTheNameAgain) {
    OpenExeAndEdit();
    const std::string title = GetParam().make(folder_);
    const std::string chosen = JoinPath(folder_, title);
    // Taken after make has run, so a file it created is part of what must stay unchanged.
    const auto before = SnapshotFolder(folder_);
    dialogs_.WillChoose(ChosenFile{chosen, title});
    dialogs_.WillChoose(ChosenFile{JoinPath(folder_, "Fresh.bwp"), "Fresh.bwp"});
    commands_.SavePatchFile();

    // Save dialog, refusal, save dialog again. There is no room for an overwrite question: the
    // target is refused before the user is asked about replacing it.
    ASSERT_EQ(dialogs_.shown.size(), 3u);
    EXPECT_EQ(dialogs_.shown[1].kind, FakeDialogs::Shown::Kind::Message);
    EXPECT_EQ(dialogs_.shown[1].text.rfind("Error: " + chosen + " ", 0), 0u) << dialogs_.shown[1].text;
    EXPECT_NE(dialogs_.shown[1].text.find(GetParam().why), std::string::npos) << dialogs_.shown[1].text;
    EXPECT_EQ(dialogs_.shown[2].kind, FakeDialogs::Shown::Kind::SaveDialog);
    EXPECT_EQ(dialogs_.shown[2].settings.initialFile, title);
    auto after = SnapshotFolder(folder_);
    EXPECT_EQ(after.at("Fresh.bwp").size(), kPatchFileSize);
    // With the one expected new file taken out, the folder must equal the earlier snapshot, which
    // covers the refused target and all its neighbours at once.
    after.erase("Fresh.bwp");
    EXPECT_EQ(after, before);
    // The second choice was saved, so the refusal before it leaves no trace in Dirty.
    EXPECT_FALSE(data_.Dirty);
}

INSTANTIATE_TEST_SUITE_P(
    Targets, RefusedPatchTargets,
    ::testing::Values(
        RefusedTarget{"TheExecutable", [](const std::string&) { return std::string(kExeName); },
                      "is named like the game's executable"},
        RefusedTarget{"TheExecutableInLowerCase", [](const std::string&) { return std::string("cc4.exe"); },
                      "is named like the game's executable"},
        RefusedTarget{"TheExecutableUnderAnotherName",
                      [](const std::string& folder) {
                          // A hard link is a second name for the same file, so comparing names
                          // cannot find it; the save has to recognise the file itself. The reason
                          // expected is that one, and not the wrong length.
                          fs::create_hard_link(JoinPath(folder, kExeName), JoinPath(folder, "Game.bwp"));
                          return std::string("Game.bwp");
                      },
                      "is the game's executable"},
        RefusedTarget{"AFileOfAnotherLength",
                      [](const std::string& folder) {
                          // One byte more than a patch file has, the nearest miss, under a name
                          // with the right extension: the length decides, not the name.
                          WriteBytes(JoinPath(folder, "Notes.bwp"), std::vector<std::uint8_t>(11213, 1));
                          return std::string("Notes.bwp");
                      },
                      "is not a patch file (a patch file is 11212 bytes long, this one 11213)"}),
    [](const ::testing::TestParamInfo<RefusedTarget>& param) { return std::string(param.param.name); });

TEST_F(FileCommandsTest, BothSavesCheckTheMapFilesAsTheyAreNowNotAsTheyWereRead) {
    OpenExeAndEdit();
    // The data passes the check before the map file is changed, so the refusals below can only
    // come from the change on the disk.
    ASSERT_TRUE(CheckFindings(data_).empty());
    // Another program gives Carrow's exits another destination after the open.
    const std::string carrow = JoinPath(JoinPath(folder_, kMapsFolderName), "Carrow.btd");
    Result<BtdRecords> records = ReadBtdRecords(carrow);
    ASSERT_TRUE(records.ok());
    int changed = 0;
    for (VictoryLocation& location : records->Locations) {
        // Changes the first exit only, but counts them all: the increment is reached only for a
        // location that is an exit, and its old value is 0 only once. With three exits, changed
        // ends at 3 and one destination is 9.
        if (ExitLinkOf(location) >= 0 && changed++ == 0) location.Destination = 9;
    }
    // Without an exit in this map nothing would have been altered, and the saves would rightly go
    // ahead.
    ASSERT_GT(changed, 0);
    // The index and the text go back as they were read, so the destination is the only thing the
    // check can object to.
    ASSERT_TRUE(WriteBtdRecords(carrow, records->Header.MapIndex, records->Locations, records->Text).ok());
    const auto before = SnapshotFolder(folder_);

    // No answer is scripted for this save and the choice queued for the next one stays unused:
    // both must refuse before they ask anything.
    commands_.SaveExeChanges();
    dialogs_.WillChoose(ChosenFile{JoinPath(folder_, "New.bwp"), "New.bwp"});
    commands_.SavePatchFile();
    const std::vector<std::string> messages = dialogs_.Messages();
    ASSERT_EQ(messages.size(), 2u) << "each save refuses";
    for (const std::string& m : messages) {
        EXPECT_EQ(m.rfind("Error: ", 0), 0u) << m;
        EXPECT_NE(m.find("Carrow"), std::string::npos) << m;
        // The note tells the user that the map files have changed since they were read; without it
        // the error would seem to come from edits made here.
        EXPECT_TRUE(m.ends_with(kMapFilesChangedNote)) << m;
    }
    EXPECT_EQ(SnapshotFolder(folder_), before);
    EXPECT_TRUE(data_.Dirty);
}

// A way to make the map files unreadable and the text the refusal must contain. The damage is a
// plain function pointer, so the lambdas given for it cannot capture anything.
struct UnreadableMaps {
    const char* name;
    void (*damage)(const std::string& folder);
    const char* problem;  // in the refusal
};

void PrintTo(const UnreadableMaps& u, std::ostream* os) { *os << u.name; }

class SavesWithUnreadableMaps : public FileCommandsTest,
                                public ::testing::WithParamInterface<UnreadableMaps> {};

// The open comes first and succeeds, and the damage is done afterwards. The tables in memory are
// therefore in order, and it is the save's own reading of the maps that has to notice.
TEST_P(SavesWithUnreadableMaps, AreRefusedWithTheScansProblem) {
    OpenExeAndEdit();
    GetParam().damage(folder_);
    const auto before = SnapshotFolder(folder_);
    commands_.SaveExeChanges();
    dialogs_.WillChoose(ChosenFile{JoinPath(folder_, "New.bwp"), "New.bwp"});
    commands_.SavePatchFile();
    const std::vector<std::string> messages = dialogs_.Messages();
    ASSERT_EQ(messages.size(), 2u) << "each save refuses, and Save Patch File shows no dialog";
    for (const std::string& m : messages) {
        // The fixed message comes first and the scan's problem follows on a line of its own, so
        // the beginning is compared exactly and the problem is only searched for.
        EXPECT_EQ(m.rfind(std::string("Error: ") + kMapFilesUnreadableMessage + "\r\n", 0), 0u) << m;
        EXPECT_NE(m.find(GetParam().problem), std::string::npos) << m;
    }
    EXPECT_EQ(SnapshotFolder(folder_), before);
    EXPECT_TRUE(data_.Dirty);
    EXPECT_FALSE(dialogs_.ScriptUsedUp()) << "the save dialog was never shown, so its choice is left";
}

INSTANTIATE_TEST_SUITE_P(
    Folders, SavesWithUnreadableMaps,
    ::testing::Values(UnreadableMaps{"NoMapsFolder",
                                     [](const std::string& folder) {
                                         fs::remove_all(JoinPath(folder, kMapsFolderName));
                                     },
                                     "No Maps folder"},
                      UnreadableMaps{"AShortMapFile",
                                     [](const std::string& folder) {
                                         fs::resize_file(
                                             JoinPath(JoinPath(folder, kMapsFolderName), "Kestrel.btd"), 100);
                                     },
                                     "Kestrel.btd"}),
    [](const ::testing::TestParamInfo<UnreadableMaps>& param) { return std::string(param.param.name); });

// The location is found but empty. ReadInstallDir must report failure and leave its output alone,
// and opening a patch file must then show the install location message and end.
TEST_F(FileCommandsTest, AnEmptyInstallLocationIsNoGameFolder) {
    install_.folder = "";
    // A value that no successful read would leave, so that any write to the output shows up, even
    // one of an empty string.
    std::string folder = "untouched";
    EXPECT_FALSE(ReadInstallDir(install_, folder));
    EXPECT_EQ(folder, "untouched");
    commands_.OpenChosen(Patch());
    EXPECT_EQ(dialogs_.Messages(), (std::vector<std::string>{kInstallLocationMessage}));
    EXPECT_TRUE(dialogs_.ended);
}

}  // namespace
}  // namespace bw::test
