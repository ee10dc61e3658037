/*
 * Holds the grammar as a list of rule texts and derives further texts from it by string
 * replacement alone. Which symbols count as non-terminals is decided by the alphabet, not by the
 * left sides in the table. Expand goes one level down for each call, and TerminalPrefix reads off
 * the fixed beginning of a rule so derived. The rule list is not changed after construction.
 */
#include "exchange/remotecheck/Rules.h"

#include "exchange/remotecheck/RuleText.h"

#include <vector>

using namespace ruletext;

namespace {

// The "[" after the "$" keeps SymbolsOf from taking a marker for a symbol, and the closing "]"
// keeps marker 1 from being found inside marker 10.
QString marker(int k) {
    return QStringLiteral("$[") + QString::number(k) + u']';
}

}  // namespace

TRules::TRules()
    : start_(QStringLiteral("$A")), rules_{QStringLiteral("$A->$a$Z"),   QStringLiteral("$A->$a$B"),
                                           QStringLiteral("$A->$a$C"),   QStringLiteral("$B->$b$P"),
                                           QStringLiteral("$P->$p$P1"),  QStringLiteral("$P->$p$P2"),
                                           QStringLiteral("$P1->$p1$D"), QStringLiteral("$P2->$p2$E"),
                                           QStringLiteral("$C->$c$E"),   QStringLiteral("$D->$d$F"),
                                           QStringLiteral("$D->$d$G"),   QStringLiteral("$E->$e$F"),
                                           QStringLiteral("$E->$e$G"),   QStringLiteral("$E->$e$H"),
                                           QStringLiteral("$F->$f$M"),   QStringLiteral("$G->$g$N"),
                                           QStringLiteral("$N->$n$K"),   QStringLiteral("$H->$h$J"),
                                           QStringLiteral("$J->$j$H"),   QStringLiteral("$J->$j$F"),
                                           QStringLiteral("$J->$j$G"),   QStringLiteral("$K->$k$Z"),
                                           QStringLiteral("$M->$m$K"),   QStringLiteral("$Z->$z")} {}

QStringList TRules::RulesOf(const QString& nonTerminal) const {
    QStringList out;
    for (const QString& rule : rules_)
        if (LeftSide(rule) == nonTerminal)
            out.append(rule);
    return out;
}

// With "$B" a non-terminal, "$A->$a$b$B" gives "$a$b". A right side that begins with a
// non-terminal gives an empty text.
QString TRules::TerminalPrefix(const QString& rule) const {
    const QString right = RightSide(rule);
    for (const QString& symbol : SymbolsOf(right))
        if (BelongsTo(symbol, nonTerminals_))
            return right.left(right.indexOf(symbol));
    return right;
}

// For "$A->$a$B" the right side becomes "$a$[0]", the only rule of "$B" turns it into "$a$b$P",
// and the result is "$A->$a$b$P". The new "$P" stays as it is: only the symbols of the original
// right side have markers. This bound is needed because the table is recursive ("$H" leads to "$J"
// and back), so a full expansion would not end.
QStringList TRules::Expand(const QString& rule) const {
    const QString left = LeftSide(rule);
    QString right = RightSide(rule);
    // The non-terminals become numbered markers first, so that a right side put in for one of them is
    // not taken for the next.
    QStringList nonTerminals;
    for (const QString& symbol : SymbolsOf(right))
        if (BelongsTo(symbol, nonTerminals_) && !nonTerminals.contains(symbol))
            nonTerminals.append(symbol);
    for (int k = 0; k < nonTerminals.size(); ++k)
        right = ReplaceAll(right, nonTerminals[k], marker(k));

    QStringList working{MakeRule(left, right)};
    bool producedAny = false;
    // Each round replaces one marker per derived text, so a right side with two non-terminals
    // takes two rounds, and a last round that changes nothing ends the loop.
    for (;;) {
        QStringList next;
        bool produced = false;
        for (const QString& current : working) {
            const QString currentRight = RightSide(current);
            QStringList made;
            for (int k = 0; k < nonTerminals.size(); ++k) {
                if (!currentRight.contains(marker(k)))
                    continue;
                for (const QString& alternative : RulesOf(nonTerminals[k]))
                    made.append(MakeRule(left, ReplaceAll(currentRight, marker(k), RightSide(alternative))));
            }
            if (made.isEmpty())
                next.append(current);
            else
                produced = true;
            next += made;
        }
        if (!produced)
            break;
        producedAny = true;
        working = next;
    }
    // With several non-terminals the same text is reached by replacing them in a different order,
    // hence the removal of duplicates.
    return producedAny ? RemoveDuplicates(working) : QStringList();
}
