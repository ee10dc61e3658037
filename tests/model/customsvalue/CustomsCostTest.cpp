// The customs value split of a cargo declaration: loading, the shares with their rounding, the
// statistical value, and the write-back into boxes and goods items, silent and through a recording view.
#include "model/customsvalue/CustomsCost.h"

#include "model/customsvalue/BackRecords.h"

#include "../declaration/GoodsTestSupport.h"
#include "model/boxes/BackTable.h"
#include "model/boxes/Country.h"
#include "model/boxes/GoodData.h"
#include "model/boxes/GoodsDescription.h"
#include "model/boxes/Rejim.h"
#include "model/boxes/Units.h"
#include "model/boxes/RefBoxes.h"
#include "model/declaration/DclMainInternal.h"
#include "model/declaration/KtsMainInternal.h"
#include "model/documents/AmountValue.h"
#include "model/documents/ValKurs.h"
#include "model/documents/Valute.h"
#include "platform/rtl/Questions.h"
#include "platform/xbase/Sx.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Takes the place of the dialog. An accepted dialog leaves a calculated model behind, so Calculate
// runs only when Answer is true; a refusal leaves the model as it was loaded. Each call is
// recorded, so the sizes of the two lists count the calls.
class RecordingSplitView : public TCostSplitView {
  public:
    bool ShowSplitDialog(TCustomsCost& model, const QString& caption) override {
        Captions << caption;
        if (Answer)
            model.Calculate();
        return Answer;
    }
    void GoodsRewritten(int currentItem) override { Rewritten.push_back(currentItem); }

    bool Answer = true;
    QStringList Captions;
    std::vector<int> Rewritten;
};

class CustomsCostTest : public goodstest::GoodsTest {
  protected:
    void SetUp() override {
        goodstest::GoodsTest::SetUp();
        settings();
        // The write-back re-reads every carried goods item's tariff ranges.
        makeTariffTables();
        makeReference("OKSMT", {{"KOD", "KOD"}, {"NAME", "NAME"}});
    }
    // Goods items are numbered from 1, while the lines of the model are indexed from 0: Item(0) of
    // the model belongs to item 1 of the document.
    static TAdditionList* item(TDclMainInternal& doc, int n) { return static_cast<TAdditionList*>(doc.Item(n)); }
    // Goods of the weights, each with invoice value 100 in the national currency.
    static void goods(TDclMainInternal& doc, const std::vector<double>& weights) {
        MyGlobal().Insertion.CopySilently = true;
        // Items are appended until there are enough and none is removed, so the weights must not
        // be fewer than the items the document already has.
        while (doc.ItemCount() < int(weights.size()))
            doc.InsertItem(0, doc.ItemCount() + 1);
        // Filled only after all insertions, so the weights and prices do not depend on what a new
        // item starts with.
        for (size_t i = 0; i < weights.size(); ++i) {
            item(doc, int(i) + 1)->Gross()->SetAsFloat(weights[i]);
            item(doc, int(i) + 1)->Price42()->SetAsFloat(100);
        }
    }
    // The model of the document with transport to the border in the currency at the rate on every line.
    static void transport(TCustomsCost& model, double amount, const QString& currency, double rate) {
        // The first two members are Share, in the national currency, and Amount, in the currency
        // of the cost. Only the document's amount is given; the zeros in the lines are for
        // Calculate to fill.
        model.Costs[ckTransportToBorder] = {0, amount, currency, rate, true};
        for (int i = 0; i < model.Count(); ++i)
            model.Item(i).Costs[ckTransportToBorder] = {0, 0, currency, rate, true};
    }
};

