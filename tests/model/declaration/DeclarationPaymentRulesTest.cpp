// Box 47 rules of a main cargo declaration for particular goods and regimes: the months of a temporary
// import, the extra line of a dear vehicle, fill-rules codes 30, 36 and 13, the
// excise list; and the summary goods item's totals.
#include "model/declaration/DclMainInternal.h"

#include "GoodsTestSupport.h"
#include "core/settings/SetGroupsDecl.h"
#include "core/settings/Settings.h"
#include "model/boxes/Back44Table.h"
#include "model/boxes/BackTable.h"
#include "model/boxes/Box47Table.h"
#include "model/boxes/GoodData.h"
#include "model/boxes/GoodsDescription.h"
#include "model/boxes/PayBase.h"
#include "model/boxes/PaymentLines.h"
#include "model/boxes/Procs.h"
#include "model/boxes/RefBoxes.h"
#include "model/boxes/RegTamNo.h"
#include "model/boxes/Rejim.h"
#include "model/boxes/Units.h"
#include "model/declaration/FirmLabel.h"
#include "model/declaration/TemporaryMonths.h"
#include "model/documents/AmountValue.h"
#include "model/documents/Valute.h"
#include "model/tree/SpravValue.h"
#include "platform/rtl/Questions.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Each test prepares goods item 1, runs CalcItemPayments and reads the resulting rows of box 47.
// The last test differs: it checks totals that follow edits without any calculation call.
class DeclarationPaymentRulesTest : public goodstest::GoodsTest {
  protected:
    void SetUp() override {
        goodstest::GoodsTest::SetUp();
        settings();
        makeReference("OKSMT", {{"KOD", "KOD"}, {"NAME", "NAME"}});
    }
    // The months asker is global and the tests install lambdas that capture their locals by
    // reference. It must be emptied here, or a later question would call a lambda whose variables
    // are gone.
    void TearDown() override {
        SetTemporaryMonthsAsker({});
        goodstest::GoodsTest::TearDown();
    }
    static TAdditionList* item(TDclMainInternal& doc, int n) { return static_cast<TAdditionList*>(doc.Item(n)); }
    // An import of one goods item of the code with its customs value and an import duty of 10 per cent.
    static void prepare(TDclMainInternal& doc, const QString& code, double value) {
        doc.tzGR01->RType()->SetText(u"ИМ"_s);
        doc.tzGR01->RCode()->SetText(u"40"_s);
        item(doc, 1)->Good()->Code()->SetText(code);
        item(doc, 1)->CustomsPrice()->Current()->SummaVal()->SetAsFloat(value);
        // Payment 2 is the import duty, whose row the tests find under code 20. With a customs
        // value of 1000 the 10 per cent rate gives a duty of 100.
        goodstest::chooseRate(*item(doc, 1), 2, goodstest::makeRate(10));
    }
    // FindCodeRow gives a positive row number when the code is there; otherwise this returns null.
    // Callers must test the result before using it, and several tests treat null as the expected
    // outcome.
    static TLinePenalty* row(TDclMainInternal& doc, int code) {
        TGr47Table* box = item(doc, 1)->Box47();
        const int found = box->FindCodeRow(code, 1);
        return found > 0 ? box->RowLine(found) : nullptr;
    }
};

