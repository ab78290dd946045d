// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/table_blocks.h"

#include <gtest/gtest.h>

#include "fault_sweep.h"
#include "fixtures.h"

namespace bw {
namespace {

using test::FileFaultInjector;

// Covers how the four table blocks travel between the model, the game's executable and a patch
// file. EncodeTables and DecodeTables turn the tables into one packed image and back. In the
// executable the same blocks are read and written in place, after a backup on the first write,
// while a patch file is replaced as a whole. Tests on the executable share a fixture with a fresh
// demo campaign on disk. Many of them inject failures or cut files short, and check that the model
// or the files stay as they were.
TEST(TableBlocks, FixedLayout) {
    EXPECT_EQ(kStrMapBlock.size, 1204u);
    EXPECT_EQ(kStrArrowBlock.size, 2268u);
    EXPECT_EQ(kConnectionBlock.size, 7396u);
    EXPECT_EQ(kHotspotBlock.size, 344u);
    EXPECT_EQ(kHotspotBlock.exeOffset + kHotspotBlock.size, kMinimumExeSize);
    EXPECT_EQ(kHotspotBlock.patchOffset + kHotspotBlock.size, kPatchFileSize);
    EXPECT_EQ(kStrArrowBlock.patchOffset, kStrMapBlock.size);
    EXPECT_EQ(kConnectionBlock.patchOffset, kStrArrowBlock.patchOffset + kStrArrowBlock.size);
}

TEST(TableBlocks, EncodesEachValueLittleEndianAtItsPlace) {
    ExeTables tables;
    // The first index runs fastest: (1, 0) is cell 1, at bytes 4 to 7 of the block, and (0, 1) is
    // cell 43, at byte 43 * 4 = 172.
    tables.Connections(1, 0) = -1;
    tables.Connections(0, 1) = 80;
    // Four different bytes, so a wrong byte order cannot go unnoticed.
    tables.Hotspots[3].Y = 0x01020304;
    tables.StrMap[2].Left = 5;
    const TablesImage image = EncodeTables(tables);
    const std::uint8_t* cells = image.data() + kConnectionBlock.patchOffset;
    EXPECT_EQ(std::vector<std::uint8_t>(cells + 4, cells + 8),
              (std::vector<std::uint8_t>{0xFF, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(std::vector<std::uint8_t>(cells + 172, cells + 176),
              (std::vector<std::uint8_t>{0x50, 0, 0, 0}));
    // A hotspot takes 8 bytes with Y in the second four, so Y of hotspot 3 is at 3 * 8 + 4 = 28 in
    // its block.
    const std::uint8_t* y3 = image.data() + kHotspotBlock.patchOffset + 8 * 3 + 4;
    EXPECT_EQ(std::vector<std::uint8_t>(y3, y3 + 4), (std::vector<std::uint8_t>{4, 3, 2, 1}));
    // A map entry takes 28 bytes and Left starts at byte 12 of it. The map block comes first in
    // the image, so no block offset is added.
    EXPECT_EQ(image[2 * 28 + 12], 5);
    EXPECT_EQ(DecodeTables(image), tables);
}

class ExecutableFixture : public ::testing::Test {
  protected:
    // The model is pointed at the file but not loaded: its tables stay zero until a test calls
    // ReadExeTables. A test that expects a write to succeed should read first, or it stores zeros
    // over the demo tables.
    void SetUp() override {
        folder_ = test::WriteCampaignFixture(BuildDemoCampaign());
        exe_ = JoinPath(folder_, "CC4.EXE");
        data_.GameFolder = folder_ + kPathSeparator;
        data_.OpenedTitle = "CC4.EXE";
    }
    std::string folder_;
    std::string exe_;
    StrategicData data_;
};

TEST_F(ExecutableFixture, ReadsExactlyTheFourBlocksInFourReads) {
    FileFaultInjector io;
    ASSERT_TRUE(ReadExeTables(data_).ok());
    EXPECT_EQ(io.Reads(), 4);
    // The total equals the size of the four blocks, 1204 + 2268 + 7396 + 344 = 11212, so nothing
    // else of the executable is read.
    EXPECT_EQ(io.BytesRead(), kPatchFileSize);
    EXPECT_EQ(TablesOf(data_), BuildDemoCampaign().tables);
}

TEST_F(ExecutableFixture, WritingUnchangedTablesLeavesTheFileByteIdentical) {
    const auto before = test::ReadBytes(exe_);
    ASSERT_TRUE(ReadExeTables(data_).ok());
    ASSERT_TRUE(WriteExeTables(data_).ok());
    EXPECT_EQ(test::ReadBytes(exe_), before);
}

TEST_F(ExecutableFixture, AnEditChangesOnlyItsFourBytes) {
    const auto before = test::ReadBytes(exe_);
    ASSERT_TRUE(ReadExeTables(data_).ok());
    data_.StrMap[2].Left = 0x11223344;
    ASSERT_TRUE(WriteExeTables(data_).ok());
    const auto after = test::ReadBytes(exe_);
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t i = 0; i < after.size(); ++i) {
        // Left of entry 2 is 2 * 28 + 12 = 68, or 0x44, bytes into the map block, which puts the
        // block's start at 0x118180.
        if (i >= 0x1181C4 && i < 0x1181C8) continue;
        ASSERT_EQ(after[i], before[i]) << "byte " << i;
    }
    EXPECT_EQ(std::vector<std::uint8_t>(after.begin() + 0x1181C4, after.begin() + 0x1181C8),
              (std::vector<std::uint8_t>{0x44, 0x33, 0x22, 0x11}));
}

TEST_F(ExecutableFixture, AnExecutableOpenedInLowerCaseIsReadAndWrittenUnderThatName) {
    const std::string lower = JoinPath(folder_, "cc4.exe");
    ASSERT_TRUE(test::RenameForTest(exe_, lower));
    // The title is the name the file is looked up by, so it has to follow the rename.
    data_.OpenedTitle = "cc4.exe";
    ASSERT_TRUE(ReadExeTables(data_).ok());
    ASSERT_TRUE(WriteExeTables(data_).ok());
    // The one executable is there under the name it was opened by (on a case-blind file system
    // CC4.EXE names it too, so the name as listed is what tells).
    EXPECT_EQ(FindNameIgnoringCase(folder_, "CC4.EXE"), "cc4.exe");
}

TEST_F(ExecutableFixture, AFailedReadLeavesTheModelAsItWas) {
    StrategicData before = data_;
    // A value the demo file does not supply, so that tables loaded in part or reset would differ
    // from it.
    before.StrMap[0].Left = 99;
    data_ = before;
    const struct {
        const char* what;
        // One byte less than the minimum still leaves the first three blocks whole. The read must
        // therefore hold back what it has until the last block is in, or the model would end up
        // half replaced.
        std::size_t size;  // truncate the executable to this size
    } cases[] = {{"empty", 0}, {"ends inside the hotspot block", kMinimumExeSize - 1}};
    for (const auto& c : cases) {
        auto bytes = ExecutableImage(BuildDemoCampaign());
        bytes.resize(c.size);
        test::WriteBytes(exe_, bytes);
        const Status s = ReadExeTables(data_);
        ASSERT_FALSE(s.ok()) << c.what;
        EXPECT_NE(s.error().Text().find("CC4.EXE"), std::string::npos) << c.what;
        EXPECT_EQ(TablesOf(data_), TablesOf(before)) << c.what;
    }
    ASSERT_TRUE(RemoveFile(exe_).ok());
    EXPECT_FALSE(ReadExeTables(data_).ok());
    EXPECT_EQ(TablesOf(data_), TablesOf(before));
}

TEST_F(ExecutableFixture, WritingIntoATooShortFileIsRefusedWithoutTouchingIt) {
    // 1000 bytes end long before the first block, and a write there would otherwise make the file
    // grow.
    std::vector<std::uint8_t> shortFile(1000, 0xAB);
    test::WriteBytes(exe_, shortFile);
    EXPECT_FALSE(WriteExeTables(data_).ok());
    EXPECT_EQ(test::ReadBytes(exe_), shortFile);
}

// Every file operation of a write into the executable failed in turn, each on a campaign of its own:
// the write is reported as failed and the executable is left exactly as it was. With the backup
// already there the write is four block writes; on the first write the backup's own steps come first.
class InPlaceWriteFaults : public ::testing::TestWithParam<bool> {};

TEST_P(InPlaceWriteFaults, EachFailedStepIsReportedAndLeavesTheExecutableAsItWas) {
    const bool backupThere = GetParam();
    const Campaign campaign = BuildDemoCampaign();
    const std::vector<std::uint8_t> original = ExecutableImage(campaign);
    std::string folder;
    std::map<std::string, std::vector<std::uint8_t>> before;
    StrategicData data;
    // The sweep needs the same start for each failed step. The folder is new, and AssignTables
    // puts the demo tables back first, so the += edits below do not add up over the rounds.
    const auto setup = [&] {
        folder = test::WriteCampaignFixture(campaign);
        if (backupThere) test::WriteBytes(JoinPath(folder, "CC4.EXE.bak"), original);
        before = test::SnapshotFolder(folder);
        AssignTables(data, campaign.tables);
        data.GameFolder = folder + kPathSeparator;
        data.OpenedTitle = "CC4.EXE";
        // A change in each of the four blocks, so that any block left written would show.
        data.StrMap[0].Left += 1;
        data.StrArrow[80].Top += 1;
        data.Connections(5, 6) = 7;
        data.Hotspots[42].Y += 1;
    };
    Status written;
    int blockWrites = 0;
    const int steps = test::SweepFileFaults(
        "CC4.EXE", setup, [&] { written = WriteExeTables(data).status(); },
        [&](const test::SweepStep& step) {
            EXPECT_FALSE(written.ok());
            std::map<std::string, std::vector<std::uint8_t>> after = test::SnapshotFolder(folder);
            // When the failure comes after the backup was made, the backup may stay, but only as a
            // full copy. It is then taken out of the snapshot, because the one from before the
            // write has no such file.
            if (!backupThere && after.count("CC4.EXE.bak")) {
                EXPECT_EQ(after["CC4.EXE.bak"], original) << "a backup is whole or not there";
                after.erase("CC4.EXE.bak");
            }
            EXPECT_EQ(after, before);
            // Counting a single kind of fault counts a write once, even if the sweep fails the
            // same write in other ways too.
            if (step.op == FileOp::Write && step.how.kind == InjectedFault::Kind::Before) ++blockWrites;
        });
    // Without this a sweep that found no step to fail would pass with nothing checked.
    EXPECT_GT(steps, 0);
    if (backupThere) {
        EXPECT_EQ(blockWrites, 4) << "each block's write failed once";
    } else {
        EXPECT_GT(blockWrites, 4) << "the backup's writes and the four blocks";
    }
}

// The function gives the two runs readable names. GoogleTest wants such names unique and made of
// letters and digits.
INSTANTIATE_TEST_SUITE_P(Backup, InPlaceWriteFaults, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& backup) {
                             return std::string(backup.param ? "AlreadyThere" : "MadeByThisWrite");
                         });

TEST_F(ExecutableFixture, TheFirstWriteBacksUpTheExecutableAndLaterOnesKeepThatBackup) {
    const auto original = test::ReadBytes(exe_);
    ASSERT_TRUE(ReadExeTables(data_).ok());
    data_.Hotspots[0].X = 1;
    ASSERT_TRUE(WriteExeTables(data_).ok());
    EXPECT_EQ(test::ReadBytes(exe_ + ".bak"), original);
    data_.Hotspots[0].X = 2;
    ASSERT_TRUE(WriteExeTables(data_).ok());
    // Had the second write made its own backup, this file would hold the executable with X = 1 and
    // the original would be lost.
    EXPECT_EQ(test::ReadBytes(exe_ + ".bak"), original);
}

TEST_F(ExecutableFixture, AFailedBackupStopsTheWriteBeforeAnyByteChanges) {
    const auto before = test::SnapshotFolder(folder_);
    data_.Hotspots[0].X = 1;
    FileFaultInjector fault(FileOp::Write, 1);  // the backup's copy is the first write
    const Result<SaveReport> s = WriteExeTables(data_);
    ASSERT_FALSE(s.ok());
    EXPECT_NE(s.error().Text().find("CC4.EXE.bak"), std::string::npos);
    // The whole folder is compared, so a partly written backup left behind would fail here too.
    EXPECT_EQ(test::SnapshotFolder(folder_), before);
}

TEST(PatchFile, RoundTripGivesAByteIdenticalFileOf11212Bytes) {
    const std::string folder = test::FreshFolder();
    std::vector<std::uint8_t> original(kPatchFileSize);
    // The factor 7 is odd, so the pattern passes through all 256 byte values before it repeats.
    // Most of the resulting table values make no sense, yet they must come through decoding and
    // encoding unchanged: a patch file is not checked or corrected on the way.
    for (std::size_t i = 0; i < original.size(); ++i) original[i] = static_cast<std::uint8_t>(i * 7 + 3);
    test::WriteBytes(JoinPath(folder, "in.bwp"), original);
    StrategicData data;
    ASSERT_TRUE(ReadPatchFile(data, JoinPath(folder, "in.bwp")).ok());
    ASSERT_TRUE(WritePatchFile(data, JoinPath(folder, "out.bwp")).ok());
    EXPECT_EQ(test::ReadBytes(JoinPath(folder, "out.bwp")), original);
}

TEST(PatchFile, ReplacingALongerFileLeavesExactly11212Bytes) {
    const std::string folder = test::FreshFolder();
    const std::string path = JoinPath(folder, "old.bwp");
    // Longer than a patch file, so writing over the start alone would leave 20000 - 11212 = 8788
    // old bytes at the end.
    test::WriteBytes(path, std::vector<std::uint8_t>(20000, 1));
    StrategicData data;
    ASSERT_TRUE(WritePatchFile(data, path).ok());
    EXPECT_EQ(test::ReadBytes(path).size(), kPatchFileSize);
}

TEST(PatchFile, AShortFileFailsAndLeavesTheModelAsItWas) {
    const std::string folder = test::FreshFolder();
    const std::string path = JoinPath(folder, "short.bwp");
    test::WriteBytes(path, std::vector<std::uint8_t>(kPatchFileSize - 1, 0));
    StrategicData data;
    // The short file is all zeros, so this 7 would be lost if any of it reached the last arrow.
    data.StrArrow[80].Height = 7;
    const Status s = ReadPatchFile(data, path);
    ASSERT_FALSE(s.ok());
    EXPECT_NE(s.error().Text().find("short.bwp"), std::string::npos);
    EXPECT_EQ(data.StrArrow[80].Height, 7);
}

TEST(PatchFile, AFailedWriteLeavesAnExistingFileAndNoTemporaryFileBehind) {
    const std::string folder = test::FreshFolder();
    const std::string path = JoinPath(folder, "mod.bwp");
    const std::vector<std::uint8_t> old(kPatchFileSize, 0x5A);
    test::WriteBytes(path, old);
    StrategicData data;
    for (const FileOp op : {FileOp::Open, FileOp::Write, FileOp::Flush, FileOp::Close, FileOp::Rename}) {
        FileFaultInjector fault(op, 1);
        EXPECT_FALSE(WritePatchFile(data, path).ok());
        // Shows that the write got as far as this operation and did not fail for some other
        // reason.
        EXPECT_TRUE(fault.Fired());
        // The folder must hold the old file and nothing more, so a temporary file left by the
        // failed write would show. The old content also has to survive for the next round.
        EXPECT_EQ(test::SnapshotFolder(folder),
                  (std::map<std::string, std::vector<std::uint8_t>>{{"mod.bwp", old}}));
    }
}

}  // namespace
}  // namespace bw
