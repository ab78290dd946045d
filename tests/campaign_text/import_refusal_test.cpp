// SPDX-License-Identifier: GPL-3.0-or-later
// Import refuses a text it cannot bring back exactly, says where and why, and then writes nothing.

#include <gtest/gtest.h>

#include "campaign_fixture.h"
#include "cli_run.h"
#include "fixtures.h"

namespace bw {
namespace {

using test::CliRun;
using test::RunCliInProcess;

// The demo campaign and its exported text, side by side.
class ImportGuard : public ::testing::Test {
  protected:
    // Runs before each test and each parameter row, in a fresh folder, so edits made by one never
    // reach another. A fatal failure here keeps the test body from running.
    void SetUp() override {
        root_ = test::FreshFolder();
        game_ = JoinPath(root_, "game");
        ASSERT_TRUE(WriteCampaign(BuildDemoCampaign(), game_).ok());
        exe_ = JoinPath(game_, "CC4.EXE");
        text_ = JoinPath(root_, "text");
        ASSERT_EQ(RunCliInProcess({"export", exe_, "--out", text_}).status, 0);
        // Taken after the export, so a later difference can come from nothing but the test's own
        // steps and the import.
        before_ = test::SnapshotFolder(game_);
    }
    // Puts campaign.json at the top of the text folder and every other name in its maps folder:
    // "Ashford.btd.json" becomes maps/Ashford.btd.json there. It only builds the path, so it also
    // serves for files a test is about to create.
    std::string TextFile(const std::string& name) const {
        return name == "campaign.json" ? JoinPath(text_, name) : JoinPath(JoinPath(text_, "maps"), name);
    }
    // Imports with --yes and expects a refusal that leaves every file of the game as it was.
    void ExpectRefused(const std::string& message, int status = 1) {
        // With --yes the import has no question to ask, so a refusal must come from the text or
        // the game and not from a missing answer.
        const CliRun run = RunCliInProcess({"import", text_, "--into", exe_, "--yes"});
        EXPECT_EQ(run.status, status) << run.err;
        EXPECT_NE(run.err.find(message), std::string::npos) << "expected: " << message << "\nstderr:\n"
                                                            << run.err;
        // Only status 1, a refusal, is expected to carry this closing line; for another status the
        // message alone is looked for.
        if (status == 1) {
            EXPECT_NE(run.err.find("Nothing was written."), std::string::npos) << run.err;
        }
        EXPECT_EQ(test::SnapshotFolder(game_), before_);
    }

