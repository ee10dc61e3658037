/*
 * Checks how a goods item is written to its archive tables and read back, and what the item does
 * around that: older records, collecting mode, rounding of typed prices, value search, the counted
 * mark and hidden prices. The fixture saves an item of one declaration and loads it into another
 * with the same key, so a checked value has to pass through the tables. The work areas opened in
 * the set-up are shared by both sides. Table calls act on the selected area and its current
 * record, so these are set before each save or load.
 */
#include "GoodsTestSupport.h"

#include "../boxes/BackTableTestSupport.h"

#include "core/data/EngineText.h"
#include "model/boxes/Back40Table.h"
#include "model/boxes/Back44Table.h"
#include "model/boxes/BackTable.h"
#include "model/boxes/BackTransport.h"
#include "model/boxes/Box47Table.h"
#include "model/boxes/GoodsDescription.h"
#include "model/boxes/PaymentLines.h"
#include "model/boxes/Procs.h"
#include "model/boxes/Quota.h"
#include "model/boxes/RefBoxes.h"
#include "model/declaration/FromWhere.h"
#include "model/declaration/FromWhereTable.h"
#include "model/declaration/InfoDoc.h"
#include "model/declaration/InfoLine.h"
#include "model/documents/AmountValue.h"
#include "model/documents/BackMemValue.h"
#include "model/documents/Valute.h"
#include "platform/rtl/Exceptions.h"
#include "platform/xbase/Sx.h"

#include <gtest/gtest.h>

namespace {

using namespace Qt::Literals::StringLiterals;

using backtest::fillRows;
using backtest::pairsOf;

// The two declarations share one set of work areas: doc is the side that is saved and other the
// side that is loaded. The areas are indexed from 0, so areas[1] is table 2, the goods table.
class AdditionListStoreTest : public goodstest::GoodsTest {
  protected:
    void SetUp() override {
        GoodsTest::SetUp();
        // Both declarations carry the key 000042, and the back-side rows are found by it. The item
        // must exist before the tables are opened, since it is handed to the call that opens them.
        doc.KeyValue()->SetText(u"000042"_s);
        doc.prepare(1);
        item = doc.item(1);
        areas = goodstest::openItemTables(dir, *item);
    }

    // The item into the record of table 2 (and its rows into tables 3 and 4).
    void save() {
        // SaveItem writes to the current record of the goods table, so the area is selected and
        // put on its first record beforehand. The goods table and the two row tables are then
        // committed one by one, because a commit works on the selected area.
        sx_Select(areas[1]);
        sx_GoTop();
        item->SaveItem(areas);
        for (int t = 1; t <= 3; ++t) {
            sx_Select(areas[size_t(t)]);
            sx_Commit();
        }
    }
    // The first item of a second declaration loaded from the record.
    TAdditionList* load() {
        // The document is in the loading state only while the item is read, so that the stored
        // values are not recalculated on the way in. The returned item belongs to the fixture's
        // second declaration, and a repeated call gives the same pointer.
        other.KeyValue()->SetText(u"000042"_s);
        other.prepare(1);
        other.SetState(dsLoading);
        sx_Select(areas[1]);
        sx_GoTop();
        other.item(1)->LoadItem(areas, 0, 0);
        other.SetState(dsIdle);
        return other.item(1);
    }

