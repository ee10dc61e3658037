// Box B of the main cargo declaration worked out from box 47: the customs fee cap, the split of payment
// 32, the fee row moved by the payment type, unused rows deleted, deferred rows, the rounding of rows
// paid by "КТ", and no second calculation while one runs.
#include "model/declaration/DclMainInternal.h"

#include "GoodsTestSupport.h"
#include "model/boxes/Box47Table.h"
#include "model/boxes/BoxBTable.h"
#include "model/boxes/BoxesAToD.h"
#include "model/boxes/GraphB.h"
#include "model/boxes/PaymentLines.h"
#include "model/documents/AmountValue.h"
#include "model/documents/Valute.h"
#include "model/tree/SpravValue.h"
#include "core/settings/SetGroupsDecl.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Works box B out of box 47 and reads the result back. A test puts payments on goods items with
// payment(), adds box B rows that already exist with boxBRow() where the case needs them, calls
// CalcBoxB and looks the rows up in tzGRB with found(). The helpers are static and take the
// document, so each test builds its own after SetUp has prepared the settings. CalcBoxB is called
// with the document idle, except in the last test, which checks that a running calculation blocks
// it.
class BoxBTotalsTest : public goodstest::GoodsTest {
  protected:
    void SetUp() override {
        goodstest::GoodsTest::SetUp();
        settings();
        // Inserting a goods item can ask whether box 44 is to be copied. The silent flag turns
        // that question off, so item() can add goods items with no scripted answer waiting.
        MyGlobal().Insertion.CopySilently = true;
    }
    void TearDown() override {
        // The flag lives in MyGlobal and outlasts the fixture, so it is put back here; otherwise a
        // later test expecting the question would not get it.
        MyGlobal().Insertion.CopySilently = false;
        goodstest::GoodsTest::TearDown();
    }
    // Gives goods item n, counted from 1, after appending items until there are n. A new document
    // already holds one, so n = 1 inserts nothing and n = 2 inserts one at position 2.
    static TAdditionList* item(TDclMainInternal& doc, int n) {
        while (doc.ItemCount() < n)
            doc.InsertItem(0, doc.ItemCount() + 1);
        return static_cast<TAdditionList*>(doc.Item(n));
    }
    // A box 47 row of the goods item: code, sum, way and currency.
    static TLinePenalty* payment(TDclMainInternal& doc, int n, const QString& code, double sum,
                                 const QString& way, const QString& currency = u"000"_s) {
        TGr47Table* box = item(doc, n)->Box47();
        auto* row = static_cast<TGr47Row*>(box->CreateRow());
        box->InsertRow(box->RowCount() + 1, row);
        TLinePenalty* line = row->Line();
        line->Vid()->SetText(code);
        line->Summa()->SetAsFloat(sum);
        line->Way()->SetText(way);
        line->Valute()->Code()->SetText(currency);
        // The line is handed back so that a test can fill in more of it, as the payment 32 test
        // does with the rate sign.
        return line;
    }
    // A box B row already there: code, sub-code and currency.
    static TGraphBItem* boxBRow(TDclMainInternal& doc, const QString& code, const QString& sub,
                                const QString& currency = QString()) {
        TGrBTable* rows = doc.tzGRB->FTable();
        auto* row = static_cast<TGrBRow*>(rows->CreateRow());
        rows->PutRow(rows->RowCount() + 1, row);
        row->Line()->Shifr()->SetText(code);
        row->Line()->SubShifr()->SetText(sub);
        row->Line()->Valuta()->Code()->SetText(currency);
        // 777 is a marker that no payment here produces. A test that still finds it knows that the
        // row was left alone.
        row->Line()->Amount()->SetAsFloat(777);
        return row->Line();
    }
    // FindCodeRow counts rows from 1, so anything not above zero becomes null. Tests must assert
    // on the pointer before they read through it.
    static TGraphBItem* found(TDclMainInternal& doc, const QString& code, const QString& sub) {
        const int n = doc.tzGRB->FTable()->FindCodeRow(code, sub);
        return n > 0 ? doc.tzGRB->FTable()->RowItem(n) : nullptr;
    }
};

