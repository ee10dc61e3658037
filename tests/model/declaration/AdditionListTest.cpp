/*
 * Drives one goods item of a declaration through a commodity code change, the tariff's
 * supplementary unit, payment calculation, totals, and saving to and loading from an xBase table.
 * The fixture builds a small classifier and a document with one item; the tests fill the item's
 * boxes, call one of its operations and read the boxes back. Order matters throughout: units,
 * amounts, rates and preferences go in before the calculation, and box 47 rows and totals are read
 * after it. The work area selection and soft seek are state shared through the database library,
 * so the fixture puts them back.
 */
#include "GoodsTestSupport.h"

#include "core/base/ProgramPaths.h"
#include "model/boxes/Box47Table.h"
#include "model/boxes/Country.h"
#include "model/boxes/GoodData.h"
#include "model/boxes/GoodsDescription.h"
#include "model/boxes/PaymentLines.h"
#include "model/boxes/Procs.h"
#include "model/boxes/RefBoxes.h"
#include "model/boxes/Units.h"
#include "model/documents/AmountValue.h"
#include "model/documents/Valute.h"
#include "platform/xbase/Sx.h"
#include "refdata/tariff/Ranges.h"

#include <gtest/gtest.h>

namespace {

using namespace Qt::Literals::StringLiterals;
using goodstest::chooseRate;
using goodstest::makeRate;

// The item pointer is borrowed from doc and usable only after SetUp has prepared the document.
class AdditionListTest : public goodstest::GoodsTest {
  protected:
    void SetUp() override {
        // The base class goes first because dir, used on the next line, comes from it.
        GoodsTest::SetUp();
        const std::string classifier = dir.file("NEW.DBF");
        treetest::makeTable(classifier, {{"KOD", 'C', 13}, {"NAME", 'C', 40}, {"ED", 'C', 3}},
                            {{u"870321109"_s, u"автомобили"_s, u"796"_s},
                             {u"870321200"_s, u"прочие"_s, u"112"_s},
                             {u"870322000"_s, u"без единицы"_s, u"000"_s}});
        // Opening the classifier to index it changes the selected work area, so the current one is
        // remembered here and selected again after the close.
        const int before = sx_WorkArea({});
        sx_Use(classifier, "MAKECLS", xbase::kOpenExclusive, xbase::kDriverCdx);
        // The tag on KOD gives the classifier a key order to seek by; the three codes are exactly
        // nine characters long, like a full commodity code.
        sx_IndexTag({}, "KOD", "KOD", 0, false, {});
        sx_Close();
        sx_Select(before);
        doc.prepare(1);
        item = doc.item(1);
    }
    void TearDown() override {
        // Soft seek is a setting of the library and not of the fixture, so a test that turned it
        // on would otherwise change how seeks miss in the tests after it.
        sx_SetSoftSeek(false);
        GoodsTest::TearDown();
    }

    goodstest::TestDeclaration doc;
    TAdditionList* item = nullptr;
};

// Each case starts from a known unit and types a code. With soft seek on, 870321150 stops on
// 870321200, whose unit is 112; the box must still hold 166, so the key found has to be compared
// with the key sought.
TEST_F(AdditionListTest, CodeChange_PullsTheClassifierUnitOnlyForACodeFound) {
    makeTariffTables();
    sx_SetSoftSeek(true);  // as the program runs: a miss stops on the next greater key
    struct Case {
        const char16_t* code;
        const char16_t* unitBefore;
        const char16_t* unitAfter;
    } cases[] = {
        {u"870321109", u"", u"796"},    {u"870321200", u"796", u"112"},
        {u"870322000", u"796", u""},     // "000" is no unit
        {u"870321150", u"166", u"166"},  // not in the classifier: the next code's unit is not taken
        {u"87032110", u"166", u"166"},   // 8 characters: no unit box changes
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.code).toStdString());
        // The starting unit and a neutral code are put in while the document is loading, and the
        // state returns to idle before the code under test is typed, so that the typing is the
        // change being observed.
        doc.SetState(dsLoading);
        item->Description()->AddEdIzm()->Code()->SetText(QString::fromUtf16(c.unitBefore));
        item->Good()->Code()->SetText(u"000000000"_s);
        doc.SetState(dsIdle);
        item->Good()->Code()->SetText(QString::fromUtf16(c.code));
        EXPECT_EQ(item->Description()->AddEdIzm()->Code()->GetText().trimmed(),
                  QString::fromUtf16(c.unitAfter));
    }
}

