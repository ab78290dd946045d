// SPDX-License-Identifier: GPL-3.0-or-later
// The command line's own promises about files and output: apply takes only a whole patch file and
// waits until every map file can be read, demo replaces nothing without --force and backs up what it
// replaces, an empty folder argument is wrong usage, output that cannot be written is a failure, and a
// name with control characters stays on its line.

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <streambuf>

#include "cli/cli.h"
#include "cli_run.h"
#include "fixtures.h"
#include "mapfiles/roster_scan.h"
#include "model/table_blocks.h"

#ifndef _WIN32
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace bw {
namespace {

namespace fs = std::filesystem;
using test::CliRun;
using test::RunCliInProcess;

class CliSafety : public ::testing::Test {
  protected:
    void SetUp() override {
        game_ = test::WriteCampaignFixture(BuildDemoCampaign());
        exe_ = JoinPath(game_, kExeName);
        Campaign modded = BuildDemoCampaign();
        modded.tables.StrMap[5].Left = 333;
        StrategicData data;
        AssignTables(data, modded.tables);
        patch_ = JoinPath(game_, "mod.bwp");
        ASSERT_TRUE(WritePatchFile(data, patch_).ok());
    }
    std::string game_;
    std::string exe_;
    std::string patch_;
};

TEST_F(CliSafety, ApplyRefusesWhileAMapFileCannotBeReadUnlessTheCheckIsSkipped) {
    for (const bool removeFolder : {false, true}) {
        SetUp();
        const std::string maps = JoinPath(game_, kMapsFolderName);
        if (removeFolder) {
            fs::remove_all(fs::path(std::u8string(maps.begin(), maps.end())));
        } else {
            test::WriteBytes(JoinPath(maps, "Kestrel.btd"), {1, 2, 3});
        }
        const auto before = test::SnapshotFolder(game_);
        const CliRun refused = RunCliInProcess({"apply", patch_, exe_, "--yes"});
        EXPECT_EQ(refused.status, 1) << refused.err;
        EXPECT_NE(refused.err.find("not every map file"), std::string::npos) << refused.err;
        EXPECT_NE(refused.err.find(removeFolder ? "No Maps folder" : "Kestrel.btd"), std::string::npos)
            << refused.err;
        EXPECT_EQ(test::SnapshotFolder(game_), before);
        EXPECT_EQ(RunCliInProcess({"apply", patch_, exe_, "--yes", "--no-check"}).status, 0);
    }
}

TEST_F(CliSafety, ApplyTakesOnlyAPatchFileOfExactlyItsLength) {
    auto bytes = test::ReadBytes(patch_);
    bytes.push_back(0);
    test::WriteBytes(patch_, bytes);
    const auto before = test::ReadBytes(exe_);
    const CliRun run = RunCliInProcess({"apply", patch_, exe_, "--yes"});
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("exactly 11212 bytes long, this one 11213"), std::string::npos) << run.err;
    EXPECT_EQ(test::ReadBytes(exe_), before);
}

// A .bwp longer than a patch file is read by its first 11,212 bytes, as a patch written over a longer
// file by a tool that did not cut it must be; but it may be a renamed executable, so every command
// that reads one says what it took, and the tables it shows are the file's first bytes.
TEST_F(CliSafety, EveryCommandThatReadsALongPatchFileSaysItTookItsFirstBytes) {
    const std::string longer = JoinPath(game_, "long.bwp");
    auto bytes = test::ReadBytes(patch_);
    bytes.resize(bytes.size() + 100, 0x5A);
    test::WriteBytes(longer, bytes);
    const std::string note = "warning: " + longer +
                             " is 11312 bytes long, longer than a patch file (11212 "
                             "bytes): only its first 11212 bytes are read as the tables";
    const struct {
        std::vector<std::string> command;
        int status;
    } cases[] = {
        {{"check", longer, "--game-folder", game_}, 0},
        {{"dump", longer, "--game-folder", game_}, 0},
        {{"diff", patch_, longer}, 0},  // the same tables
        {{"diff", exe_, longer}, 1},
    };
    for (const auto& c : cases) {
        const CliRun run = RunCliInProcess(c.command);
        EXPECT_EQ(run.status, c.status) << c.command[0] << ": " << run.err;
        EXPECT_NE(run.err.find(note), std::string::npos) << c.command[0] << ": " << run.err;
    }
    const CliRun exact = RunCliInProcess({"check", patch_, "--game-folder", game_});
    EXPECT_EQ(exact.err.find("longer than a patch file"), std::string::npos) << exact.err;
}

TEST_F(CliSafety, ApplySaysWhereTheBackupWentWhenItsNameIsTaken) {
    const std::string taken = exe_ + ".bak";
    fs::create_directory(fs::path(std::u8string(taken.begin(), taken.end())));
    const auto original = test::ReadBytes(exe_);
    const CliRun run = RunCliInProcess({"apply", patch_, exe_, "--yes"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.err.find("note: " + taken + " is a folder"), std::string::npos) << run.err;
    EXPECT_EQ(test::ReadBytes(exe_ + ".1.bak"), original);
}

TEST_F(CliSafety, DemoReplacesNothingWithoutForceAndBacksUpWithIt) {
    const std::string ashford = JoinPath(JoinPath(game_, kMapsFolderName), "Ashford.btd");
    test::WriteBytes(ashford, {4, 5, 6});
    test::WriteBytes(exe_, std::vector<std::uint8_t>(2000, 9));
    const auto before = test::SnapshotFolder(game_);
    const CliRun refused = RunCliInProcess({"demo", game_});
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.err.find(exe_), std::string::npos) << refused.err;
    EXPECT_NE(refused.err.find(ashford), std::string::npos) << refused.err;
    EXPECT_EQ(test::SnapshotFolder(game_), before);

    const CliRun forced = RunCliInProcess({"demo", game_, "--force"});
    ASSERT_EQ(forced.status, 0) << forced.err;
    EXPECT_EQ(test::ReadBytes(exe_ + ".bak"), std::vector<std::uint8_t>(2000, 9));
    EXPECT_EQ(test::ReadBytes(ashford + ".bak"), (std::vector<std::uint8_t>{4, 5, 6}));
    EXPECT_EQ(test::ReadBytes(exe_), ExecutableImage(BuildDemoCampaign()));
}

// Files in the way under names in another letter case are replaced under their own names: a
// case-sensitive folder must not end with both cc4.exe and CC4.EXE, maps and Maps.
TEST_F(CliSafety, DemoWithForceReplacesFilesNamedInAnotherCaseUnderTheirNames) {
    const std::string folder = test::FreshFolder("-cased");
    ASSERT_TRUE(CreateFolders(JoinPath(folder, "maps")).ok());
    test::WriteBytes(JoinPath(folder, "cc4.exe"), std::vector<std::uint8_t>(2000, 9));
    test::WriteBytes(JoinPath(JoinPath(folder, "maps"), "ashford.btd"), {4, 5, 6});
    const CliRun forced = RunCliInProcess({"demo", folder, "--force"});
    ASSERT_EQ(forced.status, 0) << forced.err;
    Result<std::vector<FolderEntry>> top = ListFolder(folder);
    ASSERT_TRUE(top.ok());
    std::vector<std::string> names;
    for (const FolderEntry& entry : *top) names.push_back(entry.name);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"cc4.exe", "cc4.exe.bak", "maps"}));
    const Campaign demo = BuildDemoCampaign();
    EXPECT_EQ(test::ReadBytes(JoinPath(folder, "cc4.exe")), ExecutableImage(demo));
    EXPECT_EQ(test::ReadBytes(JoinPath(JoinPath(folder, "maps"), "ashford.btd")), MapFileImage(demo.maps[0]));
    EXPECT_EQ(RunCliInProcess({"check", JoinPath(folder, "cc4.exe")}).status, 0);
}

