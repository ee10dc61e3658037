/*
 * Pads, cuts, cleans and recodes texts; each function works from its arguments alone and keeps
 * nothing between calls. Results come back as new strings, except from ReplaceCharSetInPlace,
 * which changes the caller's text and returns a reference to it. Positions come in 1-based and are
 * turned into Qt's 0-based index only at the call to mid or left. RemoveEmptyLines builds on
 * IsBlank and CollapseRepeats, so a change to either shows there too.
 */
#include "core/text/TextEdit.h"

#include "platform/rtl/TextCompare.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

QString PadLeft(const QString& text, int width, QChar fill) {
    // Qt's left() returns the whole text for a negative length, so such widths have to be answered
    // here.
    if (width <= 0)
        return QString();
    // The cut comes first because rightJustified only fills up and would leave a longer text at
    // its full length.
    return text.left(width).rightJustified(width, fill);
}

QString PadRight(const QString& text, int width, QChar fill) {
    if (width <= 0)
        return QString();
    return text.left(width).leftJustified(width, fill);
}

QString Replicate(QChar c, int count) {
    return count > 0 ? QString(count, c) : QString();
}

QString Spaces(int count) {
    return Replicate(u' ', count);
}

QString SubStr(const QString& text, int start, int count) {
    const int len = int(text.size());
    if (len == 0 || count <= 0)
        return QString();
    // For 'abcdef' and start -2 this gives 6 - 2 + 1 = 5; a count of 5 is then held to the 2
    // characters left, so the answer is 'ef'.
    if (start < 0)
        start = len + start + 1;
    // Start 0 becomes 1, and a start beyond the end becomes the last character: 'abc' from 10
    // gives 'c'. The clamp needs len to be at least 1, which the test above ensures.
    start = std::clamp(start, 1, len);
    return text.mid(start - 1, std::min(count, len - start + 1));
}

QString SubStrFrom(const QString& text, int start) {
    return SubStr(text, start, int(text.size()));
}

QString PCharCopy(const QString& text, int start, int count) {
    const qsizetype nul = text.indexOf(QChar(0));
    const QString t = nul >= 0 ? text.left(nul) : text;
    start = std::max(start, 1);
    // A start past the end gives nothing here, where SubStr would move it back to the last
    // character.
    if (t.size() < start || count <= 0)
        return QString();
    return t.mid(start - 1, count);
}

bool StartsWithText(const QString& text, const QString& prefix, bool ignoreCase) {
    if (!ignoreCase)
        return text.startsWith(prefix);
    return prefix.size() <= text.size() &&
           rtl::ansiUpperCase(text.left(prefix.size())) == rtl::ansiUpperCase(prefix);
}

int LastPos(const QString& sought, const QString& text) {
    // Qt finds an empty text at the very end of the other one, which would come out as a position.
    if (sought.isEmpty())
        return 0;
    return int(text.lastIndexOf(sought) + 1);
}

QString OverwriteAt(const QString& text, const QString& inserted, int position) {
    const int len = int(text.size());
    // With 5 characters and 2 inserted the position becomes 4. An empty insertion gives len + 1,
    // which leaves the text as it is.
    if (position == 0)
        position = len - int(inserted.size()) + 1;
    if (position <= 0 || (position == 1 && inserted.size() >= len))
        return inserted;
    if (position > len)
        return text;
    QString r = text.left(position - 1) + inserted;
    if (r.size() < len)
        r += text.mid(r.size());
    return r;
}

QString ValueAfterEquals(const QString& text) {
    const qsizetype p = text.indexOf(u'=');
    return p < 0 ? QString() : text.mid(p + 1);
}

QString RemoveChar(QChar c, const QString& text) {
    QString r = text;
    r.remove(c);
    return r;
}

QString RemoveChars(const QString& text, const QString& chars, bool upperText) {
    const QString list = upperText ? chars : rtl::upperCase(chars);
    QString r;
    for (QChar c : text) {
        // The upper-cased character serves only for the lookup; the original is what gets kept.
        // With upperText on, chars must already hold capitals: 'A' removes both 'a' and 'A', while
        // 'a' removes neither.
        const QChar key = upperText ? rtl::upperCase(QString(c))[0] : c;
        if (!list.contains(key))
            r += c;
    }
    return r;
}

