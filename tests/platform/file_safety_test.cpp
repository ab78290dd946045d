// SPDX-License-Identifier: GPL-3.0-or-later
// What the file layer promises about odd files, links, backups and temporary files: a FIFO, device or
// folder is refused at once; links are written through, never planted into; a backup is made under a
// free name when the usual one is taken, streamed without filling a huge sparse file; a write that
// fails part-way puts the file back, length and all, or names the backup and its date.

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <regex>
#include <vector>

#include "fixtures.h"
#include "platform/file_io.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace bw {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

fs::path Fs(const std::string& path) { return fs::path(std::u8string(path.begin(), path.end())); }

#ifndef _WIN32

// Something that is not a regular file, made at path.
struct OddFile {
    const char* name;
    void (*make)(const std::string& path);
    const char* kind;  // as the refusal names it
};

void PrintTo(const OddFile& f, std::ostream* os) { *os << f.name; }

class OddFiles : public ::testing::TestWithParam<OddFile> {};

TEST_P(OddFiles, AreRefusedAtOnceForReadingWritingAndReplacing) {
    const std::string folder = test::FreshFolder();
    const std::string path = JoinPath(folder, "CC4.EXE");
    GetParam().make(path);
    const std::string refusal = std::string("it is not a regular file but ") + GetParam().kind;
    for (const File::Mode mode : {File::Mode::Read, File::Mode::UpdateExisting}) {
        Result<File> opened = File::Open(path, mode);
        ASSERT_FALSE(opened.ok());
        EXPECT_EQ(opened.error().Text(), path + ": " + refusal);
    }
    const std::array<std::uint8_t, 3> bytes{1, 2, 3};
    const FileBlock block{0, bytes};
    EXPECT_FALSE(WriteBlocksInPlace(path, std::span(&block, 1), 0).ok());
    const Status replaced = WriteFileReplacing(path, bytes);
    ASSERT_FALSE(replaced.ok());
    EXPECT_NE(replaced.error().Text().find(refusal), std::string::npos) << replaced.error().Text();
    std::error_code ec;
    EXPECT_FALSE(fs::is_regular_file(Fs(path), ec)) << "the odd file is still there, unreplaced";
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, OddFiles,
    ::testing::Values(
        OddFile{"Fifo", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }, "a FIFO"},
        OddFile{"LinkToADevice", [](const std::string& p) { fs::create_symlink("/dev/zero", Fs(p)); },
                "a device"},
        OddFile{"Folder", [](const std::string& p) { fs::create_directory(Fs(p)); }, "a folder"}),
    [](const ::testing::TestParamInfo<OddFile>& param) { return std::string(param.param.name); });

TEST(SavedFiles, ALinkIsWrittenThroughAndStaysALink) {
    const std::string folder = test::FreshFolder();
    const std::string elsewhere = JoinPath(folder, "real");
    fs::create_directory(Fs(elsewhere));
    const std::string target = JoinPath(elsewhere, "mod.bwp");
    test::WriteBytes(target, {9, 9});
    const std::string link = JoinPath(folder, "mod.bwp");
    fs::create_symlink("real/mod.bwp", Fs(link));
    ASSERT_TRUE(WriteFileReplacing(link, Bytes{1, 2, 3}).ok());
    EXPECT_TRUE(fs::is_symlink(Fs(link)));
    EXPECT_EQ(test::ReadBytes(target), (Bytes{1, 2, 3}));
}

TEST(SavedFiles, KeepTheModeOfTheFileTheyReplace) {
    const std::string folder = test::FreshFolder();
    const std::string path = JoinPath(folder, "mod.bwp");
    test::WriteBytes(path, {1});
    ASSERT_EQ(::chmod(path.c_str(), 0600), 0);
    ASSERT_TRUE(WriteFileReplacing(path, Bytes{2}).ok());
    struct stat info;
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0600u);
}

TEST(SavedFiles, ANameAsLongAsTheFileSystemAllowsCanBeSaved) {
    const std::string folder = test::FreshFolder();
    const std::string path = JoinPath(folder, std::string(251, 'n') + ".bwp");
    ASSERT_TRUE(WriteFileReplacing(path, Bytes{1, 2}).ok());
    ASSERT_TRUE(WriteFileReplacing(path, Bytes{3}).ok());
    EXPECT_EQ(test::ReadBytes(path), (Bytes{3}));
}

