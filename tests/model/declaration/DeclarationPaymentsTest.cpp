// Box 47 of a main cargo declaration's goods item: the refused commodity code, the customs fee lines by
// total, doubling, edition and fill-rules code, the payment-ways question and its remembered answers, the
// rules for vehicles and export goods, the totals, and no second calculation while one runs.
#include "model/declaration/DclMainInternal.h"

#include "GoodsTestSupport.h"
#include "model/boxes/Box47Table.h"
#include "model/boxes/GoodData.h"
#include "model/boxes/GraphB.h"
#include "model/boxes/PayBase.h"
#include "model/boxes/PaymentLines.h"
#include "model/boxes/RefBoxes.h"
#include "model/boxes/Rejim.h"
#include "model/documents/AmountValue.h"
#include "model/documents/Valute.h"
#include "model/tree/SpravValue.h"
#include "platform/rtl/Questions.h"
#include "platform/vcl/ScriptedDialogs.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Each test fills a declaration in memory through prepare, calls CalcItemPayments with four null
// arguments and reads the result back from box 47 with row. The scripted dialogs stand in for the
// user, so a test can fix the answer and then check what was asked. CalcRunning links the tests: a
// finished call must leave it false, and a call that finds it true must refuse. The tariff edition
// switch is set to false before and after every test, so no test depends on the one run before it.
class DeclarationPaymentsTest : public goodstest::GoodsTest {
  protected:
    void SetUp() override {
        goodstest::GoodsTest::SetUp();
        settings();
        makeReference("OKSMT", {{"KOD", "KOD"}, {"NAME", "NAME"}});
        TariffEdition2005 = false;
    }
    void TearDown() override {
        // A failed ASSERT in the fee test can leave the switch at true in the middle of its cases;
        // resetting it here keeps that out of the tests that follow.
        TariffEdition2005 = false;
        goodstest::GoodsTest::TearDown();
    }
    // An import declaration of one goods item with a full commodity code and a customs value total.
    static void prepare(TDclMainInternal& doc, const QString& code = u"8703101000"_s, double total = 100000) {
        doc.tzGR01->RType()->SetText(u"ИМ"_s);
        doc.tzGR01->RCode()->SetText(u"40"_s);
        item(doc, 1)->Good()->Code()->SetText(code);
        doc.tzGR12->SetAsFloat(total);
    }
    // Items are numbered from 1. The cast is unchecked, so n must be the number of an existing
    // goods item.
    static TAdditionList* item(TDclMainInternal& doc, int n) { return static_cast<TAdditionList*>(doc.Item(n)); }
    // The line of box 47's first row of the code; nullptr when none.
    static TLinePenalty* row(TDclMainInternal& doc, int code, int n = 1) {
        TGr47Table* box = item(doc, n)->Box47();
        // Row numbers start at 1, and a result that is not above zero means no such row. The tests
        // ask for the line again after a recalculation instead of keeping the pointer across it.
        const int found = box->FindCodeRow(code, 1);
        return found > 0 ? box->RowLine(found) : nullptr;
    }
};

TEST_F(DeclarationPaymentsTest, CommodityCodeOfEightCharactersIsRefused) {
    makeTariffTables();
    // Eight characters stop the calculation; nine and ten let it run, so the code need not be
    // complete to its tenth character.
    for (const auto& [code, runs] : {std::pair{u"87031010"_s, false}, std::pair{u"870310101"_s, true},
                                     std::pair{u"8703101010"_s, true}}) {
        TDclMainInternal doc;
        {
            // A code too short for the tariff is reported by the tariff's own lookup when it is typed.
            rtl::ScriptedQuestioner lookup;
            lookup.answer(rtl::mrOk);
            prepare(doc, code);
        }
        // The scripted questioner is already out of scope, so whatever is recorded from here on
        // comes from the calculation and not from typing the code.
        vcl::ScriptedDialogs user;
        if (!runs)
            user.press(u"OK"_s);
        EXPECT_EQ(doc.CalcItemPayments(nullptr, nullptr, nullptr, nullptr), runs) << code.toStdString();
        EXPECT_EQ(user.asked().size(), runs ? 0u : 1u);
        if (!runs) {
            // Title and text are joined so that the check holds whichever of the two carries the
            // wording.
            EXPECT_TRUE((user.asked()[0].title + user.asked()[0].text).contains(u"Товар №1: У Вас не выбран код ТН ВЭД."_s));
            EXPECT_EQ(row(doc, 10), nullptr);
        }
        // A refusal must clear the flag and return to idle just as a success does; a flag left at
        // true would make the next call return false.
        EXPECT_FALSE(doc.CalcRunning);
        EXPECT_EQ(doc.GetState(), dsIdle);
    }
}

