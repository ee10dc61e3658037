// Text routines of the command grammar. A symbol is "$", a letter and any run of letters and digits;
// a rule is a left side, "->" and a right side; a history is symbols written one after another.
#pragma once

#include <QString>
#include <QStringList>

class TAlphabet;

namespace ruletext {

// The trimmed text before the first "->" (the whole text when there is none) and after it (empty).
QString LeftSide(const QString& rule);
QString RightSide(const QString& rule);
QString MakeRule(const QString& left, const QString& right);
// The symbols in order; a "$" not followed by a letter is passed over, other characters are ignored.
QStringList SymbolsOf(const QString& text);
bool BelongsTo(const QString& symbol, const TAlphabet& alphabet);
// Each occurrence replaced once, scanning on after it, so the replacement is not scanned again.
QString ReplaceAll(const QString& text, const QString& from, const QString& to);
// The first occurrence of each line stays.
QStringList RemoveDuplicates(const QStringList& lines);

}  // namespace ruletext
