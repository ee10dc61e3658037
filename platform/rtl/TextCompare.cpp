/*
 * Changes letter case and compares texts, character by character and without keeping state. The
 * string case routines hand a map for one character to a shared template. The dictionary
 * comparisons turn each pair of characters into sort keys, built with the same case maps, and let
 * the first difference in class or letter decide. The remaining comparisons go by character code
 * alone.
 */
#include "platform/rtl/TextCompare.h"

namespace rtl {

namespace {

char16_t latinUpper(char16_t c) {
    return c >= u'a' && c <= u'z' ? char16_t(c - 32) : c;
}
char16_t latinLower(char16_t c) {
    return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c;
}

// A text the map leaves as it is comes back shared, without a copy: field names are mostly upper case.
template <typename Map>
QString mapChars(const QString& s, Map map) {
    const qsizetype n = s.size();
    qsizetype i = 0;
    while (i < n && map(s[i].unicode()) == s[i].unicode())
        ++i;
    if (i == n)
        return s;
    // The non-const data() detaches r from s, so the caller's text stays as it was. The loop goes
    // on from i because everything before it maps to itself: for "ABc" in upperCase it starts at
    // index 2.
    QString r = s;
    QChar* out = r.data();
    for (; i < n; ++i)
        out[i] = QChar(map(out[i].unicode()));
    return r;
}

// One character's place in dictionary order: class, then letter, then accent (Ё after Е), then case.
struct SortKey {
    int cls;
    char16_t base;
    int accent;
    int upper;
};

SortKey sortKey(char16_t c) {
    const char16_t up = ansiUpperChar(QChar(c)).unicode();
    // Only a character with a separate lower-case form counts as upper: "Я" gives 1, while "я" and
    // "+" give 0.
    const int upper = (up == c && ansiLowerChar(QChar(c)).unicode() != c) ? 1 : 0;
    if (c >= u'0' && c <= u'9')
        return {1, c, 0, 0};
    if (up >= u'A' && up <= u'Z')
        return {2, up, 0, upper};
    // By code Ё (U+0401) would come before А (U+0410). Taking Е as its base and 1 as its accent
    // puts it right after Е.
    if (up == u'Ё')
        return {3, u'Е', 1, upper};
    if (up >= 0x0400 && up <= 0x04FF)
        return {3, up, 0, upper};
    if (c < 0x0400)
        return {0, c, 0, 0};
    return {4, up, 0, upper};
}

int ansiCompare(const QString& a, const QString& b, bool caseSensitive) {
    const qsizetype n = std::min(a.size(), b.size());
    int accentDiff = 0, caseDiff = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const SortKey ka = sortKey(a[i].unicode()), kb = sortKey(b[i].unicode());
        if (ka.cls != kb.cls)
            return ka.cls < kb.cls ? -1 : 1;
        if (ka.base != kb.base)
            return ka.base < kb.base ? -1 : 1;
        // Accent and case are only noted, at their first difference, since a later letter
        // outweighs them: "ёж" against "ель" notes 1 for the accent, then Ж before Л returns -1.
        if (!accentDiff && ka.accent != kb.accent)
            accentDiff = ka.accent < kb.accent ? -1 : 1;
        if (!caseDiff && ka.upper != kb.upper)
            caseDiff = ka.upper < kb.upper ? -1 : 1;
    }
    // Length outranks accent and case, so "ё" comes before "еж".
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    if (accentDiff)
        return accentDiff;
    return caseSensitive ? caseDiff : 0;
}

int sign(int v) {
    return v < 0 ? -1 : v > 0 ? 1 : 0;
}

}  // namespace

QChar ansiUpperChar(QChar ch) {
    const char16_t c = ch.unicode();
    if (c < 0x80)
        return QChar(latinUpper(c));
    if (c >= 0x0430 && c <= 0x044F)
        return QChar(char16_t(c - 0x20));
    // Here the capitals lie 0x50 lower, not 0x20 as for а to я: ё (0x0451) becomes Ё (0x0401).
    if (c >= 0x0450 && c <= 0x045F)
        return QChar(char16_t(c - 0x50));
    if (c == 0x0491)
        return QChar(char16_t(0x0490));
    return ch;
}

QChar ansiLowerChar(QChar ch) {
    const char16_t c = ch.unicode();
    if (c < 0x80)
        return QChar(latinLower(c));
    if (c >= 0x0410 && c <= 0x042F)
        return QChar(char16_t(c + 0x20));
    if (c >= 0x0400 && c <= 0x040F)
        return QChar(char16_t(c + 0x50));
    if (c == 0x0490)
        return QChar(char16_t(0x0491));
    return ch;
}

QString upperCase(const QString& s) {
    return mapChars(s, [](char16_t c) { return latinUpper(c); });  // a closure the loop takes inline
}
QString lowerCase(const QString& s) {
    return mapChars(s, [](char16_t c) { return latinLower(c); });
}
QString ansiUpperCase(const QString& s) {
    return mapChars(s, [](char16_t c) { return ansiUpperChar(QChar(c)).unicode(); });
}
QString ansiLowerCase(const QString& s) {
    return mapChars(s, [](char16_t c) { return ansiLowerChar(QChar(c)).unicode(); });
}

int compareStr(const QString& a, const QString& b) {
    return sign(QString::compare(a, b, Qt::CaseSensitive));
}

int compareText(const QString& a, const QString& b) {
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        // Folding upwards decides where letters stand against the signs between "Z" and "a": "a"
        // comes before "_" here (0x41 against 0x5F), but after it in compareStr.
        const char16_t ca = latinUpper(a[i].unicode()), cb = latinUpper(b[i].unicode());
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : a.size() < b.size() ? -1 : 1;
}

bool sameText(const QString& a, const QString& b) {
    return a.size() == b.size() && compareText(a, b) == 0;
}

int ansiCompareStr(const QString& a, const QString& b) {
    return ansiCompare(a, b, true);
}

int ansiCompareText(const QString& a, const QString& b) {
    return ansiCompare(a, b, false);
}

bool ansiSameText(const QString& a, const QString& b) {
    return a.size() == b.size() && ansiCompareText(a, b) == 0;
}

}  // namespace rtl
