// SPDX-License-Identifier: GPL-3.0-or-later
// A campaign exported as text and imported again comes back byte for byte.

#include <gtest/gtest.h>

#include "campaign_fixture.h"
#include "cli_run.h"
#include "fixtures.h"
#include "model/table_blocks.h"

namespace bw {
namespace {

using test::CliRun;
using test::RunCli;
using test::RunCliInProcess;

// Runs the export and import commands on campaigns written into a fresh folder and compares the
// resulting files byte for byte. The fixture writes the campaign of the current parameter, and its
// tests export that to text and import the text into the same files, into a differing copy or into
// a new patch file. The plain tests at the end build their own game folder and cover odd values, a
// patch file as the source, stamps and a shortened map file. Where files must stay as they are,
// they are read before the import, since the import works on them in place.
struct RoundTripCase {
    const char* name;
    // Called once in SetUp to write the files and again by tests that need the expected values, so
    // it must build an equal campaign on each call.
    Campaign (*make)();
};

// GoogleTest finds this through the namespace of the type, so it has to stay beside the struct.
// Failure messages then show the name of the case instead of its raw bytes.
void PrintTo(const RoundTripCase& c, std::ostream* out) { *out << c.name; }

// With a count of zero each map file ends at its last record, so the round trip is also run with
// nothing behind the records.
Campaign WithoutTrailingBytes() {
    Campaign campaign = BuildDemoCampaign();
    for (CampaignMap& map : campaign.maps) map.trailingBytes = 0;
    return campaign;
}

// The demo campaign as another copy of the game might hold it: a moved hotspot, a resized tile, a
// link drawn with another arrow, a renamed victory location and another briefing.
Campaign OtherCopy() {
    // The edits reach both the tables and the records of two maps, 2 and 5, so an import over this
    // copy has to rewrite the executable as well as map files.
    Campaign campaign = BuildDemoCampaign();
    campaign.tables.Hotspots[3].X += 7;
    campaign.tables.StrMap[4].Width = 99;
    campaign.tables.Connections(2, 1) = 60;
    StoreFixedText("Somewhere else", campaign.maps[2].records.Locations[0].Name);
    StoreFixedText("Another briefing", campaign.maps[5].records.Text.AxisBriefing);
    return campaign;
}

class CampaignRoundTrip : public ::testing::TestWithParam<RoundTripCase> {
  protected:
    void SetUp() override {
        root_ = test::FreshFolder();
        game_ = JoinPath(root_, "game");
        // A fatal failure in SetUp keeps the test body from running, so no test works on a
        // half-written game folder.
        ASSERT_TRUE(WriteCampaign(GetParam().make(), game_).ok());
        exe_ = JoinPath(game_, "CC4.EXE");
        text_ = JoinPath(root_, "text");
    }
    // Reads from the fixture's executable each time; only the target folder varies. It runs in the
    // test's own process, unlike RunCli.
    CliRun Export(const std::string& out) { return RunCliInProcess({"export", exe_, "--out", out}); }