    goodstest::TestDeclaration doc;
    goodstest::TestDeclaration other;
    TAdditionList* item = nullptr;
    TWorkAreaSet areas{};
};

// Each kind of box gets its own distinct value, so that a mix-up between fields shows. The test
// then goes on with the loaded item: a second load, a partial load, a copy and finally clearing.
TEST_F(AdditionListStoreTest, SaveAndLoad_EveryBoxAndBackSideTableComesBack) {
    fillRows(*item->BackDInfo(), {{u"NAME=Винт"_s, u"KOL=5"_s}});
    fillRows(*item->CarBackSide(), {{u"MARKA=ВАЗ"_s, u"VIN=X1"_s}, {u"MARKA=ГАЗ"_s}});
    fillRows(*item->Back40(), {{u"G40_1=10130010"_s, u"G40_3=0000001"_s}});
    item->Sources()->SourceOfRow(1)->Code()->SetText(u"3"_s);
    item->Sources()->AddBlankRow();
    // The expected kind is read from the table once the row has been added, so the loaded item is
    // compared with what was really saved.
    const QString sourceKind = item->Sources()->SourceOfRow(1)->Code()->GetText();
    item->ProductionPrice()->Current()->SummaVal()->SetText(u"10.5"_s);
    item->ProductionPrice()->Last()->SummaVal()->SetText(u"3"_s);
    item->ProductionPrice()->Current()->Valuta()->Code()->SetText(u"840"_s);
    item->CarBackMemo()->SetText(u"две машины"_s);
    item->Procs37()->SetFromCode(u"100000"_s);
    item->Quote39()->Amount()->SetText(u"5"_s);
    item->Line40()->Number->SetText(u"10130010/010120/0000001"_s);
    item->Line40()->Key->SetText(u"3"_s);  // the previous document's kind
    item->Correct43()->MethodTS->SetText(u"1"_s);
    item->Docs44()->Line1->Number->SetText(u"INV-1"_s);
    item->Memo44()->SetText(u"01 СЧЕТ"_s);
    for (int i = 0; i < 4; ++i)
        item->FiscalMark(i)->SetText(QString::number(i + 1));
    item->BlankNumber()->SetText(u"BL123"_s);
    // The three values are 1.5, 2.5 and 3.5: different, and with a fraction, so that both a swap
    // and a lost decimal would be seen.
    for (int i = 0; i < 3; ++i)
        item->Overdue(i)->SetText(QString::number(i + 1.5));
    item->CostLine(0)->SummaVal()->SetText(u"100"_s);
    item->CostLine(0)->Valuta()->Code()->SetText(u"978"_s);
    item->CostLine(4)->SummaVal()->SetText(u"7"_s);
    item->ItemPayment(2)->Vid()->SetText(u"20"_s);
    item->ItemPayment(2)->Summa()->SetAsFloat(100);
    const int rows47 = item->Box47()->RowCount();  // the changed payment line built its rows
    ASSERT_GT(rows47, 0);
    item->Counted()->SetAsBoolean(true);
    save();

    TValute invoice(u"Invoice"_s, nullptr, {}, 0);  // box 22 of the declaration
    invoice.Code()->SetText(u"978"_s);
    other.Invoice = &invoice;
    TAdditionList* loaded = load();
    // The invoice is a local of this test and the declaration is a fixture member that outlives
    // it, so the pointer is taken back as soon as the load is done.
    other.Invoice = nullptr;
    EXPECT_EQ(loaded->Price42Val()->Code()->GetText(), u"978"_s);  // box 42 had none
    EXPECT_EQ(pairsOf(*loaded->BackDInfo()), QStringList{u"NAME=Винт&KOL=5"_s});
    EXPECT_EQ(pairsOf(*loaded->CarBackSide()), (QStringList{u"MARKA=ВАЗ&VIN=X1"_s, u"MARKA=ГАЗ"_s}));
    EXPECT_EQ(pairsOf(*loaded->Back40()), QStringList{u"G40_1=10130010&G40_3=0000001"_s});
    ASSERT_EQ(loaded->Sources()->RowCount(), 1);
    EXPECT_EQ(loaded->Sources()->SourceOfRow(1)->Code()->GetText(), sourceKind);
    EXPECT_EQ(loaded->ProductionPrice()->Current()->SummaVal()->GetText(), u"10.5"_s);
    EXPECT_EQ(loaded->ProductionPrice()->Last()->SummaVal()->GetText(), u"3"_s);
    EXPECT_EQ(loaded->ProductionPrice()->Current()->Valuta()->Code()->GetText(), u"840"_s);
    EXPECT_EQ(loaded->CarBackMemo()->GetText().trimmed(), u"две машины"_s);
    EXPECT_EQ(loaded->Procs37()->SubSection(1)->GetText(), u"10"_s);
    EXPECT_EQ(loaded->Quote39()->Amount()->GetText(), u"5"_s);
    EXPECT_EQ(loaded->Line40()->Number->GetText(), u"10130010/010120/0000001"_s);
    EXPECT_EQ(loaded->Line40()->Key->GetText().trimmed(), u"3"_s);
    // The number has a date-like part in the middle, but loading must not turn that into a date of
    // its own.
    EXPECT_TRUE(loaded->Line40()->DateFrom->GetText().trimmed().isEmpty());
    EXPECT_EQ(loaded->Correct43()->MethodTS->GetText(), u"1"_s);
    EXPECT_EQ(loaded->Docs44()->Line1->Number->GetText(), u"INV-1"_s);
    EXPECT_EQ(loaded->Memo44()->GetText().trimmed(), u"01 СЧЕТ"_s);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(loaded->FiscalMark(i)->GetText(), QString::number(i + 1));
    EXPECT_EQ(loaded->BlankNumber()->GetText(), u"BL123"_s);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(loaded->Overdue(i)->GetText(), QString::number(i + 1.5));
    EXPECT_EQ(loaded->CostLine(0)->SummaVal()->GetText(), u"100"_s);
    EXPECT_EQ(loaded->CostLine(0)->Valuta()->Code()->GetText(), u"978"_s);
    EXPECT_EQ(loaded->CostLine(4)->SummaVal()->GetText(), u"7"_s);
    // Box 47 had its rows: the stored counted mark stands.
    ASSERT_EQ(loaded->Box47()->RowCount(), rows47);
    EXPECT_TRUE(loaded->Counted()->GetAsBoolean());

    // Loaded again, the tables hold their rows once; the core boxes reload without the added rows.
    EXPECT_EQ(load(), loaded);
    EXPECT_EQ(loaded->CarBackSide()->RowCount(), 2);
    EXPECT_EQ(loaded->Box47()->RowCount(), rows47);
    sx_Select(areas[1]);
    sx_GoTop();
    // The cost line is cleared by hand first. If it is still empty after the partial load, that
    // load did not touch it; a full load would have brought the 100 back.
    loaded->CostLine(0)->SummaVal()->Clear();
    loaded->LoadCoreBoxes(areas, 0, 0);
    EXPECT_EQ(loaded->Box47()->RowCount(), rows47);
    EXPECT_EQ(loaded->BackDInfo()->RowCount(), 0);
    EXPECT_TRUE(loaded->CostLine(0)->SummaVal()->GetText().isEmpty());  // not a core box

    // A copy takes every member; the change marks start afresh.
    goodstest::TestDeclaration third;
    third.prepare(1);
    // The mark is set on the source so that its absence in the copy means something; on an
    // unmarked source the check would pass for any kind of copy.
    loaded->GoodChanges()->SetText(u"1"_s);
    third.item(1)->Assign(loaded);
    EXPECT_EQ(pairsOf(*third.item(1)->CarBackSide()), pairsOf(*loaded->CarBackSide()));
    EXPECT_EQ(third.item(1)->Docs44()->Line1->Number->GetText(), u"INV-1"_s);
    EXPECT_EQ(third.item(1)->Overdue(2)->GetText(), u"3.5"_s);
    EXPECT_EQ(third.item(1)->CostLine(0)->Valuta()->Code()->GetText(), u"978"_s);
    EXPECT_TRUE(third.item(1)->GoodChanges()->GetText().isEmpty());

    // Clearing empties the tables and boxes.
    loaded->ClearItem();
    EXPECT_EQ(loaded->CarBackSide()->RowCount(), 0);
    EXPECT_EQ(loaded->BackDInfo()->RowCount(), 0);
    EXPECT_TRUE(loaded->Docs44()->Line1->Number->GetText().isEmpty());
    EXPECT_TRUE(loaded->CostLine(0)->SummaVal()->GetText().isEmpty());
    EXPECT_FALSE(loaded->ConversionSwitch()->GetAsBoolean());
}

}  // namespace

