// SPDX-License-Identifier: GPL-3.0-or-later
// Linking and unlinking maps from the main window: the Edit menu's entries, the strategic map's
// requests, and the one way a link's edit is applied (map files first, then the tables as one step).

#include <QAction>
#include <QMenu>

#include "platform/qt/qt_dialogs.h"
#include "platform/qt/qt_text.h"
#include "ui/link/dlg_link_maps.h"
#include "ui/link/link_planner.h"
#include "ui/main/form1.h"
#include "ui/strategic_map/strategic_scene.h"
#include "ui_Form1.h"

namespace bw {

void Form1::SetUpLinkCommands() {
    mnuEditLinkMaps_ = new QAction(QStringLiteral("&Link Maps..."), this);
    mnuEditLinkMaps_->setObjectName(QStringLiteral("mnuEditLinkMaps"));
    mnuEditLinkMaps_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_L));
    mnuEditUnlinkMaps_ = new QAction(QStringLiteral("U&nlink Maps..."), this);
    mnuEditUnlinkMaps_->setObjectName(QStringLiteral("mnuEditUnlinkMaps"));
    // Until a file is opened (ShowMapList) there is nothing to link.
    mnuEditLinkMaps_->setEnabled(false);
    mnuEditUnlinkMaps_->setEnabled(false);
    ui->mnuEdit->addSeparator();
    ui->mnuEdit->addAction(mnuEditLinkMaps_);
    ui->mnuEdit->addAction(mnuEditUnlinkMaps_);
    connect(mnuEditLinkMaps_, &QAction::triggered, this, &Form1::mnuEditLinkMaps_Click);
    connect(mnuEditUnlinkMaps_, &QAction::triggered, this, &Form1::mnuEditUnlinkMaps_Click);
}

// The menu's commands commit this window's field; the strategic map's and the Problems list's say
// so, so that a refused text brings this window forward (see CommitFocusedField).
void Form1::mnuEditLinkMaps_Click() {
    if (CommitFocusedField()) OpenLinkDialog(SelectedMap(), -1);
}

void Form1::mnuEditUnlinkMaps_Click() {
    if (!CommitFocusedField()) return;
    const int map = SelectedMap();
    const int destination = SelectedDestination();
    if (map >= 0 && destination < 0) {
        dialogs_.ShowMessage("Select the connection to unlink in the Map Connections list first.");
        return;
    }
    ConfirmUnlink(map, destination);
}

void Form1::LinkMaps(int a, int b) {
    if (CommitFocusedField(/*fromOtherWindow=*/true)) OpenLinkDialog(a, b);
}

void Form1::UnlinkMaps(int a, int b) {
    if (CommitFocusedField(/*fromOtherWindow=*/true)) ConfirmUnlink(a, b);
}

void Form1::OpenLinkDialog(int a, int b) {
    if (!TablesLoaded(data_) || data_.Roster.Count() == 0 || a < 0) {
        dialogs_.Beep();  // nothing opened, or no map to link
        return;
    }
    if (a != SelectedMap() && a < ui->lstMaps->count()) ui->lstMaps->setCurrentRow(a);
    // Over the window the user asked from: the map or problems window gets the focus back after it.
    dlgLinkMaps dialog(data_, dialogs_, a, b, DialogOwner(this));
    if (dialog.exec() != QDialog::Accepted || !dialog.Plan()) return;
    // OK was the confirmation: the dialog said what it writes.
    ApplyLinkEdit(*dialog.Plan(), false);
}

void Form1::ConfirmUnlink(int a, int b) {
    if (!TablesLoaded(data_) || a < 0 || b < 0) {
        dialogs_.Beep();
        return;
    }
    MapFileCache files;
    Result<LinkEdit> edit = PlanUnlink(data_, files, a, b);
    if (!edit) {
        dialogs_.ShowMessage(edit.error().reason);
        return;
    }
    if (edit->Empty()) {
        dialogs_.ShowMessage(edit->unchanged);
        return;
    }
    std::string question = edit->name + "?\n\nThis writes:";
    for (const std::string& line : DescribeLinkEdit(data_, *edit)) question += "\n" + line;
    if (!edit->files.empty())
        question += "\n\nThe map files are written at once; Undo takes back only the tables.";
    if (dialogs_.AskYesNo(question) != Answer::Yes) return;
    ApplyLinkEdit(*edit, false);
}

void Form1::ApplyFix(const ProblemFix& fix) {
    if (!CommitFocusedField(/*fromOtherWindow=*/true)) return;
    switch (fix.kind) {
        case ProblemFix::Kind::Jump:
            Pick(fix.pick);
            return;
        case ProblemFix::Kind::LinkDialog:
            OpenLinkDialog(fix.a, fix.b);
            return;
        case ProblemFix::Kind::Edit:
            if (!fix.refusal.empty()) {
                dialogs_.ShowMessage("Error: " + fix.refusal);
                RefreshMapList();
                return;
            }
            if (ApplyLinkEdit(fix.edit, true) && !fix.pick.Empty()) Pick(fix.pick);
            return;
    }
}

void Form1::FixAllLinks() {
    if (!CommitFocusedField(/*fromOtherWindow=*/true)) return;
    std::vector<std::string> skipped;
    const LinkEdit edit = bw::FixAllLinks(data_, skipped);
    std::string left;
    for (const std::string& line : skipped) left += "\n" + line;
    if (edit.Empty()) {
        dialogs_.ShowMessage("No half-made link can be completed." + (left.empty() ? "" : "\n" + left));
        return;
    }
    std::string question = "Fix All Links?\n\nThis writes:";
    for (const std::string& line : DescribeLinkEdit(data_, edit)) question += "\n" + line;
    if (!edit.files.empty())
        question += "\n\nThe map files are written at once; Undo takes back only the tables.";
    if (!left.empty()) question += "\n\nLeft as they are:" + left;
    if (dialogs_.AskYesNo(question) != Answer::Yes) return;
    ApplyLinkEdit(edit, false);
}

bool Form1::ApplyLinkEdit(const LinkEdit& edit, bool ask) {
    if (ask && !edit.files.empty() && dialogs_.AskYesNo(MapFilesQuestion(edit)) != Answer::Yes) return false;
    // Another program may have written a map file since the edit read it, while the question or the
    // Link Maps dialog stood open: the edit, made from the file as it was, would undo that change.
    if (const Status asRead = MapFilesAsRead(edit); !asRead) {
        dialogs_.ShowMessage("Error: " + asRead.error().Text());
        RefreshMapList();
        return false;
    }
    const Result<SaveReport> written = WriteLinkFiles(data_, edit);
    if (!written) {
        dialogs_.ShowMessage("Error: " + written.error().Text());
        return false;
    }
    if (!written->notices.empty()) dialogs_.ShowMessage("Note: " + written->Notice());
    // An undo or redo of the step shows the first map of the link with its connection to the other.
    StepTarget target;
    if (!edit.connections.empty()) {
        target.map = edit.connections.front().from;
        target.destination = edit.connections.front().to;
    } else if (!edit.placements.empty()) {
        target.map = edit.placements.front().map;
    } else if (!edit.arrows.empty()) {
        target.arrow = edit.arrows.front().arrow;
    } else if (!edit.files.empty()) {
        target.map = edit.files.front().before.map;
    }
    RecordEdit(ToQString(edit.name), target, [&] { ApplyLinkTables(data_, edit); });
    // The map files' exit links changed too, which no step of the history records.
    ShowAfterStep(target);
    return true;
}

}  // namespace bw
