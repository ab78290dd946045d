// SPDX-License-Identifier: GPL-3.0-or-later
// Export and import agree on which Maps folders a campaign's text can carry: a layout that export
// writes out, import takes back; one export refuses, import refuses too, for the same reason. They
// agree as well on which files of the text's maps folder are map files' texts.

#include <gtest/gtest.h>

#include "campaign_fixture.h"
#include "campaign_text/campaign_folder.h"
#include "cli_run.h"
#include "fixtures.h"
#include "mapfiles/roster_scan.h"

namespace bw {
namespace {

using test::CliRun;
using test::RunCliInProcess;

struct LayoutCase {
    const char* name;
    Campaign (*make)();
    int exportStatus;
    int importStatus;
    std::string reason;  // in stderr of both ends ("" when both take the layout)
};

void PrintTo(const LayoutCase& c, std::ostream* out) { *out << c.name; }

// A further map file of the demo campaign, a copy of its first map under another name and index.
CampaignMap AnotherMap(const Campaign& campaign, const std::string& fileName, int index) {
    CampaignMap map = campaign.maps[0];
    map.fileName = fileName;
    map.records.Header.MapIndex = static_cast<std::uint8_t>(index);
    return map;
}

// 44 map files: the scan uses the first 43 by name, and leaves the last, Zz43.btd, out.
Campaign MoreMapFilesThanTheGameUses() {
    Campaign campaign = BuildDemoCampaign();
    for (int m = static_cast<int>(campaign.maps.size()); m <= kMapCount; ++m) {
        campaign.maps.push_back(AnotherMap(campaign, "Zz" + std::to_string(m) + ".btd", m));
    }
    return campaign;
}

Campaign TwoNamesDifferingOnlyInLetterCase() {
    Campaign campaign = BuildDemoCampaign();
    campaign.maps.push_back(AnotherMap(campaign, "LARKHILL.btd", 12));
    return campaign;
}

#ifndef _WIN32  // where such names name no file of the Maps folder
// A map file whose name holds a character Windows does not allow in file names: its text would
// name another file there (a subfolder, a stream, a device).
template <const char* name>
Campaign AMapFileNamed() {
    Campaign campaign = BuildDemoCampaign();
    campaign.maps.push_back(AnotherMap(campaign, name, 12));
    return campaign;
}
constexpr char kColon[] = "Carrow: Old Town.btd";
constexpr char kBackslash[] = "Carrow\\Old Town.btd";
constexpr char kQuestionMark[] = "Carrow?.btd";
constexpr char kControlCharacter[] = "Carrow\x01.btd";
#endif

class ExportAndImport : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(ExportAndImport, GiveTheSameVerdictOnALayout) {
    const std::string root = test::FreshFolder();
    const std::string game = JoinPath(root, "game");
    const std::string exe = JoinPath(game, "CC4.EXE");
    const Campaign campaign = GetParam().make();
    ASSERT_TRUE(WriteCampaign(campaign, game).ok());
    Result<std::vector<FolderEntry>> listed = ListFolder(JoinPath(game, kMapsFolderName));
    ASSERT_TRUE(listed.ok());
    if (listed->size() != campaign.maps.size()) GTEST_SKIP() << "needs a case-sensitive file system";

    const CliRun exported = RunCliInProcess({"export", exe, "--out", JoinPath(root, "exported")});
    EXPECT_EQ(exported.status, GetParam().exportStatus) << exported.out << exported.err;
    EXPECT_NE(exported.err.find(GetParam().reason), std::string::npos) << exported.err;

