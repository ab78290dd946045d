// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's copy of its unsaved changes, and offering it back after a run that did not close.

#include <QSignalBlocker>
#include <QStatusBar>

#include "platform/qt/qt_text.h"
#include "ui/main/form1.h"

namespace bw {

namespace {

constexpr int kNotKeptMessageMilliseconds = 10000;

}  // namespace

void Form1::KeepUnsaved() {
    if (const Status kept = unsaved_.Keep(data_, fileTables_); !kept) {
        statusBar()->showMessage(QStringLiteral("The unsaved changes could not be kept for after a crash: ") +
                                     ToQString(kept.error().Text()),
                                 kNotKeptMessageMilliseconds);
    }
}

bool Form1::OfferUnsavedChanges() {
    const Result<std::optional<UnsavedChanges>> kept = unsaved_.Left();
    if (!kept) {
        dialogs_.ShowMessage("Error: " + kept.error().Text());
        return false;
    }
    const std::optional<UnsavedChanges>& left = *kept;
    if (!left) return false;
    if (dialogs_.AskYesNo("Brindlewick did not close properly last time, and the changes to " +
                          left->openedPath + " were not saved. Restore them?") == Answer::No) {
        unsaved_.Forget();
        return false;
    }
    {
        // The opened file's own state, saved as it is, would take the copy's place before the changes
        // are made again.
        const QSignalBlocker paused(keepUnsaved_);
        OpenFile(ChosenFile{left->openedPath, left->openedTitle});
        if (data_.OpenedPath != left->openedPath) {
            // The open has said why it failed. This run keeps no copy of its own, so that the next
            // start offers these changes again.
            unsaved_.StopKeeping();
            dialogs_.ShowMessage("The unsaved changes to " + left->openedPath +
                                 " are kept, to be offered again when Brindlewick next starts.");
            return false;
        }
        // Made again on the file as it is now, which another program may have changed since.
        const ChangesMadeAgain again = MakeChangesAgain(*left, TablesOf(data_));
        const StepTarget target{SelectedMap(), SelectedDestination(), -1};
        RecordEdit(QStringLiteral("Restore Unsaved Changes"), target, [&] {
            AssignTables(data_, again.tables);
            data_.Dirty = true;
        });
        ShowAfterStep(target);
        if (again.overwritten > 0) {
            dialogs_.ShowMessage("The restored changes were made over " +
                                 (again.overwritten == 1 ? std::string("1 value")
                                                         : std::to_string(again.overwritten) + " values") +
                                 " that another program has changed in " + left->openedPath +
                                 " since. Edit > Undo takes the restore back.");
        }
    }
    keepUnsaved_.start();
    return true;
}

}  // namespace bw
