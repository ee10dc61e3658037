/*
 * Checks the text that format() makes from a pattern and its arguments, and the mismatches it
 * answers with ConvertError. The table test passes fixed settings, so its separators do not hang
 * on the process; a later test changes the process settings and calls format() without any, to
 * show that it then reads them. The last test hands over arguments from a vector through a span
 * and measures the bound on widths.
 */
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"

#include "PointSettings.h"

#include <gtest/gtest.h>

using namespace rtl;

TEST(Format, Specifiers) {
    const FormatSettings fs = pointSettings();
    // Two rows turn on how doubles are stored: 2.675 lies slightly below its written value and
    // gives 2.67, while 2.5 is exact and its half goes up to 3. After %0:s a plain %s takes
    // argument 1, hence b-a-b.
    const struct {
        const char* fmt;
        std::initializer_list<FormatArg> args;
        const char* text;
    } cases[] = {
        {"%d", {42}, "42"},
        {"%2.2d", {5}, "05"},
        {"%6.6d", {123}, "000123"},
        {"%.3d", {-5}, "-005"},
        {"%5d|%-5d|", {7, 7}, "    7|7    |"},
        {"%*d", {4, 7}, "   7"},
        {"%.*d", {3, 7}, "007"},
        {"%u", {-1}, "4294967295"},
        {"%x", {255}, "FF"},
        {"%.4x", {255}, "00FF"},
        {"%x", {-1}, "FFFFFFFF"},
        {"%s и %s", {"раз", QString("два")}, "раз и два"},
        {"%30s", {"код"}, "                           код"},
        {"%.2s", {"abc"}, "ab"},
        {"%f", {2.5}, "2.50"},
        {"%.2f", {2.675}, "2.67"},
        {"%.0f", {2.5}, "3"},
        {"%10.0f", {12.5}, "        13"},
        {"%*.*f", {8, 3, 3.14159}, "   3.142"},
        {"%g", {1234.5}, "1234.5"},
        {"%g", {0.1 * 3}, "0.3"},
        {"%g", {1e20}, "1E20"},
        {"%.3g", {1234.5}, "1.23E3"},
        {"%e", {1234.5}, "1.23450000000000E+003"},
        {"%n", {1234567.5}, "1 234 567.50"},
        {"%%%d%%", {5}, "%5%"},
        {"%1:s-%0:s-%s", {"a", "b"}, "b-a-b"},
        {"%s=%d:%d", {"Лист1", 3, 10}, "Лист1=3:10"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(format(c.fmt, c.args, fs), c.text) << c.fmt;
}

TEST(Format, WrongOrMissingArgumentIsAConvertError) {
    try {
        format("%d", {1.5});
        FAIL();
    } catch (const ConvertError& e) {
        EXPECT_EQ(e.message(), "Format '%d' invalid or incompatible with argument");
    }
    try {
        format("%d %d", {1});
        FAIL();
    } catch (const ConvertError& e) {
        EXPECT_EQ(e.message(), "No argument for format '%d %d'");
    }
    // Arguments are not converted to suit the letter: an integer serves neither %f nor %s.
    EXPECT_THROW(format("%f", {1}), ConvertError);
    EXPECT_THROW(format("%s", {1}), ConvertError);
    EXPECT_THROW(format("%q", {1}), ConvertError);
    EXPECT_THROW(format("abc %", {1}), ConvertError);
}

TEST(Format, UsesTheProcessSettingsByDefault) {
    FormatSettingsGuard guard;
    formatSettings().decimalSeparator = u',';
    // 1.25 is exact in binary, so its half rounds up to 1.3.
    EXPECT_EQ(format("%.1f", {1.25}), "1,3");
    formatSettings().decimalSeparator = u'.';
    EXPECT_EQ(format("%.1f", {1.25}), "1.3");
}

TEST(Format, ArgumentsGatheredAtRunTimeAndBoundedWidths) {
    std::vector<FormatArg> args{FormatArg("a"), FormatArg(5)};
    EXPECT_EQ(format("%s-%d", std::span<const FormatArg>(args)), "a-5");
    args.pop_back();
    // The span is made again after pop_back(), as an earlier one would still count two elements.
    EXPECT_THROW(format("%s %s", std::span<const FormatArg>(args)), ConvertError);
    // A width from an argument asks for no more than a written one may.
    const std::vector<FormatArg> huge{FormatArg(2147483647), FormatArg(7)};
    // Both widths end at 1 << 20, which is 1048576 characters.
    EXPECT_EQ(format("%*d", std::span<const FormatArg>(huge)).size(), 1 << 20);
    EXPECT_EQ(format("%99999999d", {7}).size(), 1 << 20);
    // A negative precision counts as none given.
    EXPECT_EQ(format("%.*d", {-5, 7}), "7");
}
