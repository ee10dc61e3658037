/*
 * Trims, cuts, replaces and re-encodes text, leaving the argument as it was. The public trims all
 * end in the two local helpers, and AddBackslash trims through them before it looks at the last
 * character. The code-page routines on QString lead the text through bytes, encoding it in one
 * page and decoding it in the other.
 */
#include "core/text/PathText.h"

#include "platform/win/CodePage.h"
#include "platform/win/TextCodec.h"

namespace {

QString trimLeftOf(const QString& s, QChar c) {
    qsizetype i = 0;
    while (i < s.size() && s[i] == c)
        ++i;
    return s.mid(i);
}

QString trimRightOf(const QString& s, QChar c) {
    qsizetype n = s.size();
    while (n > 0 && s[n - 1] == c)
        --n;
    return s.left(n);
}

}  // namespace

QString AddBackslash(const QString& path) {
    QString p = TrimSpaces(path);
    if (!p.isEmpty() && !p.endsWith(u'\\') && !p.endsWith(u'/'))
        p += u'\\';
    return p;
}

// A blank folder adds no separator, so the name comes back alone; the name itself is not trimmed.
QString JoinPath(const QString& folder, const QString& name) {
    return AddBackslash(folder) + name;
}

QString TrimSpaces(const QString& text) {
    return TrimChar(text, u' ');
}
QString TrimLeftSpaces(const QString& text) {
    return trimLeftOf(text, u' ');
}
QString TrimRightSpaces(const QString& text) {
    return trimRightOf(text, u' ');
}
QString TrimChar(const QString& text, QChar ch) {
    return trimLeftOf(trimRightOf(text, ch), ch);
}
QString TrimLeftChar(const QString& text, QChar ch) {
    return trimLeftOf(text, ch);
}
QString TrimRightChar(const QString& text, QChar ch) {
    return trimRightOf(text, ch);
}

// QString::left takes a negative length as the whole text, hence the test.
QString LeftStr(const QString& text, int n) {
    return n <= 0 ? QString() : text.left(n);
}

QString RightStr(const QString& text, int n) {
    return n <= 0 ? QString() : text.right(n);
}

QString ReplaceText(const QString& text, const QString& oldText, const QString& newText, int count) {
    // An empty oldText would be found at from again and again without moving it, so with count -1
    // the loop would not end.
    if (oldText == newText || oldText.isEmpty() || count == 0)
        return text;
    QString result;
    qsizetype from = 0;
    int done = 0;
    while (count < 0 || done < count) {
        qsizetype at = text.indexOf(oldText, from);
        if (at < 0)
            break;
        result += QStringView(text).mid(from, at - from);
        result += newText;
        from = at + oldText.size();
        ++done;
    }
    result += QStringView(text).mid(from);
    return result;
}

QString ReplaceCharsBy(const QString& text, const QString& charSet, const QString& newText, int count) {
    QString result;
    int done = 0;
    qsizetype i = 0;
    for (; i < text.size(); ++i) {
        // Tested before each character and with >, so count 1 lets two replacements through:
        // a-b-c-d with "-" removed gives abc-d.
        if (count >= 0 && done > count)
            break;
        if (charSet.contains(text[i])) {
            result += newText;
            ++done;
        } else {
            result += text[i];
        }
    }
    result += QStringView(text).mid(i);
    return result;
}

// Ђ is byte 0x80 in 1251, and 0x80 in 866 is А, so Ђ becomes А.
QString OemToAnsiStr(const QString& text) {
    return win::toQString(win::fromQString(text, win::CodePage::Cp1251), win::CodePage::Cp866);
}

QString AnsiToOemStr(const QString& text) {
    return win::toQString(win::fromQString(text, win::CodePage::Cp866), win::CodePage::Cp1251);
}

std::string OemToAnsiBytes(std::string_view bytes) {
    return win::recode(bytes, win::CodePage::Cp866, win::CodePage::Cp1251);
}

std::string AnsiToOemBytes(std::string_view bytes) {
    return win::recode(bytes, win::CodePage::Cp1251, win::CodePage::Cp866);
}
