// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/install_location.h"

#include <filesystem>
#include <gtest/gtest.h>

#include "fixtures.h"
#include "platform/file_io.h"

namespace bw {
namespace {

TEST(StoredValue, TheTextEndsAtItsFirstNulAndTheDataMustFitTheBuffer) {
    // The length is passed because a view made from the bare literal would stop before the NUL: 13
    // characters of path and the NUL make 14.
    EXPECT_EQ(TextOfStoredValue(std::string_view("C:\\Games\\CC4\\\0", 14)), "C:\\Games\\CC4\\");
    EXPECT_EQ(TextOfStoredValue(std::string_view("C:\\A\0junk", 9)), "C:\\A");
    EXPECT_EQ(TextOfStoredValue("no terminator"), "no terminator");
    EXPECT_EQ(TextOfStoredValue(""), "");
    // The buffer must hold the NUL too, so the longest text that fits is one character shorter
    // than kInstallValueBufferSize.
    EXPECT_EQ(TextOfStoredValue(std::string(kInstallValueBufferSize - 1, 'a') + '\0'),
              std::string(kInstallValueBufferSize - 1, 'a'));
    EXPECT_EQ(TextOfStoredValue(std::string(kInstallValueBufferSize, 'a') + '\0'), std::nullopt);
    // The whole data are measured, not just the text before the NUL: the text here is the single
    // letter a, but the data are two bytes longer than the buffer.
    EXPECT_EQ(TextOfStoredValue(std::string("a\0", 2) + std::string(kInstallValueBufferSize, 'b')),
              std::nullopt);
}

#ifdef _WIN32
// The settings file is in the user's APPDATA as the system holds it, in UTF-16: a name the ANSI code page
// cannot hold must not come back as another user's folder ("Lukasz" for "\u0141ukasz") or with "?".
TEST(ProgramSettings, TheFileIsInAppDataExactlyAsTheSystemNamesIt) {
    const wchar_t* before = _wgetenv(L"APPDATA");
    // Copied before the loop, since changing the variable can invalidate the pointer that _wgetenv
    // returned.
    const std::wstring kept = before ? before : L"";
    const struct {
        const wchar_t* appData;
        const char* expected;  // UTF-8
    } cases[] = {
        {L"C:\\users\\ann\\AppData\\Roaming",
         "C:\\users\\ann\\AppData\\Roaming\\Brindlewick\\Brindlewick.conf"},
        {L"C:\\users\\\u0141ukasz\\AppData",
         "C:\\users\\\xC5\x81ukasz\\AppData\\Brindlewick\\Brindlewick.conf"},
        {L"D:\\\u5c71\u7530\\\U0001F600",
         "D:\\\xE5\xB1\xB1\xE7\x94\xB0\\\xF0\x9F\x98\x80\\Brindlewick\\Brindlewick.conf"},
        {L"", ""},
    };
    for (const auto& c : cases) {
        // An empty value removes the variable from the environment, so the last case is that of a
        // user without APPDATA, and the answer is an empty path.
        ASSERT_EQ(_wputenv_s(L"APPDATA", c.appData), 0);
        EXPECT_EQ(ProgramSettingsFile(), c.expected) << c.expected;
    }
    // The environment belongs to the whole process, so later tests would see the last case's
    // value. If APPDATA was not set before, kept is empty and this removes it again.
    ASSERT_EQ(_wputenv_s(L"APPDATA", kept.c_str()), 0);
}
#endif

// Where the lookup looks off Windows: the settings file of the XDG base directories and a Wine
// prefix, Unix paths both. Windows reads the registry instead (registry_test.cpp).
#ifndef _WIN32

struct PlacesCase {
    const char* what;
    InstallLookupEnvironment environment;
    InstallLookupPlaces expected;
    friend void PrintTo(const PlacesCase& c, std::ostream* os) { *os << c.what; }
};

class LookupPlacesTest : public ::testing::TestWithParam<PlacesCase> {};

TEST_P(LookupPlacesTest, PlacesFollowTheEnvironmentWithTheirDefaults) {
    const InstallLookupPlaces places = InstallLookupPlacesFrom(GetParam().environment);
    EXPECT_EQ(places.settingsFile, GetParam().expected.settingsFile);
    EXPECT_EQ(places.winePrefix, GetParam().expected.winePrefix);
}

// The environment's three values are the home folder, the configuration folder and the Wine
// prefix. An empty one falls back to a folder under home, and so does a relative configuration
// folder: "cfg" gives /home/ann/.config. Without a home there is nothing to fall back to and the
// place stays empty, but values that are set still count.
INSTANTIATE_TEST_SUITE_P(
    Environments, LookupPlacesTest,
    ::testing::Values(
        PlacesCase{"Defaults",
                   {"/home/ann", "", ""},
                   {"/home/ann/.config/Brindlewick/Brindlewick.conf", "/home/ann/.wine"}},
        PlacesCase{"BothSet",
                   {"/home/ann", "/cfg", "/prefixes/cc4"},
                   {"/cfg/Brindlewick/Brindlewick.conf", "/prefixes/cc4"}},
        PlacesCase{"RelativeConfigHomeIgnored",
                   {"/home/ann", "cfg", ""},
                   {"/home/ann/.config/Brindlewick/Brindlewick.conf", "/home/ann/.wine"}},
        PlacesCase{"NoHome", {"", "", ""}, {"", ""}},
        PlacesCase{"NoHomeButBothSet", {"", "/cfg", "/wp"}, {"/cfg/Brindlewick/Brindlewick.conf", "/wp"}}),
    [](const ::testing::TestParamInfo<PlacesCase>& tested) { return std::string(tested.param.what); });

// A settings file and a Wine prefix whose registry names drive_c/FromWine.
class OffWindowsLookupTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const std::string root = test::FreshFolder();
        // Only the path is set here. Each test that wants a settings file writes it, so without
        // that the lookup meets a missing file.
        places_.settingsFile = JoinPath(root, "Brindlewick.conf");
        places_.winePrefix = JoinPath(root, "wine");
        ASSERT_TRUE(CreateFolders(JoinPath(places_.winePrefix, "drive_c/FromWine")).ok());
        ASSERT_TRUE(CreateFolders(JoinPath(places_.winePrefix, "dosdevices")).ok());
        // The link's target is relative to the folder the link is in, so from dosdevices it leads
        // to the prefix's own drive_c, as the drive letter C: should.
        std::filesystem::create_directory_symlink("../drive_c",
                                                  JoinPath(places_.winePrefix, "dosdevices/c:"));
        // The registry file doubles its backslashes and C++ doubles them again, so the value
        // written here stands for C:\FromWine.
        Write(
            JoinPath(places_.winePrefix, "system.reg"),
            "WINE REGISTRY Version 2\n\n[Software\\\\Strategic Simulations Inc.\\\\Close Combat\\\\4.00] 1\n"
            "\"InstalledTo\"=\"C:\\\\FromWine\"\n");
        // The lookup's answer has its links resolved, so the expected path is built from the
        // resolved drive_c. canonical fails on a path that does not exist, so the folders must be
        // made first.
        fromWine_ =
            std::filesystem::canonical(JoinPath(places_.winePrefix, "drive_c")).string() + "/FromWine";
    }
    static void Write(const std::string& path, const std::string& text) {
        test::WriteBytes(path, std::vector<std::uint8_t>(text.begin(), text.end()));
    }
    InstallLookupPlaces places_;
    std::string fromWine_;
};

