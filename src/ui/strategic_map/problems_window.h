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
class QPushButton;

namespace bw {

class ProblemsWindow : public QWidget {
    Q_OBJECT

  public:
    ProblemsWindow(CampaignHost& host, QWidget* parent);

    // Runs the check again; the list changes only when the findings do.
    void Sync();

    QListWidget* List() const { return list_; }
    QPushButton* FixButton() const { return fix_; }
    QPushButton* FixAllButton() const { return fixAll_; }
    // The fixes of the selected problem, the one Fix applies first; none without a selection.
    std::vector<ProblemFix> SelectedFixes() const;

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void lstProblems_Activated(QListWidgetItem* item);
    void lstProblems_ContextMenu(const QPoint& at);
    void cmdFix_Click();
    void cmdFixAllLinks_Click();
    void ShowButtons();

    CampaignHost& host_;
    QListWidget* list_;
    QPushButton* fix_;
    QPushButton* fixAll_;
    std::vector<CheckFinding> shown_;      // a row's finding, by row
    std::vector<std::string> shownTexts_;  // and its text
    bool filled_ = false;
    bool stale_ = false;
};

}  // namespace bw
