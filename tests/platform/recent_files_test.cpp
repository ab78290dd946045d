// SPDX-License-Identifier: GPL-3.0-or-later
// File > Open Recent's list in the settings file: written into its own section only, read back
// exactly, and never in the way of the install location kept in the same file.

#include "platform/recent_files.h"

#include <algorithm>
#include <gtest/gtest.h>

#include "fixtures.h"
#include "platform/file_io.h"
#include "platform/ini_settings.h"
#include "platform/install_location.h"

namespace bw {
namespace {

// Paths a list must give back exactly as they went in.
const std::vector<std::string> kAwkwardPaths = {
    "/home/ann/Games/Close Combat 4/CC4.EXE",
    "/games/a,b;c=d/mod.bwp",
    " /leading and trailing blanks.bwp ",
    "C:\\Games\\CC4\\CC4.EXE",
    "/quotes \"inside\"/x.bwp",
    "/Gämes/Überlauf.bwp",
};

TEST(RecentFiles, EveryPathComesBackExactlyInItsOrder) {
    EXPECT_EQ(RecentFilesIn(IniTextWithRecentFiles("", kAwkwardPaths)), kAwkwardPaths);
}

// A line break may be part of a name on Linux: it must not end its line and begin one of its own
// (here one that would give the install location).
TEST(RecentFiles, APathWithLineBreaksAndControlCharactersStaysOnItsLine) {
    const std::vector<std::string> paths = {
        "/a line\nbreak/[General]\nInstalledTo=/elsewhere\r\n/x.bwp",
        "/tab\there/\x01"
        "f\x7f"
        "0.bwp",  // one followed by a hex digit
    };
    const std::string text = IniTextWithRecentFiles("", paths);
    EXPECT_EQ(RecentFilesIn(text), paths);
    EXPECT_EQ(FindIniValue(text, "General", "InstalledTo"), std::nullopt) << text;
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 3) << text;
}

struct KeptCase {
    const char* what;
    const char* before;  // the settings file as the user left it
    const char* after;   // with the list {"/a.bwp"} written into it
    friend void PrintTo(const KeptCase& c, std::ostream* os) { *os << c.what; }
};

class RecentFilesKeepTheRest : public ::testing::TestWithParam<KeptCase> {};

TEST_P(RecentFilesKeepTheRest, OnlyTheListsSectionIsRewritten) {
    const std::string written = IniTextWithRecentFiles(GetParam().before, {"/a.bwp"});
    EXPECT_EQ(written, GetParam().after);
    // Read back as the program reads it: the new list alone, and the install location as it was.
    EXPECT_EQ(RecentFilesIn(written), (std::vector<std::string>{"/a.bwp"}));
    EXPECT_EQ(FindIniValue(written, "General", "InstalledTo"),
              FindIniValue(GetParam().before, "General", "InstalledTo"));
}

// Every Open writes the list again: the text it gave the first time stays as it is.
TEST_P(RecentFilesKeepTheRest, WrittenAgainTheTextStaysAsItWas) {
    const std::string written = IniTextWithRecentFiles(GetParam().before, {"/a.bwp"});
    EXPECT_EQ(IniTextWithRecentFiles(written, {"/a.bwp"}), written);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, RecentFilesKeepTheRest,
    ::testing::Values(
        KeptCase{"NoFileYet", "", "[RecentFiles]\nFile1=\"/a.bwp\"\n"},
        KeptCase{"InstallSettingKeptByteForByte", "[General]\nInstalledTo=/games/a,b ; not a comment\n",
                 "[General]\nInstalledTo=/games/a,b ; not a comment\n\n[RecentFiles]\nFile1=\"/a.bwp\"\n"},
        KeptCase{"OldListReplacedSectionsAfterItKept",
                 "; mine\n[RecentFiles]\nFile1=/old.bwp\nFile2=/older.bwp\n[General]\nInstalledTo=\"/g\"\n",
                 "; mine\n[General]\nInstalledTo=\"/g\"\n\n[RecentFiles]\nFile1=\"/a.bwp\"\n"},
        KeptCase{"WindowsLineEndsKept", "[General]\r\nInstalledTo=C:\\\\CC4\r\n",
                 "[General]\r\nInstalledTo=C:\\\\CC4\r\n\r\n[RecentFiles]\r\nFile1=\"/a.bwp\"\r\n"},
        KeptCase{"NoLineEndAtTheEnd", "[General]\nInstalledTo=/g",
                 "[General]\nInstalledTo=/g\n\n[RecentFiles]\nFile1=\"/a.bwp\"\n"},
        // The lines and headers as the reader takes them, whichever way the user's editor wrote them.
        KeptCase{"ByteOrderMarkKept",
                 "\xEF\xBB\xBF[RecentFiles]\nFile1=/old.bwp\nFile2=/older.bwp\n[General]\nInstalledTo=/g\n",
                 "\xEF\xBB\xBF[General]\nInstalledTo=/g\n\n[RecentFiles]\nFile1=\"/a.bwp\"\n"},
        KeptCase{"LoneCarriageReturnsEndLines",
                 "[RecentFiles]\rFile1=/old.bwp\rFile2=/older.bwp\r[General]\rInstalledTo=/g\r",
                 "[General]\rInstalledTo=/g\r\r[RecentFiles]\rFile1=\"/a.bwp\"\r"},
        // The empty line before the list ends as the line before it: the file's LF after a lone CR
        // would be read with it as one CR LF.
        KeptCase{"ALoneCarriageReturnAfterLineFeeds", "[General]\nInstalledTo=/g\r",
                 "[General]\nInstalledTo=/g\r\r[RecentFiles]\nFile1=\"/a.bwp\"\n"},
        KeptCase{"BlanksInsideTheHeader",
                 "[ RecentFiles ]\nFile1=/old.bwp\nFile2=/older.bwp\n[\tGeneral ]\nInstalledTo=/g\n",
                 "[\tGeneral ]\nInstalledTo=/g\n\n[RecentFiles]\nFile1=\"/a.bwp\"\n"},
        KeptCase{"WindowsLineEndsOldListReplaced",
                 "[RecentFiles]\r\nFile1=/old.bwp\r\nFile2=/older.bwp\r\n[General]\r\nInstalledTo=/g\r\n",
                 "[General]\r\nInstalledTo=/g\r\n\r\n[RecentFiles]\r\nFile1=\"/a.bwp\"\r\n"}),
    [](const auto& test) { return std::string(test.param.what); });

TEST(RecentFiles, AnEmptyListLeavesNoSection) {
    EXPECT_EQ(IniTextWithRecentFiles("[General]\nX=1\n[RecentFiles]\nFile1=/a\n", {}), "[General]\nX=1\n");
}

TEST(RecentFiles, TheNewestComesFirstOnceAndTheListStaysShort) {
    std::vector<std::string> files;
    for (int i = 0; i < 8; ++i) files = WithRecentFile(files, "/f" + std::to_string(i));
    ASSERT_EQ(files.size(), kRecentFileCount);
    EXPECT_EQ(files.front(), "/f7");
    EXPECT_EQ(files.back(), "/f2");
    files = WithRecentFile(files, "/f4");
    EXPECT_EQ(files, (std::vector<std::string>{"/f4", "/f7", "/f6", "/f5", "/f3", "/f2"}));
    EXPECT_EQ(WithoutRecentFile(files, "/f6"), (std::vector<std::string>{"/f4", "/f7", "/f5", "/f3", "/f2"}));
}

// On disk, in the settings file the install lookup reads: the list is written, the folder made
// when missing, and the install location still found as it was written.
TEST(RecentFiles, WrittenIntoTheSettingsFileBesideTheInstallLocation) {
    const std::string settings =
        JoinPath(JoinPath(test::FreshFolder("recent"), "Brindlewick"), "Brindlewick.conf");
    ASSERT_TRUE(WriteRecentFiles(settings, {"/x/CC4.EXE"}).ok()) << "the folder is made";
    EXPECT_EQ(ReadRecentFiles(settings), (std::vector<std::string>{"/x/CC4.EXE"}));

    const std::string userText = "[General]\nInstalledTo=/home/ann/Games/CC4, the good one\n";
    test::WriteBytes(settings, std::vector<std::uint8_t>(userText.begin(), userText.end()));
    ASSERT_TRUE(WriteRecentFiles(settings, kAwkwardPaths).ok());
    EXPECT_EQ(ReadRecentFiles(settings), kAwkwardPaths);
    const Result<std::string> text = ReadWholeFile(settings);
    ASSERT_TRUE(text.ok());
    EXPECT_EQ(text->rfind(userText, 0), 0u) << "the user's lines stay as written";
    EXPECT_EQ(InstalledToOffWindows(InstallLookupPlaces{settings, ""}),
              std::optional<std::string>("/home/ann/Games/CC4, the good one"));

    EXPECT_TRUE(ReadRecentFiles(settings + ".missing").empty());
}

// Every Open writes the list and every run the window places: written again with the same entries,
// the settings file stays byte for byte as it was, and grows no blank line each time.
TEST(RecentFiles, WritingTheSameSectionsAgainLeavesTheFileAsItWas) {
    const std::string settings = JoinPath(test::FreshFolder("again"), "Brindlewick.conf");
    const std::string userText = "[General]\nInstalledTo=/games/cc4\n";
    test::WriteBytes(settings, std::vector<std::uint8_t>(userText.begin(), userText.end()));
    std::string first;
    for (int round = 0; round < 3; ++round) {
        ASSERT_TRUE(WriteRecentFiles(settings, {"/a/CC4.EXE"}).ok());
        ASSERT_TRUE(WriteRecentFiles(settings, {"/a/CC4.EXE"}).ok());
        ASSERT_TRUE(WriteIniSection(settings, "Windows", {{"Problems", "0 381 572 260"}}).ok());
        const Result<std::string> text = ReadWholeFile(settings);
        ASSERT_TRUE(text.ok());
        if (round == 0) first = *text;
        EXPECT_EQ(*text, first) << "round " << round;
    }
    EXPECT_EQ(first,
              userText + "\n[RecentFiles]\nFile1=\"/a/CC4.EXE\"\n\n[Windows]\nProblems=\"0 381 572 260\"\n");
}

}  // namespace
}  // namespace bw
