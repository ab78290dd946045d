// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Which undo a line field's undo and redo keys reach. A line edit takes Ctrl+Z for its own typing
// even when it has none to take back, so a window's Edit > Undo shortcut would never be reached while
// such a field has the focus. A field given to ShareUndoKeys keeps the keys only while it has typing
// of its own to undo (or redo); otherwise they go on to the window's shortcuts.

class QLineEdit;

namespace bw {

void ShareUndoKeys(QLineEdit* field);

// Ends the field's own typing history, so that its text as it stands counts as typed by no one:
// for a field whose text has just been committed, which the window's history now takes back.
// The text, the cursor and the selection stay.
void ForgetTyping(QLineEdit* field);

}  // namespace bw
