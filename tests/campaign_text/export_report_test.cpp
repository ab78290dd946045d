// SPDX-License-Identifier: GPL-3.0-or-later
// Exporting again into the folder of an earlier export says what it did there: the files it wrote,
// the ones it removed, or that it had nothing to write.

#include <algorithm>
#include <gtest/gtest.h>
#include <set>

#include "campaign_fixture.h"
#include "campaign_text/campaign_folder.h"
#include "cli_run.h"
#include "fixtures.h"
#include "mapfiles/roster_scan.h"
#include "platform/file_io.h"

namespace bw {
namespace {

using test::CliRun;
using test::RunCliInProcess;

using Snapshot = std::map<std::string, std::vector<std::uint8_t>>;

struct ExportAgainCase {
    const char* name;
    void (*changeGame)(Campaign& campaign);         // the campaign as the second export finds it
    void (*changeText)(const std::string& folder);  // what the user did to the exported text meanwhile
    const char* expected;                           // the output, with "TEXT" for the folder
    std::set<std::string> changedFiles;             // written, made or removed in the folder
};

void PrintTo(const ExportAgainCase& c, std::ostream* out) { *out << c.name; }

void NoChange(Campaign&) {}
void NoTextChange(const std::string&) {}
void MoveAHotspot(Campaign& campaign) { campaign.tables.Hotspots[3].X += 7; }
void ChangeTwoBriefings(Campaign& campaign) {
    StoreFixedText("Another briefing", campaign.maps[2].records.Text.AxisBriefing);
    StoreFixedText("Yet another one", campaign.maps[5].records.Text.AlliedBriefing);
}
void MoveAHotspotAndRenameALocation(Campaign& campaign) {
    MoveAHotspot(campaign);
    StoreFixedText("Somewhere else", campaign.maps[0].records.Locations[0].Name);
}
void EditAMapTextByHand(const std::string& folder) {
    test::ReplaceInFile(JoinPath(JoinPath(folder, "maps"), "Ashford.btd.json"),
                        "\"baseFileName\": \"Ashford\"", "\"baseFileName\": \"Ash\"");
}
// The text of a map file that an earlier roster listed.
void LeaveTheTextOfAnOldMap(const std::string& folder) {
    const std::string maps = JoinPath(folder, "maps");
    test::WriteText(JoinPath(maps, "Gone.btd.json"), test::ReadText(JoinPath(maps, "Ashford.btd.json")));
}

std::set<std::string> ChangedFiles(const Snapshot& before, const Snapshot& after) {
    std::set<std::string> changed;
    for (const auto& [name, bytes] : before) {
        auto found = after.find(name);
        if (found == after.end() || found->second != bytes) changed.insert(name);
    }
    for (const auto& [name, bytes] : after) {
        if (before.count(name) == 0) changed.insert(name);
    }
    std::set<std::string> named;  // with / between folders on every platform
    for (std::string name : changed) {
        std::replace(name.begin(), name.end(), '\\', '/');
        named.insert(name);
    }
    return named;
}

std::string WithFolder(std::string text, const std::string& folder) {
    for (std::size_t at = text.find("TEXT"); at != std::string::npos;
         at = text.find("TEXT", at + folder.size())) {
        text.replace(at, 4, folder);
    }
    return text;
}

class ExportAgain : public ::testing::TestWithParam<ExportAgainCase> {};

TEST_P(ExportAgain, SaysWhatItWroteOrThatNothingNeededWriting) {
    const std::string root = test::FreshFolder();
    const std::string game = JoinPath(root, "game");
    const std::string exe = JoinPath(game, "CC4.EXE");
    const std::string text = JoinPath(root, "text");
    Campaign campaign = BuildDemoCampaign();
    ASSERT_TRUE(WriteCampaign(campaign, game).ok());
    const CliRun first = RunCliInProcess({"export", exe, "--out", text});
    ASSERT_EQ(first.status, 0) << first.err;
    EXPECT_EQ(first.out, "Wrote campaign.json and 12 map files into " + text + "\n");

    GetParam().changeGame(campaign);
    ASSERT_TRUE(WriteCampaign(campaign, game).ok());
    GetParam().changeText(text);
    const Snapshot before = test::SnapshotFolder(text);
    const CliRun again = RunCliInProcess({"export", exe, "--out", text});
    ASSERT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(again.out, WithFolder(GetParam().expected, text));
    EXPECT_EQ(again.err, "");
    EXPECT_EQ(ChangedFiles(before, test::SnapshotFolder(text)), GetParam().changedFiles);
}

// Where the file system tells no letter case apart (Windows), the text written for a map file renamed
// only in case is the text of its old name: it must end up under the new name, not be removed as
// the text of a map that is gone.
TEST(ExportAgainAfterARename, AMapFileRenamedOnlyInLetterCaseKeepsItsTextUnderTheNewName) {
    const std::string root = test::FreshFolder();
    const std::string game = JoinPath(root, "game");
    const std::string exe = JoinPath(game, "CC4.EXE");
    const std::string text = JoinPath(root, "text");
    ASSERT_TRUE(WriteCampaign(BuildDemoCampaign(), game).ok());
    ASSERT_EQ(RunCliInProcess({"export", exe, "--out", text}).status, 0);
    const std::string maps = JoinPath(game, kMapsFolderName);
    // By way of another name: a rename to the same name in another case may do nothing there.
    ASSERT_TRUE(RenameFile(JoinPath(maps, "Ashford.btd"), JoinPath(maps, "renaming")).ok());
    ASSERT_TRUE(RenameFile(JoinPath(maps, "renaming"), JoinPath(maps, "ASHFORD.btd")).ok());

    const CliRun again = RunCliInProcess({"export", exe, "--out", text});
    ASSERT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(again.err, "");
    Result<std::vector<FolderEntry>> listed = ListFolder(JoinPath(text, "maps"), nullptr);
    ASSERT_TRUE(listed.ok());
    std::vector<std::string> names;
    for (const FolderEntry& entry : *listed) names.push_back(entry.name);
    EXPECT_NE(std::find(names.begin(), names.end(), "ASHFORD.btd.json"), names.end());
    EXPECT_EQ(std::find(names.begin(), names.end(), "Ashford.btd.json"), names.end());
    const CliRun imported = RunCliInProcess({"import", text, "--into", exe, "--yes"});
    EXPECT_EQ(imported.status, 0) << imported.err;
}

// Which texts an export takes for those of maps gone, by what the folder lists after its writes. A file
// system that tells no letter case apart may list a text written under a new spelling by its old one
// (where one name's file cannot be told from the other's, as a FAT driver that gives each spelling its
// own inode number): that text stays. Only where both spellings are listed is the old one another file.
// The tests cannot make such a folder here, so the decision is tested by itself.
TEST(ExportAgainAfterARename, TakesATextListedOnlyUnderAnotherSpellingForTheKeptOne) {
    const struct {
        const char* name;
        std::vector<std::string> present;
        std::set<std::string> kept;
        std::vector<std::string> gone;
    } cases[] = {
        {"a map gone", {"Ashford.btd.json", "Gone.btd.json"}, {"Ashford.btd.json"}, {"Gone.btd.json"}},
        {"both spellings listed",
         {"LARKHILL.btd.json", "Larkhill.btd.json"},
         {"LARKHILL.btd.json"},
         {"Larkhill.btd.json"}},
        {"the old spelling listed only", {"Larkhill.btd.json"}, {"LARKHILL.btd.json"}, {}},
        {"the old spelling listed only, beside a map gone",
         {"Gone.btd.json", "Larkhill.btd.json"},
         {"LARKHILL.btd.json"},
         {"Gone.btd.json"}},
        {"the new spelling listed only", {"LARKHILL.btd.json"}, {"LARKHILL.btd.json"}, {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TextsOfMapsGone(c.present, c.kept), c.gone) << c.name;
    }
}

const ExportAgainCase kExportAgainCases[] = {
    {"NothingChanged",
     NoChange,
     NoTextChange,
     "Nothing to write: the files in TEXT already hold the campaign.\n",
     {}},
    {"AHotspotMoved", MoveAHotspot, NoTextChange, "Wrote campaign.json into TEXT\n", {"campaign.json"}},
    {"TwoBriefingsChanged",
     ChangeTwoBriefings,
     NoTextChange,
     "Wrote 2 map files into TEXT\n",
     {"maps/Carrow.btd.json", "maps/Fenwick.btd.json"}},
    {"AHotspotAndAVictoryLocationChanged",
     MoveAHotspotAndRenameALocation,
     NoTextChange,
     "Wrote campaign.json and 1 map file into TEXT\n",
     {"campaign.json", "maps/Ashford.btd.json"}},
    {"AMapTextEditedByHand",
     NoChange,
     EditAMapTextByHand,
     "Wrote 1 map file into TEXT\n",
     {"maps/Ashford.btd.json"}},
    {"TheTextOfAMapNoLongerListed",
     NoChange,
     LeaveTheTextOfAnOldMap,
     "Removed maps/Gone.btd.json from TEXT: its map file is not in the roster\n",
     {"maps/Gone.btd.json"}},
};

INSTANTIATE_TEST_SUITE_P(Edits, ExportAgain, ::testing::ValuesIn(kExportAgainCases),
                         [](const ::testing::TestParamInfo<ExportAgainCase>& c) {
                             return std::string(c.param.name);
                         });

// An export that cannot give the whole campaign ends with status 2, says why, and leaves the folder of
// the earlier export as it was: no map's text is written or removed for it, the user's edits kept.
struct FailedExportCase {
    const char* name;
    void (*spoil)(const std::string& maps, const std::string& text);  // after the first export
    std::string message;                                              // a part of stderr
};

void PrintTo(const FailedExportCase& c, std::ostream* out) { *out << c.name; }

void CutAMapFileShort(const std::string& maps, const std::string&) {
    std::vector<std::uint8_t> bytes = test::ReadBytes(JoinPath(maps, "Bellmoor.btd"));
    bytes.resize(100);
    test::WriteBytes(JoinPath(maps, "Bellmoor.btd"), bytes);
}
void MoveTheMapsFolderAway(const std::string& maps, const std::string&) {
    ASSERT_TRUE(RenameFile(maps, maps + ".away").ok());
}

#ifndef _WIN32  // where names are UTF-16, such a name names no file
void GiveAMapFileANameThatIsNotUtf8(const std::string& maps, const std::string&) {
    ASSERT_TRUE(RenameFile(JoinPath(maps, "Carrow.btd"), JoinPath(maps, "Carr\xE9w.btd")).ok());
}
// and a colon names a stream
void GiveAMapFileANameWithAColon(const std::string& maps, const std::string&) {
    ASSERT_TRUE(RenameFile(JoinPath(maps, "Carrow.btd"), JoinPath(maps, "Carrow: Old Town.btd")).ok());
}
#endif
void PutAFolderWhereCampaignJsonGoes(const std::string&, const std::string& text) {
    ASSERT_TRUE(RemoveFile(JoinPath(text, "campaign.json")).ok());
    ASSERT_TRUE(CreateFolders(JoinPath(JoinPath(text, "campaign.json"), "x")).ok());
}
void PutAFolderWhereAMapTextGoes(const std::string&, const std::string& text) {
    const std::string larkhill = JoinPath(JoinPath(text, "maps"), "Larkhill.btd.json");
    ASSERT_TRUE(RemoveFile(larkhill).ok());
    ASSERT_TRUE(CreateFolders(JoinPath(larkhill, "x")).ok());
}

class FailedExport : public ::testing::TestWithParam<FailedExportCase> {};

TEST_P(FailedExport, EndsWithStatusTwoAndLeavesTheEarlierTextAsItWas) {
    const std::string root = test::FreshFolder();
    const std::string game = JoinPath(root, "game");
    const std::string exe = JoinPath(game, "CC4.EXE");
    const std::string text = JoinPath(root, "text");
    ASSERT_TRUE(WriteCampaign(BuildDemoCampaign(), game).ok());
    ASSERT_EQ(RunCliInProcess({"export", exe, "--out", text}).status, 0);
    EditAMapTextByHand(text);
    GetParam().spoil(JoinPath(game, kMapsFolderName), text);
    const Snapshot before = test::SnapshotFolder(text);
    const CliRun again = RunCliInProcess({"export", exe, "--out", text});
    EXPECT_EQ(again.status, 2) << again.out << again.err;
    EXPECT_EQ(again.out, "");
    EXPECT_NE(again.err.find(GetParam().message), std::string::npos) << again.err;
    EXPECT_EQ(ChangedFiles(before, test::SnapshotFolder(text)), std::set<std::string>{});
}

const FailedExportCase kFailedExportCases[] = {
    {"AMapFileTooShortToRead", CutAMapFileShort,
     "can be read (see the warnings above), so their text cannot be written; nothing was written"},
    {"NoMapsFolder", MoveTheMapsFolderAway,
     "can be read (see the warnings above), so their text cannot be written; nothing was written"},
#ifndef _WIN32
    {"AMapFileNameNotUtf8", GiveAMapFileANameThatIsNotUtf8,
     "campaign.json: the name of the map file Carr\xE9w.btd is not valid UTF-8, so the roster cannot list "
     "it; nothing was written"},
    {"AMapFileNameWithAColon", GiveAMapFileANameWithAColon,
     "campaign.json: the map file name \"Carrow: Old Town.btd\" contains \":\", which Windows does not allow "
     "in file names; nothing was written"},
#endif
    {"AFolderWhereCampaignJsonGoes", PutAFolderWhereCampaignJsonGoes,
     "campaign.json: it is not a regular file but a folder; nothing was written"},
    {"AFolderWhereAMapTextGoes", PutAFolderWhereAMapTextGoes,
     "Larkhill.btd.json: it is not a regular file but a folder; nothing was written"},
};

INSTANTIATE_TEST_SUITE_P(Spoiled, FailedExport, ::testing::ValuesIn(kFailedExportCases),
                         [](const ::testing::TestParamInfo<FailedExportCase>& c) {
                             return std::string(c.param.name);
                         });

// A write that fails midway (a full disk) says which text files were written, and removed, before it,
// as demo does.
TEST(ExportThatFailsMidway, NamesTheTextFilesWrittenBeforeIt) {
    const struct {
        const char* failing;   // the file whose write fails
        bool aTextOfAMapGone;  // the folder holds the text of a map that is not in the roster
        std::string said;      // what ends the message, after the reason
        std::string alsoSaid;  // a part of it
    } cases[] = {
        {"Ashford.btd.json", false, "\n", ""},
        {"Carrow.btd.json", false, "; written before it: maps/Ashford.btd.json and maps/Bellmoor.btd.json\n",
         ""},
        {kCampaignFileName, true, "; removed before it: maps/Gone.btd.json\n",
         "; written before it: maps/Ashford.btd.json, maps/Bellmoor.btd.json, "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.failing);
        const std::string root = test::FreshFolder(std::to_string(&c - cases));
        const std::string exe = JoinPath(JoinPath(root, "game"), "CC4.EXE");
        const std::string text = JoinPath(root, "text");
        const std::string maps = JoinPath(text, "maps");
        ASSERT_TRUE(WriteCampaign(BuildDemoCampaign(), JoinPath(root, "game")).ok());
        if (c.aTextOfAMapGone) {
            ASSERT_TRUE(CreateFolders(maps).ok());
            const std::string gone = std::string(R"({"format": ")") + kCampaignFormat + "\"}\n";
            test::WriteBytes(JoinPath(maps, "Gone.btd.json"),
                             std::vector<std::uint8_t>(gone.begin(), gone.end()));
        }
        CliRun run;
        {
            const test::FileFaultInjector full(FileOp::Write, 1, c.failing,
                                               {InjectedFault::Kind::Partial, 10});
            run = RunCliInProcess({"export", exe, "--out", text});
            ASSERT_TRUE(full.Fired());
        }
        EXPECT_EQ(run.status, 2);
        const std::string failed =
            "error: " + JoinPath(c.failing == kCampaignFileName ? text : maps, c.failing) + ": ";
        EXPECT_TRUE(run.err.starts_with(failed)) << run.err;
        EXPECT_TRUE(run.err.ends_with(c.said)) << run.err;
        EXPECT_NE(run.err.find(c.alsoSaid), std::string::npos) << run.err;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    }
}

}  // namespace
}  // namespace bw
