// SPDX-License-Identifier: GPL-3.0-or-later
// The install-location lookup on Windows, against the registry itself: each test writes the keys
// with the registry functions, as the game's installer leaves them, and reads them back through
// SystemInstallLocation and ReadInstallDir.

#include <gtest/gtest.h>
#include <optional>
#include <string>

#include "commands/file_commands.h"
#include "install_keys.h"
#include "platform/install_location.h"
#include "platform/text.h"

namespace bw {
namespace {

using test::InstallKeyPlace;
using test::RegistryText;
using test::WriteInstallKey;

// Checks the lookup of the game's install folder against real registry keys. The fixture removes
// the install keys before and after each test, so no test sees what another one wrote. A test
// writes a key in one or more places, then reads it through Lookup, which gives nothing when no
// value is found, or through ReadInstallDir, which also reports success and fills in a folder.
// Between them the tests settle which place is read first, how the stored bytes become a path, and
// when a value is refused.
class RegistryLookupTest : public ::testing::Test {
  protected:
    void SetUp() override { test::RemoveInstallKeys(); }
    void TearDown() override { test::RemoveInstallKeys(); }

    static std::optional<std::string> Lookup() { return SystemInstallLocation().InstalledTo(); }
};

// The registry shows a 32-bit program Software\Wow6432Node of a 64-bit system as HKLM\Software: that
// is where the game's installer left the key, and where a 64-bit build must look.
TEST_F(RegistryLookupTest, FindsTheKeyThatA32BitInstallerLeftUnderWow6432Node) {
    HKEY key = nullptr;
    // Puts Wow6432Node after the leading "Software\", which is cut from kInstallKeyPath by length
    // alone, so that constant must begin with it.
    const std::string path =
        "Software\\Wow6432Node\\" + std::string(kInstallKeyPath).substr(std::string("Software\\").size());
    // KEY_WOW64_64KEY switches redirection off, so the path names the real place under Wow6432Node
    // whether the test is a 32-bit or a 64-bit build. Writing under HKEY_LOCAL_MACHINE needs
    // administrator rights.
    ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, 0,
                              KEY_ALL_ACCESS | KEY_WOW64_64KEY, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    const std::string value = RegistryText("C:\\Games\\CC4\\");
    // The registry stores exactly the number of bytes given, so the size has to count the ending
    // NUL that RegistryText put into the text.
    ASSERT_EQ(RegSetValueExA(key, kInstallValueName, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.data()),
                             static_cast<DWORD>(value.size())),
              ERROR_SUCCESS);
    RegCloseKey(key);

