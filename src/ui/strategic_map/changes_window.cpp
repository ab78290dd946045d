// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/strategic_map/changes_window.h"

#include <string>

#include "ui/strategic_map/strategic_scene.h"

namespace bw {

ChangesWindow::ChangesWindow(CampaignHost& host, QWidget* parent)
    : TextListWindow(
          QStringLiteral("Changes"),
          {QStringLiteral("Copy All &Changes"), QStringLiteral("change"), QStringLiteral("changes")}, parent),
      host_(host) {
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
}

void ChangesWindow::Activate(int row) {
    if (row < 0 || row >= static_cast<int>(shown_.size())) return;
    host_.Pick(shown_[static_cast<std::size_t>(row)].target);
}

}  // namespace bw
