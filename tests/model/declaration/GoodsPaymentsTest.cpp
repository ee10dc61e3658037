/*
 * Checks how a goods item turns its chosen rates into payment lines, and how it works out units,
 * payment methods and preferences on the way. Most tests build a one-item declaration, attach a
 * rate to a numbered payment kind with chooseRate, run CalculatePayments and read the line of that
 * kind back as text. The remaining tests call the narrower steps directly: the base, the line
 * method and the preference check. State sits in the declaration held by the fixture and in global
 * settings, so whatever a case depends on has to be set before the calculation is called.
 */
#include "GoodsTestSupport.h"

#include "core/settings/SetGroupsDecl.h"
#include "core/settings/Settings.h"

#include "model/boxes/Back44Table.h"
#include "model/boxes/BackTable.h"
#include "model/boxes/Country.h"
#include "model/boxes/GoodsDescription.h"
#include "model/boxes/PayBase.h"
#include "model/boxes/PaymentLines.h"
#include "model/boxes/RefBoxes.h"
#include "model/boxes/Units.h"
#include "model/documents/AmountValue.h"
#include "platform/vcl/ScriptedDialogs.h"

#include <QHash>

#include <gtest/gtest.h>

#include <functional>
#include <tuple>

namespace {

using namespace Qt::Literals::StringLiterals;
using goodstest::chooseRate;
using goodstest::makeRate;

// Gives each test a declaration and the helpers that fill an item, add a limit to a rate and print
// a payment line. The round figures of the item keep the sums easy to check by hand: 10 percent of
// 1000 is 100, and 2 per kilogram is 80.
class GoodsPaymentsTest : public goodstest::GoodsTest {
  protected:
    void SetUp() override {
        GoodsTest::SetUp();
        // The base fixture is set up before the declaration is built and torn down after it is
        // destroyed, so the declaration lives wholly inside the base environment.
        doc = std::make_unique<goodstest::TestDeclaration>();
    }
    void TearDown() override {
        doc.reset();
        GoodsTest::TearDown();
    }
    // The item with a customs value of 1000 and a net weight of 40.
    TAdditionList* makeItem(uint8_t kind = 0) {
        // A declaration of another kind is replaced here, and everything set on the old one goes
        // with it. A test that sets fields such as Relief before calling this must therefore ask
        // for the kind it already has.
        if (kind != doc->Kind())
            doc = std::make_unique<goodstest::TestDeclaration>(kind);
        doc->prepare(1);
        TAdditionList* item = doc->item(1);
        item->CustomsPrice()->Current()->SummaVal()->SetAsFloat(1000);
        item->Net()->SetAsFloat(40);
        return item;
    }
    // Prints a line as code:sum:method, so an untouched or cleared line reads ":0:".
    // QString::number keeps six significant digits, so larger amounts have to be compared as
    // numbers instead. The precision is still enough to show rounding to two decimals: an
    // unrounded 929.03716 would print as 929.037, not 929.04.
    static QString line(TAdditionList* item, int kind) {
        TPenalty* p = item->ItemPayment(kind);
        return p->Vid()->GetText().trimmed() + u':' + QString::number(p->Summa()->GetAsFloat()) + u':' +
               p->Way()->GetText().trimmed();
    }

    // A limit of so many euro per kilogram of net weight, below (lower) or above (upper) the rate.
    static std::unique_ptr<TBaseItem> withLimit(std::unique_ptr<TBaseItem> rate, double limit, bool upper) {
        // Ownership of the rate passes through this helper, so it can be wrapped around makeRate
        // inside a chooseRate call. With a duty of 100 on value and 40 kg net, a lower limit of 5
        // gives 200 and replaces the duty, while an upper limit of 1 gives 40 and caps it.
        rate->LimitRate = limit;
        rate->LimitSign = goodstest::rateSign(u"Е"_s, u"166"_s);
        rate->LimitIsUpper = upper;
        rate->SetFlag(nfLimit, true);
        return rate;
    }