TEST_F(DeclarationPaymentsTest, CustomsFeeByTotalDoublingEditionAndFillRules) {
    // The rate is a percentage of the total: 100000 at 0.18 gives 180.00, and 1234.57 gives
    // 2.222226, rounded to 2.22. Doubling gives 0.36 under code 12, but with the 2005 edition the
    // row stays under code 10. Fill-rules codes 34 and 35 lower the rate to 0.05, which doubles to
    // 0.1.
    struct Case {
        double total;
        bool doubled, edition2005;
        int rules, code;
        double rate, sum;
    };
    const Case cases[] = {
        {100000, false, false, 0, 10, 0.18, 180.00}, {100000, true, false, 0, 12, 0.36, 360.00},
        {100000, true, true, 0, 10, 0.36, 360.00},   {100000, false, false, 34, 10, 0.05, 50.00},
        {100000, false, false, 35, 10, 0.05, 50.00}, {100000, true, false, 35, 12, 0.1, 100.00},
        {1234.57, false, false, 0, 10, 0.18, 2.22},
    };
    for (const Case& c : cases) {
        TDclMainInternal doc;
        prepare(doc, u"8701101000"_s, c.total);
        doc.tzGR47Double->SetAsBoolean(c.doubled);
        doc.TypeValue()->SetText(QString::number(c.rules));
        TariffEdition2005 = c.edition2005;
        ASSERT_TRUE(doc.CalcItemPayments(nullptr, nullptr, nullptr, nullptr));
        TLinePenalty* fee = row(doc, c.code);
        ASSERT_NE(fee, nullptr) << c.code;
        EXPECT_DOUBLE_EQ(fee->Base()->GetAsFloat(), c.total);
        EXPECT_DOUBLE_EQ(fee->Stavka()->GetAsFloat(), c.rate);
        EXPECT_DOUBLE_EQ(fee->Summa()->GetAsFloat(), c.sum);
        // The default way as the program starts: "БН".
        EXPECT_EQ(fee->Way()->GetText(), u"БН"_s);
        // Both totals equal the fee itself, so no other row may add an amount in these cases.
        EXPECT_DOUBLE_EQ(doc.tzGR47_Totl->GetAsFloat(), c.sum);
        EXPECT_DOUBLE_EQ(doc.tzGRB->Total()->GetAsFloat(), c.sum);
        // The calculation fills box B's total yet leaves it marked as not counted and highlighted.
        EXPECT_FALSE(doc.KeyBCounted->GetAsBoolean());
        EXPECT_EQ(doc.tzGRB->GetHighlight(), 1);
        EXPECT_FALSE(doc.CalcRunning);
    }
}

TEST_F(DeclarationPaymentsTest, PaymentWaysQuestionAndItsRememberedAnswers) {
    // The way УР is put in by hand before the recalculation. Да keeps it, Нет puts the default БН
    // back, and Отмена leaves the old row untouched. The two answers for all items are offered in
    // a batch, which raises the buttons from 3 to 5, and they set WaysAnswer to 1 or 2.
    struct Case {
        QString press;
        bool batch;
        bool runs;
        QString way;
        uint8_t waysAnswer;
        int buttons;
    };
    const Case cases[] = {
        {u"Да"_s, false, true, u"УР"_s, 0, 3},          {u"Нет"_s, false, true, u"БН"_s, 0, 3},
        {u"Отмена"_s, false, false, u"УР"_s, 0, 3},     {u"Да для всех"_s, true, true, u"УР"_s, 1, 5},
        {u"Нет для всех"_s, true, true, u"БН"_s, 2, 5},
    };
    for (const Case& c : cases) {
        TDclMainInternal doc;
        prepare(doc, u"8701101000"_s);
        {
            // Inserting item 2 asks whether to copy box 44; the refusal is scripted in its own
            // scope so that it cannot answer the payment-ways question.
            rtl::ScriptedQuestioner copyBox44;
            copyBox44.answer(rtl::mrNo);
            doc.InsertItem(0, 2);
        }
        // Item 1 is the one that prepare filled and row reads, so it is made current again after
        // the insertion.
        doc.SetCurrentItem(1);
        ASSERT_TRUE(doc.CalcItemPayments(nullptr, nullptr, nullptr, nullptr));  // all ways blank: no question
        row(doc, 10)->Way()->SetText(u"УР"_s);
        doc.PaymentLines(0)->Way()->SetText(u"УР"_s);
        doc.BatchRecalc = c.batch;
        // The new total shows whether the recalculation took place: 200000 at 0.18 percent gives
        // 360, while a cancelled run keeps 180.
        doc.tzGR12->SetAsFloat(200000);
        vcl::ScriptedDialogs user;
        user.press(c.press);
        EXPECT_EQ(doc.CalcItemPayments(nullptr, nullptr, nullptr, nullptr), c.runs) << c.press.toStdString();
        ASSERT_EQ(user.asked().size(), 1u);
        EXPECT_TRUE(user.asked()[0].text.contains(u"Сохранить способы платежа?"_s) ||
                    user.asked()[0].title.contains(u"Сохранить способы платежа?"_s));
        EXPECT_EQ(user.asked()[0].buttons.size(), c.buttons) << user.asked()[0].buttons.join(u',').toStdString();
        EXPECT_EQ(row(doc, 10)->Way()->GetText(), c.way);
        EXPECT_DOUBLE_EQ(row(doc, 10)->Summa()->GetAsFloat(), c.runs ? 360.0 : 180.0);
        EXPECT_EQ(doc.WaysAnswer, c.waysAnswer);
        if (c.waysAnswer != 0) {
            // No button is scripted here: the remembered answer must settle the second run without
            // a question.
            vcl::ScriptedDialogs again;
            EXPECT_TRUE(doc.CalcItemPayments(nullptr, nullptr, nullptr, nullptr));
            EXPECT_TRUE(again.asked().empty());
        }
    }
}

