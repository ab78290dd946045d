// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/strategic_map/problems_window.h"

#include <algorithm>

#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QStyle>

#include "platform/qt/qt_text.h"
#include "ui/link/problem_fixes.h"
#include "ui/strategic_map/menu_text.h"
#include "ui/strategic_map/problems.h"
#include "ui/strategic_map/strategic_scene.h"

namespace bw {

// Lists the unreadable map files first and the check's findings after them, and offers fixes for
// the findings. A refresh rebuilds both parts; a row is turned back into a finding by taking off
// the number of file rows, so that number and the kept findings must change together. The Fix
// button and the menu's fix entries end in one routine, which commits the field being typed into
// and looks for the problem again before it applies anything. Activating a finding's row picks
// what it names in the host.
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
    const bool loaded = TablesLoaded(host_.Data());
    // A map file the check cannot read keeps every save back as a finding does; it comes first.
    std::vector<std::string> texts;
    if (loaded) texts = host_.UnreadMapFiles();
    // Taken before the findings' texts are appended, while texts holds the file rows alone.
    unreadRows_ = texts.size();
    texts.reserve(texts.size() + findings.size());
    for (const CheckFinding& f : findings) texts.push_back(FindingMessage(f, host_.Data().Roster));
    setWindowTitle(loaded ? QStringLiteral("Problems (%1)").arg(texts.size()) : QStringLiteral("Problems"));
    // An empty list says why it is empty.
    shown_ = std::move(findings);
    // shown_ and unreadRows_ are already the new ones here, because a change of the current row
    // calls ShowButtons, which reads both.
    ShowRows(texts, errorIcon_,
             loaded ? QStringLiteral("No problems: the check passes")
                    : QStringLiteral("Open a file to see its problems"));
    // Also called outright: the current row can keep its number while the finding behind it
    // changes, and then no signal comes.
    ShowButtons();
}

void ProblemsWindow::ShowButtons() {
    fix_->setEnabled(FindingOfRow(List()->currentRow()) != nullptr);
    fixAll_->setEnabled(std::any_of(shown_.begin(), shown_.end(), IsHalfMadeLink));
}

// With 2 file rows, row 1 gives null and row 2 gives shown_[0]; row -1, no current row, gives null
// too. The pointer leads into shown_ and is good only until the next Refresh.
const CheckFinding* ProblemsWindow::FindingOfRow(int row) const {
    if (row < 0 || static_cast<std::size_t>(row) < unreadRows_) return nullptr;
    const std::size_t at = static_cast<std::size_t>(row) - unreadRows_;
    return at < shown_.size() ? &shown_[at] : nullptr;
}

// Returns a copy, which stays valid when a refresh replaces shown_.
std::optional<CheckFinding> ProblemsWindow::SelectedFinding() const {
    const CheckFinding* finding = FindingOfRow(List()->currentRow());
    if (finding == nullptr) return std::nullopt;
    return *finding;
}

std::vector<ProblemFix> ProblemsWindow::SelectedFixes() const {
    const std::optional<CheckFinding> finding = SelectedFinding();
    return finding ? FixesFor(host_.Data(), *finding) : std::vector<ProblemFix>{};
}

void ProblemsWindow::AddMenuEntries(QMenu& menu, QListWidgetItem* item) {
    const std::optional<CheckFinding> finding = SelectedFinding();
    if (item != nullptr && finding) {
        for (const ProblemFix& fix : SelectedFixes()) {
            // The entry holds its own copies of the finding and the label, so it depends neither
            // on the row nor on the loop's fix.
            menu.addAction(MenuEntryText(ToQString(fix.label)), this,
                           [this, f = *finding, label = fix.label] { ApplyFixOf(f, label); });
        }
    }
    if (fixAll_->isEnabled()) {
        menu.addSeparator();
        menu.addAction(fixAll_->text().remove('&'), this, &ProblemsWindow::cmdFixAllLinks_Click);
    }
}

void ProblemsWindow::ApplyFixOf(const CheckFinding& finding, const std::string& label) {
    // The commit changes the tables the fix is made from, and may change the list: the problem is
    // looked for again rather than taken from its row.
    if (!host_.CommitField()) return;
    const std::vector<CheckFinding> findings = ProblemFindings(host_.Data());
    if (std::find(findings.begin(), findings.end(), finding) == findings.end()) return;
    for (const ProblemFix& fix : FixesFor(host_.Data(), finding)) {
        // The label is matched against fixes made anew from the committed tables; if none bears it
        // any longer, nothing is applied.
        if (label.empty() || fix.label == label) {
            host_.ApplyFix(fix);
            return;
        }
    }
}

void ProblemsWindow::cmdFix_Click() {
    if (const std::optional<CheckFinding> finding = SelectedFinding()) ApplyFixOf(*finding, {});
}

void ProblemsWindow::cmdFixAllLinks_Click() { host_.FixAllLinks(); }

void ProblemsWindow::Activate(int row) {
    // The target is worked out before Pick runs, so the pointer into shown_ is not needed
    // afterwards.
    if (const CheckFinding* finding = FindingOfRow(row)) host_.Pick(TargetOfProblem(host_.Data(), *finding));
}

}  // namespace bw