namespace {

// An older record holds one source code in the field G31C1 of the goods table and has no source
// rows. Loading has to turn a filled code into the first row of the table, and a blank one into no
// row at all.
TEST_F(AdditionListStoreTest, Load_TheSingleSourceOfAnOlderRecordBecomesTheFirstRow) {
    for (const char16_t* code : {u"5", u""}) {
        SCOPED_TRACE(QString::fromUtf16(code).toStdString());
        // The tables opened by the set-up, or by the previous pass, are closed first, because they
        // are created anew with the extra column.
        for (int t = 1; t <= 3; ++t) {
            sx_Select(areas[size_t(t)]);
            sx_Close();
        }
        areas = goodstest::openItemTables(dir, *item, {u"G31C1"_s});
        sx_Select(areas[1]);
        sx_GoTop();
        // The code is converted to the engine's text encoding, as the table does not hold Unicode.
        sx_Replace("G31C1", xbase::kReplaceText, std::string_view(ToEngineText(QString::fromUtf16(code))));
        sx_Commit();
        goodstest::TestDeclaration d;
        d.KeyValue()->SetText(u"000042"_s);
        d.prepare(1);
        d.SetState(dsLoading);
        d.item(1)->LoadItem(areas, 0, 0);
        d.SetState(dsIdle);
        TFromWhereTable* sources = d.item(1)->Sources();
        EXPECT_EQ(sources->RowCount(), *code ? 1 : 0);
        // Row 1 can be asked for even when the table has no rows; its kind is then 0, the same as
        // toInt gives for a blank text.
        EXPECT_EQ(sources->SourceOfRow(1)->KindNumber(), QString::fromUtf16(code).toInt());
    }
}

TEST_F(AdditionListStoreTest, Load_AGoodsTableWithoutTheSourceFieldsIsNotReadForASingleSource) {
    // The set-up opened the goods table without the extra column G31C1, so this load meets a
    // record with no single source to read.
    TFromWhereTable* sources = load()->Sources();
    EXPECT_EQ(sources->RowCount(), 0);
    // Not sought in the goods table, so not marked missing from the archive (and never logged so).
    EXPECT_TRUE(sources->SourceOfRow(1)->Code()->IsInArchive());
}

// USERBACK.DBF of the assortment folder; without FSTATUS when broken.
void makeUserBack(const std::string& path, bool broken) {
    std::vector<xbase::FieldSpec> fields{{"FKOD_ARC", 'C', 6, 0},
                                         {"N_TOV", 'N', 3, 0},
                                         {"PR_GR", 'C', 2, 0},
                                         {"D_GR", 'C', 1, 0},
                                         {"FIELD_NAME", 'C', 10, 0}};
    // FSTATUS is pushed between the two groups of fields, so the broken variant differs from the
    // good one by this single column.
    if (!broken)
        fields.push_back({"FSTATUS", 'C', 4, 0});
    fields.insert(fields.end(), {{"FIELD_DATA", 'M', 10, 0}, {"FDATEOP", 'D', 8, 0}, {"FTIMEOP", 'C', 8, 0}});
    treetest::makeTable(path, fields, {});
}

// In this mode a load does two things: it copies the item's info rows into the user table of the
// assortment folder, and it skips the containers and boxes 44 and 40. The info rows still reach
// the item itself.
TEST_F(AdditionListStoreTest, CollectingMode_InfoRowsGoToTheAssortmentAndBox44And40AreLeftOut) {
    fillRows(*item->BackDInfo(), {{u"NAME=Винт"_s, u"KOL=5"_s}, {u"NAME=Гайка"_s}});
    item->Description()->ContNumbers()->SetText(u"CONT1"_s);
    item->Docs44()->Line1->Number->SetText(u"INV-1"_s);
    fillRows(*item->Back44(), {{u"G44_1=01"_s}});
    item->Line40()->Number->SetText(u"10130010/010120/0000001"_s);
    fillRows(*item->Back40(), {{u"G40_1=10130010"_s}});
    // The record is saved before the mode is switched on, so boxes 44 and 40 are really in the
    // tables. If they are empty afterwards, loading left them out.
    save();
    const std::string userBack = dir.file("USERBACK.DBF");
    makeUserBack(userBack, false);
    MyGlobal().Collecting = true;
    MyGlobal().Folder = dir.folder();
    // The archive code and the goods number are read from the global settings and have to turn up
    // in FKOD_ARC and N_TOV of each written record.
    MyGlobal().ArchiveCode = u"000077"_s;
    MyGlobal().GoodNumber = u"3"_s;

    TAdditionList* loaded = load();
    EXPECT_EQ(loaded->BackDInfo()->RowCount(), 2);
    EXPECT_TRUE(loaded->Description()->ContNumbers()->GetText().isEmpty());
    EXPECT_TRUE(loaded->Docs44()->Line1->Number->GetText().isEmpty());
    EXPECT_EQ(loaded->Back44()->RowCount(), 0);
    EXPECT_TRUE(loaded->Line40()->Number->GetText().isEmpty());
    EXPECT_EQ(loaded->Back40()->RowCount(), 0);

    const int16_t area = treetest::openTable(userBack);
    QStringList records;
    for (sx_GoTop(); !sx_Eof(); sx_Skip(1)) {
        // The memo text comes in a buffer that has to be given back with sx_MemDealloc, and it may
        // be null, so it is checked both before the conversion and before the release.
        char* memo = sx_GetMemo("FIELD_DATA", 0);
        QStringList cells;
        for (const char* f : {"FKOD_ARC", "N_TOV", "PR_GR", "D_GR", "FIELD_NAME", "FSTATUS"})
            cells << FromEngineText(sx_GetTrimString(f)).trimmed();
        records << cells.join(u'|') + u'|' + (memo ? FromEngineText(memo) : QString());
        if (memo)
            sx_MemDealloc(memo);
        EXPECT_FALSE(FromEngineText(sx_GetTrimString("FDATEOP")).trimmed().isEmpty());
    }
    sx_Close();
    (void)area;
    // One info row makes one record, and its pairs become lines of the form name;value. The row
    // with NAME and KOL gives two lines joined by a line break, the row with NAME alone gives one.
    EXPECT_EQ(records, (QStringList{u"000077|3|31|3|---|DESC|NAME;Винт\r\nKOL;5"_s,
                                    u"000077|3|31|3|---|DESC|NAME;Гайка"_s}));
}

TEST_F(AdditionListStoreTest, CollectingMode_AFailingAssortmentTableIsClosedBeforeTheErrorPasses) {
    fillRows(*item->BackDInfo(), {{u"NAME=Винт"_s}});
    save();
    MyGlobal().Collecting = true;
    MyGlobal().Folder = dir.folder();
    // The folder is set but the table does not exist yet, so the attempt to write the info row has
    // to end in an exception instead of passing silently.
    EXPECT_THROW(load(), rtl::Exception);  // no USERBACK.DBF at all

    const std::string userBack = dir.file("USERBACK.DBF");
    makeUserBack(userBack, true);
    // The exception is caught by hand because its text matters here: it must name the absent
    // field. Without the added failure, a load that throws nothing would pass.
    try {
        load();
        ADD_FAILURE() << "a table without FSTATUS was taken";
    } catch (const rtl::Exception& e) {
        EXPECT_TRUE(e.message().endsWith(u"нет поля FSTATUS"_s)) << e.message().toStdString();
    }
    // Closed, and without a half-filled row: another program may open it for itself.
    const int before = sx_WorkArea({});
    // An exclusive open succeeds only if the failed load has left no area holding the file, and
    // the zero record count shows that no row was begun. The area selected earlier is restored at
    // the end.
    EXPECT_NO_THROW(sx_Use(userBack, "AGAIN", xbase::kOpenExclusive, xbase::kDriverCdx));
    EXPECT_EQ(sx_RecCount(), 0u);
    sx_Close();
    sx_Select(before);
}

// Kinds 0 and 14 round a typed amount to two decimals, so 12.345 becomes 12.35 and 0.004 becomes a
// plain 0. Text that needs no rounding stays as typed: 12 gets no zeros added and 12.30 keeps its
// own. Kind 35 leaves all three decimals.
TEST_F(AdditionListStoreTest, RoundPriceInput_TypedBox45AmountKeepsTwoDecimalsInKinds0And14) {
    struct Case {
        uint8_t kind;
        const char16_t* typed;
        const char16_t* kept;
    } cases[] = {
        {0, u"12.345", u"12.35"}, {14, u"12.345", u"12.35"},  {0, u"12", u"12"},
        {0, u"0.004", u"0"},      {35, u"12.345", u"12.345"}, {0, u"12.30", u"12.30"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.kind));
        goodstest::TestDeclaration d(c.kind);
        d.prepare(1);
        TCustomPrice* price = d.item(1)->CustomsPrice();
        for (TValue* amount :
             {price->Current()->SummaVal(), price->Current()->SummaRub(), price->Last()->SummaVal()}) {
            amount->SetText(QString::fromUtf16(c.typed));
            EXPECT_EQ(amount->GetText(), QString::fromUtf16(c.kept));
        }
    }
}

