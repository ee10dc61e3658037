// Ground of the tariff tests: a private folder as the program's reference, work and common-files folder,
// the reference tables made afresh for each test, and the books of tests/fixtures/tariff made into DBF
// tables with the tags the program seeks on. The program seeks softly, so the tests do too.
#pragma once

#include "model/boxes/RefBoxTestSupport.h"
#include "model/tree/SpravValue.h"
#include "refdata/tariff/PaymentKindGroups.h"

#include <string>

namespace tarifftest {

class TariffTest : public refboxtest::RefBoxTest {
  protected:
    void SetUp() override {
        RefBoxTest::SetUp();
        ResetPaymentKindGroups();
        sx_SetSoftSeek(true);
    }
    void TearDown() override {
        sx_SetSoftSeek(false);
        TariffEdition2004 = false;
        TariffEdition2005 = false;
        ResetPaymentKindGroups();
        RefBoxTest::TearDown();
    }
    // tests/fixtures/tariff/<name>.txt as <name>.DBF with one tag on the key field.
    void makeBook(const std::string& name, const std::string& key = "KOD") {
        const std::string path = dir.file(name + ".DBF");
        treetest::makeFixtureTable((name + ".txt").c_str(), path, "tariff");
        const int before = sx_WorkArea({});
        sx_Use(path, "MAKEBOOK", xbase::kOpenExclusive, xbase::kDriverCdx);
        sx_SetTranslate(true);
        sx_IndexTag({}, key, key, 0, false, {});
        sx_Close();
        sx_Select(before);
    }
};

}  // namespace tarifftest
