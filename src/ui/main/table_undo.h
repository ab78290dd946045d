// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One step of the Edit menu's history: an edit of the four tables, kept as the cells it changed.

#include <functional>

#include <QUndoCommand>

#include "model/strategic_data.h"
#include "ui/main/table_edits.h"

namespace bw {

class TableEditCommand : public QUndoCommand {
  public:
    // The edit has been made already, so the first redo (from QUndoStack::push) changes nothing;
    // every later undo and redo writes the cells, sets Dirty and calls shown() so that the window
    // can show the state after it.
    TableEditCommand(const QString& text, StrategicData& data, TablesChange change,
                     std::function<void()> shown);

    void undo() override;
    void redo() override;

  private:
    StrategicData& data_;
    TablesChange change_;
    std::function<void()> shown_;
    bool made_ = true;  // the edit is in the tables already
};

}  // namespace bw
