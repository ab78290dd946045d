// SPDX-License-Identifier: GPL-3.0-or-later
#include "main_window_fixture.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTimer>

#include "platform/file_io.h"

namespace bw::test {

// Drives a real Form1 mostly as a user would, with mouse and key events sent to its windows. SetUp
// finds a fresh settings file before it builds the window, and a test then usually calls
// OpenCampaign, which sets the folder that ExePath reads. A step that opens a modal dialog does
// not return until the dialog closes, so the answer (a scripted choice, WhenModalOpens or
// CancelModalDialogs) has to be arranged before that step.
std::string KeptUnsavedChangesFile(const std::string& settingsFile) {
    return JoinPath(JoinPath(ParentFolder(settingsFile), "Unsaved"), "tables");
}

std::string FreshSettingsFile() {
#ifdef _WIN32
    // Wine gives every program of the prefix the one APPDATA, which tests running side by side
    // would share: each test keeps the program's settings in a folder of its own.
    return JoinPath(FreshFolder("-settings"), "Brindlewick.conf");
#else
    // The settings file of the test's own home in the build tree, as the program finds it; a home
    // outlives a run, so each test starts without the list an earlier run left.
    const std::string file = ProgramSettingsFile();
    for (const std::string& left : {file, KeptUnsavedChangesFile(file)}) {
        // On a first run neither file is there, so removal is asked for, and expected to succeed,
        // just where something was left.
        if (PathExists(left)) {
            EXPECT_TRUE(RemoveFile(left).ok()) << left;
        }
    }
    return file;
#endif
}

void MainWindowTest::SetUp() {
    settingsFile_ = FreshSettingsFile();
    window_ = std::make_unique<Form1>(data_, dialogs_, installLocation_, settingsFile_);
    window_->show();
    // Later steps need an active window for focus and key events. A failure here skips the test
    // body, but TearDown still runs.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
}

void MainWindowTest::TearDown() {
    window_.reset();  // destroyed without a close request: no question on the way out
    // Checked after the window is gone, so that whatever its destruction still asks for is counted
    // too.
    EXPECT_TRUE(dialogs_.ScriptUsedUp()) << "a scripted answer or choice was never asked for";
}

void MainWindowTest::OpenCampaign(const Campaign& campaign, bool viaMenu) {
    folder_ = WriteCampaignFixture(campaign);
    const ChosenFile chosen{ExePath(), "CC4.EXE"};
    if (viaMenu) {
        // The choice is queued first because the menu click below asks for it before it returns.
        dialogs_.WillChoose(chosen);
        ASSERT_TRUE(ChooseMenu("mnuFile", "mnuFileOpen"));
    } else {
        window_->OpenFile(chosen);
    }
    // A failed ASSERT leaves just this helper, not the test that called it; the same holds for the
    // other helpers.
    ASSERT_EQ(data_.OpenedPath, chosen.path);
}

std::string MainWindowTest::ExePath() const { return JoinPath(folder_, "CC4.EXE"); }

void MainWindowTest::Click(QWidget* widget, std::optional<QPoint> at) {
    const QPoint local = at.value_or(widget->rect().center());
    QWidget* top = widget->window();
    // The event goes to the native window, and Qt finds the widget under the point itself. The
    // widget must therefore be shown, and one that is covered does not get the click.
    QTest::mouseClick(top->windowHandle(), Qt::LeftButton, {}, widget->mapTo(top, local));
}

void MainWindowTest::ClickListRow(QListWidget* list, int row) {
    // Scrolling comes first: the item's rectangle is relative to the visible part of the list and
    // changes with the scroll position.
    list->scrollToItem(list->item(row));
    const QPoint inViewport = list->visualItemRect(list->item(row)).center();
    // The list's frame shifts its viewport, so the point is mapped from viewport to list before
    // Click maps it to the window.
    Click(list, list->viewport()->mapTo(list, inViewport));
}

void MainWindowTest::PickFromDropDown(QComboBox* combo, int index) {
    Click(combo);
    QAbstractItemView* view = combo->view();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view->window()));
    // A click into a list that has just opened is taken for the end of the opening click, so the item
    // is chosen by the keyboard.
    view->setCurrentIndex(view->model()->index(index, 0));
    QTest::keyClick(view, Qt::Key_Return);
    // A list still open would catch the next click meant for the main window.
    ASSERT_FALSE(view->window()->isVisible());
}

void MainWindowTest::TypeInto(QLineEdit* field, const QString& text) {
    Click(field);
    ASSERT_TRUE(field->hasFocus());
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    // Typing replaces the selected text, but typing an empty string sends no key at all, so the
    // selection is deleted by Backspace instead.
    if (text.isEmpty()) {
        QTest::keyClick(field, Qt::Key_Backspace);
    } else {
        QTest::keyClicks(field, text);
    }
    ASSERT_EQ(field->text(), text);
}

void MainWindowTest::PressTab(QWidget* from) { QTest::keyClick(from, Qt::Key_Tab); }

