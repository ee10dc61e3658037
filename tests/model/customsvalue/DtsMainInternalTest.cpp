// Customs value declarations, forms 1 and 2: the check marks, the method lines, the conversion table,
// the section totals, the customs value, the form 2 chain of totals, the contract currency, the
// additional sheets, saving and loading, and the split over the form 1 sheets.
#include "model/boxes/GoodData.h"
#include "model/customsvalue/DtsMainInternal.h"

#include "../declaration/GoodsTestSupport.h"
#include "core/base/ProgramPaths.h"
#include "model/boxes/BackTable.h"
#include "model/boxes/Rejim.h"
#include "model/boxes/Uslov.h"
#include "model/customsvalue/CustomsCost.h"
#include "model/customsvalue/DtsSections.h"
#include "model/declaration/DclMainInternal.h"
#include "model/declaration/FirmLabel.h"
#include "model/declaration/GtdRegistr.h"
#include "model/declaration/InfoLine.h"
#include "model/documents/AmountValue.h"
#include "model/documents/DocumentFactory.h"
#include "model/documents/Valute.h"
#include "model/tree/NdValue.h"
#include "platform/rtl/Questions.h"
#include "platform/win/StoredPath.h"
#include "platform/xbase/Sx.h"
#include "platform/xbase/dbf/Table.h"
#include "support/ArchiveModuleTags.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

// Fixture for the value declaration tests: the two static helpers control how a document is
// filled, and the two readers shorten the checks on amounts. Form 1 documents are made with kind
// 21 and form 2 documents with kind 28.
class DtsTest : public goodstest::GoodsTest {
  protected:
    // The base set-up runs first because the steps after it add to the environment it prepares; a
    // document made in a test body therefore finds the settings and the OKSMT table in place.
    void SetUp() override {
        goodstest::GoodsTest::SetUp();
        settings();
        makeReference("OKSMT", {{"KOD", "KOD"}, {"NAME", "NAME"}});
    }
    // Amounts set without the recalculations of an idle document.
    static void quietly(TDtsMainInternal& doc, const std::function<void()>& work) {
        // The state found on entry is put back, not a fixed dsIdle, so the helper leaves the
        // document as it was whatever state the caller had chosen. Nothing is recalculated on the
        // way out either, so a test that needs totals has to ask for them after this call.
        const uint8_t state = doc.GetState();
        doc.SetState(dsLoading);
        work();
        doc.SetState(state);
    }
    // Goods items appended one at a time, as moving past the last one does.
    static void grow(TDtsMainInternal& doc, int count) {
        // Asking for one position past the last appends a single item, however far past it the
        // request is, so the count has to be reread on each pass. A document that already has
        // enough items is left alone; the helper never removes any.
        while (doc.ItemCount() < count)
            doc.SetCurrentItem(doc.ItemCount() + 1);
    }
    // rub reads the national amount of a line and val the amount in the line's currency; the
    // expected numbers below depend on not mixing the two.
    static double rub(const TLineSumma* line) { return line->SummaRub()->GetAsFloat(); }
    static double val(const TLineSumma* line) { return line->SummaVal()->GetAsFloat(); }
};

// The pair is two text cells, "X" for marked and a single space for unmarked, so the blank side is
// compared with a space and not with an empty string. Either cell may be written and the other one
// has to follow at once.
TEST_F(DtsTest, CheckMarksOfAPairAlwaysDiffer) {
    TDtsMainInternal doc(21);
    TBoolValue* pair = doc.tzGR07a;
    EXPECT_EQ(pair->Yes->GetText(), u" "_s);
    EXPECT_EQ(pair->No->GetText(), u"X"_s);
    pair->Yes->SetText(u"X"_s);
    EXPECT_EQ(pair->No->GetText(), u" "_s);
    // Blanking a side counts as a choice too: the opposite side takes the mark, so the pair cannot
    // end up with both cells blank.
    pair->No->SetText(u" "_s);
    EXPECT_EQ(pair->Yes->GetText(), u"X"_s);
    pair->No->SetText(u"X"_s);
    EXPECT_EQ(pair->Yes->GetText(), u" "_s);
    doc.tzGR07b->SetYes(true);
    // Pair c was never touched before, so its Yes mark can only come from the copy, and its No
    // cell has to be blanked by the same step.
    doc.tzGR07c->Assign(doc.tzGR07b);
    EXPECT_TRUE(doc.tzGR07c->IsYes());
    EXPECT_EQ(doc.tzGR07c->No->GetText(), u" "_s);
}

