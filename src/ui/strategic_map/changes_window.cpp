// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/strategic_map/changes_window.h"

#include <string>

#include <QListWidget>
#include <QMenu>
#include <QPushButton>

#include "ui/strategic_map/strategic_scene.h"

namespace bw {

ChangesWindow::ChangesWindow(CampaignHost& host, QWidget* parent)
    : TextListWindow(
          QStringLiteral("Changes"),
          {QStringLiteral("Copy All &Changes"), QStringLiteral("change"), QStringLiteral("changes")}, parent),
      host_(host),
      revert_(AddButton(QStringLiteral("&Revert"), QStringLiteral("cmdRevert"))),
      revertAll_(AddButton(QStringLiteral("Revert &All"), QStringLiteral("cmdRevertAll"))) {
    connect(List(), &QListWidget::currentRowChanged, this, &ChangesWindow::ShowButtons);
    connect(revert_, &QPushButton::clicked, this, &ChangesWindow::cmdRevert_Click);
    connect(revertAll_, &QPushButton::clicked, this, &ChangesWindow::cmdRevertAll_Click);
    resize(420, 260);
    Sync();
}

void ChangesWindow::Refresh() {
    shown_ = ChangeLines(host_.SavedTables(), host_.Data());
    std::vector<std::string> texts;
    texts.reserve(shown_.size());
    for (const ChangeLine& line : shown_) texts.push_back(line.text);
    const bool loaded = TablesLoaded(host_.Data());
    setWindowTitle(loaded ? QStringLiteral("Unsaved Changes (%1)").arg(shown_.size())
                          : QStringLiteral("Unsaved Changes"));
    ShowRows(texts, QIcon(),
             loaded ? QStringLiteral("No unsaved changes: the tables are as last opened or saved")
                    : QStringLiteral("Open a file to see its unsaved changes"));
    ShowButtons();
}

void ChangesWindow::ShowButtons() {
    const int row = List()->currentRow();
    revert_->setEnabled(row >= 0 && row < static_cast<int>(shown_.size()));
    revertAll_->setEnabled(!shown_.empty());
}

void ChangesWindow::AddMenuEntries(QMenu& menu, QListWidgetItem* item) {
    if (item != nullptr)
        menu.addAction(QStringLiteral("Revert This Change"), this, &ChangesWindow::cmdRevert_Click);
    if (!shown_.empty())
        menu.addAction(QStringLiteral("Revert All Changes"), this, &ChangesWindow::cmdRevertAll_Click);
}

void ChangesWindow::cmdRevert_Click() {
    const int row = List()->currentRow();
    if (row < 0 || row >= static_cast<int>(shown_.size())) return;
    // Copied: the revert changes the list.
    const ChangeLine line = shown_[static_cast<std::size_t>(row)];
    host_.RevertChanges({line});
}

void ChangesWindow::cmdRevertAll_Click() {
    const std::vector<ChangeLine> lines = shown_;
    host_.RevertChanges(lines);
}

void ChangesWindow::Activate(int row) {
    if (row < 0 || row >= static_cast<int>(shown_.size())) return;
    host_.Pick(shown_[static_cast<std::size_t>(row)].target);
}

}  // namespace bw
