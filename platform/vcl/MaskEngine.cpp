/*
 * Applies typed and deleted characters to a row kept in two parallel parts: slots_ says what each
 * position takes, chars_ what stands there now, with a space for an open position not filled.
 * setSlots comes first, since it sizes chars_ to match slots_ and the other methods index both by
 * the same position. Edits start from the cursor or the selection and call afterChange once
 * characters have changed, so that a derived class can adjust its fixed positions.
 */
#include "platform/vcl/MaskEngine.h"

#include "platform/rtl/FormatSettings.h"

#include <algorithm>

namespace vcl {

Separators Separators::program() {
    const rtl::FormatSettings& f = rtl::formatSettings();
    return Separators{f.decimalSeparator, f.thousandSeparator, f.dateSeparator, f.timeSeparator};
}

void MaskEngine::setSlots(std::vector<Slot> row, QChar blank) {
    slots_ = std::move(row);
    blank_ = blank;
    chars_.fill(u' ', length());
    for (int i = 0; i < length(); ++i) {
        if (!slots_[size_t(i)].open)
            chars_[i] = slots_[size_t(i)].literal;
    }
    cursor_ = nextOpen(0) < length() ? nextOpen(0) : 0;
    selStart_ = selEnd_ = 0;
}

QString MaskEngine::displayText() const {
    QString s = chars_;
    if (blank_ != u' ') {
        for (int i = 0; i < length(); ++i) {
            if (slots_[size_t(i)].open && s[i] == u' ')
                s[i] = blank_;
        }
    }
    return s;
}

void MaskEngine::setCursor(int pos) {
    cursor_ = std::clamp(pos, 0, length());
    selStart_ = selEnd_ = cursor_;
}

// The ends may come in either order: select(5, 2) gives [2, 5) with the cursor at 2.
void MaskEngine::select(int start, int end) {
    selStart_ = std::clamp(std::min(start, end), 0, length());
    selEnd_ = std::clamp(std::max(start, end), 0, length());
    cursor_ = selStart_;
}

int MaskEngine::nextOpen(int from) const {
    for (int i = std::max(from, 0); i < length(); ++i) {
        if (slots_[size_t(i)].open)
            return i;
    }
    return length();
}

int MaskEngine::previousOpen(int before) const {
    for (int i = std::min(before, length()) - 1; i >= 0; --i) {
        if (slots_[size_t(i)].open)
            return i;
    }
    return -1;
}

// For an open pos the result is at least pos + 1, so callers may index end - 1; for a fixed one it
// is pos itself.
int MaskEngine::groupEnd(int pos) const {
    int end = pos;
    while (end < length() && slots_[size_t(end)].open)
        ++end;
    return end;
}

// Blanks in place even in insert mode: literals inside the range stay and nothing closes up.
void MaskEngine::clearSelection() {
    for (int i = selStart_; i < selEnd_; ++i) {
        if (slots_[size_t(i)].open)
            chars_[i] = u' ';
    }
    cursor_ = selStart_;
    selEnd_ = selStart_;
    afterChange();
}

bool MaskEngine::type(QChar c) {
    const bool hadSelection = selEnd_ > selStart_;
    const QString before = chars_;
    const int cursorBefore = cursor_;
    if (hadSelection)
        clearSelection();

    const int p = nextOpen(cursor_);
    QChar stored = c;
    if (p < length() && accept(p, stored)) {
        if (!overtype_) {
            // Insert: the rest of the group moves one place on; a full group refuses the character.
            const int end = groupEnd(p);
            // A filled last position means that moving the group on would push a character out.
            // Typing at that last position itself only overwrites it.
            const bool full = chars_[end - 1] != u' ' && end - 1 != p;
            if (full && !replacesInFullGroup(p)) {
                chars_ = before;
                cursor_ = cursorBefore;
                return false;
            }
            // Runs from the right so that each character is copied before it is overwritten: 9
            // typed at the start of "12  " gives "912 ".
            for (int i = end - 1; i > p && !full; --i)
                chars_[i] = chars_[i - 1];
        }
        chars_[p] = stored;
        // The cursor steps over literals to the next open position, but after the last open one it
        // stops right behind it.
        cursor_ = nextOpen(p + 1);
        if (cursor_ == length())
            cursor_ = p + 1;
        afterChange();
        return true;
    }
    // A separator typed before its place jumps past it.
    for (int q = cursor_; q < length(); ++q) {
        // Reached only when no open position took the character. In a row of two open, a dot and
        // two open, a dot typed at position 1 moves the cursor to 3.
        if (!slots_[size_t(q)].open && matchesLiteral(q, c)) {
            cursor_ = std::min(nextOpen(q + 1), length());
            if (hadSelection)
                afterChange();
            return true;
        }
    }
    if (hadSelection)
        chars_ = before;
    cursor_ = cursorBefore;
    return false;
}

int MaskEngine::typeText(const QString& text) {
    int accepted = 0;
    for (QChar c : text)
        accepted += type(c) ? 1 : 0;
    return accepted;
}

void MaskEngine::removeAt(int pos) {
    if (overtype_) {
        chars_[pos] = u' ';
    } else {
        // Insert mode: the rest of the group closes up.
        const int end = groupEnd(pos);
        // Deleting at position 1 of the group "1234" leaves "134 ".
        for (int i = pos; i + 1 < end; ++i)
            chars_[i] = chars_[i + 1];
        chars_[end - 1] = u' ';
    }
    cursor_ = pos;
    afterChange();
}

void MaskEngine::backspace() {
    if (selEnd_ > selStart_)
        return clearSelection();
    const int q = previousOpen(cursor_);
    if (q >= 0)
        removeAt(q);
}

void MaskEngine::deleteForward() {
    if (selEnd_ > selStart_)
        return clearSelection();
    const int p = nextOpen(cursor_);
    if (p < length())
        removeAt(p);
}

void MaskEngine::clear() {
    for (int i = 0; i < length(); ++i) {
        if (slots_[size_t(i)].open)
            chars_[i] = u' ';
    }
    setCursor(nextOpen(0) < length() ? nextOpen(0) : 0);
    afterChange();
}

}  // namespace vcl