// The five lines are indexed from 0 to 4 and behave as a ring with one mark. Marking a line takes
// the mark off the one that had it, and clearing the marked line passes the mark on instead of
// leaving the form without a method.
TEST_F(DtsTest, ExactlyOneMethodLineMarked) {
    TDtsMainInternal doc(28);
    TCheckLines* lines = doc.tzGR06Methods;
    ASSERT_EQ(lines->LineCount(), 5);
    lines->SetLineText(2, u"X"_s);
    EXPECT_EQ(lines->MarkedLine(), 2);
    lines->SetLineText(4, u"X"_s);
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(lines->GetLineText(i).trimmed().isEmpty()) << i;
    lines->SetLineText(4, QString());
    EXPECT_EQ(lines->MarkedLine(), 0);
    lines->SetLineText(2, u"X"_s);
    EXPECT_EQ(lines->MarkedLine(), 2);
    lines->SetLineText(2, QString());
    EXPECT_EQ(lines->MarkedLine(), 3);
}

// Rows are keyed by the box label passed to AddConversion: a label already in the table updates or
// drops its row, and a new one takes the next free row. Rows are numbered from 1 to 4.
TEST_F(DtsTest, ConversionTableKeepsFilledRowsFirstAndFourAtMost) {
    TDtsMainInternal doc(21);
    TDts1Addition* item = doc.Goods(1);
    TDtsBottom* table = item->tzBottom;
    TDtsGraphB* b = item->tzGRB;
    // Gives a line a currency, an amount in it and a national amount that agree at a rate of 70,
    // for example 140 national and 2 in the currency. The national amount is written last, so it
    // stands whatever the earlier assignments recalculate.
    const auto amount = [](TLineSumma* line, double national) {
        line->Valuta()->Code()->SetText(u"840"_s);
        line->SummaVal()->SetAsFloat(national / 70);
        line->SummaRub()->SetAsFloat(national);
    };
    amount(b->Lines[0], 70);
    table->AddConversion(u"13A"_s, b->Lines[0]);
    amount(b->Lines[3], 140);
    table->AddConversion(u"14B"_s, b->Lines[3]);
    amount(b->Lines[8], 210);
    table->AddConversion(u"17A"_s, b->Lines[8]);
    EXPECT_EQ(table->Values(2)->SummaRub()->GetAsFloat(), 140);
    EXPECT_EQ(table->Values(2)->Valuta()->Code()->GetText(), u"840"_s);
    // A label that comes again with a zero national amount loses its row. 14B leaves row 2, 17A
    // with its 210 moves up from row 3, and rows 3 and 4 are empty, so no gap is left between the
    // filled rows.
    b->Lines[3]->SummaRub()->SetAsFloat(0);
    table->AddConversion(u"14B"_s, b->Lines[3]);
    EXPECT_EQ(table->Graphs(1)->GetText(), u"13A"_s);
    EXPECT_EQ(table->Graphs(2)->GetText(), u"17A"_s);
    EXPECT_DOUBLE_EQ(table->Values(2)->SummaRub()->GetAsFloat(), 210);
    EXPECT_TRUE(table->RowEmpty(3));
    EXPECT_TRUE(table->RowEmpty(4));
    // These two labels fill rows 3 and 4 behind 13A and 17A. The table is then full, so 15 is
    // ignored and pushes none of the four out, although its line has an amount.
    for (const QString& box : {u"13B"_s, u"14A"_s})
        table->AddConversion(box, b->Lines[0]);
    table->AddConversion(u"15"_s, b->Lines[0]);
    EXPECT_EQ(table->Graphs(4)->GetText(), u"14A"_s);
    for (int r = 1; r <= 4; ++r)
        EXPECT_NE(table->Graphs(r)->GetText(), u"15"_s);
}