TEST_F(OffWindowsLookupTest, TheSettingDecidesWhenItIsThere) {
    Write(places_.settingsFile, "[General]\nInstalledTo=/games/cc4/\n");
    // The setting is returned as written, with its final slash, and wins over the registry that
    // SetUp filled. Nothing here creates the folder it names.
    EXPECT_EQ(InstalledToOffWindows(places_), "/games/cc4/");
}

// Three settings files that give no answer, in turn: none at all, one with an empty value, and one
// with the key outside General. FindIniValue does find the empty value, but the lookup treats it
// as no setting.
TEST_F(OffWindowsLookupTest, WithoutAUsableSettingTheWineRegistryIsRead) {
    EXPECT_EQ(InstalledToOffWindows(places_), fromWine_);
    Write(places_.settingsFile, "[General]\nInstalledTo=\n");
    EXPECT_EQ(InstalledToOffWindows(places_), fromWine_);
    Write(places_.settingsFile, "[Other]\nInstalledTo=/elsewhere\n");
    EXPECT_EQ(InstalledToOffWindows(places_), fromWine_);
}

TEST_F(OffWindowsLookupTest, ASettingTooLongForTheBufferIsAFailure) {
    Write(places_.settingsFile,
          "[General]\nInstalledTo=/" + std::string(kInstallValueBufferSize - 1, 'x') + "\n");
    // The slash and the x's fill the buffer and leave no room for the NUL. The result is nullopt
    // and not fromWine_, so a setting that is too long does not fall back to the registry. One x
    // fewer fits exactly.
    EXPECT_EQ(InstalledToOffWindows(places_), std::nullopt);
    Write(places_.settingsFile,
          "[General]\nInstalledTo=/" + std::string(kInstallValueBufferSize - 2, 'x') + "\n");
    EXPECT_EQ(InstalledToOffWindows(places_), "/" + std::string(kInstallValueBufferSize - 2, 'x'));
}

TEST_F(OffWindowsLookupTest, NothingIsFoundWhereNothingIsStored) {
    EXPECT_EQ(InstalledToOffWindows(InstallLookupPlaces{}), std::nullopt);
    places_.winePrefix = JoinPath(places_.winePrefix, "missing");
    // The settings path is still set but its file was never written, and the prefix now names a
    // folder that does not exist, so both sources are tried in vain.
    EXPECT_EQ(InstalledToOffWindows(places_), std::nullopt);
}

#endif  // !_WIN32

}  // namespace
}  // namespace bw