// The unit of the tariff is also the base unit of the box, so the amount is derived from the net
// weight: 40 divided by the factor 2 gives 20. A derived amount is closed to editing, and the
// physical volume box gets no unit.
TEST_F(AdditionListTest, ApplyTariff_KilogramUnitTakesTheNetWeightByItsFactor) {
    item->Net()->SetAsFloat(40);
    TEdIzm* add = item->Description()->AddEdIzm();
    add->Code()->SetText(u"166"_s);
    add->BaseUnitCode = u"166"_s;
    add->UnitFactor = 2;
    item->ApplyTariff(u"166"_s, nullptr);
    EXPECT_DOUBLE_EQ(add->Amount()->GetAsFloat(), 20);
    EXPECT_FALSE(add->AnyEditable());
    EXPECT_TRUE(item->Description()->PhizVolume()->Code()->GetText().trimmed().isEmpty());
}

TEST_F(AdditionListTest, CodeChangeThenCalculation_GivesBox47RowsAndTotalsLeaveOutUnpaid) {
    makeTariffTables();
    item->CustomsPrice()->Current()->SummaVal()->SetAsFloat(1000);
    item->Good()->Code()->SetText(u"870321109"_s);
    EXPECT_EQ(item->Description()->AddEdIzm()->Code()->GetText().trimmed(), u"796"_s);
    // The amount is given after the code, once the unit 796 it is counted in has been pulled from
    // the classifier.
    item->Description()->AddEdIzm()->Amount()->SetAsFloat(3);
    // Of the rates the empty tariff gave only the duty and the excise are kept, as chosen here.
    for (int k = 0; k < RatesKindCount; ++k)
        if (TBaseList* list = item->Ranges().List(k))
            list->Items.clear();
    chooseRate(*item, 2, makeRate(10));
    chooseRate(*item, 7, makeRate(2, u"Т"_s, u"796"_s, u"32"_s));
    // The preference must be in place before the calculation. It changes the payment method to УН
    // but not the sum, which is still worked out as 2 per piece times 3 pieces, giving 6.
    item->Prefer()->Akciz->SetText(u"А"_s);  // an excise preference: unpaid
    item->CalculatePayments(nullptr, nullptr, nullptr);
    EXPECT_EQ(item->ItemPayment(7)->Way()->GetText().trimmed(), u"УН"_s);
    EXPECT_DOUBLE_EQ(item->ItemPayment(7)->Summa()->GetAsFloat(), 6);

    TGr47Table* table = item->Box47();
    QStringList rows;
    // Box 47 rows are numbered from 1, so the last one is RowCount itself.
    for (int n = 1; n <= table->RowCount(); ++n)
        rows << table->RowLine(n)->Vid()->GetText().trimmed() + u':' + table->RowLine(n)->Summa()->GetText();
    EXPECT_EQ(rows, (QStringList{u"20:100"_s, u"32:6"_s}));
    // The first total takes both rows, 100 + 6 = 106; the second leaves out the excise because its
    // method is УН, and stays at 100.
    item->RecalcTotals();
    EXPECT_DOUBLE_EQ(item->Total47()->GetAsFloat(), 106);
    EXPECT_DOUBLE_EQ(item->TotalB()->GetAsFloat(), 100);
}

