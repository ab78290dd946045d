// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/field_commit_guard.h"

#include <utility>

#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QScopedValueRollback>
#include <QWheelEvent>
#include <QWidget>

namespace bw {

namespace {

// The commit of a guarded field, kept as a child of the field so that it ends with it.
class FieldCommit final : public QObject {
  public:
    FieldCommit(QWidget* field, std::function<bool()> commit) : QObject(field), commit_(std::move(commit)) {}
    bool Run() const { return commit_(); }
    void Replace(std::function<bool()> commit) { commit_ = std::move(commit); }

  private:
    std::function<bool()> commit_;
};

FieldCommit* CommitOf(QWidget* field) {
    for (QObject* child : field->children()) {
        if (auto* commit = dynamic_cast<FieldCommit*>(child)) return commit;
    }
    return nullptr;
}

QWidget* EndOfFocusProxies(QWidget* widget) {
    while (widget->focusProxy()) widget = widget->focusProxy();
    return widget;
}

// Whether Qt would give the focus to w for an event that needs this policy (Qt's own rule: the
// widget and the end of its focus-proxy chain both have it).
bool AcceptsFocus(QWidget* w, Qt::FocusPolicy policy) {
    const QWidget* proxy = EndOfFocusProxies(w);
    if ((w->focusPolicy() & policy) != policy) return false;
    return w == proxy || (proxy->focusPolicy() & policy) == policy;
}

// The widget that Qt gives the focus to when a press (or a wheel turn) at pos reaches receiver:
// the first enabled widget from the receiver outwards that takes the focus this way, stopping at the
// window and at a widget that has the focus already. Nothing when the focus stays where it is.
QWidget* FocusTakerOf(QWidget* receiver, QPoint pos, Qt::FocusPolicy policy) {
    for (QWidget* w = receiver; w != nullptr; w = w->parentWidget()) {
        if (w->isEnabled() && w->rect().contains(pos) && AcceptsFocus(w, policy)) return w;
        if (w->isWindow() || EndOfFocusProxies(w)->hasFocus()) return nullptr;
        pos += w->pos();
    }
    return nullptr;
}

bool InMenu(QWidget* widget) {
    for (QWidget* w = widget; w != nullptr; w = w->parentWidget()) {
        if (qobject_cast<QMenuBar*>(w) || qobject_cast<QMenu*>(w)) return true;
    }
    return false;
}

// Whether the event is about to move the focus from field to another control of field's window.
bool LeavesField(QWidget* field, QWidget* receiver, QEvent* event) {
    switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel: {
            if (!event->spontaneous()) return false;  // Qt moves the focus only for real input
            const auto* pointer = static_cast<QSinglePointEvent*>(event);
            const Qt::FocusPolicy policy = event->type() == QEvent::Wheel ? Qt::WheelFocus : Qt::ClickFocus;
            QWidget* taker = FocusTakerOf(receiver, pointer->position().toPoint(), policy);
            if (taker == nullptr) return false;
            QWidget* target = EndOfFocusProxies(taker);
            return target != field && target->window() == field->window();
        }
        case QEvent::KeyPress: {
            if (receiver != field) return false;
            const auto* key = static_cast<QKeyEvent*>(event);
            if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return false;
            return key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab;
        }
        case QEvent::Shortcut:  // a mnemonic of a label or button; QAction shortcuts reach no widget
            return receiver != field && receiver->window() == field->window() && !InMenu(receiver);
        default:
            return false;
    }
}

}  // namespace

GuardedApplication::GuardedApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool GuardedApplication::notify(QObject* receiver, QEvent* event) {
    switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::MouseButtonRelease:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::Shortcut:
            if (!committing_ && receiver->isWidgetType() && Refuses(static_cast<QWidget*>(receiver), event)) {
                event->accept();
                return true;
            }
            break;
        default:
            break;
    }
    return QApplication::notify(receiver, event);
}

bool GuardedApplication::Refuses(QWidget* receiver, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type == QEvent::MouseMove || type == QEvent::MouseButtonRelease) {
        if (!swallowingMouse_) return false;
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (type == QEvent::MouseMove) return mouse->buttons() != Qt::NoButton;
        if (mouse->buttons() == Qt::NoButton) swallowingMouse_ = false;
        return true;
    }
    // The double-click event that follows a refused press belongs to it.
    if (type == QEvent::MouseButtonDblClick && swallowingMouse_) return true;
    // A new press ends the swallowing even when the release of the refused one never came.
    if (type == QEvent::MouseButtonPress) swallowingMouse_ = false;

    QWidget* field = QApplication::focusWidget();
    FieldCommit* commit = field != nullptr ? CommitOf(field) : nullptr;
    if (commit == nullptr || !LeavesField(field, receiver, event)) return false;

    bool accepted = false;
    {
        const QScopedValueRollback running(committing_, true);
        accepted = commit->Run();
    }
    if (accepted) return false;
    if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) swallowingMouse_ = true;
    return true;
}

void GuardField(QWidget* field, std::function<bool()> commit) {
    if (FieldCommit* existing = CommitOf(field)) {
        existing->Replace(std::move(commit));
    } else {
        new FieldCommit(field, std::move(commit));
    }
}

}  // namespace bw
