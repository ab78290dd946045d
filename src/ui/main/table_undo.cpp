// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/main/table_undo.h"

#include <utility>

namespace bw {

// Puts a recorded change on Qt's undo stack, with made_ telling whether the tables hold it. The
// command keeps only a reference to data, which must outlive it, and shown must be callable.
TableEditCommand::TableEditCommand(const QString& text, StrategicData& data, TablesChange change,
                                   std::function<void()> shown)
    : QUndoCommand(text), data_(data), change_(std::move(change)), shown_(std::move(shown)) {}

void TableEditCommand::undo() {
    ApplyChange(data_, change_, Step::Undo);
    made_ = false;
    shown_();
}

void TableEditCommand::redo() {
    if (made_) return;
    ApplyChange(data_, change_, Step::Redo);
    made_ = true;
    shown_();
}

}  // namespace bw