    const std::string text = JoinPath(root, "text");
    test::WriteTextOfGame(game, text);
    const auto before = test::SnapshotFolder(game);
    const CliRun imported = RunCliInProcess({"import", text, "--into", exe, "--yes"});
    EXPECT_EQ(imported.status, GetParam().importStatus) << imported.out << imported.err;
    EXPECT_NE(imported.err.find(GetParam().reason), std::string::npos) << imported.err;
    EXPECT_EQ(test::SnapshotFolder(game), before) << "the text is the game's own";
}

const LayoutCase kLayouts[] = {
    {"TheDemo", BuildDemoCampaign, 0, 0, ""},
    {"MoreMapFilesThanTheGameUses", MoreMapFilesThanTheGameUses, 0, 0, "Zz43.btd"},
    {"TwoNamesDifferingOnlyInLetterCase", TwoNamesDifferingOnlyInLetterCase, 2, 1,
     "the map file LARKHILL.btd differs from Larkhill.btd only in letter case, and the game takes such names "
     "for one file"},
#ifndef _WIN32
    {"ANameWithAColon", AMapFileNamed<kColon>, 2, 1,
     "Carrow: Old Town.btd\" contains \":\", which Windows does not allow in file names"},
    {"ANameWithABackslash", AMapFileNamed<kBackslash>, 2, 1,
     "Carrow\\Old Town.btd\" contains \"\\\", which Windows does not allow in file names"},
    {"ANameWithAQuestionMark", AMapFileNamed<kQuestionMark>, 2, 1,
     "Carrow?.btd\" contains \"?\", which Windows does not allow in file names"},
    {"ANameWithAControlCharacter", AMapFileNamed<kControlCharacter>, 2, 1,
     "contains the control character U+0001, which Windows does not allow in file names"},
#endif
};

INSTANTIATE_TEST_SUITE_P(Layouts, ExportAndImport, ::testing::ValuesIn(kLayouts),
                         [](const ::testing::TestParamInfo<LayoutCase>& c) {
                             return std::string(c.param.name);
                         });

struct ForeignFileCase {
    const char* name;
    const char* fileName;  // in the text's maps folder
    const char* content;
};

void PrintTo(const ForeignFileCase& c, std::ostream* out) { *out << c.name; }

class ForeignFileInTheText : public ::testing::TestWithParam<ForeignFileCase> {};

// A file of the maps folder without the campaign's format is no map file's text: export leaves it
// where it is, and import takes the folder all the same, saying what it left out.
TEST_P(ForeignFileInTheText, IsLeftAloneByExportAndLeftOutByImport) {
    const std::string root = test::FreshFolder();
    const std::string game = JoinPath(root, "game");
    const std::string exe = JoinPath(game, "CC4.EXE");
    const std::string text = JoinPath(root, "text");
    ASSERT_TRUE(WriteCampaign(BuildDemoCampaign(), game).ok());
    ASSERT_EQ(RunCliInProcess({"export", exe, "--out", text}).status, 0);
    const std::string foreign = JoinPath(JoinPath(text, "maps"), GetParam().fileName);
    test::WriteText(foreign, GetParam().content);

    const CliRun exported = RunCliInProcess({"export", exe, "--out", text});
    EXPECT_EQ(exported.status, 0) << exported.err;
    EXPECT_EQ(exported.out, "Nothing to write: the files in " + text + " already hold the campaign.\n");
    EXPECT_EQ(test::ReadText(foreign), GetParam().content);

    const auto before = test::SnapshotFolder(game);
    const CliRun imported = RunCliInProcess({"import", text, "--into", exe, "--yes"});
    EXPECT_EQ(imported.status, 0) << imported.err;
    EXPECT_EQ(imported.out, "Nothing to write: the files already hold the campaign.\n");
    EXPECT_EQ(imported.err,
              std::string("note: maps/") + GetParam().fileName +
                  " is left out: it does not carry \"format\": \"brindlewick-campaign\", so it is "
                  "no map file's text\n");
    EXPECT_EQ(test::SnapshotFolder(game), before);
}

const ForeignFileCase kForeignFiles[] = {
    {"AnObjectOfItsOwn", "notes.json", "{\"note\":\"todo\"}"},
    {"NoJsonAtAll", "todo.json", "move the hotspot of Bellmoor\n"},
    {"AnArray", "list.json", "[1, 2, 3]\n"},
    {"AnotherFormatUnderAMapTextsName", "Zebra.btd.json", "{\"format\": \"zebra\", \"version\": 1}\n"},
};

INSTANTIATE_TEST_SUITE_P(Files, ForeignFileInTheText, ::testing::ValuesIn(kForeignFiles),
                         [](const ::testing::TestParamInfo<ForeignFileCase>& c) {
                             return std::string(c.param.name);
                         });

}  // namespace
}  // namespace bw
