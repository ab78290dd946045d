// SPDX-License-Identifier: GPL-3.0-or-later
// Save EXE Changes, Save Patch File, the question on closing, and the scan's warnings.

#include "check/consistency_check.h"
#include "file_commands_fixture.h"

namespace bw::test {
namespace {

using Kind = FakeDialogs::Shown::Kind;

// Repeats the question word for word, because the tests compare the whole text. The path in it has
// to be the one the executable was opened by.
std::string SaveExeQuestion(const std::string& path) {
    return "This will directly modify the file " + path +
           ". If there are errors in the changes you have made, the game will almost certainly "
           "crash. Are you absolutely sure you want to do this?";
}

// Reads the tables back from the disk, so a test compares what was written and not what the model
// holds. A failed read is recorded as a test failure and the function still returns; ASSERT_TRUE
// cannot be used in a function that returns a value.
ExeTables TablesInExecutable(const std::string& path) {
    ExeTables tables;
    EXPECT_TRUE(ReadExeTablesFrom(path, tables).ok());
    return tables;
}

// Both saves refuse data that fails the check, show the check's whole text, and write nothing.
class CheckedSaveTest : public FileCommandsTest, public ::testing::WithParamInterface<bool> {};

// The parameter picks the save: false for the executable, true for the patch file. No answer or
// choice is scripted, since the refusal has to come before either save asks for anything.
TEST_P(CheckedSaveTest, DataThatFailsTheCheckIsNotWrittenAndNoDialogIsShown) {
    const bool patch = GetParam();
    OpenExeAndEdit();
    // Two faults in two different tables make the check's text more than one line long, which the
    // ASSERT_NE below confirms. Otherwise a save that showed only the first line would pass as
    // showing the whole text.
    data_.Hotspots[0].X = 900;
    data_.StrArrow[80].Width = 0;
    const std::string errors = CheckStrategicData(data_);
    ASSERT_NE(errors.find("\r\n"), std::string::npos);
    const auto filesBefore = SnapshotFolder(folder_);
    const StrategicData before = data_;

    // The two saves report differently: SavePatchFile gives an optional that is empty when nothing
    // was written, SaveExeChanges a bool.
    EXPECT_FALSE(patch ? commands_.SavePatchFile().has_value() : commands_.SaveExeChanges())
        << "nothing written";

    // Counts everything shown, so a confirming question or a save dialog before or after the error
    // would fail here.
    ASSERT_EQ(dialogs_.shown.size(), 1u);
    EXPECT_EQ(dialogs_.shown[0].kind, Kind::Message);
    EXPECT_EQ(dialogs_.shown[0].text, "Error: " + errors);
    EXPECT_EQ(SnapshotFolder(folder_), filesBefore);
    ExpectSameModel(data_, before);
}

INSTANTIATE_TEST_SUITE_P(BothSaves, CheckedSaveTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& tested) {
                             return std::string(tested.param ? "SavePatchFile" : "SaveExeChanges");
                         });

// Answers No and then Yes to the same edit. The No must leave both the file and Dirty alone, so
// that the second call still has the edit to write.
TEST_F(FileCommandsTest, SaveExeChangesWritesTheOpenedExecutableOnlyAfterAYes) {
    OpenExeAndEdit();
    const auto original = ReadBytes(exe_);
    dialogs_.WillAnswer(Answer::No);
    commands_.SaveExeChanges();
    EXPECT_EQ(dialogs_.Texts(), std::vector<std::string>{SaveExeQuestion(exe_)});
    EXPECT_EQ(ReadBytes(exe_), original);
    EXPECT_TRUE(data_.Dirty);

    dialogs_.WillAnswer(Answer::Yes);
    commands_.SaveExeChanges();
    EXPECT_EQ(TablesInExecutable(exe_), TablesOf(data_));
    EXPECT_FALSE(data_.Dirty);
    // Two questions and nothing more: a save that succeeds shows no message of its own. With Dirty
    // cleared, MayClose then adds no question either, so the count stays at 2.
    EXPECT_EQ(dialogs_.Texts().size(), 2u);
    EXPECT_TRUE(commands_.MayClose());
    EXPECT_EQ(dialogs_.Texts().size(), 2u);
}

// Opens the executable as cc4.exe. Both the question and the write must use that spelling and not
// fall back on the usual upper-case name, which on a case-sensitive file system would be a second
// file.
TEST_F(FileCommandsTest, SaveExeChangesWritesTheExecutableUnderTheNameItWasOpenedBy) {
    const std::string lower = JoinPath(folder_, "cc4.exe");
    ASSERT_TRUE(RenameForTest(exe_, lower));
    ASSERT_TRUE(commands_.OpenChosen(ChosenFile{lower, "cc4.exe"}).has_value());
    data_.StrMap[1].Left += 3;
    data_.Dirty = true;
    dialogs_.WillAnswer(Answer::Yes);
    commands_.SaveExeChanges();
    EXPECT_EQ(dialogs_.Texts(), std::vector<std::string>{SaveExeQuestion(lower)});
    EXPECT_EQ(TablesInExecutable(lower), TablesOf(data_));
    // The one executable is there under the name it was opened by (on a case-blind file system
    // CC4.EXE names it too, so the name as listed is what tells).
    EXPECT_EQ(FindNameIgnoringCase(folder_, "CC4.EXE"), "cc4.exe");
}

TEST_F(FileCommandsTest, SaveExeChangesIsNotAvailableAfterAPatchFileAndWritesNothing) {
    ASSERT_TRUE(commands_.OpenChosen(Patch()).has_value());
    // Set by hand so that the refusal can only come from what was opened, not from a lack of
    // edits.
    data_.Dirty = true;
    const auto original = ReadBytes(exe_);
    commands_.SaveExeChanges();
    EXPECT_TRUE(dialogs_.shown.empty());
    EXPECT_EQ(ReadBytes(exe_), original);
    EXPECT_TRUE(data_.Dirty);
}

// The parameter is the file operation that is made to fail.
class FailedExeWriteTest : public FileCommandsTest, public ::testing::WithParamInterface<FileOp> {};

TEST_P(FailedExeWriteTest, AFailedWriteShowsTheReasonAndKeepsDirty) {
    OpenExeAndEdit();
    dialogs_.WillAnswer(Answer::Yes);
    // Created after the open, so the reading of the executable is not hit, and in force until the
    // end of the test.
    FileFaultInjector fault(GetParam(), 1, kExeName);  // not the map files the check reads
    commands_.SaveExeChanges();
    // Shows that the error seen below is the simulated one: a save that never reached this
    // operation stops the test here.
    ASSERT_TRUE(fault.Fired());
    // Messages leaves out the question that was answered with Yes, so the single entry is the
    // error; Texts would hold both.
    const std::vector<std::string> messages = dialogs_.Messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].rfind("Error: ", 0), 0u);
    EXPECT_NE(messages[0].find("simulated failure"), std::string::npos) << messages[0];
    EXPECT_TRUE(data_.Dirty);
}

