// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Field commits that run before the focus moves. A guarded text field is committed when the focus is
// about to leave it for another control of its window, and a refused commit keeps the focus where it
// is. Qt has no such hook (a focus-out event comes after the move, and an event filter on the
// target sees a mouse press only after Qt has already moved the focus), so the check sits in the
// application's notify(), which sees every event before Qt acts on it.

#include <functional>

#include <QApplication>

namespace bw {

// The QApplication of every Brindlewick program and GUI test: it runs field commits before focus changes.
class GuardedApplication : public QApplication {
  public:
    GuardedApplication(int& argc, char** argv);
    bool notify(QObject*, QEvent*) override;

  private:
    // Whether the event would take the focus from a guarded field whose commit refuses; such an
    // event is swallowed.
    bool Refuses(QWidget* receiver, QEvent* event);

    bool swallowingMouse_ = false;  // a refused press: its moves and release are swallowed too
    bool committing_ = false;       // a commit is running; events it causes pass untouched
};

// The commit runs when the focus is about to leave `field` for another focus-taking control of the same
// window (mouse press on it, Tab/Backtab, mnemonic shortcut aimed at a widget), before that control acts.
// It returns true to let the focus go; false keeps the focus in the field and swallows the press (and the
// mouse moves and release that follow). The commit itself beeps and selects the text.
//
// Menus, the menu bar, other windows and QAction shortcuts (Ctrl+S) pass untouched: they do not take
// the focus. A wheel turned over a control that takes the focus by the wheel counts like a press.
// Guarding a field again replaces its commit; the guard ends with the field.
void GuardField(QWidget* field, std::function<bool()> commit);

}  // namespace bw
