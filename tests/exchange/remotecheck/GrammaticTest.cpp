/*
 * Checks the grammar that tells which commands may come next in an exchange. Commands are written
 * as symbols such as $z for DISCONNECT, and the history of an exchange is those symbols in a row.
 * TGrammatic answers from the rules, which expand step by step into rows of terminal symbols. The
 * alphabets translate symbols into command words and tell the terminals from the non-terminals.
 */
#include "exchange/remotecheck/Grammatic.h"
#include "exchange/remotecheck/RemoteCheckError.h"
#include "exchange/remotecheck/RuleText.h"

#include <gtest/gtest.h>

namespace {

// Keeps two answers apart: "[]" is a list with nothing in it, "none" is no list at all.
std::string showSymbols(const std::optional<QStringList>& symbols) {
    return symbols ? symbols->join(u' ').prepend(u'[').append(u']').toStdString() : std::string("none");
}

// Gives the message of the ERemoteCheck that f throws, or an empty text when it throws nothing.
// Other exceptions pass through and fail the test.
template <typename F>
QString failure(F f) {
    try {
        f();
    } catch (const ERemoteCheck& e) {
        return e.message();
    }
    return {};
}

}  // namespace

TEST(Grammatic, GivesTheSymbolsThatMayFollowAHistory) {
    struct Case {
        const char* history;
        const char* next;  // "none" when nothing can follow
    };
    // The rows with "[]" all end in $z, the end of an exchange; those with "none" hold a symbol
    // where the rules do not allow it. The pair $h$j may repeat before $f, so after $a$c$e$h$j$h
    // the only way on is $j again.
    const Case cases[] = {
        {"", "[$a]"},
        {"$a$c", "[$e]"},
        {"$a$b", "[$p]"},
        {"$a$b$p", "[$p1 $p2]"},
        {"$a$b$p$p1", "[$d]"},
        {"$a$b$p$p2", "[$e]"},
        {"$a$c$e$h", "[$j]"},
        {"$a$c$e$h$j$h", "[$j]"},
        {"$a$c$e$h$j$f", "[$m]"},
        {"$a$c$e$g", "[$n]"},
        {"$a$c$e$f$m", "[$k]"},
        {"$a$b$p$p1$d$h", "none"},
        {"$a$z", "[]"},
        {"$a$c$e$g$n$k$z", "[]"},
        {"$a$c$e$h$j$h$j$h$j$h$j$h$j$f$m$k$z", "[]"},
        {"$a$c$e$h$j$f$m$k", "[$z]"},
        {"$x", "none"},
    };
    const TGrammatic grammar;
    for (const Case& c : cases)
        EXPECT_EQ(showSymbols(grammar.getNextSymbol(QString::fromLatin1(c.history))), c.next) << c.history;
}

TEST(Grammatic, AFailureInsideIsWrappedWithTheModuleName) {
    // A start symbol without a single rule makes the search itself fail. The wrapped text has to
    // keep the original message after the module's name.
    const TGrammatic noRules(TRules(QStringLiteral("$A"), {}));
    EXPECT_EQ(failure([&] { noRules.getNextSymbol(QString()); }).toStdString(),
              QStringLiteral(
                  "Возникла ошибка в модуле: TGrammatic.getNextSymbol(). \r\nОшибка: Нет ни одного правила "
                  "вывода !!! ")
                  .toStdString());
}

TEST(Alphabet, TranslatesSymbolsAndWordsAndNamesWhatItLacks) {
    const TTerminalAlphabet terminals;
    EXPECT_EQ(terminals.Symbols().size(), 16);
    EXPECT_EQ(terminals.WordOf(QStringLiteral("$p1")), QStringLiteral("BEFORE_SHOW"));
    EXPECT_EQ(terminals.SymbolOf(QStringLiteral("DISCONNECT")), QStringLiteral("$z"));
    EXPECT_EQ(failure([&] { terminals.WordOf(QStringLiteral("$q")); }),
              QStringLiteral("Несуществующий символ терминального алфавита: $q"));
    // Words are matched with their case, so the lower-case form is refused.
    EXPECT_EQ(failure([&] { terminals.SymbolOf(QStringLiteral("connect")); }),
              QStringLiteral("Несуществующее слово терминального алфавита: connect"));
    EXPECT_EQ(TNonTerminalAlphabet().Symbols().size(), 16);
}

TEST(Rules, ExpandAndTerminalPrefix) {
    const TRules rules;
    EXPECT_EQ(rules.All().size(), 24);
    // The non-terminal on the right is replaced by the right side of each of its rules, one result
    // for each: $E has three rules and gives three lines. With no non-terminal left, as in $a$z,
    // the list is empty.
    EXPECT_EQ(rules.Expand(QStringLiteral("$A->$a$B")), QStringList({"$A->$a$b$P"}));
    EXPECT_EQ(rules.Expand(QStringLiteral("$A->$a$C")), QStringList({"$A->$a$c$E"}));
    EXPECT_EQ(rules.Expand(QStringLiteral("$X->$a$c$E")),
              QStringList({"$X->$a$c$e$F", "$X->$a$c$e$G", "$X->$a$c$e$H"}));
    EXPECT_EQ(rules.Expand(QStringLiteral("$A->$a$z")), QStringList());
    // The prefix stops before the first non-terminal. $p and $P1 differ in case, and that is what
    // separates the two alphabets.
    EXPECT_EQ(rules.TerminalPrefix(QStringLiteral("$A->$a$b$p$P1")), QStringLiteral("$a$b$p"));
    EXPECT_EQ(rules.TerminalPrefix(QStringLiteral("$Z->$z")), QStringLiteral("$z"));
    EXPECT_EQ(rules.RulesOf(QStringLiteral("$P")), QStringList({"$P->$p$P1", "$P->$p$P2"}));
}

TEST(RuleText, SymbolsSidesAndReplacing) {
    using namespace ruletext;
    // A symbol needs a letter after the dollar sign, so "$1" and the lone "$" are skipped.
    EXPECT_EQ(SymbolsOf(QStringLiteral("$a$1$p1 x $P2$ $")), QStringList({"$a", "$p1", "$P2"}));
    EXPECT_EQ(LeftSide(QStringLiteral(" $A -> $a$Z ")), QStringLiteral("$A"));
    EXPECT_EQ(RightSide(QStringLiteral(" $A -> $a$Z ")), QStringLiteral("$a$Z"));
    EXPECT_EQ(MakeRule(QStringLiteral("$A"), QStringLiteral("$a")), QStringLiteral("$A->$a"));
    // The inserted text is not searched again, otherwise replacing X by XX would never end.
    EXPECT_EQ(ReplaceAll(QStringLiteral("aXbX"), QStringLiteral("X"), QStringLiteral("XX")),
              QStringLiteral("aXXbXX"));
    // The first occurrence keeps its place; nothing is sorted.
    EXPECT_EQ(RemoveDuplicates({"b", "a", "b", "c", "a"}), QStringList({"b", "a", "c"}));
    EXPECT_TRUE(BelongsTo(QStringLiteral("$P1"), TNonTerminalAlphabet()));
    EXPECT_FALSE(BelongsTo(QStringLiteral("$p1"), TNonTerminalAlphabet()));
}