// The executable is changed in place, so Rename is not among its steps, unlike in the patch file's
// list further down.
INSTANTIATE_TEST_SUITE_P(Steps, FailedExeWriteTest,
                         ::testing::Values(FileOp::Open, FileOp::Write, FileOp::Flush, FileOp::Close),
                         [](const ::testing::TestParamInfo<FileOp>& tested) {
                             return TestNameOf(tested.param);
                         });

TEST_F(FileCommandsTest, SavePatchFileShowsTheSaveDialogWithItsSettingsAndACancelWritesNothing) {
    OpenExeAndEdit();
    const auto filesBefore = SnapshotFolder(folder_);
    // An empty choice stands for a cancelled dialog. The command must then end without a message,
    // leaving the folder and Dirty as they were.
    dialogs_.WillChoose(std::nullopt);
    commands_.SavePatchFile();
    ASSERT_EQ(dialogs_.shown.size(), 1u);
    const FakeDialogs::Shown& dialog = dialogs_.shown[0];
    EXPECT_EQ(dialog.kind, Kind::SaveDialog);
    EXPECT_EQ(dialog.settings.filter, "Brindlewick Patch Files (*.bwp)|*.bwp");
    EXPECT_EQ(dialog.settings.initialFilter, 0);
    EXPECT_EQ(dialog.settings.initialFolder, data_.GameFolder);
    EXPECT_EQ(dialog.settings.defaultExtension, ".BWP");
    // The folder has to exist but the file need not, since a new name is an ordinary target for
    // this save.
    EXPECT_TRUE(dialog.settings.pathMustExist);
    EXPECT_FALSE(dialog.settings.fileMustExist);
    EXPECT_EQ(SnapshotFolder(folder_), filesBefore);
    EXPECT_TRUE(data_.Dirty);
}

// Saving a patch file clears Dirty but does not change what is open: title, path and the
// availability of Save EXE Changes still belong to the executable.
TEST_F(FileCommandsTest, SavePatchFileToANewPathAsksNothingAndKeepsWhatWasOpened) {
    OpenExeAndEdit();
    const std::string target = JoinPath(folder_, "New.BWP");
    dialogs_.WillChoose(ChosenFile{target, "New.BWP"});
    commands_.SavePatchFile();
    EXPECT_TRUE(dialogs_.Texts().empty());
    const TablesImage expected = EncodeTables(TablesOf(data_));
    // The patch file is the encoded tables and nothing else, with no header or trailer, so the
    // bytes can be compared directly.
    EXPECT_EQ(ReadBytes(target), std::vector<std::uint8_t>(expected.begin(), expected.end()));
    EXPECT_FALSE(data_.Dirty);
    EXPECT_EQ(data_.OpenedTitle, kExeName);
    EXPECT_EQ(data_.OpenedPath, exe_);
    EXPECT_TRUE(commands_.SaveExeAvailable());

    // Save EXE Changes still names the executable, not the patch file just written.
    dialogs_.WillAnswer(Answer::No);
    // Dirty is already false here and the question still comes, so it is the opened file, not the
    // presence of unsaved edits, that makes this command available.
    commands_.SaveExeChanges();
    EXPECT_EQ(dialogs_.Texts(), std::vector<std::string>{SaveExeQuestion(exe_)});
}