// A Maps folder that takes no new files (another user's, say; as root the system refuses nothing, so
// the seam does): demo writes nothing at all, neither over an existing CC4.EXE nor a new one.
TEST(CliDemo, WritesNothingWhenTheMapsFolderTakesNoNewFiles) {
    const struct {
        const char* what;
        bool exeThere;
        std::vector<std::string> flags;
    } cases[] = {
        {"replacing CC4.EXE", true, {"--force"}},
        {"making CC4.EXE", false, {}},
    };
    for (const auto& c : cases) {
        const std::string folder = test::FreshFolder(c.exeThere ? "-replacing" : "-making");
        const std::string maps = JoinPath(folder, kMapsFolderName);
        ASSERT_TRUE(CreateFolders(maps).ok());
        if (c.exeThere) test::WriteBytes(JoinPath(folder, kExeName), std::vector<std::uint8_t>(2000, 9));
        const auto before = test::SnapshotFolder(folder);
        std::vector<std::string> args{"demo", folder};
        args.insert(args.end(), c.flags.begin(), c.flags.end());
        test::FileFaultInjector refused(FileOp::Open, 1, maps, {InjectedFault::Kind::Before, 0, EACCES});
        const CliRun run = RunCliInProcess(args);
        EXPECT_TRUE(refused.Fired()) << c.what;
        EXPECT_EQ(run.status, 2) << c.what << ": " << run.err;
        EXPECT_NE(run.err.find("the folder " + maps + " does not allow new files"), std::string::npos)
            << c.what << ": " << run.err;
        EXPECT_NE(run.err.find("nothing was written"), std::string::npos) << c.what << ": " << run.err;
        EXPECT_EQ(test::SnapshotFolder(folder), before) << c.what;
    }
}

