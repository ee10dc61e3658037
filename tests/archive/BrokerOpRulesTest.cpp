// The charge spread over the goods items and the box 47 payment totals of the broker's book.
#include "archive/BrokerOpRules.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Each share is rounded to two decimals and the rest lands on the first item. For 100 over three
// equal values each gets 33.33, which makes 99.99, so the first takes 33.34.
TEST(BrokerOpRules, AChargeIsSpreadByCustomsValueAndAddsUpToItsTotal) {
    const struct {
        double total;
        std::vector<double> values;
        std::vector<double> expected;
    } cases[] = {
        {100.0, {1, 1, 1}, {33.34, 33.33, 33.33}},
        {10.0, {1, 3}, {2.5, 7.5}},
        {50.0, {0, 0, 0}, {50.0, 0, 0}},  // no values yet: the first item takes it all
        {7.0, {}, {}},
    };
    for (const auto& c : cases) {
        const std::vector<double> shares = SpreadCharge(c.total, c.values);
        ASSERT_EQ(shares.size(), c.expected.size());
        double sum = 0;
        for (size_t i = 0; i < shares.size(); ++i) {
            EXPECT_DOUBLE_EQ(shares[i], c.expected[i]) << c.total << " " << i;
            sum += shares[i];
        }
        // With no items there is nowhere to put the 7.0, so the shares are empty and their sum of
        // 0 must not be compared with the total.
        if (!shares.empty()) {
            EXPECT_NEAR(sum, c.total, 1e-9);
        }
    }
}

// A row counts as its two middle numbers multiplied. Kinds 2 and 6 share total 0 (10 x 2 + 1 =
// 21), kind 7 gives total 1 and kind 8 total 2 (30 + 10 = 40). УН and УР count as deferred too, ИУ
// and an empty way do not; kinds 0, 1, 9 and 12 add nothing.
TEST(BrokerOpRules, PaymentTotalsByKindWithTheDeferredPart) {
    const TPaymentTotals t = PaymentTotals({{2, 10, 2, u"ИУ"_s},
                                            {6, 1, 1, u"УН"_s},
                                            {7, 5, 1, u"УР"_s},
                                            {8, 3, 10, {}},
                                            {8, 1, 10, u"УН"_s},
                                            {0, 100, 1, u"УН"_s},
                                            {1, 100, 1, {}},
                                            {9, 100, 1, u"УН"_s},
                                            {12, 100, 1, {}}});
    EXPECT_DOUBLE_EQ(t.All[0], 21);
    EXPECT_DOUBLE_EQ(t.Deferred[0], 1);
    EXPECT_DOUBLE_EQ(t.All[1], 5);
    EXPECT_DOUBLE_EQ(t.Deferred[1], 5);
    EXPECT_DOUBLE_EQ(t.All[2], 40);
    EXPECT_DOUBLE_EQ(t.Deferred[2], 10);
}

}  // namespace
