// SPDX-License-Identifier: GPL-3.0-or-later
// link and unlink on the command line: on a campaign of four maps made here (not the demo), an
// executable and a patch file, the questions, the refusals, and a failing table write putting the map
// files back.

#include "cli/cli_link.h"

#include <functional>
#include <gtest/gtest.h>
#include <sstream>
#include <streambuf>

#include "cli/cli.h"
#include "cli_run.h"
#include "fault_sweep.h"
#include "fixtures.h"
#include "mapfiles/roster_scan.h"
#include "model/table_blocks.h"

namespace bw {
namespace {

using test::CliRun;
using test::RunCli;
using test::RunCliInProcess;

// Four maps in a row, nothing linked yet; every slot free but an objective in slot 0.
Campaign FourMapsUnlinked() {
    Campaign campaign;
    ExeTables& t = campaign.tables;
    t.Connections.cells.fill(kNoConnection);
    const StrRecord placeholder{0, 0, 0, 10, 10, 1, 1};
    t.StrMap.fill(placeholder);
    t.StrArrow.fill(placeholder);
    const char* names[] = {"Hill", "Marsh", "Ridge", "Vale"};
    for (int m = 0; m < 4; ++m) {
        t.StrMap[static_cast<std::size_t>(m)] = StrRecord{0, 0, 0, 50 + 180 * m, 200, 120, 100};
        t.Hotspots[static_cast<std::size_t>(m)] = Hotspot{110 + 180 * m, 250};
        CampaignMap map;
        map.fileName = std::string(names[m]) + ".BTD";
        map.records.Header = BtdHeader{kBtdStamp, static_cast<std::uint8_t>(m)};
        map.records.Locations[0].TypeCode = 200;
        StoreFixedText("Crossroads", map.records.Locations[0].Name);
        StoreFixedText(names[m], map.records.Text.BaseFileName);
        map.trailingBytes = 100 + 7 * static_cast<std::size_t>(m);
        campaign.maps.push_back(std::move(map));
    }
    campaign.exeSize = kMinimumExeSize + 4096;
    return campaign;
}

class LinkOnTheCommandLine : public ::testing::Test {
  protected:
    void SetUp() override {
        game_ = test::WriteCampaignFixture(FourMapsUnlinked());
        exe_ = JoinPath(game_, kExeName);
    }
    std::string MapFile(const char* name) const { return JoinPath(JoinPath(game_, kMapsFolderName), name); }
    std::string game_;
    std::string exe_;
};

TEST_F(LinkOnTheCommandLine, LinkThenCheckPassesForTheExecutableAndForAPatchFile) {
    ASSERT_EQ(RunCli({"check", exe_}).status, 0);
    const CliRun link = RunCli({"link", exe_, "0", "marsh", "--yes"});
    ASSERT_EQ(link.status, 0) << link.err;
    EXPECT_NE(link.out.find("Hill.BTD, victory location 1: Exit Location \"To Marsh\""), std::string::npos)
        << link.out;
    // The unused arrows go between Hill (110, 250) and Marsh (290, 250), above and below the line.
    EXPECT_NE(link.out.find("Arrow 000: 188, 233, 24 x 16 (was 10, 10, 1 x 1)"), std::string::npos)
        << link.out;
    EXPECT_NE(link.out.find("Arrow 001: 188, 251, 24 x 16 (was 10, 10, 1 x 1)"), std::string::npos)
        << link.out;
    const CliRun check = RunCli({"check", exe_});
    EXPECT_EQ(check.status, 0) << check.out << check.err;
    ExeTables tables;
    ASSERT_TRUE(ReadExeTablesFrom(exe_, tables).ok());
    EXPECT_EQ(tables.Connections(0, 1), 0) << "arrow 0 was unused";
    EXPECT_EQ(tables.Connections(1, 0), 1);
    EXPECT_EQ(tables.StrArrow[0], (StrArrowEntry{0, 0, 0, 188, 233, 24, 16})) << "written as printed";
    EXPECT_EQ(tables.StrArrow[1], (StrArrowEntry{0, 0, 0, 188, 251, 24, 16}));
    EXPECT_EQ(test::ReadBytes(exe_ + ".bak").size(), test::ReadBytes(exe_).size())
        << "backed up as apply does";

    // A patch file of these tables, linked further with arrows and slots chosen: rewritten whole. The
    // chosen arrow 70 has a real rectangle and keeps it; the unused 71 is placed.
    StrategicData data;
    AssignTables(data, tables);
    const StrArrowEntry placed70{0, 0, 0, 500, 100, 30, 20};
    data.StrArrow[70] = placed70;
    const std::string patch = JoinPath(game_, "mod.bwp");
    ASSERT_TRUE(WritePatchFile(data, patch).ok());
    const CliRun more = RunCli({"link", patch, "Ridge.btd", "003", "--arrow", "70", "--arrow-back", "71",
                                "--slot", "4", "--slot-back", "9", "--game-folder", game_, "--yes"});
    ASSERT_EQ(more.status, 0) << more.err;
    EXPECT_EQ(RunCli({"check", patch, "--game-folder", game_}).status, 0);
    ExeTables patched;
    ASSERT_TRUE(ReadPatchFileFrom(patch, patched).ok());
    EXPECT_EQ(patched.Connections(2, 3), 70);
    EXPECT_EQ(patched.Connections(3, 2), 71);
    EXPECT_EQ(more.out.find("Arrow 070"), std::string::npos) << more.out;
    EXPECT_NE(more.out.find("Arrow 071: 548, 251, 24 x 16 (was 10, 10, 1 x 1)"), std::string::npos)
        << more.out;
    EXPECT_EQ(patched.StrArrow[70], placed70);
    EXPECT_EQ(patched.StrArrow[71], (StrArrowEntry{0, 0, 0, 548, 251, 24, 16}));
    EXPECT_EQ(test::ReadBytes(patch).size(), kPatchFileSize);
    Result<BtdRecords> vale = ReadBtdRecords(MapFile("Vale.BTD"));
    ASSERT_TRUE(vale.ok());
    EXPECT_EQ(vale->Locations[9].TypeCode, kExitLocationType);
    EXPECT_EQ(vale->Locations[9].Destination, 2);
    EXPECT_EQ(TrimAtNull(vale->Locations[9].Name), "To Ridge");

    // The executable's tables lack the link the map files now have, so its check refuses an unlink
    // there; the patch file holds both links.
    const CliRun refused = RunCli({"unlink", exe_, "hill", "1", "--yes"});
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.err.find("No STRARROW defined for BTD link from 002 Ridge.BTD"), std::string::npos)
        << refused.err;
    const CliRun unlink = RunCli({"unlink", patch, "hill", "1", "--game-folder", game_, "--yes"});
    ASSERT_EQ(unlink.status, 0) << unlink.err;
    EXPECT_EQ(RunCli({"check", patch, "--game-folder", game_}).status, 0);
    ASSERT_TRUE(ReadPatchFileFrom(patch, patched).ok());
    EXPECT_EQ(patched.Connections(0, 1), kNoConnection);
    EXPECT_EQ(patched.Connections(2, 3), 70);
}

// An arrow named for one direction that is the one proposed for the other: the other direction is
// proposed again, an arrow no connection uses but the one named. Arrows 0 and 1 are the proposals.
struct ArrowsNamed {
    std::vector<std::string> options;
    std::int32_t arrow;  // Hill -> Marsh
    std::int32_t arrowBack;
};

TEST_F(LinkOnTheCommandLine, AnArrowNamedForOneDirectionIsNotGivenToTheOther) {
    const ArrowsNamed cases[] = {
        {{"--arrow", "1"}, 1, 0},
        {{"--arrow-back", "0"}, 1, 0},
        {{"--arrow", "1", "--arrow-back", "2"}, 1, 2},
        {{"--arrow", "1", "--arrow-back", "1"}, 1, 1},  // both named: one arrow for both
    };
    for (const ArrowsNamed& c : cases) {
        SetUp();
        std::vector<std::string> args = {"link", exe_, "0", "1", "--yes"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        const CliRun run = RunCliInProcess(args);
        ASSERT_EQ(run.status, 0) << run.err;
        ExeTables tables;
        ASSERT_TRUE(ReadExeTablesFrom(exe_, tables).ok());
        EXPECT_EQ(tables.Connections(0, 1), c.arrow) << c.options[1] << '\n' << run.out;
        EXPECT_EQ(tables.Connections(1, 0), c.arrowBack) << c.options[1] << '\n' << run.out;
    }
}

// Command lines that write nothing, with the status each ends with.
struct Refusal {
    const char* name;
    std::vector<std::string> args;  // after the executable's path
    std::string input;
    bool terminal;
    int status;
    const char* says;
};

class LinkRefusal : public LinkOnTheCommandLine, public ::testing::WithParamInterface<Refusal> {};

TEST_P(LinkRefusal, WritesNothingAndSaysWhy) {
    const Refusal& r = GetParam();
    const auto disk = test::SnapshotFolder(game_);
    std::vector<std::string> args = {r.args.front(), exe_};
    args.insert(args.end(), r.args.begin() + 1, r.args.end());
    const CliRun run = RunCliInProcess(args, r.input, r.terminal);
    EXPECT_EQ(run.status, r.status) << run.out << run.err;
    EXPECT_NE((run.out + run.err).find(r.says), std::string::npos) << run.out << run.err;
    EXPECT_EQ(test::SnapshotFolder(game_), disk);
}

INSTANTIATE_TEST_SUITE_P(
    CommandLines, LinkRefusal,
    ::testing::Values(
        Refusal{"NoTerminal", {"link", "0", "1"}, "", false, 1, "use --yes to write"},
        Refusal{"AnsweredNo", {"link", "0", "1"}, "n\n", true, 1, "Nothing was written."},
        Refusal{"SameMap",
                {"link", "Vale", "vale.btd", "--yes"},
                "",
                false,
                1,
                "You can not link a map to itself."},
        Refusal{"NoSuchMap", {"link", "0", "7", "--yes"}, "", false, 64, "no map of the map list is \"7\""},
        Refusal{
            "ArrowOutOfRange", {"link", "0", "1", "--arrow", "81", "--yes"}, "", false, 64, "--arrow takes"},
        Refusal{"SlotThatIsAnObjectiveIsFineButNotPastNine",
                {"link", "0", "1", "--slot-back", "10", "--yes"},
                "",
                false,
                64,
                "--slot-back takes"},
        Refusal{
            "NothingToUnlink", {"unlink", "0", "1", "--yes"}, "", false, 0, "nothing links 000 Hill.BTD"}),
    [](const auto& test) { return std::string(test.param.name); });

// A map named on the command line: by its index, or by its file's name, with or without the extension;
// the letter case decides only between files whose names differ in nothing else.
struct Naming {
    const char* argument;
    int position;         // -1: refused
    const char* refusal;  // part of the refusal's message
};

TEST(MapNamed, AnExactNameWinsAndACaseBlindOneMustBeTheOnlyOne) {
    MapRoster roster;
    for (const char* text : {"000 Ashford.btd", "001 ASHFORD.btd", "002 Carrow.BTD", "003 Dunmere.btd"})
        roster.Insert(text);
    const Naming cases[] = {
        {"ASHFORD.btd", 1, ""},
        {"Ashford.btd", 0, ""},
        {"ASHFORD", 1, ""},
        {"carrow.btd", 2, ""},
        {"CARROW", 2, ""},
        {"003", 3, ""},
        {"ashford", -1, "\"ashford\" names more than one map: 000 Ashford.btd and 001 ASHFORD.btd"},
        {"ashford.BTD", -1, "000 Ashford.btd and 001 ASHFORD.btd"},
        {"7", -1, "no map of the map list is \"7\""},
        {"Elderby", -1, "no map of the map list is \"Elderby\""},
    };
    for (const Naming& c : cases) {
        const Result<int> named = cli::MapNamed(roster, c.argument);
        if (c.position >= 0) {
            ASSERT_TRUE(named.ok()) << c.argument << ": " << named.error().reason;
            EXPECT_EQ(*named, c.position) << c.argument;
        } else {
            ASSERT_FALSE(named.ok()) << c.argument << " gives " << *named;
            EXPECT_NE(named.error().reason.find(c.refusal), std::string::npos) << named.error().reason;
        }
    }
}

// A map file that cannot be read could hide a problem from the check, as for apply: both commands
// refuse, even for two maps whose own files read well, and --no-check writes without the check.
TEST_F(LinkOnTheCommandLine, AnUnreadableMapFileElsewhereRefusesUnlessTheCheckIsSkipped) {
    test::WriteBytes(MapFile("Zed.BTD"), std::vector<std::uint8_t>(3, 0));
    const CliRun forced = RunCli({"link", exe_, "0", "1", "--no-check", "--yes"});
    ASSERT_EQ(forced.status, 0) << forced.err;
    ExeTables tables;
    ASSERT_TRUE(ReadExeTablesFrom(exe_, tables).ok());
    EXPECT_NE(tables.Connections(0, 1), kNoConnection);

    const auto disk = test::SnapshotFolder(game_);
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"link", exe_, "2", "3", "--yes"}, {"unlink", exe_, "0", "1", "--yes"}}) {
        const CliRun run = RunCli(args);
        EXPECT_EQ(run.status, 1) << args[0] << ": " << run.out << run.err;
        EXPECT_NE(run.err.find("not every map file of"), std::string::npos) << args[0] << ": " << run.err;
        EXPECT_NE(run.err.find("Zed.BTD"), std::string::npos) << args[0] << ": " << run.err;
        EXPECT_EQ(test::SnapshotFolder(game_), disk) << args[0];
    }
}

