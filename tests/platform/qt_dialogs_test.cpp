// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/qt_dialogs.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "fixtures.h"
#include "platform/file_io.h"
#include "platform/qt/qt_text.h"

namespace bw {
namespace {

// Drives the real Qt message boxes and file dialogs behind QtDialogs and checks how they look and
// what they return. A call such as AskYesNo or ChooseFileToOpen blocks until its dialog closes, so
// a test first arms a callback with WhenShown and only then makes the call. A polling timer
// running inside the dialog's event loop finds the modal widget and hands it to the callback,
// which inspects it and answers it. Whatever the callback must pass on goes through locals
// captured by reference, which live until the blocked call returns. The file dialog tests share a
// fixture that fills a fresh folder for each test.
constexpr const char* kOpenFilters = "CC4.EXE (CC4.EXE)|CC4.EXE|Brindlewick Patch Files (*.bwp)|*.bwp";

// Runs act on the next modal widget of type W as soon as it shows, then closes it if act left it
// open. When none shows within ten seconds the test fails and the next modal widget to show is
// closed instead, so a test never hangs.
template <typename W>
void WhenShown(std::function<void(W*)> act) {
    auto* timer = new QTimer(qApp);
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    // The lambda outlives this call, so it takes the timer, the action and the shared clock by
    // copy.
    QObject::connect(timer, &QTimer::timeout, [timer, act, clock] {
        QWidget* modal = QApplication::activeModalWidget();
        W* widget = qobject_cast<W*>(modal);
        const bool expired = clock->elapsed() > 10000;
        // Polling goes on until a W is up, or until time has run out and some modal widget is
        // open. So modal is never null below: with nothing open at twelve seconds the timer still
        // waits.
        if (!widget && !(expired && modal)) return;
        // Stopped before act runs, because act may start a nested event loop (a refusal box, a
        // wait for the file list) in which this timer would fire again and run act twice. The
        // timer is deleted later since this code runs from its own signal.
        timer->stop();
        timer->deleteLater();
        if (widget && !expired) {
            act(widget);
            // The blocked dialog call cannot return before this slot does, so the widget still
            // exists here even when act has closed it.
            if (widget->isVisible()) widget->close();
        } else {
            ADD_FAILURE() << "the expected modal widget did not show";
            modal->close();
        }
    });
    timer->start(10);
}

// What the dialog's accept button does (QFileDialog keeps accept() protected).
void Accept(QFileDialog* dialog) { static_cast<QDialog*>(dialog)->accept(); }

// Types a name into the dialog's file name field. (QFileDialog::selectFile leaves the field alone
// while it has the focus, which depends on when the window system activates the dialog.)
void TypeFileName(QFileDialog* dialog, const QString& name) {
    // The field is found by the object name that Qt's own widget dialog gives it; a native system
    // dialog has no such child.
    auto* field = dialog->findChild<QLineEdit*>("fileNameEdit");
    // A failed ASSERT leaves only this helper, not the callback that called it.
    ASSERT_NE(field, nullptr);
    field->setText(name);
}

TEST(QtFilters, PatternsMatchEveryLetterCaseAndNamesStayAsGiven) {
    // Each letter becomes a two-letter set, while digits, dots and stars have no case and stay as
    // they are.
    EXPECT_EQ(CaseBlindPattern("CC4.EXE"), "[Cc][Cc]4.[Ee][Xx][Ee]");
    EXPECT_EQ(CaseBlindPattern("*.bwp"), "*.[Bb][Ww][Pp]");
    EXPECT_EQ(CaseBlindPattern("*"), "*");
    // Filters come as label and pattern in turn, split by bars. Two pairs give two Qt filters,
    // each the untouched label followed by its case-blind pattern in parentheses, even when the
    // label already ends in parentheses.
    EXPECT_EQ(QtNameFilters(kOpenFilters), (QStringList{"CC4.EXE (CC4.EXE) ([Cc][Cc]4.[Ee][Xx][Ee])",
                                                        "Brindlewick Patch Files (*.bwp) (*.[Bb][Ww][Pp])"}));
    // Semicolons between patterns become the blanks Qt expects.
    EXPECT_EQ(QtNameFilters("Pictures|*.png;*.JPG"), QStringList{"Pictures (*.[Pp][Nn][Gg] *.[Jj][Pp][Gg])"});
    EXPECT_EQ(MessageText("Error: \r\nfirst\r\nsecond"), "Error: \nfirst\nsecond");
}

// The name in what becomes part of the test's name, so it must be unique and hold only letters,
// digits and underscores.
struct BoxCase {
    const char* what;
    std::function<void(QMessageBox*)> respond;
    Answer expected;
    friend void PrintTo(const BoxCase& c, std::ostream* os) { *os << c.what; }
};

class QtQuestionTest : public ::testing::TestWithParam<BoxCase> {};

TEST_P(QtQuestionTest, AQuestionIsAPlainBrindlewickBoxWithYesAsTheDefault) {
    QtDialogs dialogs(nullptr);
    QMessageBox* seen = nullptr;
    WhenShown<QMessageBox>([&](QMessageBox* box) {
        seen = box;
        EXPECT_EQ(box->windowTitle(), "Brindlewick");
        EXPECT_EQ(box->icon(), QMessageBox::NoIcon);
        // With rich text, Qt could take <a.bwp> for a tag and not show it.
        EXPECT_EQ(box->textFormat(), Qt::PlainText);
        EXPECT_EQ(box->text(), "Overwrite file <a.bwp>?\nSure?");
        EXPECT_EQ(box->standardButtons(), QMessageBox::Yes | QMessageBox::No);
        EXPECT_EQ(static_cast<QAbstractButton*>(box->defaultButton()), box->button(QMessageBox::Yes));
        // Answering comes last because it closes the box.
        GetParam().respond(box);
    });
    EXPECT_EQ(dialogs.AskYesNo("Overwrite file <a.bwp>?\r\nSure?"), GetParam().expected);
    // The box may be gone by now, so the pointer is only compared with null and never followed.
    EXPECT_NE(seen, nullptr);
}

// The keys must agree with the clicks: Return presses the default button, Yes, and Escape picks
// No.
INSTANTIATE_TEST_SUITE_P(
    Answers, QtQuestionTest,
    ::testing::Values(
        BoxCase{"ClickYes", [](QMessageBox* box) { box->button(QMessageBox::Yes)->click(); }, Answer::Yes},
        BoxCase{"ClickNo", [](QMessageBox* box) { box->button(QMessageBox::No)->click(); }, Answer::No},
        BoxCase{"Enter", [](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Return); }, Answer::Yes},
        BoxCase{"Escape", [](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Escape); }, Answer::No}),
    [](const ::testing::TestParamInfo<BoxCase>& tested) { return std::string(tested.param.what); });

