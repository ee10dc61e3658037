// The CMR, TSD and invoice: their fixed goods rows, the conversions from a cargo declaration (the goods
// that do not fit passed over), the recipient's country of a TSD, clearing rows, the direction, the copy,
// a round trip through the archive tables and the goods grid of the bound form.
#include "model/accompanying/TransportDocs.h"

#include "../declaration/GoodsTestSupport.h"
#include "core/ui/ExtLabelVar.h"
#include "../transit/RegisterArchiveSupport.h"
#include "model/boxes/BackTransport.h"
#include "model/boxes/Country.h"
#include "model/boxes/GoodData.h"
#include "model/boxes/GoodsDescription.h"
#include "model/boxes/RefBoxes.h"
#include "model/boxes/Rejim.h"
#include "model/boxes/Units.h"
#include "model/declaration/DclMainInternal.h"
#include "model/declaration/FirmLabel.h"
#include "model/declaration/GtdRegistr.h"
#include "model/declaration/InfoDoc.h"
#include "model/declaration/InfoLine.h"
#include "model/transit/DkdMainInternal.h"
#include "model/tree/MemoValue.h"
#include "model/tree/Value.h"
#include "platform/xbase/dbf/Table.h"

#include <gtest/gtest.h>

#include <QTableWidget>
#include <QWidget>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

// Fills cargo and transit declarations, converts them into the three transport documents and
// compares box by box, then takes the same documents through copying, the archive and a form.
// Values are set under a loading state where the document must not react to them, and in the idle
// state where its reaction is what is tested. Conversions need working tables made for the target
// first, and a form must be bound before its current item is shown. The fixture's module holds the
// archive tables and is closed before the base fixture is torn down.
class TransportDocsTest : public goodstest::GoodsTest {
  protected:
    void SetUp() override {
        goodstest::GoodsTest::SetUp();
        settings();
        makeReference("OKSMT", {{"KOD", "KOD"}, {"NAME", "NAME"}});
        MyGlobal().Insertion.CopySilently = true;
    }
    void TearDown() override {
        module.CloseAll();
        goodstest::GoodsTest::TearDown();
    }
    // A cargo declaration of n goods items, item i weighing 100 * i with a price of 10 * i.
    static void fillDeclaration(TDclMainInternal& declaration, int n) {
        // The declaration already has item 1, so only items 2 to n are inserted.
        for (int i = 2; i <= n; ++i)
            declaration.InsertItem(0, i);
        // The fill runs in the loading state, and the scope puts the declaration back to idle when
        // the function ends.
        const TDocStateScope loading(declaration, dsLoading, dsIdle);
        declaration.tzGR01->RType()->SetText(u"ИМ"_s);
        declaration.ArchNumber()->SetText(u"17"_s);
        declaration.DateValue()->SetText(u"04.01.2024"_s);
        declaration.TimeValue()->SetText(u"09:15"_s);
        declaration.tzGR02->Name->SetText(u"Отправитель"_s);
        declaration.tzGR08->Name->SetText(u"Получатель"_s);
        declaration.tzGR09->Name->SetText(u"Плательщик"_s);
        declaration.tzGR06->SetText(u"12"_s);
        declaration.tzGR22b->SetText(u"5000"_s);
        declaration.tzGR18->Descript->SetText(u"А123ВС"_s);
        declaration.tzGR54->Date->SetText(u"15.03.2011"_s);
        for (int i = 1; i <= n; ++i) {
            auto* item = static_cast<TAdditionList*>(declaration.Item(i));
            item->Gross()->SetText(QString::number(100 * i));
            // Item 1 gets a net weight of 0 on purpose, for the check that a zero is not carried
            // into a goods row; item 2 gets 180.
            item->Net()->SetText(i == 1 ? u"0"_s : QString::number(90 * i));
            item->Price42()->SetText(QString::number(10 * i));
            // The last digit is the item number modulo 10, so item 2 has the code 8703231942 and
            // item 12 has the same one.
            item->Good()->Code()->SetText(u"870323194%1"_s.arg(i % 10));
            // The description has two lines so that the conversions can be seen to join them with
            // a space.
            item->Description()->GoodDesc()->SetText(u"товар %1\r\nвторая строка"_s.arg(i));
            item->Description()->PlacesAmount()->SetText(u"3"_s);
            item->Description()->PackagesKind()->SetText(u"PK"_s);
        }
        // The papers and the container number hang on the first item only, so a conversion that
        // fills header boxes from them has to read that item.
        auto* first = static_cast<TAdditionList*>(declaration.Item(1));
        first->Docs44()->Line2->Number->SetText(u"CMR 15"_s);
        first->Docs44()->Line2->DateFrom->SetText(u"01.02.2024"_s);
        first->Docs44()->Line1->Number->SetText(u"Контракт 1"_s);
        first->Docs44()->Line4->Number->SetText(u"Инвойс 4"_s);
        first->Description()->ContNumbers()->SetText(u"CONT7"_s);
        declaration.SetCurrentItem(1);
    }