TEST_F(DeclarationPaymentsTest, ExportGoodsFeeAndVehicleRuleWithoutEuroRate) {
    {
        TDclMainInternal doc;
        prepare(doc, u"2523100000"_s);
        // These two lines replace the import movement and procedure that prepare has set.
        doc.tzGR01->RType()->SetText(u"ЭК"_s);
        doc.tzGR01->RCode()->SetText(u"10"_s);
        // The base comes from the item's own customs price, rounded to 1000.00; at 1 percent that
        // gives 10.00. Taken from the declaration total of 100000, the fee would be 1000.
        item(doc, 1)->CustomsPrice()->Current()->SummaVal()->SetAsFloat(1000.004);
        ASSERT_TRUE(doc.CalcItemPayments(nullptr, nullptr, nullptr, nullptr));
        TLinePenalty* fee = row(doc, 35);
        ASSERT_NE(fee, nullptr);
        EXPECT_DOUBLE_EQ(fee->Base()->GetAsFloat(), 1000.0);
        EXPECT_DOUBLE_EQ(fee->Stavka()->GetAsFloat(), 1);
        EXPECT_DOUBLE_EQ(fee->Summa()->GetAsFloat(), 10.0);
        EXPECT_EQ(fee->Way()->GetText(), u"БН"_s);
    }
    {
        // A car without a duty row gets no extra line and no message.
        TDclMainInternal doc;
        prepare(doc);
        item(doc, 1)->CustomsPrice()->Current()->SummaVal()->SetAsFloat(900000);
        vcl::ScriptedDialogs user;
        ASSERT_TRUE(doc.CalcItemPayments(nullptr, nullptr, nullptr, nullptr));
        EXPECT_EQ(row(doc, 34), nullptr);
        EXPECT_TRUE(user.asked().empty());
    }
}

TEST_F(DeclarationPaymentsTest, DoubledFeeRenamesTheFeeRowsAndNoCalculationWhileOneRuns) {
    TDclMainInternal doc;
    prepare(doc, u"8701101000"_s);
    ASSERT_TRUE(doc.CalcItemPayments(nullptr, nullptr, nullptr, nullptr));
    doc.tzGR47Double->SetAsBoolean(true);
    // The flag must be set first, since this call brings the existing rows into line with it: the
    // row under code 10 becomes one under code 12. WaysAnswer ends at 1, the same value that Да
    // для всех leaves.
    doc.GR47DoubleChanged();
    EXPECT_NE(row(doc, 12), nullptr);
    EXPECT_EQ(row(doc, 10), nullptr);
    EXPECT_EQ(doc.WaysAnswer, 1);

    doc.CalcRunning = true;
    EXPECT_FALSE(doc.CalcItemPayments(nullptr, nullptr, nullptr, nullptr));
    // The refused call must not clear the flag, because it belongs to the calculation that is
    // still running.
    EXPECT_TRUE(doc.CalcRunning);
}

}  // namespace
