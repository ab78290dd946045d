// SPDX-License-Identifier: GPL-3.0-or-later
// BtdEditor without a window: loading a map file into the working copy, the victory-location
// operations and their normalising, and saving with its question, refusals and failures.

#include "ui/mapfile_editor/btd_editor.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "fake_dialogs.h"
#include "fixtures.h"
#include "mapfiles/roster_scan.h"

namespace bw {
namespace {

using test::FakeDialogs;
using test::FileFaultInjector;

// The text record starts straight after the locations with a 9-byte base file name, so the Allied
// briefing begins 9 bytes on. Each briefing takes 4096 bytes. Tests that slice the raw file depend
// on this layout.
constexpr std::size_t kAlliedOffset = kBtdLocationsEnd + 9;
constexpr std::size_t kAxisOffset = kAlliedOffset + 4096;

// The range must lie wholly inside bytes, as nothing here checks it; callers first make sure that
// the file has its full records. The casts are there because iterator arithmetic takes a signed
// offset.
std::vector<std::uint8_t> Slice(const std::vector<std::uint8_t>& bytes, std::size_t from, std::size_t size) {
    return std::vector<std::uint8_t>(bytes.begin() + static_cast<std::ptrdiff_t>(from),
                                     bytes.begin() + static_cast<std::ptrdiff_t>(from + size));
}

// The names of the files that differ between two snapshots of a folder (added, removed or changed).
std::vector<std::string> ChangedFiles(const std::map<std::string, std::vector<std::uint8_t>>& before,
                                      const std::map<std::string, std::vector<std::uint8_t>>& after) {
    // Two passes give a fixed order: changed or removed names first, sorted as in the first map,
    // then the added ones. Expected lists must follow it, for example a changed Ashford.btd before
    // its new Ashford.btd.bak.
    std::vector<std::string> changed;
    for (const auto& [name, bytes] : before) {
        const auto it = after.find(name);
        if (it == after.end() || it->second != bytes) changed.push_back(name);
    }
    // Names present in both snapshots were compared above, so this pass adds just the new ones and
    // no name is listed twice.
    for (const auto& [name, bytes] : after) {
        if (!before.contains(name)) changed.push_back(name);
    }
    return changed;
}

// A fixed field holding exactly these bytes, the rest NUL.
template <std::size_t N>
void SetBytes(std::array<char, N>& field, std::string_view bytes) {
    // Filling first makes the tail NUL whatever the field held before. Text longer than N is cut,
    // and text of exactly N bytes leaves no NUL at all, which the full-field tests use. A
    // string_view made with a length can also carry bytes after an embedded NUL.
    field.fill('\0');
    std::copy_n(bytes.begin(), std::min(bytes.size(), N), field.begin());
}

// The demo campaign on disk, scanned as the main window does, with one map opened in the editor.
// Tests change campaign_ before Open().
class BtdEditorTest : public ::testing::Test {
  protected:
    // This refers into campaign_.maps, so a push_back on maps may invalidate it and any slot
    // reference taken through it. Changes made here reach the disk only if WriteFixture runs
    // afterwards.
    CampaignMap& Ashford() { return campaign_.maps[0]; }
    VictoryLocation& AshfordSlot(std::size_t slot) { return Ashford().records.Locations[slot]; }

    // GameFolder has to be set before the refresh, because RefreshMapList is handed nothing but
    // data_. Until this has run, the roster has no entries for Load to use.
    void WriteFixture() {
        folder_ = test::WriteCampaignFixture(campaign_);
        data_.GameFolder = folder_;
        (void)RefreshMapList(data_);
    }
    // The position picks both the roster entry and the place the editor is told the map has. A
    // test that needs the two to differ, or that alters files before loading, calls WriteFixture
    // and Load itself.
    void Open(int position = 0) {
        WriteFixture();
        Load(position, data_.Roster.At(position));
    }
    // Position and entry are passed separately so that a file can be opened from a place that does
    // not match its index. The assertion is fatal for this helper alone: after a failed load the
    // calling test still runs on.
    void Load(int position, const std::string& entry) {
        const Status loaded = editor_.LoadBtd(data_.GameFolder, position, entry, data_.Roster.Texts());
        ASSERT_TRUE(loaded.ok()) << loaded.error().Text();
    }
    std::string MapPath(const std::string& name) const { return JoinPath(JoinPath(folder_, "Maps"), name); }

    // The briefings are passed back just as the editor shows them, so a save through here also
    // checks that unedited text survives the trip from bytes to text and back.
    SaveOutcome SaveAs(const std::string& baseFileName) {
        return editor_.SaveBtd(baseFileName, editor_.AlliedBriefText(), editor_.AxisBriefText());
    }
    SaveOutcome SaveAsShown() { return SaveAs(editor_.FileNameText()); }

