// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ini_settings.h"

#include <gtest/gtest.h>

#include "fixtures.h"

namespace bw {
namespace {

// One row for UnescapeIniValue. The text in what becomes part of the test's name, so it must be
// unique and made of letters, digits or underscores.
struct UnescapeCase {
    const char* what;
    const char* raw;       // as written after '='
    const char* expected;  // the setting's text
    friend void PrintTo(const UnescapeCase& c, std::ostream* os) { *os << c.what; }
};

class IniValueTest : public ::testing::TestWithParam<UnescapeCase> {};

TEST_P(IniValueTest, QuotingAndEscapesAreUndoneAsQSettingsWritesThem) {
    EXPECT_EQ(UnescapeIniValue(GetParam().raw), GetParam().expected);
}

// C++ halves the backslashes first, so four in a literal are two in the file and one in the
// setting. Hex and octal escapes name code points and come out as UTF-8: \xe9 gives the bytes C3
// A9, \x20ac takes all four digits and gives E2 82 AC, and \101 is 65, the letter A. An unknown
// escape loses its letter along with its backslash.
INSTANTIATE_TEST_SUITE_P(
    Values, IniValueTest,
    ::testing::Values(UnescapeCase{"Plain", "/home/ann/Games/CC4", "/home/ann/Games/CC4"},
                      UnescapeCase{"OuterBlanksDropped", "  /opt/cc4  ", "/opt/cc4"},
                      UnescapeCase{"QuotedBlanksKept", "\" /opt/cc4 \"", " /opt/cc4 "},
                      UnescapeCase{"QuotedSpecials", "\"/games/a,b;c=d\"", "/games/a,b;c=d"},
                      UnescapeCase{"CommaIsText", "/games/a,b", "/games/a,b"},
                      UnescapeCase{"SemicolonStartsComment", "/games/cc4 ; set by hand", "/games/cc4"},
                      UnescapeCase{"Backslashes", "C:\\\\Games\\\\CC4\\\\", "C:\\Games\\CC4\\"},
                      UnescapeCase{"SimpleEscapes", "say \\\"hi\\\"\\t\\?", "say \"hi\"\t?"},
                      UnescapeCase{"HexEscape", "/caf\\xe9/x", "/caf\xC3\xA9/x"},
                      UnescapeCase{"LongHexEscape", "/\\x20ac", "/\xE2\x82\xAC"},
                      UnescapeCase{"OctalEscape", "/a\\101b", "/aAb"},
                      UnescapeCase{"Utf8Kept", "/caf\xC3\xA9", "/caf\xC3\xA9"},
                      UnescapeCase{"UnknownEscapeDropped", "/a\\qb", "/ab"}, UnescapeCase{"Empty", "", ""}),
    [](const ::testing::TestParamInfo<UnescapeCase>& tested) { return std::string(tested.param.what); });

TEST(IniValue, AnOctalNulEscapeIsKeptInTheText) {
    // The length 4 is given because a string made from the bare literal would stop at the NUL and
    // hold just /a. A row of UnescapeCase could not hold this result, as its expected text is a C
    // string.
    EXPECT_EQ(UnescapeIniValue("/a\\0b"), std::string("/a\0b", 4));
}

struct FindCase {
    const char* what;
    const char* file;
    // Optional, so that a key with an empty value ("") is told apart from a key that is not there
    // (nullopt).
    std::optional<std::string> expected;
    friend void PrintTo(const FindCase& c, std::ostream* os) { *os << c.what; }
};

class IniFindTest : public ::testing::TestWithParam<FindCase> {};

TEST_P(IniFindTest, TheSettingIsFoundUnderGeneralOnly) {
    EXPECT_EQ(FindIniValue(GetParam().file, "General", "InstalledTo"), GetParam().expected);
}

// Lines before the first section header count as General's, and a section opened twice is read as
// one: in TheLaterLineHolds the second [General] turns /a into /b.
INSTANTIATE_TEST_SUITE_P(
    Files, IniFindTest,
    ::testing::Values(FindCase{"AsQSettingsWritesIt", "[General]\nInstalledTo=/games/cc4\n", "/games/cc4"},
                      FindCase{"WindowsLineEndsAndBlanks",
                               "\xEF\xBB\xBF[General]\r\n  InstalledTo = /games/cc4 \r\n", "/games/cc4"},
                      FindCase{"BeforeAnySectionIsGeneral",
                               "InstalledTo=/games/top\n[Other]\nInstalledTo=/games/other\n", "/games/top"},
                      FindCase{"OtherSectionsDoNotCount",
                               "[Other]\nInstalledTo=/games/other\n[General]\nTheme=dark\n", std::nullopt},
                      FindCase{"TheLaterLineHolds",
                               "[General]\nInstalledTo=/a\n[Other]\nX=1\n[General]\nInstalledTo=/b\n", "/b"},
                      FindCase{"CommentsAreSkipped",
                               "; InstalledTo=/no\n# InstalledTo=/no\n[General]\nInstalledTo=/yes\n", "/yes"},
                      FindCase{"KeyNamesAreExact", "[General]\ninstalledto=/games/cc4\nInstalledToo=/x\n",
                               std::nullopt},
                      FindCase{"SectionNamesAreExact", "[general]\nInstalledTo=/games/cc4\n", std::nullopt},
                      FindCase{"AnEmptyValueIsFound", "[General]\nInstalledTo=\n", ""},
                      FindCase{"EmptyFile", "", std::nullopt}),
    [](const ::testing::TestParamInfo<FindCase>& tested) { return std::string(tested.param.what); });

TEST(IniSection, EveryKeyOfTheSectionInItsOrderWithTheLaterValueOfATwiceWrittenKey) {
    const char* text =
        "[Windows]\nMap=\"1 2 3 4\"\n; Old=x\n[Other]\nMap=no\n[Windows]\nList = 5 6 7 8\nMap=9\n";
    // Map stands first because its place comes from its first line, while its value comes from its
    // last, in the second [Windows].
    const IniEntries expected{{"Map", "9"}, {"List", "5 6 7 8"}};
    EXPECT_EQ(FindIniSection(text, "Windows"), expected);
    EXPECT_TRUE(FindIniSection(text, "Missing").empty());
}

TEST(IniFile, ReadsTheFileAtAPathAndFindsNothingWhenItIsMissing) {
    const std::string folder = test::FreshFolder();
    const std::string path = JoinPath(folder, "Brindlewick.conf");
    // Must run before the file is written: a missing file gives nullopt.
    EXPECT_EQ(ReadIniValue(path, "General", "InstalledTo"), std::nullopt);
    const std::string content = "[General]\nInstalledTo=\"/games/Close Combat \"\n";
    test::WriteBytes(path, std::vector<std::uint8_t>(content.begin(), content.end()));
    // The blank at the end survives because it is inside the quotes, so this call undoes quoting
    // too.
    EXPECT_EQ(ReadIniValue(path, "General", "InstalledTo"), "/games/Close Combat ");
}

}  // namespace
}  // namespace bw
