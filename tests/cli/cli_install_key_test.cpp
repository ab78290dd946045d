// SPDX-License-Identifier: GPL-3.0-or-later
// Windows: brindlewick-cli finds the game folder of a patch file through the registry's install key,
// as File > Open does, when no --game-folder is given.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "cli_run.h"
#include "commands/file_commands.h"
#include "fixtures.h"
#include "install_keys.h"
#include "model/table_blocks.h"

namespace bw {
namespace {

using test::CliRun;
using test::InstallKeyPlace;
using test::RunCli;

// The demo campaign installed where the key says, and a patch file of it kept elsewhere.
class CliInstallKeyTest : public ::testing::Test {
  protected:
    void SetUp() override {
        test::RemoveInstallKeys();
        game_ = test::WriteCampaignFixture(BuildDemoCampaign(), "-game");
        Campaign patched = BuildDemoCampaign();
        patched.tables.Hotspots[2].X = 900;
        StrategicData data;
        AssignTables(data, patched.tables);
        patch_ = JoinPath(test::FreshFolder("-patches"), "Mod.bwp");
        ASSERT_TRUE(WritePatchFile(data, patch_).ok());
    }
    void TearDown() override { test::RemoveInstallKeys(); }

    std::string game_;
    std::string patch_;
};

TEST_F(CliInstallKeyTest, CheckOfAPatchFileUsesTheInstalledGameFolder) {
    // As the installer leaves it: the 32-bit view, the folder with its trailing backslash.
    test::WriteInstallKey(InstallKeyPlace::Machine32, test::RegistryText(game_ + "\\"));
    const CliRun run = RunCli({"check", patch_});
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_EQ(run.out, "Invalid hotspot coordinates for STRMAP 2\n");
    EXPECT_EQ(run.err, "");
}

TEST_F(CliInstallKeyTest, DumpOfAPatchFileListsTheMapsOfTheInstalledGameFolder) {
    Campaign few = BuildDemoCampaign();
    few.maps.resize(2);
    const std::string other = test::WriteCampaignFixture(few, "-other");
    test::WriteInstallKey(InstallKeyPlace::Machine32, test::RegistryText(other + "\\"));
    const CliRun run = RunCli({"dump", patch_});
    ASSERT_EQ(run.status, 0) << run.err;
    const nlohmann::json j = nlohmann::json::parse(run.out);
    EXPECT_EQ(j["roster"], (nlohmann::json{"000 Ashford.btd", "001 Bellmoor.btd"}));
    EXPECT_EQ(j["hotspots"][2]["x"], 900);  // the tables are the patch file's
}

TEST_F(CliInstallKeyTest, TheGivenGameFolderComesBeforeTheKey) {
    test::WriteInstallKey(InstallKeyPlace::Machine32, test::RegistryText("C:\\Nowhere\\"));
    const CliRun run = RunCli({"check", patch_, "--game-folder", game_});
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_EQ(run.out, "Invalid hotspot coordinates for STRMAP 2\n");
}

TEST_F(CliInstallKeyTest, WithoutTheKeyAPatchFileCannotBeChecked) {
    const struct {
        const char* what;
        bool writeKey;
        InstallKeyPlace place;
        std::optional<std::string> data;
    } cases[] = {
        {"no key", false, InstallKeyPlace::Machine32, std::nullopt},
        {"key without value", true, InstallKeyPlace::Machine32, std::nullopt},
        {"key in the 64-bit view only", true, InstallKeyPlace::Machine64, test::RegistryText(game_ + "\\")},
        {"value too long", true, InstallKeyPlace::Machine32, test::RegistryText(std::string(1024, 'x'))},
    };
    for (const auto& c : cases) {
        test::RemoveInstallKeys();
        if (c.writeKey) test::WriteInstallKey(c.place, c.data);
        const CliRun run = RunCli({"check", patch_});
        EXPECT_EQ(run.status, 2) << c.what;
        EXPECT_EQ(run.out, "") << c.what;
        EXPECT_EQ(run.err, std::string(kInstallLocationMessage) + "\n") << c.what;
    }
}

}  // namespace
}  // namespace bw
