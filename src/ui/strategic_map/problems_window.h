// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Problems window: what the consistency check finds, kept up to date by the main window that
// owns it. Double-clicking a problem (or Enter) selects the map, connection or arrow it names. Copy
// (Ctrl+C) puts the selected problem's text on the clipboard, Copy All Problems every one, a line
// each, to paste where help is asked for.

#include <string>
#include <vector>

#include <QWidget>

#include "check/consistency_check.h"
#include "ui/strategic_map/campaign_host.h"

class QAction;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QStatusBar;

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
    // What the window says in place of an empty list ("" while the list has problems).
    QString EmptyText() const;
    // A message in the window's status line, gone after the time given.
    void ShowStatus(const QString& text, int milliseconds);
    QStatusBar* Status() const { return status_; }

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void lstProblems_Activated(QListWidgetItem* item);
    void lstProblems_ContextMenu(const QPoint& at);
    void cmdFix_Click();
    void cmdFixAllLinks_Click();
    void mnuCopy_Click();
    void mnuCopyAll_Click();
    void ShowButtons();
    // Widens the window, within the screen, until the longest problem fits beside a scroll bar,
    // moving it left where it would grow past the screen's edge. Never narrows it.
    void FitLongestText();

    CampaignHost& host_;
    QListWidget* list_;
    QLabel* empty_;  // in place of the list while it is empty
    QPushButton* fix_;
    QPushButton* fixAll_;
    QStatusBar* status_;
    QAction* copy_;
    QAction* copyAll_;
    std::vector<CheckFinding> shown_;      // a row's finding, by row
    std::vector<std::string> shownTexts_;  // and its text
    bool filled_ = false;
    bool stale_ = false;
};

}  // namespace bw