    EXPECT_EQ(Lookup(), "C:\\Games\\CC4\\");
    // A marker text, so that the check below proves the folder was really overwritten.
    std::string folder = "unchanged";
    SystemInstallLocation location;
    ASSERT_TRUE(ReadInstallDir(location, folder));
    EXPECT_EQ(folder, "C:\\Games\\CC4\\");
}

struct LookupCase {
    const char* what;
    InstallKeyPlace place;
    std::optional<std::string> data;  // nothing: the key without the value
    DWORD type;
    std::optional<std::string> expected;
    friend void PrintTo(const LookupCase& c, std::ostream* os) { *os << c.what; }
};

// The base fixture is already a gtest Test, so only the parameter interface is added; the cases
// keep its key removal and Lookup.
class RegistryValueTest : public RegistryLookupTest, public ::testing::WithParamInterface<LookupCase> {};

TEST_P(RegistryValueTest, TheStoredTextIsReadUpToItsFirstNulWhenItFitsTheBuffer) {
    const LookupCase& c = GetParam();
    WriteInstallKey(c.place, c.data, c.type);
    EXPECT_EQ(Lookup(), c.expected);
}

// Lengths on both sides of the limit. With its NUL, k1023 fills the 1024-byte buffer exactly and
// k1024 needs 1025 bytes, one too many; stored without a NUL, k1024 fits again.
const std::string k1023(kInstallValueBufferSize - 1, 'x');
const std::string k1024(kInstallValueBufferSize, 'x');

// The limit is on stored bytes, not on characters, and the value's type plays no part.
// EndsAtTheFirstNul passes the length 11 because a plain literal would stop at its first NUL: five
// characters of path, a NUL, "junk" and a last NUL, of which only the first five come back. An
// empty text counts as found, unlike a missing value.
INSTANTIATE_TEST_SUITE_P(
    Values, RegistryValueTest,
    ::testing::Values(
        LookupCase{"In32BitView", InstallKeyPlace::Machine32, RegistryText("C:\\Games\\CC4\\"), REG_SZ,
                   "C:\\Games\\CC4\\"},
        LookupCase{"UsedAsStored", InstallKeyPlace::Machine32, RegistryText("d:/cc4"), REG_SZ, "d:/cc4"},
        // The game and its installer are 32-bit programs: a key they could not see is not theirs.
        LookupCase{"OnlyIn64BitViewIsNotFound", InstallKeyPlace::Machine64, RegistryText("C:\\Games\\CC4\\"),
                   REG_SZ, std::nullopt},
        LookupCase{"Of1023CharactersAndItsNulFits", InstallKeyPlace::Machine32, RegistryText(k1023), REG_SZ,
                   k1023},
        LookupCase{"Of1024CharactersItsNulDoesNotFit", InstallKeyPlace::Machine32, RegistryText(k1024),
                   REG_SZ, std::nullopt},
        LookupCase{"WithoutFinalNul", InstallKeyPlace::Machine32, "C:\\Games\\CC4\\", REG_SZ,
                   "C:\\Games\\CC4\\"},
        LookupCase{"WithoutFinalNulAll1024BytesFit", InstallKeyPlace::Machine32, k1024, REG_SZ, k1024},
        LookupCase{"BinaryWithoutNulIsReadToTheReturnedSize", InstallKeyPlace::Machine32, "C:\\CC4",
                   REG_BINARY, "C:\\CC4"},
        LookupCase{"EndsAtTheFirstNul", InstallKeyPlace::Machine32, std::string("C:\\A\\\0junk\0", 11),
                   REG_BINARY, "C:\\A\\"},
        LookupCase{"TypeIsNotTestedNorExpanded", InstallKeyPlace::Machine32,
                   RegistryText("%ProgramFiles%\\CC4"), REG_EXPAND_SZ, "%ProgramFiles%\\CC4"},
        LookupCase{"Empty", InstallKeyPlace::Machine32, RegistryText(""), REG_SZ, ""},
        LookupCase{"ValueMissing", InstallKeyPlace::Machine32, std::nullopt, REG_SZ, std::nullopt},
        LookupCase{"VirtualStoreCopyOfThe32BitKey", InstallKeyPlace::VirtualStore32,
                   RegistryText("C:\\Users\\ann\\CC4\\"), REG_SZ, "C:\\Users\\ann\\CC4\\"},
        LookupCase{"VirtualStoreCopyOfThePlainKey", InstallKeyPlace::VirtualStorePlain,
                   RegistryText("C:\\Old\\CC4\\"), REG_SZ, "C:\\Old\\CC4\\"}),
    [](const ::testing::TestParamInfo<LookupCase>& tested) { return std::string(tested.param.what); });

TEST_F(RegistryLookupTest, NothingIsFoundWithoutAnyKeyAndTheFolderStaysAsItWas) {
    EXPECT_EQ(Lookup(), std::nullopt);
    std::string folder = "unchanged";
    SystemInstallLocation location;
    EXPECT_FALSE(ReadInstallDir(location, folder));
    // A failed lookup must not touch the caller's folder, not even to empty it.
    EXPECT_EQ(folder, "unchanged");
}

TEST_F(RegistryLookupTest, AValueOfAnotherNameIsNotTheInstallValue) {
    // The right key with the wrong value name, so the key opens but the value asked for is
    // missing.
    WriteInstallKey(InstallKeyPlace::Machine32, RegistryText("C:\\Games\\CC4\\"), REG_SZ, "InstallDir");
    EXPECT_EQ(Lookup(), std::nullopt);
}

TEST_F(RegistryLookupTest, TheMachineKeyDecidesBeforeTheUsersCopies) {
    // Written from the lowest rank to the highest, with the earlier keys left in place, so each
    // lookup has to prefer the newer key over those still there.
    WriteInstallKey(InstallKeyPlace::VirtualStorePlain, RegistryText("C:\\CopyPlain\\"));
    WriteInstallKey(InstallKeyPlace::VirtualStore32, RegistryText("C:\\Copy32\\"));
    EXPECT_EQ(Lookup(), "C:\\Copy32\\");
    WriteInstallKey(InstallKeyPlace::Machine32, RegistryText("C:\\Machine\\"));
    EXPECT_EQ(Lookup(), "C:\\Machine\\");
    // A machine key without the value is still the key that was read: the copies are not consulted.
    test::RemoveInstallKeys();
    WriteInstallKey(InstallKeyPlace::Machine32, std::nullopt);
    // This copy was found by itself above, so finding nothing now is due to the machine key that
    // has no value.
    WriteInstallKey(InstallKeyPlace::VirtualStore32, RegistryText("C:\\Copy32\\"));
    EXPECT_EQ(Lookup(), std::nullopt);
}

TEST_F(RegistryLookupTest, AFolderNameInTheAnsiCodePageComesBackAsUtf8) {
    const Result<std::string> ansi = Utf8ToAnsi("C:\\Spiele\\Caf\xC3\xA9\\");
    if (!ansi) GTEST_SKIP() << "this system's ANSI code page has no e with acute accent";
    // The accented letter takes two bytes in UTF-8 and one here: 15 bytes against 16. This shows
    // that the registry gets ANSI bytes, and that the lookup below must convert them back.
    EXPECT_EQ(ansi->size(), std::string("C:\\Spiele\\Cafe\\").size());  // one byte for the accented e
    WriteInstallKey(InstallKeyPlace::Machine32, RegistryText(*ansi));
    EXPECT_EQ(Lookup(), "C:\\Spiele\\Caf\xC3\xA9\\");
}

}  // namespace
}  // namespace bw
