// The command grammar of the remote check dialogue: before every step the history of the dialogue (the
// symbols said so far) is matched against the rules' terminal prefixes, expanding the rules until every
// one is longer than the history, and the symbols that may follow are collected.
#pragma once

#include "exchange/remotecheck/Alphabet.h"
#include "exchange/remotecheck/Rules.h"

#include <QStringList>

#include <optional>

class TGrammatic {
  public:
    TGrammatic() = default;
    explicit TGrammatic(TRules rules) : rules_(std::move(rules)) {}

    const TTerminalAlphabet& Terminals() const { return terminals_; }
    const TNonTerminalAlphabet& NonTerminals() const { return nonTerminals_; }
    const TRules& Rules() const { return rules_; }

    // The terminals that may follow the history; an empty list when the history is a complete dialogue;
    // none when nothing can follow. A failure inside is raised as ERemoteCheck "Возникла ошибка в
    // модуле: TGrammatic.getNextSymbol(). " CR LF "Ошибка: " and its message.
    std::optional<QStringList> getNextSymbol(const QString& history) const;

  private:
    std::optional<QStringList> nextSymbol(const QString& history) const;

    TTerminalAlphabet terminals_;
    TNonTerminalAlphabet nonTerminals_;
    TRules rules_;
};