// A write that fails midway (a full disk) says which files were written before it and where the files
// they replaced are kept.
TEST(CliDemo, AWriteThatFailsMidwayNamesTheFilesWrittenAndTheirBackups) {
    const std::string folder = test::FreshFolder();
    const std::string maps = JoinPath(folder, kMapsFolderName);
    const std::string exe = JoinPath(folder, kExeName);
    const std::string ashford = JoinPath(maps, "Ashford.btd");
    ASSERT_TRUE(CreateFolders(maps).ok());
    test::WriteBytes(exe, std::vector<std::uint8_t>(2000, 9));
    test::WriteBytes(ashford, {4, 5, 6});
    test::FileFaultInjector full(FileOp::Write, 1, "Carrow.btd", {InjectedFault::Kind::Partial, 10});
    const CliRun run = RunCliInProcess({"demo", folder, "--force"});
    ASSERT_TRUE(full.Fired());
    EXPECT_EQ(run.status, 2) << run.err;
    EXPECT_NE(run.err.find("error: " + JoinPath(maps, "Carrow.btd") + ": "), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("; written before it: " + exe + " (the file it replaced is kept in " + exe +
                           ".bak), " + ashford + " (the file it replaced is kept in " + ashford +
                           ".bak) and " + JoinPath(maps, "Bellmoor.btd") + "\n"),
              std::string::npos)
        << run.err;
    EXPECT_EQ(test::ReadBytes(exe + ".bak"), std::vector<std::uint8_t>(2000, 9));
    EXPECT_EQ(test::ReadBytes(ashford + ".bak"), (std::vector<std::uint8_t>{4, 5, 6}));
}

// A file of another length that has the extension (a renamed executable, say) is no patch file: a
// command that writes the tables whole would cut it to 11,212 bytes.
TEST_F(CliSafety, NoCommandReplacesAFileOfAnotherLengthThatHasThePatchExtension) {
    const std::string text = JoinPath(game_, "text");
    ASSERT_EQ(RunCliInProcess({"export", exe_, "--out", text}).status, 0);
    const std::string renamed = JoinPath(game_, "renamed exe.bwp");
    test::WriteBytes(renamed, test::ReadBytes(exe_));
    const std::string maps = JoinPath(game_, kMapsFolderName);
    const std::vector<std::vector<std::string>> commands = {
        {"import", text, "--into", renamed, "--maps", maps, "--yes"},
        {"link", renamed, "0", "5", "--game-folder", game_, "--yes", "--no-check"},
        {"unlink", renamed, "0", "1", "--game-folder", game_, "--yes", "--no-check"},
    };
    for (const std::vector<std::string>& command : commands) {
        const auto before = test::SnapshotFolder(game_);
        const CliRun run = RunCliInProcess(command);
        EXPECT_EQ(run.status, 2) << command[0] << ": " << run.err;
        EXPECT_NE(run.err.find(renamed + " is not a patch file (a patch file is 11212 bytes long"),
                  std::string::npos)
            << command[0] << ": " << run.err;
        EXPECT_EQ(test::SnapshotFolder(game_), before) << command[0] << " wrote";
    }
}

