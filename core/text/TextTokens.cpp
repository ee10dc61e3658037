/*
 * Takes delimited texts apart, matches them against lists and joins parts again. CutToken and
 * CutTokenBySet share cutAt, which shortens the caller's text with each token; NextToken,
 * TokenCount and SplitToList repeat CutToken until nothing is left, the last two on a copy. The
 * list lookups instead wrap both list and item in delimiters and search for the whole. Joining
 * goes the other way, with AppendPart adding one part at a time for JoinParts.
 */
#include "core/text/TextTokens.h"

#include "core/text/PathText.h"
#include "core/text/TextEdit.h"
#include "platform/rtl/TextCompare.h"

using namespace Qt::Literals::StringLiterals;

QString ExtractDelimitedField(const QString& text, int n, const QString& delimiter) {
    if (n <= 0)
        return QString();
    // Only the delimiter's first character counts. An empty delimiter makes the whole text field
    // 1.
    const QChar d = delimiter.isEmpty() ? QChar() : rtl::ansiUpperChar(delimiter[0]);
    int field = 1;
    qsizetype start = 0;
    // The loop runs one step past the last character so that the end of the text closes the last
    // field. In 'AxBXc' with delimiter 'x', field 2 starts at index 2 and ends at 3, giving 'B'.
    for (qsizetype i = 0; i <= text.size(); ++i) {
        const bool end = i == text.size();
        if (end || (!delimiter.isEmpty() && rtl::ansiUpperChar(text[i]) == d)) {
            if (field == n)
                return text.mid(start, i - start);
            if (end)
                break;
            ++field;
            start = i + 1;
        }
    }
    return QString();
}

namespace {

// The token before the first character that ends it; text keeps the rest after that character.
template <typename Ends>
QString cutAt(QString& text, bool skipLeading, Ends ends) {
    if (skipLeading) {
        qsizetype i = 0;
        while (i < text.size() && ends(text[i]))
            ++i;
        text.remove(0, i);
    }
    // A delimiter at the very end leaves text empty, so no empty last token follows: 'a;b;' gives
    // 'a' and 'b'. Without skipLeading 'a;;b' gives 'a', an empty token and 'b'; with it, only 'a'
    // and 'b'.
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (ends(text[i])) {
            const QString token = text.left(i);
            text.remove(0, i + 1);
            return token;
        }
    }
    QString token;
    // Swapping with the empty token hands over the rest and empties text in one step, which is
    // what ends the callers' loops.
    token.swap(text);
    return token;
}

}  // namespace

QString CutToken(QString& text, QChar delimiter, bool skipLeading) {
    return cutAt(text, skipLeading, [delimiter](QChar c) { return c == delimiter; });
}

bool NextToken(QString& text, QString& token, QChar delimiter, bool skipLeading) {
    // The end is told by the result, not by the token, since an empty token is valid between two
    // delimiters.
    if (text.isEmpty())
        return false;
    token = CutToken(text, delimiter, skipLeading);
    return true;
}

bool NextTokenStr(QString& text, QString& token, const QString& delimiter, bool skipLeading) {
    if (text.isEmpty())
        return false;
    // Every text starts with an empty delimiter and removing it takes nothing away, so the
    // skipping loop below would never end.
    if (delimiter.isEmpty()) {
        token.clear();
        token.swap(text);
        return true;
    }
    if (skipLeading)
        while (text.startsWith(delimiter))
            text.remove(0, delimiter.size());
    const qsizetype p = text.indexOf(delimiter);
    if (p < 0) {
        token.clear();
        token.swap(text);
    } else {
        token = text.left(p);
        text.remove(0, p + delimiter.size());
    }
    return true;
}

QString CutTokenBySet(QString& text, const QString& charSet, bool skipLeading) {
    return cutAt(text, skipLeading, [&charSet](QChar c) { return charSet.contains(c); });
}

int TokenCount(const QString& text, QChar delimiter, bool skipLeading) {
    QString rest = text;
    int count = 0;
    // Each cut removes at least one character or empties rest, so the loop ends. With skipLeading,
    // 'a;;' still counts 2: the leftover ';' is skipped and yields an empty token.
    while (!rest.isEmpty()) {
        CutToken(rest, delimiter, skipLeading);
        ++count;
    }
    return count;
}

void SplitToList(const QString& text, QChar delimiter, rtl::StringList& list, bool skipLeading) {
    list.clear();
    QString rest = text;
    while (!rest.isEmpty())
        list.add(CutToken(rest, delimiter, skipLeading));
}

bool InDelimitedList(const QString& name, const QString& list, QChar delimiter, bool ignoreCase) {
    if (list.isEmpty())
        return false;
    QString l = list;
    // Delimiters on both sides make only whole items match: 'AB' is not found in ';ABC;D;'.
    if (!l.startsWith(delimiter))
        l.prepend(delimiter);
    if (!l.endsWith(delimiter))
        l.append(delimiter);
    QString sought = delimiter + name + delimiter;
    if (ignoreCase) {
        l = rtl::ansiUpperCase(l);
        sought = rtl::ansiUpperCase(sought);
    }
    return l.contains(sought);
}

