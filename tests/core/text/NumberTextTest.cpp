/*
 * Checks rounding, comparison, alignment and parsing of numbers held as text or as double. Several
 * of these conversions pass through decimal text and so depend on the process-wide separators,
 * which is why tests set up a locale or a settings guard first. The tables concentrate on halves,
 * signs, blanks and unreadable input, where a different method would give a different result.
 */
#include "core/text/NumberText.h"

#include "QStringPrint.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FormatSettings.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// The program's locale, for the tests that convert with the process-wide settings.
class ProgramLocale {
  public:
    ProgramLocale() {
        rtl::formatSettings().decimalSeparator = u'.';
        rtl::formatSettings().thousandSeparator = u' ';
    }

  private:
    rtl::FormatSettingsGuard guard_;
};

}  // namespace

TEST(NumberText, RoundToInt) {
    const struct {
        double x;
        int32_t r;
    } cases[] = {{2.5, 3}, {-2.5, -3}, {2.4999, 2}, {-0.5, -1}, {0.49999, 0}, {0, 0}, {-7.5000001, -8}};
    // Halves go away from zero on both sides, so -2.5 gives -3 rather than -2.
    for (const auto& c : cases)
        EXPECT_EQ(RoundToInt(c.x), c.r) << c.x;
}

TEST(NumberText, RoundDecimals_OnTheDecimalText) {
    ProgramLocale locale;
    const struct {
        int places;
        bool oneForZero;
        double x;
        double r;
    } cases[] = {
        {2, false, 2.6749999999, 2.68},
        {2, false, 2.675, 2.68},
        {2, false, -2.675, -2.68},
        {2, false, 1.005, 1.01},
        {0, false, 0.5, 1},
        {0, false, -0.5, -1},
        {2, false, 1.2, 1.2},
        {0, true, 0.3, 1},
        {0, true, -0.3, 0},
        {0, true, 0, 0},
        {2, false, 1e-7, 0},
        {0, true, 1e-7, 1},
        {2, false, 2.674, 2.67},
        {4, false, 1.23456789, 1.2346},
        {0, false, 2.5, 3},
        {2, false, 0.285, 0.29},
        {2, false, 123456.785, 123456.79},
    };
    // 1.005 is stored slightly below its written value, so rounding the binary number would give
    // 1.00; rounding its decimal text gives 1.01. With oneForZero, a positive value that would
    // round to 0 becomes 1, as 0.3 does, while zero and -0.3 stay 0.
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(RoundDecimals(c.places, c.oneForZero, c.x), c.r) << c.places << " " << c.x;
    EXPECT_DOUBLE_EQ(RoundTo2(2.675), 2.68);
}

TEST(NumberText, RoundingKeepsTheProgramsSeparatorAlsoWhenAnErrorPasses) {
    rtl::FormatSettingsGuard guard;
    rtl::formatSettings().decimalSeparator = u',';
    EXPECT_DOUBLE_EQ(RoundDecimals(2, false, 2.675), 2.68);
    EXPECT_DOUBLE_EQ(Round2ByDigits(1.26), 1.3);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // NaN has no decimal digits to work on and raises. The comma must still be in place
    // afterwards, or every later conversion in the process would use the wrong separator.
    EXPECT_THROW(RoundDecimals(2, false, nan), rtl::ConvertError);
    EXPECT_THROW(Round2ByDigits(nan), rtl::ConvertError);
    EXPECT_EQ(rtl::formatSettings().decimalSeparator, u',');
}

TEST(NumberText, Round2ByDigits_ByTheTruncatedHundredths) {
    ProgramLocale locale;
    const struct {
        double x;
        double r;
    } cases[] = {{1.249, 1.2},  {1.251, 1.25}, {1.26, 1.3}, {1.95, 1.95}, {1.96, 2.0}, {1.2, 1.2},
                 {-1.27, -1.3}, {1.23, 1.2},   {3, 3},      {1.005, 1.0}, {0.99, 1.0}, {-1.25, -1.25}};
    // The second decimal, cut and not rounded, decides. Below 5 the value falls to the tenth, 5 is
    // kept, and above 5 it rises to the next tenth: 1.249 has a 4 and gives 1.2, 1.251 gives 1.25,
    // and 1.26 gives 1.3. Negative values mirror this.
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(Round2ByDigits(c.x), c.r) << c.x;
}

