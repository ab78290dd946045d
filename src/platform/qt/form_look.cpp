// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/form_look.h"

#include <algorithm>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleOptionComboBox>
#include <QStyledItemDelegate>

namespace bw {

namespace {

// The layout is in pixels, so the font is too: text and controls keep their proportions at any
// screen density.
constexpr int kFormFontPixels = 10;
constexpr int kNarrowArrowWidth = 13;
// About this many rows of a drop-down's list show at once; the rest scroll.
constexpr int kDropDownRows = 20;

// The application's style with drop-down lists that open below their box and scroll, as tall as
// their maximum count of visible rows allows, instead of a popup as tall as the screen.
class ShortListStyle : public QProxyStyle {
  public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returned) const override {
        if (hint == SH_ComboBox_Popup) return 0;
        return QProxyStyle::styleHint(hint, option, widget, returned);
    }
};

// And with the arrow area of drop-downs made narrow.
class NarrowDropDownStyle final : public ShortListStyle {
  public:
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl sub,
                         const QWidget* widget) const override {
        if (control != CC_ComboBox || (sub != SC_ComboBoxArrow && sub != SC_ComboBoxEditField)) {
            return QProxyStyle::subControlRect(control, option, sub, widget);
        }
        const QRect r = option->rect;
        if (sub == SC_ComboBoxArrow) {
            return QRect(r.right() - kNarrowArrowWidth + 1, r.top(), kNarrowArrowWidth, r.height());
        }
        constexpr int frame = 2;
        return QRect(r.left() + frame + 1, r.top() + frame, r.width() - kNarrowArrowWidth - 2 * frame - 1,
                     r.height() - 2 * frame);
    }
};

// One style of each kind for every drop-down, living as long as the application (a widget does not
// own the style it is given).
template <typename Style>
Style* SharedStyle() {
    static QPointer<Style> style;
    if (style == nullptr) {
        style = new Style;
        style->setParent(qApp);
    }
    return style;
}

// Draws an empty row as a muted dash, so that a run of blank rows reads as a gap, not as rows
// that failed to draw.
class BlankRowDelegate final : public QStyledItemDelegate {
  public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        if (!option->text.isEmpty()) return;
        option->text = QStringLiteral("\u2014");
        option->palette.setColor(QPalette::Text, option->palette.color(QPalette::PlaceholderText));
        option->displayAlignment = Qt::AlignCenter;
    }
};

// The width of the drop-down's longest text, kept on it so that added rows cost only their own
// measuring: a list filled row by row is measured once, not once per row.
constexpr char kTextWidthKey[] = "bwListTextWidth";

// The list of a drop-down as wide as its longest text (textWidth), never narrower than the box.
void SetListWidth(QComboBox* dropDown, int textWidth) {
    dropDown->setProperty(kTextWidthKey, textWidth);
    QAbstractItemView* view = dropDown->view();
    const int scrollBar = dropDown->count() > dropDown->maxVisibleItems()
                              ? view->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, view)
                              : 0;
    view->setMinimumWidth(textWidth + scrollBar +
                          2 * view->style()->pixelMetric(QStyle::PM_DefaultFrameWidth) + 4);
}

void FitListWidth(QComboBox* dropDown) { SetListWidth(dropDown, dropDown->view()->sizeHintForColumn(0)); }

// After rows first..last were added: the widest of the known width and theirs.
void FitListWidthToAddedRows(QComboBox* dropDown, const QModelIndex& parent, int first, int last) {
    const QVariant known = dropDown->property(kTextWidthKey);
    QAbstractItemView* view = dropDown->view();
    if (!known.isValid() || parent != view->rootIndex()) {
        FitListWidth(dropDown);
        return;
    }
    view->ensurePolished();
    int width = known.toInt();
    for (int row = first; row <= last; ++row)
        width = std::max(width, view->sizeHintForIndex(view->model()->index(row, 0, parent)).width());
    SetListWidth(dropDown, width);
}

}  // namespace

void UseFormFont(QWidget* window) {
    QFont font = window->font();
    font.setPixelSize(kFormFontPixels);
    window->setFont(font);
}

void UseNarrowDropDown(QComboBox* dropDown) {
    dropDown->setStyle(SharedStyle<NarrowDropDownStyle>());
    UseShortDropDownList(dropDown);
}

void UseShortDropDownList(QComboBox* dropDown) {
    if (dynamic_cast<ShortListStyle*>(dropDown->style()) == nullptr)
        dropDown->setStyle(SharedStyle<ShortListStyle>());
    dropDown->setMaxVisibleItems(kDropDownRows);
    QAbstractItemModel* model = dropDown->model();
    const auto fit = [dropDown] { FitListWidth(dropDown); };
    QObject::connect(model, &QAbstractItemModel::rowsInserted, dropDown,
                     [dropDown](const QModelIndex& parent, int first, int last) {
                         FitListWidthToAddedRows(dropDown, parent, first, last);
                     });
    QObject::connect(model, &QAbstractItemModel::rowsRemoved, dropDown, fit);
    QObject::connect(model, &QAbstractItemModel::modelReset, dropDown, fit);
    QObject::connect(model, &QAbstractItemModel::dataChanged, dropDown, fit);
    FitListWidth(dropDown);
}

void ShowBlankRowsAsDashes(QComboBox* dropDown) {
    dropDown->setItemDelegate(new BlankRowDelegate(dropDown));
    // The rows measured so far were measured by the delegate before.
    if (dropDown->property(kTextWidthKey).isValid()) FitListWidth(dropDown);
}

void ShowStartOfLongText(QLineEdit* field) {
    const auto show = [field](const QString& text) {
        if (!field->hasFocus()) field->setCursorPosition(0);
        // The room for text: the field less its frame and the line edit's own margins.
        const int room =
            field->contentsRect().width() - 2 * field->style()->pixelMetric(QStyle::PM_DefaultFrameWidth) - 4;
        field->setToolTip(field->fontMetrics().horizontalAdvance(text) > room ? text : QString());
    };
    QObject::connect(field, &QLineEdit::textChanged, field, show);
    show(field->text());
}

void ShowLongChoiceInTooltip(QComboBox* dropDown) {
    const auto show = [dropDown] {
        QStyleOptionComboBox option;
        option.initFrom(dropDown);
        option.editable = dropDown->isEditable();
        option.frame = dropDown->hasFrame();
        option.subControls = QStyle::SC_All;
        // The label is drawn inside the edit field less a pixel on each side.
        const int room =
            dropDown->style()
                ->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, dropDown)
                .width() -
            2;
        const QString text = dropDown->currentText();
        dropDown->setToolTip(dropDown->fontMetrics().horizontalAdvance(text) > room ? text : QString());
    };
    QObject::connect(dropDown, &QComboBox::currentIndexChanged, dropDown, show);
    show();
}

void FitLabelsToText(QWidget* window) {
    for (QLabel* label : window->findChildren<QLabel*>()) {
        if (label->wordWrap()) continue;
        const int needed = label->sizeHint().width();
        if (needed <= label->width()) continue;
        // A right-aligned label grows to the left, towards the side its text starts from.
        const int grow = needed - label->width();
        const int x = label->alignment() & Qt::AlignRight ? std::max(0, label->x() - grow) : label->x();
        label->setGeometry(x, label->y(), needed, label->height());
    }
}

}  // namespace bw