int DelimitedIndexOf(const QString& item, const QString& list, QChar delimiter) {
    const QString l = delimiter + list + delimiter;
    const qsizetype p = l.indexOf(delimiter + item + delimiter);
    if (p < 0)
        return 0;
    // The delimiters up to and including the one before the item give its ordinal. For 'b' in
    // 'a;b;c' the match in ';a;b;c;' is at 2, and the first 3 characters hold 2 delimiters.
    return int(l.left(p + 1).count(delimiter));
}

QString SplitAtDelimiter(const QString& text, bool fromEnd, QChar delimiter) {
    if (fromEnd) {
        // Without this trim the last delimiter found could be the closing one, and the whole text
        // would come back.
        const QString t = TrimRightChar(text, delimiter);
        const qsizetype p = t.lastIndexOf(delimiter);
        return p < 0 ? t : t.left(p + 1);
    }
    const QString t = TrimLeftChar(text, delimiter);
    const qsizetype p = t.indexOf(delimiter);
    return p < 0 ? t : t.mid(p);
}

bool MatchPrefixList(const QString& text, const QString& list, int& count, QChar itemSeparator,
                     QChar exceptionSeparator, QChar wildcard) {
    const QStringList items = list.split(itemSeparator);
    for (qsizetype k = 0; k < items.size(); ++k) {
        QStringList parts = items[k].split(exceptionSeparator);
        QString prefix = parts.takeFirst();
        // Every text starts with an empty prefix, so such an item would match everything. It still
        // counts in the ordinals.
        if (prefix.isEmpty())
            continue;
        if (!wildcard.isNull()) {
            // Wildcards are filled in from the text itself: with '?', 'A?C' against 'ABCD' becomes
            // 'ABC'. Exceptions are compared literally, without wildcards.
            for (qsizetype i = 0; i < prefix.size() && i < text.size(); ++i)
                if (prefix[i] == wildcard)
                    prefix[i] = text[i];
        }
        if (!text.startsWith(prefix))
            continue;
        const bool excepted = std::any_of(parts.begin(), parts.end(), [&text](const QString& e) {
            return !e.isEmpty() && text.startsWith(e);
        });
        // An exception rules out only its own item; later items may still match. For 'AB;CD|CDE',
        // 'CDE1' fails at item 2 and 'CDX' sets count to 2. Without a match count keeps its old
        // value.
        if (excepted)
            continue;
        count = int(k + 1);
        return true;
    }
    return false;
}

bool MatchesPrefixList(const QString& text, const QString& list, QChar itemSeparator,
                       QChar exceptionSeparator, QChar wildcard) {
    int count = 0;
    return MatchPrefixList(text, list, count, itemSeparator, exceptionSeparator, wildcard);
}

QString JoinConditions(const rtl::StringList& list, const QString& op, bool onlyWithObject) {
    if (list.isEmpty())
        return QString();
    if (list.count() == 1)
        return !onlyWithObject || list.object(0) ? list.at(0) : QString();
    QString r;
    for (int i = 0; i < list.count(); ++i) {
        if (IsBlank(list.at(i)) || (onlyWithObject && !list.object(i)))
            continue;
        if (!r.isEmpty())
            r += u' ' + op + u' ';
        // The parentheses keep an operator inside one condition from binding across the joined
        // ones.
        r += u'(' + list.at(i) + u')';
    }
    return r;
}

QString AppendPart(const QString& text, const QString& part, const QString& separator) {
    QString p = TrimSpaces(part);
    if (p.isEmpty())
        return text;
    // An empty separator counts as blank and must not get into these loops, as it would match
    // forever without shortening the part.
    if (!IsBlank(separator)) {
        while (p.size() > separator.size() && p.startsWith(separator))
            p = TrimLeftSpaces(p.mid(separator.size()));
        while (p.size() > separator.size() && p.endsWith(separator))
            p = TrimRightSpaces(p.left(p.size() - separator.size()));
    }
    if (p.isEmpty())
        return text;
    QString r = TrimRightSpaces(text);
    // The first part gets no separator, so JoinParts can start from an empty text.
    if (!r.isEmpty())
        r += separator;
    return r + p;
}

QString JoinParts(const QString& text, const QStringList& parts, const QString& separator) {
    QString r = text;
    for (const QString& part : parts)
        r = AppendPart(r, part, separator);
    return r;
}

std::unique_ptr<rtl::StringList> MakeStringList(const QStringList& texts) {
    return std::make_unique<rtl::StringList>(texts);
}

int VarIndexOf(const QVariantList& values, const QVariant& value) {
    for (qsizetype i = 0; i < values.size(); ++i)
        if (values[i].metaType() == value.metaType() && values[i] == value)
            return int(i);
    return -1;
}
