// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/strategic_map/changes_window.h"

#include <string>

#include <QListWidget>
#include <QMenu>
#include <QPushButton>

#include "platform/file_io.h"
#include "platform/qt/qt_text.h"
#include "ui/strategic_map/menu_text.h"
#include "ui/strategic_map/strategic_scene.h"

namespace bw {

namespace {

// Whether two differences are of one value of the tables, whatever it was and is.
bool SameValue(const TableDifference& a, const TableDifference& b) {
    return a.table == b.table && a.index == b.index && a.to == b.to && a.field == b.field;
}

}  // namespace

// The buttons are made without text because Refresh words them, differently while comparing with a
// file. The host is kept by reference and must outlive the window.
ChangesWindow::ChangesWindow(CampaignHost& host, QWidget* parent)
    : TextListWindow(
          QStringLiteral("Changes"),
          {QStringLiteral("Copy All &Changes"), QStringLiteral("change"), QStringLiteral("changes")}, parent),
      host_(host),
      revert_(AddButton(QString(), QStringLiteral("cmdRevert"))),
      revertAll_(AddButton(QString(), QStringLiteral("cmdRevertAll"))),
      compare_(AddButton(QString(), QStringLiteral("cmdCompare"))) {
    connect(List(), &QListWidget::currentRowChanged, this, &ChangesWindow::ShowButtons);
    connect(revert_, &QPushButton::clicked, this, &ChangesWindow::cmdRevert_Click);
    connect(revertAll_, &QPushButton::clicked, this, &ChangesWindow::cmdRevertAll_Click);
    connect(compare_, &QPushButton::clicked, this, &ChangesWindow::cmdCompare_Click);
    resize(460, 260);
    Sync();
}

std::vector<ChangeLine> ChangesWindow::Lines() const {
    // Worked out afresh at each call. The file compared with stands in for the saved tables, so
    // its values become the "before" ones, and Take can use the same revert as Revert does.
    return ChangeLines(compared_ ? compared_->tables : host_.SavedTables(), host_.Data());
}

void ChangesWindow::Refresh() {
    // Replaced before the rows are, so that a change of the current row during ShowRows is checked
    // against the new lines.
    shown_ = Lines();
    std::vector<std::string> texts;
    texts.reserve(shown_.size());
    for (const ChangeLine& line : shown_) texts.push_back(line.text);
    // The list is empty both without a file and without differences; this tells the two apart for
    // the title and the empty text.
    const bool loaded = TablesLoaded(host_.Data());
    // The whole path: two games' executables have the same name.
    const QString name = compared_ ? ToQString(compared_->path) : QString();
    const QString title =
        compared_ ? QStringLiteral("Differences from ") + name : QStringLiteral("Unsaved Changes");
    setWindowTitle(loaded ? QStringLiteral("%1 (%2)").arg(title).arg(shown_.size()) : title);
    QString empty;
    if (compared_) {
        empty = loaded ? QStringLiteral("No differences: the tables are as in ") + name
                       : QStringLiteral("Open a file to compare it with ") + name;
    } else {
        empty = loaded ? QStringLiteral("No unsaved changes: the tables are as last opened or saved")
                       : QStringLiteral("Open a file to see its unsaved changes");
    }
    ShowRows(texts, QIcon(), empty);
    revert_->setText(compared_ ? QStringLiteral("&Take") : QStringLiteral("&Revert"));
    revertAll_->setText(compared_ ? QStringLiteral("Take &All") : QStringLiteral("Revert &All"));
    compare_->setText(compared_ ? QStringLiteral("&Stop Comparing") : QStringLiteral("Compare &With..."));
    // Called directly too, since the current row can stay the same number while shown_ changes
    // under it, and then no signal comes.
    ShowButtons();
}

void ChangesWindow::ShowButtons() {
    const int row = List()->currentRow();
    // The current row is -1 when there is none, and a row beyond shown_ has no change behind it.
    revert_->setEnabled(row >= 0 && row < static_cast<int>(shown_.size()));
    revertAll_->setEnabled(!shown_.empty());
}

QString ChangesWindow::RevertText() const {
    return compared_ ? QStringLiteral("Take from ") + ToQString(BaseName(compared_->path))
                     : QStringLiteral("Revert");
}

QString ChangesWindow::RevertAllText() const {
    return compared_ ? QStringLiteral("Take All from ") + ToQString(BaseName(compared_->path))
                     : QStringLiteral("Revert All Changes");
}

// The item only decides whether the single revert is offered; the entry itself works on the list's
// current row, as the button does.
void ChangesWindow::AddMenuEntries(QMenu& menu, QListWidgetItem* item) {
    // The entries name the file compared with.
    if (item != nullptr)
        menu.addAction(compared_ ? MenuEntryText(RevertText()) : QStringLiteral("Revert This Change"), this,
                       &ChangesWindow::cmdRevert_Click);
    if (!shown_.empty())
        menu.addAction(MenuEntryText(RevertAllText()), this, &ChangesWindow::cmdRevertAll_Click);
}

void ChangesWindow::cmdRevert_Click() {
    const int row = List()->currentRow();
    if (row < 0 || row >= static_cast<int>(shown_.size())) return;
    // The row's value is looked for again once a typed number is committed, which may change it and
    // the rows before it; a value the commit put back has nothing left to revert.
    const TableDifference chosen = shown_[static_cast<std::size_t>(row)].difference;
    // The chosen difference was copied before this call, as a commit may lead to a refresh that
    // replaces shown_.
    if (!host_.CommitField()) return;
    // If the row said "Left 40 -> 50" and 60 was still typed in that field, the new line says
    // "Left 40 -> 60". SameValue finds it all the same, and the step is named by the new text.
    for (const ChangeLine& line : Lines()) {
        if (!SameValue(line.difference, chosen)) continue;
        // The step then reads "Revert 003 Carrow.btd: Left 40 -> 60", or "Take from CC4.EXE: 003
        // Carrow.btd: Left 40 -> 60" while comparing.
        const QString separator = compared_ ? QStringLiteral(": ") : QStringLiteral(" ");
        host_.RevertChanges(RevertText() + separator + ToQString(line.text), {line});
        return;
    }
}

void ChangesWindow::cmdRevertAll_Click() {
    // The lines are gathered only after the commit, so a number just typed is reverted as well.
    // The list can be empty if the commit undid the last change.
    if (host_.CommitField()) host_.RevertChanges(RevertAllText(), Lines());
}

void ChangesWindow::cmdCompare_Click() {
    if (compared_) {
        compared_.reset();
    } else if (std::optional<NamedTables> chosen = host_.ChooseTablesToCompare()) {
        compared_ = std::move(chosen);
    } else {
        // Nothing was chosen, so the window goes on showing the unsaved changes.
        return;
    }
    Refresh();
}

void ChangesWindow::Activate(int row) {
    if (row < 0 || row >= static_cast<int>(shown_.size())) return;
    host_.Pick(shown_[static_cast<std::size_t>(row)].target);
}

}  // namespace bw