    std::string root_;
    std::string game_;
    std::string exe_;
    std::string text_;
    // The state the game must still have after a refused import. A test that changes the game
    // folder itself has to take this snapshot again before it imports.
    std::map<std::string, std::vector<std::uint8_t>> before_;
};

// One row of the refusal table: in file, from is replaced by to, and message must then appear in
// the error output. The name becomes part of the test's name, so it must be unique and hold only
// letters, digits and underscores.
struct TextEdit {
    const char* name;
    const char* file;  // "campaign.json", or a map text of the maps folder
    std::string from;
    std::string to;
    std::string message;
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name for the parameter;
// without it a failure would show the struct's raw bytes.
void PrintTo(const TextEdit& edit, std::ostream* out) { *out << edit.name; }

// The fixture already derives from Test, so the parameter comes in through WithParamInterface;
// TestWithParam would bring in a second Test base.
class ImportRefusal : public ImportGuard, public ::testing::WithParamInterface<TextEdit> {};

// Makes one edit to an otherwise good export, so the expected message can only stem from that
// edit.
TEST_P(ImportRefusal, NamesTheFileThePathAndTheProblemAndWritesNothing) {
    test::ReplaceInFile(TextFile(GetParam().file), GetParam().from, GetParam().to);
    ExpectRefused(GetParam().message);
}

// The hotspot of maps[1] as the export spells it. The replacements look for this exact text, so a
// change to the demo campaign or to the export's spacing must be followed here. The strings from
// here on must stay above kRefusedEdits, which copies them: within one source file, such globals
// are initialised in the order they are written.
const std::string kHotspot1 = R"("hotspot": {"x": 305, "y": 115})";
// The brackets balance, so the nesting depth is the only thing wrong with this value.
const std::string kDeepArrays = std::string(50000, '[') + std::string(50000, ']');
// Builds the path of a deeply nested element: "[0]" with count 2 gives "[0][0]", and a count of 0
// gives an empty string.
std::string RepeatedSteps(const std::string& step, int count) {
    std::string steps;
    for (int i = 0; i < count; ++i) steps += step;
    return steps;
}
// The name of victoryLocations[3] in Ashford's text, which is why the messages of these rows point
// there.
const std::string kOldMill = R"("name": "Old mill")";

// Range rows sit one past a limit: 256 for a byte, 43 where 42 is the last map. "Old mill by the
// long weir" is 25 bytes for a field of 20. In NestedTooDeeply the root object is level 1 and the
// array at $.version level 2, so 63 further steps reach level 65, the first beyond 64. NotJson
// stops its message before the parser's own words. LinkWithoutItsWayBack is readable text: it
// drops the link from map 1 to map 0 while 0 still links to 1, so the campaign check refuses it.
const TextEdit kRefusedEdits[] = {
    {"NameTooLong", "Ashford.btd.json", kOldMill, R"("name": "Old mill by the long weir")",
     "maps/Ashford.btd.json: $.victoryLocations[3].name: the text takes 25 bytes, and its field holds 20"},
    {"CharacterOutsideTheEightBitSet", "Ashford.btd.json", kOldMill, "\"name\": \"Old mill \u2603\"",
     "maps/Ashford.btd.json: $.victoryLocations[3].name: the character \"\u2603\" (U+2603) cannot be stored "
     "in "
     "the game's character set"},
    {"BaseFileNameTooLong", "Ashford.btd.json", R"("baseFileName": "Ashford")",
     R"("baseFileName": "Ashford123")",
     "maps/Ashford.btd.json: $.baseFileName: the text takes 10 bytes, and its field holds 9"},
    {"BriefingTooLong", "Ashford.btd.json", R"("Clear the village and take the church.")",
     "\"" + std::string(4000, 'a') + "\"",
     "maps/Ashford.btd.json: $.alliedBriefing: the text takes 4128 bytes, and its field holds 4096"},
    {"BriefingLineOutsideTheEightBitSet", "Ashford.btd.json", R"("Clear the village and take the church.")",
     "\"Clear the village \u2603\"",
     "maps/Ashford.btd.json: $.alliedBriefing[2]: the character \"\u2603\" (U+2603) cannot be stored in the "
     "game's character set"},
    {"TileBeyondAByte", "Ashford.btd.json", R"("x": 62, "y": 30)", R"("x": 256, "y": 30)",
     "maps/Ashford.btd.json: $.victoryLocations[0].x: the value 256 is out of range (0 to 255)"},
    {"NegativeDestination", "Ashford.btd.json", R"("destination": 254)", R"("destination": -1)",
     "maps/Ashford.btd.json: $.victoryLocations[2].destination: the value -1 is out of range (0 to 255)"},
    {"UnknownTypeName", "Ashford.btd.json", R"("type": "Minor Objective")", R"("type": "Minor objective")",
     "maps/Ashford.btd.json: $.victoryLocations[3].type: unknown type \"Minor objective\"; expected one of "
     "\"NONE\", \"Exit Location\", \"Minor Objective\", \"Major Objective\" or a type code"},
    {"TypeCodeBeyondInt32", "Ashford.btd.json", R"("type": "Minor Objective")", R"("type": -2147483649)",
     "maps/Ashford.btd.json: $.victoryLocations[3].type: the value -2147483649 is out of range (-2147483648 "
     "to "
     "2147483647)"},
    {"LocationMissing", "Ashford.btd.json",
     ",\n    {\"name\": \"\", \"x\": 0, \"y\": 0, \"type\": \"NONE\", \"destination\": 0}\n  ]", "\n  ]",
     "maps/Ashford.btd.json: $.victoryLocations: expected 10 elements, found 9"},
    {"HotspotBeyondInt32", "campaign.json", kHotspot1, R"("hotspot": {"x": 2147483648, "y": 115})",
     "campaign.json: $.maps[1].hotspot.x: the value 2147483648 is out of range (-2147483648 to 2147483647)"},
    {"NotAWholeNumber", "campaign.json", kHotspot1, R"("hotspot": {"x": 305.5, "y": 115})",
     "campaign.json: $.maps[1].hotspot.x: expected a whole number, found 305.5"},
    {"TextForANumber", "campaign.json", kHotspot1, R"("hotspot": {"x": "305", "y": 115})",
     "campaign.json: $.maps[1].hotspot.x: expected a whole number"},
    {"MissingKey", "campaign.json", kHotspot1, R"("hotspot": {"x": 305})",
     "campaign.json: $.maps[1].hotspot: missing key \"y\""},
    {"UnknownKey", "campaign.json", kHotspot1, R"("hotspot": {"x": 305, "y": 115, "z": 0})",
     "campaign.json: $.maps[1].hotspot: unknown key \"z\""},
    {"ConnectionToNoMap", "campaign.json", R"({"to": 0, "arrow": 2})", R"({"to": 43, "arrow": 2})",
     "campaign.json: $.maps[1].connections[0].to: the value 43 is out of range (0 to 42)"},
    {"ConnectionGivenTwice", "campaign.json", R"({"to": 2, "arrow": 3})", R"({"to": 0, "arrow": 3})",
     "campaign.json: $.maps[1].connections[1].to: a second connection to map 0"},
    {"ArrowMinusOne", "campaign.json", R"({"to": 0, "arrow": 2})", R"({"to": 0, "arrow": -1})",
     "campaign.json: $.maps[1].connections[0].arrow: -1 stands for no connection; leave the connection out "
     "instead"},
    {"MapMovedByItsIndex", "campaign.json", "\"index\": 1,\n      \"tile\"", "\"index\": 2,\n      \"tile\"",
     "campaign.json: $.maps[1].index: expected 1, the element's position"},
    {"OtherFormat", "campaign.json", R"("format": "brindlewick-campaign")", R"("format": "something-else")",
     "campaign.json: $.format: expected \"brindlewick-campaign\""},
    {"LaterVersion", "campaign.json", R"("version": 1)", R"("version": 2)",
     "campaign.json: $.version: version 2 is not one this program reads (it reads 1)"},
    {"KeyGivenTwice", "campaign.json", "\"hotspot\": {\"x\": 305, \"y\": 115},",
     "\"hotspot\": {\"x\": 305, \"y\": 115},\n      \"hotspot\": {\"x\": 1, \"y\": 115},",
     "campaign.json: $.maps[1]: the key \"hotspot\" is given more than once"},
    {"KeyGivenTwiceInALine", "Ashford.btd.json", R"("name": "Old mill", "x": 20)",
     R"("name": "Old mill", "x": 20, "x": 21)",
     "maps/Ashford.btd.json: $.victoryLocations[3]: the key \"x\" is given more than once"},
    {"NumberBeyondAnyType", "campaign.json", kHotspot1, R"("hotspot": {"x": 1e999, "y": 115})",
     "campaign.json: $: not valid JSON: number overflow parsing '1e999'"},
    {"NestedTooDeeply", "campaign.json", R"("version": 1)", "\"version\": " + kDeepArrays,
     "campaign.json: $.version" + RepeatedSteps("[0]", 63) + ": nested too deeply (more than 64 levels)"},
    {"NotJson", "campaign.json", R"("roster": [)", R"("roster": [,)", "campaign.json: $: not valid JSON: "},
    {"RosterIndexDiffersFromTheMapFile", "Bellmoor.btd.json", R"("mapIndex": 1)", R"("mapIndex": 5)",
     "maps/Bellmoor.btd.json: $.header.mapIndex: the map index 5 differs from the roster's \"001 "
     "Bellmoor.btd\" "
     "in campaign.json; change both"},
    {"RosterTextWithoutItsIndex", "campaign.json", R"("001 Bellmoor.btd")", R"("Bellmoor.btd")",
     "campaign.json: $.roster[1]: expected the map's index in three digits, a blank and its file name"},
    {"RosterNameOutsideTheMapsFolder", "campaign.json", R"("001 Bellmoor.btd")", R"("001 ../Bellmoor.btd")",
     "campaign.json: $.roster[1]: the map file name \"../Bellmoor.btd\" names a file outside the Maps "
     "folder"},
    {"RosterNameThatIsNoMapFile", "campaign.json", R"("001 Bellmoor.btd")", R"("001 Bellmoor.txt")",
     "campaign.json: $.roster[1]: the map file name \"Bellmoor.txt\" does not end in .btd, so the game would "
     "not read it"},
    {"BaseFileNameOfADevice", "Ashford.btd.json", R"("baseFileName": "Ashford")", R"("baseFileName": "con")",
     "maps/Ashford.btd.json: $.baseFileName: the Base File Name \"con\" cannot be used: \"con\" is the name "
     "of a "
     "device on Windows, not of a file."},
    {"BaseFileNameWithAFolder", "Ashford.btd.json", R"("baseFileName": "Ashford")",
     R"("baseFileName": "..\\x")",
     "maps/Ashford.btd.json: $.baseFileName: the Base File Name \"..\\x\" cannot be used: it contains "
     "\"\\\", a "
     "folder separator, so the file would not be in the Maps folder."},
    {"LinkWithoutItsWayBack", "campaign.json", "        {\"to\": 0, \"arrow\": 2},\n", "",
     "error: the campaign does not pass the check:\nNo reciprocating STRARROW defined for link from 0 to map "
     "1"},
};

INSTANTIATE_TEST_SUITE_P(Edits, ImportRefusal, ::testing::ValuesIn(kRefusedEdits),
                         [](const ::testing::TestParamInfo<TextEdit>& edit) {
                             // Names each test after its row; by default GoogleTest would number
                             // them, and inserting a row would shift the numbers.
                             return std::string(edit.param.name);
                         });

// Puts one mistake in each of three files. The expected text is a single string, so it also fixes
// the order, campaign.json first and then the maps, with no other line in between.
TEST_F(ImportGuard, EveryProblemOfEveryFileIsToldInOneRun) {
    test::ReplaceInFile(TextFile("campaign.json"), kHotspot1, R"("hotspot": {"x": 305})");
    test::ReplaceInFile(TextFile("Carrow.btd.json"), R"("baseFileName": "Carrow")", R"("baseFileName": 7)");
    // 300 does not fit the index's range of 0 to 255, so it is reported as out of range.
    test::ReplaceInFile(TextFile("Dunmere.btd.json"), R"("mapIndex": 3)", R"("mapIndex": 300)");
    ExpectRefused(
        "campaign.json: $.maps[1].hotspot: missing key \"y\"\n"
        "maps/Carrow.btd.json: $.baseFileName: expected a text\n"
        "maps/Dunmere.btd.json: $.header.mapIndex: the value 300 is out of range (0 to 255)\n");
}

// Without a roster to match them to, every map text is still read for its own problems; a file that
// does not carry the campaign's format is none and is left out, as a roster would leave it.
TEST_F(ImportGuard, WhereCampaignJsonIsRefusedTheMapTextsAreToldAndAForeignFileIsNot) {
    // The missing "y" makes campaign.json unusable, which leaves the import without a roster.
    test::ReplaceInFile(TextFile("campaign.json"), kHotspot1, R"("hotspot": {"x": 305})");
    // Dropping the comma after the value makes this map text invalid JSON.
    test::ReplaceInFile(TextFile("Carrow.btd.json"), R"("baseFileName": "Carrow",)",
                        R"("baseFileName": "Carrow")");
    // Valid JSON without a "format" key, which marks it as a foreign file.
    test::WriteText(TextFile("notes.json"), R"({"note": "todo"})");
    const CliRun run = RunCliInProcess({"import", text_, "--into", exe_, "--yes"});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("campaign.json: $.maps[1].hotspot: missing key \"y\"\n"
                           "maps/Carrow.btd.json: $: not valid JSON: "),
              std::string::npos)
        << run.err;
    // The "$" matters: a problem line has a path after the file name, while the note expected
    // below also names maps/notes.json and would match a shorter search.
    EXPECT_EQ(run.err.find("maps/notes.json: $"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("note: maps/notes.json is left out"), std::string::npos) << run.err;
    EXPECT_EQ(test::SnapshotFolder(game_), before_);
}

TEST_F(ImportGuard, AMapFileOfTheRosterWithoutItsTextIsRefused) {
    // Ashford stays in the roster as entry 0, so the roster now names a map without a text.
    ASSERT_TRUE(RemoveFile(TextFile("Ashford.btd.json")).ok());
    ExpectRefused("campaign.json: $.roster[0]: the map file Ashford.btd has no maps/Ashford.btd.json");
}

TEST_F(ImportGuard, AMapTextTheRosterDoesNotListIsRefused) {
    // A copy of a good map text carries the campaign's format, so it is not passed over with a
    // note as a foreign file is; its absence from the roster is its one fault.
    test::WriteText(TextFile("Extra.btd.json"), test::ReadText(TextFile("Ashford.btd.json")));
    ExpectRefused("maps/Extra.btd.json: $: this map file is not in the roster of campaign.json");
}

// Here the surplus is a map file in the game's own Maps folder, not a text. --no-check skips the
// campaign check, which shows that this refusal does not depend on it.
TEST_F(ImportGuard, AMapFileTheCampaignDoesNotListIsRefusedEvenWithoutTheCheck) {
    const std::string extra = JoinPath(JoinPath(game_, "Maps"), "Extra.btd");
    test::WriteBytes(extra, test::ReadBytes(JoinPath(JoinPath(game_, "Maps"), "Ashford.btd")));
    // The extra map file was added after SetUp took its snapshot, so the state to compare with is
    // taken anew.
    before_ = test::SnapshotFolder(game_);
    // Gives the import a real change to write; otherwise an untouched game would prove nothing.
    test::ReplaceInFile(TextFile("campaign.json"), kHotspot1, R"("hotspot": {"x": 306, "y": 115})");
    const CliRun run = RunCliInProcess({"import", text_, "--into", exe_, "--yes", "--no-check"});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(
        run.err.find(extra + " is a map file that the campaign does not list; the import removes no file"),
        std::string::npos)
        << run.err;
    EXPECT_EQ(test::SnapshotFolder(game_), before_);
}

// One way for the Maps folder to be missing. The expected error is put together from lead, the
// full path of folder, and why.
struct MissingMapsCase {
    const char* name;
    const char* into;    // under the fixture's root, folders parted by '/'
    const char* maps;    // --maps, the same way; nullptr for none
    const char* lead;    // what the error says before the folder it names
    const char* folder;  // that folder, the same way
    const char* why;     // what it says after it
};

void PrintTo(const MissingMapsCase& c, std::ostream* out) { *out << c.name; }

// A path under root given with '/' between its parts, as this system writes it.
std::string Under(const std::string& path, const std::string& root) {
    // The arguments run opposite to JoinPath's: the path comes first and the root second.
    std::string joined = root;
    std::size_t start = 0;
    // Each pass joins the part before the next slash. For "game/Maps/Ashford.btd" the loop takes
    // "game" and "Maps" and leaves start at "Ashford.btd".
    for (std::size_t slash = path.find('/'); slash != std::string::npos; slash = path.find('/', start)) {
        joined = JoinPath(joined, path.substr(start, slash - start));
        start = slash + 1;
    }
    // Adds what follows the last slash, or the whole path where there is none, as with "bare".
    return JoinPath(joined, path.substr(start));
}

class ImportWithoutMapsFolder : public ImportGuard, public ::testing::WithParamInterface<MissingMapsCase> {};

// Map files made from the text alone would lack the battle data after their records: a Maps folder
// that is not there is refused before anything is written, and not made.
TEST_P(ImportWithoutMapsFolder, IsRefusedWithStatusTwoAndMakesNoFolder) {
    const MissingMapsCase& c = GetParam();
    // A folder holding a copy of the executable and no Maps folder beside it. It is made for every
    // row, though only NoneBesideTheExecutable imports into it.
    ASSERT_TRUE(CreateFolders(Under("bare", root_)).ok());
    test::WriteBytes(Under("bare/CC4.EXE", root_), test::ReadBytes(exe_));
    // Covers the whole root and not just game_, since an import into bare could leave files
    // outside the game folder.
    const auto before = test::SnapshotFolder(root_);
    std::vector<std::string> args = {"import", text_, "--into", Under(c.into, root_), "--yes"};
    // Without --maps the import has to look for the folder beside the executable, which is the
    // case a nullptr row tests.
    if (c.maps != nullptr) args.insert(args.end(), {"--maps", Under(c.maps, root_)});
    const CliRun run = RunCliInProcess(args);
    EXPECT_EQ(run.status, 2) << run.err;
    // Compares the entire error output, so an extra line fails too. For the last row it begins
    // "error: no Maps folder was found in ", then the path of bare, then the colon, as why is
    // empty there.
    EXPECT_EQ(run.err, std::string("error: ") + c.lead + Under(c.folder, root_) + c.why +
                           ": the map files are written into an existing Maps folder (make it first to start "
                           "a campaign there); nothing was written\n");
    // The list of files to be written goes to standard output, so an empty one shows that the
    // refusal came before it.
    EXPECT_EQ(run.out, "");
    // Comparing inside EXPECT_TRUE makes a failure print the short message in place of the bytes
    // of every file.
    EXPECT_TRUE(test::SnapshotFolder(root_) == before) << "a file was written";
    // Looks for the folder directly, at the path given or at the default place beside the
    // executable. In the GivenAndAFile row the path is a file and must not have become a folder.
    EXPECT_FALSE(IsFolder(Under(c.maps != nullptr ? c.maps : "bare/Maps", root_))) << "the folder was made";
}

// The first two rows pass --maps and differ in the reason given, a path that does not exist and
// one that is a file; the third passes none.
const MissingMapsCase kMissingMapsFolders[] = {
    {"GivenAndNotThere", "game/CC4.EXE", "game/Mapz", "the Maps folder ", "game/Mapz", " does not exist"},
    {"GivenAndAFile", "game/CC4.EXE", "game/Maps/Ashford.btd", "the Maps folder ", "game/Maps/Ashford.btd",
     " is not a folder"},
    {"NoneBesideTheExecutable", "bare/CC4.EXE", nullptr, "no Maps folder was found in ", "bare", ""},
};

INSTANTIATE_TEST_SUITE_P(Folders, ImportWithoutMapsFolder, ::testing::ValuesIn(kMissingMapsFolders),
                         [](const ::testing::TestParamInfo<MissingMapsCase>& c) {
                             return std::string(c.param.name);
                         });

TEST_F(ImportGuard, WithoutATerminalOrYesNothingIsWritten) {
    // A valid edit, so the missing consent is the only thing that can stop the import.
    test::ReplaceInFile(TextFile("campaign.json"), kHotspot1, R"("hotspot": {"x": 306, "y": 115})");
    const CliRun run = RunCliInProcess({"import", text_, "--into", exe_});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("no terminal to ask whether to write; use --yes to write"), std::string::npos);
    EXPECT_EQ(test::SnapshotFolder(game_), before_);
}

TEST_F(ImportGuard, TheAnswerAtTheTerminalDecides) {
    test::ReplaceInFile(TextFile("campaign.json"), kHotspot1, R"("hotspot": {"x": 306, "y": 115})");
    // The second argument is what is typed, and true makes the run act as if at a terminal.
    const CliRun no = RunCliInProcess({"import", text_, "--into", exe_}, "n\n", true);
    EXPECT_EQ(no.status, 1);
    // Just the tables are listed, because the hotspot lives there and no map text was edited. The
    // list goes to standard output and the question to standard error.
    EXPECT_EQ(no.out, "The import writes:\n  tables of " + exe_ + "\n");
    // rfind with position 0 can match only at the start, so the error output must begin with the
    // question.
    EXPECT_EQ(no.err.rfind("Write 1 file? [y/N] ", 0), 0u) << no.err;
    EXPECT_EQ(test::SnapshotFolder(game_), before_);
    // The same edited text serves again: the refused run left the game as it was, so the change is
    // still to be made.
    const CliRun yes = RunCliInProcess({"import", text_, "--into", exe_}, "y\n", true);
    EXPECT_EQ(yes.status, 0) << yes.err;
    EXPECT_NE(test::SnapshotFolder(game_), before_);
}

// Tells the exit statuses apart: 64 for a wrong command line and 2 for a file that cannot be read,
// against 1 for a refused text.
TEST_F(ImportGuard, WrongUsageAndMissingFilesHaveTheirOwnExitStatus) {
    EXPECT_EQ(RunCliInProcess({"import", text_, "--into", JoinPath(game_, "tables.dat"), "--yes"}).status,
              64);
    EXPECT_EQ(RunCliInProcess({"import", text_, "--yes"}).status, 64);  // --into is required
    const CliRun missing = RunCliInProcess({"import", JoinPath(root_, "nowhere"), "--into", exe_, "--yes"});
    EXPECT_EQ(missing.status, 2);
    EXPECT_NE(missing.err.find("campaign.json"), std::string::npos) << missing.err;
    // One comparison at the end covers all three runs, as none of them may write.
    EXPECT_EQ(test::SnapshotFolder(game_), before_);
}

}  // namespace
}  // namespace bw