    std::string root_;
    std::string game_;
    std::string exe_;
    std::string text_;
};

TEST_P(CampaignRoundTrip, ImportIntoTheFilesExportedFromWritesNothing) {
    // Taken before the export, so a change made by either command would show up in the last
    // comparison.
    const auto before = test::SnapshotFolder(game_);
    // As a user runs them: the program itself, once each way.
    const CliRun exported = RunCli({"export", exe_, "--out", text_});
    ASSERT_EQ(exported.status, 0) << exported.err;
    const CliRun imported = RunCli({"import", text_, "--into", exe_, "--yes"});
    EXPECT_EQ(imported.status, 0) << imported.err;
    EXPECT_EQ(imported.out, "Nothing to write: the files already hold the campaign.\n");
    EXPECT_EQ(test::SnapshotFolder(game_), before);  // not even a backup
}

TEST_P(CampaignRoundTrip, ExportGivesTheSameTextEveryTime) {
    ASSERT_EQ(Export(text_).status, 0);
    const auto first = test::SnapshotFolder(text_);
    const std::string again = JoinPath(root_, "again");
    ASSERT_EQ(Export(again).status, 0);
    EXPECT_EQ(test::SnapshotFolder(again), first);
    // The third export goes over the files of the first. Text appended to an old file, or a stray
    // extra file, would make the snapshot differ.
    ASSERT_EQ(Export(text_).status, 0);
    EXPECT_EQ(test::SnapshotFolder(text_), first);
    for (const auto& [name, bytes] : first) {
        // Has to be an ASSERT: calling back() on an empty file's bytes in the next check would be
        // undefined.
        ASSERT_FALSE(bytes.empty()) << name;
        EXPECT_EQ(bytes.back(), '\n') << name;
        // This holds for the odd campaign too, although one of its texts contains a carriage
        // return, because that is written as the two characters \r and not as the raw byte.
        EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\r'), 0) << name << ": line ends are LF alone";
    }
}

TEST_P(CampaignRoundTrip, ImportMakesAnotherCopyByteIdenticalToTheOriginal) {
    const std::string other = JoinPath(root_, "other");
    Campaign otherCopy = OtherCopy();
    const Campaign original = GetParam().make();
    // What follows the records is never written, so the other copy has the same there.
    for (std::size_t i = 0; i < otherCopy.maps.size(); ++i) {
        otherCopy.maps[i].trailingBytes = original.maps[i].trailingBytes;
    }
    ASSERT_TRUE(WriteCampaign(otherCopy, other).ok());
    // Proves that the copies differ to begin with. Without it an import that wrote nothing could
    // pass the comparison below.
    ASSERT_NE(test::SnapshotFolder(other), test::SnapshotFolder(game_));
    ASSERT_EQ(Export(text_).status, 0);
    // The odd campaign fails the check (an exit to map 200); the round trip is about the bytes.
    const CliRun imported =
        RunCliInProcess({"import", text_, "--into", JoinPath(other, "CC4.EXE"), "--yes", "--no-check"});
    ASSERT_EQ(imported.status, 0) << imported.err;
    // The import leaves .bak files in the other folder that the exported game never had, so they
    // are left out here and the executable's backup is checked separately.
    EXPECT_EQ(test::FilesWithoutBackups(other), test::SnapshotFolder(game_));
    EXPECT_TRUE(RegularFileExists(JoinPath(other, "CC4.EXE.bak")));
}

TEST_P(CampaignRoundTrip, ImportIntoANewPatchFileGivesExactlyTheTables) {
    ASSERT_EQ(Export(text_).status, 0);
    // The import is given these same map files through --maps. They already hold what the text
    // says, so they must come out unchanged even though the tables go to a new file.
    const auto maps = test::SnapshotFolder(JoinPath(game_, "Maps"));
    const std::string patch = JoinPath(root_, "mod.bwp");
    const CliRun imported = RunCliInProcess(
        {"import", text_, "--into", patch, "--maps", JoinPath(game_, "Maps"), "--yes", "--no-check"});
    ASSERT_EQ(imported.status, 0) << imported.err;
    // Reads the patch back through the model and compares every table with a newly built campaign,
    // so the expected side does not depend on the export.
    ExeTables tables;
    ASSERT_TRUE(ReadPatchFileFrom(patch, tables).ok());
    EXPECT_EQ(tables, GetParam().make().tables);
    EXPECT_EQ(test::ReadBytes(patch).size(), kPatchFileSize);
    EXPECT_EQ(test::SnapshotFolder(JoinPath(game_, "Maps")), maps);
}

const RoundTripCase kRoundTripCases[] = {
    {"Demo", BuildDemoCampaign},
    {"OddValuesAndEveryByte", test::OddCampaign},
    {"MapFilesWithoutTrailingBytes", WithoutTrailingBytes},
};

// The generator turns each case's name into the suffix of the test name, where GoogleTest accepts
// only letters, digits and underscores and wants no duplicates. Without it the suffixes would be
// the positions 0, 1 and 2.
INSTANTIATE_TEST_SUITE_P(Campaigns, CampaignRoundTrip, ::testing::ValuesIn(kRoundTripCases),
                         [](const ::testing::TestParamInfo<RoundTripCase>& edit) {
                             return std::string(edit.param.name);
                         });

// The odd values are kept as the numbers they are, and the texts as their characters.
TEST(CampaignText, OddValuesAreKeptAsNumbersAndTextsByTheEightBitRule) {
    const std::string root = test::FreshFolder();
    ASSERT_TRUE(WriteCampaign(test::OddCampaign(), JoinPath(root, "game")).ok());
    const std::string out = JoinPath(root, "text");
    ASSERT_EQ(RunCliInProcess({"export", JoinPath(JoinPath(root, "game"), "CC4.EXE"), "--out", out}).status,
              0);
    const std::string text = test::ReadText(JoinPath(JoinPath(out, "maps"), "Ashford.btd.json"));
    // Each fragment includes its punctuation and line breaks, so the layout is checked with the
    // values. Type 75 stays a number while other types appear by name, and "Ford" is followed by
    // an escaped NUL and "old name": the bytes behind the terminator must survive for the file to
    // come back identical.
    for (const std::string line : {
             R"({"name": "Pump house", "x": 0, "y": 0, "type": 75, "destination": 9},)",
             R"({"name": "Road to nowhere", "x": 0, "y": 0, "type": "Exit Location", "destination": 200},)",
             "{\"name\": \"Ford\\u0000old name\", \"x\": 0, \"y\": 0, \"type\": \"NONE\", \"destination\": "
             "0, "
             "\"reserved\": [1, 2, 3, 4, 255]}",
             "\"Line one\\rstill line one\",\n    \"Line two\\nand a lone LF\",\n    \"\"\n  ]",
         }) {
        EXPECT_NE(text.find(line), std::string::npos) << line << "\nin\n" << text;
    }
#ifndef _WIN32
    // Windows-1252, with the C1 controls where it has no character (0x81, 0x8D, 0x8F, 0x90, 0x9D).
    EXPECT_NE(text.find("\"name\": \"\u20AC\u0081\u201A\u0192\u201E\u2026\u2020\u2021\u02C6\u2030\u0160\u2039"
                        "\u0152\u008D\u017D\u008F\u0090\u2018\u2019\u201C\""),
              std::string::npos)
        << text;
#endif
}

TEST(CampaignText, APatchFileIsExportedWithTheMapFilesOfItsGameFolderAndImportedIntoAnExecutable) {
    const std::string root = test::FreshFolder();
    const std::string game = JoinPath(root, "game");
    ASSERT_TRUE(WriteCampaign(BuildDemoCampaign(), game).ok());
    Campaign modded = BuildDemoCampaign();
    // Only the patch gets this value; the executable in the game folder keeps the demo's hotspot,
    // so the later import has a real difference to write.
    modded.tables.Hotspots[2].X = 500;
    StrategicData data;
    AssignTables(data, modded.tables);
    const std::string patch = JoinPath(root, "mod.bwp");
    ASSERT_TRUE(WritePatchFile(data, patch).ok());
    const std::string text = JoinPath(root, "text");
    const CliRun exported = RunCliInProcess({"export", patch, "--game-folder", game, "--out", text});
    ASSERT_EQ(exported.status, 0) << exported.err;
    EXPECT_EQ(exported.out, "Wrote campaign.json and 12 map files into " + text + "\n");
    const std::string exe = JoinPath(game, "CC4.EXE");
    const CliRun imported = RunCliInProcess({"import", text, "--into", exe, "--yes"});
    ASSERT_EQ(imported.status, 0) << imported.err;
    // Status 0 means that the diff found nothing, so the tables went from patch to text to
    // executable without loss.
    EXPECT_EQ(RunCliInProcess({"diff", patch, exe}).status, 0);
}

TEST(CampaignText, AnUnchangedMapFileKeepsItsStampAndAChangedOneGetsTheStampOfEverySave) {
    Campaign campaign = BuildDemoCampaign();
    // Maps 10 and 11 are Kestrel and Larkhill. Both get a recognisable stamp, but only Larkhill's
    // text is edited below.
    campaign.maps[10].records.Header.Stamp = 12345;
    campaign.maps[11].records.Header.Stamp = 777;
    const std::string root = test::FreshFolder();
    const std::string game = JoinPath(root, "game");
    ASSERT_TRUE(WriteCampaign(campaign, game).ok());
    const std::string maps = JoinPath(game, "Maps");
    const auto kestrel = test::ReadBytes(JoinPath(maps, "Kestrel.btd"));
    const std::string text = JoinPath(root, "text");
    ASSERT_EQ(RunCliInProcess({"export", JoinPath(game, "CC4.EXE"), "--out", text}).status, 0);
    const std::string larkhill = JoinPath(JoinPath(text, "maps"), "Larkhill.btd.json");
    EXPECT_NE(test::ReadText(larkhill).find(R"("header": {"stamp": 777, "mapIndex": 11})"),
              std::string::npos);
    test::ReplaceInFile(larkhill, "\"baseFileName\": \"Larkhill\"", "\"baseFileName\": \"Larks\"");

    const CliRun imported = RunCliInProcess({"import", text, "--into", JoinPath(game, "CC4.EXE"), "--yes"});
    ASSERT_EQ(imported.status, 0) << imported.err;
    EXPECT_NE(imported.err.find("maps/Larkhill.btd.json: $.header.stamp: the stamp is not imported; "),
              std::string::npos)
        << imported.err;
    EXPECT_EQ(test::ReadBytes(JoinPath(maps, "Kestrel.btd")), kestrel);
    // Equal bytes alone could also come from rewriting the same content; the absent backup shows
    // that the file was not written.
    EXPECT_FALSE(PathExists(JoinPath(maps, "Kestrel.btd.bak")));
    const auto written = test::ReadBytes(JoinPath(maps, "Larkhill.btd"));
    ASSERT_GE(written.size(), 4u);
    // The stamp is stored low byte first in the first four bytes. The 777 in the text would be 09
    // 03 00 00, so these bytes show that the save put in its own stamp.
    EXPECT_EQ(std::vector<std::uint8_t>(written.begin(), written.begin() + 4),
              (std::vector<std::uint8_t>{0x36, 0x07, 0x31, 0x01}));
}

TEST(CampaignText, AMapFileShorterThanItsRecordsIsExportedAndLeftAsItIs) {
    const std::string root = test::FreshFolder();
    const std::string game = JoinPath(root, "game");
    ASSERT_TRUE(WriteCampaign(BuildDemoCampaign(), game).ok());
    const std::string ashford = JoinPath(JoinPath(game, "Maps"), "Ashford.btd");
    std::vector<std::uint8_t> bytes = test::ReadBytes(ashford);
    bytes.resize(400);  // the header, the locations and the start of the base file name
    test::WriteBytes(ashford, bytes);
    // Taken after the file is cut, so the expected state is the short file. An import that filled
    // it up to full length would fail the last check.
    const auto before = test::SnapshotFolder(game);
    const std::string text = JoinPath(root, "text");
    ASSERT_EQ(RunCliInProcess({"export", JoinPath(game, "CC4.EXE"), "--out", text}).status, 0);
    const CliRun imported = RunCliInProcess({"import", text, "--into", JoinPath(game, "CC4.EXE"), "--yes"});
    EXPECT_EQ(imported.status, 0) << imported.err;
    EXPECT_EQ(test::SnapshotFolder(game), before);
}

}  // namespace
}  // namespace bw
