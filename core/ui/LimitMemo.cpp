/*
 * Keeps the text within its limits after each change and decides which keys leave the memo. Every
 * textChanged signal reaches change, which first breaks long lines, then has ApplyLimits cut
 * surplus ones, and finally calls OnChange. Since both steps replace the whole text, inChange_
 * marks the nested signals and the caret is put back by hand. Key presses are checked before the
 * base class sees them, and leave reports to the window those that would go out of the text.
 */
#include "core/ui/LimitMemo.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QTextBlock>

namespace {

bool breaksAfter(QChar c) {
    return QStringView(u"')*+,-./;]}").contains(c);
}

bool breaksBefore(QChar c) {
    return QStringView(u"([{").contains(c);
}

}  // namespace

TLimitMemo::TLimitMemo(QWidget* parent) : QPlainTextEdit(parent) {
    connect(this, &QPlainTextEdit::textChanged, this, &TLimitMemo::change);
}

void TLimitMemo::SetMaxLines(int lines) {
    maxLines_ = lines;
    change();
}

int TLimitMemo::LineNo() const {
    const QTextCursor c = textCursor();
    return document()->findBlock(c.selectionEnd()).blockNumber();
}

int TLimitMemo::CharNo() const {
    const QTextCursor c = textCursor();
    return c.selectionEnd() - document()->findBlock(c.selectionEnd()).position();
}