// The question appears when the option is on, the fill-rules code is 4 or 5 and the declarant is
// not special. In the unasked cases the months become 35, whatever they were before.
TEST_F(DeclarationPaymentRulesTest, TemporaryImportMonthsAskedOnlyWhenTheOptionAsks) {
    struct Case {
        const char* name;
        int rules;
        bool option, special;
        int answer;  // the months the user gives; -1 cancels
        bool asked;
        int months;
    };
    const Case cases[] = {
        {"40 months", 4, true, false, 40, true, 40},
        {"12 months", 5, true, false, 12, true, 12},
        {"cancelled: the months stay", 4, true, false, -1, true, 3},
        {"option off", 4, false, false, 12, false, 35},
        {"other fill-rules code", 1, true, false, 12, false, 35},
        {"special declarant: 35 months unasked", 4, true, true, 12, false, 35},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Settings()->SetGr47->Time31->Value = c.option;
        int asked = 0, start = 0;
        bool hidden = false;
        QString question;
        // The stub stands in for the dialog. It records what it was given and then either returns
        // false, leaving the months untouched, or stores the answer.
        SetTemporaryMonthsAsker([&](int& months, const QString&, const QString& q, bool hide, double) {
            ++asked;
            start = months;
            question = q;
            hidden = hide;
            if (c.answer < 0)
                return false;
            months = c.answer;
            return true;
        });
        TDclMainInternal doc;
        prepare(doc, u"8701101000"_s, 1000);
        doc.TypeValue()->SetText(QString::number(c.rules));
        // The starting 3 differs from 35 and from every answer, so the final number shows whether
        // it was kept, defaulted or entered.
        doc.TempImportMonths = 3;
        // The category and the accreditation value together make the declarant special for this
        // rule.
        if (c.special) {
            doc.tzGR14->Kateg->SetText(u"38"_s);
            doc.tzGR14->RTN->AkkredSv()->SetText(u"0001"_s);
        }
        // The calculation succeeds even when the user cancels the question; it then goes on with
        // the months already stored.
        ASSERT_TRUE(doc.CalcItemPayments(nullptr, nullptr, nullptr, nullptr));
        EXPECT_EQ(asked, c.asked ? 1 : 0);
        if (c.asked) {
            EXPECT_EQ(start, 3);
            EXPECT_TRUE(hidden);
            EXPECT_EQ(question, u"На какое количество полных и неполных месяцев производится временный ввоз(вывоз):"_s);
        }
        EXPECT_EQ(doc.TempImportMonths, c.months);
    }
}

// The rate is 3 per cent for each month, capped at 100: 12 months give 36, while 40 months would
// give 120 and so stop at 100. On a duty of 100, twelve months cost 36.
TEST_F(DeclarationPaymentRulesTest, TemporaryImportPaysAShareOfTheDutyEachMonth) {
    Settings()->SetGr47->Time31->Value = true;
    struct Case {
        int rules, months;
        QString procedure;
        bool periodic;
        double rate;
    };
    // Code 4 relieves the duty itself, so there is nothing to pay a share of; nor under procedure part 30.
    for (const Case& c : {Case{5, 12, u"00"_s, true, 36}, Case{5, 40, u"00"_s, true, 100},
                          Case{4, 12, u"00"_s, false, 0}, Case{5, 12, u"30"_s, false, 0}}) {
        SCOPED_TRACE(c.rules * 100 + c.months);
        SetTemporaryMonthsAsker([&c](int& months, const QString&, const QString&, bool, double) {
            months = c.months;
            return true;
        });
        TDclMainInternal doc;
        prepare(doc, u"8701101000"_s, 1000);
        doc.TypeValue()->SetText(QString::number(c.rules));
        item(doc, 1)->Procs37()->SubSection(3)->SetText(c.procedure);
        ASSERT_TRUE(doc.CalcItemPayments(nullptr, nullptr, nullptr, nullptr));
        // Both rows may be missing. The duty is required only once a share exists, because the
        // share is worked out from it.
        TLinePenalty* duty = row(doc, 20);
        TLinePenalty* share = row(doc, 26);
        ASSERT_EQ(share != nullptr, c.periodic);
        if (!share)
            continue;
        ASSERT_NE(duty, nullptr);
        EXPECT_EQ(duty->Way()->GetText(), u"УР"_s);
        EXPECT_DOUBLE_EQ(share->Base()->GetAsFloat(), duty->Summa()->GetAsFloat());
        EXPECT_DOUBLE_EQ(share->Stavka()->GetAsFloat(), c.rate);
        EXPECT_DOUBLE_EQ(share->Summa()->GetAsFloat(), c.rate * duty->Summa()->GetAsFloat() / 100);
        // The letter О in the preference's tax position marks the item as exempt, and the share's
        // way of payment follows it: БН when exempt, УН otherwise. The duty itself carries УР.
        const bool exempt = item(doc, 1)->Prefer()->Tax->GetText().trimmed() == u"О"_s;
        EXPECT_EQ(share->Way()->GetText(), exempt ? u"БН"_s : u"УН"_s);
    }
}