TEST(SavedFiles, TemporaryFilesOfAKilledSaveGoButAPlantedLinkIsNeitherFollowedNorUsed) {
    const std::string folder = test::FreshFolder();
    const std::string outside = JoinPath(test::FreshFolder("-outside"), "victim");
    test::WriteBytes(outside, {7, 7, 7});
    const std::string leftover = JoinPath(folder, ".bw-0123456789ab.tmp");
    test::WriteBytes(leftover, {1});
    const std::string planted = JoinPath(folder, ".bw-zzzzzzzzzzzz.tmp");
    fs::create_symlink(Fs(outside), Fs(planted));
    ASSERT_TRUE(WriteFileReplacing(JoinPath(folder, "New.btd"), Bytes{5}).ok());
    EXPECT_FALSE(PathExists(leftover));
    EXPECT_EQ(test::ReadBytes(outside), (Bytes{7, 7, 7}));
    EXPECT_TRUE(fs::is_symlink(Fs(planted)));
    EXPECT_EQ(test::ReadBytes(JoinPath(folder, "New.btd")), (Bytes{5}));
}

TEST(Backups, OfAHugeSparseFileAreStreamedAndStaySparse) {
    const std::string folder = test::FreshFolder();
    const std::string path = JoinPath(folder, "CC4.EXE");
    test::WriteBytes(path, {'M', 'Z'});
    fs::resize_file(Fs(path), 4ull << 30);  // 4 GiB, never allocated
    const Result<Backup> backup = BackUpBeforeWriting(path);
    ASSERT_TRUE(backup.ok()) << backup.error().Text();
    EXPECT_TRUE(backup->made);
    EXPECT_EQ(fs::file_size(Fs(path + ".bak")), 4ull << 30);
    struct stat info;
    ASSERT_EQ(::stat((path + ".bak").c_str(), &info), 0);
    EXPECT_LT(static_cast<std::uint64_t>(info.st_blocks) * 512, 64ull << 20) << "the holes were filled";
    Bytes start(2);
    ASSERT_TRUE(ReadFilePrefix(path + ".bak", start).ok());
    EXPECT_EQ(start, (Bytes{'M', 'Z'}));
}

#endif

// A file the user may write, in a folder that allows no new files: the refusal names the folder, not
// the file, and says why a save needs a new file (as root the system refuses nothing, so the seam does).
TEST(SavedFiles, AFolderThatAllowsNoNewFilesIsNamedAsTheReason) {
    const std::string folder = test::FreshFolder();
    const std::string path = JoinPath(folder, "p.bwp");
    test::WriteBytes(path, {9, 9});
    test::FileFaultInjector refused(FileOp::Open, 1, "p.bwp", {InjectedFault::Kind::Before, 0, EACCES});
    const Status saved = WriteFileReplacing(path, Bytes{1, 2, 3});
    ASSERT_TRUE(refused.Fired());
    ASSERT_FALSE(saved.ok());
    EXPECT_EQ(saved.error().Text(), path + ": the folder " + folder + " does not allow new files (" +
                                        std::strerror(EACCES) +
                                        "), and a save writes the new content to a new file beside the old "
                                        "one and then renames it over the old one");
    EXPECT_EQ(test::ReadBytes(path), (Bytes{9, 9}));
}

// At the rename of one save's temporary file into place, another save in the same folder (another
// program's, say) runs and removes the temporary files that no running save holds.
class SaveBesideTheRename final : public FileFaults {
  public:
    SaveBesideTheRename(std::string renamed, std::string other)
        : previous_(SetFileFaults(this)), renamed_(std::move(renamed)), other_(std::move(other)) {}
    ~SaveBesideTheRename() override { SetFileFaults(previous_); }
    InjectedFault FaultFor(FileOp op, const std::string& path) override {
        if (op == FileOp::Rename && path == renamed_ && !otherSave_) {
            otherSave_ = WriteFileReplacing(other_, Bytes{5, 5});
        }
        return {};
    }
    const std::optional<Status>& OtherSave() const { return otherSave_; }

  private:
    FileFaults* previous_;
    std::string renamed_;
    std::string other_;
    std::optional<Status> otherSave_;
};

