/*
 * Works out what may follow a dialogue history by expanding the grammar's rules from the start
 * symbol, round by round. Rules with a prefix longer than the history give a next symbol or drop
 * out, the others are expanded again; the public method only adds its heading to errors raised on
 * the way.
 */
#include "exchange/remotecheck/Grammatic.h"

#include "exchange/remotecheck/RemoteCheckError.h"
#include "exchange/remotecheck/RuleText.h"

#include <exception>

using namespace ruletext;

std::optional<QStringList> TGrammatic::getNextSymbol(const QString& history) const {
    try {
        return nextSymbol(history);
    } catch (const rtl::Exception& e) {
        throw ERemoteCheck(
            QStringLiteral("Возникла ошибка в модуле: TGrammatic.getNextSymbol(). \r\nОшибка: ") +
            e.message());
    } catch (const std::exception& e) {
        throw ERemoteCheck(
            QStringLiteral("Возникла ошибка в модуле: TGrammatic.getNextSymbol(). \r\nОшибка: ") +
            QString::fromUtf8(e.what()));
    }
}

std::optional<QStringList> TGrammatic::nextSymbol(const QString& history) const {
    QStringList working = rules_.RulesOf(rules_.StartSymbol());
    if (working.isEmpty())
        throw ERemoteCheck(QStringLiteral("Нет ни одного правила вывода !!! "));
    QStringList found;
    // Every rule starts with a terminal, so each expansion lengthens every prefix: the rules fall away
    // once their prefix is longer than the history.
    for (;;) {
        QStringList staying;
        for (const QString& rule : working) {
            const QString prefix = rules_.TerminalPrefix(rule);
            // The rule has no non-terminal left and equals the history: the dialogue is complete,
            // even if other rules could go on.
            if (prefix == RightSide(rule) && prefix == history)
                return QStringList();
            if (history.isEmpty() || (prefix.startsWith(history) && prefix.size() > history.size())) {
                // With the history "ab" and the prefix "abc" the rest is "c", and its first symbol
                // is a candidate.
                const QStringList next = SymbolsOf(prefix.mid(history.size()));
                if (!next.isEmpty())
                    found.append(next.first());
            } else if (prefix.size() <= history.size()) {
                // Length alone decides here; a short prefix that does not match stays until it has
                // outgrown the history.
                staying.append(rule);
            }
        }
        if (staying.isEmpty())
            break;
        QStringList expanded;
        for (const QString& rule : staying)
            expanded += rules_.Expand(rule);
        working = RemoveDuplicates(expanded);
    }
    if (found.isEmpty())
        return std::nullopt;
    // Two rules may name the same next symbol, and the run treats more than one entry as an error.
    return RemoveDuplicates(found);
}