TEST(QtMessage, AMessageIsAPlainBrindlewickBoxWithOnlyOk) {
    QtDialogs dialogs(nullptr);
    bool seen = false;
    WhenShown<QMessageBox>([&](QMessageBox* box) {
        seen = true;
        EXPECT_EQ(box->windowTitle(), "Brindlewick");
        EXPECT_EQ(box->icon(), QMessageBox::NoIcon);
        EXPECT_EQ(box->text(), "Warning: \na\nb");
        EXPECT_EQ(box->standardButtons(), QMessageBox::Ok);
        // Qt lets Escape press the only button of a box, so this closes it as OK would.
        QTest::keyClick(box, Qt::Key_Escape);
    });
    dialogs.ShowMessage("Warning: \r\na\r\nb");
    EXPECT_TRUE(seen);
}

// A box goes over the window the user works in when that is the owner's or one of its own windows,
// and over the owner otherwise.
TEST(QtMessage, ABoxGoesOverTheActiveWindowOfTheOwnersFamily) {
    QWidget owner;
    // Qt::Window makes this child a top-level window that can be active by itself, yet still
    // belongs to the owner.
    auto* ownWindow = new QWidget(&owner, Qt::Window);
    QWidget stranger;
    for (QWidget* w : {&owner, ownWindow, &stranger}) {
        w->resize(200, 100);
        w->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    }
    QtDialogs dialogs(&owner);
    const struct {
        QWidget* active;
        QWidget* expected;
    } cases[] = {{&owner, &owner}, {&stranger, &owner}, {ownWindow, ownWindow}};
    for (const auto& c : cases) {
        c.active->activateWindow();
        // The window system grants activation some time after the request, so the case waits for
        // it before asking which window is active.
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == c.active; }));
        EXPECT_EQ(DialogOwner(&owner), c.expected);
        QWidget* parent = nullptr;
        WhenShown<QMessageBox>([&](QMessageBox* box) {
            // Read while the box is open, since it may no longer exist once ShowMessage returns.
            parent = box->parentWidget();
            QTest::keyClick(box, Qt::Key_Escape);
        });
        dialogs.ShowMessage("Saved.");
        EXPECT_EQ(parent, c.expected);
    }
}

