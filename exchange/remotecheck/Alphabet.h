// The alphabets of the command grammar: the terminal symbols are the command words of both sides of the
// dialogue ($a CONNECT, $c READY, ...), the non-terminals their upper-case twins.
#pragma once

#include <QString>
#include <QStringList>

class TAlphabet {
  public:
    virtual ~TAlphabet() = default;
    virtual QStringList Symbols() const = 0;
};

class TTerminalAlphabet : public TAlphabet {
  public:
    TTerminalAlphabet();
    QStringList Symbols() const override;
    // ERemoteCheck "Несуществующий символ терминального алфавита: <symbol>".
    QString WordOf(const QString& symbol) const;
    // ERemoteCheck "Несуществующее слово терминального алфавита: <word>".
    QString SymbolOf(const QString& word) const;

  private:
    QStringList entries_;  // "symbol->word"
};

class TNonTerminalAlphabet : public TAlphabet {
  public:
    QStringList Symbols() const override;
};
