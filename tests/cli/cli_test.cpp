// SPDX-License-Identifier: GPL-3.0-or-later
// brindlewick-cli run as a user runs it: a real process on real files, its output and exit status.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "cli_run.h"
#include "fixtures.h"
#include "model/table_blocks.h"

namespace bw {
namespace {

using test::CliRun;
using test::RunCli;
using test::RunCliInProcess;

// Baseline for the check tests: the demo campaign, written out as real files, must exit 0 with
// nothing on either stream. Later tests change a few fields of this same campaign and compare the
// findings, so they hold only while the untouched campaign has none of its own.
TEST(CliCheck, TheDemoCampaignPassesSilently) {
    const std::string folder = test::WriteCampaignFixture(BuildDemoCampaign());
    const CliRun run = RunCli({"check", JoinPath(folder, "CC4.EXE")});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "");
}

// Two edits give three findings. Clearing cell (1, 0) removes the way back from map 1 to map 0,
// which is reported once for the one-way link and once for the exit in Bellmoor that now has no
// arrow; the zero width is the third. The whole output is compared, so wording, order and one
// newline per message are all fixed here.
TEST(CliCheck, PrintsOneMessageALineAndExitsOne) {
    Campaign c = BuildDemoCampaign();
    c.tables.Connections(1, 0) = kNoConnection;
    c.tables.StrArrow[80].Width = 0;
    const std::string folder = test::WriteCampaignFixture(c);
    // The lower-case name shows that check accepts the executable's name in another case. ASSERT
    // stops the test here if the rename fails, as the run below would then have no file to read.
    ASSERT_TRUE(test::RenameForTest(JoinPath(folder, "CC4.EXE"), JoinPath(folder, "cc4.exe")));
    const CliRun run = RunCli({"check", JoinPath(folder, "cc4.exe")});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out,
              "No reciprocating STRARROW defined for link from 0 to map 1\n"
              "No STRARROW defined for BTD link from 001 Bellmoor.btd to map 000 Ashford.btd via VL0\n"
              "Invalid size for STRARROW 80\n");
}

// The folder holds the sound campaign and only the patch carries the bad hotspot, so the finding
// proves that the tables came from the patch and not from the CC4.EXE beside it.
TEST(CliCheck, APatchFileIsCheckedAgainstTheGivenGameFolder) {
    const std::string folder = test::WriteCampaignFixture(BuildDemoCampaign());
    StrategicData data;
    Campaign broken = BuildDemoCampaign();
    broken.tables.Hotspots[2].X = 900;
    AssignTables(data, broken.tables);
    const std::string patch = JoinPath(folder, "Mod.BWP");
    ASSERT_TRUE(WritePatchFile(data, patch).ok());
    const CliRun run = RunCli({"check", patch, "--game-folder", folder});
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_EQ(run.out, "Invalid hotspot coordinates for STRMAP 2\n");
}

TEST(CliCheck, JsonGivesEachFindingWithTheSameKeysInTheSameOrder) {
    Campaign c = BuildDemoCampaign();
    c.tables.Connections(1, 0) = kNoConnection;
    c.tables.StrArrow[80].Width = 0;
    const std::string folder = test::WriteCampaignFixture(c);
    const CliRun run = RunCli({"check", JoinPath(folder, "CC4.EXE"), "--json"});
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_EQ(run.err, "");
    // Compared as text because nlohmann::json sorts object keys when it parses, which would hide a
    // change in their order. Every finding carries all eight keys, with null where one does not
    // apply: the arrow finding has only "arrow" set to 80, and the two link findings have only
    // "arrow" null.
    EXPECT_EQ(
        run.out,
        "["
        "{\"rule\":\"no-arrow-back\",\"message\":\"No reciprocating STRARROW defined for link from 0 to map "
        "1\",\"map\":0,\"mapIndex\":0,\"destination\":1,\"destinationIndex\":1,\"victoryLocation\":0,"
        "\"arrow\":null},"
        "{\"rule\":\"exit-without-arrow\",\"message\":\"No STRARROW defined for BTD link from 001 "
        "Bellmoor.btd to map 000 Ashford.btd via VL0\",\"map\":1,\"mapIndex\":1,\"destination\":0,"
        "\"destinationIndex\":0,\"victoryLocation\":0,\"arrow\":null},"
        "{\"rule\":\"arrow-without-size\",\"message\":\"Invalid size for STRARROW 80\",\"map\":null,"
        "\"mapIndex\":null,\"destination\":null,\"destinationIndex\":null,\"victoryLocation\":null,"
        "\"arrow\":80}"
        "]\n");
    // Parsing shows that the text is also well-formed JSON, with one element for each finding.
    const nlohmann::json j = nlohmann::json::parse(run.out);
    ASSERT_EQ(j.size(), 3u);
}

