/*
 * Checks the mask matcher: a star stands for a run of bytes that may be empty, a question mark for
 * exactly one byte, and a dot only for itself.
 */
#include "converter/runtime/WildMask.h"

#include <gtest/gtest.h>

#include "platform/win/CodePage.h"

namespace {

struct MaskCase {
    const char* mask;
    const char* text;
    bool matches;
};

class WildMask : public ::testing::TestWithParam<MaskCase> {};

// The literals are UTF-8 and go to CP866 first, where a Cyrillic letter is one byte.
TEST_P(WildMask, MatchesOverTheBytes) {
    const auto oem = [](const char* s) { return win::fromUtf8(s, win::CodePage::Cp866); };
    EXPECT_EQ(converter::matchesWildMask(oem(GetParam().mask), oem(GetParam().text)), GetParam().matches)
        << GetParam().mask << " / " << GetParam().text;
}

// The mask must cover the whole text, so AB refuses ABC.
INSTANTIATE_TEST_SUITE_P(
    Masks, WildMask,
    ::testing::Values(MaskCase{"СМ*ГР*", "СМ. ГР. 31", true}, MaskCase{"СМ*ГР*", "ГР СМ", false},
                      MaskCase{"СМ*ГР*", "СМГР", true}, MaskCase{"*", "", true}, MaskCase{"A*B", "AB", true},
                      MaskCase{"A.B", "AXB", false}, MaskCase{"A.B", "A.B", true}, MaskCase{"A?C", "ABC", true},
                      MaskCase{"A?C", "AC", false}, MaskCase{"*X*X*", "aXbXc", true}, MaskCase{"*X*X*", "aXb", false},
                      MaskCase{"AB", "ABC", false}, MaskCase{"", "", true}, MaskCase{"", "A", false}));

}  // namespace