// A share is the cost times the line's part of the gross weight, rounded to two decimals: 100 * 10
// / 30 gives 33.33. The last line gets what is left, 66.67, or 33.34 with three equal weights, so
// the shares add up to exactly 100.
TEST_F(CustomsCostTest, SharesByWeightTheLastLineTakingTheRemainders) {
    struct Case {
        std::vector<double> weights;
        std::vector<double> shares;
    };
    const Case cases[] = {{{10, 20}, {33.33, 66.67}}, {{5, 5, 5}, {33.33, 33.33, 33.34}}};
    for (const Case& c : cases) {
        TDclMainInternal doc;
        goods(doc, c.weights);
        TCustomsCost model;
        model.LoadDeclaration(doc);
        // In currency 000 at rate 1 the share and the amount are the same number, so one expected
        // column serves both.
        transport(model, 100, u"000"_s, 1);
        model.Calculate();
        ASSERT_EQ(model.Count(), int(c.shares.size()));
        for (int i = 0; i < model.Count(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_DOUBLE_EQ(model.Item(i).Costs[ckTransportToBorder].Share, c.shares[size_t(i)]);
            EXPECT_DOUBLE_EQ(model.Item(i).Costs[ckTransportToBorder].Amount, c.shares[size_t(i)]);
            EXPECT_DOUBLE_EQ(model.Item(i).CustomsValue, 100 + c.shares[size_t(i)]);
        }
    }
}

// The cost is 100 * 2.5 = 250, and the first line gets 83.33, which is 33.33 in the currency. The
// last line is left with 166.67, or 66.668. For kind 0 that amount is rounded to 66.67 and the
// share taken again from it: 66.67 * 2.5 = 166.675, rounded to 166.68. Kind 14 keeps 166.67 and
// 66.668.
TEST_F(CustomsCostTest, ForeignCostReDerivedThroughItsRateButNotOnTheCorrectionForm) {
    // The rate table and transport() carry the same 2.5, so the result does not depend on which of
    // the two is read.
    ASSERT_TRUE(ValKurs().SetKurs(u"826"_s, 1, rtl::encodeDate(2020, 1, 1), 2.5));
    struct Case {
        uint8_t kind;
        double lastShare, lastAmount;
    };
    for (const Case& c : {Case{0, 166.68, 66.67}, Case{14, 166.67, 66.668}}) {
        TDclMainInternal doc;
        goods(doc, {10, 20});
        TCustomsCost model;
        model.LoadDeclaration(doc);
        // Set after the load, so that loading the declaration cannot replace it.
        model.DocKind = c.kind;
        transport(model, 100, u"826"_s, 2.5);
        model.Calculate();
        SCOPED_TRACE(int(c.kind));
        EXPECT_DOUBLE_EQ(model.Costs[ckTransportToBorder].Share, 250);
        EXPECT_DOUBLE_EQ(model.Item(0).Costs[ckTransportToBorder].Share, 83.33);
        EXPECT_DOUBLE_EQ(model.Item(0).Costs[ckTransportToBorder].Amount, 33.33);
        EXPECT_NEAR(model.Item(1).Costs[ckTransportToBorder].Share, c.lastShare, 1e-9);
        EXPECT_NEAR(model.Item(1).Costs[ckTransportToBorder].Amount, c.lastAmount, 1e-9);
    }
}

// At the rate of 70 the customs value 140 gives 2.0. Rule code 11 gives 0 without counting the
// rate as missing; the 2019 date, for which there is no rate, gives 0 and raises the mark.
TEST_F(CustomsCostTest, StatisticalValueInDollarsZeroWithoutADollarRate) {
    struct Case {
        rtl::DateTime date;
        int fillRules;
        double stat;
        bool missing;
    };
    const Case cases[] = {{rtl::encodeDate(2020, 3, 1), 10, 2.0, false},
                          {rtl::encodeDate(2020, 3, 1), 11, 0.0, false},
                          {rtl::encodeDate(2019, 3, 1), 10, 0.0, true}};
    for (const Case& c : cases) {
        TDclMainInternal doc;
        goods(doc, {10});
        item(doc, 1)->Price42()->SetAsFloat(140);
        TCustomsCost model;
        model.LoadDeclaration(doc);
        model.DocDate = c.date;
        model.Item(0).FillRulesCode = c.fillRules;
        model.Calculate();
        SCOPED_TRACE(c.fillRules);
        EXPECT_DOUBLE_EQ(model.Item(0).CustomsValue, 140);
        EXPECT_DOUBLE_EQ(model.Item(0).StatValue, c.stat);
        EXPECT_EQ(model.UsdRateMissing, c.missing);
    }
}

TEST_F(CustomsCostTest, RateCacheMarksACurrencyWithoutARate) {
    for (int pass = 0; pass < 2; ++pass) {  // the second pass answers from the cache
        SCOPED_TRACE(pass);
        const auto found = ValKurs().GetKurs(u"840"_s, rtl::encodeDate(2020, 3, 1));
        // A result comes back even when there is no rate. Callers must look at Found, because the
        // rate is then 1 and would pass for a real one.
        ASSERT_TRUE(found);
        EXPECT_TRUE(found->Found);
        EXPECT_DOUBLE_EQ(found->RatePerUnit, 70);
        const auto missing = ValKurs().GetKurs(u"840"_s, rtl::encodeDate(2019, 3, 1));
        ASSERT_TRUE(missing);
        EXPECT_FALSE(missing->Found);
        EXPECT_DOUBLE_EQ(missing->RatePerUnit, 1);
    }
    // The national currency is found even on the date for which the dollar has no rate.
    EXPECT_TRUE(ValKurs().GetKurs(u"000"_s, rtl::encodeDate(2019, 3, 1))->Found);
}

TEST_F(CustomsCostTest, EmptyListCalculatesNothing) {
    TCustomsCost model;
    model.TotalInvoice = 5;
    model.Calculate();
    EXPECT_EQ(model.TotalInvoice, 5);
    // Still the value of a model that has not looked for a dollar rate: without lines Calculate
    // returns before touching any total.
    EXPECT_EQ(model.UsdRate, -1);
}

TEST_F(CustomsCostTest, LoadContractCurrencyFallbackAndDifferentCountries) {
    TDclMainInternal doc;
    goods(doc, {10});
    // The document itself gets no contract currency here, so the model has to take the code and
    // the rate from the goods item.
    item(doc, 1)->CustomsPrice()->Current()->Valuta()->Code()->SetText(u"978"_s);
    item(doc, 1)->CustomsPrice()->Current()->Valuta()->Kurs()->SetAsFloat(100);
    // The spaces check that the name is trimmed before it is recognised; the country then becomes
    // XXX.
    doc.tzGR16->NameValue()->SetText(u" разные "_s);
    item(doc, 1)->CustomsPrice()->RealTamCost()->SetAsFloat(12.345);
    TCustomsCost model;
    model.LoadDeclaration(doc);
    EXPECT_EQ(model.ContractCurrency.Code, u"978"_s);
    EXPECT_EQ(model.ContractCurrency.Rate, 100);
    EXPECT_EQ(model.Country.Code, u"XXX"_s);
    // The stored customs value 12.345 is rounded to two decimals while loading.
    EXPECT_DOUBLE_EQ(model.Item(0).CustomsValue, 12.35);
    EXPECT_EQ(model.CalcCurrency.Code, u"000"_s);

    TDclMainInternal bare;
    // The same model is loaded a second time: 978 and 100 from the first document must give way to
    // the national currency at rate 1.
    model.LoadDeclaration(bare);
    EXPECT_EQ(model.ContractCurrency.Code, u"000"_s);
    EXPECT_EQ(model.ContractCurrency.Rate, 1);
}

// The common line takes no part in the split: 100 is divided over the weights 10 and 30 as 25 and
// 75. Its own figures become totals of the other lines, gross 10 + 30 = 40 and invoice 100 + 100 =
// 200, and its customs value is 200 + 100 = 300. The 100 goods() put on the common line itself is
// not counted.
TEST_F(CustomsCostTest, CommonFirstLineKeepsTheDocumentCostsAndTakesTheTotals) {
    TDclMainInternal doc;
    goods(doc, {0, 10, 30});
    TCustomsCost model;
    model.LoadDeclaration(doc);
    model.Item(0).IsCommon = true;
    transport(model, 100, u"000"_s, 1);
    model.Calculate();
    EXPECT_DOUBLE_EQ(model.Item(0).Costs[ckTransportToBorder].Share, 100);
    EXPECT_DOUBLE_EQ(model.Item(1).Costs[ckTransportToBorder].Share, 25);
    EXPECT_DOUBLE_EQ(model.Item(2).Costs[ckTransportToBorder].Share, 75);
    EXPECT_DOUBLE_EQ(model.Item(0).GrossWeight, 40);
    EXPECT_DOUBLE_EQ(model.Item(0).InvoiceValue, 200);
    EXPECT_DOUBLE_EQ(model.Item(0).CustomsValue, 300);
    // Answers the message that the refused deletion brings up, and keeps its text for the checks
    // below.
    rtl::ScriptedQuestioner user;
    user.answer(rtl::mrOk);
    EXPECT_FALSE(model.DeleteGoods(0));
    ASSERT_EQ(user.questions().size(), 1u);
    EXPECT_EQ(user.questions()[0].text, u"\"Общий\" товар не может быть удален!"_s);
    EXPECT_EQ(model.Count(), 3);
}

// Different countries on the lines make the document's country XXX, and a shared one becomes the
// document's. If no line has a country, the code of box 16 stays and is also given to the lines.
TEST_F(CustomsCostTest, CountriesSettledOverTheLines) {
    struct Case {
        QString first, second, box16, expected;
    };
    const Case cases[] = {{u"276"_s, u"250"_s, u"643"_s, u"XXX"_s},
                          {u"276"_s, u"276"_s, u"643"_s, u"276"_s},
                          {{}, {}, u"643"_s, u"643"_s}};
    for (const Case& c : cases) {
        TDclMainInternal doc;
        goods(doc, {1, 1});
        TCustomsCost model;
        model.LoadDeclaration(doc);
        model.Country = {c.box16, u"X"_s};
        model.Item(0).Country.Code = c.first;
        model.Item(1).Country.Code = c.second;
        model.Calculate();
        EXPECT_EQ(model.Country.Code, c.expected);
        EXPECT_EQ(model.Item(1).Country.Code, c.second.isEmpty() ? c.box16 : c.second);
    }
}

// The first case removes one of three items and adds two, 3 - 1 + 2 = 4, and box 3 then reads 1 of
// 2. A single item left over gives 0 and 0 there. Removing every line and adding one must work
// too.
TEST_F(CustomsCostTest, WriteBackRemovesAndAddsGoodsAndSetsTheBoxes) {
    struct Case {
        int items;
        std::vector<int> deleted;  // line indexes, from the end
        int added;
        int count, no, total;
    };
    const Case cases[] = {{3, {1}, 2, 4, 1, 2}, {1, {0}, 1, 1, 0, 0}, {3, {2, 1, 0}, 1, 1, 0, 0},
                          {2, {1}, 0, 1, 0, 0}, {6, {}, 0, 6, 0, 0}};
    for (const Case& c : cases) {
        TDclMainInternal doc;
        std::vector<double> weights(size_t(c.items), 10);
        goods(doc, weights);
        TCustomsCost model;
        model.LoadDeclaration(doc);
        // Indexes run from the end, because a deletion shifts the lines behind it and would make
        // later indexes point at other goods.
        for (int i : c.deleted)
            ASSERT_TRUE(model.DeleteGoods(i));
        for (int i = 0; i < c.added; ++i) {
            TTovar& line = model.AddGoods();
            line.GrossWeight = 5;
            line.InvoiceValue = 50;
            line.Code = u"8471300000"_s;
        }
        transport(model, 100, u"000"_s, 1);
        model.Calculate();
        model.WriteDeclaration(doc);
        // Tells the cases apart in a failure message: 32 stands for three items and two added.
        SCOPED_TRACE(c.items * 10 + c.added);
        ASSERT_EQ(doc.ItemCount(), c.count);
        // Boxes 3 and 5 are checked only where lines were removed, so the box 3 figures of the
        // last case, 0 and 0, are not compared.
        if (!c.deleted.empty()) {
            EXPECT_EQ(doc.tzGR05->GetAsInteger(), c.count);
            EXPECT_EQ(doc.tzGR03->No->GetAsInteger(), c.no);
            EXPECT_EQ(doc.tzGR03->Total->GetAsInteger(), c.total);
        }
        EXPECT_NEAR(doc.tzGR12->GetAsFloat(), model.TotalCustomsValue, 1e-9);
        EXPECT_DOUBLE_EQ(doc.tzGR22b->GetAsFloat(), model.TotalInvoice);
        // After removals and additions the items must be numbered from 1 without gaps.
        for (int n = 1; n <= doc.ItemCount(); ++n)
            EXPECT_EQ(item(doc, n)->Number(), n);
        if (c.added > 0) {
            TAdditionList* last = item(doc, doc.ItemCount());
            EXPECT_EQ(last->Good()->Code()->GetText(), u"8471300000"_s);
            EXPECT_DOUBLE_EQ(last->Gross()->GetAsFloat(), 5);
            EXPECT_DOUBLE_EQ(last->CustomsPrice()->Current()->SummaVal()->GetAsFloat(),
                             model.Item(model.Count() - 1).CustomsValue);
        }
        EXPECT_EQ(doc.GetState(), dsIdle);
        EXPECT_TRUE(doc.Modified());
    }
}

// A declaration whose back-side table is open as its working table.
class BackSideDeclaration : public TDclMainInternal {
  public:
    // The area is only lent to the declaration: the test that opened it also closes it, after the
    // write-back.
    void UseBackSideArea(int16_t area) { currArchiv_[2] = area; }
};

// A row of the goods item's back-side table of box 31 or 44.
static void backRow(TDclMainInternal& doc, int n, const QString& key, const QString& text) {
    TBackTable* table = FindBackSheetTable(doc.Item(n), key);
    // ASSERT leaves only this helper and not the test that called it.
    ASSERT_NE(table, nullptr);
    auto* row = static_cast<TBackDataItem*>(table->CreateRow());
    // Rows are numbered from 1, so RowCount() + 1 appends.
    table->PutRow(table->RowCount() + 1, row);
    row->SetField(u"TEXT"_s, text);
}

// The rows of item 1 go to item 2, except those of box 44, whose table there stays empty. Item 2
// has no item after it, so the second call copies nothing and returns false.
TEST_F(CustomsCostTest, CopyBackRecordsTakesTheNextItemAllButBoxes40And44) {
    TDclMainInternal doc;
    goods(doc, {10, 10});
    backRow(doc, 1, u"313"_s, u"box 31"_s);
    backRow(doc, 1, u"44*"_s, u"box 44"_s);
    ASSERT_TRUE(CopyBackRecords(doc, 1));
    TBackTable* copied = FindBackSheetTable(doc.Item(2), u"313"_s);
    ASSERT_EQ(copied->RowCount(), 1);
    EXPECT_EQ(copied->DataItem(1)->GetField(u"TEXT"_s), u"box 31"_s);
    EXPECT_EQ(FindBackSheetTable(doc.Item(2), u"44*"_s)->RowCount(), 0);
    EXPECT_FALSE(CopyBackRecords(doc, 2));
}

TEST_F(CustomsCostTest, WriteBackDeletesRemovedItemsBackRecordsAndCopiesForAddedOnes) {
    const std::string path = dir.file("ARCH_3.DBF");
    treetest::makeFixtureTable("archob.txt", path, "boxes/w63");
    const int16_t area = treetest::openTable(path);
    // Item 2 has two rows, to show that all of an item's records go. The row with item 0 and the
    // one of archive number 000008 must be left alone.
    for (const auto& [arch, n] : {std::pair{"000007", 0}, std::pair{"000007", 1}, std::pair{"000007", 2},
                                  std::pair{"000007", 2}, std::pair{"000007", 3}, std::pair{"000008", 3}}) {
        sx_Select(area);
        sx_AppendBlank();
        sx_Replace("FKOD_ARC", xbase::kReplaceText, std::string_view(arch));
        sx_Replace("N_TOV", xbase::kReplaceInteger, int32_t(n));
    }
    sx_Commit();
    BackSideDeclaration doc;
    doc.ArchNumber()->SetText(u"000007"_s);
    goods(doc, {10, 10, 10});
    // Once item 2 is gone this item becomes item 2, and the added item 3 must receive a copy of
    // its row.
    backRow(doc, 3, u"313"_s, u"of item 3"_s);
    doc.UseBackSideArea(area);
    TCustomsCost model;
    model.LoadDeclaration(doc);
    ASSERT_TRUE(model.DeleteGoods(1));
    model.AddGoods().GrossWeight = 5;
    model.Calculate();
    model.WriteDeclaration(doc);

    ASSERT_EQ(doc.ItemCount(), 3);
    TBackTable* copied = FindBackSheetTable(doc.Item(3), u"313"_s);
    ASSERT_EQ(copied->RowCount(), 1);
    EXPECT_EQ(copied->DataItem(1)->GetField(u"TEXT"_s), u"of item 3"_s);
    sx_Select(area);
    std::vector<std::pair<std::string, int>> left;
    // Deleting a DBF record only marks it, and the record count still includes it, so marked ones
    // are skipped by hand.
    for (uint32_t r = 1; r <= sx_RecCount(); ++r) {
        sx_Go(r);
        if (!sx_Deleted())
            left.emplace_back(sx_GetTrimString("FKOD_ARC"), sx_GetInteger("N_TOV"));
    }
    sx_Close();
    // Both rows of item 2 are gone and the row of item 3 now carries number 2, following its item.
    const std::vector<std::pair<std::string, int>> expected{{"000007", 0}, {"000007", 1}, {"000007", 2}, {"000008", 3}};
    EXPECT_EQ(left, expected);
}

TEST_F(CustomsCostTest, GoodsItemBoxesWritten) {
    TDclMainInternal doc;
    goods(doc, {10});
    doc.tzGR01->RType()->SetText(u"ЭК"_s);
    TCustomsCost model;
    model.LoadDeclaration(doc);
    TTovar& line = model.Item(0);
    line.Power = 90;
    // Power in kilowatts is written with unit code 214; a power of 0, tried at the end, blanks the
    // code again.
    line.PowerInKw = true;
    line.FillRulesCode = 11;
    line.StatValue = 7;
    line.CustomsValue = 10.456;
    line.Costs[ckLoading] = {0, 0, u"978"_s, 100, true};
    // Old box values, so that a box the write leaves alone can be told from one it fills: with
    // rule code 11 the statistical value stays 3 although the line holds 7.
    item(doc, 1)->Stat46()->SetAsFloat(3);
    item(doc, 1)->CostLine(ckLoading)->SummaVal()->SetAsFloat(9);
    doc.SetState(dsLoading);
    line.WriteToGoodsItem(*item(doc, 1));
    TAdditionList* it = item(doc, 1);
    EXPECT_EQ(it->Description()->AutoPower()->Code()->GetText(), u"214"_s);
    EXPECT_DOUBLE_EQ(it->Description()->AutoPower()->Amount()->GetAsFloat(), 90);
    EXPECT_DOUBLE_EQ(it->Stat46()->GetAsFloat(), 3);
    // The exact customs value is kept here, while the amount shown in the box is rounded to 10.46.
    EXPECT_DOUBLE_EQ(it->CustomsPrice()->RealTamCost()->GetAsFloat(), 10.456);
    EXPECT_DOUBLE_EQ(it->CustomsPrice()->Current()->SummaVal()->GetAsFloat(), 10.46);
    // The line's loading cost has currency 978 but no share or amount, and the currency in the box
    // ends up blank.
    EXPECT_TRUE(it->CostLine(ckLoading)->Valuta()->Code()->GetText().trimmed().isEmpty());
    EXPECT_FALSE(it->Counted()->GetAsBoolean());
    line.Power = 0;
    line.WriteToGoodsItem(*item(doc, 1));
    EXPECT_TRUE(it->Description()->AutoPower()->Code()->GetText().trimmed().isEmpty());
    doc.SetState(dsIdle);
}

TEST_F(CustomsCostTest, WriteBackInTheLoadingStateLeavesTheModifiedMark) {
    TDclMainInternal doc;
    goods(doc, {10, 10});
    // Filling the goods may have set the mark, so it is cleared before the state changes to
    // loading.
    doc.SetModified(false);
    doc.SetState(dsLoading);
    TCustomsCost model;
    model.LoadDeclaration(doc);
    model.DeleteGoods(1);
    model.Calculate();
    model.WriteDeclaration(doc);
    // The write-back must return to the state it found, not always to idle, and set the modified
    // mark only outside loading.
    EXPECT_EQ(doc.GetState(), dsLoading);
    EXPECT_FALSE(doc.Modified());
    doc.SetState(dsIdle);
}

// In silent mode the view is not asked, so the refusing Answer has no effect and the result is
// written. The view is still told once that the goods were rewritten, and it is not told after a
// refusal.
TEST_F(CustomsCostTest, EntryPointThroughTheViewOrSilent) {
    struct Case {
        bool silent, answer, written;
    };
    for (const Case& c : {Case{false, false, false}, Case{false, true, true}, Case{true, false, true}}) {
        TDclMainInternal doc;
        goods(doc, {10, 30});
        // This amount is split by the weights 10 and 30: item 2 gets 100 + 75 = 175, and the total
        // is 200 + 100 = 300.
        doc.AmountBoxes[0]->SummaVal()->SetAsFloat(100);
        doc.AmountBoxes[0]->Valuta()->Code()->SetText(u"000"_s);
        RecordingSplitView view;
        view.Answer = c.answer;
        SCOPED_TRACE(int(c.silent) * 2 + int(c.answer));
        EXPECT_EQ(RunCustomsValueSplit(doc, &view, u"Расчет"_s, c.silent), c.written);
        EXPECT_EQ(view.Captions.size(), c.silent ? 0 : 1);
        EXPECT_EQ(view.Rewritten.size(), c.written ? 1u : 0u);
        EXPECT_DOUBLE_EQ(doc.tzGR12->GetAsFloat(), c.written ? 300.0 : 0.0);
        EXPECT_DOUBLE_EQ(item(doc, 2)->CustomsPrice()->Current()->SummaVal()->GetAsFloat(),
                         c.written ? 175.0 : 0.0);
    }
}

}  // namespace