TEST(SavedFiles, ASaveBesideAnotherAtItsRenameLeavesItsTemporaryFileAndBothSucceed) {
    const std::string folder = test::FreshFolder();
    const std::string exe = JoinPath(folder, "CC4.EXE");
    const std::string patch = JoinPath(folder, "first.bwp");
    test::WriteBytes(exe, Bytes(5000, 4));
    const struct {
        const char* what;
        std::string renamed;  // the name the save's temporary file gets
        std::function<Status()> save;
    } saves[] = {
        {"a file replaced whole", patch,
         [&] {
             return WriteFileReplacing(patch, Bytes{1, 2, 3});
         }},
        {"a backup", exe + ".bak", [&] { return BackUpBeforeWriting(exe).status(); }},
    };
    for (const auto& save : saves) {
        SCOPED_TRACE(save.what);
        SaveBesideTheRename other(save.renamed, JoinPath(folder, "second.bwp"));
        const Status saved = save.save();
        ASSERT_TRUE(other.OtherSave().has_value());
        EXPECT_TRUE(other.OtherSave()->ok()) << other.OtherSave()->error().Text();
        EXPECT_TRUE(saved.ok()) << saved.error().Text();
    }
    EXPECT_EQ(test::ReadBytes(patch), (Bytes{1, 2, 3}));
    EXPECT_EQ(test::ReadBytes(exe + ".bak"), Bytes(5000, 4));
    EXPECT_EQ(test::ReadBytes(JoinPath(folder, "second.bwp")), (Bytes{5, 5}));
}

#ifdef _WIN32
// Wine's own functions, found by name: nothing off Wine.
template <typename Function>
Function WineFunction(const char* name) {
    // Through void*: a FARPROC has no parameters of its own to convert from.
    return reinterpret_cast<Function>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), name)));
}

// Under Wine, starts the Unix program at unixPath with the arguments (Unix paths where they are paths):
// Wine starts one as it starts a Windows program. Its handle does not wait for a Unix program, so the
// caller waits for what the program does.
bool StartUnixProgram(const char* unixPath, const std::vector<std::string>& arguments) {
    using UnixName = char*(CDECL*)(const wchar_t*);
    using DosName = wchar_t*(CDECL*)(const char*);
    const auto dosName = WineFunction<DosName>("wine_get_dos_file_name");
    if (!dosName || !WineFunction<UnixName>("wine_get_unix_file_name")) return false;
    std::wstring command = Fs(BaseName(unixPath)).wstring();
    for (const std::string& argument : arguments) command += L" \"" + Fs(argument).wstring() + L"\"";
    wchar_t* program = dosName(unixPath);
    if (!program) return false;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    const BOOL started = CreateProcessW(program, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                                        &startup, &process);
    HeapFree(GetProcessHeap(), 0, program);
    if (!started) return false;
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return true;
}

// Under Wine, the Unix form of a path ("" off Wine).
std::string UnixPathOf(const std::string& path) {
    using UnixName = char*(CDECL*)(const wchar_t*);
    const auto unixName = WineFunction<UnixName>("wine_get_unix_file_name");
    char* name = unixName ? unixName(Fs(path).c_str()) : nullptr;
    if (!name) return {};
    std::string unixPath = name;
    HeapFree(GetProcessHeap(), 0, name);
    return unixPath;
}

// Waits up to ten seconds for a Unix program started to have done its work.
bool WaitFor(const std::function<bool()>& done) {
    for (int wait = 0; wait < 200 && !done(); ++wait) Sleep(50);
    return done();
}

// A symbolic link at link to the file at target, made for a test and removed after it. Windows makes one
// when the user may. Wine (8) answers CreateSymbolicLinkW with success and makes nothing, so there the
// link is made as a Linux user's links are, by the Unix ln, and removed by the Unix rm: Wine would remove
// the file it names instead, and could then not remove the link.
class SymbolicLink {
  public:
    SymbolicLink(std::string link, const std::string& target) : link_(std::move(link)) {
        if (CreateSymbolicLinkW(Fs(link_).c_str(), Fs(target).c_str(),
                                SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE) &&
            PathExists(link_)) {
            made_ = true;
            return;
        }
        unixLink_ = UnixPathOf(link_);
        made_ = !unixLink_.empty() && StartUnixProgram("/bin/ln", {"-s", UnixPathOf(target), unixLink_}) &&
                WaitFor([this] { return PathExists(link_); });
    }
    ~SymbolicLink() {
        if (made_ && !unixLink_.empty() && StartUnixProgram("/bin/rm", {"-f", unixLink_})) {
            WaitFor([this] { return !PathExists(link_); });
        }
    }
    SymbolicLink(const SymbolicLink&) = delete;
    SymbolicLink& operator=(const SymbolicLink&) = delete;
    bool made() const { return made_; }

