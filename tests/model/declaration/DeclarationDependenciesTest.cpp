// The boxes of a main cargo declaration that follow a changed value: box 22's currency and rate, box 5's
// sheet count, box 16's country, box 12 from the customs values, the fill-rules code from item 1's
// procedure, box B's mark after a payment change, and nothing while saving or loading.
#include "model/declaration/DclMainInternal.h"

#include "GoodsTestSupport.h"
#include "core/settings/SetGroupsDecl.h"
#include "core/settings/Settings.h"
#include "model/boxes/Country.h"
#include "model/boxes/GraphB.h"
#include "model/boxes/PaymentLines.h"
#include "model/boxes/Procs.h"
#include "model/boxes/RefBoxes.h"
#include "model/boxes/Rejim.h"
#include "model/documents/AmountValue.h"
#include "model/documents/Valute.h"
#include "model/tree/SpravValue.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// The tests change one value on an idle declaration and read the boxes that should follow. No
// recalculation is called, so each result comes from the change itself.
class DeclarationDependenciesTest : public goodstest::GoodsTest {
  protected:
    void SetUp() override {
        goodstest::GoodsTest::SetUp();
        settings();
        makeReference("OKSMT", {{"KOD", "KOD"}, {"NAME", "NAME"}});
    }
    // Items count from 1, and a new declaration already has item 1, which most tests here use
    // without inserting anything.
    static TAdditionList* item(TDclMainInternal& doc, int n) { return static_cast<TAdditionList*>(doc.Item(n)); }
};

TEST_F(DeclarationDependenciesTest, Box22CurrencyReachesTheGoodsAndItsRateBox23) {
    TDclMainInternal doc;
    doc.tzGR22a->Code()->SetText(u"840"_s);
    EXPECT_EQ(item(doc, 1)->Price42Val()->Code()->GetText(), u"840"_s);
    EXPECT_EQ(item(doc, 1)->ProductionPrice()->Current()->Valuta()->Code()->GetText(), u"840"_s);
    doc.tzGR22a->Kurs()->SetAsFloat(2.5);
    doc.tzGR22a->Coeff()->SetAsFloat(4);
    // Box 23 is the product of box 22's rate and coefficient: 2.5 × 4 = 10.
    EXPECT_DOUBLE_EQ(doc.tzGR23->GetAsFloat(), 10.0);
}

// The expected totals fit one goods item on the main sheet and up to three on each further sheet:
// 7 items give 1 + 6 / 3 = 3 sheets, and 2 items give 1 + 1 = 2.
TEST_F(DeclarationDependenciesTest, Box5SetsTheSheetsOfBox3) {
    struct Case {
        int goods;
        bool fill3;
        int box5, no, total;
    };
    // A count of 0 is raised to 1 in box 5, while box 3 shows 0 of 0 with Fill3 off. With Fill3
    // on, a single item gives 1 of 1.
    const Case cases[] = {{7, false, 7, 1, 3}, {2, false, 2, 1, 2}, {0, false, 1, 0, 0}, {1, true, 1, 1, 1}};
    for (const Case& c : cases) {
        // The setting is fixed before the declaration is made, so it holds for everything the
        // declaration computes.
        settings().SetSpecial->Fill3->Value = c.fill3;
        TDclMainInternal doc;
        doc.tzGR05->SetAsInteger(c.goods);
        EXPECT_EQ(doc.tzGR05->GetAsInteger(), c.box5) << c.goods;
        EXPECT_EQ(doc.tzGR03->No->GetAsInteger(), c.no) << c.goods;
        EXPECT_EQ(doc.tzGR03->Total->GetAsInteger(), c.total) << c.goods;
    }
}

TEST_F(DeclarationDependenciesTest, Box16CountryReachesTheGoodsUnlessSeveral) {
    for (const auto& [name, taken] : {std::pair{u"ГЕРМАНИЯ"_s, true}, std::pair{u"РАЗНЫЕ"_s, false},
                                      std::pair{u"ОЭЗ КАЛИНИНГРАД"_s, false}}) {
        TDclMainInternal doc;
        doc.tzGR16->Code()->SetText(u"276"_s);
        // The item's code is emptied after box 16 gets its own, so a 276 found there later can
        // only have come with the change of the name. The two names marked false must leave it
        // empty.
        item(doc, 1)->Country34()->Code()->SetText(QString());
        doc.tzGR16->NameValue()->SetText(name);
        EXPECT_EQ(item(doc, 1)->Country34()->Code()->GetText(), taken ? u"276"_s : QString()) << name.toStdString();
    }
}

TEST_F(DeclarationDependenciesTest, CustomsValueTotalsBox12AndMarksThePaymentsToRecalculate) {
    TDclMainInternal doc;
    // Both marks, the declaration's here and the item's checked below, must be false after the
    // customs value changes, so that payments worked out from the old value are not taken as
    // current.
    doc.KeyGR47Counted->SetAsBoolean(true);
    TLineSumma* value = item(doc, 1)->CustomsPrice()->Current();
    value->SummaVal()->SetAsFloat(1500.25);
    EXPECT_DOUBLE_EQ(doc.tzGR12->GetAsFloat(), 1500.25);
    EXPECT_FALSE(doc.KeyGR47Counted->GetAsBoolean());
    EXPECT_FALSE(item(doc, 1)->Counted()->GetAsBoolean());

    // Nothing follows while saving; loading leaves box 12 alone.
    for (uint8_t state : {dsSaving, dsLoading}) {
        doc.SetState(state);
        value->SummaVal()->SetAsFloat(99);
        // The state returns to idle before the check, which shows that a change missed while
        // saving or loading is not caught up on afterwards.
        doc.SetState(dsIdle);
        EXPECT_DOUBLE_EQ(doc.tzGR12->GetAsFloat(), 1500.25) << int(state);
    }
}

TEST_F(DeclarationDependenciesTest, ItemOneProcedureForcesTheFillRulesAndPaymentChangeMarksBoxB) {
    TDclMainInternal doc;
    doc.tzGR01->RType()->SetText(u"ИМ"_s);
    doc.tzGR01->RCode()->SetText(u"40"_s);
    doc.TypeValue()->SetText(u"0"_s);
    // With regime ИМ 40 and the type starting at 0, part 2 of item 1's procedure set to 51 has
    // three effects: the type becomes 10, the header's box 37 takes the same part, and tzGR12VAL
    // gets code 000.
    item(doc, 1)->Procs37()->SubSection(2)->SetText(u"51"_s);
    EXPECT_EQ(doc.TypeValue()->GetAsInteger(), 10);
    EXPECT_EQ(doc.tzGR37->SubSection(2)->GetText(), u"51"_s);
    EXPECT_EQ(doc.tzGR12VAL->Code()->GetText(), u"000"_s);

    item(doc, 1)->Procs37()->SubSection(1)->SetText(u"40"_s);
    EXPECT_EQ(doc.tzGR37->SubSection(1)->GetText(), u"40"_s);

    // The mark and the highlight start at the opposite of what is expected, so the new payment sum
    // of 12 must be what changes them.
    doc.KeyBCounted->SetAsBoolean(true);
    doc.tzGRB->SetHighlight(0);
    doc.PaymentLines(0)->Summa()->SetAsFloat(12);
    EXPECT_FALSE(doc.KeyBCounted->GetAsBoolean());
    EXPECT_EQ(doc.tzGRB->GetHighlight(), 1);
}

}  // namespace
