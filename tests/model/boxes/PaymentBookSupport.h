// Reference books of the payment tests: the shared reference-box ground with books built from
// tests/fixtures/boxes/p42, and the tariff switches and kind groups put back after each test.
#pragma once

#include "RefBoxTestSupport.h"
#include "model/boxes/PaymentKinds.h"
#include "model/tree/SpravValue.h"

namespace paytest {

using namespace Qt::Literals::StringLiterals;

class PaymentBookTest : public refboxtest::RefBoxTest {
  protected:
    void SetUp() override {
        RefBoxTest::SetUp();
        ResetPaymentKindGroups();
    }
    void TearDown() override {
        TariffEdition2004 = false;
        TariffEdition2005 = false;
        ResetPaymentKindGroups();
        RefBoxTest::TearDown();
    }
    // tests/fixtures/boxes/p42/<name>.txt as <name>.DBF, with one tag KOD on KOD.
    void makeBook(const std::string& name) {
        const std::string path = dir.file(name + ".DBF");
        treetest::makeFixtureTable((name + ".txt").c_str(), path, "boxes/p42");
        const int before = sx_WorkArea({});
        sx_Use(path, "MAKEBOOK", xbase::kOpenExclusive, xbase::kDriverCdx);
        sx_SetTranslate(true);
        sx_IndexTag({}, "KOD", "KOD", 0, false, {});
        sx_Close();
        sx_Select(before);
    }
    // BUDKLAS.DBF: the budget codes and the payment kinds each takes, between "|".
    void makeBudgetBook() {
        treetest::makeTable(dir.file("BUDKLAS.DBF"),
                            {{"KOD", 'C', 20, 0}, {"PLAT", 'C', 30, 0}, {"STROKA", 'C', 20, 0}},
                            {{u"1010000"_s, u"|1|10|"_s, u"01"_s},
                             {u"1020000"_s, u"|20|27|"_s, u"03"_s},
                             {u"1040000"_s, u"|40|"_s, u"09"_s}});
    }
};

}  // namespace paytest