// The inputs are chosen around half a kopeck, so the expected totals show where rounding happens
// as well as what is added. Each section is totalled by an explicit call, because the amounts are
// set quietly and nothing is recalculated on its own.
TEST_F(DtsTest, Form1SectionTotalsAndCustomsValue) {
    TDtsMainInternal doc(21);
    TDts1Addition* item = doc.Goods(1);
    TDtsGraphA* a = item->tzGRA;
    quietly(doc, [&] {
        doc.tzValKontr->Kurs()->SetAsFloat(2);
        a->tzGR11a->SummaRub()->SetAsFloat(100.004);
        a->tzGR11a->SummaVal()->SetAsFloat(50);
        a->tzGR11b->SummaRub()->SetAsFloat(0.005);
        a->tzGR11b->SummaVal()->SetAsFloat(10);
        a->tzGR11b->Valuta()->Kurs()->SetAsFloat(4);
        item->tzGRB->tzGR17a_B()->SummaRub()->SetAsFloat(1.005);
        item->tzGRB->tzGR17b_B()->SummaRub()->SetAsFloat(1.005);
        item->tzGRB->Lines[0]->SummaRub()->SetAsFloat(0.004);
    });
    // The national total is rounded after the addition: 100.004 + 0.005 = 100.009, which becomes
    // 100.01. Rounding each line first would start from 100.00 and 0.01 or 0.00 and make the
    // result depend on the half.
    a->RecalcTotal();
    EXPECT_DOUBLE_EQ(rub(a->TotalRub), 100.01);
    // The currency total is in the contract currency, so the second line is converted through its
    // own rate: 10 * 4 / 2 = 20, and 50 + 20 = 70.
    EXPECT_DOUBLE_EQ(val(a->TotalRub), 70);
    item->tzGRB->RecalcTotal();
    EXPECT_DOUBLE_EQ(item->tzGRB->tzGR17Sum_B->GetAsFloat(), 2.02);
    EXPECT_NEAR(rub(item->tzGRB->TotalRub), 2.024, 1e-9);
    // A section with no amounts totals zero, so it can enter the customs value without a special
    // case.
    item->tzGRV->RecalcTotal();
    EXPECT_DOUBLE_EQ(rub(item->tzGRV->TotalRub), 0);

    // A = 100.005, B = 0.004, V = 0.
    quietly(doc, [&] {
        // The section totals are overwritten by hand, so the customs value is checked apart from
        // the section arithmetic above.
        a->TotalRub->SummaRub()->SetAsFloat(100.005);
        item->tzGRB->TotalRub->SummaRub()->SetAsFloat(0.004);
    });
    item->RecalcCustomsValue(false);
    // 100.005 + 0.004 - 0 = 100.009 is rounded to 100.01 first, and the currency value is taken
    // from that rounded figure: 100.01 / 2 = 50.005. Dividing the unrounded sum would give
    // 50.0045.
    EXPECT_DOUBLE_EQ(rub(item->tzGR23), 100.01);
    EXPECT_DOUBLE_EQ(val(item->tzGR23), 50.005);
    // Without a contract rate there is nothing to divide by, so both amounts of the customs value
    // are blanked, the national one included, although the sections still hold their totals.
    quietly(doc, [&] { doc.tzValKontr->Kurs()->SetAsFloat(0); });
    item->RecalcCustomsValue(false);
    EXPECT_TRUE(item->tzGR23->SummaRub()->GetText().trimmed().isEmpty());
    EXPECT_TRUE(item->tzGR23->SummaVal()->GetText().trimmed().isEmpty());
}

// No total is requested here. The document is idle, so each assignment has to run through the
// whole chain: boxes 12 and 13 into 14, then 14 with the price into 15, boxes 16 to 23 into 24,
// and 15 with 24 into the customs value.
TEST_F(DtsTest, Form2TotalsFollowEveryChange) {
    TDtsMainInternal doc(28);
    TDts1Addition* item = doc.Goods(1);
    doc.tzValKontr->Kurs()->SetAsFloat(2.5);
    item->tzGRB2->Box(12)->SummaRub()->SetAsFloat(100);
    item->tzGRB2->Box(13)->SummaRub()->SetAsFloat(-30);
    // Box 14 keeps the sign of its parts: 100 + (-30) = 70. Box 15 then adds the price lines to
    // it: 1000 + 0 + 70 = 1070.
    EXPECT_DOUBLE_EQ(rub(item->tzGRB2->Box(14)), 70);
    item->tzGRA->tzGR11a->SummaRub()->SetAsFloat(1000);
    item->tzGRA->tzGR11b->SummaRub()->SetAsFloat(0);
    EXPECT_DOUBLE_EQ(rub(item->tzGRB2->Box(15)), 1070);
    for (int n = 16; n <= 20; ++n)
        item->tzGRV2->Box(n)->SummaRub()->SetAsFloat(10);
    // Boxes 21 to 23 are deductions: five additions of 10 less three deductions of 5 leave 35 in
    // box 24.
    for (int n = 21; n <= 23; ++n)
        item->tzGRV2->Box(n)->SummaRub()->SetAsFloat(5);
    EXPECT_DOUBLE_EQ(rub(item->tzGRV2->Box(24)), 35);
    // 1070 from box 15 and 35 from box 24 make 1105, and at the contract rate of 2.5 that is 1105
    // / 2.5 = 442 in the currency.
    EXPECT_DOUBLE_EQ(rub(item->tzGR23), 1105);
    EXPECT_DOUBLE_EQ(val(item->tzGR23), 442);
}

