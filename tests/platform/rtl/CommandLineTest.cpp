/*
 * Checks how a command line is cut into arguments.
 */
#include "platform/rtl/CommandLine.h"

#include <gtest/gtest.h>

// Quotes are dropped and join what touches them; an empty pair still gives an argument, and an
// unclosed quote runs to the end.
TEST(CommandLine, BlanksSeparateAndDoubleQuotesGroup) {
    const struct {
        const char* line;
        QStringList args;
    } cases[] = {
        {"viewer -skin x.ini", {"viewer", "-skin", "x.ini"}},
        {"  a\t b  ", {"a", "b"}},
        {"\"my doc.ppd\" x", {"my doc.ppd", "x"}},
        {"a\"b c\"d", {"ab cd"}},
        {"\"\" x", {"", "x"}},
        {"\"open", {"open"}},
        {"", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(rtl::splitCommandLine(QString::fromUtf8(c.line)), c.args) << c.line;
}
