/*
 * Checks the spelling of whole and fractional numbers in Russian words. Besides the text, each
 * conversion reports an ending class that tells the caller which form a following noun takes. The
 * number is handled in groups of three digits, and the helpers for one digit and for one group are
 * tested on their own too. Fractions are taken from the decimal text, so those tests fix the
 * separator first.
 */
#include "core/text/NumberWords.h"

#include "QStringPrint.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FormatSettings.h"

#include <gtest/gtest.h>

namespace {

QString words(int32_t n, int gender = 0, int* ending = nullptr) {
    // -1 is none of the expected classes, so a result that was not written would show.
    int cls = -1;
    QString r;
    IntToWords(n, gender, cls, r);
    if (ending)
        *ending = cls;
    return r;
}

QString floatWords(double x, int gender = 0, int* ending = nullptr) {
    int cls = -1;
    // The old content must be replaced, not added to.
    QString r = "old";
    FloatToWords(gender, cls, r, x);
    if (ending)
        *ending = cls;
    return r;
}

}  // namespace

TEST(NumberWords, IntToWords) {
    const struct {
        int32_t n;
        int gender;
        const char* text;
    } cases[] = {
        {0, 0, ""},
        {1, 0, "один"},
        {1, 1, "одна"},
        {1, 2, "одно"},
        {2, 1, "две"},
        {21, 1, "двадцать одна"},
        {100, 0, "сто"},
        {110, 0, "сто десять"},
        {119, 0, "сто девятнадцать"},
        {123, 0, "сто двадцать три"},
        {1000, 0, "одна тысяча"},
        {2001, 0, "две тысячи один"},
        {5000, 0, "пять тысяч"},
        {11000, 0, "одиннадцать тысяч"},
        {21000, 0, "двадцать одна тысяча"},
        {1000000, 0, "один миллион"},
        {2000000, 0, "два миллиона"},
        {5000000, 0, "пять миллионов"},
        {1000001000, 0, "один миллиард одна тысяча"},
        {2147483647, 1,
         "два миллиарда сто сорок семь миллионов четыреста восемьдесят три тысячи шестьсот сорок семь"},
        {900090009, 2, "девятьсот миллионов девяносто тысяч девять"},
    };
    // The gender argument bears only on the last group: thousands stay feminine and millions
    // masculine whatever is passed. Zero gives an empty text, and the largest 32-bit value is
    // covered as well.
    for (const auto& c : cases)
        EXPECT_EQ(words(c.n, c.gender), c.text) << c.n;
}

TEST(NumberWords, EndingClassOfTheUnitsGroup) {
    const struct {
        int32_t n;
        int cls;
    } cases[] = {{1, 0}, {21, 0}, {101, 0}, {2, 1},  {3, 1},   {4, 1},   {22, 1},   {0, 2},
                 {5, 2}, {11, 2}, {12, 2},  {20, 2}, {100, 2}, {111, 2}, {1001, 0}, {2000, 2}};
    // Class 0 goes with a final 1, class 1 with 2 to 4 and class 2 with the rest, including 11 to
    // 19. Only the last three digits count, so 1001 gives 0 and 2000 gives 2.
    for (const auto& c : cases) {
        int cls = -1;
        words(c.n, 0, &cls);
        EXPECT_EQ(cls, c.cls) << c.n;
    }
}

TEST(NumberWords, StepsOfIntToWords) {
    EXPECT_EQ(DigitToWords(u'0', 0), "");
    EXPECT_EQ(DigitToWords(u'2', 1), "две ");
    EXPECT_EQ(DigitToWords(u'7', 1), "семь ");
    int cls = -1;
    EXPECT_EQ(HundredsToWords("000", 0, cls), "");
    EXPECT_EQ(cls, 2);
    EXPECT_EQ(HundredsToWords("112", 0, cls), "сто двенадцать");
    EXPECT_EQ(cls, 2);
    // The pieces keep their own blanks: a missing hundred leaves one in front and a units word
    // leaves one behind. Whoever joins groups has to allow for that.
    EXPECT_EQ(HundredsToWords("042", 1, cls), " сорок две ");
    EXPECT_EQ(cls, 1);
}

TEST(NumberWords, FloatToWords) {
    rtl::FormatSettingsGuard guard;
    rtl::formatSettings().decimalSeparator = u'.';
    const struct {
        double x;
        const char* text;
        int cls;
    } cases[] = {
        {0.5, " и пять десятых", 2},
        {1.25, "один и двадцать пять сотых", 2},
        {3.1, "три и одна десятая", 0},
        {2.02, "два и две сотые", 1},
        {7, "семь", 2},
        {1.0, "один", 0},
        {10.001, "десять и одна тысячная", 0},
        // Beyond six digits there is no unit word; the ending follows the number.
        {0.1234567, " и один миллион двести тридцать четыре тысячи пятьсот шестьдесят семьых", 2},
    };
    // The count of decimals picks the unit word, tenths for one digit and hundredths for two. The
    // class follows the fraction if there is one, so 3.1 gives 0 for its 1, and otherwise the
    // whole part, so 7 gives 2. A zero whole part leaves the text starting with a blank.
    for (const auto& c : cases) {
        int cls = -1;
        EXPECT_EQ(floatWords(c.x, 0, &cls), c.text) << c.x;
        EXPECT_EQ(cls, c.cls) << c.x;
    }
    EXPECT_EQ(floatWords(12.5, 1), "двенадцать и пять десятых");
    EXPECT_EQ(floatWords(0.123456789),
              " и сто двадцать три миллиона четыреста пятьдесят шесть тысяч семьсот восемьдесят девятьых");
    // Nine decimals still pass, but ten raise, even here where the digits would fit into 32 bits.
    EXPECT_THROW(floatWords(0.1234567891), rtl::ConvertError);
    EXPECT_THROW(floatWords(0.9876543219), rtl::ConvertError);
    // The whole part is beyond the 32-bit range.
    EXPECT_THROW(floatWords(3e9), rtl::ConvertError);
}

TEST(NumberWords, FloatToWords_TakesTheFractionAfterTheProgramsSeparator) {
    rtl::FormatSettingsGuard guard;
    rtl::formatSettings().decimalSeparator = u',';
    // With a comma in force the digits must be looked for after the comma, or the fraction would
    // be missed.
    EXPECT_EQ(floatWords(1.25), "один и двадцать пять сотых");
}
