// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/file_io.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <set>
#include <tuple>

#ifdef _WIN32
#include <windows.h>
#endif

#include "fixtures.h"
#include "platform/text.h"

namespace bw {
namespace {

TEST(FileLayer, ListsFilesAndFoldersTellingHiddenOnesApart) {
    const std::string folder = test::FreshFolder();
    test::WriteBytes(JoinPath(folder, "a.btd"), {1});
    test::WriteBytes(JoinPath(folder, "hidden.btd"), {1});
    const std::string hidden = BaseName(test::HideFile(JoinPath(folder, "hidden.btd")));
    ASSERT_TRUE(CreateFolders(JoinPath(folder, "dir.btd")).ok());
    Result<std::vector<FolderEntry>> listing = ListFolder(folder);
    ASSERT_TRUE(listing.ok());
    ASSERT_EQ(listing->size(), 3u);
    for (const FolderEntry& e : *listing) {
        EXPECT_EQ(e.regularFile, e.name != "dir.btd") << e.name;
        EXPECT_EQ(e.folder, e.name == "dir.btd") << e.name;
        EXPECT_EQ(e.hidden, e.name == hidden) << e.name;
    }
    EXPECT_TRUE(RegularFileExists(JoinPath(folder, "a.btd")));
    EXPECT_FALSE(RegularFileExists(JoinPath(folder, hidden)));
    EXPECT_TRUE(PathExists(JoinPath(folder, hidden)));
    EXPECT_FALSE(RegularFileExists(JoinPath(folder, "dir.btd")));
    EXPECT_FALSE(ListFolder(JoinPath(folder, "missing")).ok());
}

#ifdef _WIN32
// A dot file is an ordinary file on Windows; the attributes decide, the system attribute as well as
// the hidden one.
TEST(FileLayer, OnWindowsTheHiddenAndSystemAttributesHideAFile) {
    const std::string folder = test::FreshFolder();
    const struct {
        const char* name;
        DWORD attribute;
        bool hidden;
    } cases[] = {
        {"plain.btd", 0, false},
        {"hidden.btd", FILE_ATTRIBUTE_HIDDEN, true},
        {"system.btd", FILE_ATTRIBUTE_SYSTEM, true},
        {"archive.btd", FILE_ATTRIBUTE_ARCHIVE, false},
    };
    for (const auto& c : cases) {
        const std::string path = JoinPath(folder, c.name);
        test::WriteBytes(path, {1});
        if (c.attribute != 0) {
            const std::wstring wide =
                std::filesystem::path(std::u8string(path.begin(), path.end())).wstring();
            ASSERT_TRUE(SetFileAttributesW(wide.c_str(), c.attribute)) << c.name;
        }
    }
    Result<std::vector<FolderEntry>> listing = ListFolder(folder);
    ASSERT_TRUE(listing.ok());
    ASSERT_EQ(listing->size(), std::size(cases));
    for (const auto& c : cases) {
        const auto entry = std::find_if(listing->begin(), listing->end(),
                                        [&](const FolderEntry& e) { return e.name == c.name; });
        ASSERT_NE(entry, listing->end()) << c.name;
        EXPECT_EQ(entry->hidden, c.hidden) << c.name;
        EXPECT_TRUE(entry->regularFile) << c.name;
        EXPECT_EQ(RegularFileExists(JoinPath(folder, c.name)), !c.hidden) << c.name;
    }
}
#endif

#ifdef _WIN32
// Windows names files in UTF-16, so a path that is not valid UTF-8 names no file: every operation
// reports an error, none throws, and nothing is created under some other name.
TEST(FileLayer, OnWindowsAPathThatIsNotUtf8NamesNoFile) {
    const std::string folder = test::FreshFolder();
    const std::string good = JoinPath(folder, "good.btd");
    test::WriteBytes(good, {1, 2});
    const std::string bad = JoinPath(folder, "bad\xFF\xFE.btd");
    const std::vector<std::uint8_t> bytes{1};
    EXPECT_FALSE(File::Open(bad, File::Mode::Create).ok());
    EXPECT_FALSE(File::Open(bad, File::Mode::Read).ok());
    EXPECT_FALSE(WriteFileReplacing(bad, bytes).ok());
    EXPECT_FALSE(RenameFile(good, bad).ok());
    EXPECT_FALSE(CreateFolders(JoinPath(bad, "sub")).ok());
    EXPECT_FALSE(ListFolder(bad).ok());
    EXPECT_FALSE(PathExists(bad));
    EXPECT_FALSE(RegularFileExists(bad));
    EXPECT_FALSE(IsFolder(bad));
    EXPECT_EQ(test::SnapshotFolder(folder),
              (std::map<std::string, std::vector<std::uint8_t>>{{"good.btd", {1, 2}}}));
}
#endif

#ifdef _WIN32
// An NTFS name may hold half a surrogate pair, which is no Unicode text. Its UTF-8 form is no valid
// UTF-8 and so names no file: not the one whose name has U+FFFD in its place, which a conversion that
// replaces would reach.
TEST(FileLayer, OnWindowsANameWithALoneSurrogateOpensNoOtherFile) {
    const std::string folder = test::FreshFolder();
    test::WriteBytes(JoinPath(folder, "\uFFFD.btd"), {7});
    const std::string lone = JoinPath(folder, Utf8OfWide(std::wstring{0xD800, '.', 'b', 't', 'd'}));
    EXPECT_FALSE(PathExists(lone));
    EXPECT_FALSE(File::Open(lone, File::Mode::Read).ok());
    EXPECT_TRUE(RegularFileExists(JoinPath(folder, "\uFFFD.btd")));
}
#endif

#ifdef _WIN32
// The current folder, set for a test and set back after it.
class CurrentFolderFor {
  public:
    explicit CurrentFolderFor(const std::string& folder) : previous_(std::filesystem::current_path()) {
        std::filesystem::current_path(std::filesystem::path(std::u8string(folder.begin(), folder.end())));
    }
    ~CurrentFolderFor() { std::filesystem::current_path(previous_); }
    CurrentFolderFor(const CurrentFolderFor&) = delete;
    CurrentFolderFor& operator=(const CurrentFolderFor&) = delete;