// Folders stand at the usual backup names of a map file and of the executable, so an import backs
// them up under numbered names and says which, as apply does.
TEST_F(CliSafety, ImportNamesTheBackupsItHadToNumber) {
    Campaign changed = BuildDemoCampaign();
    changed.tables.StrMap[5].Left = 333;
    StoreFixedText("Renamed", changed.maps[0].records.Locations[9].Name);
    const std::string other = test::WriteCampaignFixture(changed, "-changed");
    const std::string text = JoinPath(other, "text");
    ASSERT_EQ(RunCliInProcess({"export", JoinPath(other, kExeName), "--out", text}).status, 0);
    const std::string map = JoinPath(JoinPath(game_, kMapsFolderName), changed.maps[0].fileName);
    for (const std::string& usual : {map + ".bak", exe_ + ".bak"}) {
        fs::create_directory(fs::path(std::u8string(usual.begin(), usual.end())));
    }
    const std::vector<std::uint8_t> mapBefore = test::ReadBytes(map);
    const CliRun run = RunCliInProcess({"import", text, "--into", exe_, "--no-check", "--yes"});
    ASSERT_EQ(run.status, 0) << run.err;
    for (const std::string& numbered : {map + ".1.bak", exe_ + ".1.bak"}) {
        EXPECT_NE(run.err.find("so the backup is " + numbered), std::string::npos) << numbered << '\n'
                                                                                   << run.err;
    }
    EXPECT_NE(run.err.find("note: "), std::string::npos) << run.err;
    EXPECT_EQ(test::ReadBytes(map + ".1.bak"), mapBefore);
    EXPECT_NE(test::ReadBytes(map), mapBefore);
}

// An empty folder argument would be taken for the root of the file system ("/CC4.EXE", "/Maps"): each
// is wrong usage, and nothing is read or written.
TEST_F(CliSafety, AnEmptyFolderArgumentIsWrongUsage) {
    const std::string text = JoinPath(test::FreshFolder("text"), "mod");
    ASSERT_EQ(RunCliInProcess({"export", exe_, "--out", text}).status, 0);
    const auto before = test::SnapshotFolder(game_);
    const struct {
        std::vector<std::string> args;
        const char* named;
    } cases[] = {
        {{"check", patch_, "--game-folder", ""}, "--game-folder is empty"},
        {{"demo", ""}, "DIR is empty"},
        {{"demo", "", "--force"}, "DIR is empty"},
        {{"export", exe_, "--out", ""}, "--out is empty"},
        {{"import", "", "--into", exe_, "--yes"}, "FOLDER is empty"},
        {{"import", text, "--into", patch_, "--maps", "", "--no-check", "--yes"}, "--maps is empty"},
    };
    for (const auto& c : cases) {
        const CliRun run = RunCliInProcess(c.args);
        EXPECT_EQ(run.status, 64) << c.args[0] << ": " << run.err;
        EXPECT_NE(run.err.find(c.named), std::string::npos) << run.err;
        EXPECT_EQ(run.out, "") << c.args[0];
    }
    EXPECT_EQ(test::SnapshotFolder(game_), before);
}

// A stream buffer that takes nothing, as a full disk or a closed pipe does.
class RefusingBuffer final : public std::streambuf {
  protected:
    int_type overflow(int_type) override { return traits_type::eof(); }
    std::streamsize xsputn(const char*, std::streamsize) override { return 0; }
};

TEST_F(CliSafety, OutputThatCannotBeWrittenIsAFailureOfEveryCommand) {
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"dump", exe_}, std::vector<std::string>{"diff", exe_, patch_},
          std::vector<std::string>{"--help"}}) {
        std::vector<std::string> commandLine{"brindlewick-cli"};
        commandLine.insert(commandLine.end(), args.begin(), args.end());
        std::istringstream in;
        RefusingBuffer refusing;
        std::ostream out(&refusing);
        std::ostringstream err;
        EXPECT_EQ(cli::RunCommandLine(commandLine, {in, out, err, false}), 2) << args[0];
        EXPECT_NE(err.str().find("the output could not be written"), std::string::npos) << args[0];
    }
}

#ifndef _WIN32
TEST_F(CliSafety, TheProgramFailsWhenItsOutputGoesToAFullDisk) {
    const std::string command = std::string(BW_CLI_PATH) + " dump '" + exe_ + "' >/dev/full 2>/dev/null";
    const int raw = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(raw));
    EXPECT_EQ(WEXITSTATUS(raw), 2);
}

