// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's copy of its unsaved changes, and offering it back after a run that did not close.

#include <QSignalBlocker>
#include <QStatusBar>

#include "platform/qt/qt_text.h"
#include "ui/main/form1.h"

namespace bw {

namespace {

// What the status line says while the copy of the unsaved changes cannot be kept, before why and where.
constexpr QLatin1String kNotKept("Not kept for after a crash: ");

}  // namespace

void Form1::KeepUnsaved() {
    QStatusBar* status = statusBar();
    const Status kept = unsaved_.Keep(data_, fileTables_);
    if (kept) {
        // Kept again, or nothing to keep: what said it could not be goes.
        if (status->currentMessage().startsWith(kNotKept)) status->clearMessage();
        status->setToolTip(QString());
        return;
    }
    // Why first and where last, the path shortened in its middle as far as the status line needs, so
    // that the reason is seen; the tooltip holds it all. It stays until a change is kept.
    const QString said = kNotKept + ToQString(kept.error().reason);
    const QString path = ToQString(kept.error().path);
    const QString whole = path.isEmpty() ? said : said + QStringLiteral(" (") + path + QStringLiteral(")");
    const QFontMetrics metrics = status->fontMetrics();
    const int room = status->width() - 18;  // QStatusBar leaves 6 pixels before a message and 12 after it
    const QString ellipsis(QChar(0x2026));
    const int pathRoom = room - metrics.horizontalAdvance(said + QStringLiteral(" ()"));
    const QString shown = !path.isEmpty() && pathRoom >= metrics.horizontalAdvance(ellipsis)
                              ? said + QStringLiteral(" (") +
                                    metrics.elidedText(path, Qt::ElideMiddle, pathRoom) + QStringLiteral(")")
                              : metrics.elidedText(whole, Qt::ElideRight, room);
    status->setToolTip(whole);
    status->showMessage(shown);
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