TEST_F(DtsTest, CurrencyAmountsAndRatesGiveTheNationalAmounts) {
    TDtsMainInternal doc(21);
    grow(doc, 2);
    // The amounts come before the rate on purpose: the later change of the contract rate has to
    // reach the price line of each goods item, not just the current one. With rate 3, 10 becomes
    // 30 and 20 becomes 60.
    for (int n = 1; n <= 2; ++n)
        doc.Goods(n)->tzGRA->tzGR11a->SummaVal()->SetAsFloat(10 * n);
    doc.tzValKontr->Kurs()->SetAsFloat(3);
    EXPECT_DOUBLE_EQ(rub(doc.Goods(1)->tzGRA->tzGR11a), 30);
    EXPECT_DOUBLE_EQ(rub(doc.Goods(2)->tzGRA->tzGR11a), 60);
    TLineSumma* line = doc.Goods(1)->tzGRB->Lines[0];
    line->Valuta()->Kurs()->SetAsFloat(2);
    line->SummaVal()->SetAsFloat(7);
    EXPECT_DOUBLE_EQ(rub(line), 14);
    // A zero rate means that no conversion is possible, so the national amount is left as it was:
    // 14 from 7 * 2 stays even though the currency amount is now 8.
    line->Valuta()->Kurs()->SetAsFloat(0);
    line->SummaVal()->SetAsFloat(8);
    EXPECT_DOUBLE_EQ(rub(line), 14);
    // Clearing a goods item leaves the document's contract currency.
    doc.tzValKontr->Code()->SetText(u"840"_s);
    doc.Goods(1)->ClearItem();
    EXPECT_EQ(doc.tzValKontr->Code()->GetText(), u"840"_s);
}

// Item 3 gets its own currency before item 1 does. When 840 is then entered in item 1 it fills
// item 2, which has none, and must not overwrite the 978 of item 3.
TEST_F(DtsTest, Form2FirstItemsCurrencyGoesToItemsWithout) {
    TDtsMainInternal doc(28);
    grow(doc, 3);
    doc.Goods(3)->tzGRA->tzGR11a->Valuta()->Code()->SetText(u"978"_s);
    doc.Goods(1)->tzGRA->tzGR11a->Valuta()->Code()->SetText(u"840"_s);
    EXPECT_EQ(doc.Goods(2)->tzGRA->tzGR11a->Valuta()->Code()->GetText(), u"840"_s);
    EXPECT_EQ(doc.Goods(3)->tzGRA->tzGR11a->Valuta()->Code()->GetText(), u"978"_s);
}

TEST_F(DtsTest, AdditionalSheetsByGoodsCount) {
    TDtsMainInternal doc(21);
    EXPECT_EQ(doc.ItemCount(), 1);
    EXPECT_EQ(doc.tzGR10a->GetAsInteger(), 0);
    // With one item present, a request for the third still appends only one, so the count is 2 and
    // no position is skipped.
    doc.SetCurrentItem(3);
    EXPECT_EQ(doc.ItemCount(), 2);
    // Up to three goods items need no additional sheet, and each further group of three, even a
    // started one, needs one more: (count - 1) / 3 in whole numbers, so 4 gives 1 and 7 gives 2.
    // The counts rise through the list because the helper can only add items.
    for (const auto& [count, sheets] : {std::pair{3, 0}, std::pair{4, 1}, std::pair{6, 1}, std::pair{7, 2}, std::pair{9, 2}}) {
        grow(doc, count);
        EXPECT_EQ(doc.ItemCount(), count);
        EXPECT_EQ(doc.tzGR10a->GetAsInteger(), sheets) << count;
    }
    // Deleting from the end keeps the remaining numbers valid during the loop. Six items are left,
    // and the sheet count has to go down with them to 1.
    for (int n = 9; n >= 7; --n)
        doc.DeleteItem(n, true);
    EXPECT_EQ(doc.tzGR10a->GetAsInteger(), 1);
    // The factory has to give this same class for form 2. The pointer it returns belongs to the
    // caller, hence the unique_ptr.
    std::unique_ptr<TArcDocument> made(CreateDocumentModel(28));
    EXPECT_NE(dynamic_cast<TDtsMainInternal*>(made.get()), nullptr);
}

// The model is loaded from the document, loses a goods item, is calculated and then written back.
// The document must follow in its item count, its numbering, its cost shares and its customs
// values.
TEST_F(DtsTest, SilentSplitOverTheSheets) {
    TDtsMainInternal doc(21);
    quietly(doc, [&] { doc.tzValKontr->Kurs()->SetAsFloat(1); });
    // The gross weights are 10, 10 and 20 because the cost is shared by weight. Rates of 1 keep
    // national and currency amounts equal, so the checks below can be read without conversion.
    grow(doc, 3);
    for (int n = 1; n <= 3; ++n) {
        doc.Goods(n)->VesBrutto->SetAsFloat(n == 3 ? 20 : 10);
        doc.Goods(n)->tzGRA->tzGR11a->SummaVal()->SetAsFloat(100);
        // Silently each sheet's cost keeps its own currency.
        doc.Goods(n)->tzGRB->tzGR17a_B()->Valuta()->Code()->SetText(u"000"_s);
        doc.Goods(n)->tzGRB->tzGR17a_B()->Valuta()->Kurs()->SetAsFloat(1);
    }
    doc.Costs[0]->SummaVal()->SetAsFloat(90);
    TCustomsCost model;
    model.LoadFromDts(doc);
    ASSERT_EQ(model.Count(), 3);
    EXPECT_DOUBLE_EQ(model.Costs[ckTransportToBorder].Amount, 90);
    // The item is deleted in the model only; the document still has three until WriteToDts.
    // Calculate must come between the two, since the shares depend on which weights remain.
    ASSERT_TRUE(model.DeleteGoods(1));
    model.Calculate();
    model.WriteToDts(doc);
    ASSERT_EQ(doc.ItemCount(), 2);
    // With the first item gone the weights are 10 and 20, so the 90 splits into 90 * 10 / 30 = 30
    // and 90 * 20 / 30 = 60. The second item's customs value is its price of 100 plus that 60.
    EXPECT_DOUBLE_EQ(doc.Goods(1)->tzGRB->tzGR17a_B()->SummaVal()->GetAsFloat(), 30);
    EXPECT_DOUBLE_EQ(doc.Goods(2)->tzGRB->tzGR17a_B()->SummaVal()->GetAsFloat(), 60);
    EXPECT_DOUBLE_EQ(rub(doc.Goods(2)->tzGR23), 160);
    EXPECT_EQ(doc.Goods(2)->Number(), 2);
    EXPECT_TRUE(RunDtsCostSplit(doc, nullptr, QString(), true));
}