// One existing target and the answer given for it. Both answers are tried on each name, because a
// Yes alone would not show that the question has any effect.
struct OverwriteCase {
    const char* name;  // an existing file's name
    Answer answer;
    friend void PrintTo(const OverwriteCase& c, std::ostream* os) {
        *os << c.name << ", " << (c.answer == Answer::Yes ? "Yes" : "No");
    }
};

class OverwriteTest : public FileCommandsTest, public ::testing::WithParamInterface<OverwriteCase> {};

TEST_P(OverwriteTest, AnExistingFileIsReplacedOnlyAfterAYes) {
    OpenExeAndEdit();
    const std::string target = JoinPath(folder_, GetParam().name);
    // The length is all that makes this pass as a patch file. With another length the save would
    // refuse the target instead of asking, and the scripted answer would not be used.
    const std::vector<std::uint8_t> old(kPatchFileSize, 0x5A);  // a patch file: only one may be replaced
    WriteBytes(target, old);
    // The choice and the answer are both queued before the call, because the command runs through
    // the save dialog and the question without returning to the test.
    dialogs_.WillChoose(ChosenFile{target, GetParam().name});
    dialogs_.WillAnswer(GetParam().answer);

    commands_.SavePatchFile();

    EXPECT_EQ(dialogs_.Texts(), std::vector<std::string>{"Overwrite file " + target + "?"});
    if (GetParam().answer == Answer::No) {
        EXPECT_EQ(ReadBytes(target), old);
        EXPECT_TRUE(data_.Dirty);
    } else {
        EXPECT_EQ(ReadBytes(target).size(), kPatchFileSize);
        EXPECT_FALSE(data_.Dirty);
    }
}

// A hidden file counts as existing too: it is never replaced without the question.
INSTANTIATE_TEST_SUITE_P(Answers, OverwriteTest,
                         ::testing::Values(OverwriteCase{"Old.bwp", Answer::Yes},
                                           OverwriteCase{"Old.bwp", Answer::No},
                                           OverwriteCase{".Hidden.bwp", Answer::Yes},
                                           OverwriteCase{".Hidden.bwp", Answer::No}),
                         [](const ::testing::TestParamInfo<OverwriteCase>& tested) {
                             return NamePart(tested.param.name) + AnswerName(tested.param.answer);
                         });

class FailedPatchWriteTest : public FileCommandsTest, public ::testing::WithParamInterface<FileOp> {};

// Saves over the existing patch file with one step failing. Unlike the executable's test, this one
// also demands that the old bytes are still there, whichever step fails.
TEST_P(FailedPatchWriteTest, AFailedWriteShowsTheReasonKeepsDirtyAndLeavesTheOldFile) {
    OpenExeAndEdit();
    const auto old = ReadBytes(patch_);
    dialogs_.WillChoose(Patch());
    dialogs_.WillAnswer(Answer::Yes);
    FileFaultInjector fault(GetParam(), 1, BaseName(patch_));  // not the map files the check reads
    commands_.SavePatchFile();
    ASSERT_TRUE(fault.Fired());
    const std::vector<std::string> messages = dialogs_.Messages();
    ASSERT_EQ(messages.size(), 1u);
    // The message starts with the full path of the chosen file, followed by the reason, so the
    // user can tell which file could not be written.
    EXPECT_EQ(messages[0].rfind("Error: " + patch_ + ": ", 0), 0u) << messages[0];
    EXPECT_TRUE(data_.Dirty);
    EXPECT_EQ(ReadBytes(patch_), old);
}

INSTANTIATE_TEST_SUITE_P(Steps, FailedPatchWriteTest,
                         ::testing::Values(FileOp::Open, FileOp::Write, FileOp::Flush, FileOp::Close,
                                           FileOp::Rename),
                         [](const ::testing::TestParamInfo<FileOp>& tested) {
                             return TestNameOf(tested.param);
                         });

// Nothing is scripted and nothing may be shown: without an opened file the command returns before
// it gets to its save dialog.
TEST_F(FileCommandsTest, SavePatchFileIsNotAvailableBeforeAnOpen) {
    commands_.SavePatchFile();
    EXPECT_TRUE(dialogs_.shown.empty());
}