TEST(IndexOfCodeTest, PositionOrNone) {
    const QStringList codes{u"10"_s, u"32"_s, u"20"_s};
    EXPECT_EQ(IndexOfCode(codes, u"20"_s), 2);
    // Being in the list is not enough: 32 stands at index 1 and still gives -1, while 20 at index
    // 2 is found. A plain QStringList::indexOf would give 1 here and break the test.
    EXPECT_EQ(IndexOfCode(codes, u"32"_s), -1);
    EXPECT_EQ(IndexOfCode(codes, u"27"_s), -1);
    EXPECT_EQ(IndexOfCode({}, u"10"_s), -1);
}

// Each goods item pays 20000, below the cap, and together they pay 40000. One row of 35000 shows
// that the cap is applied to the sum over the goods items and not to each of them.
TEST_F(BoxBTotalsTest, CustomsFeeOfTwoGoodsItemsIsCappedAt35000) {
    TDclMainInternal doc;
    payment(doc, 1, u"10"_s, 20000, u"БН"_s);
    payment(doc, 2, u"10"_s, 20000, u"БН"_s);
    // Set beforehand so that the zero expected below proves that the calculation itself cleared
    // the mark.
    doc.tzGRB->SetHighlight(1);
    doc.CalcBoxB(nullptr, nullptr, nullptr);
    ASSERT_EQ(doc.tzGRB->FTable()->RowCount(), 1);
    TGraphBItem* fee = found(doc, u"10"_s, u"1"_s);
    ASSERT_NE(fee, nullptr);
    EXPECT_DOUBLE_EQ(fee->Amount()->GetAsFloat(), 35000);
    EXPECT_EQ(fee->Valuta()->Code()->GetText(), u"000"_s);
    EXPECT_EQ(doc.tzGRB->GetHighlight(), 0);
    EXPECT_TRUE(doc.Modified());
    EXPECT_EQ(doc.GetState(), dsIdle);
}

TEST_F(BoxBTotalsTest, Payment32IsSplitHalvesWithTheSignElseThreeQuarters) {
    // Of 7000, the sign "м" gives 3500 and 3500; "%" gives 5250 and 1750, three quarters and one
    // quarter. The second part is held in currency 840, so at 70 units it becomes 50 or 25.
    for (const auto& [sign, main, share] : {std::tuple{u"м"_s, 3500.0, 3500.0}, std::tuple{u"%"_s, 5250.0, 1750.0}}) {
        SCOPED_TRACE(sign.toStdString());
        TDclMainInternal doc;
        payment(doc, 1, u"32"_s, 7000, u"БН"_s)->StavPriznak()->Code()->SetText(sign);
        doc.CalcBoxB(nullptr, nullptr, nullptr);
        TGraphBItem* first = found(doc, u"32"_s, u"1"_s);
        TGraphBItem* second = found(doc, u"32"_s, u"2"_s);
        ASSERT_NE(first, nullptr);
        ASSERT_NE(second, nullptr);
        EXPECT_DOUBLE_EQ(first->Amount()->GetAsFloat(), main);
        EXPECT_EQ(first->Valuta()->Code()->GetText(), u"000"_s);
        EXPECT_EQ(second->Valuta()->Code()->GetText(), u"840"_s);
        // 1 USD = 70 national units.
        EXPECT_DOUBLE_EQ(second->Amount()->GetAsFloat(), share / 70);
    }
}

TEST_F(BoxBTotalsTest, ForeignFeeRowAloneBecomesTheNationalOneForTypeR) {
    TDclMainInternal doc;
    payment(doc, 1, u"11"_s, 10, u"БН"_s, u"840"_s);
    {
        // The inner block limits the loading state to the typing of the payment type. The document
        // is idle again before CalcBoxB is called.
        const TDocStateScope loading(doc, dsLoading, dsIdle);
        doc.tzGRB->TypePlat()->SetText(u"R"_s);
    }
    doc.CalcBoxB(nullptr, nullptr, nullptr);
    ASSERT_EQ(doc.tzGRB->FTable()->RowCount(), 1);
    TGraphBItem* fee = doc.tzGRB->FTable()->RowItem(1);
    EXPECT_EQ(fee->Shifr()->GetText(), u"10"_s);
    EXPECT_EQ(fee->Valuta()->Code()->GetText(), u"000"_s);
    // The fee of 10 in currency 840 is converted at 70, giving 700, and goes into a row of code 10
    // in place of code 11.
    EXPECT_DOUBLE_EQ(fee->Amount()->GetAsFloat(), 700);
}