  private:
    std::filesystem::path previous_;
};

// Removes the files and folders a test made, the last made first, whatever the length of their paths
// (a removal of a whole tree would list its folders).
class RemovedAfter {
  public:
    RemovedAfter() = default;
    ~RemovedAfter() {
        for (auto path = made_.rbegin(); path != made_.rend(); ++path) {
            std::error_code ec;
            std::filesystem::remove(std::filesystem::path(std::u8string(path->begin(), path->end())), ec);
        }
    }
    RemovedAfter(const RemovedAfter&) = delete;
    RemovedAfter& operator=(const RemovedAfter&) = delete;
    const std::string& operator()(const std::string& path) { return made_.emplace_back(path); }

  private:
    std::vector<std::string> made_;
};

// A folder is listed whatever the length of its path, also past the system's old limit of 260
// characters, and never another folder in its place: the current one here holds map files of its own.
TEST(FileLayer, OnWindowsListsTheFolderOfALongPath) {
    const std::string base = test::FreshFolder();
    const std::string current = test::FreshFolder("-current");
    test::WriteBytes(JoinPath(current, "decoy.btd"), {1});
    test::WriteBytes(JoinPath(current, "other.btd"), {2});
    const CurrentFolderFor inCurrent(current);
    for (const std::size_t length : {200u, 259u, 300u, 420u}) {
        SCOPED_TRACE(length);
        ASSERT_LT(base.size() + 8, length) << "the build tree's path is too long for this case";
        RemovedAfter made;
        // Components of 'a's up to the length, none longer than a file system takes.
        std::string folder = made(JoinPath(base, std::to_string(length)));
        while (folder.size() < length) {
            const std::size_t left = length - folder.size();
            folder = made(JoinPath(folder, std::string(left > 101 ? 90 : left - 1, 'a')));
        }
        ASSERT_EQ(folder.size(), length);
        ASSERT_TRUE(CreateFolders(made(JoinPath(folder, "Sub"))).ok());
        test::WriteBytes(made(JoinPath(folder, "mine.btd")), {3});
        Result<std::vector<FolderEntry>> listing = ListFolder(folder);
        ASSERT_TRUE(listing.ok()) << listing.error().Text();
        std::set<std::tuple<std::string, bool, bool>> entries;
        for (const FolderEntry& e : *listing) entries.emplace(e.name, e.regularFile, e.folder);
        EXPECT_EQ(entries, (std::set<std::tuple<std::string, bool, bool>>{{"mine.btd", true, false},
                                                                          {"Sub", false, true}}));
        EXPECT_EQ(FindNameIgnoringCase(folder, "MINE.BTD"), "mine.btd");
        // What is no folder is an error, as at any length.
        const struct {
            const char* name;
            const char* reason;
        } notFolders[] = {{"missing", "No such file or directory"}, {"mine.btd", "Not a directory"}};
        for (const auto& c : notFolders) {
            Result<std::vector<FolderEntry>> failed = ListFolder(JoinPath(folder, c.name));
            ASSERT_FALSE(failed.ok()) << c.name;
            EXPECT_EQ(failed.error().reason, std::string("could not list the folder: ") + c.reason);
        }
    }
}
#endif

TEST(FileLayer, FindsANameWithoutRegardToCase) {
    const std::string folder = test::FreshFolder();
    test::WriteBytes(JoinPath(folder, "MAP01.BTD"), {1});
    EXPECT_EQ(FindNameIgnoringCase(folder, "map01.btd"), "MAP01.BTD");
    EXPECT_EQ(FindNameIgnoringCase(folder, "Map01.Btd"), "MAP01.BTD");
    EXPECT_EQ(FindNameIgnoringCase(folder, "other.btd"), "");
    EXPECT_EQ(FindNameIgnoringCase(folder, "MAP01.BTD.bak"), "");
}

#ifndef _WIN32
// Only a case-sensitive file system holds names that differ in case alone.
TEST(FileLayer, FindsTheExactNameFirstAmongNamesThatDifferInCase) {
    const std::string folder = test::FreshFolder();
    test::WriteBytes(JoinPath(folder, "MAP01.BTD"), {1});
    EXPECT_EQ(FindNameIgnoringCase(folder, "map01.btd"), "MAP01.BTD");
    test::WriteBytes(JoinPath(folder, "map01.btd"), {1});
    EXPECT_EQ(FindNameIgnoringCase(folder, "map01.btd"), "map01.btd");
    EXPECT_EQ(FindNameIgnoringCase(folder, "MAP01.BTD"), "MAP01.BTD");
}
#endif

TEST(FileLayer, ReadingPastTheEndIsAnErrorButReadUpToGivesWhatThereIs) {
    const std::string folder = test::FreshFolder();
    const std::string path = JoinPath(folder, "f");
    test::WriteBytes(path, {1, 2, 3});
    Result<File> file = File::Open(path, File::Mode::Read);
    ASSERT_TRUE(file.ok());
    std::array<std::uint8_t, 5> buffer{};
    EXPECT_FALSE(file->ReadAt(0, buffer).ok());
    Result<std::size_t> got = file->ReadUpTo(1, buffer);
    ASSERT_TRUE(got.ok());
    EXPECT_EQ(*got, 2u);
    EXPECT_EQ(buffer[0], 2);
}

TEST(FileLayer, UpdatingInPlaceNeitherCreatesNorTruncates) {
    const std::string folder = test::FreshFolder();
    const std::string path = JoinPath(folder, "f");
    EXPECT_FALSE(File::Open(path, File::Mode::UpdateExisting).ok());
    EXPECT_FALSE(PathExists(path));
    test::WriteBytes(path, {1, 2, 3, 4});
    {
        Result<File> file = File::Open(path, File::Mode::UpdateExisting);
        ASSERT_TRUE(file.ok());
        const std::array<std::uint8_t, 1> nine{9};
        ASSERT_TRUE(file->WriteAt(1, nine).ok());
        ASSERT_TRUE(file->Close().ok());
    }
    EXPECT_EQ(test::ReadBytes(path), (std::vector<std::uint8_t>{1, 9, 3, 4}));
}

TEST(FileLayer, EveryOperationIsListedOnceInOrderWithANameOfItsOwn) {
    std::set<std::string> names;
    for (std::size_t i = 0; i < std::size(kFileOps); ++i) {
        EXPECT_EQ(static_cast<std::size_t>(kFileOps[i]), i);
        EXPECT_TRUE(names.insert(FileOpName(kFileOps[i])).second) << FileOpName(kFileOps[i]);
    }
}

TEST(FileLayer, JoinsPathsWithOneSeparator) {
    const std::string sep(1, kPathSeparator);
    EXPECT_EQ(JoinPath("games", "CC4.EXE"), "games" + sep + "CC4.EXE");
    EXPECT_EQ(JoinPath("games" + sep, "CC4.EXE"), "games" + sep + "CC4.EXE");
    EXPECT_EQ(BaseName(JoinPath("a", "b.bwp")), "b.bwp");
    EXPECT_EQ(ParentFolder(JoinPath("a", "b.bwp")), "a");
}

// The folder a save writes its temporary file into and flushes: the root is a folder of its own, and
// only a bare name has none (the current folder).
TEST(FileLayer, TheParentOfAPathIsItsFolderAndTheRootsParentIsTheRoot) {
    const struct {
        const char* path;
        const char* parent;
    } cases[] = {
        {"b.bwp", ""},         {"a/b.bwp", "a"},    {"/games/cc4/b.bwp", "/games/cc4"},
#ifdef _WIN32
        {"C:\\x.bwp", "C:\\"}, {"C:/x.bwp", "C:/"}, {"C:\\games\\x.bwp", "C:\\games"},  {"\\x.bwp", "\\"},
#else
        {"/x.bwp", "/"}, {"/", "/"},
#endif
    };
    for (const auto& c : cases) EXPECT_EQ(ParentFolder(c.path), c.parent) << c.path;
}

}  // namespace
}  // namespace bw

