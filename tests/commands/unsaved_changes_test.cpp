// SPDX-License-Identifier: GPL-3.0-or-later
// The file that keeps the tables' unsaved changes: what it keeps comes back exactly, and a file that
// is not one written whole gives nothing rather than wrong tables.

#include "commands/unsaved_changes.h"

#include <gtest/gtest.h>

#include "fixtures.h"
#include "model/table_blocks.h"
#include "platform/file_io.h"

namespace bw::test {
namespace {

UnsavedChanges SomeChanges() {
    UnsavedChanges changes{"/games/cc4/CC4.EXE", "CC4.EXE", {}};
    changes.tables.StrMap[3].Left = 412;
    changes.tables.StrArrow[80].Height = -7;
    changes.tables.Connections(42, 0) = 17;
    changes.tables.Hotspots[42].Y = 599;
    return changes;
}

// A whole file of SomeChanges, as the header describes it.
std::string Whole() {
    const UnsavedChanges changes = SomeChanges();
    const TablesImage tables = EncodeTables(changes.tables);
    return "Brindlewick unsaved changes 1\n" + changes.openedPath + "\n" + changes.openedTitle + "\n" +
           std::string(tables.begin(), tables.end());
}

TEST(UnsavedChanges, WhatIsKeptComesBackExactlyAndIsReplacedWhole) {
    const std::string file = JoinPath(FreshFolder(), "tables");
    UnsavedChanges changes = SomeChanges();
    ASSERT_TRUE(WriteUnsavedChanges(file, changes).ok());
    EXPECT_EQ(ReadUnsavedChanges(file), std::optional<UnsavedChanges>(changes));
    EXPECT_EQ(*ReadWholeFile(file), Whole());

    changes.openedPath = "/games/cc4/mod.bwp";
    changes.openedTitle = "mod.bwp";
    changes.tables.StrMap[3].Left = 413;
    ASSERT_TRUE(WriteUnsavedChanges(file, changes).ok());
    EXPECT_EQ(ReadUnsavedChanges(file), std::optional<UnsavedChanges>(changes));
    EXPECT_EQ(ListFolder(ParentFolder(file))->size(), 1u) << "no temporary file left beside it";
}

TEST(UnsavedChanges, AFileNamedWithALineBreakIsNotKept) {
    const std::string file = JoinPath(FreshFolder(), "tables");
    UnsavedChanges changes = SomeChanges();
    changes.openedPath = "/games/cc4\n/CC4.EXE";
    EXPECT_FALSE(WriteUnsavedChanges(file, changes).ok());
    EXPECT_FALSE(PathExists(file));
}

struct BadFile {
    const char* what;
    std::string content;
    friend void PrintTo(const BadFile& c, std::ostream* os) { *os << c.what; }
};

class NotKeptWhole : public ::testing::TestWithParam<BadFile> {};

TEST_P(NotKeptWhole, GivesNothing) {
    const std::string file = JoinPath(FreshFolder(), "tables");
    const std::string& content = GetParam().content;
    ASSERT_TRUE(WriteFileReplacing(
                    file, std::span(reinterpret_cast<const std::uint8_t*>(content.data()), content.size()))
                    .ok());
    EXPECT_EQ(ReadUnsavedChanges(file), std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(
    Files, NotKeptWhole,
    ::testing::Values(BadFile{"Empty", ""},
                      BadFile{"AnotherFirstLine", "Brindlewick unsaved changes 2\n" + Whole().substr(30)},
                      BadFile{"TablesCutShort", Whole().substr(0, Whole().size() - 1)},
                      BadFile{"BytesAfterTheTables", Whole() + "x"},
                      BadFile{"NoName", "Brindlewick unsaved changes 1\n/games/cc4/CC4.EXE\n\n" +
                                            std::string(kPatchFileSize, '\0')},
                      BadFile{"NoLineBreaks",
                              std::string("Brindlewick unsaved changes 1\n/games/cc4/CC4.EXE")}),
    [](const auto& test) { return std::string(test.param.what); });

TEST(UnsavedChanges, NoFileGivesNothing) {
    EXPECT_EQ(ReadUnsavedChanges(JoinPath(FreshFolder(), "tables")), std::nullopt);
}

}  // namespace
}  // namespace bw::test
