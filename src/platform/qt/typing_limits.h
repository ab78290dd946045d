// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Limits on what the user types into a text field that never cut a text put there by code: a text
// loaded from a file is shown whole and stays whole, however long. QLineEdit::setMaxLength would
// cut it, so the limits below watch only the user's input.

#include <functional>

#include <QPlainTextEdit>
#include <QPointer>
#include <QValidator>

class QLineEdit;

namespace bw {

// Refuses growth of a QLineEdit's text past `limit` characters while the field is modified, that
// is, once the user has edited it (text set by code clears that flag). A text longer than the limit
// that was set by code is accepted as it is and may only get shorter; a refused edit leaves the
// text as it was and calls `refused`.
class TypingLimitValidator final : public QValidator {
  public:
    TypingLimitValidator(QLineEdit* field, int limit, std::function<void()> refused = {});
    State validate(QString& input, int& pos) const override;

  private:
    QPointer<QLineEdit> field_;
    int limit_;
    std::function<void()> refused_;
};

// Installs a TypingLimitValidator on field (owned by the field).
void LimitTyping(QLineEdit* field, int limit, std::function<void()> refused = {});

// A multi-line text field whose typing limit counts what is stored: a line break as two bytes
// (CR LF), every other character as one. Key presses that would pass the limit are refused, a
// paste or drop is cut to the room left and an input-method commit likewise; each refusal or cut
// calls the refused handler. Text set by code is never cut. Enter with Shift gives an ordinary
// line break, so the field holds no other kind.
class LimitedPlainTextEdit : public QPlainTextEdit {
    Q_OBJECT
  public:
    explicit LimitedPlainTextEdit(QWidget* parent = nullptr);

    void SetTypingLimit(int bytes) { limit_ = bytes; }
    int TypingLimit() const { return limit_; }
    void SetRefusedHandler(std::function<void()> refused) { refused_ = std::move(refused); }

    // The bytes the field's text takes when stored.
    int StoredLength() const;
    // The bytes a text takes when stored; "\n", "\r\n", a lone "\r" and the paragraph and line
    // separators of a text document each count as one line break.
    static int StoredLength(const QString& text);

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;
    void inputMethodEvent(QInputMethodEvent* event) override;

  private:
    // Bytes left for input that replaces the current selection.
    int Room() const;
    void Refuse() const;

    int limit_ = 0x7FFFFFFF;
    std::function<void()> refused_;
};

}  // namespace bw
