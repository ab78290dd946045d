// SPDX-License-Identifier: GPL-3.0-or-later
// The tables of another file to compare the open ones with: either kind read, nothing else touched,
// and a cancel, a file of another kind or one that cannot be read giving nothing.

#include "file_commands_fixture.h"

namespace bw::test {
namespace {

using Kind = FakeDialogs::Shown::Kind;

TEST_F(FileCommandsTest, TheTablesToCompareWithAreReadFromEitherKindOfFileAndTheModelIsLeftAsItWas) {
    OpenExeAndEdit();
    const StrategicData before = data_;
    for (const auto& [chosen, tables] :
         {std::pair{Patch(), PatchTables()}, std::pair{Exe(), BuildDemoCampaign().tables}}) {
        dialogs_.WillChoose(chosen);
        const std::optional<NamedTables> compared = commands_.ChooseTablesToCompare();
        ASSERT_TRUE(compared.has_value()) << chosen.title;
        EXPECT_EQ(compared->path, chosen.path);
        EXPECT_EQ(compared->tables, tables) << chosen.title;
    }
    ASSERT_EQ(dialogs_.shown.size(), 2u);
    EXPECT_EQ(dialogs_.shown[0].kind, Kind::OpenDialog);
    EXPECT_EQ(dialogs_.shown[0].settings.filter, kOpenFilter);
    ExpectSameModel(data_, before);
    EXPECT_EQ(install_.lookups, 0) << "a patch file's tables need no game folder";
}

TEST_F(FileCommandsTest, ACancelAFileOfAnotherKindOrOneTooShortGivesNothingToCompareWith) {
    const std::string shortPatch = JoinPath(folder_, "short.bwp");
    WriteBytes(shortPatch, std::vector<std::uint8_t>(100, 0));
    WriteBytes(JoinPath(folder_, "notes.txt"), {});
    dialogs_.WillChoose(std::nullopt);
    dialogs_.WillChoose(ChosenFile{JoinPath(folder_, "notes.txt"), "notes.txt"});
    dialogs_.WillChoose(ChosenFile{shortPatch, "short.bwp"});
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(commands_.ChooseTablesToCompare().has_value()) << i;
    const std::vector<std::string> messages = dialogs_.Messages();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0], kNotAGameFileMessage);
    EXPECT_EQ(messages[1].rfind("Error: ", 0), 0u) << messages[1];
    EXPECT_NE(messages[1].find("short.bwp"), std::string::npos) << messages[1];
    EXPECT_TRUE(dialogs_.ScriptUsedUp());
}

}  // namespace
}  // namespace bw::test