namespace bw {
namespace {

TEST(Backups, AreMadeOnceAndNeverReplaceAnExistingOne) {
    const std::string folder = test::FreshFolder();
    const std::string path = JoinPath(folder, "CC4.EXE");
    EXPECT_TRUE(BackUpBeforeWriting(path).ok());  // nothing there: nothing to back up
    EXPECT_FALSE(PathExists(path + ".bak"));
    test::WriteBytes(path, {1, 2, 3});
    ASSERT_TRUE(BackUpBeforeWriting(path).ok());
    EXPECT_EQ(test::ReadBytes(path + ".bak"), (std::vector<std::uint8_t>{1, 2, 3}));
    test::WriteBytes(path, {4, 5});
    ASSERT_TRUE(BackUpBeforeWriting(path).ok());
    EXPECT_EQ(test::ReadBytes(path + ".bak"), (std::vector<std::uint8_t>{1, 2, 3}));
}

TEST(Backups, AFailedBackupIsReportedAndLeavesNoPartialCopy) {
    const std::string folder = test::FreshFolder();
    const std::string path = JoinPath(folder, "map.btd");
    test::WriteBytes(path, std::vector<std::uint8_t>(9000, 7));
    for (const FileOp op : {FileOp::Open, FileOp::Read, FileOp::Write, FileOp::Flush, FileOp::Rename}) {
        test::FileFaultInjector fault(op, 1);
        const Result<Backup> s = BackUpBeforeWriting(path);
        ASSERT_FALSE(s.ok());
        EXPECT_NE(s.error().Text().find("map.btd.bak"), std::string::npos);
        EXPECT_EQ(test::SnapshotFolder(folder).size(), 1u);
    }
}

}  // namespace
}  // namespace bw
