// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Problems window: what the consistency check finds, kept up to date by the main window that
// owns it, after the map files the check cannot read (which keep every save back too). Double-clicking a
// problem (or Enter) selects the map, connection or arrow it names; Fix and the right-click menu apply what
// would mend it.

#include <optional>
#include <string>
#include <vector>

#include "check/consistency_check.h"
#include "ui/strategic_map/campaign_host.h"
#include "ui/strategic_map/text_list_window.h"

class QPushButton;

namespace bw {

class ProblemsWindow final : public TextListWindow {
    Q_OBJECT

  public:
    ProblemsWindow(CampaignHost& host, QWidget* parent);

    QPushButton* FixButton() const { return fix_; }
    QPushButton* FixAllButton() const { return fixAll_; }
    // The fixes of the selected problem, the one Fix applies first; none without a selection.
    std::vector<ProblemFix> SelectedFixes() const;

  protected:
    // Runs the check again; the list changes only when the findings do.
    void Refresh() override;
    void Activate(int row) override;
    void AddMenuEntries(QMenu& menu, QListWidgetItem* item) override;

  private:
    // The finding a row shows; none for a row of a map file the check cannot read, or past the end.
    const CheckFinding* FindingOfRow(int row) const;
    // The selected problem; none without a selection.
    std::optional<CheckFinding> SelectedFinding() const;
    // Applies the finding's fix of that label (empty: its first), worked out only once the main
    // window's typed number is committed, so that it starts from the tables as they are with it.
    // Nothing happens when the commit is refused or mends the problem.
    void ApplyFixOf(const CheckFinding& finding, const std::string& label);
    void cmdFix_Click();
    void cmdFixAllLinks_Click();
    void ShowButtons();

    CampaignHost& host_;
    QPushButton* fix_;
    QPushButton* fixAll_;
    // Looked up once: the style finds it among the icon themes' files, which takes milliseconds.
    QIcon errorIcon_;
    std::size_t unreadRows_ = 0;       // the first rows: map files the check cannot read
    std::vector<CheckFinding> shown_;  // the findings of the rows after those, in order
};

}  // namespace bw
