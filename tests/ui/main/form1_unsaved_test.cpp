// SPDX-License-Identifier: GPL-3.0-or-later
// The copy of the unsaved changes: kept while there are some, gone once there are none or the window
// closes, and offered back by the next start after a run that did not close.

#include <QMenu>
#include <QStatusBar>
#include <QTest>

#include "commands/unsaved_changes.h"
#include "layout_checks.h"
#include "main_window_fixture.h"
#include "model/table_blocks.h"
#include "platform/file_io.h"

namespace bw::test {
namespace {

// What the status line says when the copy cannot be kept, before why and where.
const std::string kNotKept = "Not kept for after a crash: ";

class UnsavedCopy : public MainWindowTest {
  protected:
    std::string Kept() const { return KeptUnsavedChangesFile(settingsFile_); }
    // Waits for the copy to be written or removed, a moment after a change.
    bool CopyThere(bool there) const {
        return QTest::qWaitFor([&] { return PathExists(Kept()) == there; }, 3000);
    }
    // The next start of the program after this one ended without closing.
    void StartAgain() {
        window_.reset();
        data_ = StrategicData{};
        window_ = std::make_unique<Form1>(data_, dialogs_, installLocation_, settingsFile_);
        window_->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
    }
    // The status line, at the window's width, shows its message whole from its start up to the
    // given text; its tooltip holds the whole message.
    void ExpectShownWhole(const std::string& start) const {
        const QStatusBar* status = window_->statusBar();
        const QString shown = status->currentMessage();
        EXPECT_TRUE(shown.toStdString().starts_with(start)) << shown.toStdString();
        EXPECT_LE(status->fontMetrics().horizontalAdvance(shown), MessageRoom(status))
            << shown.toStdString() << " at " << status->width() << " pixels";
    }
    // Types a new Top for the first map and leaves the field.
    void EditTop(const char* top) {
        TypeInto(Field("txtMapTop"), top);
        PressTab(Field("txtMapTop"));
    }
};

TEST_F(UnsavedCopy, IsKeptWhileThereAreUnsavedChangesAndGoesWithThem) {
    OpenCampaign(BuildDemoCampaign());
    EXPECT_FALSE(CopyThere(true)) << "nothing unsaved yet";
    EditTop("77");
    ASSERT_TRUE(CopyThere(true));
    const std::optional<UnsavedChanges> kept = ReadUnsavedChanges(Kept());
    ASSERT_TRUE(kept.has_value());
    EXPECT_EQ(kept->openedPath, ExePath());
    EXPECT_EQ(kept->openedTitle, "CC4.EXE");
    EXPECT_EQ(kept->tables, TablesOf(data_));
    EXPECT_EQ(kept->tables.StrMap[0].Top, 77);

    ASSERT_TRUE(ChooseMenu("mnuEdit", "mnuEditUndo"));
    EXPECT_TRUE(CopyThere(false)) << "undone back to the file as opened";
    ASSERT_TRUE(ChooseMenu("mnuEdit", "mnuEditRedo"));
    ASSERT_TRUE(CopyThere(true));

    const std::string patch = JoinPath(folder_, "saved.bwp");
    dialogs_.WillChoose(ChosenFile{patch, "saved.bwp"});
    ASSERT_TRUE(ChooseMenu("mnuFile", "mnuFileSavePatch"));
    EXPECT_TRUE(CopyThere(false)) << "saved";

    EditTop("78");
    ASSERT_TRUE(CopyThere(true));
    dialogs_.WillAnswer(Answer::Yes);  // discard the changes
    window_->close();
    EXPECT_FALSE(PathExists(Kept())) << "closed as the user chose";
}

TEST_F(UnsavedCopy, ARunThatDidNotCloseHasItsChangesOfferedBackAtTheNextStart) {
    OpenCampaign(BuildDemoCampaign());
    const ExeTables opened = TablesOf(data_);
    EditTop("77");
    ASSERT_TRUE(CopyThere(true));
    const ExeTables edited = TablesOf(data_);

    StartAgain();
    dialogs_.WillAnswer(Answer::Yes);
    const std::size_t shownBefore = dialogs_.Texts().size();
    EXPECT_TRUE(window_->OfferUnsavedChanges());
    ASSERT_GT(dialogs_.Texts().size(), shownBefore);
    EXPECT_EQ(dialogs_.Texts().at(shownBefore),
              "Brindlewick did not close properly last time, and the changes to " + ExePath() +
                  " were not saved. Restore them?");
    EXPECT_EQ(data_.OpenedPath, ExePath());
    EXPECT_EQ(TablesOf(data_), edited);
    EXPECT_TRUE(window_->isWindowModified());
    EXPECT_EQ(Field("txtMapTop")->text(), "77") << "the fields show the restored tables";
    ASSERT_TRUE(CopyThere(true));
    EXPECT_EQ(ReadUnsavedChanges(Kept())->tables, edited) << "kept again, still unsaved";

    // One step of the history takes the restore back to the file as it is on disk.
    EXPECT_EQ(window_->findChild<QAction*>("mnuEditUndo")->text(), "&Undo Restore Unsaved Changes");
    ASSERT_TRUE(ChooseMenu("mnuEdit", "mnuEditUndo"));
    EXPECT_EQ(TablesOf(data_), opened);
    EXPECT_FALSE(window_->isWindowModified());
}

// Restored changes are made again on the file as it is now: what another program changed in it since
// stays, but where it changed a value the changes changed too, the restored value is taken and a
// message says how many. A copy of the first version, which keeps nothing of the file, is restored
// whole.
TEST_F(UnsavedCopy, RestoredChangesAreMadeAgainOnTheFileAsItIsNow) {
    const struct {
        const char* name;
        bool firstVersion;
        bool topChangedToo;  // another program also changed the value the changes changed
    } cases[] = {
        {"another value changed since", false, false},
        {"the changed value changed since too", false, true},
        {"a copy of the first version", true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OpenCampaign(BuildDemoCampaign());
        const ExeTables opened = TablesOf(data_);
        ASSERT_NE(opened.StrMap[0].Top, 78);
        EditTop("77");
        ASSERT_TRUE(CopyThere(true));
        StartAgain();
        if (c.firstVersion) {
            UnsavedChanges kept = *ReadUnsavedChanges(Kept());
            kept.fileTables.reset();
            ASSERT_TRUE(WriteUnsavedChanges(Kept(), kept).ok());
        }
        ExeTables since = opened;  // another program's save, while this one was not running
        since.StrArrow[5].Left += 3;
        if (c.topChangedToo) since.StrMap[0].Top = 78;
        ASSERT_TRUE(WriteExeTablesTo(ExePath(), since).ok());

        dialogs_.WillAnswer(Answer::Yes);
        const std::size_t messagesBefore = dialogs_.Messages().size();
        ASSERT_TRUE(window_->OfferUnsavedChanges());
        EXPECT_EQ(data_.StrMap[0].Top, 77);
        EXPECT_EQ(data_.StrArrow[5].Left, (c.firstVersion ? opened : since).StrArrow[5].Left);
        if (c.topChangedToo) {
            ASSERT_EQ(dialogs_.Messages().size(), messagesBefore + 1);
            EXPECT_EQ(dialogs_.Messages().back(),
                      "The restored changes were made over 1 value that another program has changed in " +
                          ExePath() + " since. Edit > Undo takes the restore back.");
        } else {
            EXPECT_EQ(dialogs_.Messages().size(), messagesBefore);
        }
        ASSERT_TRUE(ChooseMenu("mnuEdit", "mnuEditUndo"));
        EXPECT_EQ(TablesOf(data_), since) << "one step back to the file as it is";
    }
}

// The copy is made on the opened file's tables as they are on disk, also after a save: one into
// another patch file leaves the opened file as it was.
TEST_F(UnsavedCopy, IsMadeOnTheOpenedFilesTablesAsTheyAreOnDisk) {
    const struct {
        const char* name;
        bool openPatch;       // the file opened is a patch file, saved over by the save
        const char* savedAs;  // the save: Save Patch File into this file, or Save EXE Changes
    } cases[] = {
        {"Save EXE Changes", false, nullptr},
        {"Save Patch File into another file", false, "other.bwp"},
        {"Save Patch File into the opened file", true, "opened.bwp"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (data_.Dirty) dialogs_.WillAnswer(Answer::Yes);  // the previous case's edit may go
        OpenCampaign(BuildDemoCampaign());
        if (c.openPatch) {
            const std::string patch = JoinPath(folder_, "opened.bwp");
            dialogs_.WillChoose(ChosenFile{patch, "opened.bwp"});
            ASSERT_TRUE(ChooseMenu("mnuFile", "mnuFileSavePatch"));
            installLocation_.value = folder_;
            window_->OpenFile(ChosenFile{patch, "opened.bwp"});
            ASSERT_EQ(data_.OpenedPath, patch);
        }
        EditTop("77");
        if (c.savedAs == nullptr) {
            dialogs_.WillAnswer(Answer::Yes);
            ASSERT_TRUE(ChooseMenu("mnuFile", "mnuFileSave"));
        } else {
            const std::string patch = JoinPath(folder_, c.savedAs);
            dialogs_.WillChoose(ChosenFile{patch, c.savedAs});
            if (PathExists(patch)) dialogs_.WillAnswer(Answer::Yes);  // replace it
            ASSERT_TRUE(ChooseMenu("mnuFile", "mnuFileSavePatch"));
        }
        ASSERT_TRUE(CopyThere(false)) << "saved";
        EditTop("78");
        ASSERT_TRUE(CopyThere(true));

        ExeTables onDisk{};
        ASSERT_TRUE((c.openPatch ? ReadPatchFileFrom(data_.OpenedPath, onDisk)
                                 : ReadExeTablesFrom(data_.OpenedPath, onDisk))
                        .ok());
        EXPECT_EQ(ReadUnsavedChanges(Kept())->fileTables, std::optional(onDisk));
    }
}

TEST_F(UnsavedCopy, ChangesDeclinedAtTheNextStartAreDropped) {
    OpenCampaign(BuildDemoCampaign());
    EditTop("77");
    ASSERT_TRUE(CopyThere(true));
    StartAgain();
    dialogs_.WillAnswer(Answer::No);
    EXPECT_FALSE(window_->OfferUnsavedChanges());
    EXPECT_TRUE(data_.OpenedPath.empty()) << "nothing opened";
    EXPECT_FALSE(PathExists(Kept()));
    StartAgain();
    EXPECT_FALSE(window_->OfferUnsavedChanges()) << "asked once only";
}

TEST_F(UnsavedCopy, ChangesToAFileThatCannotBeOpenedAreKeptForTheStartAfter) {
    OpenCampaign(BuildDemoCampaign());
    EditTop("77");
    ASSERT_TRUE(CopyThere(true));
    const std::string moved = ExePath() + ".away";
    ASSERT_TRUE(RenameFile(ExePath(), moved).ok());

    StartAgain();
    dialogs_.WillAnswer(Answer::Yes);
    EXPECT_FALSE(window_->OfferUnsavedChanges());
    EXPECT_EQ(dialogs_.Messages().back(), "The unsaved changes to " + ExePath() +
                                              " are kept, to be offered again when Brindlewick next starts.");
    // This run opens and changes another campaign without taking the kept changes' place.
    window_->OpenFile(
        ChosenFile{JoinPath(WriteCampaignFixture(BuildDemoCampaign(), "-other"), "CC4.EXE"), "CC4.EXE"});
    EditTop("12");
    QTest::qWait(600);
    EXPECT_EQ(ReadUnsavedChanges(Kept())->tables.StrMap[0].Top, 77);

    ASSERT_TRUE(RenameFile(moved, JoinPath(ParentFolder(moved), "CC4.EXE")).ok());
    StartAgain();
    dialogs_.WillAnswer(Answer::Yes);
    EXPECT_TRUE(window_->OfferUnsavedChanges());
    EXPECT_EQ(data_.StrMap[0].Top, 77);
}

TEST_F(UnsavedCopy, ASecondWindowBesideTheFirstKeepsNoCopyOfItsOwn) {
    OpenCampaign(BuildDemoCampaign());
    EditTop("77");
    ASSERT_TRUE(CopyThere(true));
    StrategicData otherData;
    Form1 second(otherData, dialogs_, installLocation_, settingsFile_);
    EXPECT_FALSE(second.OfferUnsavedChanges()) << "the first window's changes are not the second's to offer";
    second.OpenFile(ChosenFile{ExePath(), "CC4.EXE"});  // nothing unsaved in the second
    QTest::qWait(600);
    EXPECT_EQ(ReadUnsavedChanges(Kept())->tables.StrMap[0].Top, 77);
}

// A window started beside one that then ends without closing leaves that one's changes for the next
// start: it writes none of its own over them, says so, and does not remove them when it closes.
TEST_F(UnsavedCopy, AWindowBesideOneThatDidNotCloseLeavesItsChangesForTheNextStart) {
    EXPECT_FALSE(window_->OfferUnsavedChanges()) << "nothing left when this window starts";
    const std::string other = JoinPath(WriteCampaignFixture(BuildDemoCampaign(), "-other"), "CC4.EXE");
    {
        StrategicData otherData;
        Form1 ended(otherData, dialogs_, installLocation_, settingsFile_);
        ended.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&ended));
        ended.OpenFile(ChosenFile{other, "CC4.EXE"});
        auto* top = ended.findChild<QLineEdit*>("txtMapTop");
        TypeInto(top, "77");
        PressTab(top);
        ASSERT_TRUE(CopyThere(true));
    }  // ended without closing
    Reactivate();
    OpenCampaign(BuildDemoCampaign());
    EditTop("12");
    QTest::qWait(600);
    EXPECT_EQ(ReadUnsavedChanges(Kept())->openedPath, other);
    EXPECT_EQ(ReadUnsavedChanges(Kept())->tables.StrMap[0].Top, 77);
    EXPECT_EQ(window_->statusBar()->toolTip().toStdString(),
              std::string(kNotKept) +
                  "the unsaved changes of another run of Brindlewick, which did not close, are kept here to "
                  "be offered when Brindlewick next starts (" +
                  Kept() + ")");
    ExpectShownWhole(kNotKept);
    dialogs_.WillAnswer(Answer::Yes);  // discard the changes
    window_->close();
    ASSERT_TRUE(PathExists(Kept())) << "not this window's to remove";

    StartAgain();
    dialogs_.WillAnswer(Answer::Yes);
    EXPECT_TRUE(window_->OfferUnsavedChanges());
    EXPECT_EQ(data_.OpenedPath, other);
    EXPECT_EQ(data_.StrMap[0].Top, 77);
}

// When the folder for the copy cannot be made, the status line says so after each change, as for a
// copy that cannot be written; once the way is clear the next change keeps it.
TEST_F(UnsavedCopy, ACopyThatCannotBeKeptIsSaid) {
    const struct {
        const char* name;
        const char* inTheWay;  // a file here, below a fresh folder
        const char* settings;  // the settings file, below the same folder
    } cases[] = {
        {"a file where its folder should be", "Unsaved", "Brindlewick.conf"},
        {"a file where the settings folder should be", "Brindlewick", "Brindlewick/Brindlewick.conf"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string folder = FreshFolder(std::string("-settings-") + c.inTheWay);
        const std::string inTheWay = JoinPath(folder, c.inTheWay);
        WriteBytes(inTheWay, {'x'});
        settingsFile_ = JoinPath(folder, c.settings);
        StartAgain();
        OpenCampaign(BuildDemoCampaign());
        EditTop("77");
        // Why, as the system says it, then where.
        const std::string why = kNotKept + "could not create the folder";
        const std::string where = " (" + JoinPath(ParentFolder(settingsFile_), "Unsaved") + ")";
        const auto tip = [this] { return window_->statusBar()->toolTip().toStdString(); };
        EXPECT_TRUE(QTest::qWaitFor([&] { return tip().starts_with(why) && tip().ends_with(where); }, 3000))
            << tip();
        ExpectShownWhole(tip().substr(0, tip().size() - where.size()));

        ASSERT_TRUE(RemoveFile(inTheWay).ok());
        EditTop("78");
        ASSERT_TRUE(CopyThere(true));
        EXPECT_EQ(ReadUnsavedChanges(Kept())->tables.StrMap[0].Top, 78);
        EXPECT_EQ(window_->statusBar()->currentMessage().toStdString(), "") << "kept again";
        EXPECT_EQ(window_->statusBar()->toolTip().toStdString(), "");
    }
}

// A copy that cannot be read is said at the next start and moved aside, under a name that says so,
// out of the way of that run's own; where it cannot be moved it stays, and that run keeps none.
TEST_F(UnsavedCopy, ACopyThatCannotBeReadIsSaidAndKept) {
    const std::string unread =
        ": the unsaved changes kept from the last run could not be read (the file is damaged, cut short or "
        "unreadable), so they cannot be restored; ";
    const struct {
        const char* name;
        bool setAsideBefore;  // a copy moved aside by an earlier start is there
        bool moveFails;
        const char* keptAs;
        std::string said;
    } cases[] = {
        {"cut short", false, false, "tables.unreadable", "the file is kept under this name"},
        {"beside one set aside before", true, false, "tables.unreadable.2",
         "the file is kept under this name"},
        {"that cannot be moved", false, true, "tables",
         "the file stays here, and this run keeps no copy of its own, since it could not be moved aside: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        settingsFile_ = JoinPath(FreshFolder(std::string("-settings-") + c.keptAs), "Brindlewick.conf");
        StartAgain();
        OpenCampaign(BuildDemoCampaign());
        EditTop("77");
        ASSERT_TRUE(CopyThere(true));
        std::vector<std::uint8_t> damaged = ReadBytes(Kept());
        damaged.pop_back();
        const std::string setAside = JoinPath(ParentFolder(Kept()), "tables.unreadable");
        if (c.setAsideBefore) WriteBytes(setAside, {'x'});

        StartAgain();
        WriteBytes(Kept(), damaged);
        {
            const FileFaultInjector faults(FileOp::Rename, c.moveFails ? 1 : 0, "tables");
            EXPECT_FALSE(window_->OfferUnsavedChanges());
        }
        const std::string keptAs = JoinPath(ParentFolder(Kept()), c.keptAs);
        ASSERT_FALSE(dialogs_.Messages().empty());
        EXPECT_TRUE(dialogs_.Messages().back().starts_with("Error: " + keptAs + unread + c.said))
            << dialogs_.Messages().back();
        EXPECT_EQ(ReadBytes(keptAs), damaged);
        if (c.setAsideBefore) {
            EXPECT_EQ(ReadBytes(setAside), std::vector<std::uint8_t>{'x'}) << "the earlier one stays";
        }

        // This run's own changes take the copy's place only where it was moved out of the way.
        OpenCampaign(BuildDemoCampaign());
        EditTop("12");
        QTest::qWait(600);
        EXPECT_EQ(ReadBytes(keptAs), damaged);
        EXPECT_EQ(ReadUnsavedChanges(Kept()).has_value(), !c.moveFails);
    }
}

// A power cut can leave the lock file with its name but not its bytes (empty, or zeros): it names no
// running program, so it is taken over, the copy beside it is offered at the next start, and that run
// keeps its own. One that cannot be taken over is said after a change, as any copy not kept.
TEST_F(UnsavedCopy, ALockFileThatNamesNoProgramDoesNotHideTheCopy) {
    const struct {
        const char* name;
        std::vector<std::uint8_t> lock;
    } cases[] = {
        {"empty", {}},
        {"zeros", std::vector<std::uint8_t>(40, 0)},
        {"no number", {'x', '\n', 'y', '\n'}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        settingsFile_ = JoinPath(FreshFolder(std::string("-lock-") + c.name), "Brindlewick.conf");
        StartAgain();
        OpenCampaign(BuildDemoCampaign());
        EditTop("77");
        ASSERT_TRUE(CopyThere(true));
        window_.reset();  // ended without closing
        WriteBytes(JoinPath(ParentFolder(Kept()), "lock"), c.lock);

        StartAgain();
        dialogs_.WillAnswer(Answer::Yes);
        EXPECT_TRUE(window_->OfferUnsavedChanges());
        EXPECT_EQ(data_.StrMap[0].Top, 77);
        EditTop("78");
        QTest::qWait(600);
        ASSERT_TRUE(ReadUnsavedChanges(Kept()).has_value());
        EXPECT_EQ(ReadUnsavedChanges(Kept())->tables.StrMap[0].Top, 78) << "this run keeps its changes";
    }
}

TEST_F(UnsavedCopy, ALockFileThatCannotBeTakenOverIsSaid) {
    settingsFile_ = JoinPath(FreshFolder("-lock-folder"), "Brindlewick.conf");
    const std::string lock = JoinPath(JoinPath(ParentFolder(settingsFile_), "Unsaved"), "lock");
    ASSERT_TRUE(CreateFolders(JoinPath(lock, "in it")).ok());  // a folder, which names no program
    StartAgain();
    OpenCampaign(BuildDemoCampaign());
    EditTop("77");
    const std::string said =
        kNotKept + "could not take over the lock file, which names no program (" + lock + ")";
    const auto tip = [this] { return window_->statusBar()->toolTip().toStdString(); };
    EXPECT_TRUE(QTest::qWaitFor([&] { return tip() == said; }, 3000)) << tip();
    EXPECT_FALSE(PathExists(Kept()));
}

}  // namespace
}  // namespace bw::test
