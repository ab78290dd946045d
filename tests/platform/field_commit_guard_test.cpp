// SPDX-License-Identifier: GPL-3.0-or-later
// The field-commit guard in a real window: which focus changes run the commit, what a refusal keeps
// from happening, and what passes untouched.

#include "platform/qt/field_commit_guard.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

namespace bw {
namespace {

// A window with a guarded field whose commit accepts digits only, and a control of each kind.
class GuardedWindow : public ::testing::Test {
  protected:
    // Each test starts from the state built here: the window active, the guarded field focused,
    // row 0 and index 0 chosen. A failed assertion in SetUp keeps the test body from running, so
    // no test works on a window that never got the focus.
    void SetUp() override {
        window_ = std::make_unique<QMainWindow>();
        auto* central = new QWidget;
        auto* layout = new QVBoxLayout(central);
        field_ = new QLineEdit;
        other_ = new QLineEdit;
        list_ = new QListWidget;
        list_->addItems({"first", "second", "third"});
        list_->setCurrentRow(0);
        button_ = new QPushButton("Act");
        combo_ = new QComboBox;
        combo_->addItems({"000", "001", "002"});
        combo_->setCurrentIndex(0);
        mnemonic_ = new QLabel("&Name:");
        // The buddy makes Alt+N move the focus to other_, a way out of the field that involves no
        // click and no Tab.
        mnemonic_->setBuddy(other_);
        label_ = new QLabel("plain");
        for (QWidget* w : std::vector<QWidget*>{field_, other_, list_, button_, combo_, mnemonic_, label_}) {
            layout->addWidget(w);
        }
        window_->setCentralWidget(central);
        QMenu* menu = window_->menuBar()->addMenu("&File");
        save_ = menu->addAction("&Save");
        save_->setShortcut(QKeySequence("Ctrl+S"));

        GuardField(field_, [this] {
            // The call is logged before the text is judged, so refused commits are counted as well
            // as accepted ones. Empty text has no character outside the digits and is accepted.
            events_.push_back("commit");
            const bool digits =
                field_->text().toStdString().find_first_not_of("0123456789") == std::string::npos;
            // The selection is a visible trace of the refusal, which a test reads back through
            // selectedText().
            if (!digits) field_->selectAll();
            return digits;
        });
        QObject::connect(button_, &QPushButton::clicked, [this] { events_.push_back("clicked"); });
        QObject::connect(save_, &QAction::triggered, [this] { events_.push_back("saved"); });

        window_->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
        field_->setFocus();
        ASSERT_TRUE(field_->hasFocus());
    }

    // The keys go straight to the field and do not move the focus, so a test that has left the
    // field must call setFocus() first.
    void Type(const QString& text) {
        field_->clear();
        QTest::keyClicks(field_, text);
    }

    // A click as the window system delivers it, through the window.
    void Click(QWidget* w, QPoint at = {}) {
        // A null point, which is also (0, 0), stands for the centre of the widget, so the top left
        // pixel cannot be asked for.
        const QPoint local = at.isNull() ? w->rect().center() : at;
        QTest::mouseClick(window_->windowHandle(), Qt::LeftButton, {}, w->mapTo(window_.get(), local));
    }

    // Counts runs of the commit from SetUp only; a commit installed later by a test does not log
    // here.
    int Commits() const { return static_cast<int>(std::count(events_.begin(), events_.end(), "commit")); }