TEST(CliCheck, JsonOfASoundCampaignIsAnEmptyArrayAndAnUnknownDestinationKeepsItsValue) {
    Campaign c = BuildDemoCampaign();
    const std::string sound = test::WriteCampaignFixture(c, "sound");
    const CliRun passed = RunCli({"check", JoinPath(sound, "CC4.EXE"), "--json"});
    EXPECT_EQ(passed.status, 0) << passed.err;
    EXPECT_EQ(passed.out, "[]\n");

    // Destination 100 belongs to no map of the campaign. The raw value must still reach the
    // output, so that the user can find it in the map file, while destinationIndex has nothing to
    // refer to and is null.
    c.maps[5].records.Locations[9].TypeCode = 50;
    c.maps[5].records.Locations[9].Destination = 100;
    const std::string odd = test::WriteCampaignFixture(c, "odd");
    const CliRun found = RunCli({"check", JoinPath(odd, "CC4.EXE"), "--json"});
    EXPECT_EQ(found.status, 1) << found.err;
    const nlohmann::json j = nlohmann::json::parse(found.out);
    // The size is asserted before j[0] is read, because indexing a const json array past its end
    // is undefined.
    ASSERT_EQ(j.size(), 1u) << found.out;
    EXPECT_EQ(j[0]["rule"], "invalid-destination");
    EXPECT_EQ(j[0]["map"], 5);
    EXPECT_EQ(j[0]["destination"], 100);
    EXPECT_TRUE(j[0]["destinationIndex"].is_null());
    EXPECT_EQ(j[0]["victoryLocation"], 9);
}

// Status 2 stands for a file that cannot be read and 64 for a wrong command line. Usage is judged
// first: CC4.EXE.BAK does not exist and CC4.EXE is too short, yet the refused name and the
// misplaced --game-folder both give 64, not 2. The escape byte in a subcommand must come back as
// the four visible characters \x1b, so that a raw control byte does not reach the terminal.
TEST(CliCheck, ReadFailuresAndWrongUsageHaveTheirOwnStatus) {
    const std::string folder = test::FreshFolder();
    test::WriteBytes(JoinPath(folder, "CC4.EXE"), std::vector<std::uint8_t>(1000, 0));
    test::WriteBytes(JoinPath(folder, "short.bwp"), std::vector<std::uint8_t>(100, 0));
    const struct {
        std::vector<std::string> args;
        int status;
        const char* inErr;
    } cases[] = {
        {{"check", JoinPath(folder, "CC4.EXE")}, 2, "too short"},
        {{"check", JoinPath(folder, "short.bwp"), "--game-folder", folder}, 2, "short.bwp"},
        {{"check", JoinPath(JoinPath(folder, "missing"), "CC4.EXE")}, 2, "missing"},
        {{"check", JoinPath(folder, "CC4.EXE.BAK")}, 64, "doesn't appear to be CC4.EXE"},
        {{"check", JoinPath(folder, "CC4.EXE"), "--game-folder", folder}, 64, "--game-folder"},
        {{"check"}, 64, "FILE"},
        {{"frobnicate"}, 64, "no subcommand \"frobnicate\""},
        {{"frob\x1b", "x"}, 64, "no subcommand \"frob\\x1b\""},
        {{}, 64, ""},
    };
    for (const auto& c : cases) {
        const CliRun run = RunCli(c.args);
        // The case without arguments has no last element, and back() on an empty vector is
        // undefined, hence the test for empty.
        EXPECT_EQ(run.status, c.status) << (c.args.empty() ? "" : c.args.back());
        EXPECT_NE(run.err.find(c.inErr), std::string::npos) << run.err;
        EXPECT_EQ(run.out, "");
    }
}