    TArchivModule module;
};

TEST_F(TransportDocsTest, FixedGoodsRows) {
    TCMRInternal cmr;
    TTSDInternal tsd;
    TSFInternal invoice;
    for (const auto& [doc, rows] : {std::pair<TTransportDocument*, int>{&cmr, 9}, {&tsd, 17}, {&invoice, 17}}) {
        SCOPED_TRACE(doc->Kind());
        // Must stop on a mismatch, because the loop below reaches for every expected row.
        ASSERT_EQ(doc->ItemCount(), rows);
        for (int i = 1; i <= rows; ++i)
            EXPECT_EQ(doc->Item(i)->Number(), i);
        EXPECT_EQ(doc->CurrentItemIndex(), 1);
        EXPECT_EQ(doc->GetState(), dsIdle);
        EXPECT_EQ(doc->DocNumberValue(), doc->Number);
    }
    // Clearing a CMR row keeps its number, a TSD or invoice row loses it.
    cmr.Item(3)->ClearItem();
    EXPECT_EQ(static_cast<TTransportRow*>(cmr.Item(3))->GoodNumber->GetText(), u"3"_s);
    for (TTransportDocument* doc : {static_cast<TTransportDocument*>(&tsd), static_cast<TTransportDocument*>(&invoice)}) {
        doc->Item(3)->ClearItem();
        EXPECT_EQ(static_cast<TTransportRow*>(doc->Item(3))->GoodNumber->GetText(), u""_s);
    }
    // The direction by the type code.
    for (const auto& [code, import, exportKind] :
         {std::tuple{u"2"_s, true, false}, std::tuple{u"1"_s, false, true}, std::tuple{u"3"_s, false, false}}) {
        cmr.TypeValue()->SetText(code);
        EXPECT_EQ(cmr.IsImport(), import);
        EXPECT_EQ(cmr.IsExport(), exportKind);
    }
    // A new recipient's country goes into box 3 of a TSD; another change does not.
    tsd.tzGR02->Country->Code()->SetTextDirect(u"276"_s);
    tsd.tzGR02->Country->NameValue()->SetText(u"ГЕРМАНИЯ"_s);
    EXPECT_EQ(tsd.tzGR03->NameValue()->GetText(), u"ГЕРМАНИЯ"_s);
    // The country of the other party, tzGR01, changes here, and box 3 must keep the value it took
    // from tzGR02.
    tsd.tzGR01->Country->NameValue()->SetText(u"ФРАНЦИЯ"_s);
    EXPECT_EQ(tsd.tzGR03->NameValue()->GetText(), u"ГЕРМАНИЯ"_s);
    // As the country book writes a choice: the name untold, then the code.
    tsd.tzGR02->Country->NameValue()->SetTextDirect(u"КИТАЙ"_s);
    tsd.tzGR02->Country->Code()->SetText(u"156"_s);
    EXPECT_EQ(tsd.tzGR03->NameValue()->GetText(), u"КИТАЙ"_s);
    EXPECT_EQ(tsd.tzGR03->Code()->GetText(), u"156"_s);
    // The invoice drops every row; the copy leaves its key.
    invoice.DropExtraItems();
    EXPECT_EQ(invoice.ItemCount(), 0);
    TSFInternal other;
    {
        const TDocStateScope loading(other, dsLoading, dsIdle);
        other.KeyValue()->SetText(u"5"_s);
        other.ArchNumber()->SetText(u"6"_s);
        other.Number->SetText(u"СФ-1"_s);
    }
    // Assign carries the number and the archive number over to the invoice but not the key, so the
    // copy cannot pass for the same stored document.
    TSFInternal copy;
    copy.Assign(&other);
    EXPECT_EQ(copy.Number->GetText(), u"СФ-1"_s);
    EXPECT_EQ(copy.ArchNumber()->GetText(), u"6"_s);
    EXPECT_NE(copy.KeyValue()->GetText(), u"5"_s);
    // The CMR behaves differently from the invoice: its copy takes the key as well.
    TCMRInternal cmrCopy;
    {
        const TDocStateScope loading(cmr, dsLoading, dsIdle);
        cmr.KeyValue()->SetText(u"5"_s);
    }
    cmrCopy.Assign(&cmr);
    EXPECT_EQ(cmrCopy.KeyValue()->GetText(), u"5"_s);
}

