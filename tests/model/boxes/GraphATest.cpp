/*
 * Loads one record into the two account boxes and the phone value, and checks that the load marks
 * the accounts R and V whatever they held before.
 */
#include "model/boxes/GraphA.h"

#include "PaymentBookSupport.h"
#include "model/boxes/Schet.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

class GraphATest : public paytest::PaymentBookTest {};

TEST_F(GraphATest, AccountsMarkedRoubleAndCurrencyAfterEveryLoad) {
    const std::string path = dir.file("MAIN.DBF");
    treetest::makeTable(path, {{"FVA1A", 'C', 20, 0}, {"FVA2A", 'C', 20, 0}, {"FVA1E", 'C', 20, 0}},
                        {{u"40702810"_s, u"40702840"_s, u"123-45-67"_s}});
    TGraphA a(u"tzGRA"_s, nullptr);
    EXPECT_EQ(a.DeclRub()->Prizr()->GetText(), u"R"_s);
    // Both marks are spoilt first, one swapped and one emptied, so the R and V found below can
    // only come from the load.
    a.DeclRub()->Prizr()->SetText(u"V"_s);
    a.DeclVal()->Prizr()->SetText(QString());
    a.LoadValues(treetest::openTable(path), 0, 0);
    EXPECT_EQ(a.DeclRub()->Schet()->GetText(), u"40702810"_s);
    EXPECT_EQ(a.DeclVal()->Schet()->GetText(), u"40702840"_s);
    EXPECT_EQ(a.Telefon()->GetText(), u"123-45-67"_s);
    EXPECT_EQ(a.DeclRub()->Prizr()->GetText(), u"R"_s);
    EXPECT_EQ(a.DeclVal()->Prizr()->GetText(), u"V"_s);
}

}  // namespace