TEST_F(DeclarationPaymentRulesTest, VehicleDearerThan5000EuroGetsTheExtraLine) {
    // At 100 to the euro, 500000 is exactly 5000 euro and gets no extra line, so the limit is
    // strict; 500001 is 5000.01 euro and gets one.
    for (const auto& [value, extra] : {std::pair{500000.0, false}, std::pair{500001.0, true}}) {
        TDclMainInternal doc;
        prepare(doc, u"8703101000"_s, value);
        // This currency has no parent and lives on the stack, so it only has to outlast the
        // calculation it is passed to.
        TValute euro(u"Euro"_s, nullptr, {QString(), u"EK"_s, u"EN"_s, QString(), QString()}, 6);
        euro.Code()->SetText(u"978"_s);
        euro.Kurs()->SetText(u"100"_s);
        ASSERT_TRUE(doc.CalcItemPayments(nullptr, nullptr, &euro, nullptr));
        TLinePenalty* duty = row(doc, 20);
        ASSERT_NE(duty, nullptr);
        TLinePenalty* line = row(doc, 34);
        ASSERT_EQ(line != nullptr, extra) << value;
        if (line) {
            EXPECT_DOUBLE_EQ(line->Base()->GetAsFloat(), duty->Summa()->GetAsFloat());
            EXPECT_DOUBLE_EQ(line->Stavka()->GetAsFloat(), 5);
            // Ten per cent of 500001 is a duty of 50000.10. Five per cent of that is 2500.005,
            // which rounds to 2500.01.
            EXPECT_DOUBLE_EQ(line->Summa()->GetAsFloat(), 2500.01);
            const bool exempt = item(doc, 1)->Prefer()->Tax->GetText().trimmed() == u"О"_s;
            EXPECT_EQ(line->Way()->GetText(), exempt ? u"БН"_s : u"УН"_s);
        }
    }
}

// Code 0 is the control case that keeps the duty row. Codes 30 and 36 remove row 20, but row 10
// stays in all three cases.
TEST_F(DeclarationPaymentRulesTest, FillRulesCodes30And36ClearTheGoodsPayments) {
    for (const auto& [rules, duty] : {std::pair{0, true}, std::pair{30, false}, std::pair{36, false}}) {
        TDclMainInternal doc;
        prepare(doc, u"8701101000"_s, 1000);
        doc.TypeValue()->SetText(QString::number(rules));
        ASSERT_TRUE(doc.CalcItemPayments(nullptr, nullptr, nullptr, nullptr));
        EXPECT_EQ(row(doc, 20) != nullptr, duty) << rules;
        EXPECT_NE(row(doc, 10), nullptr) << rules;
    }
}

TEST_F(DeclarationPaymentRulesTest, FillRulesCode13DutyOnTheInvoicePriceAtBox22Rate) {
    TDclMainInternal doc;
    prepare(doc, u"8701101000"_s, 1000);
    doc.TypeValue()->SetText(u"13"_s);
    doc.tzGR22a->Kurs()->SetText(u"20"_s);
    doc.tzGR22a->Coeff()->SetText(u"10"_s);
    item(doc, 1)->Price42()->SetAsFloat(500);
    ASSERT_TRUE(doc.CalcItemPayments(nullptr, nullptr, nullptr, nullptr));
    TLinePenalty* duty = row(doc, 20);
    ASSERT_NE(duty, nullptr);
    // The invoice price of 500 at a rate of 20 per 10 units gives 500 × 20 / 10 = 1000, and the 10
    // per cent duty on that is 100.
    EXPECT_DOUBLE_EQ(duty->Base()->GetAsFloat(), 1000);
    EXPECT_DOUBLE_EQ(duty->Summa()->GetAsFloat(), 100);
}

