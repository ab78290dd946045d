// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A window that lists lines of text for the main window (the Problems and Unsaved Changes windows):
// the list, or in its place a text that says why it is empty, a row of the window's own buttons, and
// a status line. Copy (Ctrl+C) puts the selected line on the clipboard, Copy All every one, a line
// each. The window widens, within the screen, until its longest line fits, and each row's tooltip
// holds its whole text. A double-click on a row (or Enter) is the window's own to answer.

#include <string>
#include <vector>

#include <QIcon>
#include <QWidget>

class QAction;
class QLabel;
class QHBoxLayout;
class QListWidget;
class QListWidgetItem;
class QMenu;
class QPushButton;
class QStatusBar;
class QVBoxLayout;

namespace bw {

class TextListWindow : public QWidget {
    Q_OBJECT

  public:
    // Brings the list up to date: at once while the window is shown (or before it was ever filled),
    // else when it is next shown.
    void Sync();

    QListWidget* List() const { return list_; }
    // What the window says in place of an empty list ("" while the list has rows).
    QString EmptyText() const;
    // A message in the window's status line, gone after the time given.
    void ShowStatus(const QString& text, int milliseconds);
    QStatusBar* Status() const { return status_; }

  protected:
    // What a line is called in the copy actions and their messages.
    struct Words {
        QString copyAll;  // the Copy All action's text, "Copy All &Problems"
        QString one;      // "problem"
        QString many;     // "problems"
    };
    // name: the window's object name ("Problems"), from which its parts are named too: the list
    // "lstProblems", the text in its place "lblNoProblems", the action "mnuCopyAllProblems".
    TextListWindow(const QString& name, Words words, QWidget* parent);

    // Works out the lines and shows them with ShowRows; called by Sync.
    virtual void Refresh() = 0;
    // Answers a double-click on a row, or Enter.
    virtual void Activate(int row) = 0;
    // The right-click menu's entries of the window's own for the row under the pointer (none: null),
    // before Copy and Copy All.
    virtual void AddMenuEntries(QMenu& menu, QListWidgetItem* item);

    // Shows the rows, or emptyText in place of an empty list, each control character of a row written
    // as an escape (\n, \r, \x1b), as the command line prints it. Rows equal to those shown stay as
    // they are; new ones keep the selected row's place, so that working down a list keeps it.
    void ShowRows(const std::vector<std::string>& texts, const QIcon& icon, const QString& emptyText);
    // A button of the window's own, in a row under the list, after those added before it.
    QPushButton* AddButton(const QString& text, const QString& name);

    void showEvent(QShowEvent* event) override;

  private:
    void lstLines_Activated(QListWidgetItem* item);
    void lstLines_ContextMenu(const QPoint& at);
    void mnuCopy_Click();
    void mnuCopyAll_Click();
    // Widens the window, within the screen, until the longest line fits beside a scroll bar, moving
    // it left where it would grow past the screen's edge. Never narrows it.
    void FitLongestText();

    Words words_;
    QVBoxLayout* layout_;
    QHBoxLayout* buttons_ = nullptr;  // the row of buttons, once there is one
    QListWidget* list_;
    QLabel* empty_;  // in place of the list while it is empty
    QStatusBar* status_;
    QAction* copy_;
    QAction* copyAll_;
    std::vector<std::string> shownTexts_;
    bool filled_ = false;
    bool stale_ = false;
};

}  // namespace bw
