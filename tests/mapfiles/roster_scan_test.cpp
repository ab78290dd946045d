// SPDX-License-Identifier: GPL-3.0-or-later
#include "mapfiles/roster_scan.h"

#include <cstdio>
#include <gtest/gtest.h>

#include "fixtures.h"
#include "mapfiles/btd_records.h"

namespace bw {
namespace {

using test::FileFaultInjector;

// A game folder with a Maps folder of hand-made map files.
class ScanFixture : public ::testing::Test {
  protected:
    // The Maps folder starts out empty and the model untouched, so its exit links are still 0 and
    // not kNoExit. A cell that reads kNoExit after a scan was therefore written by that scan.
    void SetUp() override {
        game_ = test::FreshFolder();
        maps_ = JoinPath(game_, "Maps");
        ASSERT_TRUE(CreateFolders(maps_).ok());
        data_.GameFolder = game_ + kPathSeparator;
    }

    // A map file whose victory location v exits to exits[v] (none past the list).
    void WriteMap(const std::string& name, int index, std::vector<int> exits = {}, std::size_t size = 8526) {
        CampaignMap map;
        map.fileName = name;
        map.records.Header = {kBtdStamp, static_cast<std::uint8_t>(index)};
        for (std::size_t v = 0; v < exits.size(); ++v) {
            // A negative entry becomes a location of type 100 with destination 9. The scan must
            // ignore that 9 and give kNoExit, so {254, -1, 0} reads back as 254, -1, 0.
            map.records.Locations[v].TypeCode = exits[v] < 0 ? 100 : 50;
            map.records.Locations[v].Destination = static_cast<std::uint8_t>(exits[v] < 0 ? 9 : exits[v]);
        }
        map.trailingBytes = 0;
        auto bytes = MapFileImage(map);
        // With no trailing bytes the image is 8526 long, so the default size keeps it whole. A
        // smaller size cuts it: 325 leaves just the header and locations, 0 an empty file.
        bytes.resize(size);
        test::WriteBytes(JoinPath(maps_, name), bytes);
    }

    std::vector<std::int32_t> Row(int m) const {
        std::vector<std::int32_t> row;
        for (int v = 0; v < kVictoryLocationCount; ++v) row.push_back(data_.ExitLinks(m, v));
        return row;
    }

    // Fills the list up to a full row with kNoExit, so that a comparison with Row also covers the
    // locations a test does not mention.
    static std::vector<std::int32_t> Exits(std::vector<std::int32_t> first) {
        first.resize(kVictoryLocationCount, kNoExit);
        return first;
    }

