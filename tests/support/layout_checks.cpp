// SPDX-License-Identifier: GPL-3.0-or-later
#include "layout_checks.h"

#include <algorithm>

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QSizeGrip>
#include <QStatusBar>
#include <QStyle>
#include <QStyleOptionComboBox>

namespace bw::test {

namespace {

// Walks a window's widget tree and collects one line of text for each control whose text does not
// fit or whose place collides with another. CutOrCovered starts CheckChildren at the window; that
// gathers the visible children of one parent, checks each one's text, its place in the parent and
// its overlap with later siblings, then goes down into containers. The findings are appended to
// one vector passed by reference, a container's own before those of its contents. TextRoomOf gives
// the room for the drop-down check, while MessageRoom stands by itself.
std::string NameOf(const QWidget* w) {
    const QString name = w->objectName();
    return (name.isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : name).toStdString();
}

// The part of a control that must stay clear of its neighbours: for a label the text it draws
// (its box is often taller or wider than that), for any other control all of it.
QRect Occupied(const QWidget* w) {
    if (const auto* label = qobject_cast<const QLabel*>(w); label != nullptr && !label->wordWrap()) {
        // Bounding the hint by the label's size keeps the result inside the label: a left-aligned
        // label 200 px wide with a hint of 60 px counts as its left 60 px only.
        return QStyle::alignedRect(label->layoutDirection(), label->alignment(),
                                   label->sizeHint().boundedTo(label->size()), label->geometry());
    }
    return w->geometry();
}

void CheckText(const QWidget* w, std::vector<std::string>& faults) {
    const std::string name = NameOf(w);
    if (const auto* label = qobject_cast<const QLabel*>(w)) {
        // A wrapped label can break its text into more lines, so being narrower than its hint does
        // not mean a cut.
        if (!label->wordWrap() && label->width() < label->sizeHint().width()) {
            faults.push_back(name + ": the label cuts \"" + label->text().toStdString() + "\"");
        }
    } else if (const auto* button = qobject_cast<const QAbstractButton*>(w)) {
        // With this flag the & that marks a shortcut key adds no width.
        const int text = button->fontMetrics().size(Qt::TextShowMnemonic, button->text()).width();
        if (text + button->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button) > button->width()) {
            faults.push_back(name + ": the button cuts \"" + button->text().toStdString() + "\"");
        }
    } else if (const auto* frame = qobject_cast<const QGroupBox*>(w)) {
        if (frame->fontMetrics().horizontalAdvance(frame->title()) > frame->width()) {
            faults.push_back(name + ": the frame cuts its title \"" + frame->title().toStdString() + "\"");
        }
    } else if (const auto* dropDown = qobject_cast<const QComboBox*>(w)) {
        const int room = TextRoomOf(dropDown);
        // Each entry is measured, not just the current one, since the user may choose another.
        for (int row = 0; row < dropDown->count(); ++row) {
            const QString text = dropDown->itemText(row);
            const int width = dropDown->fontMetrics().horizontalAdvance(text);
            if (width > room) {
                faults.push_back(name + ": the closed drop-down cuts \"" + text.toStdString() + "\" (" +
                                 std::to_string(width) + " px in " + std::to_string(room) + ")");
            }
        }
    }
}

// Frames and plain widgets hold controls placed by hand; other widgets' children are their own
// inner parts.
bool HoldsControls(const QWidget* w) {
    // The comparison is exact, so a subclass with its own Q_OBJECT is not entered, whereas the
    // cast also accepts subclasses of QGroupBox.
    return qobject_cast<const QGroupBox*>(w) != nullptr || w->metaObject() == &QWidget::staticMetaObject;
}

void CheckChildren(const QWidget* parent, const QWidget* window, std::vector<std::string>& faults) {
    std::vector<const QWidget*> controls;
    for (const QWidget* child : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        // isVisibleTo asks whether the child would show if the window did, so the window itself
        // may still be hidden.
        if (child->isWindow() || !child->isVisibleTo(window)) continue;
        controls.push_back(child);
    }
    for (std::size_t i = 0; i < controls.size(); ++i) {
        const QWidget* w = controls[i];
        CheckText(w, faults);
        // A child's geometry is in its parent's coordinates, hence rect(), which starts at 0, 0,
        // and not the parent's geometry().
        if (!parent->rect().contains(Occupied(w))) {
            faults.push_back(NameOf(w) + ": reaches out of " + NameOf(parent));
        }
        // Starting after i reports each pair once. Controls that only touch do not intersect: one
        // 50 px wide at x 0 ends at pixel 49, and its neighbour may start at 50.
        for (std::size_t j = i + 1; j < controls.size(); ++j) {
            if (Occupied(w).intersects(Occupied(controls[j]))) {
                faults.push_back(NameOf(w) + " and " + NameOf(controls[j]) + " overlap");
            }
        }
        if (HoldsControls(w)) CheckChildren(w, window, faults);
    }
}

}  // namespace

int TextRoomOf(const QComboBox* dropDown) {
    QStyleOptionComboBox option;
    // initFrom fills in what all widgets share, such as the rectangle the style divides up; what
    // is particular to a drop-down has to be set by hand.
    option.initFrom(dropDown);
    option.editable = dropDown->isEditable();
    option.frame = dropDown->hasFrame();
    option.subControls = QStyle::SC_All;
    const QRect field = dropDown->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                          QStyle::SC_ComboBoxEditField, dropDown);
    return field.width() - 2;
}

int MessageRoom(const QStatusBar* status) {
    int right = status->width() - 12;
    for (const QWidget* part : status->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        // Unlike isVisibleTo, isVisible is false until the window is shown, so before that no
        // widget narrows the room.
        if (part->isVisible() && qobject_cast<const QSizeGrip*>(part) == nullptr) {
            // In a bar 400 px wide, right starts at 388; a widget at x 300 lowers it to 298, and
            // the room returned is 292.
            right = std::min(right, part->x() - 2);
        }
    }
    return right - 6;
}

std::vector<std::string> CutOrCovered(const QWidget* window) {
    std::vector<std::string> faults;
    CheckChildren(window, window, faults);
    return faults;
}

}  // namespace bw::test
