/*
 * Checks the building and validation of document numbers and of registration numbers. The tables
 * pair a text with the expected verdict, and the scripted questioner shows whether a verdict also
 * reached the user. Document numbers are built from a prefix, a ddmmyy date and a number, joined
 * by slashes, and the validator expects the same layout.
 */
#include "core/text/DocNumber.h"

#include "QStringPrint.h"
#include "platform/rtl/Questions.h"

#include <gtest/gtest.h>

TEST(DocNumber, FormatDocNumber) {
    const rtl::DateTime march5 = rtl::encodeDate(2004, 3, 5);
    // The prefix is padded with blanks to three characters and the number with zeros to six;
    // longer parts lose their tail, so "1234567" becomes "123456". A zero date leaves six blanks,
    // which keeps the slashes in place.
    EXPECT_EQ(FormatDocNumber("12", "345", march5), "12 /050304/000345");
    EXPECT_EQ(FormatDocNumber("12", "345", 0), "12 /      /000345");
    EXPECT_EQ(FormatDocNumber("ABCD", "1234567", march5), "ABC/050304/123456");
    EXPECT_EQ(FormatDocNumber("", "", march5), "   /050304/000000");
}

TEST(DocNumber, CheckDocNumber_Cases) {
    rtl::ScriptedQuestioner noQuestions;
    const struct {
        const char* text;
        bool dateRequired;
        bool good;
    } cases[] = {
        {"123/050304/000345", true, true},
        {"123/310204/000345", true, false},  // 31 February
        {"123/      /000345", false, true},
        {"123/      /000345", true, false},
        {"Усл/050304/000345", true, true},
        {"Ошб/050304/000345", true, true},
        {"12A/050304/000345", true, false},
        {"Усл/0503A4/000345", true, false},
        {"123/050304/00034", true, false},  // 16 characters with "/" out of place
        {"123/050304/", true, true},
        {"12345678/050304/", true, true},
        {"12345678/050304/000345", true, true},
        {"1234/50304/000345", true, false},
        {"12 /050304/000 45", true, true},
        {"  123/050304/000345  ", true, true},
        {"", false, false},
        // Two-digit years: 00 is 2000, a leap year.
        {"123/290200/000001", true, true},
        {"123/290204/000001", true, true},
        {"123/290205/000001", true, false},
    };
    // The second argument silences the message. Six blanks instead of a date pass only when the
    // date is not required, and an empty text fails even then. The number may be missing after the
    // second slash.
    for (const auto& c : cases)
        EXPECT_EQ(CheckDocNumber(c.text, true, c.dateRequired), c.good) << c.text;
    EXPECT_TRUE(noQuestions.questions().empty());
}

TEST(DocNumber, CheckDocNumber_TellsTheUserUnlessQuiet) {
    rtl::ScriptedQuestioner s;
    s.answer(rtl::mrOk);
    EXPECT_FALSE(CheckDocNumber("123/050304/0003", false, true));
    ASSERT_EQ(s.questions().size(), 1u);
    EXPECT_EQ(s.questions()[0].text, "Неверно заполнен номер документа");
    EXPECT_EQ(s.questions()[0].kind, rtl::DlgKind::Error);
    EXPECT_EQ(s.questions()[0].buttons, rtl::mbOK);
    // A good number asks nothing even when messages are on, so the count stays at one.
    EXPECT_TRUE(CheckDocNumber("123/050304/000345", false, true));
    EXPECT_EQ(s.questions().size(), 1u);
}

TEST(DocNumber, IsValidRegNumber) {
    rtl::ScriptedQuestioner noQuestions;
    const struct {
        const char* text;
        bool good;
    } cases[] = {
        {"04031234/1234/1234/1/1", true},
        {"04131234/1234/1234/1/1", false},  // month 13
        {"04001234/1234/1234/1/1", false},
        {"0403123/11234/1234/1/1", false},
        {"04031234/1234/1234/1/A", false},
        {"1/12345678/123/1234567890", true},
        {"3/12345678/123/1234567890", true},
        {"4/12345678/123/1234567890", false},
        {"0/12345678/123/1234567890", false},
        {"1/1234567A/123/1234567890", false},
        {"1/123456789/12/1234567890", false},
        {" 1/12345678/123/1234567890 ", true},
        {"2/1234567890/123/1234567890", true},
        {"5/1234567890/123/1234567890", false},
        {"2/1234567890/1234/123456789", false},
        {"123/050304/000345", false},
        {"", false},
    };
    // Two layouts pass. One has groups of 8, 4, 4, 1 and 1 digits, with a month from the third
    // digit on, so "0413" fails. The other starts with 1 or 3 before 8, 3 and 10 digits, or with 2
    // before 10, 3 and 10. Moving a slash by one place fails although the total length is
    // unchanged.
    for (const auto& c : cases)
        EXPECT_EQ(IsValidRegNumber(c.text), c.good) << c.text;
    EXPECT_TRUE(noQuestions.questions().empty());
}