    Campaign campaign_ = BuildDemoCampaign();
    std::string folder_;
    StrategicData data_;
    FakeDialogs dialogs_;
    // The editor is built from data_.ExitLinks and dialogs_ and works on them later, so it must
    // stay declared after both: members are constructed in declaration order and destroyed in
    // reverse.
    BtdEditor editor_{data_.ExitLinks, dialogs_};
};

// --- loading ---

TEST_F(BtdEditorTest, LoadShowsTheFileTextsAndListsEverySlot) {
    Open();
    EXPECT_EQ(editor_.FileNameText(), "Ashford");
    EXPECT_EQ(editor_.SourceFileName(), "Ashford.btd");
    EXPECT_EQ(
        editor_.AlliedBriefText(),
        "Allied forces have reached the outskirts of Ashford.\n\nClear the village and take the church.\n"
        "Hold the crossroads and keep the road open for the columns behind you.");
    // Ashford uses slots 0 to 4. The five free slots are listed as UNUSED straight after loading,
    // before any of them has been selected.
    const std::array<std::string, 10> expected = {
        "Road to Bellmoor", "Road to Elderby", "Coast road", "Old mill", "Ashford church",
        "UNUSED",           "UNUSED",          "UNUSED",     "UNUSED",   "UNUSED"};
    EXPECT_EQ(editor_.SlotTexts(), expected);
    // Loading leaves slot 0 selected, so that slot has already been through the normalising that
    // selection does, while the other slots still hold what the file had.
    EXPECT_EQ(editor_.SelectedSlot(), 0);
    EXPECT_EQ(BtdEditor::TypeTexts(),
              (std::vector<std::string>{"NONE", "Exit Location", "Minor Objective", "Major Objective"}));
}

TEST_F(BtdEditorTest, DestinationsAreTheMapListPaddedWithEmptyTextsThenOffMap) {
    Open();
    const std::vector<std::string>& texts = editor_.DestinationTexts();
    // The 44 texts are 43 map positions, 0 to 42, and the off-map entry at position 43. The demo
    // campaign fills positions 0 to 11, so 12 to 42 are empty but still count, which keeps the
    // off-map entry at a fixed place.
    ASSERT_EQ(texts.size(), 44u);
    EXPECT_EQ(texts[0], "000 Ashford.btd");
    EXPECT_EQ(texts[11], "011 Larkhill.btd");
    for (std::size_t p = 12; p < 43; ++p) EXPECT_EQ(texts[p], "") << "position " << p;
    // The number in the text is the destination code stored in the file, 254, and not the list
    // position, 43. The editor has to convert between the two.
    EXPECT_EQ(texts[43], "254 OFF MAP");
}

TEST_F(BtdEditorTest, AnEntryWithoutAFileGivesABlankWorkingCopy) {
    WriteFixture();
    // The three entries are an index with no file name, a file name that is not on disk, and no
    // entry at all. Load asserts success, so none of them counts as an error.
    for (const std::string entry : {"005", "005 Missing.btd", ""}) {
        Load(5, entry);
        SCOPED_TRACE(entry);
        EXPECT_EQ(editor_.FileNameText(), "");
        EXPECT_EQ(editor_.AlliedBriefText(), "");
        EXPECT_EQ(editor_.Texts(), BtdTextRecord{});
        for (const std::string& text : editor_.SlotTexts()) EXPECT_EQ(text, "UNUSED");
        // The check starts at slot 1 because slot 0 is selected by the load, and showing a free
        // slot stores the name UNUSED in it. The others must still equal a default-constructed
        // location.
        for (std::size_t v = 1; v < 10; ++v) EXPECT_EQ(editor_.Locations()[v], VictoryLocation{});
    }
}

TEST_F(BtdEditorTest, AShortFileLoadsWithZerosAndIsSavedWhole) {
    WriteFixture();
    const std::string path = MapPath("Ashford.btd");
    std::vector<std::uint8_t> bytes = test::ReadBytes(path);
    bytes.resize(380);  // header, locations and the first line's start of the Allied briefing
    test::WriteBytes(path, bytes);
    // The file is cut on disk after the fixture is written, so the test loads it here; Open would
    // write the whole file again.
    Load(0, data_.Roster.At(0));
    EXPECT_EQ(editor_.SlotTexts()[3], "Old mill");
    // The briefing is cut off in the middle of its text with no NUL behind it, so what is shown
    // must be exactly the bytes from kAlliedOffset up to byte 380.
    EXPECT_EQ(editor_.AlliedBriefText(),
              std::string(reinterpret_cast<const char*>(&bytes[kAlliedOffset]), 380 - kAlliedOffset));
    EXPECT_EQ(editor_.AxisBriefText(), "");

    dialogs_.WillAnswer(Answer::Yes);
    ASSERT_EQ(SaveAsShown(), SaveOutcome::Saved);
    // The 380 bytes that were there must come back unchanged and the rest up to kBtdRecordsSize
    // must be zeros. The header stays the same too, since the map is saved from position 0, its
    // own index.
    std::vector<std::uint8_t> expected = bytes;
    expected.resize(kBtdRecordsSize, 0);
    EXPECT_EQ(test::ReadBytes(path), expected);
}

TEST_F(BtdEditorTest, AFileThatCannotBeReadIsAnErrorAndLeavesTheCopyBlank) {
    WriteFixture();
    // The injector is created after the fixture has been written and scanned, so the first read it
    // counts belongs to the load. LoadBtd is called directly because the Load helper would assert
    // success.
    FileFaultInjector io(FileOp::Read, 1);
    const Status loaded = editor_.LoadBtd(data_.GameFolder, 0, data_.Roster.At(0), data_.Roster.Texts());
    ASSERT_FALSE(loaded.ok());
    EXPECT_EQ(loaded.error().path, MapPath("Ashford.btd"));
    // A failed load must not leave half-read data behind: the name is empty and the slots are
    // listed as unused, as for an entry without a file.
    EXPECT_EQ(editor_.FileNameText(), "");
    EXPECT_EQ(editor_.SlotTexts()[0], "UNUSED");
}

// --- showing a slot normalises it ---

struct SlotCase {
    const char* label;
    std::int32_t typeCode;
    std::uint8_t destination;
    const char* listText;  // and the name the slot holds once shown
    // Positions count from 0 in the lists the editor offers, so type position 2 is Minor
    // Objective. A destinationPosition of -1 means that no item is selected.
    int typePosition;
    int destinationPosition;
    bool destinationEnabled;
    // These two are what the working copy holds once the slot has been selected, and so what a
    // save would write. They differ from the values above where showing the slot changes it.
    std::int32_t typeCodeAfter;
    std::uint8_t destinationAfter;
};

// GoogleTest finds this overload through the parameter's namespace and prints the label in place
// of the raw bytes of the struct. It must stay in the same namespace as SlotCase.
void PrintTo(const SlotCase& c, std::ostream* os) { *os << c.label; }

// The parameter comes in through WithParamInterface because BtdEditorTest already derives from
// ::testing::Test; TestWithParam would bring in a second Test base.
class SelectingASlot : public BtdEditorTest, public ::testing::WithParamInterface<SlotCase> {};

TEST_P(SelectingASlot, ShowsAndNormalisesIt) {
    const SlotCase& c = GetParam();
    // Slot 6 is free in the demo map and is not the slot selected by a load, so its list text can
    // be checked before the selection normalises it. The values must be set before Open writes the
    // file.
    VictoryLocation& slot = AshfordSlot(6);
    slot.TypeCode = c.typeCode;
    slot.Destination = c.destination;
    slot.TileX = 120;
    slot.TileY = 7;
    // The length is given because the text has a NUL inside: 6 bytes of Bridge, the NUL and 8
    // bytes of old name make 15. Without it the view would end at the NUL and the leftover would
    // never reach the file.
    SetBytes(slot.Name, std::string_view("Bridge\0old name", 15));
    Open();
    EXPECT_EQ(editor_.SlotTexts()[6], c.listText);

    editor_.SelectVL(6);
    const VictoryLocationView view = editor_.ShownSlot();
    EXPECT_EQ(view.name, c.listText);
    EXPECT_EQ(view.tileX, "120");
    EXPECT_EQ(view.tileY, "7");
    EXPECT_EQ(view.typePosition, c.typePosition);
    EXPECT_EQ(view.destinationPosition, c.destinationPosition);
    EXPECT_EQ(view.destinationEnabled, c.destinationEnabled);

    const VictoryLocation& shown = editor_.Locations()[6];
    EXPECT_EQ(shown.TypeCode, c.typeCodeAfter);
    EXPECT_EQ(shown.Destination, c.destinationAfter);
    std::array<char, 20> name{};
    // The whole 20-byte array is compared, not the text up to the first NUL, so the old name left
    // behind Bridge must have been wiped by the selection.
    SetBytes(name, c.listText);
    EXPECT_EQ(shown.Name, name) << "the name is the list text followed by NULs";
    EXPECT_EQ(shown.TileX, 120);
}

// Type codes 0, 50, 100 and 200 show at positions 0 to 3, and the unknown code 75 turns into 0 but
// keeps its name. Just exits keep a destination. Code 43 is the position of the off-map entry, so
// it becomes 254; 100 and 255 have no place in the list, so nothing is selected and the stored
// value is left alone.
INSTANTIATE_TEST_SUITE_P(
    EveryKindOfSlot, SelectingASlot,
    ::testing::Values(SlotCase{"FreeSlotIsUnusedWhateverItsName", 0, 5, "UNUSED", 0, -1, false, 0, 0},
                      SlotCase{"UnknownTypeShowsNoneUnderItsName", 75, 9, "Bridge", 0, -1, false, 0, 0},
                      SlotCase{"ExitOffTheMap", 50, 254, "Bridge", 1, 43, true, 50, 254},
                      SlotCase{"ExitToPosition43BecomesOffTheMap", 50, 43, "Bridge", 1, 43, true, 50, 254},
                      SlotCase{"ExitToAMap", 50, 7, "Bridge", 1, 7, true, 50, 7},
                      SlotCase{"ExitBeyondTheSelectorShowsNoItemAndKeepsIt", 50, 100, "Bridge", 1, -1, true,
                               50, 100},
                      SlotCase{"Exit255ShowsNoItemAndKeepsIt", 50, 255, "Bridge", 1, -1, true, 50, 255},
                      SlotCase{"MinorObjectiveLosesItsDestination", 100, 9, "Bridge", 2, -1, false, 100, 0},
                      SlotCase{"MajorObjective", 200, 0, "Bridge", 3, -1, false, 200, 0}),
    [](const auto& param) { return std::string(param.param.label); });

TEST_F(BtdEditorTest, SelectingTheSecondOfTwoUnusedSlotsStillStoresItsName) {
    SetBytes(AshfordSlot(5).Name, "Ghost");
    SetBytes(AshfordSlot(6).Name, "Phantom");
    Open();
    editor_.SelectVL(5);
    // Both slots show the same text, UNUSED, so the shown name does not change on this second
    // selection. A store that waited for a change of text would leave Phantom in the record.
    editor_.SelectVL(6);
    EXPECT_EQ(TrimAtNull(editor_.Locations()[5].Name), "UNUSED");
    EXPECT_EQ(TrimAtNull(editor_.Locations()[6].Name), "UNUSED");
}

// --- editing the selected slot ---

TEST_F(BtdEditorTest, TypingANameFollowsInTheListAndIsStoredWithNuls) {
    Open();
    editor_.SelectVL(3);
    editor_.SetVLName("Old watermill");
    EXPECT_EQ(editor_.SlotTexts()[3], "Old watermill");
    // Nineteen characters is the longest name that still leaves a closing NUL in the 20-byte
    // field. The raw bytes are checked as well as the list text, so a name cut one short would
    // show up here.
    editor_.SetVLName("Nineteen characters");
    const auto& name = editor_.Locations()[3].Name;
    EXPECT_EQ(std::string(name.data(), 19), "Nineteen characters");
    EXPECT_EQ(name[19], '\0');
    EXPECT_EQ(editor_.SlotTexts()[3], "Nineteen characters");
}

TEST_F(BtdEditorTest, ATwentyCharacterNameFromTheFileIsShownWhole) {
    // Twenty characters fill the field and leave no NUL, so reading must stop at the field's size.
    // Selecting the slot stores the name again and must not cut it to 19.
    SetBytes(AshfordSlot(3).Name, "Twenty characters!!!");
    Open();
    EXPECT_EQ(editor_.SlotTexts()[3], "Twenty characters!!!");
    editor_.SelectVL(3);
    EXPECT_EQ(std::string(editor_.Locations()[3].Name.data(), 20), "Twenty characters!!!");
}

struct TileCase {
    const char* text;
    bool accepted;
    // This is what TileX holds afterwards. For a refused text it is the starting value 33, which
    // shows that nothing was stored.
    std::uint8_t stored;
};

// The quotes make the empty text and the leading space in the failure output visible.
void PrintTo(const TileCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }

class CommittingATile : public BtdEditorTest, public ::testing::WithParamInterface<TileCase> {};

TEST_P(CommittingATile, StoresDigitsOnlyAndBeepsOtherwise) {
    const TileCase& c = GetParam();
    // X and Y start with different values, so a commit that went to the wrong coordinate would be
    // noticed.
    AshfordSlot(3).TileX = 33;
    AshfordSlot(3).TileY = 44;
    Open();
    editor_.SelectVL(3);
    EXPECT_EQ(editor_.CommitVLX(c.text), c.accepted);
    EXPECT_EQ(editor_.Locations()[3].TileX, c.stored);
    EXPECT_EQ(dialogs_.beeps, c.accepted ? 0 : 1);
    EXPECT_EQ(editor_.Locations()[3].TileY, 44);
    // A refused tile gives a beep and no message box, so the list of shown dialogs stays empty in
    // both cases.
    EXPECT_TRUE(dialogs_.shown.empty());
}

// A sign, a space or a letter is refused, and so is 256, which is all digits but does not fit the
// one-byte field. 255 is the largest value taken, a leading zero is harmless, and empty text is
// accepted as 0.
INSTANTIATE_TEST_SUITE_P(TileTexts, CommittingATile,
                         ::testing::Values(TileCase{"1a", false, 33}, TileCase{"-5", false, 33},
                                           TileCase{" 5", false, 33}, TileCase{"256", false, 33},
                                           TileCase{"", true, 0}, TileCase{"07", true, 7},
                                           TileCase{"99", true, 99}, TileCase{"120", true, 120},
                                           TileCase{"255", true, 255}));

TEST_F(BtdEditorTest, TileYCommitsIntoTileY) {
    Open();
    editor_.SelectVL(3);
    ASSERT_TRUE(editor_.CommitVLY("12"));
    EXPECT_EQ(editor_.Locations()[3].TileY, 12);
    EXPECT_EQ(editor_.Locations()[3].TileX, 20);
}

TEST_F(BtdEditorTest, MakingAFreeSlotAnExitEnablesTheDestinationAtMapZero) {
    Open();
    editor_.SelectVL(6);
    editor_.ChooseVLType(1);
    EXPECT_EQ(editor_.Locations()[6].TypeCode, 50);
    // Selecting the free slot left its destination at 0, and making it an exit keeps that, so the
    // new exit points at the map in position 0 until another is chosen.
    EXPECT_EQ(editor_.Locations()[6].Destination, 0);
    EXPECT_TRUE(editor_.ShownSlot().destinationEnabled);
    EXPECT_EQ(editor_.ShownSlot().destinationPosition, 0);
    // ChooseVLDest takes a list position, not a code: 43 is stored as 254, and other positions are
    // stored as they are. Position 12 has an empty text in the demo campaign and is still
    // accepted.
    editor_.ChooseVLDest(43);
    EXPECT_EQ(editor_.Locations()[6].Destination, 254);
    editor_.ChooseVLDest(12);
    EXPECT_EQ(editor_.Locations()[6].Destination, 12);
}

TEST_F(BtdEditorTest, AnExitMadeAnObjectiveLosesItsDestinationButKeepsItsListText) {
    Open();
    editor_.SelectVL(1);
    editor_.ChooseVLType(2);
    EXPECT_EQ(editor_.Locations()[1].TypeCode, 100);
    EXPECT_EQ(editor_.Locations()[1].Destination, 0);
    EXPECT_FALSE(editor_.ShownSlot().destinationEnabled);
    // Choosing NONE clears the type but does not rename the slot at once. The list goes on showing
    // the typed name, unlike a free slot that is loaded or selected, which reads UNUSED.
    editor_.ChooseVLType(0);
    EXPECT_EQ(editor_.Locations()[1].TypeCode, 0);
    EXPECT_EQ(editor_.SlotTexts()[1], "Road to Elderby");
}

// --- saving ---

TEST_F(BtdEditorTest, SavingTheSameNameAsksAndOnYesReplacesOnlyTheRecords) {
    // The stamp is deliberately different from the one the editor writes, so the test can see that
    // a save sets it and does not copy the old one.
    Ashford().records.Header = BtdHeader{0x12345678, 0};
    VictoryLocation& odd = AshfordSlot(7);  // never selected: its every byte must come back
    odd.Reserved1 = {0xA1, 0xA2};
    odd.Reserved2 = 0xB3;
    odd.Reserved3 = {0xC4, 0xC5};
    odd.TypeCode = 75;
    odd.Destination = 200;
    static constexpr char kOddName[] = "Ford\0\x01\x02\x03 leftover";
    // sizeof less one keeps the NUL in the middle and drops the literal's own terminator, so 17
    // bytes go into the field, including the leftover behind the NUL.
    SetBytes(odd.Name, std::string_view(kOddName, sizeof kOddName - 1));
    // Slot 0 is selected by the load and so is normalised. Its reserved bytes must still come back
    // as they were, as normalising touches just the name, type and destination.
    AshfordSlot(0).Reserved1 = {0xD1, 0xD2};
    WriteFixture();
    Load(5, data_.Roster.At(0));  // opened from list position 5, which becomes its map index
    const std::vector<std::uint8_t> before = test::ReadBytes(MapPath("Ashford.btd"));

    dialogs_.WillAnswer(Answer::Yes);
    ASSERT_EQ(SaveAsShown(), SaveOutcome::Saved);
    EXPECT_EQ(dialogs_.Texts(), std::vector<std::string>{"Replace existing " + MapPath("Ashford.btd") + "?"});

    std::vector<std::uint8_t> expected = before;
    // The stamp is stored low byte first: 19990326 is 0x01310736, giving 36 07 31 01. The fifth
    // byte is the map index. These five bytes are the only difference allowed between the old file
    // and the new one.
    const std::uint8_t header[] = {0x36, 0x07, 0x31, 0x01, 5};  // stamp 19990326, map index = list position
    std::copy(std::begin(header), std::end(header), expected.begin());
    EXPECT_EQ(test::ReadBytes(MapPath("Ashford.btd")), expected);
}

TEST_F(BtdEditorTest, NoAtTheQuestionChangesNothingAndASecondOkAsksAgain) {
    Open();
    const auto files = test::SnapshotFolder(folder_);
    const ExitLinkTable links = data_.ExitLinks;
    editor_.SelectVL(3);
    editor_.ChooseVLType(1);
    const VictoryLocations edited = editor_.Locations();

    dialogs_.WillAnswer(Answer::No);
    EXPECT_EQ(SaveAs("Ashford"), SaveOutcome::Declined);
    EXPECT_EQ(ChangedFiles(files, test::SnapshotFolder(folder_)), std::vector<std::string>{});
    // The edit turns slot 3 into an exit, but the exit links follow the working copy only when a
    // save succeeds, so after No they still match the file on disk.
    EXPECT_EQ(data_.ExitLinks, links);
    EXPECT_EQ(editor_.Locations(), edited);

    dialogs_.WillAnswer(Answer::Yes);
    EXPECT_EQ(SaveAs("Ashford"), SaveOutcome::Saved);
    EXPECT_EQ(dialogs_.Texts().size(), 2u);
    // The same question must come up again, which shows that the first answer was not remembered.
    EXPECT_EQ(dialogs_.Texts()[1], dialogs_.Texts()[0]);
}

TEST_F(BtdEditorTest, ANewBaseFileNameCreatesARecordsOnlyFileAndLeavesTheOldOne) {
    Open();
    const auto before = test::ReadBytes(MapPath("Ashford.btd"));
    editor_.SelectVL(3);
    editor_.SetVLName("New mill");
    // The question says that the old file stays and is listed beside the new one.
    const std::string question = "Save as the new file " + MapPath("Newmap.btd") + "?  The old file " +
                                 MapPath("Ashford.btd") +
                                 " stays in the Maps folder and will still be listed, so two map files will "
                                 "carry the index 000.";
    dialogs_.WillAnswer(Answer::No);
    EXPECT_EQ(SaveAs("Newmap"), SaveOutcome::Declined);
    EXPECT_FALSE(PathExists(MapPath("Newmap.btd")));
    dialogs_.WillAnswer(Answer::Yes);
    ASSERT_EQ(SaveAs("Newmap"), SaveOutcome::Saved);
    EXPECT_EQ(dialogs_.Texts(), (std::vector<std::string>{question, question}));

    const auto created = test::ReadBytes(MapPath("Newmap.btd"));
    // A new file holds the records and nothing after them. The size is asserted before decoding,
    // so the decoder is given a complete image.
    ASSERT_EQ(created.size(), kBtdRecordsSize);
    const BtdRecords records = DecodeBtdRecords(created);
    EXPECT_EQ(records.Header, (BtdHeader{kBtdStamp, 0}));
    EXPECT_EQ(records.Locations, editor_.Locations());
    EXPECT_EQ(TrimAtNull(records.Text.BaseFileName), "Newmap");
    // The edit to slot 3 went into the new file alone; the file the map was opened from keeps its
    // old bytes.
    EXPECT_EQ(test::ReadBytes(MapPath("Ashford.btd")), before);

    (void)RefreshMapList(data_);
    // Both files carry index 000 and the rescan lists them side by side, so every later map moves
    // down one place. The tests for a shared index below deal with that shift.
    EXPECT_EQ(data_.Roster.At(0), "000 Ashford.btd");
    EXPECT_EQ(data_.Roster.At(1), "000 Newmap.btd");
}

// Behind two files of one index, a map's place in the list is one more than its index, and saving
// writes the place: the question for a new base name says so, and which other file has that index.
struct ShiftedSave {
    const char* baseName;
    const char* question;  // "{name}" for the path of the map file
};

void PrintTo(const ShiftedSave& c, std::ostream* os) { *os << c.baseName; }

class ASaveBehindASharedIndex : public BtdEditorTest, public ::testing::WithParamInterface<ShiftedSave> {};

TEST_P(ASaveBehindASharedIndex, AsksNamingTheIndexWrittenAndTheFileThatHasIt) {
    // The copy keeps index 3, so Dunmere and Dunmere2 share it. The roster then runs 0, 1, 2, 3,
    // 3, 4, 5, which puts Fenwick, index 005, at position 6.
    CampaignMap second = campaign_.maps[3];
    second.fileName = "Dunmere2.btd";
    campaign_.maps.push_back(second);
    WriteFixture();
    ASSERT_EQ(data_.Roster.At(6), "005 Fenwick.btd");
    Load(6, data_.Roster.At(6));
    const std::string target = MapPath(GetParam().baseName + std::string(".btd"));
    dialogs_.WillAnswer(Answer::Yes);
    ASSERT_EQ(SaveAs(GetParam().baseName), SaveOutcome::Saved);
    std::string question = GetParam().question;  // "{name}" stands for the file's path
    // Each pass swaps one name in braces, the braces included, for its full path and searches
    // again from the start, until no opening brace is left. For this to end, the paths put in must
    // have no opening brace themselves.
    for (std::size_t open; (open = question.find('{')) != std::string::npos;) {
        const std::size_t close = question.find('}', open);
        question.replace(open, close + 1 - open, MapPath(question.substr(open + 1, close - open - 1)));
    }
    EXPECT_EQ(dialogs_.Texts(), std::vector<std::string>{question});
    // Fenwick had index 5 and was opened from position 6. The position is what gets written, as
    // the exit link table is addressed by it.
    EXPECT_EQ(DecodeBtdRecords(test::ReadBytes(target)).Header.MapIndex, 6) << "the place in the list";
}

// In the first case the file that already has index 006, Galloway.btd, is the one being replaced,
// so no clash is mentioned. In the second it stays beside the new Fenwick2.btd, so the question
// must name it as sharing the index.
INSTANTIATE_TEST_SUITE_P(
    ANewAndAnExistingName, ASaveBehindASharedIndex,
    ::testing::Values(
        ShiftedSave{"Galloway",
                    "Replace existing {Galloway.btd}?  The old file {Fenwick.btd} stays in the Maps folder "
                    "and will still be listed. Galloway.btd gets the index 006, the map's place in the list, "
                    "not the old file's 005."},
        ShiftedSave{
            "Fenwick2",
            "Save as the new file {Fenwick2.btd}?  The old file {Fenwick.btd} stays in the Maps folder "
            "and will still be listed. Fenwick2.btd gets the index 006, the map's place in the list, "
            "not the old file's 005; 006 Galloway.btd has that index too."}));

TEST_F(BtdEditorTest, ANameDifferingOnlyInCaseReplacesTheExistingFile) {
    Open();
    const auto files = test::SnapshotFolder(folder_);
    dialogs_.WillAnswer(Answer::Yes);
    ASSERT_EQ(SaveAs("ASHFORD"), SaveOutcome::Saved);
    // The question names the file as it is spelled on disk, not as typed. The typed spelling goes
    // into the base name field inside the file, checked at the end.
    EXPECT_EQ(dialogs_.Texts(), std::vector<std::string>{"Replace existing " + MapPath("Ashford.btd") + "?"});
    const auto after = test::SnapshotFolder(folder_);
    const std::string backup = std::string(kMapsFolderName) + kPathSeparator + "Ashford.btd.bak";
    EXPECT_EQ(
        ChangedFiles(files, after),
        (std::vector<std::string>{std::string(kMapsFolderName) + kPathSeparator + "Ashford.btd", backup}))
        << "no second map file beside Ashford.btd, only its backup";
    EXPECT_EQ(TrimAtNull(DecodeBtdRecords(test::ReadBytes(MapPath("Ashford.btd"))).Text.BaseFileName),
              "ASHFORD");
}

// A case-sensitive disk can hold Ashford.btd and ASHFORD.btd, two maps; saving the second under
// its own name in another case ("Ashford", as its base name field may say) writes the second.
TEST_F(BtdEditorTest, SavingAMapUnderItsOwnNameInAnotherCaseWritesItsFileNotTheOtherOne) {
    // The copied map gets index 12, the first one free after the demo maps 0 to 11, so it has its
    // own row and does not shift the others.
    CampaignMap second = campaign_.maps[1];
    second.fileName = "ASHFORD.btd";
    second.records.Header.MapIndex = 12;
    campaign_.maps.push_back(second);
    WriteFixture();
    // Where case is ignored, both names lead to one file and the situation cannot be set up, so
    // the test is skipped there and not failed.
    if (!PathExists(MapPath("Ashford.btd")) || SameFile(MapPath("Ashford.btd"), MapPath("ASHFORD.btd")))
        GTEST_SKIP() << "needs a case-sensitive file system";
    const std::vector<std::string>& roster = data_.Roster.Texts();
    const auto entry = std::find(roster.begin(), roster.end(), "012 ASHFORD.btd");
    ASSERT_NE(entry, roster.end());
    Load(static_cast<int>(entry - roster.begin()), *entry);
    const std::vector<std::uint8_t> ashford = test::ReadBytes(MapPath("Ashford.btd"));

    dialogs_.WillAnswer(Answer::Yes);
    // The changed briefing makes the write visible: it must turn up in ASHFORD.btd, while
    // Ashford.btd, which matches the typed name letter for letter, keeps its bytes.
    ASSERT_EQ(editor_.SaveBtd("Ashford", "Another briefing", editor_.AxisBriefText()), SaveOutcome::Saved);
    EXPECT_EQ(dialogs_.Texts(), std::vector<std::string>{"Replace existing " + MapPath("ASHFORD.btd") + "?"});
    EXPECT_EQ(test::ReadBytes(MapPath("Ashford.btd")), ashford) << "the other map's file";
    const BtdRecords written = DecodeBtdRecords(test::ReadBytes(MapPath("ASHFORD.btd")));
    EXPECT_EQ(written.Header.MapIndex, 12);
    EXPECT_EQ(TrimAtNull(written.Text.AlliedBriefing), "Another briefing");
}

TEST_F(BtdEditorTest, SavingSetsTheMapsExitLinksFromItsSlots) {
    Open(2);  // Carrow: exits to Bellmoor (1), Dunmere (3) and Galloway (6)
    const ExitLinkTable before = data_.ExitLinks;
    editor_.SelectVL(0);
    editor_.ChooseVLType(2);  // no longer an exit
    editor_.SelectVL(6);
    editor_.ChooseVLType(1);
    editor_.ChooseVLDest(9);
    editor_.SelectVL(7);
    editor_.ChooseVLType(1);
    editor_.ChooseVLDest(43);
    dialogs_.WillAnswer(Answer::Yes);
    ASSERT_EQ(SaveAsShown(), SaveOutcome::Saved);

    // -1 stands for a slot that is not an exit. Slot 0 lost its exit, slots 1 and 2 keep theirs,
    // slot 6 got position 9, and slot 7 got position 43, which is stored as 254.
    const std::array<std::int32_t, 10> expected = {-1, 3, 6, -1, -1, -1, 9, 254, -1, -1};
    for (int v = 0; v < 10; ++v) {
        EXPECT_EQ(data_.ExitLinks(2, v), expected[static_cast<std::size_t>(v)]) << "slot " << v;
        for (int m = 0; m < kMapCount; ++m) {
            // A save may touch just the row of the map being saved, so the other rows are compared
            // with the copy taken before it.
            if (m != 2) {
                EXPECT_EQ(data_.ExitLinks(m, v), before(m, v)) << "map " << m;
            }
        }
    }
}

TEST_F(BtdEditorTest, BriefingBytesRoundTripWithCrLfAsALineBreak) {
    // The literal is split after \xA0 and \x81 because the E and F that follow are hex digits and
    // would be read as part of the escape. The length 25 is needed to get past the NUL.
    const std::string_view bytes(
        "A\r\nB\rC\nD\xA0"
        "E\x81"
        "F\tG\x80\0left over",
        25);
    SetBytes(Ashford().records.Text.AlliedBriefing, bytes);
    Open();
    // A CR LF pair becomes one line break, while a lone CR or LF is shown as its control picture,
    // U+240D or U+240A. That keeps the three apart, so saving can write back the same bytes. Byte
    // 0x80 shows as the euro sign, and 0x81 as U+0081.
    EXPECT_EQ(editor_.AlliedBriefText(),
              "A\nB\u240D"
              "C\u240A"
              "D\u00A0"
              "E\u0081"
              "F\tG\u20AC");

    dialogs_.WillAnswer(Answer::Yes);
    ASSERT_EQ(SaveAsShown(), SaveOutcome::Saved);
    const auto file = test::ReadBytes(MapPath("Ashford.btd"));
    std::vector<std::uint8_t> expected(4096, 0);
    // Fifteen bytes come before the NUL and must return exactly. The text behind the NUL is not
    // shown and is replaced by zeros.
    std::copy_n(bytes.begin(), 15, expected.begin());
    EXPECT_EQ(Slice(file, kAlliedOffset, 4096), expected);
}

TEST_F(BtdEditorTest, FullTextFieldsFromTheFileAreWrittenBackWhole) {
    // Nine letters fill the base name field and 4096 fill the briefing, so neither ends in a NUL.
    // Reading past the field or keeping room for a terminator would change the result.
    SetBytes(Ashford().records.Text.BaseFileName, "ABCDEFGHI");
    SetBytes(Ashford().records.Text.AxisBriefing, std::string(4096, 'x'));
    Open();
    EXPECT_EQ(editor_.FileNameText(), "ABCDEFGHI");
    dialogs_.WillAnswer(Answer::Yes);  // a name other than Ashford's file: a second file
    ASSERT_EQ(SaveAsShown(), SaveOutcome::Saved);
    const auto file = test::ReadBytes(MapPath("ABCDEFGHI.btd"));
    EXPECT_EQ(Slice(file, kBtdLocationsEnd, 9),
              (std::vector<std::uint8_t>{'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I'}));
    EXPECT_EQ(Slice(file, kAxisOffset, 4096), std::vector<std::uint8_t>(4096, 'x'));
}

// What another program (the command line's link, a second window) does to the map file while the
// dialog is open.
struct OutsideChange {
    const char* label;
    // It gets the full path of the map file and works on the disk alone; the editor is not told.
    std::function<void(const std::string& path)> change;
    const char* refusal;  // part of the message; nullptr when the save goes ahead
};

void PrintTo(const OutsideChange& c, std::ostream* os) { *os << c.label; }

class AnOutsideChange : public BtdEditorTest, public ::testing::WithParamInterface<OutsideChange> {};

TEST_P(AnOutsideChange, IsKeptByTheSave) {
    Open();
    editor_.SelectVL(3);
    editor_.SetVLName("New mill");
    const std::string path = MapPath("Ashford.btd");
    GetParam().change(path);
    // The snapshot is taken after the outside change, so the comparison at the end shows that a
    // refused save left that change in place, not that the file went back to its first state.
    const auto files = test::SnapshotFolder(folder_);
    const ExitLinkTable links = data_.ExitLinks;
    dialogs_.WillAnswer(Answer::Yes);
    const SaveOutcome saved = SaveAsShown();
    if (GetParam().refusal == nullptr) {
        ASSERT_EQ(saved, SaveOutcome::Saved) << ::testing::PrintToString(dialogs_.Texts());
        // The save replaces the records within the file and leaves what follows them, so the added
        // byte must still be the last one.
        EXPECT_EQ(test::ReadBytes(path).back(), 0xEE) << "the byte after the records";
        return;
    }
    EXPECT_EQ(saved, SaveOutcome::Refused);
    ASSERT_EQ(dialogs_.Messages().size(), 1u) << ::testing::PrintToString(dialogs_.Texts());
    // The refusal text follows the path directly, which is why the refusal strings in the cases
    // begin with a space.
    EXPECT_NE(dialogs_.Messages()[0].find(path + GetParam().refusal), std::string::npos)
        << dialogs_.Messages()[0];
    EXPECT_EQ(ChangedFiles(files, test::SnapshotFolder(folder_)), std::vector<std::string>{});
    EXPECT_EQ(data_.ExitLinks, links);
}

INSTANTIATE_TEST_SUITE_P(
    WhileTheDialogIsOpen, AnOutsideChange,
    ::testing::Values(OutsideChange{"AnExitMadeInAFreeSlot",
                                    [](const std::string& path) {
                                        std::vector<std::uint8_t> bytes = test::ReadBytes(path);
                                        BtdRecords records = DecodeBtdRecords(bytes);
                                        // Slot 8 is free in the working copy, so writing that copy
                                        // out would silently remove this exit. The records are
                                        // encoded again and laid over the old bytes, leaving
                                        // anything behind them as it was.
                                        records.Locations[8].TypeCode = kExitLocationType;
                                        records.Locations[8].Destination = 5;
                                        const BtdImage image = EncodeBtdRecords(records);
                                        std::copy(image.begin(), image.end(), bytes.begin());
                                        test::WriteBytes(path, bytes);
                                    },
                                    " was changed by another program since the dialog opened"},
                      OutsideChange{"TheFileRemoved",
                                    [](const std::string& path) { ASSERT_TRUE(RemoveFile(path).ok()); },
                                    " is no longer there"},
                      OutsideChange{"AByteAfterTheRecords",  // the save does not write there
                                    [](const std::string& path) {
                                        std::vector<std::uint8_t> bytes = test::ReadBytes(path);
                                        bytes.push_back(0xEE);
                                        test::WriteBytes(path, bytes);
                                    },
                                    nullptr}),
    [](const auto& param) { return std::string(param.param.label); });

struct UnsafeName {
    const char* name;
    const char* why;  // part of the message
};

void PrintTo(const UnsafeName& c, std::ostream* os) { *os << '"' << c.name << '"'; }

class AnUnsafeBaseFileName : public BtdEditorTest, public ::testing::WithParamInterface<UnsafeName> {};

TEST_P(AnUnsafeBaseFileName, IsRefusedWithTheReasonAndNothingWritten) {
    Open();
    const auto files = test::SnapshotFolder(folder_);
    const ExitLinkTable links = data_.ExitLinks;
    EXPECT_EQ(SaveAs(GetParam().name), SaveOutcome::Refused);
    // No answer is prepared and exactly one dialog, a message, may appear, so the name has to be
    // checked before the save asks anything.
    ASSERT_EQ(dialogs_.shown.size(), 1u);
    EXPECT_EQ(dialogs_.shown[0].kind, FakeDialogs::Shown::Kind::Message);
    EXPECT_NE(dialogs_.shown[0].text.find("Base File Name"), std::string::npos) << dialogs_.shown[0].text;
    EXPECT_NE(dialogs_.shown[0].text.find(GetParam().why), std::string::npos) << dialogs_.shown[0].text;
    EXPECT_EQ(ChangedFiles(files, test::SnapshotFolder(folder_)), std::vector<std::string>{});
    EXPECT_EQ(data_.ExitLinks, links);
}

// The device check ignores case and looks at the part before the dot, so con, nul.x and COM1.a are
// all refused. The expected reasons are just parts of the message; some cases give the character
// alone and leave the wording around it open.
INSTANTIATE_TEST_SUITE_P(
    NamesThatLeaveTheMapsFolderHideTheFileOrThatWindowsRefuses, AnUnsafeBaseFileName,
    ::testing::Values(
        UnsafeName{"", "it is empty, so the file would be \".btd\", a hidden file"},
        UnsafeName{".x", "it starts with \".\", which makes the file hidden"},
        UnsafeName{".", "it starts with \".\""}, UnsafeName{"../Ashford", "\"/\", a folder separator"},
        UnsafeName{"sub\\map", "\"\\\", a folder separator"}, UnsafeName{"..", "it starts with \".\""},
        UnsafeName{"C:map", "\":\""}, UnsafeName{"a<b", "\"<\", which Windows does not allow"},
        UnsafeName{"a>b", "\">\""}, UnsafeName{"a\"b", "\"\"\""}, UnsafeName{"a|b", "\"|\""},
        UnsafeName{"a?b", "\"?\""}, UnsafeName{"a*b", "\"*\""},
        UnsafeName{"tab\tname", "control character U+0009"}, UnsafeName{"con", "a device on Windows"},
        UnsafeName{"LPT1", "a device on Windows"}, UnsafeName{"nul.x", "a device on Windows"},
        UnsafeName{"COM1.a", "a device on Windows"},
        // COM and LPT with a superscript 1, 2 or 3
        UnsafeName{"COM\u00B9", "\"COM\u00B9\" is the name of a device on Windows"},
        UnsafeName{"com\u00B2", "a device on Windows"}, UnsafeName{"COM\u00B3", "a device on Windows"},
        UnsafeName{"LPT\u00B9", "a device on Windows"}, UnsafeName{"LPT\u00B2", "a device on Windows"},
        UnsafeName{"lpt\u00B3.x", "a device on Windows"}));

// Names that only look like one of those above.
class ASafeBaseFileName : public BtdEditorTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(ASafeBaseFileName, IsSavedAsTheFileItNames) {
    Open();
    dialogs_.WillAnswer(Answer::Yes);  // a new name: Ashford.btd stays beside it
    ASSERT_EQ(SaveAs(GetParam()), SaveOutcome::Saved) << ::testing::PrintToString(dialogs_.Texts());
    EXPECT_EQ(test::ReadBytes(MapPath(std::string(GetParam()) + ".btd")).size(), kBtdRecordsSize);
}

// These are the near misses: dots that do not come first, a device name with more characters
// behind it, and COM with an acute accent, U+00B4, which is not one of the superscript digits.
INSTANTIATE_TEST_SUITE_P(DotsInsideAndDeviceLikeNames, ASafeBaseFileName,
                         ::testing::Values("a..b", "x..", "COM10", "CONSOLE", "LPT\u00B9x", "COM\u00B4"));

struct UnstorableText {
    const char* label;
    const char* field;  // named by the message
};

void PrintTo(const UnstorableText& c, std::ostream* os) { *os << c.field; }

class ACharacterThe8BitSetCannotHold : public BtdEditorTest,
                                       public ::testing::WithParamInterface<UnstorableText> {};

TEST_P(ACharacterThe8BitSetCannotHold, IsRefusedNamingTheFieldBeforeAnyQuestion) {
    Open();
    const auto files = test::SnapshotFolder(folder_);
    const std::string cjk = "\xE6\x9D\xB1";  // U+6771
    const std::string field = GetParam().field;
    std::string baseName = editor_.FileNameText();
    // Each text starts as the editor shows it and just one gets the extra character, so the
    // message can be blamed on the field under test.
    std::string allied = editor_.AlliedBriefText();
    std::string axis = editor_.AxisBriefText();
    if (field == "Base File Name") baseName += cjk;
    if (field == "Allied Briefing") allied += cjk;
    if (field == "Axis Briefing") axis += cjk;
    // Row 4 is slot 3 counted from 1, as the message counts. The list keeps the typed character
    // even though the record cannot hold it, and moving to slot 0 first shows that the save checks
    // slots that are no longer selected.
    if (field == "row 4") {
        editor_.SelectVL(3);
        editor_.SetVLName("Mill " + cjk);
        EXPECT_EQ(editor_.SlotTexts()[3], "Mill " + cjk);
        editor_.SelectVL(0);
    }
    EXPECT_EQ(editor_.SaveBtd(baseName, allied, axis), SaveOutcome::Refused);
    // Texts holds questions and messages alike, so one entry that is also the one message means
    // that no question was asked.
    ASSERT_EQ(dialogs_.Texts().size(), 1u);
    EXPECT_EQ(dialogs_.Messages().size(), 1u);
    EXPECT_NE(dialogs_.Texts()[0].find(field), std::string::npos) << dialogs_.Texts()[0];
    EXPECT_NE(dialogs_.Texts()[0].find("U+6771"), std::string::npos) << dialogs_.Texts()[0];
    EXPECT_EQ(ChangedFiles(files, test::SnapshotFolder(folder_)), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(EveryTextField, ACharacterThe8BitSetCannotHold,
                         ::testing::Values(UnstorableText{"BaseFileName", "Base File Name"},
                                           UnstorableText{"AlliedBriefing", "Allied Briefing"},
                                           UnstorableText{"AxisBriefing", "Axis Briefing"},
                                           UnstorableText{"VictoryLocationName", "row 4"}),
                         [](const auto& param) { return std::string(param.param.label); });

struct WriteFault {
    const char* label;
    const char* baseFileName;
    FileOp op;
    int failAt;               // which operation of that kind fails, counted from 1
    const char* failingFile;  // the file the message names
    bool backupMade;          // the existing file's backup was complete before the failure
};

void PrintTo(const WriteFault& c, std::ostream* os) { *os << c.label; }

class AFailedWrite : public BtdEditorTest, public ::testing::WithParamInterface<WriteFault> {};

TEST_P(AFailedWrite, IsReportedAndLeavesEveryFileAndTheExitLinksAsTheyWere) {
    const WriteFault& c = GetParam();
    Open();
    editor_.SelectVL(0);
    // This takes away an exit, so a save that went on to update the links after the failure would
    // change the table.
    editor_.ChooseVLType(0);
    const auto files = test::SnapshotFolder(folder_);
    const ExitLinkTable links = data_.ExitLinks;
    dialogs_.WillAnswer(Answer::Yes);  // replacing Ashford.btd, or writing a second file beside it

    // The injector starts counting here, after the fixture, the load and the snapshot, so failAt
    // refers to the save's own file operations.
    FileFaultInjector io(c.op, c.failAt);
    EXPECT_EQ(SaveAs(c.baseFileName), SaveOutcome::Refused);
    // If the save stops doing the chosen operation, the case would no longer test anything; this
    // check catches that.
    EXPECT_TRUE(io.Fired());
    const std::vector<std::string> messages = dialogs_.Messages();
    ASSERT_EQ(messages.size(), 1u);
    // rfind with position 0 tests for a prefix: the message must begin with the path of the file
    // that failed.
    EXPECT_EQ(messages[0].rfind("Error: " + MapPath(c.failingFile) + ": ", 0), 0u) << messages[0];
    const std::vector<std::string> backup{std::string(kMapsFolderName) + kPathSeparator + "Ashford.btd.bak"};
    EXPECT_EQ(ChangedFiles(files, test::SnapshotFolder(folder_)),
              c.backupMade ? backup : std::vector<std::string>{});
    EXPECT_EQ(data_.ExitLinks, links);
    EXPECT_EQ(editor_.Locations()[0].TypeCode, 0) << "the edits stay in the working copy";
}

// For an existing file the backup is the first write and the map file the second. A failure in the
// first leaves no partial backup, and one in the second leaves a complete backup beside the
// restored file. A new file has no backup and is renamed into place at the end, yet its message
// still names Newmap.btd.
INSTANTIATE_TEST_SUITE_P(
    ExistingAndNewTargets, AFailedWrite,
    ::testing::Values(
        WriteFault{"OpeningTheExistingFile", "Ashford", FileOp::Open, 1, "Ashford.btd", false},
        WriteFault{"BackingUpTheExistingFile", "Ashford", FileOp::Write, 1, "Ashford.btd.bak", false},
        WriteFault{"WritingTheExistingFile", "Ashford", FileOp::Write, 2, "Ashford.btd", true},
        WriteFault{"CreatingANewFile", "Newmap", FileOp::Open, 1, "Newmap.btd", false},
        WriteFault{"WritingANewFile", "Newmap", FileOp::Write, 1, "Newmap.btd", false},
        WriteFault{"RenamingANewFileIntoPlace", "Newmap", FileOp::Rename, 1, "Newmap.btd", false}),
    [](const auto& param) { return std::string(param.param.label); });

}  // namespace
}  // namespace bw
