// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/wine_registry.h"

#include <filesystem>
#include <gtest/gtest.h>

#include "fixtures.h"
#include "platform/file_io.h"

namespace bw {
namespace {

namespace fs = std::filesystem;

// Checks the undoing of registry text escapes on its own, then the lookup of the install folder
// through a whole Wine prefix built on disk. Table rows carry a name, an input and the expected
// result, so the parameterised test bodies stay a single comparison. The prefix tests write a
// system.reg into a fresh folder, call WineInstalledTo and compare its answer with the real path
// of drive_c. Folders and drive links have to exist before a lookup, which SetUp sees to.
struct EscapeCase {
    const char* what;
    std::string escaped;
    std::string expected;
    // GoogleTest finds this friend by argument-dependent lookup and prints the case's name;
    // without it a failure would show the raw bytes of the struct.
    friend void PrintTo(const EscapeCase& c, std::ostream* os) { *os << c.what; }
};

class WineTextTest : public ::testing::TestWithParam<EscapeCase> {};

TEST_P(WineTextTest, EscapesAreUndoneIntoUtf8) {
    EXPECT_EQ(UnescapeWineText(GetParam().escaped), GetParam().expected);
}

// Hex escapes take one to four digits: \x00e9 is é and the next e stays a letter. The expected
// literal is split there because C++ would read that e as part of \xA9. Octal takes up to three:
// \101 is 65, A, and \0627 is 50, the digit 2, then a plain 7. The pair d83d, de00 joins to
// U+1F600, while half a pair becomes U+FFFD. OctalNul gives its length of 3, since a plain literal
// would end at the NUL.
INSTANTIATE_TEST_SUITE_P(
    Escapes, WineTextTest,
    ::testing::Values(EscapeCase{"DoubledBackslash", R"(C:\\Games\\CC4\\)", R"(C:\Games\CC4\)"},
                      EscapeCase{"QuoteAndBrackets", R"(\"\[\])", "\"[]"},
                      EscapeCase{"Controls", R"(\n\t\r\a\e)", "\n\t\r\a\x1B"},
                      EscapeCase{"Hex", R"(\x41)", "A"},
                      EscapeCase{"HexTakesAtMostFourDigits", R"(Caf\x00e9e)",
                                 "Caf\xC3\xA9"
                                 "e"},
                      EscapeCase{"SurrogatePairJoins", R"(\xd83d\xde00)", "\xF0\x9F\x98\x80"},
                      EscapeCase{"LoneSurrogate", R"(\xd83dx)", "\xEF\xBF\xBDx"},
                      EscapeCase{"HexWithoutDigits", R"(\xg)", "xg"},
                      EscapeCase{"Octal", R"(\101\0627)", "A27"},
                      EscapeCase{"OctalNul", R"(a\0b)", std::string("a\0b", 3)},
                      EscapeCase{"Utf8Kept", "Caf\xC3\xA9", "Caf\xC3\xA9"}),
    [](const ::testing::TestParamInfo<EscapeCase>& tested) { return std::string(tested.param.what); });

// In this ordinary literal four backslashes leave two in the file. The keys below are raw strings,
// so their doubled backslashes reach the file as written, which is how the registry text escapes a
// single one.
constexpr const char* kHeader =
    "WINE REGISTRY Version 2\n;; All keys relative to \\\\Machine\n\n#arch=win64\n\n";
constexpr const char* kWowKey =
    R"([Software\\Wow6432Node\\Strategic Simulations Inc.\\Close Combat\\4.00] 1700000000)";
constexpr const char* kPlainKey = R"([Software\\Strategic Simulations Inc.\\Close Combat\\4.00] 1700000000)";

// A Wine prefix is read off Windows only: its drives are symbolic links in the build machine's file
// system, which a Windows program sees as Wine maps it, not as the links they are.
#ifndef _WIN32

// A Wine prefix with drive C: (a relative link, as Wine makes it) holding Games/Close Combat 4 and
// Café, and drive D: whose link leads nowhere.
class WinePrefixTest : public ::testing::Test {
  protected:
    // A failed ASSERT here ends SetUp, and GoogleTest then skips the test body, so no test runs on
    // half a prefix.
    void SetUp() override {
        prefix_ = test::FreshFolder();
        ASSERT_TRUE(CreateFolders(JoinPath(prefix_, "drive_c/Games/Close Combat 4")).ok());
        ASSERT_TRUE(CreateFolders(JoinPath(prefix_, "drive_c/Caf\xC3\xA9")).ok());
        ASSERT_TRUE(CreateFolders(JoinPath(prefix_, "dosdevices")).ok());
        // A relative link is resolved from the folder that holds it, here dosdevices, so
        // ../drive_c is the prefix's own drive_c.
        fs::create_directory_symlink("../drive_c", JoinPath(prefix_, "dosdevices/c:"));
        // Making a link does not need its target to exist, which is what lets drive D: lead
        // nowhere.
        fs::create_directory_symlink("../no_such_drive", JoinPath(prefix_, "dosdevices/d:"));
        // Expected paths are built on the resolved, absolute path, so they hold no symbolic links
        // even if the fixture root is reached through one.
        driveC_ = fs::canonical(JoinPath(prefix_, "drive_c")).string();
    }