// What the tariff ranges read of their goods item comes from the item through its commodity-code box:
// the box 47 rows of a kind, the box 36 letters, the box 37 procedure code and the document.
TEST_F(AdditionListTest, RateListOwner_GoodsDataPassesOnTheItemsBoxes) {
    item->CustomsPrice()->Current()->SummaVal()->SetAsFloat(1000);
    item->Description()->AddEdIzm()->Code()->SetText(u"796"_s);
    item->Description()->AddEdIzm()->Amount()->SetAsFloat(3);
    chooseRate(*item, 2, makeRate(10));
    chooseRate(*item, 7, makeRate(2, u"Т"_s, u"796"_s, u"32"_s));
    item->Prefer()->Akciz->SetText(u"А"_s);
    item->Procs37()->SetFromCode(u"400000"_s);
    // The rows read below are produced by this call, so price, amount, rates and preference all
    // have to be set by now.
    item->CalculatePayments(nullptr, nullptr, nullptr);

    const TGoodData* good = item->Good();
    const std::vector<TBox47RateRow> duty = good->RateBox47Rows(2);
    // Stops the test on a wrong size, since the next lines index the first element.
    ASSERT_EQ(duty.size(), 1u);
    EXPECT_EQ(duty[0].PaymentCode, u"20"_s);
    EXPECT_EQ(duty[0].PaymentMethod, u"БН"_s);
    EXPECT_FALSE(duty[0].First.Empty);
    EXPECT_DOUBLE_EQ(duty[0].First.Rate, 10);
    const std::vector<TBox47RateRow> excise = good->RateBox47Rows(7);
    ASSERT_EQ(excise.size(), 1u);
    EXPECT_EQ(excise[0].PaymentCode, u"32"_s);
    EXPECT_EQ(excise[0].PaymentMethod, u"УН"_s);
    EXPECT_DOUBLE_EQ(excise[0].First.Rate, 2);
    EXPECT_EQ(excise[0].First.Sign, u"Т"_s);
    EXPECT_EQ(excise[0].First.Unit, u"796"_s);
    EXPECT_TRUE(excise[0].Second.Empty);
    // No rate was chosen for kind 8, which gives an empty list and, below, a blank letter.
    EXPECT_TRUE(good->RateBox47Rows(8).empty());

    EXPECT_EQ(good->RateBox36Letter(7), u'А');
    EXPECT_EQ(good->RateBox36Letter(2), u' ');
    EXPECT_EQ(good->RateBox36Letter(8), u' ');
    // Only the first two characters of the procedure code 400000 are passed on.
    EXPECT_EQ(good->RateProcedureCode(), u"40"_s);
    EXPECT_EQ(good->RateDocumentKind(), 0);
    EXPECT_FALSE(good->RateDocumentIsExport());
    makeReference("OKSMT", {{"KOD", "KOD"}, {"NAME", "NAME"}});
    item->Country34()->Code()->SetText(u"156"_s);
    EXPECT_EQ(good->RateBox34Country(), u"156"_s);

    // The remembered choice of a kind read from the tables comes from its box 47 row and box 36 letter.
    std::array<TSaveStavPriz, RatesKindCount> saved{};
    // The array is indexed by rate kind, so the excise choice lands in element 7.
    item->Ranges().SaveChoices(saved);
    EXPECT_EQ(saved[7].PaymentCode, u"32"_s);
    EXPECT_EQ(saved[7].PaymentMethod, u"УН"_s);
    EXPECT_DOUBLE_EQ(saved[7].Rate, 2);
    EXPECT_EQ(saved[7].Preference, u'А');

    // A goods data box outside a goods item lies in no document.
    const TGoodData alone(u"TheGood"_s, nullptr, {});
    EXPECT_EQ(alone.RateDocumentKind(), -1);
    EXPECT_TRUE(alone.RateBox47Rows(2).empty());
    EXPECT_EQ(alone.RateBox36Letter(2), u' ');
}

}  // namespace