// A folder holding the executable in three letter cases, a patch file and a stranger. A case-blind
// file system (Windows') holds the three names as one file.
class QtFileDialogTest : public ::testing::Test {
  protected:
    void SetUp() override {
        folder_ = test::FreshFolder();
        for (const char* name : {"cc4.exe", "Cc4.Exe", "CC4.EXE", "notes.txt", "Old.BWP"}) {
            test::WriteBytes(JoinPath(folder_, name), {1});
        }
        // Five names were written. A case-sensitive file system lists five files; a case-blind one
        // lists three, because the spellings of cc4.exe share one.
        caseBlind_ = QDir(ToQString(folder_)).entryList(QDir::Files).size() < 5;
    }

    // The names the dialog's list shows, once it has loaded the folder.
    static QStringList ShownNames(QFileDialog* dialog, int expectedCount) {
        auto* view = dialog->findChild<QListView*>("listView");
        // ASSERT cannot be used in a function that returns a value; the empty list makes the
        // caller's comparison fail instead.
        if (!view) return {};
        QStringList names;
        // Qt reads the folder in the background, so rows arrive only while events are processed,
        // which qWaitFor does.
        const bool loaded = QTest::qWaitFor(
            [&] { return view->model()->rowCount(view->rootIndex()) == expectedCount; }, 5000);
        EXPECT_TRUE(loaded) << "the folder did not show " << expectedCount << " names";
        for (int row = 0; row < view->model()->rowCount(view->rootIndex()); ++row) {
            names << view->model()->index(row, 0, view->rootIndex()).data().toString();
        }
        // Sorting removes the view's own order. Capitals sort before small letters, giving
        // CC4.EXE, Cc4.Exe, cc4.exe.
        names.sort();
        return names;
    }

    FileDialogSettings OpenSettings() const {
        FileDialogSettings settings;
        settings.filter = kOpenFilters;
        settings.initialFolder = folder_;
        settings.fileMustExist = true;
        settings.pathMustExist = true;
        return settings;
    }

    FileDialogSettings SaveSettings() const {
        FileDialogSettings settings;
        settings.filter = "Brindlewick Patch Files (*.bwp)|*.bwp";
        settings.initialFolder = folder_;
        // Upper case on purpose unlike the filter, so a test can tell an added extension from a
        // typed one.
        settings.defaultExtension = ".BWP";
        settings.pathMustExist = true;
        return settings;
    }

    std::string folder_;
    bool caseBlind_ = false;
    QtDialogs dialogs_{nullptr};
};

TEST_F(QtFileDialogTest, TheExecutableFilterShowsItsNameAndTheExecutableInAnyLetterCase) {
    if (caseBlind_)
        GTEST_SKIP() << "needs a case-sensitive file system: cc4.exe, Cc4.Exe and CC4.EXE side by side";
    WhenShown<QFileDialog>([&](QFileDialog* dialog) {
        auto* types = dialog->findChild<QComboBox*>("fileTypeCombo");
        EXPECT_NE(types, nullptr);
        // The check is repeated as a condition so that a missing box fails the test without a null
        // access, and the dialog is still answered.
        if (types) {
            EXPECT_EQ(types->count(), 2);
            EXPECT_EQ(types->itemText(0), "CC4.EXE (CC4.EXE)");
            EXPECT_EQ(types->itemText(1), "Brindlewick Patch Files (*.bwp)");
            EXPECT_EQ(types->currentIndex(), 0);
        }
        // Canonical paths compare equal even when one of them runs through a symbolic link.
        EXPECT_EQ(QDir(dialog->directory()).canonicalPath(), QDir(ToQString(folder_)).canonicalPath());
        // Three of the five files pass the first filter; notes.txt and Old.BWP are hidden.
        EXPECT_EQ(ShownNames(dialog, 3), (QStringList{"CC4.EXE", "Cc4.Exe", "cc4.exe"}));
        TypeFileName(dialog, "Cc4.Exe");
        Accept(dialog);
    });
    const std::optional<ChosenFile> chosen = dialogs_.ChooseFileToOpen(OpenSettings());
    ASSERT_TRUE(chosen.has_value());
    EXPECT_EQ(chosen->title, "Cc4.Exe");
    EXPECT_EQ(QFileInfo(ToQString(chosen->path)).canonicalFilePath(),
              QFileInfo(ToQString(JoinPath(folder_, "Cc4.Exe"))).canonicalFilePath());
}

TEST_F(QtFileDialogTest, TheOpenDialogRefusesAFileThatIsNotThereAndCancelGivesNothing) {
    WhenShown<QFileDialog>([&](QFileDialog* dialog) {
        // Armed before Accept, which blocks inside the refusal box until something closes it. The
        // outer timer has already stopped, so the two do not compete.
        WhenShown<QMessageBox>([](QMessageBox* box) { box->buttons().first()->click(); });
        TypeFileName(dialog, "missing.exe");
        Accept(dialog);
        // A refusal leaves the dialog open for another name; rejecting it then gives the empty
        // result.
        EXPECT_TRUE(dialog->isVisible());
        dialog->reject();
    });
    EXPECT_FALSE(dialogs_.ChooseFileToOpen(OpenSettings()).has_value());
}

