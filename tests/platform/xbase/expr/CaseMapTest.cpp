/*
 * Checks the upper and lower case mapping of single bytes in the two Cyrillic code pages. One test
 * sorts the names of a fixture by a compiled UPPER key and compares the result with the record
 * order listed for the fixture's index tag. The other walks through the 256 byte values of each
 * page and checks that the two mappings undo each other.
 */
#include "platform/xbase/expr/CaseMap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "platform/xbase/expr/Expression.h"
#include "platform/xbase/expr/MemoryTable.h"

namespace xbase {
namespace {

// Two tabs in a row give an empty part, but an empty part after a last tab is dropped.
std::vector<std::string> splitTabs(const std::string& line) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(line);
    while (std::getline(in, part, '\t'))
        parts.push_back(part);
    return parts;
}

// The fixture's NAME tag is `Upper( NAME )` over CP866 names written by another implementation: our
// UPPER must put the records in the same order (equal keys in record order).
TEST(CaseMap, UpperInCp866GivesTheOrderOfTheFixturesNameTag) {
    std::ifstream in(std::string(TALV_FIXTURES_DIR) + "/xbase/klient.expected.txt");
    ASSERT_TRUE(in.good());
    std::string line;
    std::getline(in, line);
    // The first line holds the record count; stoi stops at the first character after the digits.
    const int count = std::stoi(line.substr(line.find_first_of("0123456789")));
    test::MemoryTable t({{"NAME", 'C', 40}}, TextPage::Cp866);
    for (int i = 0; i < count; ++i) {
        std::getline(in, line);
        t.add({splitTabs(line).at(3)});
    }
    std::vector<int> expected;
    while (std::getline(in, line)) {
        if (line.rfind("tag NAME ", 0) == 0) {
            std::getline(in, line);
            std::istringstream nums(line);
            for (int n; nums >> n;)
                expected.push_back(n);
        }
    }
    ASSERT_EQ(expected.size(), static_cast<size_t>(count));

    Expression key = Expression::compile("Upper( NAME )", &t);
    // The record number is the second half of the pair, so equal keys sort in record order.
    std::vector<std::pair<std::string, int>> keys;
    for (int r = 1; r <= count; ++r) {
        t.go(r);
        keys.emplace_back(key.evaluate(&t).text, r);
    }
    std::sort(keys.begin(), keys.end());
    std::vector<int> order;
    for (const auto& k : keys)
        order.push_back(k.second);
    EXPECT_EQ(order, expected);
}

TEST(CaseMap, OnlyLettersChange) {
    for (TextPage page : {TextPage::Cp866, TextPage::Cp1251}) {
        int changed = 0;
        for (int c = 0; c < 256; ++c) {
            const unsigned char u = upperByte(static_cast<unsigned char>(c), page);
            const unsigned char l = lowerByte(static_cast<unsigned char>(c), page);
            if (u != c) {
                ++changed;
                EXPECT_EQ(lowerByte(u, page), c) << c;  // upper and lower are each other's inverse
            }
            if (l != c) {
                EXPECT_EQ(upperByte(l, page), c) << c;
            }
            if (c < 0x80 && !std::isalpha(c)) {
                EXPECT_EQ(u, c);
            }
        }
        // Latin gives 26 letters and а to я 32. The 15 more in CP1251 are letters such as ё and ў,
        // which keep their case in CP866.
        EXPECT_EQ(changed, page == TextPage::Cp866 ? 26 + 32 : 26 + 32 + 15);
    }
}

}  // namespace
}  // namespace xbase