// Output into a pipe whose reader has gone (`brindlewick-cli dump ... | head -c 0`) is output that
// cannot be written: status 2 and a message, not a silent end by signal. The signal's default is set
// as a shell gives it, whatever this test's own process was given.
TEST_F(CliSafety, TheProgramFailsWhenItsOutputGoesToAClosedPipe) {
    int pipeEnds[2];
    ASSERT_EQ(::pipe(pipeEnds), 0);
    ::close(pipeEnds[0]);
    const std::string err = JoinPath(test::FreshFolder("-err"), "err");
    const std::string command = std::string(BW_CLI_PATH) + " dump '" + exe_ + "' >&" +
                                std::to_string(pipeEnds[1]) + " 2>'" + err + "'";
    const auto previous = std::signal(SIGPIPE, SIG_DFL);
    const int raw = std::system(command.c_str());
    std::signal(SIGPIPE, previous);
    ::close(pipeEnds[1]);
    ASSERT_TRUE(WIFEXITED(raw));
    EXPECT_EQ(WEXITSTATUS(raw), 2);
    const auto written = test::ReadBytes(err);
    EXPECT_NE(std::string(written.begin(), written.end()).find("error: the output could not be written"),
              std::string::npos);
}

// A file that would grow past the limit of file sizes (`ulimit -f`) is a write that fails, as on a full
// disk: status 2, a message, and no temporary file left, not a silent end by signal. The signal's
// default is set as a shell gives it, as for the closed pipe.
TEST(CliDemo, FailsWithAMessageWhereAFileWouldGrowPastTheSizeLimit) {
    const std::string scratch = test::FreshFolder();
    const std::string folder = JoinPath(scratch, "game");
    const std::string err = JoinPath(scratch, "err");
    const std::string command =
        "ulimit -f 8; exec '" + std::string(BW_CLI_PATH) + "' demo '" + folder + "' 2>'" + err + "'";
    const auto previous = std::signal(SIGXFSZ, SIG_DFL);
    const int raw = std::system(command.c_str());
    std::signal(SIGXFSZ, previous);
    ASSERT_TRUE(WIFEXITED(raw)) << "ended by signal " << (WIFSIGNALED(raw) ? WTERMSIG(raw) : 0);
    EXPECT_EQ(WEXITSTATUS(raw), 2);
    const auto written = test::ReadBytes(err);
    EXPECT_TRUE(std::string(written.begin(), written.end()).starts_with("error: "))
        << std::string(written.begin(), written.end());
    for (const auto& [name, bytes] : test::SnapshotFolder(folder)) {
        EXPECT_FALSE(IsSaveTemporaryName(BaseName(name))) << name << " is left";
    }
}

TEST(CliNames, WithControlCharactersStayOnTheirLineEscaped) {
    Campaign c = BuildDemoCampaign();
    c.maps[1].fileName = "Bell\r\nmoor\x1b.btd";
    c.tables.Connections(1, 0) = kNoConnection;
    const std::string folder = test::WriteCampaignFixture(c);
    const CliRun run = RunCliInProcess({"check", JoinPath(folder, kExeName)});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out.find('\r'), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("001 Bell\\r\\nmoor\\x1b.btd"), std::string::npos) << run.out;
    const std::size_t lines = static_cast<std::size_t>(std::count(run.out.begin(), run.out.end(), '\n'));
    const CliRun json = RunCliInProcess({"check", JoinPath(folder, kExeName), "--json"});
    EXPECT_NE(json.out.find("Bell\\r\\nmoor\\u001b.btd"), std::string::npos)
        << "JSON keeps the name as it is";
    EXPECT_EQ(lines, static_cast<std::size_t>(std::count(json.out.begin(), json.out.end(), '{')));
}

// A name with bytes that are not valid UTF-8, which a JSON text cannot hold: JSON output stays valid
// and shows each as U+FFFD, the text output keeps them as they are.
TEST(CliNames, NotValidUtf8AreReplacedInJsonAndKeptInText) {
    Campaign c = BuildDemoCampaign();
    c.maps[1].fileName = "Bell\xE9moor.btd";
    c.tables.Connections(1, 0) = kNoConnection;
    const std::string exe = JoinPath(test::WriteCampaignFixture(c), kExeName);
    const CliRun dump = RunCliInProcess({"dump", exe});
    ASSERT_EQ(dump.status, 0) << dump.err;
    EXPECT_EQ(nlohmann::json::parse(dump.out)["roster"][1], "001 Bell\uFFFDmoor.btd");
    const CliRun json = RunCliInProcess({"check", exe, "--json"});
    EXPECT_EQ(json.status, 1);
    EXPECT_NE(nlohmann::json::parse(json.out).dump().find("001 Bell\uFFFDmoor.btd"), std::string::npos)
        << json.out;
    const CliRun text = RunCliInProcess({"check", exe});
    EXPECT_NE(text.out.find("001 Bell\xE9moor.btd"), std::string::npos) << text.out;
}

