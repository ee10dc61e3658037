/*
 * Works on rule and history texts as plain strings, with no parsed form kept between calls. The
 * two side functions cut at the same first arrow, and MakeRule joins two sides again without
 * adding blanks. Symbol comparison is case-sensitive throughout, which keeps "$p" and "$P" apart.
 */
#include "exchange/remotecheck/RuleText.h"

#include "exchange/remotecheck/Alphabet.h"

namespace ruletext {

namespace {

const QString kArrow = QStringLiteral("->");

bool isLetter(QChar c) {
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

bool isDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

}  // namespace

QString LeftSide(const QString& rule) {
    const qsizetype arrow = rule.indexOf(kArrow);
    return (arrow < 0 ? rule : rule.left(arrow)).trimmed();
}

QString RightSide(const QString& rule) {
    const qsizetype arrow = rule.indexOf(kArrow);
    return arrow < 0 ? QString() : rule.mid(arrow + kArrow.size()).trimmed();
}

QString MakeRule(const QString& left, const QString& right) {
    return left + kArrow + right;
}

// "$p$P1" gives "$p" and "$P1": a symbol runs on through letters and digits and ends at the next
// "$" or any other character.
QStringList SymbolsOf(const QString& text) {
    QStringList symbols;
    QString rest = text.trimmed();
    for (;;) {
        const qsizetype dollar = rest.indexOf(u'$');
        if (dollar < 0)
            break;
        qsizetype end = dollar + 1;
        if (end < rest.size() && isLetter(rest[end])) {
            while (end < rest.size() && (isLetter(rest[end]) || isDigit(rest[end])))
                ++end;
            symbols.append(rest.mid(dollar, end - dollar));
        }
        // The cut is at least one character past the "$", even when no symbol was found there, so
        // the loop comes to an end.
        rest = rest.mid(end).trimmed();
    }
    return symbols;
}

bool BelongsTo(const QString& symbol, const TAlphabet& alphabet) {
    return alphabet.Symbols().contains(symbol, Qt::CaseSensitive);
}

QString ReplaceAll(const QString& text, const QString& from, const QString& to) {
    // An empty search text would match at every position without moving on, and the loop would not
    // end.
    if (from.isEmpty())
        return text;
    QString out;
    qsizetype pos = 0;
    for (;;) {
        const qsizetype at = text.indexOf(from, pos);
        if (at < 0)
            break;
        out += text.mid(pos, at - pos) + to;
        pos = at + from.size();
    }
    return out + text.mid(pos);
}

QStringList RemoveDuplicates(const QStringList& lines) {
    QStringList out;
    for (const QString& line : lines)
        if (!out.contains(line, Qt::CaseSensitive))
            out.append(line);
    return out;
}

}  // namespace ruletext