// The archive tables of a value declaration kind in the work folder, with every field its model stores.
void dtsStoredFields(const TGraphParent* node, int slot, std::vector<xbase::FieldSpec>& fields) {
    for (int i = 0; i < node->ChildCount(); ++i) {
        const TGraphParent* child = node->Child(i);
        // Goods items go into a table of their own, so their subtrees are skipped here; otherwise
        // their fields would be collected along with those of the header.
        if (dynamic_cast<const TAdditionNode*>(child))
            continue;
        const auto* field = dynamic_cast<const TGraphMain*>(child);
        QString name = field ? field->StoredFieldName().toUpper() : QString();
        // Leading digits are stripped from the stored name before it is compared or used as a
        // column name.
        while (!name.isEmpty() && name[0].isDigit())
            name.remove(0, 1);
        const bool known = std::any_of(fields.begin(), fields.end(),
                                       [&](const xbase::FieldSpec& f) { return f.name == name.toStdString(); });
        // A column is added for a value of the wanted slot whose name fits the ten characters a
        // DBF field name may have and is not in the list yet, since several values may share a
        // name. All of them become text columns 60 wide, which is enough for the values used here.
        if (field && child->GetArchiveIndex() == slot && !name.isEmpty() && !name.startsWith(u'_') &&
            name.size() <= 10 && !known)
            fields.push_back({name.toStdString(), 'C', 60, 0});
        // The children are visited even when the node itself stores nothing, because stored values
        // may sit under plain grouping nodes.
        dtsStoredFields(child, slot, fields);
    }
}

// The kind's archive tables in the work folder, with every field its model stores, opened in the module.
bool dtsArchive(const treetest::TempDir& dir, TArchivModule& module, uint8_t kind) {
    // This model is never filled; it serves only to list the field names, so the tables match what
    // the tested documents save.
    TDtsMainInternal model(kind);
    std::vector<xbase::FieldSpec> header{{"FKOD_ARC", 'C', 6, 0}, {"FDATEOP", 'C', 10, 0}, {"FTIMEOP", 'C', 8, 0}, {"FSTATUS", 'C', 16, 0}};
    dtsStoredFields(&model, 1, header);
    std::vector<xbase::FieldSpec> goods{{"FNOM_P", 'C', 6, 0}};
    dtsStoredFields(model.Item(1), 2, goods);
    // A kind takes up to seven consecutive archive slots, starting at its own number, and a slot
    // without a name gets no table. Slot 1 has the header columns, slot 2 the goods columns, and
    // the others just the key column.
    for (int t = 1; t <= 7; ++t) {
        const QString name = ArchiveSlotName(kind + t - 1);
        if (!name.isEmpty())
            xbase::Table::create(dir.file(name.toStdString().c_str()), t == 1 ? header : t == 2 ? goods : std::vector<xbase::FieldSpec>{{"FNOM_P", 'C', 6, 0}},
                                 xbase::TableKind::Fox);
    }
    // The tags are added once the tables exist and before the module opens them.
    testsupport::addModuleTags(dir.path(), kind);
    module.SetArchive(WorkDir, kind, anArchive);
    if (!module.OpenAll())
        return false;
    // The index calls act on the selected work area, so each table is selected first. The goods
    // key pads the item number with zeros to three digits, so that item 2 sorts as 002 before item
    // 10 as 010 and the items of one document come back in order.
    for (const auto& [n, tag, key] : {std::tuple{1, "KODARC", "FNOM_P"}, std::tuple{2, "NOM_P", "FNOM_P+STRZERO(VAL(FS32),3)"}}) {
        sx_Select(module.Table(n)->WorkArea());
        sx_IndexTag({}, tag, key, 0, false, {});
        sx_SetOrder(sx_TagArea(tag));
    }
    return true;
}

