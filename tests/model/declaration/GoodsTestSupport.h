// The cargo declaration of the goods-item tests: a document of its own kind with the declaration's
// answers set by the test, its goods items the real ones, the payment books of the box tests and the
// units of tests/fixtures/boxes/g21.
#pragma once

#include "../boxes/PaymentBookSupport.h"
#include "core/data/MyGlobalStandIn.h"
#include "model/boxes/DeclarationStandIn.h"
#include "model/boxes/RangesStandIn.h"
#include "model/declaration/AdditionList.h"
#include "model/declaration/CargoDeclarationStandIn.h"
#include "model/documents/ArcDocument.h"

#include <memory>

namespace goodstest {

using namespace Qt::Literals::StringLiterals;

class TestDeclaration : public TArcDocument, public TDeclarationStandIn, public TCargoDeclarationStandIn {
  public:
    explicit TestDeclaration(uint8_t kind = 0) : TArcDocument(kind, u"TestDeclaration"_s) {}

    TArcAddition* CreateItem() override { return new TAdditionList(this); }
    bool IsImport() override { return Import; }
    bool IsExport() override { return !Import; }
    bool IsTransit() override { return false; }
    int ModeCode() override { return Mode; }

    void SetDeclState(uint8_t state) override { State = state; }
    bool HoldsBox47Rows() const override { return false; }
    TPenalty* DocumentPayment(int) const override { return nullptr; }
    void RecalcPayments(bool) override {}
    TValute* MainCurrency() const override { return nullptr; }
    TGraphParent* FirstGoodsItem() const override { return ItemCount() > 0 ? Item(1) : nullptr; }
    double TotalCustomsValue() const override { return TotalValue; }
    void SetKeyBCounted(bool) override {}

    bool IsConditionalRelief() const override { return Relief; }
    bool IsSpecialProcedure() const override { return false; }
    QString Country15Code() const override { return Country15; }
    QString Country11Code() const override { return Country15; }
    TValute* InvoiceCurrency() const override { return nullptr; }
    QString RegimePaymentFeature() const override { return RPriz; }

    TAdditionList* item(int n) { return static_cast<TAdditionList*>(Item(n)); }
    void prepare(int items) {
        while (ItemCount() < items)
            InsertItem(0, ItemCount() + 1);
    }

    bool Import = true;
    bool Relief = false;
    int Mode = 0;
    double TotalValue = 0;
    QString Country15 = u"276"_s;
    QString RPriz;
    uint8_t State = 0;
};

// A rate record: main part rate and sign (blank: on value), unit, own payment code; an optional third part.
inline std::unique_ptr<TBaseItem> makeRate(double rate, const QString& sign = {}, const QString& unit = {},
                                           const QString& code = {}) {
    auto r = std::make_unique<TBaseItem>();
    r->Main.Rate = rate;
    r->Main.Sign = sign;
    r->Main.Unit = unit;
    r->PaymentCode = code;
    return r;
}

// Puts the rate as the only and chosen one of the kind.
inline void chooseRate(TAdditionList& item, int kind, std::unique_ptr<TBaseItem> rate) {
    TRateList& list = item.Ranges().Rates(kind);
    list.Items.clear();
    list.Items.push_back(std::move(rate));
    list.Chosen = 0;
}

class GoodsTest : public paytest::PaymentBookTest {
  protected:
    void SetUp() override {
        PaymentBookTest::SetUp();
        makeBook("KOD_PLAT");
        makeBook("PRIZEURO");
        makeBudgetBook();
        makeCurrencyBooks();
        const std::string path = dir.file("ED_IZM2.DBF");
        treetest::makeFixtureTable("ED_IZM2.txt", path, "boxes/g21");
        const int before = sx_WorkArea({});
        sx_Use(path, "MAKEUNITS", xbase::kOpenExclusive, xbase::kDriverCdx);
        sx_SetTranslate(true);
        sx_IndexTag({}, "KOD", "KOD", 0, false, {});
        sx_Close();
        sx_Select(before);
        DefaultPaymentMethod() = u"БН"_s;
        MyGlobal() = {};
    }
    void TearDown() override {
        MyGlobal() = {};
        PaymentBookTest::TearDown();
    }
};

}  // namespace goodstest
