// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's rules that need no widget: field commits, connections, and the Help texts.

#include <gtest/gtest.h>
#include <limits>

#include "fake_dialogs.h"
#include "ui/main/connections.h"
#include "ui/main/field_commit.h"
#include "ui/main/help_texts.h"

namespace bw {
namespace {

// Checks how typed text becomes a stored number, how links between maps are added, listed and
// deleted, and the exact wording of three texts. A commit parses its digits, then writes one value
// of the selected entry and sets Dirty if that value changed; bad text gets a beep and leaves the
// data alone. The connection tests work on a table whose row is the map a link leaves and whose
// column is its destination. FakeDialogs stands in for the user interface and counts beeps and
// message boxes.
TEST(DigitsToInt32, ReadsDecimalDigitsUpToTheInt32Maximum) {
    // The limit is on the value, not the length: leading zeros may make a valid text longer than
    // the ten digits of 2147483647, while 2147483648 has ten and is refused. The last text is too
    // large even for 64 bits, so the parser may not rely on a wider integer to notice the
    // overflow.
    const struct {
        const char* text;
        std::optional<std::int32_t> value;
    } cases[] = {
        {"", 0},
        {"0", 0},
        {"0042", 42},
        {"412", 412},
        {"2147483647", std::numeric_limits<std::int32_t>::max()},
        {"0000000002147483647", std::numeric_limits<std::int32_t>::max()},
        {"2147483648", std::nullopt},
        {"99999999999999999999999", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(DigitsToInt32(c.text), c.value) << '"' << c.text << '"';
}

// Every field writes its own model value of the entry it is given, and nothing else.
TEST(CommitNumericField, EachFieldWritesItsOwnValueOfTheGivenEntry) {
    // Each read function names its member directly instead of going through ValueOf, so that a
    // field mapped to the wrong member cannot agree with itself.
    const struct {
        NumericField field;
        int entry;
        std::int32_t (*read)(const StrategicData&, int);
    } cases[] = {
        {NumericField::MapLeft, 7, [](const StrategicData& d, int e) { return d.StrMap[e].Left; }},
        {NumericField::MapTop, 7, [](const StrategicData& d, int e) { return d.StrMap[e].Top; }},
        {NumericField::MapWidth, 7, [](const StrategicData& d, int e) { return d.StrMap[e].Width; }},
        {NumericField::MapHeight, 7, [](const StrategicData& d, int e) { return d.StrMap[e].Height; }},
        {NumericField::MapCenterX, 42, [](const StrategicData& d, int e) { return d.Hotspots[e].X; }},
        {NumericField::MapCenterY, 0, [](const StrategicData& d, int e) { return d.Hotspots[e].Y; }},
        {NumericField::ArrowLeft, 12, [](const StrategicData& d, int e) { return d.StrArrow[e].Left; }},
        {NumericField::ArrowTop, 80, [](const StrategicData& d, int e) { return d.StrArrow[e].Top; }},
        {NumericField::ArrowWidth, 50, [](const StrategicData& d, int e) { return d.StrArrow[e].Width; }},
        {NumericField::ArrowHeight, 50, [](const StrategicData& d, int e) { return d.StrArrow[e].Height; }},
    };
    for (const auto& c : cases) {
        StrategicData data;
        test::FakeDialogs dialogs;
        // The leading zero shows that the text is read as decimal: "0300" is 300, not an octal
        // number.
        ASSERT_TRUE(CommitNumericField(data, dialogs, c.field, c.entry, "0300"));
        EXPECT_EQ(c.read(data, c.entry), 300) << static_cast<int>(c.field);
        EXPECT_TRUE(data.Dirty);
        EXPECT_EQ(dialogs.beeps, 0);
        // A second, fresh model with just this value set is compared with all the tables, which
        // catches a stray write to a neighbouring field or entry.
        StrategicData expected;
        ValueOf(expected, c.field, c.entry) = 300;
        EXPECT_EQ(TablesOf(data), TablesOf(expected)) << "only that value changes";
    }
}

TEST(CommitNumericField, RefusesEveryTextThatIsNotADigitStringOfAnInt32WithOneBeep) {
    // Signs and spaces are refused even where a usual number parser would skip or accept them. The
    // text in escapes is one non-ASCII letter in UTF-8, whose bytes must not pass for digits; the
    // last text is all digits but one above the maximum.
    for (const char* text : {"12a", "-5", " 1", "1 ", "1.5", "+3", "x", "\xC3\xA9", "2147483648"}) {
        StrategicData data;
        // A value other than 0 tells a refusal, which keeps 17, from a commit that stores 0.
        data.StrMap[3].Top = 17;
        test::FakeDialogs dialogs;
        EXPECT_FALSE(CommitNumericField(data, dialogs, NumericField::MapTop, 3, text)) << '"' << text << '"';
        EXPECT_EQ(dialogs.beeps, 1) << '"' << text << '"';
        EXPECT_EQ(data.StrMap[3].Top, 17) << '"' << text << '"';
        EXPECT_FALSE(data.Dirty) << '"' << text << '"';
        EXPECT_TRUE(dialogs.shown.empty()) << "no message box for typed input";
    }
}

TEST(CommitNumericField, AnEmptyTextStoresZeroInMapAndArrowFields) {
    for (const NumericField field : {NumericField::MapWidth, NumericField::ArrowHeight}) {
        StrategicData data;
        // Starts from 99 so that storing 0 is a real change; over a 0 already there, Dirty would
        // stay clear.
        ValueOf(data, field, 5) = 99;
        test::FakeDialogs dialogs;
        EXPECT_TRUE(CommitNumericField(data, dialogs, field, 5, ""));
        EXPECT_EQ(ValueOf(data, field, 5), 0);
        EXPECT_TRUE(data.Dirty);
    }
}

TEST(CommitNumericField, WithNoEntrySelectedADigitTextIsAcceptedAndNothingStored) {
    StrategicData data;
    test::FakeDialogs dialogs;
    EXPECT_TRUE(CommitNumericField(data, dialogs, NumericField::ArrowLeft, std::nullopt, "25"));
    EXPECT_FALSE(data.Dirty);
    EXPECT_EQ(TablesOf(data), TablesOf(StrategicData{}));
    // The text is checked before the missing entry matters, so bad input beeps even when there is
    // nowhere to store it.
    EXPECT_FALSE(CommitNumericField(data, dialogs, NumericField::ArrowLeft, std::nullopt, "2x"));
    EXPECT_EQ(dialogs.beeps, 1);
}

TEST(CommitNumericField, AnUnchangedValueLeavesDirtyAsItWas) {
    StrategicData data;
    data.Hotspots[2].X = 115;
    test::FakeDialogs dialogs;
    // The comparison is between numbers, not texts: "0115" is 115, which is stored already.
    EXPECT_TRUE(CommitNumericField(data, dialogs, NumericField::MapCenterX, 2, "0115"));
    EXPECT_FALSE(data.Dirty);
    data.Dirty = true;
    EXPECT_TRUE(CommitNumericField(data, dialogs, NumericField::MapCenterX, 2, "115"));
    EXPECT_TRUE(data.Dirty) << "nor does it clear the flag";
    EXPECT_EQ(data.Hotspots[2].X, 115);
}

class ConnectionRules : public ::testing::Test {
  protected:
    // Arrow 0 is a real connection, so a table of zeros would link every map to every other; an
    // empty one has to be filled with kNoConnection.
    void SetUp() override { data_.Connections.cells.fill(kNoConnection); }
    StrategicData data_;
};

TEST_F(ConnectionRules, DestinationsAscendAndCountEveryCellButMinusOne) {
    data_.Connections(4, 5) = 3;
    data_.Connections(4, 2) = 0;
    data_.Connections(4, 4) = 80;   // to itself
    data_.Connections(4, 42) = 99;  // outside the arrows, still a connection
    data_.Connections(5, 4) = 1;    // another map's
    // The cells were set in the order 5, 2, 4, 42 and come back sorted. Only row 4 counts, so the
    // link from map 5 to map 4 is left out, and a link to the map itself or with an arrow number
    // out of range is kept.
    EXPECT_EQ(ConnectionDestinations(data_.Connections, 4), (std::vector<int>{2, 4, 5, 42}));
    EXPECT_EQ(ConnectionCount(data_.Connections, 4), 4);
    EXPECT_EQ(ConnectionCount(data_.Connections, 0), 0);
}

TEST_F(ConnectionRules, AnItemCopiesTheMapListTextOrNamesTheMissingMapFile) {
    // Inserted in reverse order, so the text for map 1 has to be found by its number and not by
    // the order of insertion.
    data_.Roster.Insert("001 B.btd");
    data_.Roster.Insert("000 A.btd");
    EXPECT_EQ(ConnectionItemText(data_.Roster, 1), "001 B.btd");
    // The number is padded to three digits as in the file names. With two files in the roster, 2
    // lies just past its end and 42 far beyond it; both must give a text.
    EXPECT_EQ(ConnectionItemText(data_.Roster, 2), "002 (no map file)");
    EXPECT_EQ(ConnectionItemText(data_.Roster, 42), "042 (no map file)");
}

TEST_F(ConnectionRules, AddingEntersArrowZeroInOneDirectionAndSetsDirty) {
    data_.Connections(3, 7) = 12;
    EXPECT_TRUE(AddConnection(data_, 3, 7));
    EXPECT_EQ(data_.Connections(3, 7), 0) << "an existing link gets arrow 0 again";
    EXPECT_TRUE(AddConnection(data_, 3, 9));
    EXPECT_EQ(data_.Connections(3, 9), 0);
    EXPECT_EQ(data_.Connections(9, 3), kNoConnection);
    EXPECT_TRUE(data_.Dirty);
}

TEST_F(ConnectionRules, AddingALinkThatHasArrowZeroAlreadyOrDeletingNoneLeavesDirtyClear) {
    data_.Connections(3, 7) = 0;
    // True means that the link is allowed and now stands, not that something changed; a caller has
    // to look at Dirty for that.
    EXPECT_TRUE(AddConnection(data_, 3, 7));
    EXPECT_EQ(data_.Connections(3, 7), 0);
    DeleteConnection(data_, 3, 8);
    EXPECT_EQ(data_.Connections(3, 8), kNoConnection);
    EXPECT_FALSE(data_.Dirty);
}

TEST_F(ConnectionRules, AddingALinkToItselfChangesNothing) {
    // The refusal is a rule of adding alone: a link from a map to itself that the table already
    // holds is still listed and counted, as the destinations test shows.
    EXPECT_FALSE(AddConnection(data_, 6, 6));
    EXPECT_EQ(data_.Connections(6, 6), kNoConnection);
    EXPECT_FALSE(data_.Dirty);
}

TEST_F(ConnectionRules, DeletingLeavesTheOppositeDirectionAndSetsDirty) {
    data_.Connections(4, 9) = 2;
    data_.Connections(9, 4) = 3;
    // The two directions are separate cells, (4, 9) and (9, 4), so removing a link both ways takes
    // two calls.
    DeleteConnection(data_, 4, 9);
    EXPECT_EQ(data_.Connections(4, 9), kNoConnection);
    EXPECT_EQ(data_.Connections(9, 4), 3);
    EXPECT_TRUE(data_.Dirty);
}

TEST(DeleteConnectionQuestion, JoinsTheFivePieces) {
    // The map names go in as the lists show them, number and suffix included. The comparison is
    // exact, so the two spaces after the question mark count.
    EXPECT_EQ(
        DeleteConnectionQuestion("004 Elderby.btd", "009 Juniper.btd"),
        "Are you sure you want to delete the connection from map 004 Elderby.btd to map 009 Juniper.btd?  "
        "Note: You must manually delete the connection in the opposite direction, if one exists. The "
        "victory location that represents this connection will not be deleted. Edit the BTD file to "
        "correct the victory location.");
}

TEST(HelpTexts, InstructionsAreTheTitleTheWarningAndTheStepsWordForWord) {
    // Adjacent literals join into one string, so each space at the end of a piece is part of the
    // text. Line breaks are \r\n, and a change to the wording has to be made here as well.
    EXPECT_EQ(
        BasicInstructionsText(),
        "Basic Instructions on using Brindlewick:\r\n\r\n"
        "WARNING: Use this tool at your own risk. Back up CC4.EXE and all map .btd files. Improper use "
        "will result in a non-functional CC4. If you don't already understand how ScrnGadg.gdg, the map "
        ".btd files, and the strategic layer of CC4 are are related, seek this knowledge elsewhere "
        "before attempting to modify  CC4.EXE with this tool! \r\n\r\n"
        "Before modifying the strategic layer, first place your new set of map .btd files in a Maps "
        "subdirectory under the directory where you have the copy of CC4.EXE you want to modify. Then "
        "open CC4.EXE in Brindlewick and edit the .btd files, STRMAP, and STRARROW information to match "
        "up your .btd map info, STRMAP tiles, and STRARROWs. You can either save your work to a 'patch "
        "file', which can later be used to patch a standard copy of CC4.EXE, or you can save your "
        "changes directly into the copy of CC4.EXE you opened.");
}

TEST(HelpTexts, AboutIsTheProgramLineAnEmptyLineAndTheIndentedCredit) {
    EXPECT_EQ(AboutText(), "Brindlewick for Close Combat 4\r\n\r\n\tWritten by the Brindlewick developers");
}

}  // namespace
}  // namespace bw