bool MainWindowTest::ChooseMenu(const char* menuName, const char* actionName) {
    QMenuBar* bar = window_->menuBar();
    auto* menu = window_->findChild<QMenu*>(menuName);
    auto* action = window_->findChild<QAction*>(actionName);
    EXPECT_TRUE(menu != nullptr && action != nullptr) << menuName << " " << actionName;
    // ASSERT cannot be used in a function that returns a value, hence the EXPECT above and this
    // separate return.
    if (menu == nullptr || action == nullptr) return false;
    Click(bar, bar->actionGeometry(menu->menuAction()).center());
    EXPECT_TRUE(QTest::qWaitForWindowExposed(menu));
    // Read once the menu is open, so that anything that updates its entries on opening has run.
    if (!action->isEnabled()) {
        menu->close();
        return false;
    }
    // An open menu is a window of its own, so the click goes to its handle and not through the
    // main window's.
    QTest::mouseClick(menu->windowHandle(), Qt::LeftButton, {}, menu->actionGeometry(action).center());
    EXPECT_FALSE(menu->isVisible());
    return true;
}

bool MainWindowTest::MenuEntryEnabled(const char* menuName, const char* actionName) {
    QMenuBar* bar = window_->menuBar();
    auto* menu = window_->findChild<QMenu*>(menuName);
    Click(bar, bar->actionGeometry(menu->menuAction()).center());
    EXPECT_TRUE(QTest::qWaitForWindowExposed(menu));
    const bool enabled = window_->findChild<QAction*>(actionName)->isEnabled();
    menu->close();
    return enabled;
}

void MainWindowTest::WhenModalOpens(std::function<void(QDialog*)> act) {
    // The timer fires at the next turn of an event loop, which is the dialog's own if the caller's
    // next step opens one. This function has returned by then, so act is moved into the lambda.
    QTimer::singleShot(0, [act = std::move(act)] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr) {
            ADD_FAILURE() << "no modal dialog opened";
            return;
        }
        // A dialog counts as active while its owner is, so wait for the application's own view.
        EXPECT_TRUE(QTest::qWaitFor([dialog] { return QApplication::activeWindow() == dialog; }));
        act(dialog);
        if (dialog->isVisible()) {
            ADD_FAILURE() << "the dialog was left open";
            // Without this the dialog's event loop would go on and the step that opened it would
            // never return.
            dialog->reject();
        }
    });
}

void MainWindowTest::Reactivate() {
    window_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
}

MainWindowTest::CancelModalDialogs::CancelModalDialogs(bool unexpected) : timer_(std::make_unique<QTimer>()) {
    QObject::connect(timer_.get(), &QTimer::timeout, [unexpected] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            if (unexpected) ADD_FAILURE() << "a dialog opened: " << dialog->windowTitle().toStdString();
            dialog->reject();
        }
    });
    // An interval of 0 fires at every turn of the event loop, nested dialog loops included, until
    // the timer is destroyed with this object.
    timer_->start(0);
}

// Defined here because the header just declares QTimer, and unique_ptr needs the complete type to
// delete it.
MainWindowTest::CancelModalDialogs::~CancelModalDialogs() = default;

QLineEdit* MainWindowTest::Field(const char* name) const { return window_->findChild<QLineEdit*>(name); }
QListWidget* MainWindowTest::List(const char* name) const { return window_->findChild<QListWidget*>(name); }
QPushButton* MainWindowTest::Button(const char* name) const { return window_->findChild<QPushButton*>(name); }
QComboBox* MainWindowTest::Arrows() const { return window_->findChild<QComboBox*>("cboArrows"); }

std::vector<std::string> MainWindowTest::Texts(const QListWidget* list) {
    std::vector<std::string> texts;
    for (int row = 0; row < list->count(); ++row) texts.push_back(list->item(row)->text().toStdString());
    return texts;
}

Campaign DemoWithConnectionsOfMap0(const std::vector<std::pair<int, int>>& connections) {
    Campaign campaign = BuildDemoCampaign();
    // Clears the whole row of map 0 before the pairs go in: {{7, 12}} leaves arrow 12 to map 7 as
    // its one connection. Other maps' rows stay, and of two pairs with the same destination the
    // later wins.
    for (int to = 0; to < kMapCount; ++to) campaign.tables.Connections(0, to) = kNoConnection;
    for (const auto& [to, arrow] : connections) campaign.tables.Connections(0, to) = arrow;
    return campaign;
}

void SaveScreenshotWhenAsked(const QImage& image, const char* name) {
    const QString folder = qEnvironmentVariable("BW_SCREENSHOT_DIR");
    if (folder.isEmpty()) return;
    ASSERT_TRUE(QDir().mkpath(folder)) << folder.toStdString();
    const QString path = QDir(folder).filePath(QString::fromUtf8(name));
    // QImage takes the file format from the suffix of the name, so name must carry one, such as
    // .png.
    EXPECT_TRUE(image.save(path)) << path.toStdString();
}

}  // namespace bw::test
