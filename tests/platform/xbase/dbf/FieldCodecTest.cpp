// A number field's text is what printf's "%.*f" writes, placed on the right of the field: the same
// digits and the same rounding of the stored double, a negative zero written without its sign, and a
// number wider than the field refused.
#include "platform/xbase/dbf/FieldCodec.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <string>

namespace xbase {
namespace {

std::string formatted(double value, int width, int decimals) {
    std::string out(size_t(width), '#');
    return formatNumber(value, width, decimals, out.data()) ? out : std::string("refused");
}

// printf's text, "-0.00" without its sign.
std::string printed(double value, int width, int decimals) {
    char text[400];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    std::string t = text;
    if (t[0] == '-' && t.find_first_not_of("0.", 1) == std::string::npos)
        t.erase(0, 1);
    return t.size() > size_t(width) ? "refused" : std::string(size_t(width) - t.size(), ' ') + t;
}

TEST(FieldCodec, NumbersAreWrittenAsPrintfWritesThem) {
    const struct {
        double value;
        int width, decimals;
        const char* text;
    } cases[] = {
        {12.345, 10, 2, "     12.35"}, {0.125, 6, 2, "  0.12"},          {2.5, 4, 0, "   2"},
        {-0.001, 6, 2, "  0.00"},      {-1234.5, 12, 2, "    -1234.50"}, {1e15, 16, 0, "1000000000000000"},
        {99999.5, 5, 0, "refused"},    {123.0, 3, 1, "refused"},         {NAN, 10, 2, "refused"},
        {1e300, 20, 2, "refused"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(formatted(c.value, c.width, c.decimals), c.text) << c.value;

    std::mt19937_64 random(20240131);
    std::uniform_real_distribution<double> magnitude(-12, 12);
    for (int i = 0; i < 20000; ++i) {
        const double value = std::pow(10.0, magnitude(random)) * (random() % 2 ? 1 : -1);
        const int decimals = int(random() % 7);
        ASSERT_EQ(formatted(value, 20, decimals), printed(value, 20, decimals))
            << value << " with " << decimals;
    }
}

}  // namespace
}  // namespace xbase
