// The cargo declaration's answers to its goods items' amounts: a change of the fill mode puts the
// national currency into the customs values and into the filled box 47 rows of every goods item, and an
// amount outside a cargo declaration is left alone.
#include "model/declaration/NationalCurrency.h"

#include "GoodsTestSupport.h"
#include "model/boxes/Box47Table.h"
#include "model/boxes/PaymentLines.h"
#include "model/declaration/AdditionList.h"
#include "model/declaration/DclMainInternal.h"
#include "model/documents/AmountValue.h"
#include "model/documents/Valute.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

class NationalCurrencyTest : public goodstest::GoodsTest {
  protected:
    void SetUp() override {
        goodstest::GoodsTest::SetUp();
        settings();
        InstallNationalCurrencyHooks();
    }
    void TearDown() override {
        NationalCurrencyHooks = {};
        goodstest::GoodsTest::TearDown();
    }
};

TEST_F(NationalCurrencyTest, AFillModeChangeGivesTheGoodsValuesAndTheirPaymentRowsTheNationalCurrency) {
    TDclMainInternal doc;
    auto* item = static_cast<TAdditionList*>(doc.Item(1));
    item->ItemPayment(2)->Vid()->SetText(u"20"_s);
    item->ItemPayment(2)->Summa()->SetAsFloat(100);
    TGr47Table* box47 = item->Box47();
    ASSERT_GT(box47->RowCount(), 0);
    std::vector<TValute*> currencies{item->CustomsPrice()->Current()->Valuta(), item->CustomsPrice()->Last()->Valuta()};
    for (int r = 1; r <= box47->RowCount(); ++r)
        if (auto* row = dynamic_cast<TGr47Row*>(box47->RowAtPosition(r)); row && !row->IsEmptyRow())
            currencies.push_back(row->Line()->Valute());
    ASSERT_GT(currencies.size(), 2u);
    for (TValute* box : currencies)
        box->Code()->SetTextDirect(u"840"_s);
    doc.TypeValue()->SetText(u"3"_s);
    for (TValute* box : currencies)
        EXPECT_EQ(box->Code()->GetText(), u"000"_s);
}

TEST_F(NationalCurrencyTest, AnAmountOutsideACargoDeclarationIsNoneOfItsBusiness) {
    const QStringList fields = {u"R"_s, u"V"_s, u"R2"_s, u"V2"_s, u"RT"_s, u"C1"_s, u"C2"_s, u"N1"_s, u"N2"_s, u"M"_s};
    TCustomPrice loose(u"Price"_s, nullptr, true, fields);
    EXPECT_FALSE(NationalCurrencyHooks.InCargoDeclaration(loose));
    EXPECT_TRUE(NationalCurrencyHooks.PaymentRowCurrencies(loose).empty());
}

}  // namespace