TEST_F(TransportDocsTest, CmrTakesNineGoodsOfTwelveAndLeavesRowsWithoutGoodsEmpty) {
    // Twelve goods are more than the nine rows and three are fewer, so one run covers the goods
    // passed over and the other the rows left over.
    for (const int goods : {12, 3}) {
        SCOPED_TRACE(goods);
        TDclMainInternal declaration;
        fillDeclaration(declaration, goods);
        TCMRInternal cmr;
        registertest::makeWorkingTables(cmr);
        cmr.ConvertFrom(TConvertRequest{&declaration, nullptr, {}});
        ASSERT_EQ(cmr.ItemCount(), 9);
        EXPECT_EQ(cmr.tzGR01->Name->GetText(), u"Отправитель"_s);
        EXPECT_EQ(cmr.tzGR02->Name->GetText(), u"Получатель"_s);
        EXPECT_EQ(cmr.TypeValue()->GetText(), u"1"_s);
        EXPECT_EQ(cmr.ArchNumber()->GetText(), u"17"_s);
        EXPECT_EQ(cmr.DateValue()->GetText(), u"04.01.2024"_s);
        // The row number is present in all nine rows, filled or not. With three goods, row 3 shows
        // weight 300 and row 4 has a number but no weight, description, places or kind.
        for (int i = 1; i <= 9; ++i) {
            auto* row = static_cast<TCMRAddition*>(cmr.Item(i));
            EXPECT_EQ(row->GoodNumber->GetAsInteger(), i);
            EXPECT_EQ(row->Weight->GetText(), i <= goods ? QString::number(100 * i) : QString()) << i;
            EXPECT_EQ(row->Good->GetText().trimmed(), i <= goods ? u"товар %1 вторая строка"_s.arg(i) : QString()) << i;
            EXPECT_EQ(row->Places->GetText(), i <= goods ? u"3"_s : QString()) << i;
            EXPECT_EQ(row->Kind->GetText(), i <= goods ? u"PK"_s : QString()) << i;
        }
    }
}