// Box 47 holds just a payment of code 10, so none of the three rows made beforehand has a payment
// behind it. The 32 row has sub-code 2 with no sub-code 1 row beside it, and must neither survive
// nor stop the calculation.
TEST_F(BoxBTotalsTest, UnusedRowsAreDeletedAndAShareWithoutMainRowIsSkipped) {
    TDclMainInternal doc;
    boxBRow(doc, u"20"_s, u"1"_s);
    boxBRow(doc, u"27"_s, u"1"_s);
    boxBRow(doc, u"32"_s, u"2"_s, u"840"_s);
    payment(doc, 1, u"10"_s, 50, u"БН"_s);
    doc.CalcBoxB(nullptr, nullptr, nullptr);
    ASSERT_EQ(doc.tzGRB->FTable()->RowCount(), 1);
    EXPECT_EQ(doc.tzGRB->FTable()->RowItem(1)->Shifr()->GetText(), u"10"_s);
}

TEST_F(BoxBTotalsTest, DeferredRowShowsTheCodeLetters) {
    // The outcome rests on three inputs together: this setting, the fill-rules code 5 and the
    // payment way "УН". The row is still created, but with amount 0, no currency code and letters
    // in place of the currency name.
    settings().SetGrB->UNinB->Value = u"1"_s;
    TDclMainInternal doc;
    doc.TypeValue()->SetText(u"5"_s);
    payment(doc, 1, u"20"_s, 50, u"УН"_s);
    doc.CalcBoxB(nullptr, nullptr, nullptr);
    TGraphBItem* duty = found(doc, u"20"_s, u"1"_s);
    ASSERT_NE(duty, nullptr);
    EXPECT_DOUBLE_EQ(duty->Amount()->GetAsFloat(), 0);
    EXPECT_TRUE(duty->Valuta()->Code()->GetText().isEmpty());
    EXPECT_EQ(duty->Valuta()->NameValue()->GetText(), u"ОО"_s);
}

TEST_F(BoxBTotalsTest, ForeignRowPaidByKtIsRoundedToWholeUnits) {
    // This is not rounding to the nearest unit: 100.01 goes up to 101, while an excess of 0.004,
    // less than half a hundredth, is dropped and leaves 100.
    for (const auto& [dollars, expected] : {std::pair{100.004, 100.0}, std::pair{100.01, 101.0}}) {
        SCOPED_TRACE(dollars);
        TDclMainInternal doc;
        // The row exists beforehand in currency 840, the same as the payment's, so the expected
        // amounts are in that currency and no rate enters into them.
        boxBRow(doc, u"20"_s, u"1"_s, u"840"_s);
        payment(doc, 1, u"20"_s, dollars, u"КТ"_s, u"840"_s);
        doc.CalcBoxB(nullptr, nullptr, nullptr);
        TGraphBItem* duty = found(doc, u"20"_s, u"1"_s);
        ASSERT_NE(duty, nullptr);
        EXPECT_DOUBLE_EQ(duty->Amount()->GetAsFloat(), expected);
    }
}

TEST_F(BoxBTotalsTest, NothingWhileACalculationRuns) {
    TDclMainInternal doc;
    TGraphBItem* row = boxBRow(doc, u"20"_s, u"1"_s);
    payment(doc, 1, u"10"_s, 50, u"БН"_s);
    // Must be set before the call, since the state is what makes CalcBoxB return without doing
    // anything.
    doc.SetState(dsRecalcPayments);
    doc.CalcBoxB(nullptr, nullptr, nullptr);
    EXPECT_EQ(doc.tzGRB->FTable()->RowCount(), 1);
    // The row count alone would prove little: a calculation would delete the unused 20 row and add
    // one for code 10, leaving one row again. The marker amount tells the two outcomes apart.
    EXPECT_DOUBLE_EQ(row->Amount()->GetAsFloat(), 777);
    EXPECT_EQ(doc.GetState(), dsRecalcPayments);
}

}  // namespace