    // Replaces any earlier system.reg, so one test can try several files in turn. The header is
    // separate from the body so that a test can pass a wrong one.
    void WriteRegistry(const std::string& header, const std::string& body) {
        const std::string text = header + body;
        test::WriteBytes(JoinPath(prefix_, "system.reg"),
                         std::vector<std::uint8_t>(text.begin(), text.end()));
    }

    std::string prefix_;
    std::string driveC_;
};

struct RegistryCase {
    const char* what;
    std::string body;                   // after the header
    std::optional<std::string> underC;  // the result below drive_c, or nothing
    friend void PrintTo(const RegistryCase& c, std::ostream* os) { *os << c.what; }
};

// The blank line ends the section, so sections can be joined with +. Lines in values bring their
// own line breaks.
std::string Key(const char* key, const std::string& values) {
    return std::string(key) + "\n" + values + "\n";
}
// The text goes between the quotes untouched, so callers pass it already escaped.
std::string Value(const std::string& escapedText) { return "\"InstalledTo\"=\"" + escapedText + "\"\n"; }

// WinePrefixTest already derives from Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class WineRegistryTest : public WinePrefixTest, public ::testing::WithParamInterface<RegistryCase> {};

TEST_P(WineRegistryTest, TheInstallFolderIsReadAndMappedIntoThePrefix) {
    WriteRegistry(kHeader, GetParam().body);
    const std::optional<std::string> found = WineInstalledTo(prefix_);
    // Tested first because underC may only be dereferenced when it holds a path.
    if (!GetParam().underC) {
        EXPECT_EQ(found, std::nullopt);
    } else {
        EXPECT_EQ(found, driveC_ + *GetParam().underC);
    }
}

const std::string kLongName(1020, 'n');

// Wow6432NodeKeyFirst puts the plain key earlier in the file, so the preference cannot come from
// file order. Once the Wow6432Node key exists it decides alone: without an InstalledTo value the
// result is nothing, even if the plain key has one. Folders that exist come back in their spelling
// on disk, missing ones as written, and a final separator is kept.
INSTANTIATE_TEST_SUITE_P(
    Registries, WineRegistryTest,
    ::testing::Values(
        RegistryCase{
            "Wow6432NodeKeyFirst",
            Key(kPlainKey, Value(R"(C:\\Caf\xe9)")) + Key(kWowKey, Value(R"(C:\\Games\\Close Combat 4\\)")),
            "/Games/Close Combat 4/"},
        RegistryCase{"KeyWithoutWow6432Node", Key(kPlainKey, Value(R"(C:\\Games\\Close Combat 4)")),
                     "/Games/Close Combat 4"},
        RegistryCase{"NamesCompareWithoutCase",
                     Key(R"([software\\WOW6432NODE\\strategic simulations inc.\\CLOSE COMBAT\\4.00] 1)",
                         "\"installedTO\"=\"C:\\\\Games\"\n"),
                     "/Games"},
        RegistryCase{"FolderNamesMatchWithoutCase", Key(kWowKey, Value(R"(c:\\GAMES\\close COMBAT 4\\)")),
                     "/Games/Close Combat 4/"},
        RegistryCase{"SlashesSeparateToo", Key(kWowKey, Value("C:/games/close combat 4")),
                     "/Games/Close Combat 4"},
        RegistryCase{"EscapesUndone", Key(kWowKey, Value(R"(C:\\CAF\xe9)")), "/Caf\xC3\xA9"},
        RegistryCase{"TextEndsAtItsFirstNul", Key(kWowKey, Value(R"(C:\\Games\0\\junk)")), "/Games"},
        RegistryCase{"UnknownNamesKeptAsWritten", Key(kWowKey, Value(R"(C:\\Games\\Missing\\Sub\\)")),
                     "/Games/Missing/Sub/"},
        RegistryCase{
            "OtherValuesSkipped",
            Key(kWowKey, "#time=1d9\n@=\"default\"\n\"Version\"=dword:00000004\n" + Value(R"(C:\\Games)")),
            "/Games"},
        RegistryCase{"LongestValueThatFits", Key(kWowKey, Value("C:\\\\" + kLongName)), "/" + kLongName},
        RegistryCase{"ValueTooLong", Key(kWowKey, Value("C:\\\\" + kLongName + "n")), std::nullopt},
        RegistryCase{"ValueMissing", Key(kWowKey, "\"Installed\"=\"C:\\\\Games\"\n"), std::nullopt},
        RegistryCase{"ValueNotText", Key(kWowKey, "\"InstalledTo\"=hex:43,3a,00\n"), std::nullopt},
        RegistryCase{"KeyMissing", Key(R"([Software\\Other] 1)", Value(R"(C:\\Games)")), std::nullopt},
        RegistryCase{"ValueUnderAnotherKeyIgnored",
                     Key(R"([Software\\Strategic Simulations Inc.\\Close Combat\\4.00\\Sub] 1)",
                         Value(R"(C:\\Games)")),
                     std::nullopt},
        RegistryCase{"Wow6432NodeKeyWithoutValueDecides",
                     Key(kWowKey, "\"Other\"=\"x\"\n") + Key(kPlainKey, Value(R"(C:\\Games)")), std::nullopt},
        RegistryCase{"DriveLinkLeadsNowhere", Key(kWowKey, Value(R"(D:\\Games)")), std::nullopt},
        RegistryCase{"DriveWithoutLink", Key(kWowKey, Value(R"(E:\\Games)")), std::nullopt},
        RegistryCase{"NoDriveLetter", Key(kWowKey, Value(R"(\\\\server\\games)")), std::nullopt}),
    [](const ::testing::TestParamInfo<RegistryCase>& tested) { return std::string(tested.param.what); });

TEST_F(WinePrefixTest, NothingIsFoundWithoutARegistryFileOrWithAnotherKindOfFile) {
    // SetUp writes no system.reg, so this is the case of the missing file.
    EXPECT_EQ(WineInstalledTo(prefix_), std::nullopt);
    WriteRegistry("REGEDIT4\n\n", Key(kWowKey, Value(R"(C:\\Games)")));
    EXPECT_EQ(WineInstalledTo(prefix_), std::nullopt);
    // The same key and value are found under the right header, which proves that the header alone
    // caused the refusal above.
    WriteRegistry(kHeader, Key(kWowKey, Value(R"(C:\\Games)")));
    EXPECT_EQ(WineInstalledTo(prefix_), driveC_ + "/Games");
}

TEST_F(WinePrefixTest, ADriveAtTheRootMapsWithoutADoubledSeparator) {
    // The drive's own path is then just a slash, so plainly appending /tmp to it would give //tmp.
    fs::create_directory_symlink("/", JoinPath(prefix_, "dosdevices/z:"));
    // The mapping is called directly here, so the path has single backslashes and no registry
    // escapes.
    EXPECT_EQ(MapWindowsPathIntoPrefix(prefix_, R"(Z:\tmp)"), "/tmp");
    EXPECT_EQ(MapWindowsPathIntoPrefix(prefix_, R"(z:\)"), "/");
}

#endif  // !_WIN32

}  // namespace
}  // namespace bw