// The sender's name keeps its box, while the name in the transit declaration's box 14 arrives in
// box 16 of the CMR. A TSD made from the same declaration is checked for the sender alone.
TEST_F(TransportDocsTest, CmrFromATransitDeclarationTakesItsCarrier) {
    TDkdMainInternal transit;
    {
        const TDocStateScope loading(transit, dsLoading, dsIdle);
        transit.tzGR02->Name->SetText(u"Отправитель"_s);
        transit.tzGR14->Name->SetText(u"Перевозчик"_s);
        static_cast<TAdditionList*>(transit.Item(1))->Gross()->SetText(u"700"_s);
    }
    TCMRInternal cmr;
    registertest::makeWorkingTables(cmr);
    cmr.ConvertFrom(TConvertRequest{&transit, nullptr, {}});
    EXPECT_EQ(cmr.tzGR01->Name->GetText(), u"Отправитель"_s);
    EXPECT_EQ(cmr.tzGR16->Name->GetText(), u"Перевозчик"_s);
    EXPECT_EQ(static_cast<TCMRAddition*>(cmr.Item(1))->Weight->GetText(), u"700"_s);
    TTSDInternal tsd;
    registertest::makeWorkingTables(tsd);
    tsd.ConvertFrom(TConvertRequest{&transit, nullptr, {}});
    EXPECT_EQ(tsd.tzGR01->Name->GetText(), u"Отправитель"_s);
}

TEST_F(TransportDocsTest, TsdAndInvoiceFromACargoDeclaration) {
    TDclMainInternal declaration;
    fillDeclaration(declaration, 2);
    TTSDInternal tsd;
    registertest::makeWorkingTables(tsd);
    tsd.ConvertFrom(TConvertRequest{&declaration, nullptr, {}});
    EXPECT_EQ(tsd.tzGR01->Name->GetText(), u"Отправитель"_s);
    EXPECT_EQ(tsd.tzGR02->Name->GetText(), u"Получатель"_s);
    EXPECT_EQ(tsd.tzGR05->GetText(), u"CMR 15"_s);
    EXPECT_EQ(tsd.tzGR06->GetText(), u"01.02.2024"_s);
    EXPECT_EQ(tsd.tzGR07->GetText(), u"А123ВС"_s);
    EXPECT_EQ(tsd.tzGR08->GetText(), u"CONT7"_s);
    EXPECT_EQ(tsd.tzGR13->Number->GetText(), u"Инвойс 4"_s);
    EXPECT_EQ(tsd.tzGR15->Number->GetText(), u"Инвойс 4"_s);
    EXPECT_EQ(tsd.tzGR16->Number->GetText(), u"Контракт 1"_s);
    EXPECT_EQ(tsd.tzGR17->No->GetText(), u"1"_s);
    EXPECT_EQ(tsd.tzGR17->Total->GetText(), u"1"_s);
    // The prices of both items are added, 10 + 20 = 30. The next check makes sure that going
    // through the items has not moved the declaration's current one.
    EXPECT_EQ(tsd.tzGR18->GetAsFloat(), 30);
    EXPECT_EQ(declaration.CurrentItemIndex(), 1);
    EXPECT_EQ(tsd.tzDDATE->GetText(), u"15.03.2011"_s);
    auto* first = static_cast<TTSDAddition*>(tsd.Item(1));
    EXPECT_EQ(first->Good->GetText().trimmed(), u"товар 1 вторая строка"_s);
    // In a TSD row Places holds the kind of package, not the count of 3 that the CMR row of the
    // same name shows.
    EXPECT_EQ(first->Places->GetText(), u"PK"_s);
    EXPECT_EQ(first->Brutto->GetText(), u"100"_s);
    EXPECT_EQ(first->Netto->GetText(), u""_s);  // a 0 is left empty
    EXPECT_EQ(static_cast<TTSDAddition*>(tsd.Item(2))->Netto->GetText(), u"180"_s);
    // The declaration has two goods, so the third of the 17 rows stays empty.
    EXPECT_EQ(static_cast<TTSDAddition*>(tsd.Item(3))->Good->GetText(), u""_s);

    TSFInternal invoice;
    registertest::makeWorkingTables(invoice);
    invoice.ConvertFrom(TConvertRequest{&declaration, nullptr, {}});
    // One name from the declaration fills two invoice boxes, supplier and sender.
    EXPECT_EQ(invoice.Supplier->Name->GetText(), u"Отправитель"_s);
    EXPECT_EQ(invoice.Sender->Name->GetText(), u"Отправитель"_s);
    EXPECT_EQ(invoice.Payer->Name->GetText(), u"Плательщик"_s);
    EXPECT_EQ(invoice.Receiver->Name->GetText(), u"Получатель"_s);
    // The total is taken from the declaration's own box tzGR22b and is not the sum of the item
    // prices, which would be 30.
    EXPECT_EQ(invoice.Itogo->GetText(), u"5000"_s);
    EXPECT_EQ(invoice.Places->GetText(), u"12"_s);
    EXPECT_EQ(invoice.tzDDATE->GetText(), u"15.03.2011"_s);
    auto* row = static_cast<TSFAddition*>(invoice.Item(2));
    EXPECT_EQ(row->TnCode->GetText(), u"8703231942"_s);
    // The price of item 2 is 10 * 2.
    EXPECT_EQ(row->Price2->GetText(), u"20"_s);
    EXPECT_EQ(row->Desc->GetText().trimmed(), u"товар 2 вторая строка"_s);
    EXPECT_EQ(invoice.CurrentItemIndex(), 1);
}

