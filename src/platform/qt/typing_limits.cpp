// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/typing_limits.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QTextCursor>
#include <QTextDocument>

namespace bw {

namespace {

// Holds user input to a limit while text set by code passes whole. For a line edit, a validator
// judges the text that an edit would give; in the multi-line field, key presses, pastes and
// input-method commits are measured against Room() before the base class sees them. Text already
// past the limit makes that room negative, so nothing can be inserted until enough has been
// deleted.
bool IsLineBreak(QChar c) {
    return c == u'\n' || c == QChar::ParagraphSeparator || c == QChar::LineSeparator;
}

// Line breaks of any kind as "\n", the way a text document takes them in.
QString WithPlainLineBreaks(QString text) {
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    return text;
}

// The longest start of text that takes at most room bytes when stored.
QString CutToRoom(const QString& text, int room) {
    int used = 0;
    qsizetype end = 0;
    while (end < text.size()) {
        // A surrogate pair is taken or left as a whole, so a cut never leaves half a character.
        // With room 3, "a\nb" costs 1 + 2 + 1 and is cut to "a\n".
        const bool pair = text.at(end).isHighSurrogate() && end + 1 < text.size();
        const int cost = IsLineBreak(text.at(end)) ? 2 : (pair ? 2 : 1);
        if (used + cost > room) break;
        used += cost;
        end += pair ? 2 : 1;
    }
    return text.left(end);
}

}  // namespace

TypingLimitValidator::TypingLimitValidator(QLineEdit* field, int limit, std::function<void()> refused)
    : QValidator(field), field_(field), limit_(limit), refused_(std::move(refused)) {}

QValidator::State TypingLimitValidator::validate(QString& input, int& /*pos*/) const {
    // The length counts UTF-16 units. With limit 8, a typed ninth unit gives Invalid, and
    // QLineEdit then drops the edit.
    if (field_ && field_->isModified() && input.size() > limit_) {
        if (refused_) refused_();
        return Invalid;
    }
    return Acceptable;
}

void LimitTyping(QLineEdit* field, int limit, std::function<void()> refused) {
    field->setValidator(new TypingLimitValidator(field, limit, std::move(refused)));
}

LimitedPlainTextEdit::LimitedPlainTextEdit(QWidget* parent) : QPlainTextEdit(parent) {}

int LimitedPlainTextEdit::StoredLength(const QString& text) {
    // Without this step "\r\n" would count 3, one for the "\r" and two for the "\n".
    const QString plain = WithPlainLineBreaks(text);
    int length = 0;
    for (const QChar c : plain) length += IsLineBreak(c) ? 2 : 1;
    return length;
}

// Raw text keeps block ends as paragraph separators, which IsLineBreak knows.
int LimitedPlainTextEdit::StoredLength() const { return StoredLength(document()->toRawText()); }

int LimitedPlainTextEdit::Room() const {
    // The selection is about to be replaced, so its bytes count as free: limit 10, 9 stored and 4
    // selected leave 10 - (9 - 4) = 5.
    return limit_ - (StoredLength() - StoredLength(textCursor().selectedText()));
}

void LimitedPlainTextEdit::Refuse() const {
    if (refused_) refused_();
}

void LimitedPlainTextEdit::keyPressEvent(QKeyEvent* event) {
    const bool lineBreak = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    const QString typed = lineBreak ? QStringLiteral("\n") : event->text();
    const bool tabMovesFocus = typed == QStringLiteral("\t") && tabChangesFocus();
    // Backspace, Delete and control shortcuts carry no printable text, so they still work in a
    // full field.
    const bool inserts = !isReadOnly() && !tabMovesFocus &&
                         (lineBreak || (!typed.isEmpty() && (typed.at(0).isPrint() || typed.at(0) == u'\t')));
    if (inserts && StoredLength(typed) > Room()) {
        Refuse();
        event->accept();
        return;
    }
    if (lineBreak && (event->modifiers() & Qt::ShiftModifier)) {
        // Shift+Enter would insert a line separator, which the 8-bit texts of the files cannot hold.
        QKeyEvent plain(event->type(), event->key(), event->modifiers() & ~Qt::ShiftModifier, event->text(),
                        event->isAutoRepeat(), static_cast<quint16>(event->count()));
        QPlainTextEdit::keyPressEvent(&plain);
        // The base class marked the copy, so its answer must be carried back to the event Qt is
        // delivering.
        event->setAccepted(plain.isAccepted());
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void LimitedPlainTextEdit::insertFromMimeData(const QMimeData* source) {
    if (!source->hasText()) return;  // a plain-text field takes nothing else
    const QString text = WithPlainLineBreaks(source->text());
    const QString cut = CutToRoom(text, Room());
    if (cut.size() < text.size()) Refuse();
    // Nothing fits: returning here leaves the selection undeleted.
    if (cut.isEmpty()) return;
    QMimeData limited;
    limited.setText(cut);
    QPlainTextEdit::insertFromMimeData(&limited);
}

void LimitedPlainTextEdit::inputMethodEvent(QInputMethodEvent* event) {
    const QString commit = event->commitString();
    const QString cut = CutToRoom(commit, Room());
    // A composition still in progress commits nothing; 0 equals 0 and it passes untouched, even in
    // a full field.
    if (cut.size() == commit.size()) {
        QPlainTextEdit::inputMethodEvent(event);
        return;
    }
    Refuse();
    QInputMethodEvent limited(event->preeditString(), event->attributes());
    limited.setCommitString(cut, event->replacementStart(), event->replacementLength());
    QPlainTextEdit::inputMethodEvent(&limited);
    event->setAccepted(limited.isAccepted());
}

}  // namespace bw