// Every command that prints a name prints it escaped: here the game folder, a map file and a typed
// argument hold CR, LF and ESC, and no line of output takes them raw.
struct EscapedNameCase {
    const char* command;
    int status;
    std::function<std::vector<std::string>(const std::string& game)> args;
    const char* input = "";  // typed at the terminal, when there is one
    bool terminal = false;
};

void PrintTo(const EscapedNameCase& c, std::ostream* os) { *os << c.command; }

class CliNamesOfEveryCommand : public ::testing::TestWithParam<EscapedNameCase> {};

TEST_P(CliNamesOfEveryCommand, AreEscaped) {
    Campaign c = BuildDemoCampaign();
    c.maps[1].fileName = "Bell\r\nmoor\x1b.btd";
    const std::string game = test::WriteCampaignFixture(c, "-odd\r\nname\x1b");
    const CliRun run = RunCliInProcess(GetParam().args(game), GetParam().input, GetParam().terminal);
    EXPECT_EQ(run.status, GetParam().status) << run.out << run.err;
    const std::string all = run.out + run.err;
    EXPECT_NE(all.find("\\r\\n"), std::string::npos) << all;
    EXPECT_NE(all.find("\\x1b"), std::string::npos) << all;
    EXPECT_EQ(all.find('\r'), std::string::npos) << all;
    EXPECT_EQ(all.find('\x1b'), std::string::npos) << all;
}

// Two maps of the demo that are linked, map 1 (the odd file name) one of them.
std::string LinkedToMapOne() {
    const Campaign c = BuildDemoCampaign();
    for (int m = 0; m < kMapCount; ++m) {
        if (m != 1 && c.tables.Connections(1, m) != kNoConnection) return std::to_string(m);
    }
    ADD_FAILURE() << "the demo links map 1 to no map";
    return "0";
}

std::string PatchOfTheDemo(const std::string& game) {
    Campaign modded = BuildDemoCampaign();
    modded.tables.StrMap[5].Left = 333;
    StrategicData data;
    AssignTables(data, modded.tables);
    const std::string patch = JoinPath(game, "mod.bwp");
    EXPECT_TRUE(WritePatchFile(data, patch).ok());
    return patch;
}

// apply as a person runs it at a terminal: it asks first.
std::vector<std::string> ApplyWithoutYes(const std::string& game) {
    return {"apply", PatchOfTheDemo(game), JoinPath(game, kExeName)};
}

INSTANTIATE_TEST_SUITE_P(
    Commands, CliNamesOfEveryCommand,
    ::testing::Values(
        EscapedNameCase{"link", 64,
                        [](const std::string& game) -> std::vector<std::string> {
                            return {"link", JoinPath(game, kExeName), "0", "no\r\nmap\x1b"};
                        }},
        EscapedNameCase{"unlink", 0,
                        [](const std::string& game) -> std::vector<std::string> {
                            return {"unlink", JoinPath(game, kExeName), "1", LinkedToMapOne(), "--no-check",
                                    "--yes"};
                        }},
        // A name with control characters cannot travel in a campaign's text: both ends refuse it.
        EscapedNameCase{"export", 2,
                        [](const std::string& game) -> std::vector<std::string> {
                            return {"export", JoinPath(game, kExeName), "--out", JoinPath(game, "text")};
                        }},
        EscapedNameCase{"import", 1,
                        [](const std::string& game) -> std::vector<std::string> {
                            const std::string text = JoinPath(game, "text");
                            test::WriteTextOfGame(game, text);
                            return {"import", text,
                                    "--into", JoinPath(game, "new.bwp"),
                                    "--maps", JoinPath(game, kMapsFolderName),
                                    "--yes"};
                        }},
        EscapedNameCase{"import of no folder", 2,
                        [](const std::string& game) -> std::vector<std::string> {
                            return {"import", JoinPath(game, "missing"), "--into", JoinPath(game, kExeName)};
                        }},
        EscapedNameCase{
            "apply", 0,
            [](const std::string& game) -> std::vector<std::string> {
                return {"apply", PatchOfTheDemo(game), JoinPath(game, kExeName), "--yes"};
            }},
        EscapedNameCase{"apply at a terminal", 1, ApplyWithoutYes, "n\n", true}),
    [](const ::testing::TestParamInfo<EscapedNameCase>& param) {
        std::string name = param.param.command;
        for (char& ch : name) {
            if (ch == ' ') ch = '_';
        }
        return name;
    });
#endif

}  // namespace
}  // namespace bw