// Goes through the three outcomes in order: nothing open and no question, unsaved edits with No,
// the same edits with Yes. The question is "Quit without saving changes?", so Yes gives up the
// edits and lets the window close, while No keeps it open with the model untouched.
TEST_F(FileCommandsTest, ClosingAsksOnlyWithUnsavedEditsAndNoKeepsTheWindowOpen) {
    EXPECT_TRUE(commands_.MayClose());
    EXPECT_TRUE(dialogs_.Texts().empty());

    OpenExeAndEdit();
    const StrategicData edited = data_;
    dialogs_.WillAnswer(Answer::No);
    EXPECT_FALSE(commands_.MayClose());
    ExpectSameModel(data_, edited);
    dialogs_.WillAnswer(Answer::Yes);
    EXPECT_TRUE(commands_.MayClose());
    EXPECT_EQ(dialogs_.Texts(),
              (std::vector<std::string>{"Quit without saving changes?", "Quit without saving changes?"}));
}

// A report made by hand and the boxes it should bring, in order. The entries in firstLines are
// compared as beginnings, so they need not hold the whole line.
struct WarningCase {
    const char* what;
    ScanReport report;
    std::vector<std::string> firstLines;  // the first line of each box shown
    friend void PrintTo(const WarningCase& c, std::ostream* os) { *os << c.what; }
};

class ScanWarningTest : public FileCommandsTest, public ::testing::WithParamInterface<WarningCase> {};

// Hands the report straight to ShowScanWarnings without a scan, so each mixture of findings can be
// tried without preparing map files for it.
TEST_P(ScanWarningTest, EachKindOfFindingGetsItsOwnWarningBox) {
    commands_.ShowScanWarnings(GetParam().report);
    std::vector<std::string> firstLines;
    // For a text without a line break, find gives npos and substr then takes the whole text, so
    // one-line boxes need no special case.
    for (const std::string& text : dialogs_.Messages())
        firstLines.push_back(text.substr(0, text.find("\r\n")));
    EXPECT_EQ(firstLines.size(), GetParam().firstLines.size());
    // A wrong number of boxes is recorded above without stopping the test, so the loop has to stay
    // within both lists.
    for (std::size_t i = 0; i < firstLines.size() && i < GetParam().firstLines.size(); ++i) {
        EXPECT_EQ(firstLines[i].rfind(GetParam().firstLines[i], 0), 0u) << firstLines[i];
    }
    // All problems share one box, each on a line of its own: the two in the Problems case give
    // "Warning: \r\na.btd: too short\r\nb.btd: unreadable". The first line is therefore just
    // "Warning: ", a beginning that the other warning has too, and this full comparison at index 0
    // is what proves that the problems come first.
    if (!GetParam().report.problems.empty()) {
        std::string expected = "Warning: ";
        for (const std::string& p : GetParam().report.problems) expected += "\r\n" + p;
        EXPECT_EQ(dialogs_.Messages().at(0), expected);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Reports, ScanWarningTest,
    ::testing::Values(
        WarningCase{"Nothing", ScanReport{}, {}},
        WarningCase{
            "Problems", ScanReport{{"a.btd: too short", "b.btd: unreadable"}, false, {}}, {"Warning: "}},
        WarningCase{"Disagreement", ScanReport{{}, true, {}}, {"Warning: The map files' indices"}},
        WarningCase{"Both",
                    ScanReport{{"a.btd: too short"}, true, {}},
                    {"Warning: ", "Warning: The map files' indices"}}),
    [](const ::testing::TestParamInfo<WarningCase>& tested) { return std::string(tested.param.what); });

// The damaged file does not make the open fail. OpenChosen returns the findings in its report, and
// the box appears only when the caller passes that report to ShowScanWarnings.
TEST_F(FileCommandsTest, AShortMapFileFoundByAnOpenIsReportedAsAWarning) {
    const std::string map =
        JoinPath(JoinPath(folder_, kMapsFolderName), BuildDemoCampaign().maps[3].fileName);
    // Done before the open, because the report describes the map files as the scan within the open
    // finds them.
    WriteBytes(map, {1, 2, 3});
    const std::optional<ScanReport> report = commands_.OpenChosen(Exe());
    ASSERT_TRUE(report.has_value());
    commands_.ShowScanWarnings(*report);
    ASSERT_FALSE(dialogs_.Messages().empty());
    const std::string warning = dialogs_.Messages()[0];
    EXPECT_EQ(warning.rfind("Warning: \r\n", 0), 0u) << warning;
    EXPECT_NE(warning.find(BuildDemoCampaign().maps[3].fileName), std::string::npos) << warning;
}

}  // namespace
}  // namespace bw::test
