/*
 * Checks how &1, &2 and the like in a message text are replaced by the bar-separated arguments, in
 * Unicode and in CP866 text.
 */
#include "exchange/checkerrors/ErrorMessages.h"

#include "platform/rtl/Exceptions.h"

#include <gtest/gtest.h>

namespace {

TEST(ExpandArguments, PlaceholdersTakeTheTrimmedArguments) {
    struct Case {
        QString text, arguments, expected;
    };
    // An inserted argument is not scanned again: "&1&2" with "&2|z" gives "&2z", not "zz".
    const Case cases[] = {
        {"Графа &1 вместо &2", "10|20", "Графа 10 вместо 20"},
        {"Значение &1", " 10 | 20 ", "Значение 10"},
        {"нет &3, есть &1", "10|20", "нет , есть 10"},
        {"&3&1", "10|20", "10"},
        {"&2&2", "a|b", "bb"},
        {"&0x", "a", "x"},
        {"Итог &", "10", "Итог &"},
        {"Текст &x", "   ", "Текст &x"},
        {"&1&2", "&2|z", "&2z"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ExpandArguments(c.text, c.arguments), c.expected) << c.text.toStdString();
}

// The failure needs arguments: with only blanks as arguments, "&x" passes unchanged in the table
// above.
TEST(ExpandArguments, AnAmpersandBeforeALetterFails) {
    EXPECT_THROW(ExpandArguments("Графа &x", "10"), rtl::ConvertError);
    EXPECT_THROW(ExpandArguments("& 1", "10"), rtl::ConvertError);
}

TEST(ExpandArguments, OemTextsStayOem) {
    const std::string text = "\x83\xE0\xA0\xE4\xA0 &1";  // "Графа &1" in CP866
    EXPECT_EQ(ExpandArgumentsOem(text, "\x8A\x8E\x84|2"), "\x83\xE0\xA0\xE4\xA0 \x8A\x8E\x84");
}

}  // namespace
