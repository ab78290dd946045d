// SPDX-License-Identifier: GPL-3.0-or-later
#include "mapfiles/btd_records.h"

#include <gtest/gtest.h>

#include "fixtures.h"

namespace bw {
namespace {

using test::FileFaultInjector;

// Pins the byte layout of a map file's records and what reading and writing do with reserved
// bytes, a longer tail, short files and failing file operations. Records come from the demo
// campaign, are turned into bytes by EncodeBtdRecords or MapFileImage, and go to disk and back
// through the read and write functions. SampleRecords plants odd values in the reserved fields and
// the stamp, so a write that dropped or passed them on wrongly would show. The closing tests cover
// fixed-width text and the step from a location's type and destination to its exit link.
BtdRecords SampleRecords() {
    BtdRecords r = BuildDemoCampaign().maps[5].records;
    r.Header.Stamp = 12345;  // anything: the stamp is read and ignored
    r.Locations[3].Reserved1 = {0xAA, 0xBB};
    r.Locations[3].Reserved2 = 0xCC;
    r.Locations[3].Reserved3 = {0xDD, 0xEE};
    r.Locations[3].Name[15] = 'x';  // a byte after the first NUL of the name
    return r;
}

// The offsets follow from a 5-byte header (four stamp bytes, then the map index) and ten 32-byte
// locations: location 1 starts at 5 + 32 = 37 and the text record at 5 + 10 * 32 = 325.
TEST(BtdRecords, LayoutOfTheFirstBytes) {
    BtdRecords r;
    r.Header = {kBtdStamp, 7};
    r.Locations[1].TileX = 3;
    r.Locations[1].TypeCode = 50;
    r.Locations[1].Destination = 254;
    StoreFixedText("Hill", r.Locations[1].Name);
    StoreFixedText("BASE", r.Text.BaseFileName);
    r.Text.AxisBriefing[0] = 'Z';
    const BtdImage image = EncodeBtdRecords(r);
    EXPECT_EQ(std::vector<std::uint8_t>(image.begin(), image.begin() + 5),
              (std::vector<std::uint8_t>{0x36, 0x07, 0x31, 0x01, 7}));
    EXPECT_EQ(image[5 + 32 + 0], 3);
    EXPECT_EQ(image[5 + 32 + 4], 50);
    EXPECT_EQ(image[5 + 32 + 8], 'H');
    EXPECT_EQ(image[5 + 32 + 29], 254);
    EXPECT_EQ(image[325], 'B');
    EXPECT_EQ(image[4430], 'Z');
    EXPECT_EQ(DecodeBtdRecords(image), r);
}

TEST(BtdRecords, RewritingTheSameRecordsChangesOnlyTheStamp) {
    const std::string folder = test::FreshFolder();
    const std::string path = JoinPath(folder, "m.btd");
    CampaignMap map{"m.btd", SampleRecords(), 5000};
    test::WriteBytes(path, MapFileImage(map));
    const auto before = test::ReadBytes(path);
    Result<BtdRecords> read = ReadBtdRecords(path);
    ASSERT_TRUE(read.ok());
    // The writer is given no stamp and puts in its own. The sample's 12345 lies in the file as 39
    // 30 00 00, so those four bytes are the ones that must change.
    ASSERT_TRUE(WriteBtdRecords(path, read->Header.MapIndex, read->Locations, read->Text).ok());
    auto expected = before;
    expected[0] = 0x36;
    expected[1] = 0x07;
    expected[2] = 0x31;
    expected[3] = 0x01;
    EXPECT_EQ(test::ReadBytes(path), expected);  // reserved bytes, the tail past 8526 and its length kept
}

TEST(BtdRecords, WritingANewFileCreatesExactlyTheRecords) {
    const std::string folder = test::FreshFolder();
    const std::string path = JoinPath(folder, "new.btd");
    const BtdRecords r = SampleRecords();
    // The index comes from the argument, not from the sample's own header, so byte 4 must be 9.
    ASSERT_TRUE(WriteBtdRecords(path, 9, r.Locations, r.Text).ok());
    const auto bytes = test::ReadBytes(path);
    ASSERT_EQ(bytes.size(), kBtdRecordsSize);
    EXPECT_EQ(bytes[4], 9);
}

TEST(BtdRecords, AShortFileReadsWhatItHasAndZerosAfter) {
    const std::string folder = test::FreshFolder();
    const std::string path = JoinPath(folder, "short.btd");
    auto bytes = MapFileImage({"short.btd", SampleRecords(), 0});
    bytes.resize(400);
    test::WriteBytes(path, bytes);
    Result<BtdRecords> read = ReadBtdRecords(path);
    ASSERT_TRUE(read.ok());
    EXPECT_EQ(read->Locations, SampleRecords().Locations);
    // The Allied briefing starts at byte 334: its first 66 bytes are in the file, the rest reads as zeros.
    const std::string partial = TrimAtNull(SampleRecords().Text.AlliedBriefing).substr(0, 66);
    EXPECT_EQ(TrimAtNull(read->Text.AlliedBriefing), partial);
    EXPECT_EQ(read->Text.AxisBriefing, BtdTextRecord{}.AxisBriefing);

    // Header and locations need 325 bytes. Unlike the text record, they are not filled up with
    // zeros: one byte less fails the read.
    bytes.resize(324);
    test::WriteBytes(path, bytes);
    EXPECT_FALSE(ReadBtdLocations(path).ok());
    EXPECT_FALSE(ReadBtdRecords(JoinPath(folder, "missing.btd")).ok());
}

TEST(BtdRecords, FailedWritesOfAnExistingFileAreReportedAndANewFileIsNeverLeftHalfWritten) {
    const std::string folder = test::FreshFolder();
    const std::string existing = JoinPath(folder, "old.btd");
    test::WriteBytes(existing, MapFileImage({"old.btd", SampleRecords(), 100}));
    const BtdRecords r = BuildDemoCampaign().maps[0].records;
    // An open that fails must leave the file untouched. For the later steps only the reported
    // failure is checked, and the snapshot is taken anew in each round because an earlier round
    // may have changed the file.
    for (const FileOp op : {FileOp::Open, FileOp::Write, FileOp::Flush, FileOp::Close}) {
        const auto before = test::SnapshotFolder(folder);
        FileFaultInjector fault(op, 1);
        EXPECT_FALSE(WriteBtdRecords(existing, 0, r.Locations, r.Text).ok());
        EXPECT_TRUE(fault.Fired());
        if (op == FileOp::Open) {
            EXPECT_EQ(test::SnapshotFolder(folder), before);
        }
    }
    // Rename joins the list here: a new file gets its name by a rename, so a failure at any of
    // these steps must leave the folder without new.btd and without a leftover.
    for (const FileOp op : {FileOp::Open, FileOp::Write, FileOp::Flush, FileOp::Close, FileOp::Rename}) {
        const auto before = test::SnapshotFolder(folder);
        FileFaultInjector fault(op, 1);
        EXPECT_FALSE(WriteBtdRecords(JoinPath(folder, "new.btd"), 0, r.Locations, r.Text).ok());
        EXPECT_EQ(test::SnapshotFolder(folder), before) << "op " << static_cast<int>(op);
    }
}

TEST(FixedText, StoresWithNulFillAndShowsUpToTheFirstNul) {
    std::array<char, 20> name{};
    StoreFixedText("12345678", name);
    EXPECT_EQ(std::string(name.data(), 8), "12345678");
    for (std::size_t i = 8; i < 20; ++i) EXPECT_EQ(name[i], '\0');
    StoreFixedText("ABCDEFGHIJKLMNOPQRST", name);  // exactly 20: no NUL
    EXPECT_EQ(TrimAtNull(name), "ABCDEFGHIJKLMNOPQRST");
    name[0] = '\0';
    EXPECT_EQ(TrimAtNull(name), "");
    // The length 7 is given because a view made from the bare literal would end at the NUL. The
    // spaces around the text are kept; only the NUL and what follows are cut.
    EXPECT_EQ(TrimAtNull(std::string_view(" a b \0c", 7)), " a b ");
}

TEST(ExitLinks, OnlyExitLocationsLink) {
    const struct {
        std::int32_t type;
        std::uint8_t destination;
        std::int32_t link;
    } cases[] = {{50, 254, 254}, {50, 0, 0}, {50, 7, 7}, {100, 7, -1}, {0, 3, -1}, {75, 3, -1}};
    for (const auto& c : cases) {
        VictoryLocation v;
        v.TypeCode = c.type;
        v.Destination = c.destination;
        // The cast prints the destination as a number; streamed as it is, a std::uint8_t would
        // come out as a character.
        EXPECT_EQ(ExitLinkOf(v), c.link) << c.type << "/" << int(c.destination);
    }
}

}  // namespace
}  // namespace bw