TEST_F(TransportDocsTest, CmrSavedAndReopenedUnmodified) {
    TCMRInternal model;
    // The archive tables are built to fit a model document that is used for nothing else, so the
    // saved and the loaded CMR are both separate objects.
    ASSERT_TRUE(registertest::makeRegisterArchive(dir, module, model, 126));
    QString stamp;
    {
        TCMRInternal cmr;
        cmr.Number->SetText(u"CMR-1"_s);
        cmr.tzGR01->Name->SetText(u"Отправитель"_s);
        cmr.tzGR03->Place->SetText(u"Берлин"_s);
        cmr.tzGR15->SetLineText(1, u"инструкции"_s);
        cmr.tzGR23->Number->SetText(u"23-1"_s);
        static_cast<TCMRAddition*>(cmr.Item(2))->Good->SetText(u"товар"_s);
        // Saving with -1 gives the first document of the new archive the number 1.
        ASSERT_EQ(cmr.SaveDocument(module.GetWorkAreas(), -1), 1);
        // The test sets no date itself, so the value the saved document ended up with is kept for
        // comparison with the loaded one.
        stamp = cmr.DateValue()->GetText();
    }
    // The register table is put on its first record, the document just saved, before loading.
    module.Table(1)->GoTop();
    TCMRInternal back;
    EXPECT_EQ(back.LoadDocument(&module, 0, false), 1);
    // Loading writes every box, and none of that may count as a change by the user.
    EXPECT_FALSE(back.Modified());
    EXPECT_EQ(back.DateValue()->GetText(), stamp);
    EXPECT_EQ(back.Number->GetText(), u"CMR-1"_s);
    EXPECT_EQ(back.tzGR01->Name->GetText(), u"Отправитель"_s);
    EXPECT_EQ(back.tzGR03->Place->GetText(), u"Берлин"_s);
    EXPECT_EQ(back.tzGR15->GetLineText(1), u"инструкции"_s);
    EXPECT_EQ(back.tzGR23->Number->GetText(), u"23-1"_s);
    ASSERT_EQ(back.ItemCount(), 9);
    EXPECT_EQ(static_cast<TCMRAddition*>(back.Item(2))->Good->GetText(), u"товар"_s);
    // The lookup by field name must return the very object that the box member points to, not
    // another value with the same text.
    EXPECT_EQ(back.FindHeaderValue(u"FV03PL"_s, 3), back.tzGR03->Place);
    // With an empty set of work areas there is nowhere to write to, and the document must still
    // come back to idle.
    back.SaveHeader(TWorkAreaSet{});
    EXPECT_EQ(back.GetState(), dsIdle);

    // The invoice makes its 17 rows again after dropping them.
    module.CloseAll();
    TSFInternal invoiceModel;
    ASSERT_TRUE(registertest::makeRegisterArchive(dir, module, invoiceModel, 147));
    {
        TSFInternal invoice;
        ASSERT_EQ(invoice.SaveDocument(module.GetWorkAreas(), -1), 1);
    }
    module.Table(1)->GoTop();
    TSFInternal invoice;
    // Starting from no rows at all shows that loading creates them; a new invoice already has 17
    // and would pass without it.
    invoice.DropExtraItems();
    invoice.LoadDocument(&module, 0, false);
    EXPECT_EQ(invoice.ItemCount(), 17);
}

