#include "platform/file_io.h"

#include <gtest/gtest.h>

#include "fixtures.h"

namespace bw {
namespace {

TEST(FileLayer, ListsFilesAndFoldersTellingHiddenOnesApart) {
    const std::string folder = test::FreshFolder();
    test::WriteBytes(JoinPath(folder, "a.btd"), {1});
    test::WriteBytes(JoinPath(folder, ".hidden.btd"), {1});
    ASSERT_TRUE(CreateFolders(JoinPath(folder, "dir.btd")).ok());
    Result<std::vector<FolderEntry>> listing = ListFolder(folder);
    ASSERT_TRUE(listing.ok());
    ASSERT_EQ(listing->size(), 3u);
    for (const FolderEntry& e : *listing) {
        EXPECT_EQ(e.regularFile, e.name != "dir.btd") << e.name;
        EXPECT_EQ(e.folder, e.name == "dir.btd") << e.name;
        EXPECT_EQ(e.hidden, e.name == ".hidden.btd") << e.name;
    }
    EXPECT_TRUE(RegularFileExists(JoinPath(folder, "a.btd")));
    EXPECT_FALSE(RegularFileExists(JoinPath(folder, ".hidden.btd")));
    EXPECT_FALSE(RegularFileExists(JoinPath(folder, "dir.btd")));
    EXPECT_FALSE(ListFolder(JoinPath(folder, "missing")).ok());
}

TEST(FileLayer, FindsANameWithoutRegardToCasePreferringTheExactOne) {
    const std::string folder = test::FreshFolder();
    test::WriteBytes(JoinPath(folder, "MAP01.BTD"), {1});
    EXPECT_EQ(FindNameIgnoringCase(folder, "map01.btd"), "MAP01.BTD");
    test::WriteBytes(JoinPath(folder, "map01.btd"), {1});
    EXPECT_EQ(FindNameIgnoringCase(folder, "map01.btd"), "map01.btd");
    EXPECT_EQ(FindNameIgnoringCase(folder, "other.btd"), "");
}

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

TEST(FileLayer, JoinsPathsWithOneSeparator) {
    const std::string sep(1, kPathSeparator);
    EXPECT_EQ(JoinPath("games", "CC4.EXE"), "games" + sep + "CC4.EXE");
    EXPECT_EQ(JoinPath("games" + sep, "CC4.EXE"), "games" + sep + "CC4.EXE");
    EXPECT_EQ(BaseName(JoinPath("a", "b.bwp")), "b.bwp");
    EXPECT_EQ(ParentFolder(JoinPath("a", "b.bwp")), "a");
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
        const Status s = BackUpBeforeWriting(path);
        ASSERT_FALSE(s.ok());
        EXPECT_NE(s.error().Text().find("map.btd.bak"), std::string::npos);
        EXPECT_EQ(test::SnapshotFolder(folder).size(), 1u);
    }
}

}  // namespace
}  // namespace bw
