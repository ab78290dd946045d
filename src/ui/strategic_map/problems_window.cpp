// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/strategic_map/problems_window.h"

#include <algorithm>

#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QStyle>

#include "platform/qt/qt_text.h"
#include "ui/link/problem_fixes.h"
#include "ui/strategic_map/problems.h"
#include "ui/strategic_map/strategic_scene.h"

namespace bw {

ProblemsWindow::ProblemsWindow(CampaignHost& host, QWidget* parent)
    : TextListWindow(
          QStringLiteral("Problems"),
          {QStringLiteral("Copy All &Problems"), QStringLiteral("problem"), QStringLiteral("problems")},
          parent),
      host_(host),
      fix_(AddButton(QStringLiteral("&Fix"), QStringLiteral("cmdFix"))),
      fixAll_(AddButton(QStringLiteral("Fix &All Links"), QStringLiteral("cmdFixAllLinks"))),
      errorIcon_(style()->standardIcon(QStyle::SP_MessageBoxCritical)) {
    connect(List(), &QListWidget::currentRowChanged, this, &ProblemsWindow::ShowButtons);
    connect(fix_, &QPushButton::clicked, this, &ProblemsWindow::cmdFix_Click);
    connect(fixAll_, &QPushButton::clicked, this, &ProblemsWindow::cmdFixAllLinks_Click);
    resize(560, 260);
    Sync();
}

void ProblemsWindow::Refresh() {
    std::vector<CheckFinding> findings = ProblemFindings(host_.Data());
    std::vector<std::string> texts;
    texts.reserve(findings.size());
    for (const CheckFinding& f : findings) texts.push_back(FindingMessage(f, host_.Data().Roster));
    const bool loaded = TablesLoaded(host_.Data());
    setWindowTitle(loaded ? QStringLiteral("Problems (%1)").arg(findings.size())
                          : QStringLiteral("Problems"));
    // An empty list says why it is empty.
    shown_ = std::move(findings);
    ShowRows(texts, errorIcon_,
             loaded ? QStringLiteral("No problems: the check passes")
                    : QStringLiteral("Open a file to see its problems"));
    ShowButtons();
}

void ProblemsWindow::ShowButtons() {
    const int row = List()->currentRow();
    fix_->setEnabled(row >= 0 && row < static_cast<int>(shown_.size()));
    fixAll_->setEnabled(std::any_of(shown_.begin(), shown_.end(), IsHalfMadeLink));
}

std::vector<ProblemFix> ProblemsWindow::SelectedFixes() const {
    const int row = List()->currentRow();
    if (row < 0 || row >= static_cast<int>(shown_.size())) return {};
    return FixesFor(host_.Data(), shown_[static_cast<std::size_t>(row)]);
}

void ProblemsWindow::AddMenuEntries(QMenu& menu, QListWidgetItem* item) {
    if (item != nullptr) {
        for (const ProblemFix& fix : SelectedFixes()) {
            // The fix is copied: applying it changes the findings and so the list.
            menu.addAction(ToQString(fix.label), this, [this, fix] { host_.ApplyFix(fix); });
        }
    }
    if (fixAll_->isEnabled()) {
        menu.addSeparator();
        menu.addAction(fixAll_->text().remove('&'), this, &ProblemsWindow::cmdFixAllLinks_Click);
    }
}

void ProblemsWindow::cmdFix_Click() {
    const std::vector<ProblemFix> fixes = SelectedFixes();
    if (!fixes.empty()) host_.ApplyFix(fixes.front());
}

void ProblemsWindow::cmdFixAllLinks_Click() { host_.FixAllLinks(); }

void ProblemsWindow::Activate(int row) {
    if (row < 0 || row >= static_cast<int>(shown_.size())) return;
    host_.Pick(TargetOfProblem(host_.Data(), shown_[static_cast<std::size_t>(row)]));
}

}  // namespace bw