  private:
    std::string link_;
    std::string unixLink_;  // under Wine
    bool made_ = false;
};

// A symbolic link to a patch file in another folder: the save replaces the file it names, and the link
// stays a link to it.
TEST(SavedFiles, OnWindowsALinkIsWrittenThroughAndStaysALink) {
    const std::string folder = test::FreshFolder();
    const std::string elsewhere = test::FreshFolder("-target");
    const std::string target = JoinPath(elsewhere, "mod.bwp");
    test::WriteBytes(target, {9, 9});
    const std::string link = JoinPath(folder, "mod.bwp");
    const SymbolicLink made(link, target);
    if (!made.made()) GTEST_SKIP() << "this system lets this user make no symbolic link";
    ASSERT_TRUE(SameFile(link, target));
    ASSERT_TRUE(WriteFileReplacing(link, Bytes{1, 2, 3}).ok());
    EXPECT_EQ(test::ReadBytes(target), (Bytes{1, 2, 3}));
    EXPECT_TRUE(SameFile(link, target)) << "the link was replaced by a file of its own";
    EXPECT_EQ(test::SnapshotFolder(elsewhere), (std::map<std::string, Bytes>{{"mod.bwp", {1, 2, 3}}}));
}

// A file another program has open (the game running from CC4.EXE, an editor holding a patch file) is
// named as the reason when a write into it or its replacement is refused, and nothing changes.
TEST(SavedFiles, OnWindowsAFileAnotherProgramHoldsIsNamedInUse) {
    const std::string inUse = "it is in use by another program (close it there, the game say, and try again)";
    const struct {
        const char* what;
        DWORD share;  // of the other program's handle
    } holders[] = {{"sharing nothing", 0}, {"sharing reading", FILE_SHARE_READ}};
    const std::string folder = test::FreshFolder();
    const std::string path = JoinPath(folder, "CC4.EXE");
    test::WriteBytes(path, {1, 2, 3});
    const FileBlock block{1, Bytes{9}};
    for (const auto& h : holders) {
        SCOPED_TRACE(h.what);
        HANDLE held =
            CreateFileW(Fs(path).c_str(), GENERIC_READ, h.share, nullptr, OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(held, INVALID_HANDLE_VALUE);
        const Result<SaveReport> written = WriteBlocksInPlace(path, std::span(&block, 1), 0);
        const Status replaced = WriteFileReplacing(path, Bytes{4, 5});
        CloseHandle(held);
        ASSERT_FALSE(written.ok());
        EXPECT_EQ(written.error().reason, "could not open the file: " + inUse);
        ASSERT_FALSE(replaced.ok());
        EXPECT_EQ(replaced.error().reason, "could not replace the file: " + inUse);
        EXPECT_EQ(test::SnapshotFolder(folder), (std::map<std::string, Bytes>{{"CC4.EXE", {1, 2, 3}}}));
    }
}
#endif

// What can stand at the backup's name; each time the copy goes to CC4.EXE.1.bak and the notice says so,
// and what stood there is left alone.
struct TakenName {
    const char* name;
    void (*make)(const std::string& path);
    const char* why;
};

void PrintTo(const TakenName& t, std::ostream* os) { *os << t.name; }

class TakenBackupNames : public ::testing::TestWithParam<TakenName> {};

TEST_P(TakenBackupNames, GetTheBackupANumberedNameAndSaySo) {
    const std::string folder = test::FreshFolder();
    const std::string path = JoinPath(folder, "CC4.EXE");
    const Bytes original(300000, 0x42);
    test::WriteBytes(path, original);
    GetParam().make(path + ".bak");
    const auto before = test::SnapshotFolder(folder);
    const Result<Backup> backup = BackUpBeforeWriting(path, 1000);
    ASSERT_TRUE(backup.ok()) << backup.error().Text();
    EXPECT_EQ(backup->path, path + ".1.bak");
    EXPECT_TRUE(backup->made);
    EXPECT_NE(backup->notice.find(path + ".bak is " + GetParam().why), std::string::npos) << backup->notice;
    EXPECT_NE(backup->notice.find(path + ".1.bak"), std::string::npos) << backup->notice;
    EXPECT_EQ(test::ReadBytes(path + ".1.bak"), original);
    auto after = test::SnapshotFolder(folder);
    after.erase("CC4.EXE.1.bak");
    EXPECT_EQ(after, before) << "what stood at the backup's name is untouched";
    // The next write finds the numbered backup and keeps it.
    const Result<Backup> again = BackUpBeforeWriting(path, 1000);
    ASSERT_TRUE(again.ok());
    EXPECT_EQ(again->path, path + ".1.bak");
    EXPECT_FALSE(again->made);
}

const TakenName kTakenNames[] = {
    {"Folder", [](const std::string& p) { fs::create_directory(Fs(p)); }, "a folder"},
    {"EmptyFile", [](const std::string& p) { test::WriteBytes(p, {}); }, "empty"},
    {"TooShortFile", [](const std::string& p) { test::WriteBytes(p, Bytes(10, 1)); }, "too short"},
    // Another name of the file itself: a write into the file would change the "backup" as well.
    {"HardLinkOfTheFile",
     [](const std::string& p) { fs::create_hard_link(Fs(p.substr(0, p.size() - 4)), Fs(p)); },
     "the same file under another name"},
#ifndef _WIN32
    {"Fifo", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }, "not a regular file"},
    {"PlantedLink",
     [](const std::string& p) {
         const std::string victim = JoinPath(test::FreshFolder("-victim"), "victim");
         test::WriteBytes(victim, {7});
         fs::create_symlink(Fs(victim), Fs(p));
     },
     "a link"},
#endif
};

