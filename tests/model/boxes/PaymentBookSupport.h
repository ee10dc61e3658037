// Reference books of the payment tests: the shared reference-box ground with books built from
// tests/fixtures/boxes/p42, and the tariff switches and kind groups put back after each test.
#pragma once

#include "RefBoxTestSupport.h"
#include "model/boxes/PaymentKinds.h"
#include "model/documents/ValKurs.h"
#include "model/tree/SpravValue.h"
#include "platform/rtl/DateTime.h"
#include "support/RatesTable.h"

#include <vector>

namespace paytest {

using namespace Qt::Literals::StringLiterals;

// tests/fixtures/boxes/p42/<name>.txt as <name>.DBF in the folder, with one tag KOD on KOD.
inline void makePaymentBook(const treetest::TempDir& dir, const std::string& name) {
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
inline void makeBudgetBook(const treetest::TempDir& dir) {
    treetest::makeTable(dir.file("BUDKLAS.DBF"), {{"KOD", 'C', 20, 0}, {"PLAT", 'C', 30, 0}, {"STROKA", 'C', 20, 0}},
                        {{u"1010000"_s, u"|1|10|"_s, u"01"_s},
                         {u"1020000"_s, u"|20|27|"_s, u"03"_s},
                         {u"1040000"_s, u"|40|"_s, u"09"_s}});
}

// The reference-book window of the tests for as long as it lives: every request is kept, and the book
// answers the key the test puts in Answer (empty: nothing chosen).
struct ScriptedBook {
    ScriptedBook() {
        SetSpravBrowser([this](const TSpravRequest& request) {
            Requests.push_back(request);
            TSpravChoice choice;
            choice.Key = Answer;
            return choice;
        });
    }
    ~ScriptedBook() { SetSpravBrowser({}); }
    ScriptedBook(const ScriptedBook&) = delete;
    ScriptedBook& operator=(const ScriptedBook&) = delete;

    std::vector<TSpravRequest> Requests;
    QString Answer;
};

class PaymentBookTest : public refboxtest::RefBoxTest {
  protected:
    void SetUp() override {
        RefBoxTest::SetUp();
        ResetPaymentKindGroups();
    }
    void TearDown() override {
        ValKurs().ClearCache();
        ValKurs().RateDate = 0;
        TariffEdition2004 = false;
        TariffEdition2005 = false;
        ResetPaymentKindGroups();
        RefBoxTest::TearDown();
    }
    // tests/fixtures/boxes/p42/<name>.txt as <name>.DBF, with one tag KOD on KOD.
    void makeBook(const std::string& name) { makePaymentBook(dir, name); }
    void makeBudgetBook() { paytest::makeBudgetBook(dir); }
    // The currency book (840, 978, 000) and the rates: 1 USD = 70, 1 EUR = 100 national units.
    void makeCurrencyBooks() {
        const int before = sx_WorkArea({});
        treetest::makeTable(dir.file("USERVAL.DBF"),
                            {{"KOD", 'C', 3, 0}, {"KRNAIM", 'C', 20, 0}, {"BUK", 'C', 3, 0}},
                            {{u"840"_s, u"ДОЛЛАР США"_s, u"USD"_s},
                             {u"978"_s, u"ЕВРО"_s, u"EUR"_s},
                             {u"000"_s, u"РУБЛЬ"_s, u"RUB"_s}});
        sx_Use(dir.file("USERVAL.DBF"), "MAKEVAL", xbase::kOpenExclusive, xbase::kDriverCdx);
        for (const char* tag : {"KOD", "KRNAIM", "BUK"})
            sx_IndexTag({}, tag, tag, 0, false, {});
        sx_Close();
        ratestest::makeRatesTable(dir.path() + "/",
                                  {{"840", 1, 70.0, "20200101"}, {"978", 1, 100.0, "20200101"}});
        sx_Select(before);
        ValKurs().ClearCache();
        ValKurs().RateDate = rtl::encodeDate(2020, 3, 1);
    }
    // Every book a payment line reads.
    void makeAllBooks() {
        makeBook("KOD_PLAT");
        makeBook("PRIZEURO");
        makeBook("ED_IZM2");
        makeBudgetBook();
        makeCurrencyBooks();
    }
};

}  // namespace paytest