    // The window owns the widgets and the action below through Qt's parent links, so the raw
    // pointers are valid only as long as it lives.
    std::unique_ptr<QMainWindow> window_;
    QLineEdit* field_ = nullptr;
    QLineEdit* other_ = nullptr;
    QListWidget* list_ = nullptr;
    QPushButton* button_ = nullptr;
    QComboBox* combo_ = nullptr;
    QLabel* mnemonic_ = nullptr;
    QLabel* label_ = nullptr;
    QAction* save_ = nullptr;
    // One log shared by the commit, the button and the save action, so that comparing it checks
    // their order as well as their number.
    std::vector<std::string> events_;
};

TEST_F(GuardedWindow, AnAcceptedCommitRunsBeforeTheClickedButtonActs) {
    Type("42");
    Click(button_);
    EXPECT_EQ(events_, (std::vector<std::string>{"commit", "clicked"}));
    EXPECT_TRUE(button_->hasFocus());
}

TEST_F(GuardedWindow, ARefusedCommitKeepsTheFocusAndTheButtonDoesNotAct) {
    Type("12a");
    Click(button_);
    EXPECT_EQ(events_, (std::vector<std::string>{"commit"}));
    EXPECT_TRUE(field_->hasFocus());
    EXPECT_EQ(field_->selectedText(), "12a");
    // The button is not left pressed either, so the refusal held back the press and not just the
    // click.
    EXPECT_FALSE(button_->isDown());
}

TEST_F(GuardedWindow, ARefusedCommitKeepsAListClickFromSelecting) {
    QSignalSpy clicked(list_, &QListWidget::itemClicked);
    Type("x");
    Click(list_, list_->visualItemRect(list_->item(2)).center());
    EXPECT_EQ(list_->currentRow(), 0);
    EXPECT_EQ(clicked.count(), 0);
    EXPECT_TRUE(field_->hasFocus());

    // The accepted click shows that the same position does select row 2 once the commit agrees, so
    // the refusal above was not simply a click that missed.
    Type("7");
    Click(list_, list_->visualItemRect(list_->item(2)).center());
    EXPECT_EQ(list_->currentRow(), 2);
    EXPECT_EQ(clicked.count(), 1);

    // The list remembers the item pressed last: a release that got through would still click it.
    field_->setFocus();
    Type("y");
    Click(list_, list_->visualItemRect(list_->item(2)).center());
    EXPECT_EQ(clicked.count(), 1);
    EXPECT_TRUE(field_->hasFocus());
    // One commit for each of the three clicks: "x" refused, "7" accepted, "y" refused.
    EXPECT_EQ(Commits(), 3);
}

TEST_F(GuardedWindow, ARefusedCommitKeepsADropDownClosedAndItsChoice) {
    Type("-5");
    Click(combo_);
    EXPECT_FALSE(combo_->view()->isVisible());
    EXPECT_TRUE(field_->hasFocus());

    // A delta of -120 is one notch downwards, which could step the combo from index 0 to 1 without
    // any press.
    QWheelEvent wheel(combo_->rect().center(), combo_->mapToGlobal(combo_->rect().center()), {}, {0, -120},
                      Qt::NoButton, {}, Qt::NoScrollPhase, false);
    QSpontaneKeyEvent::setSpontaneous(&wheel);  // as the window system delivers it
    qApp->notify(combo_, &wheel);
    EXPECT_EQ(combo_->currentIndex(), 0);
    EXPECT_TRUE(field_->hasFocus());
    // The press and the wheel turn each asked once, and "-5" was refused both times because of the
    // minus sign.
    EXPECT_EQ(Commits(), 2);
}

TEST_F(GuardedWindow, TabAndBacktabCommitAndMoveOnlyWhenAccepted) {
    for (const Qt::Key key : {Qt::Key_Tab, Qt::Key_Backtab}) {
        SCOPED_TRACE(key == Qt::Key_Tab ? "Tab" : "Backtab");
        // The log is cleared and the focus set back for each key, because the accepted "15" of the
        // Tab pass leaves the focus elsewhere and two commits in the log.
        events_.clear();
        field_->setFocus();
        Type("1.5");
        QTest::keyClick(field_, key);
        EXPECT_TRUE(field_->hasFocus());
        Type("15");
        QTest::keyClick(field_, key);
        EXPECT_FALSE(field_->hasFocus());
        EXPECT_EQ(Commits(), 2);
    }
}

TEST_F(GuardedWindow, AMnemonicAimedAtAWidgetCommits) {
    Type("abc");
    // The key is sent to the field while it has the focus; Alt+N comes from the label "&Name:",
    // whose buddy is other_.
    QTest::keyClick(field_, Qt::Key_N, Qt::AltModifier);
    EXPECT_TRUE(field_->hasFocus());
    EXPECT_EQ(Commits(), 1);
    Type("3");
    QTest::keyClick(field_, Qt::Key_N, Qt::AltModifier);
    EXPECT_TRUE(other_->hasFocus());
    EXPECT_EQ(Commits(), 2);
}

TEST_F(GuardedWindow, ActionShortcutsMenusAndPlainLabelsDoNotCommit) {
    // The commit would refuse this text, so a save that runs and a count of 0 show that it was not
    // asked at all.
    Type("12a");
    QTest::keyClick(field_, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(events_, (std::vector<std::string>{"saved"}));

    Click(label_);
    Click(field_);
    // The action's rectangle is in the menu bar's coordinates, which serve as the window's because
    // the bar sits in its top left corner.
    QTest::mouseClick(window_->windowHandle(), Qt::LeftButton, {},
                      window_->menuBar()->actionGeometry(window_->menuBar()->actions().first()).center());
    QMenu* menu = window_->menuBar()->actions().first()->menu();
    EXPECT_TRUE(menu->isVisible());
    menu->close();
    EXPECT_EQ(Commits(), 0);
    EXPECT_TRUE(field_->hasFocus());
}

TEST_F(GuardedWindow, APressInAnotherWindowDoesNotCommit) {
    QWidget other;
    auto* button = new QPushButton("Elsewhere", &other);
    other.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&other));
    // Showing the second window may take the activation away, so the first is activated again and
    // the field's focus checked before the press.
    window_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
    ASSERT_TRUE(field_->hasFocus());
    Type("zz");
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(Commits(), 0);
}

TEST_F(GuardedWindow, AFieldWithoutAGuardIsLeftFreely) {
    // This leaves the guarded field by a call and not by user input; the log later holds only
    // "clicked", so such a move does not run the commit.
    other_->setFocus();
    other_->setText("not digits");
    Click(button_);
    EXPECT_EQ(events_, (std::vector<std::string>{"clicked"}));
}

TEST_F(GuardedWindow, GuardingAgainReplacesTheCommit) {
    int replaced = 0;
    GuardField(field_, [&replaced] {
        ++replaced;
        return true;
    });
    // The first commit would refuse "x" and log "commit". The click goes through and the log holds
    // only "clicked", so the new commit ran alone, and once.
    Type("x");
    Click(button_);
    EXPECT_EQ(replaced, 1);
    EXPECT_EQ(events_, (std::vector<std::string>{"clicked"}));
}

}  // namespace
}  // namespace bw