TEST_F(DtsTest, SavedAndLoadedWithTheOldBox6CarriedOver) {
    TArchivModule module;
    ASSERT_TRUE(dtsArchive(dir, module, 21));
    TDtsMainInternal doc(21);
    doc.tzRegNom->SetText(u"10130010/010320/0000001"_s);
    // The first line has a number and a date in one text, the second a number alone. Loading has
    // to split the first into number 12345 and 1 February 2020, and take 777 whole.
    doc.tzGR06Lines->SetLineText(0, u"12345 от 01.02.2020"_s);
    doc.tzGR06Lines->SetLineText(1, u"777"_s);
    grow(doc, 2);
    doc.Goods(2)->GoodCode->SetText(u"8471300000"_s);
    ASSERT_GT(doc.SaveDocument(module.GetWorkAreas(), -1), 0);

    // A second document does the loading, so each checked value must come from the tables and not
    // from what was typed above.
    TDtsMainInternal back(21);
    back.LoadDocument(&module, 0, false);
    EXPECT_EQ(back.tzRegNom->GetText(), u"10130010/010320/0000001"_s);
    ASSERT_EQ(back.ItemCount(), 2);
    EXPECT_EQ(back.Goods(2)->GoodCode->GetText(), u"8471300000"_s);
    // The goods number was not set by this test; the item has to have it from its position.
    EXPECT_EQ(back.Goods(2)->GtdNumTov->GetAsInteger(), 2);
    EXPECT_EQ(back.tzgr06New[0]->Number->GetText(), u"12345"_s);
    EXPECT_EQ(back.tzgr06New[0]->DateFrom->GetAsDate(), rtl::encodeDate(2020, 2, 1));
    EXPECT_EQ(back.tzgr06New[1]->Number->GetText(), u"777"_s);
    EXPECT_EQ(back.TypeValue()->GetAsInteger(), 1);
    EXPECT_TRUE(back.IsExport());
    module.CloseAll();
}

TEST_F(DtsTest, Form2SavedAndLoadedKeepsItsMethodAndTotals) {
    TArchivModule module;
    ASSERT_TRUE(dtsArchive(dir, module, 28));
    TDtsMainInternal doc(28);
    doc.TypeValue()->SetText(u"2"_s);
    doc.tzGR06Methods->SetLineText(3, u"X"_s);
    doc.Goods(1)->tzGRB2->Box(12)->SummaRub()->SetAsFloat(100);
    ASSERT_GT(doc.SaveDocument(module.GetWorkAreas(), -1), 0);
    TDtsMainInternal back(28);
    back.LoadDocument(&module, 0, false);
    EXPECT_EQ(back.tzGR06Methods->MarkedLine(), 3);
    EXPECT_DOUBLE_EQ(rub(back.Goods(1)->tzGRB2->Box(14)), 100);
    EXPECT_TRUE(back.IsImport());
    ASSERT_EQ(back.ItemCount(), 1);
    module.CloseAll();
}

}  // namespace

