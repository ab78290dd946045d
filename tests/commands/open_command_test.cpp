// SPDX-License-Identifier: GPL-3.0-or-later
// File > Open: the dialog's settings, the kinds of file, the three states, the question before
// unsaved edits are discarded, the missing install location and failed reads.

#include "file_commands_fixture.h"

namespace bw::test {
namespace {

using Kind = FakeDialogs::Shown::Kind;

// These tests run Open and OpenChosen against the demo campaign and check the model, the boxes
// shown and, where it matters, the file operations counted. Open asks for the file first;
// OpenChosen starts from a file already chosen and serves the tests of what follows. The chosen
// name settles the kind: an executable makes both saves available and gives the game folder from
// its own path, while a patch file allows only the patch save and takes the folder from the
// install location. With unsaved edits a question comes before any file is opened, and an open
// that fails leaves the model as it was. Scripted choices and answers must be queued before the
// command runs.
TEST_F(FileCommandsTest, OpenShowsTheOpenDialogWithItsSettingsAndACancelChangesNothing) {
    OpenExeAndEdit();
    const StrategicData before = data_;
    dialogs_.WillChoose(std::nullopt);
    EXPECT_FALSE(commands_.Open().has_value());
    // The model has unsaved edits, yet only the dialog was shown: a cancel ends the command before
    // the discard question.
    ASSERT_EQ(dialogs_.shown.size(), 1u);
    const FakeDialogs::Shown& dialog = dialogs_.shown[0];
    EXPECT_EQ(dialog.kind, Kind::OpenDialog);
    EXPECT_EQ(dialog.settings.filter, "CC4.EXE (CC4.EXE)|CC4.EXE|Brindlewick Patch Files (*.bwp)|*.bwp");
    EXPECT_EQ(dialog.settings.initialFilter, 0);
    EXPECT_EQ(dialog.settings.initialFolder, CurrentFolder());
    EXPECT_EQ(dialog.settings.defaultExtension, "");
    EXPECT_TRUE(dialog.settings.fileMustExist);
    EXPECT_TRUE(dialog.settings.pathMustExist);
    ExpectSameModel(data_, before);
}

// Files of both kinds lie in the fixture's folder, so what is available follows from what was
// opened and not from what is on disk.
TEST_F(FileCommandsTest, NothingOpenedLeavesBothSavesUnavailable) {
    EXPECT_FALSE(commands_.SaveExeAvailable());
    EXPECT_FALSE(commands_.SavePatchAvailable());
}

// The state steers both the setup and the expectations. A misspelt one would set up nothing and be
// checked as a patch file.
struct OpenCase {
    const char* title;  // the bare name chosen; the file on disk has this name
    const char* state;  // "executable", "patch file", or "refused"
    friend void PrintTo(const OpenCase& c, std::ostream* os) { *os << c.title; }
};

// The fixture already derives from Test, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class OpenKindTest : public FileCommandsTest, public ::testing::WithParamInterface<OpenCase> {};

TEST_P(OpenKindTest, TheChosenNameDecidesTheKindAndTheStateReached) {
    const OpenCase& c = GetParam();
    const std::string state = c.state;
    const std::string path = JoinPath(folder_, c.title);
    if (state == "executable") {
        // Renamed, not copied, so the executable is on disk under the tested spelling, which
        // matters where file names are case-sensitive.
        ASSERT_TRUE(RenameForTest(exe_, path));
    } else if (state == "patch file") {
        WritePatchBytes(path, PatchTables());
    }
    dialogs_.WillChoose(ChosenFile{path, c.title});

    const std::optional<ScanReport> report = commands_.Open();

    // Nothing was written under a refused name, so the message rests on the name alone, and no
    // install lookup is made.
    if (state == "refused") {
        EXPECT_FALSE(report.has_value());
        EXPECT_EQ(dialogs_.Messages(),
                  std::vector<std::string>{"Error: The file you are trying to open doesn't "
                                           "appear to be CC4.EXE or a valid patch file."});
        // Nothing was opened earlier in this test, so the unchanged model is a default one.
        ExpectSameModel(data_, StrategicData{});
        EXPECT_EQ(install_.lookups, 0);
        return;
    }
    ASSERT_TRUE(report.has_value());
    EXPECT_TRUE(dialogs_.Texts().empty());
    EXPECT_EQ(data_.OpenedTitle, c.title);
    EXPECT_EQ(data_.OpenedPath, path);
    EXPECT_FALSE(data_.Dirty);
    EXPECT_EQ(data_.Roster.Count(), 12);
    EXPECT_TRUE(commands_.SavePatchAvailable());
    if (state == "executable") {
        // The folder taken from an executable's path ends with a separator, while the one from the
        // install location is kept as stored, here without. Code that builds paths from GameFolder
        // must accept both forms.
        EXPECT_EQ(data_.GameFolder, folder_ + kPathSeparator);
        EXPECT_EQ(TablesOf(data_), BuildDemoCampaign().tables);
        EXPECT_TRUE(commands_.SaveExeAvailable());
    } else {
        EXPECT_EQ(data_.GameFolder, folder_);
        // The patch file's first hotspot has an X 7 higher than the executable's, which shows that
        // these tables came from the patch file.
        EXPECT_EQ(TablesOf(data_), PatchTables());
        EXPECT_FALSE(commands_.SaveExeAvailable());
    }
}

// NamePart turns dots into underscores, so CC4.EXE becomes CC4_EXE and titles that differ only in
// punctuation would clash. XCC4.EXE shows that the whole name is compared and not its ending, and
// Campaignbwp that the dot is required.
INSTANTIATE_TEST_SUITE_P(
    Names, OpenKindTest,
    ::testing::Values(OpenCase{"CC4.EXE", "executable"}, OpenCase{"cc4.exe", "executable"},
                      OpenCase{"Cc4.Exe", "executable"}, OpenCase{"Campaign.bwp", "patch file"},
                      OpenCase{"CAMPAIGN.BWP", "patch file"}, OpenCase{"x.bWp", "patch file"},
                      OpenCase{"CC4.EXE.BAK", "refused"}, OpenCase{"Campaignbwp", "refused"},
                      OpenCase{"XCC4.EXE", "refused"}, OpenCase{"notes.txt", "refused"}),
    [](const ::testing::TestParamInfo<OpenCase>& tested) { return NamePart(tested.param.title); });

// Going there and back shows that the executable save follows the latest open. No question
// appears, since neither open leaves unsaved edits.
TEST_F(FileCommandsTest, AnOpenOfTheOtherKindMovesToItsState) {
    ASSERT_TRUE(commands_.OpenChosen(Exe()).has_value());
    ASSERT_TRUE(commands_.OpenChosen(Patch()).has_value());
    EXPECT_FALSE(commands_.SaveExeAvailable());
    EXPECT_TRUE(commands_.SavePatchAvailable());
    ASSERT_TRUE(commands_.OpenChosen(Exe()).has_value());
    EXPECT_TRUE(commands_.SaveExeAvailable());
    EXPECT_TRUE(dialogs_.Texts().empty());
}

TEST_F(FileCommandsTest, TheInstallLocationIsUsedAsStored) {
    // The added dot and separators still name the same folder, but tidying the path would change
    // the string and fail the comparison below.
    const std::string stored = folder_ + kPathSeparator + "." + kPathSeparator;
    install_.folder = stored;
    ASSERT_TRUE(commands_.OpenChosen(Patch()).has_value());
    EXPECT_EQ(data_.GameFolder, stored);
    EXPECT_EQ(data_.Roster.Count(), 12);
}

struct DiscardCase {
    bool patchFile;
    Answer answer;
    friend void PrintTo(const DiscardCase& c, std::ostream* os) {
        *os << (c.patchFile ? "patch file, " : "executable, ") << (c.answer == Answer::Yes ? "Yes" : "No");
    }
};

class DiscardQuestionTest : public FileCommandsTest, public ::testing::WithParamInterface<DiscardCase> {};

TEST_P(DiscardQuestionTest, UnsavedEditsAreDiscardedOnlyAfterAYes) {
    OpenExeAndEdit();
    const StrategicData edited = data_;
    const ChosenFile chosen = GetParam().patchFile ? Patch() : Exe();
    dialogs_.WillAnswer(GetParam().answer);
    // Created after the setup, so the reads that opened the executable are not in its counts. It
    // makes nothing fail here.
    FileFaultInjector io;

    const std::optional<ScanReport> report = commands_.OpenChosen(chosen);

    EXPECT_EQ(dialogs_.Texts(),
              std::vector<std::string>{"Discard unsaved changes and open " + chosen.path + "?"});
    // After a No, no file was opened and no folder looked up, so the question comes before both.
    if (GetParam().answer == Answer::No) {
        EXPECT_FALSE(report.has_value());
        ExpectSameModel(data_, edited);
        EXPECT_EQ(io.Count(FileOp::Open), 0);
        EXPECT_EQ(install_.lookups, 0);
    } else {
        ASSERT_TRUE(report.has_value());
        EXPECT_FALSE(data_.Dirty);
        // For the executable these are the tables without the edit to StrMap[1].Left, so even
        // reopening the same file drops the edit.
        EXPECT_EQ(TablesOf(data_), GetParam().patchFile ? PatchTables() : BuildDemoCampaign().tables);
    }
}

INSTANTIATE_TEST_SUITE_P(Answers, DiscardQuestionTest,
                         ::testing::Values(DiscardCase{false, Answer::Yes}, DiscardCase{false, Answer::No},
                                           DiscardCase{true, Answer::Yes}, DiscardCase{true, Answer::No}),
                         [](const ::testing::TestParamInfo<DiscardCase>& tested) {
                             return std::string(tested.param.patchFile ? "PatchFile" : "Executable") +
                                    AnswerName(tested.param.answer);
                         });

TEST_F(FileCommandsTest, WithoutUnsavedEditsAnOpenAsksNothing) {
    ASSERT_TRUE(commands_.OpenChosen(Exe()).has_value());
    ASSERT_TRUE(commands_.OpenChosen(Patch()).has_value());
    EXPECT_TRUE(dialogs_.Texts().empty());
}

TEST_F(FileCommandsTest, APatchFileWithoutInstallLocationEndsTheProgramWithNothingRead) {
    for (const bool dirty : {false, true}) {
        SCOPED_TRACE(dirty ? "with unsaved edits" : "without edits");
        // Each pass starts from a model with nothing opened; the second then opens the executable
        // and edits it.
        data_ = StrategicData{};
        if (dirty) {
            OpenExeAndEdit();
            dialogs_.WillAnswer(Answer::Yes);
        }
        // This clears the record of boxes shown, not the answer queued above, which the discard
        // question still needs.
        dialogs_.shown.clear();
        dialogs_.ended = false;
        const StrategicData before = data_;
        install_.folder.reset();
        // Made anew in each pass and after the edit, so the zero counts below cover this one open
        // alone.
        FileFaultInjector io;

        EXPECT_FALSE(commands_.OpenChosen(Patch()).has_value());

        EXPECT_TRUE(dialogs_.ended);
        ASSERT_FALSE(dialogs_.Messages().empty());
        EXPECT_EQ(dialogs_.Messages().back(),
                  "Error reading registry settings. You must have CC4 installed on the "
                  "machine to use this utility.");
        // With unsaved edits the discard question precedes the error, which makes two texts;
        // without them there is only the error.
        EXPECT_EQ(dialogs_.Texts().size(), dirty ? 2u : 1u);
        EXPECT_EQ(io.Count(FileOp::Open), 0);
        EXPECT_EQ(io.Count(FileOp::List), 0);
        ExpectSameModel(data_, before);
        install_.folder = folder_;
    }
}

// Rows with op Read damage the file on disk, and the others leave it whole and inject a failure.
// Their keep is not used.
struct ReadFailure {
    const char* what;
    bool patchFile;
    FileOp op;         // the operation made to fail, or...
    std::size_t keep;  // ...when op is Read: the file cut to this size instead (npos: removed)
    friend void PrintTo(const ReadFailure& c, std::ostream* os) { *os << c.what; }
};

class FailedReadTest : public FileCommandsTest, public ::testing::WithParamInterface<ReadFailure> {};

TEST_P(FailedReadTest, AFailedReadShowsTheReasonAndChangesNothing) {
    const ReadFailure& c = GetParam();
    // The edit makes the open ask first. The user has agreed to lose it by the time the read
    // fails, and it must still be there.
    OpenExeAndEdit();
    const StrategicData edited = data_;
    const ChosenFile chosen = c.patchFile ? Patch() : Exe();
    if (c.op == FileOp::Read) {
        auto bytes = ReadBytes(chosen.path);
        // npos is the largest size_t, so it must be caught before resize, which would throw on it.
        if (c.keep == std::string::npos) {
            ASSERT_TRUE(RemoveFile(chosen.path).ok());
        } else {
            bytes.resize(c.keep);
            WriteBytes(chosen.path, bytes);
        }
    }
    dialogs_.WillAnswer(Answer::Yes);
    std::optional<FileFaultInjector> fault;
    // The injector comes last, when the setup's own opens are over, so that the failure falls on
    // the command's open. Rows with op Read run without one.
    if (c.op != FileOp::Read) fault.emplace(c.op, 1);

    EXPECT_FALSE(commands_.OpenChosen(chosen).has_value());

    const std::vector<std::string> messages = dialogs_.Messages();
    // Messages leaves the discard question out, so the error is the only entry although two boxes
    // were shown.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].rfind("Error: ", 0), 0u) << messages[0];
    EXPECT_NE(messages[0].find(chosen.title), std::string::npos) << messages[0];
    ExpectSameModel(data_, edited);
    // Unlike a missing install location, a failed read does not end the program.
    EXPECT_FALSE(dialogs_.ended);
}

// The two short files are one byte under their minimum, so the tests hold the exact limit: a
// reader that accepted one byte less would fail them.
INSTANTIATE_TEST_SUITE_P(
    Failures, FailedReadTest,
    ::testing::Values(ReadFailure{"ExecutableTooShort", false, FileOp::Read, kMinimumExeSize - 1},
                      ReadFailure{"ExecutableMissing", false, FileOp::Read, std::string::npos},
                      ReadFailure{"ExecutableOpenFails", false, FileOp::Open, 0},
                      ReadFailure{"PatchFileTooShort", true, FileOp::Read, kPatchFileSize - 1},
                      ReadFailure{"PatchFileMissing", true, FileOp::Read, std::string::npos},
                      ReadFailure{"PatchFileOpenFails", true, FileOp::Open, 0}),
    [](const ::testing::TestParamInfo<ReadFailure>& tested) { return std::string(tested.param.what); });

}  // namespace
}  // namespace bw::test
