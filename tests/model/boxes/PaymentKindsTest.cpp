/*
 * Looks payment kinds up in the KOD_PLAT book by code, for their feature letter and name,
 * including a missing book, a code the book lacks and a code that depends on the tariff edition.
 */
#include "model/boxes/PaymentKinds.h"

#include "PaymentBookSupport.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

class PaymentKindsTest : public paytest::PaymentBookTest {};

TEST_F(PaymentKindsTest, MissingBook_NoFeatureAndTheErrorName) {
    EXPECT_FALSE(PaymentFeatureOf(u"10"_s).has_value());
    EXPECT_EQ(PaymentKindNameOf(u"10"_s), u"Error"_s);
    // A book that appears later is read then.
    makeBook("KOD_PLAT");
    EXPECT_EQ(PaymentKindNameOf(u"10"_s), u"Сборы за оформление"_s);
}

TEST_F(PaymentKindsTest, FeatureAndName_ExactCodeOfTheEditionInForce) {
    makeBook("KOD_PLAT");
    EXPECT_EQ(PaymentFeatureOf(u"40"_s).value_or(u"-"_s), u"Н"_s);
    EXPECT_EQ(PaymentKindNameOf(u"20"_s), u"Пошлина ввозная"_s);
    EXPECT_EQ(PaymentKindNameOf(u"2"_s), u"???"_s);  // the seek is soft: "2" must not find "20"
    // Code 27 has no feature until the 2005 switch is on; the same call then finds it.
    EXPECT_FALSE(PaymentFeatureOf(u"27"_s).has_value());
    TariffEdition2005 = true;
    EXPECT_EQ(PaymentFeatureOf(u"27"_s).value_or(u"-"_s), u"П"_s);
}

}  // namespace
