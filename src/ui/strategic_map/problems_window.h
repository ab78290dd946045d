// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Problems window: what the consistency check finds, kept up to date by the main window that
// owns it. Double-clicking a problem (or Enter) selects the map, connection or arrow it names.

#include <string>
#include <vector>

#include <QWidget>

#include "check/consistency_check.h"
#include "ui/strategic_map/campaign_host.h"

class QListWidget;
class QListWidgetItem;

namespace bw {

class ProblemsWindow : public QWidget {
    Q_OBJECT

  public:
    ProblemsWindow(CampaignHost& host, QWidget* parent);

    // Runs the check again; the list changes only when the findings do.
    void Sync();

    QListWidget* List() const { return list_; }

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void lstProblems_Activated(QListWidgetItem* item);

    CampaignHost& host_;
    QListWidget* list_;
    std::vector<CheckFinding> shown_;      // a row's finding, by row
    std::vector<std::string> shownTexts_;  // and its text
    bool filled_ = false;
    bool stale_ = false;
};

}  // namespace bw