TEST_F(QtFileDialogTest, TheSaveDialogAddsTheDefaultExtensionToANameThatDoesNotEndInIt) {
    // Only an ending equal to the default extension, whatever its case, counts: ".2" and ".txt"
    // are kept as part of the name and get .BWP added, while mod.bwp stays as typed.
    const std::pair<const char*, const char*> cases[] = {
        {"Campaign", "Campaign.BWP"},
        {"Campaign v1.2", "Campaign v1.2.BWP"},  // a dot in the name is no extension of the kind
        {"notes.txt", "notes.txt.BWP"},
        {"mod.bwp", "mod.bwp"},
    };
    for (const auto& [typed, saved] : cases) {
        WhenShown<QFileDialog>([&](QFileDialog* dialog) {
            TypeFileName(dialog, typed);
            Accept(dialog);
        });
        const std::optional<ChosenFile> chosen = dialogs_.ChooseFileToSave(SaveSettings());
        ASSERT_TRUE(chosen.has_value()) << typed;
        EXPECT_EQ(chosen->title, saved);
        EXPECT_EQ(BaseName(chosen->path), saved);
    }
}

// Qt's dialog looks the typed name up in the program's working folder when it decides whether the
// name is a folder; a folder of that name there must not cost the patch file its extension.
TEST_F(QtFileDialogTest, TheSaveDialogAddsTheExtensionWhenTheWorkingFolderHoldsAFolderOfThatName) {
    // A second folder, apart from the one the dialog shows, so that "mod" is a folder only in the
    // working directory.
    const std::string working = test::FreshFolder("working");
    ASSERT_TRUE(CreateFolders(JoinPath(working, "mod")).ok());
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(ToQString(working)));
    WhenShown<QFileDialog>([&](QFileDialog* dialog) {
        TypeFileName(dialog, "mod");
        Accept(dialog);
    });
    const std::optional<ChosenFile> chosen = dialogs_.ChooseFileToSave(SaveSettings());
    // The working folder belongs to the whole process, so it is put back before the ASSERT below
    // can leave the test.
    QDir::setCurrent(before);
    ASSERT_TRUE(chosen.has_value());
    EXPECT_EQ(chosen->title, "mod.BWP");
    // The file must land in the dialog's folder, not in the working folder that holds "mod".
    EXPECT_EQ(QFileInfo(ToQString(chosen->path)).absolutePath(),
              QFileInfo(ToQString(folder_)).absoluteFilePath());
}

TEST_F(QtFileDialogTest, TheSaveDialogAsksNoOverwriteQuestionOfItsOwn) {
    // SetUp already wrote Old.BWP, so this name would bring up an overwrite question if the dialog
    // asked one. No callback is armed for such a box: Accept has to close the dialog directly.
    WhenShown<QFileDialog>([&](QFileDialog* dialog) {
        TypeFileName(dialog, "Old.BWP");
        Accept(dialog);
    });
    const std::optional<ChosenFile> chosen = dialogs_.ChooseFileToSave(SaveSettings());
    ASSERT_TRUE(chosen.has_value());
    EXPECT_EQ(chosen->title, "Old.BWP");
}

TEST_F(QtFileDialogTest, TheSaveDialogRefusesAFolderThatIsNotThere) {
    // A full path typed into the name field overrides the folder shown; here its parent folder was
    // never made.
    const std::string missing = JoinPath(JoinPath(folder_, "missing"), "Campaign.bwp");
    std::string refusal;
    WhenShown<QFileDialog>([&](QFileDialog* dialog) {
        WhenShown<QMessageBox>([&](QMessageBox* box) {
            // The text is copied out because the box does not outlast the click.
            refusal = ToUtf8(box->text());
            EXPECT_EQ(box->windowTitle(), "Brindlewick");
            EXPECT_EQ(box->icon(), QMessageBox::NoIcon);
            box->button(QMessageBox::Ok)->click();
        });
        TypeFileName(dialog, ToQString(missing));
        Accept(dialog);
        EXPECT_TRUE(dialog->isVisible());
        dialog->reject();
    });
    EXPECT_FALSE(dialogs_.ChooseFileToSave(SaveSettings()).has_value());
    EXPECT_NE(refusal.find("does not exist"), std::string::npos) << refusal;
}

}  // namespace
}  // namespace bw