TEST_F(LinkOnTheCommandLine, AnsweringYesWrites) {
    const CliRun run = RunCliInProcess({"link", exe_, "1", "2"}, "y\n", true);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find(" writes:\n"), std::string::npos) << run.out;
    EXPECT_EQ(run.err.rfind("Write it? [y/N] ", 0), 0u) << run.err;
    EXPECT_EQ(RunCliInProcess({"check", exe_}).status, 0);
}

// The answer to the question, given once `before` has run: what another program does while the user
// reads the question.
class AnswerAfter : public std::streambuf {
  public:
    AnswerAfter(std::string answer, std::function<void()> before)
        : answer_(std::move(answer)), before_(std::move(before)) {}

  protected:
    int_type underflow() override {
        if (before_) std::exchange(before_, {})();
        if (gptr() == nullptr) setg(answer_.data(), answer_.data(), answer_.data() + answer_.size());
        return gptr() < egptr() ? traits_type::to_int_type(*gptr()) : traits_type::eof();
    }

  private:
    std::string answer_;
    std::function<void()> before_;
};

// A map file another program writes while link or unlink waits for its answer keeps that change: the
// edit was worked out from the file as it was, and writing it would undo the change.
TEST_F(LinkOnTheCommandLine, AMapFileChangedWhileTheQuestionStandsIsNotWrittenOver) {
    const std::vector<std::vector<std::string>> commands = {{"link", exe_, "0", "1"},
                                                            {"unlink", exe_, "0", "1"}};
    for (const std::vector<std::string>& command : commands) {
        SetUp();
        if (command[0] == "unlink") {
            ASSERT_EQ(RunCliInProcess({"link", exe_, "0", "1", "--yes"}).status, 0);
        }
        const std::string hill = MapFile("Hill.BTD");
        std::map<std::string, std::vector<std::uint8_t>> disk;
        AnswerAfter answer("y\n", [&] {
            Result<BtdRecords> records = ReadBtdRecords(hill);
            ASSERT_TRUE(records.ok());
            StoreFixedText("Windmill", records->Locations[0].Name);  // another program's edit
            ASSERT_TRUE(
                WriteBtdRecords(hill, records->Header.MapIndex, records->Locations, records->Text).ok());
            disk = test::SnapshotFolder(game_);
        });
        std::istream in(&answer);
        std::ostringstream out;
        std::ostringstream err;
        std::vector<std::string> args{"brindlewick-cli"};
        args.insert(args.end(), command.begin(), command.end());
        EXPECT_EQ(cli::RunCommandLine(args, {in, out, err, true}), 1) << command[0];
        EXPECT_NE(
            err.str().find(hill + " was changed by another program since it was read; nothing was written"),
            std::string::npos)
            << err.str();
        EXPECT_TRUE(test::SnapshotFolder(game_) == disk) << command[0] << ": nothing written";
    }
}