TEST_F(AdditionListStoreTest, FindValue_MembersInTheSearchOrderPaymentsAndOverdueLeftOut) {
    // Values that answer the same description record: the search order, not the order of creation,
    // decides (the vehicle memo is made after the production price but searched before it).
    auto mark = [](TGraphMain* v, int rec) { v->Description().DescRecNo = rec; };
    // Two values share each of the numbers 7 to 10, so the one that is found shows which is
    // searched first. The numbers 11 and 12 are given to a payment line and an overdue value,
    // which the search must not reach.
    mark(item->ProductionPrice()->Current()->SummaVal(), 7);
    mark(item->CarBackMemo(), 7);
    mark(item->NumberValue(), 8);
    mark(item->Docs44()->Line1->Number, 8);
    mark(item->BlankNumber(), 9);
    mark(item->CostLine(4)->SummaVal(), 9);
    mark(item->CostLine(2)->SummaVal(), 10);
    mark(item->CostLine(1)->SummaVal(), 10);
    mark(item->ItemPayment(2)->Summa(), 11);
    mark(item->Overdue(0), 12);
    struct Case {
        int rec;
        TGraphMain* found;
    } cases[] = {
        {7, item->CarBackMemo()},
        {8, item->NumberValue()},
        {9, item->BlankNumber()},
        {10, item->CostLine(2)->SummaVal()},  // S17C before S17B
        {11, nullptr},
        {12, nullptr},
    };
    for (const Case& c : cases)
        EXPECT_EQ(item->FindValue(QString::number(c.rec), 2), c.found) << c.rec;
}

}  // namespace