namespace {

// The working tables a conversion empties first, for the kind.
void dtsWorkingTables(int kind) {
    // The module is not opened here; it only supplies the table names of the working set. Slots
    // without a table are passed over, and the rest get an empty table with the key column.
    TArchivModule module;
    module.WarnMissing = false;  // the names of tables still to be made
    module.SetArchive(WorkDir, kind, anWorking);
    for (int t = 1; t <= 7; ++t)
        if (TLTable* table = module.Table(t))
            xbase::Table::create(RealPath(table->GetNormalName()).toStdString(), {{"FNOM_P", 'C', 6, 0}},
                                 xbase::TableKind::Fox);
}

// Appends one row to the item's box 44 table and fills it by field name. The function has to
// return void, because the fatal assertion inside it leaves by a plain return.
void dtsBox44Row(TAdditionList* item, std::initializer_list<std::pair<const char*, const char*>> fields) {
    TBackTable* table = FindBackSheetTable(item, u"44*"_s);
    ASSERT_NE(table, nullptr);
    auto* row = static_cast<TBackDataItem*>(table->CreateRow());
    table->PutRow(table->RowCount() + 1, row);
    for (const auto& [name, value] : fields)
        row->SetField(QString::fromLatin1(name), QString::fromUtf8(value));
}

// An import declaration with two goods items becomes a form 1 and then a declaration again. The
// box 44 rows are the intricate part: they hold a repeated invoice, a second invoice and a
// contract, spread over both items.
TEST_F(DtsTest, BuiltFromACargoDeclaration) {
    MyGlobal().Insertion.CopySilently = true;
    TDclMainInternal decl;
    decl.InsertItem(0, 2);
    decl.tzGR01->RType()->SetText(u"ИМ"_s);
    decl.tzGR01->RCode()->SetText(u"40"_s);
    decl.tzGR07->SetText(u"10130010/010320/0000007"_s);
    decl.tzGR02->Name->SetText(u"SELLER LTD"_s);
    decl.tzGR08->Name->SetText(u"ФИЛИАЛ"_s);
    decl.tzGR08->Name_g->SetText(u"ГОЛОВНАЯ ОРГАНИЗАЦИЯ"_s);
    decl.tzGR08->fkn_g->SetText(u"7701000001"_s);
    auto* first = static_cast<TAdditionList*>(decl.Item(1));
    auto* second = static_cast<TAdditionList*>(decl.Item(2));
    first->Good()->Code()->SetText(u"8471300000"_s);
    first->Gross()->SetAsFloat(12);
    first->Price42()->SetAsFloat(500);
    // The invoice and the contract both have 4 in G4401 and differ by the 1 in G4402. The second
    // item repeats the invoice as inv-1 with the same date, which must count as the same document
    // although the case differs.
    dtsBox44Row(first, {{"G4401", "4"}, {"G4402", "1"}, {"G442", "INV-1"}, {"G443", "01.02.2020"}});
    dtsBox44Row(first, {{"G4401", "4"}, {"G442", "C-7"}, {"G443", "15.01.2020"}});
    dtsBox44Row(second, {{"G4401", "4"}, {"G4402", "1"}, {"G442", "inv-1"}, {"G443", "01.02.2020"}});
    dtsBox44Row(second, {{"G4401", "3"}, {"G4402", "1"}, {"G442", "INV-2"}, {"G443", "03.02.2020"}});

    // One set of working tables serves the value declaration, kind 21, and the other the cargo
    // declaration built back at the end.
    dtsWorkingTables(21);
    dtsWorkingTables(0);
    // The answers are used up in the order they are queued, so they have to match the order of the
    // questions: first the box for the buyer, then the one for box 10(b). The questioner must
    // exist before the conversion starts.
    rtl::ScriptedQuestioner user;
    user.choiceAnswer(rtl::Choice{0, {}}).choiceAnswer(rtl::Choice{1, {}});
    TDtsMainInternal dts(21);
    TConvertRequest request;
    request.Source = &decl;
    dts.ConvertFrom(request);

    // The count is asserted before the prompts are indexed. An import declaration asks where to
    // take the buyer from; the export declaration in the form 2 test is asked about the seller
    // instead.
    ASSERT_EQ(user.choices().size(), 2u);
    EXPECT_EQ(user.choices()[0].prompt, u"Из какой графы брать покупателя?"_s);
    EXPECT_EQ(user.choices()[1].prompt, u"Из какой графы заполнять графу 10(б) ?"_s);
    EXPECT_EQ(dts.Seller->Name->GetText(), u"SELLER LTD"_s);
    EXPECT_EQ(dts.Byer->Name->GetText(), u"ГОЛОВНАЯ ОРГАНИЗАЦИЯ"_s);
    EXPECT_EQ(dts.Byer->Inn->GetText(), u"7701000001"_s);
    // The first invoice gives its number to box 4 and the further, different one is written out in
    // FullStr. INV-1 does not appear there again, so the repeat was dropped. The row without a
    // G4402 value ends up in box 5.
    EXPECT_EQ(dts.tzGR04->Number->GetText(), u"INV-1"_s);
    EXPECT_EQ(dts.tzGR04->FullStr->GetText(), u"INV-2 от 03.02.2020"_s);
    EXPECT_EQ(dts.tzGR05->Number->GetText(), u"C-7"_s);
    EXPECT_FALSE(dts.tzGR07a->IsYes());
    EXPECT_EQ(dts.tzGR07a->No->GetText(), u"X"_s);
    EXPECT_EQ(dts.tzGR10b_mode->GetText(), u"0"_s);
    EXPECT_EQ(dts.tzRegNom->GetText(), u"10130010/010320/0000007"_s);
    EXPECT_EQ(dts.TypeValue()->GetAsInteger(), 2);
    ASSERT_EQ(dts.ItemCount(), 2);
    EXPECT_EQ(dts.Goods(1)->GoodCode->GetText(), u"8471300000"_s);
    EXPECT_DOUBLE_EQ(dts.Goods(1)->VesBrutto->GetAsFloat(), 12);
    EXPECT_DOUBLE_EQ(dts.Goods(1)->tzGRA->tzGR11a->SummaVal()->GetAsFloat(), 500);
    EXPECT_EQ(dts.Goods(2)->GtdNumTov->GetAsInteger(), 2);

    // A cargo declaration built back from the value declaration takes its goods.
    TDclMainInternal again;
    TConvertRequest back;
    back.Source = &dts;
    again.ConvertFrom(back);
    EXPECT_EQ(static_cast<TAdditionList*>(again.Item(1))->Good()->Code()->GetText(), u"8471300000"_s);
    EXPECT_DOUBLE_EQ(static_cast<TAdditionList*>(again.Item(1))->Price42()->GetAsFloat(), 500);
}

}  // namespace

