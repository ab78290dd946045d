// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The File commands over the scripted dialogs, against the demo campaign written to disk: its
// executable, its map files, and a patch file beside them whose tables differ from the executable's.

#include <cctype>
#include <gtest/gtest.h>
#include <optional>
#include <ostream>
#include <string>

#include "commands/file_commands.h"
#include "fake_dialogs.h"
#include "fixtures.h"
#include "model/table_blocks.h"

namespace bw::test {

// An install location that answers what the test set, and counts the lookups.
class FakeInstallLocation final : public InstallLocation {
  public:
    std::optional<std::string> folder;
    int lookups = 0;
    std::optional<std::string> InstalledTo() override {
        ++lookups;
        return folder;
    }
};

// The patch file's tables: the demo campaign's with one hotspot moved, so a test can tell which
// file the model came from.
inline ExeTables PatchTables() {
    ExeTables tables = BuildDemoCampaign().tables;
    tables.Hotspots[0].X += 7;
    return tables;
}

inline void WritePatchBytes(const std::string& path, const ExeTables& tables) {
    const TablesImage image = EncodeTables(tables);
    WriteBytes(path, std::vector<std::uint8_t>(image.begin(), image.end()));
}

// Every part of the model that an Open or a save may change.
inline void ExpectSameModel(const StrategicData& actual, const StrategicData& expected) {
    EXPECT_EQ(TablesOf(actual), TablesOf(expected));
    EXPECT_EQ(actual.ExitLinks, expected.ExitLinks);
    EXPECT_EQ(actual.Roster.Texts(), expected.Roster.Texts());
    EXPECT_EQ(actual.GameFolder, expected.GameFolder);
    EXPECT_EQ(actual.OpenedTitle, expected.OpenedTitle);
    EXPECT_EQ(actual.OpenedPath, expected.OpenedPath);
    EXPECT_EQ(actual.Dirty, expected.Dirty);
}

// A test-name part made of the letters and digits of text, every other character as '_'.
inline std::string NamePart(const std::string& text) {
    std::string name = text;
    for (char& c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    }
    return name;
}

inline std::string AnswerName(Answer answer) { return answer == Answer::Yes ? "Yes" : "No"; }

// The operation's name with a capital, for the names of tests ("Open").
inline std::string TestNameOf(FileOp op) {
    std::string name = FileOpName(op);
    name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    return name;
}

}  // namespace bw::test

namespace bw {
// Names the operation in test output.
inline void PrintTo(FileOp op, std::ostream* os) { *os << test::TestNameOf(op); }
}  // namespace bw

namespace bw::test {

class FileCommandsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        folder_ = WriteCampaignFixture(BuildDemoCampaign());
        exe_ = JoinPath(folder_, kExeName);
        patch_ = JoinPath(folder_, "Campaign.bwp");
        WritePatchBytes(patch_, PatchTables());
        install_.folder = folder_;
    }

    ChosenFile Exe() const { return {exe_, kExeName}; }
    ChosenFile Patch() const { return {patch_, "Campaign.bwp"}; }

    // Opens the executable and makes one edit, as a field commit does.
    void OpenExeAndEdit() {
        ASSERT_TRUE(commands_.OpenChosen(Exe()).has_value());
        data_.StrMap[1].Left += 3;
        data_.Dirty = true;
        dialogs_.shown.clear();
    }

    std::string folder_;
    std::string exe_;
    std::string patch_;
    StrategicData data_;
    FakeDialogs dialogs_;
    FakeInstallLocation install_;
    FileCommands commands_{data_, dialogs_, install_};
};

}  // namespace bw::test
