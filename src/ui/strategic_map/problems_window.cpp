// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/strategic_map/problems_window.h"

#include <algorithm>

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QVBoxLayout>

#include "platform/qt/qt_text.h"
#include "ui/link/problem_fixes.h"
#include "ui/strategic_map/problems.h"
#include "ui/strategic_map/strategic_scene.h"

namespace bw {

namespace {

constexpr int kCopiedMessageMilliseconds = 5000;

}  // namespace

ProblemsWindow::ProblemsWindow(CampaignHost& host, QWidget* parent)
    : QWidget(parent, Qt::Window),
      host_(host),
      list_(new QListWidget(this)),
      empty_(new QLabel(this)),
      fix_(new QPushButton(QStringLiteral("&Fix"), this)),
      fixAll_(new QPushButton(QStringLiteral("Fix &All Links"), this)),
      status_(new QStatusBar(this)),
      copy_(new QAction(QStringLiteral("&Copy"), this)),
      copyAll_(new QAction(QStringLiteral("Copy All &Problems"), this)) {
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
    status_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The list, or the text in its place, takes the room; the buttons and the status line keep theirs.
    layout->addWidget(list_, 1);
    layout->addWidget(empty_, 1);
    fix_->setObjectName(QStringLiteral("cmdFix"));
    fixAll_->setObjectName(QStringLiteral("cmdFixAllLinks"));
    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(6, 6, 6, 6);
    buttons->setSpacing(6);  // not the outer layout's none
    buttons->addWidget(fix_);
    buttons->addWidget(fixAll_);
    buttons->addStretch();
    layout->addLayout(buttons);
    layout->addWidget(status_);
    list_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(list_, &QListWidget::itemActivated, this, &ProblemsWindow::lstProblems_Activated);
    connect(list_, &QListWidget::customContextMenuRequested, this, &ProblemsWindow::lstProblems_ContextMenu);
    connect(list_, &QListWidget::currentRowChanged, this, &ProblemsWindow::ShowButtons);
    connect(fix_, &QPushButton::clicked, this, &ProblemsWindow::cmdFix_Click);
    connect(fixAll_, &QPushButton::clicked, this, &ProblemsWindow::cmdFixAllLinks_Click);
    copy_->setObjectName(QStringLiteral("mnuCopy"));
    copy_->setShortcut(QKeySequence::Copy);
    copy_->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    copyAll_->setObjectName(QStringLiteral("mnuCopyAllProblems"));
    list_->addAction(copy_);
    connect(copy_, &QAction::triggered, this, &ProblemsWindow::mnuCopy_Click);
    connect(copyAll_, &QAction::triggered, this, &ProblemsWindow::mnuCopyAll_Click);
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
    if (filled_ && findings == shown_ && texts == shownTexts_) {
        ShowButtons();
        return;
    }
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
    ShowButtons();
}

void ProblemsWindow::ShowButtons() {
    const int row = list_->currentRow();
    fix_->setEnabled(row >= 0 && row < static_cast<int>(shown_.size()));
    fixAll_->setEnabled(std::any_of(shown_.begin(), shown_.end(), IsHalfMadeLink));
}

std::vector<ProblemFix> ProblemsWindow::SelectedFixes() const {
    const int row = list_->currentRow();
    if (row < 0 || row >= static_cast<int>(shown_.size())) return {};
    return FixesFor(host_.Data(), shown_[static_cast<std::size_t>(row)]);
}

void ProblemsWindow::lstProblems_ContextMenu(const QPoint& at) {
    QListWidgetItem* item = list_->itemAt(at);
    if (item != nullptr) list_->setCurrentItem(item);
    QMenu menu(this);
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
    menu.addSeparator();
    if (item != nullptr) menu.addAction(copy_);
    menu.addAction(copyAll_);
    menu.exec(list_->viewport()->mapToGlobal(at));
}

void ProblemsWindow::mnuCopy_Click() {
    if (const QListWidgetItem* item = list_->currentItem()) {
        QGuiApplication::clipboard()->setText(item->text());
        ShowStatus(QStringLiteral("Copied the problem"), kCopiedMessageMilliseconds);
    }
}

void ProblemsWindow::mnuCopyAll_Click() {
    QStringList lines;
    for (int row = 0; row < list_->count(); ++row) lines << list_->item(row)->text();
    if (lines.isEmpty()) return;
    QGuiApplication::clipboard()->setText(lines.join('\n') + '\n');
    ShowStatus(lines.size() == 1 ? QStringLiteral("Copied 1 problem")
                                 : QStringLiteral("Copied %1 problems").arg(lines.size()),
               kCopiedMessageMilliseconds);
}

void ProblemsWindow::cmdFix_Click() {
    const std::vector<ProblemFix> fixes = SelectedFixes();
    if (!fixes.empty()) host_.ApplyFix(fixes.front());
}

void ProblemsWindow::cmdFixAllLinks_Click() { host_.FixAllLinks(); }

QString ProblemsWindow::EmptyText() const { return empty_->text(); }

void ProblemsWindow::ShowStatus(const QString& text, int milliseconds) {
    status_->showMessage(text, milliseconds);
}

void ProblemsWindow::FitLongestText() {
    if (list_->count() == 0) return;
    list_->ensurePolished();
    // A row as the list draws it (icon, margins, text), in a frame, beside a vertical scroll bar:
    // a longer list scrolls, and its rows must fit then too.
    const int needed = list_->sizeHintForColumn(0) + 2 * list_->frameWidth() +
                       list_->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list_);
    const QScreen* screen = this->screen();
    const QRect available = screen != nullptr ? screen->availableGeometry() : QRect();
    const int room = available.isEmpty() ? needed : available.width() - 40;
    const int width = std::min(needed, room);
    // Only ever wider, so that the user's own size is kept when it is enough.
    if (this->width() >= width) return;
    resize(width, height());
    // A window that grows past the screen's edge would hide the ends of the lines it grew for.
    if (isVisible() && !available.isEmpty()) {
        const int over = frameGeometry().right() - available.right();
        if (over > 0) move(std::max(available.left(), x() - over), y());
    }
}

void ProblemsWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (stale_) Sync();
    // The place kept from an earlier run may be narrower than today's problems need.
    FitLongestText();
}

void ProblemsWindow::lstProblems_Activated(QListWidgetItem* item) {
    const int row = item == nullptr ? -1 : list_->row(item);
    if (row < 0 || row >= static_cast<int>(shown_.size())) return;
    host_.Pick(TargetOfProblem(host_.Data(), shown_[static_cast<std::size_t>(row)]));
}

}  // namespace bw
