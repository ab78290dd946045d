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
    std::vector<std::string> messages = ProblemMessages(host_.Data());
    const bool loaded = TablesLoaded(host_.Data());
    setWindowTitle(loaded ? QStringLiteral("Problems (%1)").arg(messages.size())
                          : QStringLiteral("Problems"));
    if (filled_ && messages == shown_) return;
    filled_ = true;

    const int row = list_->currentRow();
    list_->clear();
    const QIcon error = style()->standardIcon(QStyle::SP_MessageBoxCritical);
    for (const std::string& message : messages)
        list_->addItem(new QListWidgetItem(error, ToQString(message)));
    shown_ = std::move(messages);
    // The same place in the list, so that working down the problems one by one keeps its place.
    if (row >= 0 && list_->count() > 0) list_->setCurrentRow(std::min(row, list_->count() - 1));
}

void ProblemsWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (stale_) Sync();
}

void ProblemsWindow::lstProblems_Activated(QListWidgetItem* item) {
    if (item == nullptr) return;
    host_.Pick(TargetOfProblem(host_.Data(), ToUtf8(item->text())));
}

}  // namespace bw
