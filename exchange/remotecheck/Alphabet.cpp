/*
 * Holds the grammar's symbols as fixed lists. Each terminal pair is one text that the lookups
 * split on the spot with LeftSide and RightSide, searching from the first entry on and raising an
 * error when none fits.
 */
#include "exchange/remotecheck/Alphabet.h"

#include "exchange/remotecheck/RemoteCheckError.h"
#include "exchange/remotecheck/RuleText.h"

using namespace ruletext;

// No symbol and no word occurs twice. The lookups take the first match, so a repeated one would
// hide the later entry.
TTerminalAlphabet::TTerminalAlphabet()
    : entries_{QStringLiteral("$a->CONNECT"),        QStringLiteral("$b->CAN_SHOW"),
               QStringLiteral("$c->READY"),          QStringLiteral("$d->SHOW"),
               QStringLiteral("$e->CHECK"),          QStringLiteral("$f->RESULT"),
               QStringLiteral("$g->NO_RESULT"),      QStringLiteral("$h->CHECKING"),
               QStringLiteral("$j->REQUEST"),        QStringLiteral("$k->END"),
               QStringLiteral("$m->PREPARE_RESULT"), QStringLiteral("$n->PREPARE_NO_RESULT"),
               QStringLiteral("$p->SELECT_MODE"),    QStringLiteral("$p1->BEFORE_SHOW"),
               QStringLiteral("$p2->BEFORE_CHECK"),  QStringLiteral("$z->DISCONNECT")} {}

QStringList TTerminalAlphabet::Symbols() const {
    QStringList out;
    for (const QString& entry : entries_)
        out.append(LeftSide(entry));
    return out;
}

// Whole symbols are compared, case included: "$p1" gives "BEFORE_SHOW" and not the word of "$p",
// and "$A" raises.
QString TTerminalAlphabet::WordOf(const QString& symbol) const {
    for (const QString& entry : entries_)
        if (LeftSide(entry) == symbol)
            return RightSide(entry);
    throw ERemoteCheck(QStringLiteral("Несуществующий символ терминального алфавита: ") + symbol);
}

// The word must be equal as a whole, so "SHOW" gives "$d" although "CAN_SHOW" stands earlier in
// the list.
QString TTerminalAlphabet::SymbolOf(const QString& word) const {
    for (const QString& entry : entries_)
        if (RightSide(entry) == word)
            return LeftSide(entry);
    throw ERemoteCheck(QStringLiteral("Несуществующее слово терминального алфавита: ") + word);
}

// Keeps the order of the terminal entries, so equal positions in the two lists hold twins.
QStringList TNonTerminalAlphabet::Symbols() const {
    return {QStringLiteral("$A"), QStringLiteral("$B"),  QStringLiteral("$C"),  QStringLiteral("$D"),
            QStringLiteral("$E"), QStringLiteral("$F"),  QStringLiteral("$G"),  QStringLiteral("$H"),
            QStringLiteral("$J"), QStringLiteral("$K"),  QStringLiteral("$M"),  QStringLiteral("$N"),
            QStringLiteral("$P"), QStringLiteral("$P1"), QStringLiteral("$P2"), QStringLiteral("$Z")};
}