// Every save refuses while the Maps folder is missing or a map file cannot be read, since the check
// would pass for want of them: check must not pass then either, in text or in JSON.
TEST(CliCheck, DoesNotPassWhileMapFilesCannotBeRead) {
    const std::string noMaps = test::WriteCampaignFixture(BuildDemoCampaign(), "no-maps");
    const std::string exe = JoinPath(noMaps, "CC4.EXE");
    StrategicData data;
    AssignTables(data, BuildDemoCampaign().tables);
    ASSERT_TRUE(WritePatchFile(data, JoinPath(noMaps, "Mod.bwp")).ok());
    // Moved only after the patch is written, so the executable and the patch both stay readable
    // and the missing Maps folder is the one thing that can keep check from passing.
    ASSERT_TRUE(test::RenameForTest(JoinPath(noMaps, "Maps"), JoinPath(noMaps, "Maps-moved-away")));
    const std::string shortMap = test::WriteCampaignFixture(BuildDemoCampaign(), "short-map");
    test::WriteBytes(JoinPath(JoinPath(shortMap, "Maps"), "Carrow.btd"), std::vector<std::uint8_t>(10, 0));
    const struct {
        std::vector<std::string> args;
        const char* warning;
        bool findings;  // the maps after the one left out move up, and their links disagree
    } cases[] = {
        {{"check", exe}, "No Maps folder", false},
        {{"check", JoinPath(noMaps, "Mod.bwp"), "--game-folder", noMaps}, "No Maps folder", false},
        {{"check", JoinPath(shortMap, "CC4.EXE")}, "Carrow.btd", true},
    };
    for (const auto& c : cases) {
        // Each case runs once as text and once with --json, since the status and the warnings must
        // not depend on the output format.
        for (const bool asJson : {false, true}) {
            std::vector<std::string> args = c.args;
            if (asJson) args.push_back("--json");
            const CliRun run = RunCli(args);
            // Status 2 outranks 1: the short Carrow.btd case may print findings as well, but the
            // unread file decides the exit status.
            EXPECT_EQ(run.status, 2) << args[1] << (asJson ? " --json" : "") << "\n" << run.err;
            EXPECT_NE(run.err.find(c.warning), std::string::npos) << run.err;
            EXPECT_NE(run.err.find("the check cannot pass"), std::string::npos) << run.err;
            if (asJson) {
                // Standard output stays a parseable array even when the check cannot pass, because
                // the warnings go to stderr.
                EXPECT_TRUE(nlohmann::json::parse(run.out).is_array()) << run.out;
            }
            if (!c.findings) {
                // Here standard output is the same as for a sound campaign, "[]" or nothing, so
                // only the status and stderr tell a script that the check did not pass.
                EXPECT_EQ(run.out, asJson ? "[]\n" : "");
            }
        }
    }
}

