// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/undo_keys.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace bw {

namespace {

class UndoKeyRouter final : public QObject {
  public:
    explicit UndoKeyRouter(QLineEdit* field) : QObject(field), field_(field) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != field_ || event->type() != QEvent::ShortcutOverride) return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool undo = key->matches(QKeySequence::Undo);
        const bool redo = key->matches(QKeySequence::Redo);
        if (!undo && !redo) return false;
        if (undo ? field_->isUndoAvailable() : field_->isRedoAvailable()) return false;  // the field's own
        // Not taken as an override: the key goes to the shortcuts of the window.
        event->ignore();
        return true;
    }

  private:
    QLineEdit* field_;
};

}  // namespace

void ShareUndoKeys(QLineEdit* field) { field->installEventFilter(new UndoKeyRouter(field)); }

void ForgetTyping(QLineEdit* field) {
    if (!field->isUndoAvailable() && !field->isRedoAvailable()) return;
    const int cursor = field->cursorPosition();
    const int selectionStart = field->selectionStart();
    const int selectionLength = field->selectionLength();
    field->setText(field->text());  // setText starts a new history
    if (selectionStart >= 0) {
        // The cursor stays at the end of the selection it was at.
        if (cursor == selectionStart) {
            field->setSelection(selectionStart + selectionLength, -selectionLength);
        } else {
            field->setSelection(selectionStart, selectionLength);
        }
    } else {
        field->setCursorPosition(cursor);
    }
}

}  // namespace bw