TEST_F(TransportDocsTest, GoodsGridOfTheBoundForm) {
    TTSDInternal tsd;
    for (int i = 1; i <= 3; ++i)
        static_cast<TTSDAddition*>(tsd.Item(i))->Good->SetText(u"товар %1"_s.arg(i));
    // Held by pointer so that the form, and the grid it owns, can be destroyed in the middle of
    // the test.
    auto form = std::make_unique<QWidget>();
    auto* grid = new QTableWidget(form.get());
    // The document finds its grid by this object name, so it must be set before BindControls.
    grid->setObjectName(u"dbeFV32"_s);
    tsd.BindControls(form.get());
    ASSERT_EQ(tsd.Grid(), grid);
    tsd.BindCurrentItem(form.get());
    // There are 17 goods rows and one row above them, so grid row 2 shows item 2, with its number
    // in column 0 and its text in column 1.
    EXPECT_EQ(grid->rowCount(), 18);
    ASSERT_NE(grid->item(2, 1), nullptr);
    EXPECT_EQ(grid->item(2, 0)->text(), u"2"_s);
    EXPECT_EQ(grid->item(2, 1)->text(), u"товар 2"_s);
    // Filling the grid covers all the rows but must leave the current item and the state as they
    // were.
    EXPECT_EQ(tsd.CurrentItemIndex(), 1);
    EXPECT_EQ(tsd.GetState(), dsIdle);

    // Bound again to another form once the first is gone: the new form's grid is written.
    form.reset();
    // The document must not keep a pointer to the destroyed grid.
    EXPECT_EQ(tsd.Grid(), nullptr);
    QWidget second;
    auto* other = new QTableWidget(&second);
    other->setObjectName(u"dbeFV32"_s);
    tsd.BindControls(&second);
    tsd.BindCurrentItem(&second);
    EXPECT_EQ(tsd.Grid(), other);
    ASSERT_NE(other->item(3, 1), nullptr);
    // The texts live in the document, so they appear in the new grid without being set again.
    EXPECT_EQ(other->item(3, 1)->text(), u"товар 3"_s);
}

TEST_F(TransportDocsTest, GoodsRowsShowInTheGridAndLeaveTheHeaderBoxOfTheirFieldName) {
    TTSDInternal tsd;
    // The header box gets a value that no goods row holds, so any overwriting by a row would show.
    tsd.tzGR18->SetText(u"1000"_s);
    static_cast<TTSDAddition*>(tsd.Item(2))->Good->SetText(u"товар"_s);
    QWidget form;
    auto* grid = new QTableWidget(&form);
    grid->setObjectName(u"dbeFV32"_s);
    auto* box18 = new TExtLabelVar(&form);
    // This label carries the name of header box 18. Showing the goods rows after binding must fill
    // the grid only and leave its "1000" alone.
    box18->setObjectName(u"dbeFV18"_s);
    tsd.BindControls(&form);
    tsd.BindCurrentItem(&form);
    EXPECT_EQ(box18->TextValue().trimmed(), u"1000"_s);
    ASSERT_NE(grid->item(2, 1), nullptr);
    EXPECT_EQ(grid->item(2, 1)->text(), u"товар"_s);
}

}  // namespace