TEST(CliDump, GivesEveryTableAsJsonWithExactlyTheDocumentedKeys) {
    Campaign c = BuildDemoCampaign();
    // A negative value shows that the field is written as a signed number.
    c.tables.StrMap[4].Field2 = -77;
    const std::string folder = test::WriteCampaignFixture(c);
    const CliRun run = RunCli({"dump", JoinPath(folder, "CC4.EXE")});
    ASSERT_EQ(run.status, 0) << run.err;
    const nlohmann::json j = nlohmann::json::parse(run.out);
    std::vector<std::string> keys;
    // items() walks the keys in sorted order, whatever order the command wrote them in, so this
    // fixes the exact set of keys and not their order in the output.
    for (const auto& [key, value] : j.items()) keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"connections", "exitLinks", "hotspots", "roster", "strarrow",
                                              "strmap"}));
    // The sizes are asserted before the elements are read, since an index past the end of a const
    // json array is undefined.
    ASSERT_EQ(j["strmap"].size(), 43u);
    ASSERT_EQ(j["strarrow"].size(), 81u);
    EXPECT_EQ(j["strmap"][4]["field2"], -77);
    EXPECT_EQ(j["strmap"][4]["left"], c.tables.StrMap[4].Left);
    ASSERT_EQ(j["connections"].size(), 43u);
    EXPECT_EQ(j["connections"][0][1], c.tables.Connections(0, 1));  // row a holds the cells (a, b)
    EXPECT_EQ(j["connections"][1][0], c.tables.Connections(1, 0));
    EXPECT_EQ(j["hotspots"][11]["y"], c.tables.Hotspots[11].Y);
    EXPECT_EQ(j["roster"].size(), 12u);
    EXPECT_EQ(j["roster"][0], "000 Ashford.btd");
    ASSERT_EQ(j["exitLinks"].size(), 43u);
    ASSERT_EQ(j["exitLinks"][0].size(), 10u);
    EXPECT_EQ(j["exitLinks"][0][2], 254);  // Ashford's road off the map
    // Row 20 lies beyond the twelve maps of the roster (0 to 11): the table keeps its 43 rows and
    // fills those without a map with -1.
    EXPECT_EQ(j["exitLinks"][20][0], -1);
}

// Unlike check, which exits 2 over a map file it cannot read, dump still exits 0: it lists what it
// could read and leaves the rest to warnings on stderr.
TEST(CliDump, AnOddMapFolderIsListedAsTheScanSeesItWithWarningsOnStderr) {
    Campaign c = BuildDemoCampaign();
    c.maps.resize(3);
    c.maps[2].records.Header.MapIndex = 0;  // a repeated index
    c.maps[1].records.Locations[0].TypeCode = 75;
    const std::string folder = test::WriteCampaignFixture(c);
    const std::string maps = JoinPath(folder, "MAPS");
    ASSERT_TRUE(test::RenameForTest(JoinPath(folder, "Maps"), maps));
    // A complete map image, so that being hidden is the only reason for its absence from the
    // roster below.
    test::WriteBytes(JoinPath(maps, "hidden.btd"), MapFileImage(c.maps[0]));
    test::HideFile(JoinPath(maps, "hidden.btd"));
    test::WriteBytes(JoinPath(maps, "tiny.btd"), std::vector<std::uint8_t>(10, 0));
    const CliRun run = RunCli({"dump", JoinPath(folder, "CC4.EXE")});
    ASSERT_EQ(run.status, 0) << run.err;
    const nlohmann::json j = nlohmann::json::parse(run.out);
    // Carrow now shares index 0 with Ashford. Both stay listed, ordered by index and then by name,
    // ahead of Bellmoor with index 1; the hidden and the ten-byte file are left out.
    EXPECT_EQ(j["roster"], (nlohmann::json{"000 Ashford.btd", "000 Carrow.btd", "001 Bellmoor.btd"}));
    EXPECT_EQ(j["exitLinks"][1][0], -1);
    EXPECT_NE(run.err.find("tiny.btd"), std::string::npos);
    EXPECT_NE(run.err.find("position"), std::string::npos);
}

TEST(CliDemo, WritesACampaignAndRefusesToReplaceOneWithoutForce) {
    const std::string folder = test::FreshFolder();
    const CliRun wrote = RunCli({"demo", folder});
    EXPECT_EQ(wrote.status, 0);
    EXPECT_EQ(wrote.out, "Wrote CC4.EXE and 12 map files into " + folder + "\n");
    EXPECT_EQ(RunCli({"check", JoinPath(folder, "CC4.EXE")}).status, 0);
    // Three bytes are no valid executable, so the refusal rests on the file being there and not on
    // its content. They also make any write by the refused run visible in the comparison below.
    test::WriteBytes(JoinPath(folder, "CC4.EXE"), {1, 2, 3});
    const CliRun refused = RunCli({"demo", folder});
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.err.find("--force"), std::string::npos);
    EXPECT_EQ(test::ReadBytes(JoinPath(folder, "CC4.EXE")), (std::vector<std::uint8_t>{1, 2, 3}));
    EXPECT_EQ(RunCli({"demo", folder, "--force"}).status, 0);
    // The forced run must replace the file whole: its bytes equal a freshly built image, with
    // nothing left of the three.
    EXPECT_EQ(test::ReadBytes(JoinPath(folder, "CC4.EXE")), ExecutableImage(BuildDemoCampaign()));
}