namespace {

// The highlight is 1 while the payments are not counted and 0 once they are, for each payment line
// and for box 47 alike. The mark is switched on and then off, so both directions are exercised.
TEST_F(AdditionListStoreTest, CountedMark_HighlightsThePaymentLinesAndBox47WhileNotCounted) {
    // A new item's payments are not counted yet, and show it.
    EXPECT_FALSE(item->Counted()->GetAsBoolean());
    EXPECT_EQ(item->ItemPayment(2)->Highlight(), 1);
    for (const bool counted : {true, false}) {
        SCOPED_TRACE(counted);
        item->Counted()->SetAsBoolean(counted);
        const uint8_t kind = counted ? 0 : 1;
        // The kinds run from the first to the last constant inclusive, so a kind added inside that
        // range is checked as well.
        for (int k = GoodsPaymentKindFirst; k <= GoodsPaymentKindLast; ++k)
            EXPECT_EQ(item->ItemPayment(k)->Highlight(), kind) << k;
        EXPECT_EQ(item->Box47()->Highlight(), kind);
    }
    // Outside a cargo declaration or value correction form the mark has no handler.
    goodstest::TestDeclaration special(35);
    special.prepare(1);
    special.item(1)->Counted()->SetAsBoolean(true);
    // Switching off is the step that would set the highlight to 1 if the mark were handled, so the
    // 0 afterwards shows that kind 35 does not react.
    special.item(1)->Counted()->SetAsBoolean(false);
    EXPECT_EQ(special.item(1)->ItemPayment(2)->Highlight(), 0);
}

}  // namespace

namespace {

// Saving stores nothing for a hidden price, yet it must not change how the item on screen looks:
// the amount is still hidden afterwards.
TEST_F(AdditionListStoreTest, Save_AHiddenProductionPriceIsStoredEmptyAndStaysHidden) {
    item->ProductionPrice()->Current()->SummaVal()->SetText(u"10.5"_s);
    item->ProductionPrice()->Last()->SummaVal()->SetText(u"3"_s);
    // The price is hidden after the amounts were entered, so the empty values in the loaded item
    // come from the hidden state and not from missing input.
    SetStateAll(item->ProductionPrice(), fsHidden);
    save();
    EXPECT_EQ(item->ProductionPrice()->Last()->SummaVal()->GetState(), fsHidden);
    TAdditionList* loaded = load();
    EXPECT_TRUE(loaded->ProductionPrice()->Current()->SummaVal()->GetText().isEmpty());
    EXPECT_TRUE(loaded->ProductionPrice()->Last()->SummaVal()->GetText().isEmpty());
}

}  // namespace