QStringList TLimitMemo::Lines() const {
    const QString text = toPlainText();
    if (text.isEmpty())
        return {};
    // Only one trailing empty item goes: "a" with one line break gives one line, with two breaks
    // it gives "a" and an empty line.
    QStringList lines = text.split(u'\n');
    if (lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

int TLimitMemo::lineLength(int line) const {
    const QTextBlock block = document()->findBlockByNumber(line);
    return block.isValid() ? int(block.text().size()) : 0;
}

// Searches backwards from the limit for the last place to break. "one two three" at 6 gives "one"
// and "two three" with the blank dropped; "abc(def" at 5 gives "abc" and "(def"; "abcdefgh" at 5
// has no such place and is cut to "abcde" and "fgh". A broken line has text in both parts, so
// repeated breaking comes to an end.
TLimitMemo::Break TLimitMemo::BreakLine(const QString& line, int maxLineSize) {
    if (maxLineSize <= 0 || line.size() <= maxLineSize)
        return {line, {}, false};
    // Positions from 1, as a typist counts them; the first character never starts the next line.
    for (int k = maxLineSize; k >= 2 && maxLineSize > 1; --k) {
        const QChar c = line.at(k - 1);
        if (c == u' ')
            return {line.left(k - 1), line.mid(k), true};
        if (breaksAfter(c))
            return {line.left(k), line.mid(k), false};
        if (breaksBefore(c))
            return {line.left(k - 1), line.mid(k - 1), false};
    }
    return {line.left(maxLineSize), line.mid(maxLineSize), false};
}

void TLimitMemo::change() {
    // The line width is kept only while a line limit is set. A nested call skips the limits and
    // goes straight to OnChange.
    if (!inChange_ && maxLines_ > 0) {
        inChange_ = true;
        int caret = textCursor().position();
        QStringList lines = Lines();
        if (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();

        bool broken = false;
        if (maxLineSize_ > 0) {
            int lineStart = 0;
            for (qsizetype i = 0; i < lines.size(); ++i) {
                if (lines[i].size() > maxLineSize_) {
                    const Break b = BreakLine(lines[i], maxLineSize_);
                    broken = true;
                    // The caret keeps its character: a kept break character adds one line break to the
                    // text before it, a dropped blank is replaced by one.
                    const int breakAt = lineStart + int(b.head.size());
                    // With "abcdefgh" cut at 5, a caret at 8 moves to 9, the end of the new text.
                    // With "one two" broken at its blank, a caret at 7 is already right.
                    if (!b.blankDropped && caret >= breakAt)
                        ++caret;
                    lines[i] = b.head;
                    // The rest becomes the next item of this loop, so it is broken again if it is
                    // still too long.
                    lines.insert(i + 1, b.rest);
                }
                lineStart += int(lines[i].size()) + 1;
            }
        }
        if (broken) {
            // With the limits at 0, an ApplyLimits call made from OnChange during the replacement
            // returns at once.
            const int maxLines = std::exchange(maxLines_, 0);
            const int maxLineSize = std::exchange(maxLineSize_, 0);
            setPlainText(lines.join(u'\n'));
            maxLines_ = maxLines;
            maxLineSize_ = maxLineSize;
            QTextCursor c = textCursor();
            c.setPosition(std::min<int>(caret, int(toPlainText().size())));
            setTextCursor(c);
        }

        qsizetype lastFilled = lines.size() - 1;
        while (lastFilled >= 0 && lines[lastFilled].isEmpty())
            --lastFilled;
        // lastFilled counts from 0, so with a limit of 3 only text in the fourth line or beyond
        // triggers the cut; trailing empty lines do not. With no OnLimitExceed set, the cut is
        // made without asking.
        if (lastFilled >= maxLines_ && (!OnLimitExceed || OnLimitExceed(this))) {
            ApplyLimits();
            // Back towards where the user was typing, as far as the cut text reaches.
            QTextCursor c = textCursor();
            c.setPosition(std::min<int>(caret, int(toPlainText().size())));
            setTextCursor(c);
        }
        inChange_ = false;
    }
    if (OnChange)
        OnChange(this);
}

void TLimitMemo::ApplyLimits() {
    if (maxLines_ <= 0)
        return;
    QStringList lines = Lines();
    bool droppedText = false;
    while (lines.size() > maxLines_)
        droppedText |= !lines.takeLast().isEmpty();
    // Surplus lines that were all empty leave the text as it is.
    if (!droppedText)
        return;
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    // Restores the earlier value instead of false, because change calls this with the flag already
    // set.
    const bool was = std::exchange(inChange_, true);
    setPlainText(lines.join(u'\n'));
    inChange_ = was;
    moveCursor(QTextCursor::End);
    // Replacing the text cleared the modified flag.
    document()->setModified(true);
}

void TLimitMemo::leave(int key) {
    if (QWidget* owner = window(); owner && owner != this) {
        TMemoLeaveEvent e(key);
        QCoreApplication::sendEvent(owner, &e);
    }
}

void TLimitMemo::keyPressEvent(QKeyEvent* e) {
    // Enter on the numeric keypad carries KeypadModifier and must count as a plain Return.
    const bool plain = e->modifiers() == Qt::NoModifier || e->modifiers() == Qt::KeypadModifier;
    const bool shift = e->modifiers() & Qt::ShiftModifier;
    const int line = LineNo();
    const int count = document()->blockCount();
    switch (e->key()) {
        case Qt::Key_Up:
            if (!shift && line == 0) {
                leave(Qt::Key_Up);
                return;
            }
            break;
        case Qt::Key_Right:
            // At the end of the last allowed line, Right is swallowed so that the caret cannot
            // step into a surplus line.
            if (maxLines_ > 0 && line == maxLines_ - 1 && CharNo() == lineLength(line))
                return;
            break;
        case Qt::Key_Down: {
            if (shift)
                break;
            const bool last = line >= count - 1;
            // After "abc" with no limit, the first Down opens an empty line below and the second
            // leaves the memo from it.
            if (last && (lineLength(line) == 0 || (maxLines_ > 0 && line >= maxLines_ - 1))) {
                leave(Qt::Key_Down);
                return;
            }
            if (last && textCursor().selectionEnd() == int(toPlainText().size())) {
                // Down past the end opens a new line, so that a memo can grow by the arrow alone.
                moveCursor(QTextCursor::End);
                insertPlainText(QStringLiteral("\n"));
                return;
            }
            break;
        }
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (plain && !wantReturns_) {
                leave(Qt::Key_Return);
                return;
            }
            break;
        default:
            break;
    }
    QPlainTextEdit::keyPressEvent(e);
}

void TLimitMemo::keyReleaseEvent(QKeyEvent* e) {
    const bool shift = e->modifiers() & Qt::ShiftModifier;
    // Returning leaves the event accepted, so these releases do not travel on to the parent
    // widget.
    if (e->key() == Qt::Key_Down || (e->key() == Qt::Key_Up && !shift && LineNo() == 0))
        return;
    QPlainTextEdit::keyReleaseEvent(e);
}