TEST_F(DeclarationPaymentRulesTest, ExciseListGivesItsRowsOfTheItem) {
    TDclMainInternal doc;
    prepare(doc, u"8701101000"_s, 1000);
    TAdditionList* goods = item(doc, 1);
    auto* back = static_cast<TBackDataItem*>(goods->Back44()->CreateRow());
    back->SetPairs({u"G4401=9"_s, u"G440=54"_s, u"G44S=3"_s});
    // Putting the row one past the present count appends it.
    goods->Back44()->PutRow(goods->Back44()->RowCount() + 1, back);
    goodstest::chooseRate(*goods, 10, goodstest::makeRate(2, u"Т"_s, u"796"_s));
    // The first field names the goods item, so the entry for item 2 with base 700 must not show
    // up. The list is global and has to be filled before the calculation reads it.
    MyGlobal().Insertion.Excises = {{u"1"_s, {}, u"500"_s, {}, {}, u"4"_s},
                                    {u"2"_s, {}, u"700"_s, {}, {}, u"1"_s},
                                    {u"1"_s, {}, u"300"_s, {}, {}, u"0"_s}};
    ASSERT_TRUE(doc.CalcItemPayments(nullptr, nullptr, nullptr, nullptr));
    QStringList rows;
    // The rows are walked in full because FindCodeRow yields one row, while two are expected here,
    // in the order of the list.
    TGr47Table* box = goods->Box47();
    for (int n = 1; n <= box->RowCount(); ++n)
        if (box->RowLine(n)->Vid()->GetText().trimmed() == u"54"_s)
            rows << box->RowLine(n)->Base()->GetText().trimmed() + u':' +
                        QString::number(box->RowLine(n)->Summa()->GetAsFloat());
    // At a rate of 2, base 500 gives 1000, which is cut to a quarter, 250, where the last field is
    // 4. Base 300 gives 600 and stays whole where that field is 0.
    EXPECT_EQ(rows, (QStringList{u"500:250"_s, u"300:600"_s})) << rows.join(u' ').toStdString();
}

TEST_F(DeclarationPaymentRulesTest, SummaryItemTotalsTheUnitsAndBox46InDollars) {
    TDclMainInternal doc;
    {
        // Two answers are scripted, one for each insertion below. The block ends the questioner's
        // life before the rest of the test runs.
        rtl::ScriptedQuestioner copyBox44;
        copyBox44.answer(rtl::mrNo);
        copyBox44.answer(rtl::mrNo);
        doc.InsertItem(0, 2);
        doc.InsertItem(0, 3);
    }
    // The flag makes item 1 the summary item. It is set before the other items get their values,
    // so the changes that follow feed its totals.
    item(doc, 1)->Good()->CommonGood()->SetAsBoolean(true);
    for (int n : {2, 3}) {
        doc.SetCurrentItem(n);
        TGoodsDescription* description = item(doc, n)->Description();
        description->AddEdIzm()->Amount()->SetAsFloat(n);
        description->PhizVolume()->Amount()->SetAsFloat(10 * n);
        description->AutoPower()->Amount()->SetAsFloat(100 * n);
        item(doc, n)->CustomsPrice()->Current()->SummaVal()->SetAsFloat(1400 * n);
    }
    TGoodsDescription* summary = item(doc, 1)->Description();
    // Items 2 and 3 hold amounts equal to their own numbers, so the first total is 2 + 3 = 5; the
    // other two are 20 + 30 = 50 and 200 + 300 = 500.
    EXPECT_DOUBLE_EQ(summary->AddEdIzm()->Amount()->GetAsFloat(), 5);
    EXPECT_DOUBLE_EQ(summary->PhizVolume()->Amount()->GetAsFloat(), 50);
    EXPECT_DOUBLE_EQ(summary->AutoPower()->Amount()->GetAsFloat(), 500);
    // The customs values are 2800 and 4200, together 7000, and 7000 / 70 gives the 100 expected in
    // box 46.
    EXPECT_DOUBLE_EQ(item(doc, 1)->CustomsPrice()->Current()->SummaVal()->GetAsFloat(), 7000);
    EXPECT_DOUBLE_EQ(item(doc, 1)->Stat46()->GetAsFloat(), 100);  // at 70 to the dollar
}

}  // namespace
