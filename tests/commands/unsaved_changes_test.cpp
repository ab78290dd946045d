// SPDX-License-Identifier: GPL-3.0-or-later
// The file that keeps the tables' unsaved changes: what it keeps comes back exactly, and a file that
// is not one written whole gives nothing rather than wrong tables.

#include "commands/unsaved_changes.h"

#include <functional>
#include <gtest/gtest.h>

#include "fixtures.h"
#include "model/table_blocks.h"
#include "platform/file_io.h"

namespace bw::test {
namespace {

// Sets one value in each of several tables, a negative one among them, so that a lost sign or
// blocks in the wrong order cannot come back equal. There are no file tables, which makes this a
// change set of the first version.
UnsavedChanges SomeChanges() {
    UnsavedChanges changes{"/games/cc4/CC4.EXE", "CC4.EXE", {}, std::nullopt};
    changes.tables.StrMap[3].Left = 412;
    changes.tables.StrArrow[80].Height = -7;
    changes.tables.Connections(42, 0) = 17;
    changes.tables.Hotspots[42].Y = 599;
    return changes;
}

// SomeChanges with the tables they were made on.
UnsavedChanges SomeChangesOfAFile() {
    // The file tables start as a copy and then differ in two values, so the two blocks are not
    // interchangeable and a reader that swapped them would be caught.
    UnsavedChanges changes = SomeChanges();
    changes.fileTables = changes.tables;
    changes.fileTables->StrMap[3].Left = 400;
    changes.fileTables->Hotspots[0].X = 12;
    return changes;
}

// The tables as raw bytes in a string. They may contain zeros and line breaks, so the result must
// be handled by its size and not as text up to a terminator.
std::string Bytes(const ExeTables& tables) {
    const TablesImage image = EncodeTables(tables);
    return std::string(image.begin(), image.end());
}

// A whole file of SomeChanges, as the header describes it: of the first version, which has no file
// tables.
std::string Whole() {
    // Put together by hand and not by the writer, so the tests pin the layout itself: first line,
    // path and title each end in a line break, and the tables follow without a length or
    // separator. A writer and a reader that shared a mistake would still pass a mere round trip.
    const UnsavedChanges changes = SomeChanges();
    return "Brindlewick unsaved changes 1\n" + changes.openedPath + "\n" + changes.openedTitle + "\n" +
           Bytes(changes.tables);
}

// A whole file of SomeChangesOfAFile.
std::string WholeWithFileTables() {
    // The second version differs in its first line and in a second block of tables, those of the
    // file, straight after the first block.
    const UnsavedChanges changes = SomeChangesOfAFile();
    return "Brindlewick unsaved changes 2\n" + changes.openedPath + "\n" + changes.openedTitle + "\n" +
           Bytes(changes.tables) + Bytes(*changes.fileTables);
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
    // FreshFolder gives this test a folder to itself, so after two writes the kept file must be
    // its only entry.
    EXPECT_EQ(ListFolder(ParentFolder(file))->size(), 1u) << "no temporary file left beside it";
}

// The presence of fileTables decides the version written: with them the first line ends in 2,
// without them in 1, as the test above shows.
TEST(UnsavedChanges, TheFileTablesAreKeptAfterTheTables) {
    const std::string file = JoinPath(FreshFolder(), "tables");
    const UnsavedChanges changes = SomeChangesOfAFile();
    ASSERT_TRUE(WriteUnsavedChanges(file, changes).ok());
    EXPECT_EQ(*ReadWholeFile(file), WholeWithFileTables());
    EXPECT_EQ(ReadUnsavedChanges(file), std::optional<UnsavedChanges>(changes));
}

// Line breaks separate the fields, so this path would come back as the path "/games/cc4" and the
// title "/CC4.EXE". The write is refused instead, before any file is made.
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
    // Passes the bytes with their size, since the contents include table bytes that may be zero.
    ASSERT_TRUE(WriteFileReplacing(
                    file, std::span(reinterpret_cast<const std::uint8_t*>(content.data()), content.size()))
                    .ok());
    EXPECT_EQ(ReadUnsavedChanges(file), std::nullopt);
}

// The 30 is the length of the first line with its line break, so substr(30) keeps all that follows
// and a different version can be put in front. Version 2 before one block of tables is then a
// block short, and version 1 before two blocks is a block too long. NoName has tables of full
// size, so the empty title is all that is wrong with it.
INSTANTIATE_TEST_SUITE_P(
    Files, NotKeptWhole,
    ::testing::Values(
        BadFile{"Empty", ""},
        BadFile{"AnotherFirstLine", "Brindlewick unsaved changes 2\n" + Whole().substr(30)},
        BadFile{"TablesCutShort", Whole().substr(0, Whole().size() - 1)},
        BadFile{"FileTablesCutShort", WholeWithFileTables().substr(0, WholeWithFileTables().size() - 1)},
        BadFile{"FirstVersionWithFileTables",
                "Brindlewick unsaved changes 1\n" + WholeWithFileTables().substr(30)},
        BadFile{"ALaterVersion", "Brindlewick unsaved changes 3\n" + WholeWithFileTables().substr(30)},
        BadFile{"BytesAfterTheTables", Whole() + "x"},
        BadFile{"NoName",
                "Brindlewick unsaved changes 1\n/games/cc4/CC4.EXE\n\n" + std::string(kPatchFileSize, '\0')},
        BadFile{"NoLineBreaks", std::string("Brindlewick unsaved changes 1\n/games/cc4/CC4.EXE")}),
    [](const auto& test) { return std::string(test.param.what); });

// The changes are made again on the file's tables as they are now: only the values they changed from
// the tables they were made on take their value.
TEST(UnsavedChanges, AreMadeAgainOnTheFileAsItIsNow) {
    // Four values changed, one of them to 0.
    UnsavedChanges changes{"/games/cc4/CC4.EXE", "CC4.EXE", {}, ExeTables{}};
    changes.fileTables->StrMap[3].Left = 400;
    changes.tables.StrMap[3].Left = 412;
    changes.tables.Connections(42, 0) = 17;
    changes.tables.StrArrow[80].Height = -7;
    // The fourth change: the file had 599 and the changes made it 0. A zero has to be applied like
    // any other value and not be taken for one left unset.
    changes.fileTables->Hotspots[42].Y = 599;
    const struct {
        const char* name;
        std::function<void(ExeTables&)> since;     // what another program changed in the file since
        std::function<void(ExeTables&)> expected;  // beside the changes, each with the changes' value
        // How many values another program had changed to something else and the changes then
        // replaced. A value that already equals the changes' own is not counted.
        int overwritten;
    } cases[] = {
        {"the file as it was", [](ExeTables&) {}, [](ExeTables&) {}, 0},
        {"a value the changes did not touch", [](ExeTables& t) { t.StrArrow[5].Left = 33; },
         [](ExeTables& t) { t.StrArrow[5].Left = 33; }, 0},
        {"a value the changes changed, to another value",
         [](ExeTables& t) {
             // Made on 400, changed to 412 and now found as 500; likewise 0, 17 and 3 for the
             // connection. Both differ from the old value and from the new one, so the changes win
             // and two are counted as overwritten.
             t.StrMap[3].Left = 500;
             t.Connections(42, 0) = 3;
         },
         [](ExeTables&) {}, 2},
        {"a value the changes changed, to the same value", [](ExeTables& t) { t.StrArrow[80].Height = -7; },
         [](ExeTables&) {}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ExeTables now = *changes.fileTables;
        c.since(now);
        // Starts from the file as it is now and then lays the four changes over it, so whatever
        // else the other program altered must survive.
        ExeTables expected = now;
        c.expected(expected);
        expected.StrMap[3].Left = 412;
        expected.Connections(42, 0) = 17;
        expected.StrArrow[80].Height = -7;
        expected.Hotspots[42].Y = 0;
        const ChangesMadeAgain again = MakeChangesAgain(changes, now);
        EXPECT_EQ(again.tables, expected);
        EXPECT_EQ(again.overwritten, c.overwritten);
    }
}

// Without file tables there is no telling which values were changed, so the kept tables replace
// all of them. The 33 found in the file is lost, and overwritten stays 0 all the same: in this
// case the count does not show that nothing was replaced.
TEST(UnsavedChanges, ChangesOfTheFirstVersionAreMadeAgainWhole) {
    const UnsavedChanges changes = SomeChanges();
    ExeTables now{};
    now.StrArrow[5].Left = 33;
    const ChangesMadeAgain again = MakeChangesAgain(changes, now);
    EXPECT_EQ(again.tables, changes.tables);
    EXPECT_EQ(again.overwritten, 0);
}

// A missing file gives the same empty result as a damaged one, so a caller cannot tell the two
// apart by it.
TEST(UnsavedChanges, NoFileGivesNothing) {
    EXPECT_EQ(ReadUnsavedChanges(JoinPath(FreshFolder(), "tables")), std::nullopt);
}

}  // namespace
}  // namespace bw::test
