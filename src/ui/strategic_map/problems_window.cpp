// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/strategic_map/problems_window.h"

#include <algorithm>

#include <QLabel>
#include <QListWidget>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QVBoxLayout>

#include "platform/qt/qt_text.h"
#include "ui/strategic_map/problems.h"
#include "ui/strategic_map/strategic_scene.h"

namespace bw {

ProblemsWindow::ProblemsWindow(CampaignHost& host, QWidget* parent)
    : QWidget(parent, Qt::Window),
      host_(host),
      list_(new QListWidget(this)),
      empty_(new QLabel(this)),
      status_(new QStatusBar(this)) {
    setObjectName(QStringLiteral("Problems"));
    list_->setObjectName(QStringLiteral("lstProblems"));
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setUniformItemSizes(true);
    empty_->setObjectName(QStringLiteral("lblNoProblems"));
    empty_->setAlignment(Qt::AlignCenter);
    empty_->setAutoFillBackground(true);
    empty_->setBackgroundRole(QPalette::Base);
    empty_->setForegroundRole(QPalette::PlaceholderText);
    status_->setSizeGripEnabled(false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(list_);
    layout->addWidget(empty_);
    layout->addWidget(status_);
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
    // An empty list says why it is empty.
    empty_->setText(!findings.empty() ? QString()
                    : loaded          ? QStringLiteral("No problems: the check passes")
                                      : QStringLiteral("Open a file to see its problems"));
    list_->setVisible(!findings.empty());
    empty_->setVisible(findings.empty());
    if (filled_ && findings == shown_ && texts == shownTexts_) return;
    filled_ = true;

    const int row = list_->currentRow();
    list_->clear();
    const QIcon error = style()->standardIcon(QStyle::SP_MessageBoxCritical);
    for (const std::string& text : texts) {
        auto* item = new QListWidgetItem(error, ToQString(text));
        item->setToolTip(item->text());  // the whole text, also where the window cuts it
        list_->addItem(item);
    }
    FitLongestText();
    shown_ = std::move(findings);
    shownTexts_ = std::move(texts);
    // The same place in the list, so that working down the problems one by one keeps its place.
    if (row >= 0 && list_->count() > 0) list_->setCurrentRow(std::min(row, list_->count() - 1));
}

QString ProblemsWindow::EmptyText() const { return empty_->text(); }

void ProblemsWindow::ShowStatus(const QString& text, int milliseconds) {
    status_->showMessage(text, milliseconds);
}

void ProblemsWindow::FitLongestText() {
    int widest = 0;
    for (int row = 0; row < list_->count(); ++row) {
        widest = std::max(widest, list_->fontMetrics().horizontalAdvance(list_->item(row)->text()));
    }
    // The icon, the item's margins, the frame and a vertical scroll bar.
    const int needed = widest + list_->iconSize().width() + 16 + 2 * list_->frameWidth() +
                       list_->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 8;
    const QScreen* screen = this->screen();
    const int room = screen != nullptr ? screen->availableGeometry().width() - 40 : needed;
    // Only ever wider, so that the user's own size is kept when it is enough.
    if (width() < std::min(needed, room)) resize(std::min(needed, room), height());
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