// Empty files stand at the usual backup names, so each backup takes a numbered name; the run says so
// for both map files and for the executable, each in a note of its own, as apply and import do.
TEST_F(LinkOnTheCommandLine, BackupsUnderNumberedNamesAreNamedInANoteEach) {
    test::WriteBytes(MapFile("Hill.BTD.bak"), {});
    test::WriteBytes(MapFile("Marsh.BTD.bak"), {});
    test::WriteBytes(exe_ + ".bak", {});
    const CliRun run = RunCliInProcess({"link", exe_, "0", "1", "--yes"});
    ASSERT_EQ(run.status, 0) << run.err;
    std::string expected;
    for (const std::string& file : {MapFile("Hill.BTD"), MapFile("Marsh.BTD"), exe_}) {
        expected += "note: " + file + ".bak is empty, not a backup of " + BaseName(file) +
                    ", so the backup is " + file + ".1.bak (made now)\n";
        EXPECT_FALSE(test::ReadBytes(file + ".1.bak").empty()) << file;
    }
    EXPECT_EQ(run.err, expected);
}

TEST_F(LinkOnTheCommandLine, AFailingWriteOfTheTablesPutsTheMapFilesBack) {
    std::map<std::string, std::vector<std::uint8_t>> disk;
    CliRun run;
    const int steps = test::SweepFileFaults(
        kExeName,
        [&] {
            SetUp();
            disk = test::SnapshotFolder(game_);
        },
        [&] {
            run = RunCliInProcess({"link", exe_, "0", "3", "--yes"});
        },
        [&](const test::SweepStep& step) {
            EXPECT_EQ(run.status, 2) << step.Name() << ": " << run.out << run.err;
            auto now = test::SnapshotFolder(game_);
            for (auto it = now.begin(); it != now.end();) {  // complete backups may stay
                const std::string& name = it->first;
                if (name.size() > 4 && name.ends_with(".bak")) {
                    EXPECT_EQ(it->second, disk.at(name.substr(0, name.size() - 4))) << name;
                    it = now.erase(it);
                } else {
                    ++it;
                }
            }
            EXPECT_EQ(now, disk) << step.Name();
        });
    EXPECT_GE(steps, 3);
}

}  // namespace
}  // namespace bw
