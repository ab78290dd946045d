// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/form_look.h"

#include <QApplication>
#include <QComboBox>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleOptionComboBox>

namespace bw {

namespace {

// The layout is in pixels, so the font is too: text and controls keep their proportions at any
// screen density.
constexpr int kFormFontPixels = 10;
constexpr int kNarrowArrowWidth = 13;

// The application's style with the arrow area of drop-downs made narrow.
class NarrowDropDownStyle final : public QProxyStyle {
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

}  // namespace

void UseFormFont(QWidget* window) {
    QFont font = window->font();
    font.setPixelSize(kFormFontPixels);
    window->setFont(font);
}

void UseNarrowDropDown(QComboBox* dropDown) {
    // One style for every such drop-down, living as long as the application (a widget does not own
    // the style it is given).
    static QPointer<NarrowDropDownStyle> style;
    if (style == nullptr) {
        style = new NarrowDropDownStyle;
        style->setParent(qApp);
    }
    dropDown->setStyle(style);
}

}  // namespace bw
