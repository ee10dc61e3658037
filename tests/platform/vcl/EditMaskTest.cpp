#include "platform/vcl/EditMask.h"

#include <gtest/gtest.h>

namespace {

const vcl::Separators kProgram{u'.', u' ', u'.', u':'};

struct KeyCase {
    const char* mask;
    const char* keys;
    const char* shown;     // what the editor shows
    const char* text;      // text() as the mask saves it
    const char* withLits;  // textWithLiterals()
    const char* withoutLits;
};

TEST(EditMask, KeystrokesLiteralsAndTheTextGivenBack) {
    const KeyCase cases[] = {
        // date cell of the one-record editor
        {"90.00.0000;1; ", "31012024", "31.01.2024", "31.01.2024", "31.01.2024", "31012024"},
        {"90.00.0000;1; ", "", "  .  .    ", "  .  .    ", "  .  .    ", "        "},
        // letters are refused in digit places
        {"90.00.0000;1; ", "3a1x0", "31.0 .    ", "31.0 .    ", "31.0 .    ", "310     "},
        // a separator typed early jumps past its literal
        {"90.00.0000;1; ", "1.05.", "1 .05.    ", "1 .05.    ", "1 .05.    ", "1 05    "},
        // short character field: literals not saved, blank shown as blank
        {"cccc;0; ", "ab", "ab  ", "ab  ", "ab  ", "ab  "},
        {"cccc;0; ", "abcdef", "abcd", "abcd", "abcd", "abcd"},
        // number cell: width 6, two decimals
        {"999.99;1; ", "12.5", "12 .5 ", "12 .5 ", "12 .5 ", "12 5 "},
        {"999.99;1; ", "1-2", "12 .  ", "12 .  ", "12 .  ", "12   "},
        // logical cell
        {"LLLLl;0; ", "true", "true ", "true ", "true ", "true "},
        {"LLLLl;0; ", "f1alse", "false", "false", "false", "false"},
        // case switches and the default blank
        {">LL<ll", "abCD", "ABcd", "ABcd", "ABcd", "ABcd"},
        {">LL<>ll", "abCD", "ABCD", "ABCD", "ABCD", "ABCD"},
        {"999", "1", "1__", "1  ", "1  ", "1  "},
        // escaped literals, not saved
        {"\\(999\\);0;_", "123", "(123)", "123", "(123)", "123"},
        // "!" puts the open places first
        {"!999;0;_", "12", "12_", " 12", "12 ", " 12"},
        // date and time separators come from the locale
        {"00/00 00:00;1;_", "31122359", "31.12 23:59", "31.12 23:59", "31.12 23:59", "31122359"},
        // "#" takes signs, "A" letters and digits, "_" is a blank literal
        {"#99_AA;0;*", "-12z9", "-12 z9", "-12z9", "-12 z9", "-12z9"},
    };
    for (const KeyCase& c : cases) {
        vcl::EditMask m(QString::fromUtf8(c.mask), kProgram);
        m.typeText(QString::fromUtf8(c.keys));
        SCOPED_TRACE(std::string(c.mask) + " <- " + c.keys);
        EXPECT_EQ(m.displayText(), QString::fromUtf8(c.shown));
        EXPECT_EQ(m.text(), QString::fromUtf8(c.text));
        EXPECT_EQ(m.textWithLiterals(), QString::fromUtf8(c.withLits));
        EXPECT_EQ(m.textWithoutLiterals(), QString::fromUtf8(c.withoutLits));
    }
}

TEST(EditMask, CyrillicLettersAreLetters) {
    vcl::EditMask m(QStringLiteral(">LLL;0; "), kProgram);
    m.typeText(QStringLiteral("дa1н"));
    EXPECT_EQ(m.text(), QStringLiteral("ДAН"));
}

TEST(EditMask, RequiredPlacesMustBeFilled) {
    vcl::EditMask m(QStringLiteral("90.00.0000;1; "), kProgram);
    EXPECT_EQ(m.firstMissing(), 1);
    m.typeText(QStringLiteral(" 1012024"));  // the day's first digit is optional
    EXPECT_TRUE(m.isComplete());
    EXPECT_EQ(m.text(), QStringLiteral(" 1.01.2024"));
    m.setCursor(3);
    m.deleteForward();
    EXPECT_EQ(m.firstMissing(), 3);
}

TEST(EditMask, SetTextByPositionWithSavedLiteralsAndInOrderWithout) {
    vcl::EditMask dated(QStringLiteral("90.00.0000;1; "), kProgram);
    dated.setText(QStringLiteral("31.01.2024"));
    EXPECT_EQ(dated.text(), QStringLiteral("31.01.2024"));
    dated.setText(QStringLiteral("3x/01"));
    EXPECT_EQ(dated.text(), QStringLiteral("3 .01.    "));

    vcl::EditMask phone(QStringLiteral("\\(999\\)999;0;_"), kProgram);
    phone.setText(QStringLiteral("1234a6"));
    EXPECT_EQ(phone.displayText(), QStringLiteral("(123)4_6"));
    EXPECT_EQ(phone.text(), QStringLiteral("1234 6"));
}

TEST(EditMask, BackspaceDeleteAndTypingOverASelection) {
    vcl::EditMask m(QStringLiteral("90.00.0000;1; "), kProgram);
    m.setText(QStringLiteral("31.01.2024"));
    m.setCursor(10);
    m.backspace();
    EXPECT_EQ(m.text(), QStringLiteral("31.01.202 "));
    m.setCursor(3);  // just after the first point: backspace steps over it
    m.backspace();
    EXPECT_EQ(m.text(), QStringLiteral("3 .01.202 "));
    EXPECT_EQ(m.cursor(), 1);

    m.select(0, 10);
    EXPECT_TRUE(m.type(u'0'));
    EXPECT_EQ(m.text(), QStringLiteral("0 .  .    "));
    m.select(0, 10);
    EXPECT_FALSE(m.type(u'x'));  // refused: the selection keeps its characters
    EXPECT_EQ(m.text(), QStringLiteral("0 .  .    "));
}

TEST(EditMask, FieldsLeftOutMeanSavedLiteralsAndUnderscoreBlank) {
    vcl::EditMask m(QStringLiteral("99-99"), kProgram);
    EXPECT_TRUE(m.saveLiterals());
    EXPECT_EQ(m.blankChar(), u'_');
    EXPECT_EQ(m.displayText(), QStringLiteral("__-__"));
    EXPECT_EQ(m.text(), QStringLiteral("  -  "));
}

}  // namespace