TEST(NumberText, NumberTextsComparedByValue) {
    ProgramLocale locale;
    EXPECT_TRUE(IsNearZero(0.000009));
    EXPECT_TRUE(IsNearZero(-0.000009));
    // The limit itself no longer counts as near zero.
    EXPECT_FALSE(IsNearZero(0.00001));
    EXPECT_FALSE(NumTextsDiffer(" 1.50", "1.5"));
    EXPECT_FALSE(NumTextsDiffer("", "0"));
    EXPECT_FALSE(NumTextsDiffer("  ", ""));
    EXPECT_TRUE(NumTextsDiffer("abc", "0"));
    EXPECT_TRUE(NumTextsDiffer("1", "2"));
    // The two comparisons are not opposites. An unreadable text counts as 0 here but as different
    // in NumTextsDiffer, so both answer true for "abc" and "0". An empty text is 0 in both.
    EXPECT_TRUE(NumTextsEqual("abc", "0"));
    EXPECT_TRUE(NumTextsEqual("", "0.0"));
    EXPECT_TRUE(NumTextsEqual(" 1", "1.00 "));
    EXPECT_FALSE(NumTextsEqual("1", "2"));
    EXPECT_EQ(NormalizeNumberText("1 234,50"), "1234.50");
    // Only the first comma becomes a point.
    EXPECT_EQ(NormalizeNumberText("1,2,3"), "1.2,3");
}

TEST(NumberText, AlignNumberText) {
    const struct {
        const char* text;
        int width;
        int decimals;
        const char* result;
    } cases[] = {
        {"12", 8, 2, "   12.00"}, {"12,5", 8, 2, "   12.5 "}, {"7", 5, 0, "    7"},
        {"", 6, 2, "  0.00"},     {"12.5", 6, 0, "   12."},   {"  .5", 6, 2, "  0.5 "},
        {"12.", 6, 2, " 12.00"},  {"-3,25", 7, 2, "  -3.25"}, {"12 ", 6, 2, " 12.00"},
        {"1 2", 5, 0, "   12"},
    };
    // Numbers line up on the decimal point. A whole number gets zeros, but missing places after an
    // existing fraction get blanks, so "12,5" at width 8 with two decimals ends in "12.5 ". With
    // zero decimals a fraction is cut and its point stays.
    for (const auto& c : cases)
        EXPECT_EQ(AlignNumberText(c.text, c.width, c.decimals), c.result) << c.text;
}

TEST(NumberText, ParseNumberInto_TheLongestNumericBeginning) {
    double d = -1;
    ParseNumberInto("12.5abc", &d, u'D');
    EXPECT_DOUBLE_EQ(d, 12.5);
    ParseNumberInto("abc", &d, u'R');
    EXPECT_EQ(d, 0);
    ParseNumberInto("1e3x", &d, u'D');
    EXPECT_EQ(d, 1000);
    int32_t i = -1;
    ParseNumberInto("  42kg", &i, u'L');
    EXPECT_EQ(i, 42);
    ParseNumberInto("12.7", &i, u'I');
    EXPECT_EQ(i, 12);
    ParseNumberInto("99999999999", &i, u'I');  // too large whole: the longest beginning that fits
    // Eleven and ten nines both exceed 2147483647, so nine are kept.
    EXPECT_EQ(i, 999999999);
    int8_t s = 0;
    ParseNumberInto("300", &s, u'S');
    // 300 does not fit into 8 bits and wraps to 300 - 256 = 44.
    EXPECT_EQ(s, 44);
    int64_t l = 0;
    ParseNumberInto("-9000000000 t", &l, u'6');
    EXPECT_EQ(l, -9000000000LL);
    float f = 0;
    ParseNumberInto("7.5", &f, u'F');
    EXPECT_EQ(f, 7.5f);
    long double e = 0;
    ParseNumberInto("2.25", &e, u'E');
    EXPECT_EQ(e, 2.25L);
    d = 5;
    // An unknown letter writes nothing and raises nothing, whereas a known letter with the wrong
    // pointer type raises.
    ParseNumberInto("1", &d, u'Z');
    EXPECT_EQ(d, 5);
    EXPECT_THROW(ParseNumberInto("1", &d, u'L'), std::invalid_argument);
}

TEST(NumberText, SmallConversions) {
    EXPECT_TRUE(IsIntText("12", QChar()));
    // The extra character is accepted inside the number but not at its start; a null QChar allows
    // none.
    EXPECT_TRUE(IsIntText("12/3", u'/'));
    EXPECT_FALSE(IsIntText("/12", u'/'));
    EXPECT_FALSE(IsIntText("1.5", QChar()));
    EXPECT_FALSE(IsIntText("12 ", QChar()));
    EXPECT_EQ(IntToStr2(9), "09");
    EXPECT_EQ(IntToStr2(0), "00");
    EXPECT_EQ(IntToStr2(10), "10");
    EXPECT_TRUE(TextToBool("Yes"));
    EXPECT_TRUE(TextToBool("true"));
    EXPECT_FALSE(TextToBool("1"));
    EXPECT_FALSE(TextToBool(""));
    EXPECT_EQ(BoolToText(true), "True");
    EXPECT_EQ(BoolToText(false), "False");
}