namespace {

TEST_F(CustomsCostTest, CorrectionFormReadsAndWritesThePreviousOrTheCorrectedValue) {
    for (bool previous : {true, false}) {
        SCOPED_TRACE(previous);
        TKtsMainInternal doc;
        doc.tzSLKT_GTD->SetText(u"11"_s);
        doc.PreviousMode = previous;
        // The local name hides the fixture's goods() in this loop. The item is used without an
        // insertion, as a new correction form already has one.
        auto* goods = static_cast<TAdditionList*>(doc.Item(1));
        goods->Gross()->SetAsFloat(10);
        goods->Price42()->SetAsFloat(100);
        // Different amounts in the two columns show which one is loaded: 500 in the previous mode,
        // 600 otherwise.
        goods->CustomsPrice()->Last()->SummaVal()->SetAsFloat(500);
        goods->CustomsPrice()->Current()->SummaVal()->SetAsFloat(600);
        TCustomsCost model;
        model.LoadKts(doc);
        EXPECT_EQ(model.FillRulesCode, 11);
        EXPECT_DOUBLE_EQ(model.Item(0).CustomsValue, previous ? 500 : 600);
        model.Costs[ckTransportToBorder] = {0, 30, u"000"_s, 1, true};
        model.Item(0).Costs[ckTransportToBorder] = {0, 0, u"000"_s, 1, true};
        model.Calculate();
        model.WriteKts(doc);
        const TCustomPrice* price = goods->CustomsPrice();
        // The calculation replaces the loaded value: invoice 100 plus the whole transport cost of
        // 30, as there is only one line. The other column must keep its old amount.
        EXPECT_DOUBLE_EQ((previous ? price->Last() : price->Current())->SummaVal()->GetAsFloat(), 130);
        EXPECT_DOUBLE_EQ((previous ? price->Current() : price->Last())->SummaVal()->GetAsFloat(), previous ? 600 : 500);
        // The total goes to the cell of the same side as the goods item's value.
        EXPECT_DOUBLE_EQ((previous ? doc.TotalCost->GtdCost : doc.TotalCost->CorrectCost)->GetAsFloat(), 130);
        EXPECT_EQ(doc.GetState(), dsIdle);
    }
}

}  // namespace