    // Item pointers taken from this declaration should be used only until it is reset or replaced.
    std::unique_ptr<goodstest::TestDeclaration> doc;
};

// Each row prepares one situation, runs the whole calculation and compares a single line. The
// expected sums treat one unit of each rate currency as one unit of the national currency.
TEST_F(GoodsPaymentsTest, Calculate_CodesSumsAndMethodsByKindAndDocument) {
    struct Case {
        const char* what;
        // Deferred as a function because the declaration and the item it changes are created anew
        // for each row, long after the table itself is built.
        std::function<void(goodstest::TestDeclaration&, TAdditionList&)> setUp;
        int kind;
        const char16_t* expected;  // code:sum:method
        // Last and defaulted, so that only the rows for document kind 35 need to name it.
        uint8_t docKind = 0;
    } cases[] = {
        {"import duty", [](auto&, auto& i) { chooseRate(i, 2, makeRate(10)); }, 2, u"20:100:БН"},
        {"export duty",
         [](auto& d, auto& i) {
             // The direction of the goods changes the code as well as the rate: duty has code 20
             // on import and 25 on export.
             d.Import = false;
             chooseRate(i, 2, makeRate(5));
         },
         2, u"25:50:БН"},
        {"the rate's own code", [](auto&, auto& i) { chooseRate(i, 2, makeRate(10, {}, {}, u"99"_s)); }, 2,
         u"99:100:БН"},
        {"a lower limit per kilogram above the duty on value",
         [](auto&, auto& i) { chooseRate(i, 2, withLimit(makeRate(10), 5, false)); }, 2, u"20:200:БН"},
        {"an upper limit per kilogram below the duty on value",
         [](auto&, auto& i) { chooseRate(i, 2, withLimit(makeRate(10), 1, true)); }, 2, u"20:40:БН"},
        {"extra duty", [](auto&, auto& i) { chooseRate(i, 3, makeRate(1)); }, 3, u"23:10:БН"},
        {"special duty", [](auto&, auto& i) { chooseRate(i, 4, makeRate(2)); }, 4, u"27:20:БН"},
        {"compensation duty", [](auto&, auto& i) { chooseRate(i, 5, makeRate(3)); }, 5, u"29:30:БН"},
        {"anti-dumping duty", [](auto&, auto& i) { chooseRate(i, 6, makeRate(4)); }, 6, u"28:40:БН"},
        {"special duty of an export does not apply",
         [](auto& d, auto& i) {
             d.Import = false;
             chooseRate(i, 4, makeRate(2));
         },
         4, u":0:"},
        {"duty under conditional relief: not editable, no rate",
         [](auto& d, auto& i) {
             d.Relief = true;
             chooseRate(i, 2, makeRate(10));
         },
         2, u":0:"},
        {"duty preference: unpaid",
         [](auto&, auto& i) {
             // With this letter the duty is still calculated in full, 100, and only its method
             // changes from БН to УН.
             i.Prefer()->Tax->SetText(u"Г"_s);
             chooseRate(i, 2, makeRate(10));
         },
         2, u"20:100:УН"},
        {"excise per kilogram of net weight, import",
         [](auto&, auto& i) { chooseRate(i, 7, makeRate(2, u"Е"_s, u"166"_s)); }, 7, u"84:80:БН"},
        {"duty per piece counted in thousands through the second unit",
         [](auto&, auto& i) {
             // Both calls reach the same unit box, which ends up holding 2 of unit 798, that is 2
             // thousand pieces.
             i.Description()->AddEdIzm()->Code()->SetText(u"798"_s);
             i.Description()->AddEdIzm()->Amount()->SetAsFloat(2);
             auto rate = makeRate(0.5, u"Е"_s, u"796"_s);
             // Naming the piece as the second unit too makes the box count in single pieces: 2
             // thousand become 2000, and at 0.5 each the duty is 1000. Without it the base would
             // be just 2, as the base test below shows.
             rate->RateSign.Unit = u"796"_s;
             chooseRate(i, 2, std::move(rate));
         },
         2, u"20:1000:БН"},
        {"excise per kilogram of gross weight",
         [](auto&, auto& i) {
             i.Gross()->SetAsFloat(55);
             auto rate = makeRate(2, u"Е"_s, u"166"_s);
             // Switches the base from the net 40 to the gross 55, so the excise is 110 and not 80.
             rate->RateSign.Gross = true;
             chooseRate(i, 7, std::move(rate));
         },
         7, u"84:110:БН"},
        {"excise of an export",
         [](auto& d, auto& i) {
             d.Import = false;
             chooseRate(i, 7, makeRate(10));
         },
         7, u"37:100:БН"},
        {"excise per kilowatt shown per horsepower",
         [](auto&, auto& i) {
             // The 100 kW are converted to horsepower by 0.75: 100 / 0.75 is 133.33 after rounding
             // to two decimals, which at a rate of 1 is also the sum.
             TEdIzm* power = i.Description()->AutoPower();
             power->Code()->SetText(u"214"_s);
             power->Amount()->SetAsFloat(100);
             chooseRate(i, 7, makeRate(1, u"М"_s, u"214"_s));
         },
         7, u"84:133.33:БН"},
        // VAT on the customs value 1000 with the duty 100 and the excise 80 charged before it.
        {"VAT on the value, the duty and the excise",
         [](auto&, auto& i) {
             // The VAT base is 1000 + 100 + 2 * 40 = 1180, and 20 percent of it is 236. Kinds 2
             // and 7 must be calculated before kind 8 for this to come out.
             chooseRate(i, 2, makeRate(10));
             chooseRate(i, 7, makeRate(2, u"Е"_s, u"166"_s));
             chooseRate(i, 8, makeRate(20));
         },
         8, u"32:236:БН"},
        {"VAT's own code", [](auto&, auto& i) { chooseRate(i, 8, makeRate(10, {}, {}, u"33"_s)); }, 8,
         u"33:100:БН"},
        {"a conditionally charged duty is in the VAT base",
         [](auto&, auto& i) {
             // The unpaid duty of 100 still counts, so VAT is 20 percent of 1100, that is 220.
             i.Prefer()->Tax->SetText(u"Г"_s);
             chooseRate(i, 2, makeRate(10));
             chooseRate(i, 8, makeRate(20));
         },
         8, u"32:220:БН"},
        {"with InclUN on, a conditionally charged duty is not",
         [](auto&, auto& i) {
             // A global setting, not part of the declaration, so a fresh declaration does not undo
             // it; the loop below switches it off before each row. Here VAT falls back to 20
             // percent of 1000, that is 200.
             Settings()->SetGr47->InclUN->Value = true;
             i.Prefer()->Tax->SetText(u"Г"_s);
             chooseRate(i, 2, makeRate(10));
             chooseRate(i, 8, makeRate(20));
         },
         8, u"32:200:БН"},
        {"no VAT under conditional relief",
         [](auto& d, auto& i) {
             d.Relief = true;
             chooseRate(i, 8, makeRate(20));
         },
         8, u":0:"},
        {"sanitary fee of 5.00 for a country marked S",
         [](auto&, auto& i) {
             // The country mark changes the code only: the same rate of 5 gives 50 under code 61
             // here and under code 59 without the mark. A rate of 3 without the mark gives code
             // 58.
             i.Country34()->CountryAttributes.Prefer = u'S';
             chooseRate(i, 9, makeRate(5, u"%"_s));
         },
         9, u"61:50:БН"},
        {"sanitary fee of 5.00", [](auto&, auto& i) { chooseRate(i, 9, makeRate(5)); }, 9, u"59:50:БН"},
        {"sanitary fee of 3.00", [](auto&, auto& i) { chooseRate(i, 9, makeRate(3)); }, 9, u"58:30:БН"},
        {"escort fee on the box 44 amount",
         [](auto&, auto& i) {
             auto* row = static_cast<TBackDataItem*>(i.Back44()->CreateRow());
             // The row carries code 54 and the amount 3, and the fee is that amount times the
             // rate: 3 * 2 = 6. Neither the customs value nor the weight enters into it.
             row->SetPairs({u"G4401=9"_s, u"G440=54"_s, u"G44S=3"_s});
             // Row positions count from 1, so one past the current count appends the row.
             i.Back44()->PutRow(i.Back44()->RowCount() + 1, row);
             chooseRate(i, 10, makeRate(2, u"Т"_s, u"796"_s));
         },
         10, u"54:6:БН"},
        {"registration control on the declaration's customs value",
         [](auto& d, auto& i) {
             // The control is taken from the declaration's total and not from the item's 1000: 0.1
             // percent of 200000 is 200.
             d.TotalValue = 200000;
             chooseRate(i, 11, makeRate(0.1));
         },
         11, u"57:200:БН"},
        {"conversion fee of an import in mode 10",
         [](auto& d, auto& i) {
             d.Mode = 10;
             // The conversion fee also uses the declaration's total: 1 percent of 5000 is 50,
             // where the item's own value would give 10.
             d.TotalValue = 5000;
             chooseRate(i, 12, makeRate(1));
         },
         12, u"60:50:БН"},
        {"no conversion fee in mode 40",
         [](auto& d, auto& i) {
             d.Mode = 40;
             chooseRate(i, 12, makeRate(1));
         },
         12, u":0:"},
        {"regime feature РМ holds a paid line unpaid",
         [](auto& d, auto& i) {
             // The sum stays at 100; the feature only turns the method from БН to УН.
             d.RPriz = u"РМ"_s;
             chooseRate(i, 2, makeRate(10));
         },
         2, u"20:100:УН"},
        {"kind 35: special temporary duty from kind 0", [](auto&, auto& i) { chooseRate(i, 0, makeRate(3)); },
         2, u"98:30:ДТ", 35},
        {"kind 35: a paid duty reads ДТ", [](auto&, auto& i) { chooseRate(i, 2, makeRate(10)); }, 2,
         u"98:100:ДТ", 35},
        {"kind 35: an unpaid duty is cleared",
         [](auto&, auto& i) {
             // Under document kind 0 the same preference leaves a line of 100 with method УН.
             // Under kind 35 nothing of the line remains.
             i.Prefer()->Tax->SetText(u"Г"_s);
             chooseRate(i, 2, makeRate(10));
         },
         2, u":0:", 35},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Destroys the old declaration before the next one is built; the assignment alone would
        // construct the new one while the old one still exists.
        doc.reset();
        doc = std::make_unique<goodstest::TestDeclaration>(c.docKind);
        // The same kind is passed again so that makeItem keeps the declaration just created.
        TAdditionList* item = makeItem(c.docKind);
        // Must come before setUp, since one row switches this setting on and the rows after it
        // expect it off.
        settings().SetGr47->InclUN->Value = false;
        c.setUp(*doc, *item);
        item->CalculatePayments(nullptr, nullptr, nullptr);
        EXPECT_EQ(line(item, c.kind), QString::fromUtf16(c.expected));
    }
}

// Tests the quantity a rate is applied to, before any money is worked out. A factor divides: 2 in
// the box with a factor of 0.5 gives 4, and 55 kg gross with 0.5 gives 110 litres. A factor of 0
// means there is none, and the quantity is taken as it is. If no unit box matches, the base is 0
// but the rate's unit is still reported.
TEST_F(GoodsPaymentsTest, PaymentBase_UnitsFactorsAndWeights) {
    // Net 40, gross 55; the additional unit 2 thousand pieces (base unit: piece, 1000 each), the engine
    // power 100 kW.
    struct Case {
        const char* what;
        // Selects ExciseBase instead of PaymentBase. The two differ on purpose for power, where
        // excise keeps 100 and ignores the factor 0.75, and for a zero rate, where excise leaves
        // the unit empty as well.
        bool excise;
        const char16_t* unit;
        const char16_t* unit2;
        double factor;
        bool gross;
        double rate;
        double base;
        const char16_t* unitCode;  // the unit name is its short name in the units table
    } cases[] = {
        {"per piece counted in thousands", false, u"796", u"796", 0, false, 2, 2000, u"796"},
        {"per piece without the second unit", false, u"796", u"", 0, false, 2, 2, u"796"},
        {"second unit is the box's own, by the factor", false, u"113", u"798", 0.5, false, 2, 4, u"113"},
        {"second unit is the box's own, no factor", false, u"113", u"798", 0, false, 2, 2, u"113"},
        {"no unit box matches", false, u"112", u"113", 2, false, 2, 0, u"112"},
        {"per kilogram of net weight", false, u"166", u"", 0, false, 2, 40, u"166"},
        {"per kilogram of gross weight", false, u"166", u"", 0, true, 2, 55, u"166"},
        {"per litre from the gross weight by the factor", false, u"112", u"166", 0.5, true, 2, 110, u"112"},
        {"per litre from the net weight, no factor", false, u"112", u"166", 0, false, 2, 40, u"112"},
        {"power through its second unit by the factor", false, u"215", u"214", 0.75, false, 1, 100 / 0.75,
         u"215"},
        {"excise takes the power as it stands", true, u"215", u"214", 0.75, false, 1, 100, u"215"},
        {"excise per thousand pieces by the box's factor", true, u"799", u"796", 0, false, 1, 2000, u"799"},
        {"a zero rate gives no base", false, u"166", u"", 0, false, 0, 0, u"166"},
        {"a zero excise rate gives no unit either", true, u"166", u"", 0, false, 0, 0, u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TAdditionList* item = makeItem();
        item->Gross()->SetAsFloat(55);
        TEdIzm* add = item->Description()->AddEdIzm();
        add->Code()->SetText(u"798"_s);
        add->Amount()->SetAsFloat(2);
        TEdIzm* power = item->Description()->AutoPower();
        power->Code()->SetText(u"214"_s);
        power->Amount()->SetAsFloat(100);
        // The rate has to sit under the kind whose base is asked for: ExciseBase takes no kind
        // argument and reads the excise rate of kind 7, while PaymentBase is told to use 3.
        const int kind = c.excise ? 7 : 3;
        auto rate = makeRate(c.rate, u"Е"_s, QString::fromUtf16(c.unit));
        rate->RateSign.Unit = QString::fromUtf16(c.unit2);
        rate->RateSign.UnitQty = c.factor;
        rate->RateSign.Gross = c.gross;
        chooseRate(*item, kind, std::move(rate));
        QString name, code;
        // Both methods return the quantity and hand back the unit's name and code through the last
        // two arguments.
        const double base = c.excise ? item->ExciseBase(nullptr, 0, name, code)
                                     : item->PaymentBase(nullptr, kind, 0, name, code);
        EXPECT_DOUBLE_EQ(base, c.base);
        EXPECT_EQ(code, QString::fromUtf16(c.unitCode));
        static const QHash<QString, QString> names{
            {u"796"_s, u"шт"_s}, {u"166"_s, u"кг"_s}, {u"112"_s, u"л"_s}};
        // For codes outside this small map, such as 113, 215 and 799, and for the empty code, the
        // lookup gives an empty string, so these rows expect an empty unit name.
        EXPECT_EQ(name, names.value(code));
    }
}

TEST_F(GoodsPaymentsTest, Calculate_AKindWithoutARateDoesNotStopTheLaterKinds) {
    TAdditionList* item = makeItem();
    // Kinds 2 and 7 have no rates; duty 3, the sanitary fee and the control still come out.
    chooseRate(*item, 3, makeRate(1));
    chooseRate(*item, 9, makeRate(3));
    // A list without a chosen rate: its choice lies past its one item.
    item->Ranges().List(10)->Items.push_back(makeRate(1));
    // The choice is a zero-based index, so 1 is out of range for a list of one rate. Kind 10 comes
    // just before the control of kind 11, which must still be charged.
    item->Ranges().Chosen[10] = 1;
    doc->TotalValue = 200000;
    chooseRate(*item, 11, makeRate(0.1));
    item->CalculatePayments(nullptr, nullptr, nullptr);
    EXPECT_EQ(line(item, 3), u"23:10:БН"_s);
    EXPECT_EQ(line(item, 9), u"58:30:БН"_s);
    EXPECT_EQ(line(item, 11), u"57:200:БН"_s);
    EXPECT_EQ(line(item, 2), u":0:"_s);
}

// Conditional relief has to both empty the duty lines and lock them against editing, with the
// special duty as the one exception to the lock.
TEST_F(GoodsPaymentsTest, Calculate_ConditionalReliefClosesTheDutyLines) {
    doc->Relief = true;
    TAdditionList* item = makeItem();
    for (int k = 2; k <= 6; ++k) {
        chooseRate(*item, k, makeRate(10));
        // Opened beforehand, so that a closed line afterwards can only be the work of the
        // calculation.
        item->ItemPayment(k)->SetLineEditable(true);
    }
    item->CalculatePayments(nullptr, nullptr, nullptr);
    for (int k = 2; k <= 6; ++k) {
        // The special duty of a country not marked S stays open, it merely does not apply.
        EXPECT_EQ(item->ItemPayment(k)->Way()->GetEditable(), k == 4) << k;
        EXPECT_EQ(line(item, k), u":0:"_s) << k;
    }
}

// A rate may carry an additional part charged on its own base, which goes to the second line under
// the same code. Here 0.5 per kilogram on 40 kg gives 20, beside the main 10 percent on value.
TEST_F(GoodsPaymentsTest, Calculate_ThirdPartFillsTheSecondLine) {
    TAdditionList* item = makeItem();
    auto rate = makeRate(10);
    rate->SetFlag(nfPlus, true);
    rate->PlusRate = 0.5;
    rate->PlusSign = goodstest::rateSign(u"Е"_s, u"166"_s);
    chooseRate(*item, 2, std::move(rate));
    item->CalculatePayments(nullptr, nullptr, nullptr);
    TLinePenalty* add = item->ItemPayment(2)->Add();
    EXPECT_EQ(add->Vid()->GetText().trimmed(), u"20"_s);
    EXPECT_DOUBLE_EQ(add->Base()->GetAsFloat(), 40);
    EXPECT_DOUBLE_EQ(add->Summa()->GetAsFloat(), 20);
    EXPECT_EQ(add->Way()->GetText().trimmed(), u"БН"_s);
}

// Box 12 is a national-currency total: an invoice in another currency leaves the control's base as it is.
TEST_F(GoodsPaymentsTest, Calculate_RegistrationControlTakesBox12InTheNationalCurrencyWhateverTheInvoice) {
    // The total 929037.16 equals 12500.5 dollars at 74.32, so a conversion by the invoice rate in
    // either direction would clearly change the base.
    TAdditionList* item = makeItem();
    TValute invoice(u"Invoice"_s, nullptr, {}, 0);  // box 22 of the declaration, US dollars at 74.32
    invoice.Code()->SetText(u"840"_s);
    invoice.Kurs()->SetAsFloat(74.32);
    invoice.Coeff()->SetAsFloat(1);
    doc->Invoice = &invoice;
    doc->TotalValue = 929037.16;
    chooseRate(*item, 11, makeRate(0.1));
    item->CalculatePayments(nullptr, nullptr, nullptr);
    // The invoice is a local variable and the declaration outlives it, so the pointer is dropped
    // before the test body ends.
    doc->Invoice = nullptr;
    // Compared as a number because the text form would cut this value to six digits, 929037.
    EXPECT_DOUBLE_EQ(item->ItemPayment(11)->Base()->GetAsFloat(), 929037.16);
    EXPECT_EQ(line(item, 11), u"57:929.04:БН"_s);
}

// The control is charged once per declaration, on the first item, even when the rate was chosen on
// another. The second item holds the rate here, yet its own line stays empty.
TEST_F(GoodsPaymentsTest, Calculate_RegistrationControlNeverOnTheSecondItem) {
    doc->prepare(2);
    TAdditionList* second = doc->item(2);
    doc->TotalValue = 200000;
    chooseRate(*second, 11, makeRate(0.1));
    EXPECT_TRUE(doc->item(1)->NeedsRegControl());  // any item's control rate counts for the first
    EXPECT_FALSE(second->NeedsRegControl());
    second->CalculatePayments(nullptr, nullptr, nullptr);
    EXPECT_EQ(line(second, 11), u":0:"_s);
}

// Mode 0 fills an empty method with the default, on the main line and on its second line alike;
// mode 1 marks the line УН; mode 2 clears the rate. The second half covers the methods that depend
// on the declaration's mode.
TEST_F(GoodsPaymentsTest, SetLineMethod_Modes) {
    TAdditionList* item = makeItem();
    TPenalty* line = item->ItemPayment(3);
    DefaultPaymentMethod() = u"УР"_s;
    item->SetLineMethod(line, 0);
    EXPECT_EQ(line->Way()->GetText(), u"УР"_s);
    EXPECT_EQ(line->Add()->Way()->GetText(), u"УР"_s);
    line->Way()->Clear();
    item->SetLineMethod(line, 1);
    EXPECT_EQ(line->Way()->GetText(), u"УН"_s);
    item->SetLineMethod(line, 0);  // a method set stays
    EXPECT_EQ(line->Way()->GetText(), u"УН"_s);
    line->Stavka()->SetAsFloat(5);
    item->SetLineMethod(line, 2);
    EXPECT_DOUBLE_EQ(line->Stavka()->GetAsFloat(), 0);

    // A line no kind rule gives a method: mode codes 14 and 18 give "УР", and 14 "БН" for codes 57 and 60.
    for (const auto& [mode, vid, way] : {std::tuple{14, u"57"_s, u"БН"_s}, std::tuple{14, u"84"_s, u"УР"_s},
                                         std::tuple{18, u"57"_s, u"УР"_s}, std::tuple{10, u"84"_s, u""_s}}) {
        doc->Mode = mode;
        TPenalty* excise = item->ItemPayment(7);
        // Removes the method left by the previous pass. A method already set may stay, and mode 10
        // expects an empty one right after mode 18 has given УР.
        excise->Way()->Clear();
        // The rule goes by the code written in the line and not by its kind, so the excise line
        // can carry code 57 to get БН in mode 14.
        excise->Vid()->SetText(vid);
        item->ApplyLineRules(7);
        EXPECT_EQ(excise->Way()->GetText().trimmed(), way) << mode;
    }
}

// A rate can demand a preference letter in box 36. Some demands are met at once and merely
// announced, while В over an existing Г is put as a question: "Да" replaces the letter and "Нет"
// keeps it. The announcement and the question each make exactly one dialog.
TEST_F(GoodsPaymentsTest, CheckPreferences_SetsAsksAndStaysSilentInABatch) {
    struct Case {
        const char16_t* preference;  // of the chosen duty rate
        const char16_t* tax;         // box 36 duty letter before
        const char16_t* button;      // the answer to a question; empty: no question
        const char16_t* taxAfter;
        const char16_t* firstMessage;
    } cases[] = {
        {u"С", u"", nullptr, u"С", u"ПОШЛИНА: Преференция установлена в \"С\""},
        {u"С", u"Г", nullptr, u"T", u"ПОШЛИНА: Преференция установлена в \"T\""},
        {u"Э", u"О", nullptr, u"Э", u"ПОШЛИНА: Преференция установлена в \"Э\""},
        {u"В", u"Г", u"Да", u"В",
         u"ПОШЛИНА: в соответствии с выбранной ставкой требуется указать преференцию \"В\""},
        {u"В", u"Г", u"Нет", u"Г",
         u"ПОШЛИНА: в соответствии с выбранной ставкой требуется указать преференцию \"В\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.preference).toStdString() + " " +
                     QString::fromUtf16(c.tax).toStdString());
        TAdditionList* item = makeItem();
        auto rate = makeRate(10);
        rate->PreferenceCode = QString::fromUtf16(c.preference);
        chooseRate(*item, 2, std::move(rate));
        item->Prefer()->Tax->SetTextDirect(QString::fromUtf16(c.tax));
        vcl::ScriptedDialogs user;
        // The answer is queued before the check runs, because the dialog opens inside that call.
        // Rows without a question only need their message closed with OK.
        user.press(c.button ? QString::fromUtf16(c.button) : u"OK"_s);
        item->CheckPreferences(false);
        EXPECT_EQ(item->Prefer()->Tax->GetText(), QString::fromUtf16(c.taxAfter));
        // Fatal on a mismatch, since the checks below index the first dialog and there may be
        // none.
        ASSERT_EQ(user.asked().size(), 1u);
        EXPECT_EQ(user.asked()[0].text.contains(u"Установить указанные преференции?"_s), c.button != nullptr);
        EXPECT_TRUE(user.asked()[0].text.contains(QString::fromUtf16(c.firstMessage)))
            << user.asked()[0].text.toStdString();
    }

    // Silent: a change made is not shown; in a batch nothing is asked either.
    TAdditionList* item = makeItem();
    auto rate = makeRate(10);
    rate->PreferenceCode = u"С"_s;
    chooseRate(*item, 2, std::move(rate));
    item->Prefer()->Tax->SetTextDirect(QString());
    vcl::ScriptedDialogs user;
    // The argument suppresses the message but not the change: the letter С is still written.
    item->CheckPreferences(true);
    EXPECT_EQ(item->Prefer()->Tax->GetText(), u"С"_s);
    item->Prefer()->Tax->SetTextDirect(u"Г"_s);
    // Turns the same rate into one that would raise the question, with Г already in the box.
    item->Ranges().List(2)->Items[0]->PreferenceCode = u"В"_s;
    MyGlobal().Batch = true;
    // Called with false on purpose, so that only the batch flag can be what keeps it quiet. With
    // nobody to answer, the old letter Г stays.
    item->CheckPreferences(false);
    EXPECT_TRUE(user.asked().empty());
    EXPECT_EQ(item->Prefer()->Tax->GetText(), u"Г"_s);
}

}  // namespace
