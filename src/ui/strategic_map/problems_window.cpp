// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/strategic_map/problems_window.h"

#include <QListWidget>
#include <QStyle>
#include <QVBoxLayout>

#include "platform/qt/qt_text.h"
#include "ui/strategic_map/problems.h"
#include "ui/strategic_map/strategic_scene.h"

namespace bw {

ProblemsWindow::ProblemsWindow(CampaignHost& host, QWidget* parent)
    : QWidget(parent, Qt::Window), host_(host), list_(new QListWidget(this)) {
    setObjectName(QStringLiteral("Problems"));
    list_->setObjectName(QStringLiteral("lstProblems"));
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setUniformItemSizes(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(list_);
    connect(list_, &QListWidget::itemActivated, this, &ProblemsWindow::lstProblems_Activated);
    resize(560, 260);
    Sync();
}

void ProblemsWindow::Sync() {
    if (filled_ && !isVisible()) {
        stale_ = true;
        return;
    }
    stale_ = false;
    std::vector<CheckFinding> findings = ProblemFindings(host_.Data());
    std::vector<std::string> texts;
    texts.reserve(findings.size());
    for (const CheckFinding& f : findings) texts.push_back(FindingMessage(f, host_.Data().Roster));
    const bool loaded = TablesLoaded(host_.Data());
    setWindowTitle(loaded ? QStringLiteral("Problems (%1)").arg(findings.size())
                          : QStringLiteral("Problems"));
    if (filled_ && findings == shown_ && texts == shownTexts_) return;
    filled_ = true;

    const int row = list_->currentRow();
    list_->clear();
    const QIcon error = style()->standardIcon(QStyle::SP_MessageBoxCritical);
    for (const std::string& text : texts) list_->addItem(new QListWidgetItem(error, ToQString(text)));
    shown_ = std::move(findings);
    shownTexts_ = std::move(texts);
    // The same place in the list, so that working down the problems one by one keeps its place.
    if (row >= 0 && list_->count() > 0) list_->setCurrentRow(std::min(row, list_->count() - 1));
}

void ProblemsWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (stale_) Sync();
}

void ProblemsWindow::lstProblems_Activated(QListWidgetItem* item) {
    const int row = item == nullptr ? -1 : list_->row(item);
    if (row < 0 || row >= static_cast<int>(shown_.size())) return;
    host_.Pick(TargetOfProblem(host_.Data(), shown_[static_cast<std::size_t>(row)]));
}

}  // namespace bw
