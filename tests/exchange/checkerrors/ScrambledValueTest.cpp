/*
 * Runs UnscrambleValue over raw field contents: two length bytes, then the text, which comes back
 * cut to that length. Two zero bytes or two blanks in front leave the value as it is.
 */
#include "exchange/checkerrors/ScrambledValue.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Takes ints, so that bytes above 0x7F can be listed without a narrowing error.
std::string bytes(std::initializer_list<int> list) {
    std::string s;
    for (int b : list)
        s += char(b);
    return s;
}

TEST(ScrambledValue, LengthFromTheRawBytesThenEachByteOneMoreInOem) {
    struct Case {
        const char* what;
        std::string raw;
        std::string expected;
    };
    const std::string blanks(20, ' ');
    // The low length byte comes first: {4, 1} is 4 + 256 = 260 of the 300 letters.
    const Case cases[] = {
        {"short value", bytes({3, 0}) + "012" + blanks, "123"},
        // 0x82 would be "?" after the ANSI to OEM step: the length is read before it.
        {"length of 128 or more", bytes({0x82, 0}) + std::string(130, '0') + "zz", std::string(130, '1')},
        {"high byte counts", bytes({4, 1}) + std::string(300, 'a'), std::string(260, 'b')},
        {"a byte without OEM counterpart", bytes({2, 0, 0x98, '0'}) + blanks, "@1"},
        {"Cyrillic through the OEM page", bytes({2, 0, 0xC0, 0xE0}) + blanks, bytes({0x81, 0xA1})},
        {"length beyond the field", bytes({50, 0}) + "01", "12"},
        {"both bytes 0: in clear", bytes({0, 0}) + "VALUE", bytes({0, 0}) + "VALUE"},
        {"both blank: in clear", "  12 *СМ", "  12 *СМ"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(UnscrambleValue(c.raw), c.expected) << c.what;
}

}  // namespace