QString RemoveCharSet(const QString& text, const QString& charSet) {
    QString r;
    for (QChar c : text)
        if (!charSet.contains(c))
            r += c;
    return r;
}

QString TrimRightSet(const QString& text, const QString& charSet) {
    qsizetype n = text.size();
    while (n > 0 && charSet.contains(text[n - 1]))
        --n;
    return text.left(n);
}

QString RemoveByMask(const QString& text, const QString& mask, const QString& chars, bool upperMask) {
    const QString list = upperMask ? chars : rtl::upperCase(chars);
    QString r = text;
    qsizetype place = 0;
    for (qsizetype m = 0; m < mask.size() && place < r.size(); ++m) {
        const QChar key = upperMask ? rtl::upperCase(QString(mask[m]))[0] : mask[m];
        // After a removal the next character has slid into place, so only the mask moves on.
        // '12.34' with mask '99.99' and chars '.' gives '1234'; text beyond the mask's end is
        // kept.
        if (list.contains(key))
            r.remove(place, 1);
        else
            ++place;
    }
    return r;
}

QString CollapseRepeats(const QString& text, QChar c) {
    QString r;
    r.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i)
        if (!(text[i] == c && i > 0 && text[i - 1] == c))
            r += text[i];
    return r;
}

QString RemoveEmptyLines(const QString& text) {
    if (IsBlank(text))
        return text;
    QString r = text;
    qsizetype i = 0;
    // Stopping two short of the end keeps r[i + 1] inside the text. After a removal i stays, so a
    // whole run of breaks is taken out one by one.
    while (i < r.size() - 2) {
        const bool breakBefore = i == 0 || r[i - 1] == u'\n' || r[i - 1] == u'\r';
        // Only a break that begins with CR is removed, together with its LF if one follows.
        if (r[i] == u'\r' && breakBefore)
            r.remove(i, r[i + 1] == u'\n' ? 2 : 1);
        else
            ++i;
    }
    return CollapseRepeats(r, u' ');
}

QString& ReplaceCharSetInPlace(QString& text, const QString& charSet, QChar c) {
    for (QChar& ch : text)
        if (ch == QChar(0))
            break;
        else if (charSet.contains(ch))
            ch = c;
    return text;
}

QString NormalizeExpression(const QString& text) {
    QString r;
    QChar quote;
    for (QChar c : text) {
        // A null quote means outside quotes. Inside, only the same mark closes the part, so the
        // other kind is ordinary text, and an unclosed quote keeps the rest unchanged.
        if (!quote.isNull()) {
            r += c;
            if (c == quote)
                quote = QChar();
        } else if (c == u'"' || c == u'\'') {
            quote = c;
            r += c;
        } else if (c != u' ') {
            r += rtl::upperCase(QString(c));
        }
    }
    return r;
}

QString ReplaceLookAlikes(const QString& text) {
    // The two tables are paired by index, so they must keep the same length and order.
    static const QString latin = u"ABCEHKMOPTX"_s;
    static const QString cyrillic = u"АВСЕНКМОРТХ"_s;
    QString r = text;
    for (QChar& c : r) {
        const qsizetype i = latin.indexOf(c);
        if (i >= 0)
            c = cyrillic[i];
    }
    return r;
}

QString CyrToLatin(const QString& text) {
    // Latin capitals for А to Я; lower case letters take the same.
    static const QString table = u"ABBGDEGZIJKLMHOPPCTYFXCHHHXXXEYA"_s;
    QString r = text;
    for (QChar& c : r) {
        const char16_t u = c.unicode();
        // The table holds 32 letters, one for each code from 0x0410 to 0x042F, so the difference
        // is a valid index. Ё and ё lie outside both ranges.
        if (u >= 0x0410 && u <= 0x042F)
            c = table[u - 0x0410];
        else if (u >= 0x0430 && u <= 0x044F)
            c = table[u - 0x0430];
    }
    return r;
}

// True for an empty text as well; a tab or line break counts as content.
bool IsBlank(const QString& text) {
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c == u' '; });
}

bool AllCharsInSet(const QString& text, const QString& charSet) {
    return std::all_of(text.begin(), text.end(), [&charSet](QChar c) { return charSet.contains(c); });
}

QString PassText(const QString& text) {
    return text;
}
