/*
 * Checks the conversion of numbers to text and back. The writing tests cover the shortest form,
 * fixed decimals, grouped thousands and the exponent form; the reading tests cover floats and
 * integers. Settings are passed to the float functions, so the separator comes from the test. A
 * text that cannot be read makes the try functions return false, the Def functions return the
 * given default and the others throw ConvertError.
 */
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FloatText.h"

#include "PointSettings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace rtl;

// Digits past the fifteenth are rounded away, so 0.1 + 0.2 gives "0.3". The exponent form starts
// below 0.0001 and at 1E15, and negative zero loses its sign.
TEST(FloatText, FloatToStr_ShortestTextWith15SignificantDigits) {
    const FormatSettings fs = pointSettings();
    const struct {
        double v;
        const char* text;
    } cases[] = {
        {0.0, "0"},
        {-0.0, "0"},
        {0.1, "0.1"},
        {100, "100"},
        {-2.5, "-2.5"},
        {1.0 / 3, "0.333333333333333"},
        {2.0 / 3, "0.666666666666667"},
        {0.285, "0.285"},
        {1.005, "1.005"},
        {0.1 + 0.2, "0.3"},
        {1e-4, "0.0001"},
        {1e-5, "1E-5"},
        {1.5e-7, "1.5E-7"},
        {-1.5e-7, "-1.5E-7"},
        {123456789012345.0, "123456789012345"},
        {1e15, "1E15"},
        {1234567890123456.0, "1.23456789012346E15"},
        // An exact tie at the 16th digit goes up, as the decimal digits are rounded half up.
        {1000000000000005.0, "1.00000000000001E15"},
        {1e20, "1E20"},
        {std::numeric_limits<double>::quiet_NaN(), "NAN"},
        {std::numeric_limits<double>::infinity(), "INF"},
        {-std::numeric_limits<double>::infinity(), "-INF"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(floatToStr(c.v, fs), c.text) << c.text;
}

TEST(FloatText, FloatToStr_UsesTheSettingsSeparator) {
    FormatSettings fs;
    fs.decimalSeparator = u',';
    EXPECT_EQ(floatToStr(12.5, fs), "12,5");
    EXPECT_EQ(floatToStr(1.5e-7, fs), "1,5E-7");
}

// Rounding looks at the number as stored: 9.995 lies just below its written form and gives "9.99",
// while 0.125 is exact and goes up. A result of zero drops the minus, and 1e20, too long for 15
// digits, falls back to the exponent form.
TEST(FloatText, Fixed_RoundsHalfAwayFromZeroOnTheDecimalDigits) {
    const FormatSettings fs = pointSettings();
    const struct {
        double v;
        int decimals;
        const char* text;
    } cases[] = {
        {2.675, 2, "2.67"},  // stored a hair below 2.675
        {0.125, 2, "0.13"},  // an exact tie goes up
        {2.5, 0, "3"},      {-2.5, 0, "-3"},        {0.5, 0, "1"},
        {99.5, 0, "100"},   {0.05, 0, "0"},         {-0.001, 2, "0.00"},
        {0.0, 2, "0.00"},   {1234.5, 2, "1234.50"}, {1e-7, 7, "0.0000001"},
        {9.995, 2, "9.99"}, {0.996, 2, "1.00"},     {123456789.123456789, 5, "123456789.12346"},
        {1e20, 2, "1E20"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(floatToStrF(c.v, FloatFormat::Fixed, 15, c.decimals, fs), c.text) << c.text;
}

TEST(FloatText, NumberAndExponentForms) {
    const FormatSettings fs = pointSettings();
    // Thousands are grouped with the separator from the settings, here a blank.
    EXPECT_EQ(floatToStrF(1234567.891, FloatFormat::Number, 15, 2, fs), "1 234 567.89");
    EXPECT_EQ(floatToStrF(-1234, FloatFormat::Number, 15, 0, fs), "-1 234");
    EXPECT_EQ(floatToStrF(123, FloatFormat::Number, 15, 2, fs), "123.00");
    // In this form 15 is the count of significant digits, one before the point and fourteen after,
    // and the last number is the count of exponent digits, so 3 gives "E+003".
    EXPECT_EQ(floatToStrF(1234.5, FloatFormat::Exponent, 15, 3, fs), "1.23450000000000E+003");
    EXPECT_EQ(floatToStrF(0.0, FloatFormat::Exponent, 3, 3, fs), "0.00E+000");
    EXPECT_EQ(floatToStrF(-1.5e-10, FloatFormat::Exponent, 3, 2, fs), "-1.50E-10");
}

TEST(FloatText, StrToFloat_AcceptsOnlyTheWholeTextWithTheSettingsSeparator) {
    const FormatSettings fs = pointSettings();
    const struct {
        const char* text;
        double v;
    } good[] = {{"1.5", 1.5}, {"  1.5  ", 1.5}, {"-1.5", -1.5}, {"+2", 2},  {"1.", 1},
                {".5", 0.5},  {"1e3", 1000},    {"1E-2", 0.01}, {"007", 7}, {"-0", 0}};
    for (const auto& c : good)
        EXPECT_DOUBLE_EQ(strToFloat(c.text, fs), c.v) << c.text;
    // Blanks may surround a number but not stand inside it, and a number beyond the range of a
    // double is refused instead of becoming infinity.
    for (const char* bad :
         {"", " ", "abc", "1.5x", "1e", "--1", "1 000", ".", "e5", "1.5.2", "1,5", "1e999"}) {
        double v = 42;
        EXPECT_FALSE(tryStrToFloat(bad, v, fs)) << bad;
        EXPECT_EQ(v, 42);
    }
    try {
        strToFloat("1,5", fs);
        FAIL();
    } catch (const ConvertError& e) {
        EXPECT_EQ(e.message(), "'1,5' is not a valid floating point value");
    }
    FormatSettings comma;
    comma.decimalSeparator = u',';
    EXPECT_DOUBLE_EQ(strToFloat("1,5", comma), 1.5);
    EXPECT_EQ(strToFloatDef("x", -1, comma), -1);
}

// Hex digits fill all 32 bits, so $FFFFFFFF is -1, while the decimal 2147483648 is out of range. A
// ninth hex digit is refused, and so is a blank after the number.
TEST(FloatText, StrToInt_DecimalOrHexWithLeadingBlanksOnly) {
    const struct {
        const char* text;
        int v;
    } good[] = {{"12", 12},
                {"  12", 12},
                {"-12", -12},
                {"+7", 7},
                {"$FF", 255},
                {"0x1f", 31},
                {"$FFFFFFFF", -1},
                {"2147483647", 2147483647},
                {"-2147483648", std::numeric_limits<int>::min()}};
    for (const auto& c : good)
        EXPECT_EQ(strToInt(c.text), c.v) << c.text;
    for (const char* bad : {"12 ", "", "2147483648", "1.0", "-", "$", "0x", "1a", "$1FFFFFFFF"})
        EXPECT_EQ(strToIntDef(bad, -7), -7) << bad;
    EXPECT_THROW(strToInt("x"), ConvertError);
    // Both ends of the 64-bit range are read exactly, and one above the upper end fails.
    EXPECT_EQ(strToInt64("9223372036854775807"), std::numeric_limits<int64_t>::max());
    EXPECT_EQ(strToInt64("-9223372036854775808"), std::numeric_limits<int64_t>::min());
    int64_t v = 0;
    EXPECT_FALSE(tryStrToInt64("9223372036854775808", v));
}