namespace {

// Both forms start with an outdated rate of 1 and no totals. The refresh has to fetch the rate for
// the date in box 10(b) and then work out the national amounts, the totals and the customs value
// in one call.
TEST_F(DtsTest, RatesRefreshWorksTheCustomsValuesAndForm2TotalsOut) {
    for (uint8_t kind : {uint8_t(21), uint8_t(28)}) {
        SCOPED_TRACE(int(kind));
        TDtsMainInternal doc(kind);
        doc.tzGR10b->Date->SetAsDate(rtl::encodeDate(2020, 3, 1));
        TDts1Addition* item = doc.Goods(1);
        TLineSumma* price = item->tzGRA->tzGR11a;
        quietly(doc, [&] {
            // Form 1 takes the price currency from the document, form 2 from the price line
            // itself. Form 2 needs the contract currency as well, since its customs value is
            // converted back through that rate.
            TValute* currency = kind == 21 ? doc.tzValKontr : price->Valuta();
            currency->Code()->SetText(u"840"_s);
            currency->Kurs()->SetAsFloat(1);
            if (kind == 28) {
                doc.tzValKontr->Code()->SetText(u"840"_s);
                doc.tzValKontr->Kurs()->SetAsFloat(1);
            }
            price->SummaVal()->SetAsFloat(10);
            price->SummaRub()->SetAsFloat(10);
        });
        doc.RefreshRates();
        // The rate goes from 1 to 70, so the price of 10 becomes 10 * 70 = 700, and 700 / 70 gives
        // 10 again as the currency value. The totals were never calculated before, so they can
        // only come from the refresh.
        EXPECT_DOUBLE_EQ(doc.tzValKontr->Kurs()->GetAsFloat(), 70);
        EXPECT_DOUBLE_EQ(rub(price), 700);
        if (kind == 21) {
            EXPECT_DOUBLE_EQ(rub(item->tzGRA->TotalRub), 700);
            EXPECT_DOUBLE_EQ(rub(item->tzGR23), 700);
            EXPECT_DOUBLE_EQ(val(item->tzGR23), 10);
        } else {
            EXPECT_DOUBLE_EQ(rub(item->tzGRB2->Box(15)), 700);
            EXPECT_DOUBLE_EQ(rub(item->tzGR23), 700);
            EXPECT_DOUBLE_EQ(val(item->tzGR23), 10);
        }
        // The refresh must leave the document idle, or later edits would no longer recalculate
        // anything.
        EXPECT_EQ(doc.GetState(), dsIdle);
    }
}

}  // namespace

namespace {

TEST_F(DtsTest, Form2BuiltFromADeclarationWithThePriceFallbackAndLine16LessTransportAfterTheBorder) {
    TDclMainInternal decl;
    decl.tzGR01->RType()->SetText(u"ЭК"_s);
    decl.tzGR01->RCode()->SetText(u"10"_s);
    decl.tzGR09->Name->SetText(u"BOX 9"_s);
    auto* goods = static_cast<TAdditionList*>(decl.Item(1));
    // While the state is dsLoading the amounts stand as typed. The document goes back to idle
    // before the conversion, which then sees exactly these numbers.
    decl.SetState(dsLoading);
    goods->Price42Val()->Kurs()->SetAsFloat(2);
    goods->Price42Val()->Coeff()->SetAsFloat(1);
    goods->CustomsPrice()->Current()->SummaRub()->SetAsFloat(300);
    for (const auto& [i, amount] : {std::pair{0, 50.0}, std::pair{3, 20.0}}) {
        goods->CostLine(i)->SummaVal()->SetAsFloat(amount);
        goods->CostLine(i)->Valuta()->Kurs()->SetAsFloat(1);
    }
    decl.SetState(dsIdle);
    dtsWorkingTables(28);
    rtl::ScriptedQuestioner user;
    user.choiceAnswer(rtl::Choice{1, {}}).choiceAnswer(rtl::Choice{1, {}});
    TDtsMainInternal dts(28);
    TConvertRequest request;
    request.Source = &decl;
    dts.ConvertFrom(request);
    EXPECT_EQ(user.choices()[0].prompt, u"Из какой графы брать продавца?"_s);
    EXPECT_EQ(dts.Seller->Name->GetText(), u"BOX 9"_s);
    EXPECT_EQ(dts.TypeValue()->GetAsInteger(), 1);
    EXPECT_EQ(dts.tzGR06Methods->MarkedLine(), 0);
    TDts1Addition* item = dts.Goods(1);
    // No box 42 price: box 45's national value in box 42's currency.
    EXPECT_DOUBLE_EQ(item->tzGRA->tzGR11a->SummaVal()->GetAsFloat(), 150);
    EXPECT_DOUBLE_EQ(rub(item->tzGRV2->Box(16)), 30);
    EXPECT_DOUBLE_EQ(val(item->tzGRV2->Box(16)), 30);
}

}  // namespace
