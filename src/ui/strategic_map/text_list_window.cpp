// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/strategic_map/text_list_window.h"

#include <algorithm>
#include <utility>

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
#include "platform/text.h"

namespace bw {

namespace {

constexpr int kCopiedMessageMilliseconds = 5000;

}  // namespace

TextListWindow::TextListWindow(const QString& name, Words words, QWidget* parent)
    : QWidget(parent, Qt::Window),
      words_(std::move(words)),
      layout_(new QVBoxLayout(this)),
      list_(new QListWidget(this)),
      empty_(new QLabel(this)),
      status_(new QStatusBar(this)),
      copy_(new QAction(QStringLiteral("&Copy"), this)),
      copyAll_(new QAction(words_.copyAll, this)) {
    setObjectName(name);
    list_->setObjectName(QStringLiteral("lst") + name);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setUniformItemSizes(true);
    empty_->setObjectName(QStringLiteral("lblNo") + name);
    empty_->setAlignment(Qt::AlignCenter);
    empty_->setAutoFillBackground(true);
    empty_->setBackgroundRole(QPalette::Base);
    empty_->setForegroundRole(QPalette::PlaceholderText);
    status_->setSizeGripEnabled(false);
    status_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(0);
    // The list, or the text in its place, takes the room; the buttons and the status line keep theirs.
    layout_->addWidget(list_, 1);
    layout_->addWidget(empty_, 1);
    layout_->addWidget(status_);
    list_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(list_, &QListWidget::itemActivated, this, &TextListWindow::lstLines_Activated);
    connect(list_, &QListWidget::customContextMenuRequested, this, &TextListWindow::lstLines_ContextMenu);
    copy_->setObjectName(QStringLiteral("mnuCopy"));
    copy_->setShortcut(QKeySequence::Copy);
    copy_->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    copyAll_->setObjectName(QStringLiteral("mnuCopyAll") + name);
    list_->addAction(copy_);
    connect(copy_, &QAction::triggered, this, &TextListWindow::mnuCopy_Click);
    connect(copyAll_, &QAction::triggered, this, &TextListWindow::mnuCopyAll_Click);
}

QPushButton* TextListWindow::AddButton(const QString& text, const QString& name) {
    if (buttons_ == nullptr) {
        buttons_ = new QHBoxLayout;
        buttons_->setContentsMargins(6, 6, 6, 6);
        buttons_->setSpacing(6);  // not the outer layout's none
        buttons_->addStretch();
        layout_->insertLayout(layout_->count() - 1, buttons_);  // above the status line
    }
    auto* button = new QPushButton(text, this);
    button->setObjectName(name);
    buttons_->insertWidget(buttons_->count() - 1, button);
    return button;
}

void TextListWindow::Sync() {
    if (filled_ && !isVisible()) {
        stale_ = true;
        return;
    }
    stale_ = false;
    Refresh();
}

void TextListWindow::ShowRows(const std::vector<std::string>& texts, const QIcon& icon,
                              const QString& emptyText) {
    empty_->setText(texts.empty() ? emptyText : QString());
    list_->setVisible(!texts.empty());
    empty_->setVisible(texts.empty());
    if (filled_ && texts == shownTexts_) return;
    filled_ = true;
    const int row = list_->currentRow();
    list_->clear();
    for (const std::string& text : texts) {
        // A control character of a name (a line break in a map file's name) is shown as the command
        // line prints it, so that it splits no row, nor a line Copy or Copy All gives, in two.
        auto* item = new QListWidgetItem(icon, ToQString(EscapeControlCharacters(text)));
        item->setToolTip(item->text());  // the whole text, also where the window cuts it
        list_->addItem(item);
    }
    FitLongestText();
    shownTexts_ = texts;
    if (row >= 0 && list_->count() > 0) list_->setCurrentRow(std::min(row, list_->count() - 1));
}

void TextListWindow::AddMenuEntries(QMenu& /*menu*/, QListWidgetItem* /*item*/) {}

void TextListWindow::lstLines_ContextMenu(const QPoint& at) {
    QListWidgetItem* item = list_->itemAt(at);
    if (item != nullptr) list_->setCurrentItem(item);
    QMenu menu(this);
    AddMenuEntries(menu, item);
    menu.addSeparator();
    if (item != nullptr) menu.addAction(copy_);
    menu.addAction(copyAll_);
    menu.exec(list_->viewport()->mapToGlobal(at));
}

void TextListWindow::lstLines_Activated(QListWidgetItem* item) {
    const int row = item == nullptr ? -1 : list_->row(item);
    if (row >= 0) Activate(row);
}

void TextListWindow::mnuCopy_Click() {
    if (const QListWidgetItem* item = list_->currentItem()) {
        QGuiApplication::clipboard()->setText(item->text());
        ShowStatus(QStringLiteral("Copied the ") + words_.one, kCopiedMessageMilliseconds);
    }
}

void TextListWindow::mnuCopyAll_Click() {
    QStringList lines;
    for (int row = 0; row < list_->count(); ++row) lines << list_->item(row)->text();
    if (lines.isEmpty()) return;
    QGuiApplication::clipboard()->setText(lines.join('\n') + '\n');
    ShowStatus(
        QStringLiteral("Copied %1 %2").arg(lines.size()).arg(lines.size() == 1 ? words_.one : words_.many),
        kCopiedMessageMilliseconds);
}

QString TextListWindow::EmptyText() const { return empty_->text(); }

void TextListWindow::ShowStatus(const QString& text, int milliseconds) {
    status_->showMessage(text, milliseconds);
}

void TextListWindow::FitLongestText() {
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

void TextListWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (stale_) Sync();
    // The place kept from an earlier run may be narrower than today's lines need.
    FitLongestText();
}

}  // namespace bw
