/*
 * Reads an edit mask into a row of positions and rules what may be typed at each. The constructor
 * makes each position either open, with a code letter, or a literal, and cases_ keeps the letter
 * case for each position beside it. setText() passes characters through accept() before placing
 * them, while text() gives the row back with or without its literals, as saveLiterals_ says.
 */
#include "platform/vcl/EditMask.h"

namespace vcl {

EditMask::EditMask(const QString& mask, const Separators& seps) {
    // Split off the two trailing fields at unescaped semicolons.
    QString body;
    QStringList fields;
    QString current;
    for (qsizetype i = 0; i < mask.size(); ++i) {
        // The backslash is kept here because the second pass needs it. In "99\;99;0;*" the body is
        // "99\;99", the literals are not saved and the blank is an asterisk.
        if (mask[i] == u'\\' && i + 1 < mask.size() && fields.isEmpty()) {
            current += mask[i];
            current += mask[++i];
        } else if (mask[i] == u';' && fields.size() < 2) {
            fields << current;
            current.clear();
        } else {
            current += mask[i];
        }
    }
    fields << current;
    body = fields[0];
    // Any character but 0 keeps the literals; a missing or empty field leaves the default.
    if (fields.size() > 1 && !fields[1].isEmpty())
        saveLiterals_ = fields[1][0] != u'0';
    const QChar blank = fields.size() > 2 && !fields[2].isEmpty() ? fields[2][0] : QChar(u'_');

    std::vector<Slot> row;
    // The case mode takes up no position; it holds for all positions after it until the next mark.
    Case mode = Case::None;
    for (qsizetype i = 0; i < body.size(); ++i) {
        const QChar m = body[i];
        Slot s;
        switch (m.unicode()) {
            case u'!':
                leadingBlanks_ = true;
                continue;
            case u'>':
                mode = Case::Upper;
                continue;
            case u'<':
                // "<>" ends the case conversion, so both characters are consumed together.
                if (i + 1 < body.size() && body[i + 1] == u'>') {
                    mode = Case::None;
                    ++i;
                } else {
                    mode = Case::Lower;
                }
                continue;
            case u'\\':
                // The next character becomes a literal even when it is a code: "\L" shows an L. A
                // backslash at the very end has nothing to escape and is dropped below.
                if (i + 1 < body.size())
                    s.literal = body[++i];
                break;
            case u'L':
            case u'A':
            case u'C':
            case u'0':
                // Capital letters and 0 must be filled in; the small letters, 9 and # below may
                // stay blank.
                s.open = true;
                s.required = true;
                s.code = m;
                break;
            case u'l':
            case u'a':
            case u'c':
            case u'9':
            case u'#':
                s.open = true;
                s.code = m;
                break;
            case u'_':
                s.literal = u' ';
                break;
            case u'/':
                s.literal = seps.date;
                break;
            case u':':
                s.literal = seps.time;
                break;
            default:
                s.literal = m;
                break;
        }
        if (!s.open && s.literal.isNull())
            continue;
        row.push_back(s);
        // Must grow in step with row, since accept() looks up the case by position.
        cases_.push_back(mode);
    }
    setSlots(std::move(row), blank);
}

bool EditMask::accept(int pos, QChar& c) const {
    // A blank means an open place, so a required position refuses it, even one with code C. pos
    // must be a valid position, and c may come back in another case.
    if (c == u' ')
        return !slot(pos).required;
    switch (slot(pos).code.unicode()) {
        case u'L':
        case u'l':
            if (!c.isLetter())
                return false;
            break;
        case u'A':
        case u'a':
            if (!c.isLetterOrNumber())
                return false;
            break;
        case u'0':
        case u'9':
            if (!c.isDigit())
                return false;
            break;
        case u'#':
            if (!c.isDigit() && c != u'+' && c != u'-')
                return false;
            break;
        default:
            break;  // C, c: anything
    }
    if (cases_[size_t(pos)] == Case::Upper)
        c = c.toUpper();
    if (cases_[size_t(pos)] == Case::Lower)
        c = c.toLower();
    return true;
}

QString EditMask::textWithLiterals() const {
    return row();
}

QString EditMask::textWithoutLiterals() const {
    QString s;
    for (int i = 0; i < length(); ++i) {
        if (isOpen(i))
            s += at(i);
    }
    if (leadingBlanks_) {
        // The characters typed keep their order; the positions left open go to the front.
        QString filled;
        for (QChar c : s) {
            if (c != u' ')
                filled += c;
        }
        // With a mask of "!999", "1 2" becomes "12" and then " 12": the length stays the same.
        s = QString(s.size() - filled.size(), u' ') + filled;
    }
    return s;
}

QString EditMask::text() const {
    return saveLiterals_ ? textWithLiterals() : textWithoutLiterals();
}

void EditMask::setText(const QString& value) {
    clear();
    if (saveLiterals_) {
        // With literals saved, the value is laid over the row place by place, so it must contain
        // the separators: "01.02.2024" fits "99/99/9999".
        for (int i = 0; i < length() && i < value.size(); ++i) {
            QChar c = value[i];
            if (isOpen(i) && accept(i, c))
                put(i, c);
        }
    } else {
        int p = nextOpen(0);
        // Without them the characters go to the open positions in turn, as "01022024" would. A
        // refused character still uses up its position: "1x3" in "999" leaves the middle one open.
        for (qsizetype k = 0; k < value.size() && p < length(); ++k, p = nextOpen(p + 1)) {
            QChar c = value[k];
            if (accept(p, c))
                put(p, c);
        }
    }
    setCursor(0);
}

int EditMask::firstMissing() const {
    for (int i = 0; i < length(); ++i) {
        // Only required positions count; an optional one left blank does not make the entry
        // incomplete. The result is the place to send the cursor to, or -1.
        if (slot(i).required && at(i) == u' ')
            return i;
    }
    return -1;
}

bool EditMask::isComplete() const {
    return firstMissing() < 0;
}

}  // namespace vcl