// An argument the parser does not know is named, not what it then finds missing; a file name that
// starts with '-' is taken for an option, so a command's refusal says where such a name goes.
TEST(CliUsage, AnUnexpectedOptionIsNamed) {
    // Only refusals from within a command end with this hint. Without a command there is no file
    // name to place, and the message points to --help instead.
    const std::string hint = "; a file name that starts with \"-\" goes after \"--\"";
    const struct {
        std::vector<std::string> args;
        std::string inErr;
    } cases[] = {
        {{"diff", "-m.bwp", "p.bwp"}, "error: brindlewick-cli diff has no option \"-m.bwp\"" + hint},
        {{"diff", "p.bwp", "-m.bwp"}, "error: brindlewick-cli diff has no option \"-m.bwp\"" + hint},
        {{"check", "-m.bwp"}, "error: brindlewick-cli check has no option \"-m.bwp\"" + hint},
        {{"check", "--jsn", "m.bwp"}, "error: brindlewick-cli check has no option \"--jsn\"" + hint},
        {{"--bogus"}, "error: brindlewick-cli has no option \"--bogus\"; see brindlewick-cli --help"},
        {{"-x"}, "error: brindlewick-cli has no option \"-x\"; see brindlewick-cli --help"},
        {{"-\x1b"}, "error: brindlewick-cli has no option \"-\\x1b\""},
    };
    for (const auto& c : cases) {
        const CliRun run = RunCli(c.args);
        // Status 64 rather than 2 shows that the options are refused before any of the named files
        // is opened.
        EXPECT_EQ(run.status, 64) << c.args[0] << ": " << run.err;
        EXPECT_NE(run.err.find(c.inErr), std::string::npos) << run.err;
        EXPECT_EQ(run.out, "");
    }
    // After "--" such a name is a file name.
    const CliRun named = RunCli({"diff", "--", "-m.bwp", "p.bwp"});
    // Status 2 with an open failure proves that the name got past the option parser and was
    // treated as a path.
    EXPECT_EQ(named.status, 2) << named.err;
    EXPECT_NE(named.err.find("-m.bwp: could not open the file"), std::string::npos) << named.err;
}

TEST(CliHelp, VersionAndHelpExitZero) {
    const CliRun version = RunCli({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_NE(version.out.find(BW_VERSION), std::string::npos);
    const CliRun help = RunCli({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("check"), std::string::npos);
    EXPECT_NE(help.out.find("dump"), std::string::npos);
}

// The manual page sends the user to COMMAND --help for the exit statuses: every command's help gives
// them.
TEST(CliHelp, EveryCommandsHelpGivesItsExitStatuses) {
    // A new command must be added to this list by hand, or its help goes unchecked.
    for (const char* command :
         {"check", "dump", "demo", "diff", "apply", "link", "unlink", "export", "import"}) {
        const CliRun help = RunCliInProcess({command, "--help"});
        EXPECT_EQ(help.status, 0) << command;
        std::string text = help.out;
        // Lower-cased so that the phrase matches at the start of a sentence too. The cast to
        // unsigned char is needed because std::tolower is undefined for negative values other than
        // EOF, which a plain char may hold.
        for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        EXPECT_NE(text.find("exit 0 when"), std::string::npos) << command << ": " << help.out;
        // The leading space makes the 2 stand alone, so a number that merely ends in 2 does not
        // match.
        EXPECT_NE(text.find(" 2 when a file cannot be"), std::string::npos) << command << ": " << help.out;
    }
}

}  // namespace
}  // namespace bw