INSTANTIATE_TEST_SUITE_P(Kinds, TakenBackupNames, ::testing::ValuesIn(kTakenNames),
                         [](const ::testing::TestParamInfo<TakenName>& param) {
                             return std::string(param.param.name);
                         });

TEST(InPlaceWrites, AWriteThatFailsPartWayIntoAShortFileIsPutBackToItsLength) {
    const std::string folder = test::FreshFolder();
    const std::string path = JoinPath(folder, "Short.btd");
    const Bytes original(400, 0x33);
    test::WriteBytes(path, original);
    test::WriteBytes(path + ".bak", original);  // made by an earlier save: this one writes the map file only
    const Bytes records(8526, 0x77);
    const FileBlock block{0, records};
    test::FileFaultInjector fault(FileOp::Write, 1, "Short.btd", {InjectedFault::Kind::Partial, 8192});
    const Result<SaveReport> written = WriteBlocksInPlace(path, std::span(&block, 1), 0);
    ASSERT_TRUE(fault.Fired());
    ASSERT_FALSE(written.ok());
    EXPECT_NE(written.error().Text().find("put back as it was"), std::string::npos) << written.error().Text();
    EXPECT_EQ(test::ReadBytes(path), original);
}

// Fails every write into one file from the n-th on, so that putting it back fails too.
class WritesFailFrom final : public FileFaults {
  public:
    WritesFailFrom(std::string name, int n) : previous_(SetFileFaults(this)), name_(std::move(name)), n_(n) {}
    ~WritesFailFrom() override { SetFileFaults(previous_); }
    InjectedFault FaultFor(FileOp op, const std::string& path) override {
        if (op != FileOp::Write || path.find(name_) == std::string::npos || path.ends_with(".bak")) return {};
        return ++count_ >= n_ ? InjectedFault{InjectedFault::Kind::Before, 0} : InjectedFault{};
    }

  private:
    FileFaults* previous_;
    std::string name_;
    int n_;
    int count_ = 0;
};

TEST(InPlaceWrites, WhenPuttingBackFailsTooTheMessageNamesTheBackupAndItsDate) {
    const std::string folder = test::FreshFolder();
    const std::string path = JoinPath(folder, "CC4.EXE");
    test::WriteBytes(path, Bytes(5000, 1));
    const Bytes a(10, 2);
    const Bytes b(10, 3);
    const FileBlock blocks[] = {{0, a}, {100, b}};
    WritesFailFrom faults("CC4.EXE", 2);
    const Result<SaveReport> written = WriteBlocksInPlace(path, blocks, 0);
    ASSERT_FALSE(written.ok());
    const std::regex named(std::regex_replace(path + ".bak", std::regex(R"([\\.^$|()\[\]{}*+?])"), R"(\$&)") +
                           R"( \(of \d{4}-\d{2}-\d{2} \d{2}:\d{2}\) holds it as it was)");
    EXPECT_TRUE(std::regex_search(written.error().Text(), named)) << written.error().Text();
}

}  // namespace
}  // namespace bw