    std::string game_;
    std::string maps_;
    StrategicData data_;
};

TEST_F(ScanFixture, RosterIsOrderedByIndexAndEachFileWritesItsOwnRow) {
    WriteMap("A.btd", 5, {254, -1, 0});
    WriteMap("B.BTD", 2, {3});
    const ScanReport report = RefreshMapList(data_);
    EXPECT_EQ(data_.Roster.Texts(), (std::vector<std::string>{"002 B.BTD", "005 A.btd"}));
    EXPECT_EQ(Row(5), Exits({254, -1, 0}));
    EXPECT_EQ(Row(2), Exits({3}));
    EXPECT_TRUE(report.problems.empty());
    EXPECT_TRUE(report.positionsDisagree);  // position 0 holds map 2
}

TEST_F(ScanFixture, EveryRowWithoutAMapFileIsClearedEvenAfterAnEarlierScan) {
    // Map m exits to m + 1, and map 42 wraps round to 0. With an index for each of the 43
    // positions, the roster positions and map indices agree.
    for (int m = 0; m < kMapCount; ++m) WriteMap("m" + ThreeDigits(m) + ".btd", m, {(m + 1) % kMapCount});
    EXPECT_FALSE(RefreshMapList(data_).positionsDisagree);
    EXPECT_EQ(Row(41), Exits({42}));
    for (int m = 40; m < kMapCount; ++m)
        ASSERT_TRUE(RemoveFile(JoinPath(maps_, "m" + ThreeDigits(m) + ".btd")).ok());
    // The same model is scanned again, so rows 40 to 42 still hold links from the first scan and
    // must be cleared. Row 39 keeps its link to map 40 although that file is gone: a link is taken
    // as the file gives it.
    RefreshMapList(data_);
    EXPECT_EQ(data_.Roster.Count(), 40);
    for (int m = 40; m < kMapCount; ++m) EXPECT_EQ(Row(m), Exits({})) << m;
    EXPECT_EQ(Row(39), Exits({40}));
}

TEST_F(ScanFixture, KeepsTheFirst43NamesInCaseBlindOrderAndReportsTheRest) {
    // Names run down from X044 to X000 while i runs up. The two left out, i = 0 and 1, have
    // indices 0 and 1, which i = 43 and 44 bring back, so the 43 kept files have no repeated
    // index.
    for (int i = 0; i < 45; ++i) WriteMap((i % 2 ? "x" : "X") + ThreeDigits(44 - i) + ".btd", i % 43);
    const ScanReport report = RefreshMapList(data_);
    EXPECT_EQ(data_.Roster.Count(), 43);
    ASSERT_EQ(report.problems.size(), 1u);
    EXPECT_NE(report.problems[0].find("x043.btd, X044.btd"), std::string::npos) << report.problems[0];
}

// A crowded folder: the kept names are the first 43 in case-blind order however the folder lists
// them, and the warning names the next few and counts the rest, so it stays short at any count.
struct CrowdedCase {
    int files;
    const char* leftOut;  // the warning's text after "left out: "
};

// The fixture gives each case a fresh folder, so the file counts do not add up from one case to
// the next.
class CrowdedFolder : public ScanFixture, public ::testing::WithParamInterface<CrowdedCase> {};

TEST_P(CrowdedFolder, KeepsTheFirst43AndNamesOnlyTheNextFewOfTheRest) {
    const CrowdedCase c = GetParam();
    // Written in descending order with alternating letter case, so that neither the folder's order
    // nor a case-sensitive order gives the right answer by chance.
    const auto name = [](int i) {
        // Five padded digits make the order of the names the order of the numbers, up to the 1500
        // files of the largest case. A name is 10 characters and its NUL, which fits.
        char text[16];
        std::snprintf(text, sizeof text, "%s%05d.btd", i % 2 ? "m" : "M", i);
        return std::string(text);
    };
    // 325 bytes is the shortest file that is listed, which keeps 1500 files small. The first 43
    // names have index i, so roster entry i must be name(i).
    for (int i = c.files - 1; i >= 0; --i) WriteMap(name(i), i % kMapCount, {}, 325);
    const ScanReport report = RefreshMapList(data_);
    ASSERT_EQ(data_.Roster.Count(), 43);
    for (int i = 0; i < 43; ++i) EXPECT_EQ(data_.Roster.At(i), ThreeDigits(i) + " " + name(i));
    ASSERT_EQ(report.problems.size(), 1u);
    EXPECT_EQ(report.problems[0],
              std::string("Only the first 43 map files are used; left out: ") + c.leftOut);
}

// Up to three left-out names are given in full. Beyond that the rest is counted: 47 - 43 - 3 = 1,
// and 1500 - 43 - 3 = 1454, written with a thousands separator.
INSTANTIATE_TEST_SUITE_P(
    Counts, CrowdedFolder,
    ::testing::Values(CrowdedCase{44, "m00043.btd"}, CrowdedCase{46, "m00043.btd, M00044.btd, m00045.btd"},
                      CrowdedCase{47, "m00043.btd, M00044.btd, m00045.btd \u2026 and 1 more"},
                      CrowdedCase{1500, "m00043.btd, M00044.btd, m00045.btd \u2026 and 1,454 more"}));

// The game takes the first 43 names, whether or not their files can be read, and so does the scan;
// the warning then says how many are listed.
TEST_F(ScanFixture, AnUnreadableFileAmongTheFirst43TakesItsPlaceAndTheWarningSaysSo) {
    WriteMap("A0.btd", 0, {}, 0);
    WriteMap("A1.btd", 1, {}, 10);
    // A0 and A1 sort before the m names and use up two of the 43 places. That leaves 41 for m000
    // to m040, so m041 and m042 are left out although two of the taken files cannot be listed.
    for (int i = 0; i < 43; ++i) WriteMap("m" + ThreeDigits(i) + ".btd", i);
    const ScanReport report = RefreshMapList(data_);
    EXPECT_EQ(data_.Roster.Count(), 41);
    ASSERT_EQ(report.problems.size(), 3u);
    EXPECT_EQ(report.problems[0],
              "Only the first 43 map files are taken, 2 of which cannot be read, so 41 are listed; left out: "
              "m041.btd, m042.btd");
    EXPECT_NE(report.problems[1].find("A0.btd"), std::string::npos);
}

TEST_F(ScanFixture, ListsOnlyVisibleRegularFilesWithTheExtensionInAnyCase) {
    WriteMap("one.btd", 0);
    WriteMap("TWO.BTD", 1);
    WriteMap("hidden.btd", 2);
    test::HideFile(JoinPath(maps_, "hidden.btd"));
    WriteMap("notes.txt", 3);
    // This name has no dot, so its letters are not an extension.
    WriteMap("btd", 4);
    ASSERT_TRUE(CreateFolders(JoinPath(maps_, "folder.btd")).ok());
    RefreshMapList(data_);
    EXPECT_EQ(data_.Roster.Texts(), (std::vector<std::string>{"000 one.btd", "001 TWO.BTD"}));
}

TEST_F(ScanFixture, FindsTheMapsFolderInAnyLetterCase) {
    WriteMap("one.btd", 0);
    ASSERT_TRUE(test::RenameForTest(maps_, JoinPath(game_, "MAPS")));
    RefreshMapList(data_);
    EXPECT_EQ(data_.Roster.Texts(), (std::vector<std::string>{"000 one.btd"}));
}

TEST_F(ScanFixture, AMissingMapsFolderGivesAnEmptyRosterAndSaysSo) {
    ASSERT_TRUE(RemoveFile(maps_).ok());
    // The stale entry shows that the roster is emptied even when there is no folder to scan.
    data_.Roster.Insert("000 stale.btd");
    const ScanReport report = RefreshMapList(data_);
    EXPECT_EQ(data_.Roster.Count(), 0);
    ASSERT_EQ(report.problems.size(), 1u);
    EXPECT_NE(report.problems[0].find("No Maps folder"), std::string::npos);
}

TEST_F(ScanFixture, ShortAndUnreadableFilesAreReportedAndNotListed) {
    WriteMap("a_short.btd", 0, {1}, 324);
    WriteMap("b_exact.btd", 1, {0}, 325);
    WriteMap("c_locked.btd", 2, {1});
    // The count works because the files are opened in name order and the short one is opened too.
    // Changing the names or the order of opening would move the fault to another file.
    FileFaultInjector fault(FileOp::Open, 3);  // the third map file opened
    const ScanReport report = RefreshMapList(data_);
    EXPECT_EQ(data_.Roster.Texts(), (std::vector<std::string>{"001 b_exact.btd"}));
    EXPECT_EQ(Row(0), Exits({}));
    EXPECT_EQ(Row(2), Exits({}));
    ASSERT_EQ(report.problems.size(), 2u);
    EXPECT_NE(report.problems[0].find("a_short.btd"), std::string::npos);
    EXPECT_NE(report.problems[1].find("c_locked.btd"), std::string::npos);
}

// The index is one byte in the file, so 200 can occur although there are only 43 rows. The file
// stays in the roster, but its link to map 1 must not land in any cell.
TEST_F(ScanFixture, AnIndexBeyondTheLastMapIsListedWithoutExitLinks) {
    WriteMap("big.btd", 200, {1});
    const ScanReport report = RefreshMapList(data_);
    EXPECT_EQ(data_.Roster.Texts(), (std::vector<std::string>{"200 big.btd"}));
    for (const std::int32_t cell : data_.ExitLinks.cells) EXPECT_EQ(cell, kNoExit);
    ASSERT_EQ(report.problems.size(), 1u);
    EXPECT_NE(report.problems[0].find("big.btd"), std::string::npos);
}

TEST_F(ScanFixture, WithARepeatedIndexBothAreListedAndTheLastReadWritesTheRow) {
    WriteMap("b.btd", 0, {2});
    WriteMap("A.btd", 0, {1});
    const ScanReport report = RefreshMapList(data_);
    EXPECT_EQ(data_.Roster.Texts(), (std::vector<std::string>{"000 A.btd", "000 b.btd"}));
    // The positions disagree as well, since position 1 holds map 0.
    EXPECT_EQ(Row(0), Exits({2}));  // b.btd comes after A.btd in case-blind order
    EXPECT_TRUE(report.positionsDisagree);
}

TEST_F(ScanFixture, ReadsExactly325BytesOfEachMapFileAndTouchesNothingElse) {
    const Campaign demo = BuildDemoCampaign();
    for (const CampaignMap& m : demo.maps) test::WriteBytes(JoinPath(maps_, m.fileName), MapFileImage(m));
    // These two values are set so that a scan that cleared the flag or reloaded the tables would
    // show.
    data_.Dirty = true;
    data_.StrMap[3].Left = 77;
    const StrategicData before = data_;
    // Without arguments the injector fails nothing and just counts.
    FileFaultInjector io;
    RefreshMapList(data_);
    EXPECT_EQ(io.BytesRead(), demo.maps.size() * 325);
    EXPECT_EQ(io.Count(FileOp::Write), 0);
    // The comparison covers the tables of the executable; the roster and the exit links are what a
    // scan is meant to change.
    EXPECT_EQ(TablesOf(data_), TablesOf(before));
    EXPECT_TRUE(data_.Dirty);
    EXPECT_EQ(data_.GameFolder, before.GameFolder);
}

}  // namespace
}  // namespace bw
