// Cutting delimited texts into fields and tokens (reference codes, lists of names, structure
// descriptions), matching texts against prefix lists, and joining parts and xBase conditions. Positions
// are 1-based; a "cut" text argument is changed in place.
#pragma once

#include "platform/rtl/StringList.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

// Field n (from 1) of a text whose fields are separated by the delimiter, compared without regard to
// case; empty for n <= 0 or beyond the last field.
QString ExtractDelimitedField(const QString& text, int n, const QString& delimiter);
// The part before the first delimiter; text keeps what follows it. With skipLeading, leading delimiters
// go first. Without a delimiter the whole text is the token and text becomes empty.
QString CutToken(QString& text, QChar delimiter, bool skipLeading);
// False, leaving token as it was, when text is empty; otherwise CutToken.
bool NextToken(QString& text, QString& token, QChar delimiter, bool skipLeading);
bool NextTokenStr(QString& text, QString& token, const QString& delimiter, bool skipLeading);
// As CutToken, any character of charSet ending the token.
QString CutTokenBySet(QString& text, const QString& charSet, bool skipLeading);
// How many tokens CutToken takes before the text is empty.
int TokenCount(const QString& text, QChar delimiter, bool skipLeading);
// Clears the list and adds every token of the text.
void SplitToList(const QString& text, QChar delimiter, rtl::StringList& list, bool skipLeading);
// Whether delimiter + name + delimiter occurs in the list text with delimiters added at its ends.
bool InDelimitedList(const QString& name, const QString& list, QChar delimiter, bool ignoreCase);
// The ordinal of item in the list written with the delimiter before every item and after the last; 0
// when absent.
int DelimitedIndexOf(const QString& item, const QString& list, QChar delimiter);
// From the end: 'a/b/c/' gives 'a/b/'; from the start: 'x.y.z' gives '.y.z'.
QString SplitAtDelimiter(const QString& text, bool fromEnd, QChar delimiter);

// Whether the text begins with one of the list's prefixes and none of that item's exceptions
// ('AB;CD|CDE|CDF'); count gets the ordinal of the item that matched. A wildcard (not the null
// character) in a prefix stands for the text's character at its place.
bool MatchPrefixList(const QString& text, const QString& list, int& count, QChar itemSeparator,
                     QChar exceptionSeparator, QChar wildcard);
bool MatchesPrefixList(const QString& text, const QString& list, QChar itemSeparator,
                       QChar exceptionSeparator, QChar wildcard);

// The non-blank items in parentheses joined by the operator: '(a) .and. (b)'; a single item as it is.
// With onlyWithObject only items that carry an object count.
QString JoinConditions(const rtl::StringList& list, const QString& op = QStringLiteral(".and."),
                       bool onlyWithObject = false);
// Appends the trimmed part after the separator, with no double separators and nothing for an empty part.
QString AppendPart(const QString& text, const QString& part, const QString& separator);
QString JoinParts(const QString& text, const QStringList& parts, const QString& separator);
std::unique_ptr<rtl::StringList> MakeStringList(const QStringList& texts);
// The first element of the same type as value and equal to it; -1 when none.
int VarIndexOf(const QVariantList& values, const QVariant& value);
