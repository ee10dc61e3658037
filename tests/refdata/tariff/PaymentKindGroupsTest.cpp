/*
 * Drives the lookup of a payment code's kind against a generated KOD_PLAT book, switching the
 * edition by two global flags. The lookup keeps what it has read, so a changed flag counts only
 * after a reset.
 */
#include "refdata/tariff/PaymentKindGroups.h"

#include "TariffTestSupport.h"

#include <gtest/gtest.h>

namespace {

class PaymentKindGroupsTest : public tarifftest::TariffTest {};

TEST_F(PaymentKindGroupsTest, KindOfACode_ByTheBookRowOfTheEditionInForce) {
    makeBook("KOD_PLAT");
    struct Case {
        bool edition2004, edition2005;
        int code, kind;
    } cases[] = {
        {false, false, 10, 0},  {false, false, 20, 2},  {false, false, 21, 3},
        {false, false, 32, 7},  {false, false, 40, 8},  {false, false, 27, 13},  // 2005 edition only
        {false, false, 28, 13}, {true, false, 28, 6},   {true, false, 32, 13},   // 2004 over 2003
        {false, true, 27, 2},   {false, true, 32, 13},  {false, false, 55, 13},  // row 14: no kind
        {false, false, 60, 13},                                                  // row 0: no kind
        {false, false, 99, 13}, {false, false, -1, 13}, {false, false, 256, 13},
    };
    for (const Case& c : cases) {
        TariffEdition2004 = c.edition2004;
        TariffEdition2005 = c.edition2005;
        // Without this reset the later cases would answer from the first case's edition: code 27
        // would stay 13 where the 2005 edition gives 2.
        ResetPaymentKindGroups();
        EXPECT_EQ(PaymentKindGroup(c.code), c.kind)
            << c.code << " editions " << c.edition2004 << c.edition2005;
    }
}

TEST_F(PaymentKindGroupsTest, KeptForTheRunOnceRead_TriedAgainWhileTheBookDidNotOpen) {
    // Asked before the book exists. This failed read must not be kept, or the same code could not
    // give 2 once the book is made.
    EXPECT_EQ(PaymentKindGroup(20), NoPaymentKindGroup);
    makeBook("KOD_PLAT");
    EXPECT_EQ(PaymentKindGroup(20), 2);
    // Read once, the groups stay as they were under another edition until they are reset.
    TariffEdition2005 = true;
    EXPECT_EQ(PaymentKindGroup(27), NoPaymentKindGroup);
    ResetPaymentKindGroups();
    EXPECT_EQ(PaymentKindGroup(27), 2);
}

}  // namespace