namespace {

TEST_F(AdditionListTest, SaveAndLoad_DefaultsFilledBox47AndUnitsWorkedOutAgain) {
    // One record of table 2 with the fields the item stores that the test reads back.
    QStringList fields = GoodsPaymentFieldNames(2);
    for (const char* f : {"FV32", "FV31K", "FV41A", "FV31L", "FV33", "FV38", "FV45", "FV45R", "FV45KV",
                          "FV46", "FV46KV", "FV46NV", "FV47DONE", "FV47T_RUB", "FVBT_RUB"})
        fields << QString::fromLatin1(f);
    std::vector<xbase::FieldSpec> specs;
    // Blank names are skipped because a table column needs a name.
    for (const QString& f : fields)
        if (!f.isEmpty())
            specs.push_back({f.toStdString(), 'C', 20, 0});
    const std::string path = dir.file("ARCH_2.DBF");
    // The single empty record gives SaveItem something to write into.
    treetest::makeTable(path, specs, {{}});
    const int16_t area = treetest::openTable(path);
    const TWorkAreaSet areas{0, area, 0, 0, 0, 0, 0};

    item->CustomsPrice()->Current()->SummaVal()->SetAsFloat(1000);
    TEdIzm* add = item->Description()->AddEdIzm();
    add->Code()->SetText(u"798"_s);
    add->Amount()->SetAsFloat(2);
    // Typing the code 798 has already worked out the factor; the check fixes the value that must
    // reappear after loading.
    ASSERT_DOUBLE_EQ(add->UnitFactor, 1000);
    TPenalty* duty = item->ItemPayment(2);
    duty->Vid()->SetText(u"20"_s);
    duty->Summa()->SetAsFloat(100);
    duty->Way()->SetText(u"БН"_s);
    sx_Select(area);
    item->SaveItem(areas);
    sx_Commit();

    // A second document is used so that what is checked can come only from the table and not from
    // the saved item's memory.
    goodstest::TestDeclaration other;
    other.prepare(1);
    TAdditionList* loaded = other.item(1);
    // The item is loaded in the loading state and from the first record, and the document goes
    // back to idle before anything is checked.
    other.SetState(dsLoading);
    sx_Select(area);
    sx_GoTop();
    loaded->LoadItem(areas, 0, 0);
    other.SetState(dsIdle);

    // Nothing in the test sets this currency, so 840 is a default.
    EXPECT_EQ(loaded->Stat46Val()->Code()->GetText(), u"840"_s);
    // An empty box 47 is filled from the payment lines and marked, the payments not counted yet.
    ASSERT_EQ(loaded->Box47()->RowCount(), 1);
    EXPECT_EQ(loaded->Box47()->RowLine(1)->Vid()->GetText().trimmed(), u"20"_s);
    EXPECT_FALSE(loaded->Counted()->GetAsBoolean());
    // The unit's base unit and factor are worked out again, so a rate per piece finds its base.
    TEdIzm* unit = loaded->Description()->AddEdIzm();
    EXPECT_EQ(unit->BaseUnitCode, u"796"_s);
    EXPECT_DOUBLE_EQ(unit->UnitFactor, 1000);
    chooseRate(*loaded, 2, makeRate(1, u"Т"_s, u"796"_s));
    QString name, code;
    // The rate is per 796 while the box holds 798, so the match goes through the base unit. The
    // base is the stored amount 2, not multiplied by 1000, and the unit code comes back through
    // the last argument.
    EXPECT_DOUBLE_EQ(loaded->PaymentBase(nullptr, 2, 0, name, code), 2);
    EXPECT_EQ(code, u"796"_s);
}

}  // namespace

namespace {

// Compares an item inside a declaration with one built without any. The lone item is neither
// import nor export, so a false IsImport does not mean export; its number is 20 blanks and not an
// empty string, and its country still comes from its own box 34.
TEST_F(AdditionListTest, DeclarationAnswers_OutsideADeclarationTheItemAnswersForItself) {
    doc.Number = new TValue(u"tzGR07"_s, &doc, {u"FV07"_s});
    doc.Number->SetText(u"10130010/010120/0000001"_s);
    item->Country34()->Code()->SetTextDirect(u"276"_s);
    TAdditionList alone(nullptr);
    alone.Country34()->Code()->SetTextDirect(u"156"_s);
    struct Case {
        TAdditionList* item;
        bool import;
        QString number;
        QString country;
    } cases[] = {
        {item, true, u"10130010/010120/0000001"_s, u"276"_s},
        {&alone, false, QString(20, u' '), u"156"_s},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.item->IsImport(), c.import);
        EXPECT_FALSE(c.item->IsExport());
        EXPECT_EQ(c.item->DocNumberText(), c.number);
        EXPECT_EQ(c.item->CountryAndImport(), std::make_pair(c.import, c.country));
    }
}

}  // namespace
