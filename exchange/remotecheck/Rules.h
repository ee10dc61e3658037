// The rules of the command grammar: from the start symbol $A every rule is a terminal followed by at most
// one non-terminal, so the dialogue is read one command word at a time. The derivation works on rule
// texts: the terminal prefix of a rule is what the dialogue has said so far, and expanding a rule puts
// each alternative of its non-terminal in its place.
#pragma once

#include "exchange/remotecheck/Alphabet.h"

#include <QStringList>

class TRules {
  public:
    // The dialogue's own rules.
    TRules();
    TRules(const QString& start, const QStringList& rules) : start_(start), rules_(rules) {}

    const QString& StartSymbol() const { return start_; }
    const QStringList& All() const { return rules_; }
    // The rules of one non-terminal, in table order.
    QStringList RulesOf(const QString& nonTerminal) const;
    // Every rule got by putting each alternative of the right side's non-terminals in their place;
    // empty for a right side without any.
    QStringList Expand(const QString& rule) const;
    // The right side up to its first non-terminal; the whole right side when it has none.
    QString TerminalPrefix(const QString& rule) const;

  private:
    QString start_;
    QStringList rules_;
    TNonTerminalAlphabet nonTerminals_;
};
