// The transit declaration: its parts and goods items, the type code by the stored code or the direction,
// the header and goods items through real archive tables (the common block, the phone, the volume, the
// drivers and the delivered values; the payment line never), the regime by the opening mode, the
// conversions from a cargo declaration and from the customs inspection act, and the payment line's
// highlight.
#include "model/transit/DkdMainInternal.h"

#include "../declaration/GoodsTestSupport.h"
#include "RegisterArchiveSupport.h"
#include "core/base/CommonErrors.h"
#include "model/boxes/Back44Table.h"
#include "model/boxes/BackTransport.h"
#include "model/boxes/Box47Table.h"
#include "model/boxes/PaymentLines.h"
#include "model/boxes/Rejim.h"
#include "model/declaration/FirmLabel.h"
#include "model/declaration/GtdRegistr.h"
#include "model/declaration/InfoDoc.h"
#include "model/declaration/InfoLine.h"
#include "model/documents/DocumentFactory.h"
#include "model/documents/Valute.h"
#include "model/inspection/AktDosm.h"
#include "model/transit/DKDCommon.h"
#include "model/transit/DocBook.h"
#include "model/transit/Drivs44.h"
#include "model/transit/TransitDocuments.h"
#include "model/tree/Value.h"
#include "platform/xbase/dbf/Table.h"
#include "support/ArchiveModuleTags.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

// The cast is unchecked, so it holds only while the declaration builds its goods items as
// TDkdAdditionList; the first test proves that with dynamic_cast, for the starting item and for an
// inserted one. Items count from 1.
TDkdAdditionList* dkdItem(TDkdMainInternal& doc, int n) {
    return static_cast<TDkdAdditionList*>(doc.Item(n));
}

// A box 44 back-side row of the given pairs.
void dkdAddBack44Row(TAdditionList& item, const QStringList& pairs) {
    // The row is filled before it is put into the table, at one past the current count, so rows
    // keep the order in which a test adds them.
    auto* row = static_cast<TBackDataItem*>(item.Back44()->CreateRow());
    row->SetPairs(pairs);
    item.Back44()->PutRow(item.Back44()->RowCount() + 1, row);
}

// A vehicle row of a box 18 or box 21 table.
void dkdAddVehicle(TBackTable& table, const QString& number) {
    // The table itself creates the row, and the cast only opens up SetPairs. NTRANS is the one
    // pair given; the conversion test expects its values joined into the box's description.
    auto* row = static_cast<TBackDataItem*>(table.CreateRow());
    row->SetPairs({u"NTRANS="_s + number});
    table.PutRow(table.RowCount() + 1, row);
}

// Fixture for tests with and without an archive. A test that needs stored tables calls makeArchive
// first; seekHeader and the module's work areas are of use only after that.
class DkdMainInternalTest : public goodstest::GoodsTest {
  protected:
    void SetUp() override {
        goodstest::GoodsTest::SetUp();
        settings();
        makeReference("OKSMT", {{"KOD", "KOD"}, {"NAME", "NAME"}});
        makeReference("USERCUST", {{"CODE", "CODE"}, {"NAME", "UPPER(NAME)"}});
        MyGlobal().Insertion.CopySilently = true;  // no question about box 44 for a new item
    }
    void TearDown() override {
        // The module's tables are closed before the base fixture takes its own things down.
        module.CloseAll();
        goodstest::GoodsTest::TearDown();
    }
    // The kind 7 archive in the work folder: the header table with every field the declaration stores
    // there, the goods table with the goods item's, the back sheet and the box 47 rows.
    void makeArchive() {
        // A throwaway declaration supplies the stored field names, so the tables made here follow
        // the model when a field is added or renamed.
        TDkdMainInternal model;
        std::vector<xbase::FieldSpec> header{{"FNOM_P", 'C', 6, 0}, {"FKOD_ARC", 'C', 6, 0}, {"FDATEOP", 'C', 10, 0},
                                             {"FTIMEOP", 'C', 8, 0}, {"FSTATUS", 'C', 16, 0}};
        registertest::storedFields(&model, 1, header);
        xbase::Table::create(dir.file("ARCH_DKD.DBF"), header, xbase::TableKind::Fox);
        QStringList goods, goodsMemos;
        goodstest::collectItemFields(model.Item(1), goods, goodsMemos);
        // The key columns are written out with their own types, and the loop skips the same three
        // names among the collected ones so that no column is declared twice. Of the rest, a memo
        // field becomes M of width 10 and any other a 40-character C.
        std::vector<xbase::FieldSpec> items{{"FNOM_P", 'C', 6, 0}, {"FKOD_ARC", 'C', 6, 0}, {"FV32", 'N', 3, 0}};
        for (const QString& f : goods)
            if (f != u"FKOD_ARC"_s && f != u"FV32"_s && f != u"FNOM_P"_s)
                items.push_back({f.toStdString(), goodsMemos.contains(f) ? 'M' : 'C',
                                 goodsMemos.contains(f) ? 10 : 40, 0});
        xbase::Table::create(dir.file("ARCH_DKT.DBF"), items, xbase::TableKind::Fox);
        xbase::Table::create(dir.file("ARCH_DKO.DBF"),
                             {{"FNOM_P", 'C', 6, 0},
                              {"FKOD_ARC", 'C', 6, 0},
                              {"FMESTO", 'N', 4, 0},
                              {"PR_GR", 'C', 2, 0},
                              {"D_GR", 'C', 1, 0},
                              {"N_TOV", 'N', 3, 0},
                              {"FIELD_NAME", 'C', 10, 0},
                              {"ADDON_NO", 'N', 3, 0},
                              {"ADDON_TIT", 'C', 80, 0},
                              {"FIELD_LAST", 'L', 1, 0},
                              {"FIELD_DATA", 'M', 10, 0}},
                             xbase::TableKind::Fox);
        // N_TOV is character here but numeric in ARCH_DKO.DBF, which is why the index key below
        // takes it plainly for this table and through STRZERO for the other.
        xbase::Table::create(dir.file("ARCH_D47.DBF"), {{"FNOM_P", 'C', 6, 0}, {"N_TOV", 'C', 3, 0}},
                             xbase::TableKind::Fox);
        registertest::makeSaveBooks(dir);
        testsupport::addModuleTags(dir.path(), 7);
        module.SetArchive(WorkDir, 7, anArchive);
        ASSERT_TRUE(module.OpenAll());
        // Table number, tag name and key expression. Keys start with FNOM_P, so a document's rows
        // stand together; the item number is padded to three digits to sort as text. Goods item 2
        // gives the document key followed by 002, and thus comes before item 10 with 010.
        for (const auto& [n, tag, key] :
             {std::tuple{1, "KODARC", "FNOM_P"}, std::tuple{2, "NOM_P", "FNOM_P+STRZERO(FV32,3)"},
              std::tuple{3, "OBTYPE", "FNOM_P+STRZERO(N_TOV,3)+PR_GR+D_GR"},
              std::tuple{4, "NOM_P", "FNOM_P+N_TOV"}}) {
            // Indexing works on the selected area, so the table must be selected before its tag is
            // made and set as the order.
            sx_Select(module.Table(n)->WorkArea());
            sx_IndexTag({}, tag, key, 0, false, {});
            sx_SetOrder(sx_TagArea(tag));
        }
    }
    void seekHeader(int number) {
        TLTable* header = module.Table(1);
        // Seek searches by the active order, so the tag on the document number has to be set
        // first. ArchKey turns the number into the form the key holds.
        header->SetOrder(header->TagArea(u"KODARC"_s));
        ASSERT_TRUE(header->Seek(ArchKey(number)));
    }
    // The working tables a conversion empties first.

    TArchivModule module;
};

TEST_F(DkdMainInternalTest, MadeWithItsPartsGoodsItemsAndByTheFactory) {
    TDkdMainInternal doc;
    EXPECT_EQ(doc.GetState(), dsIdle);
    // A new declaration starts with one goods item, which is why the tests insert just one more to
    // have two.
    ASSERT_EQ(doc.ItemCount(), 1);
    ASSERT_NE(dkdItem(doc, 1), nullptr);
    EXPECT_NE(dynamic_cast<TDkdAdditionList*>(doc.Item(1)), nullptr);
    EXPECT_EQ(doc.tzFNOMP()->StoredFieldName(), u"FNOM_P"_s);
    EXPECT_EQ(doc.tzGR54Phone->StoredFieldName(), u"FV54PHONE"_s);
    EXPECT_EQ(doc.tzGR_Volume->StoredFieldName(), u"DTC_VOLUME"_s);
    EXPECT_EQ(doc.tzDrivs44->GetArchiveIndex(), 3);
    EXPECT_EQ(doc.tzDrivs44->BoxLetter, u"D"_s);
    // Building the parts must not count as a change of the document.
    EXPECT_FALSE(doc.DiffersFromArchive());
    doc.InsertItem(0, 2);
    // Inserted items must be of the transit class too, not just the one made with the declaration.
    EXPECT_NE(dynamic_cast<TDkdAdditionList*>(doc.Item(2)), nullptr);
    TDkdAdditionList* item = dkdItem(doc, 1);
    EXPECT_EQ(item->Payment->Name(), u"tzGR47[gb_GetR]"_s);
    EXPECT_EQ(item->Payment->FieldNames().value(0), u"FV47A1"_s);
    EXPECT_EQ(item->tzGR221Dost->Code()->StoredFieldName(), u"VALTOV"_s);

    RegisterTransitDocumentModels();
    const std::unique_ptr<TArcDocument> made(CreateDocumentModel(7));
    EXPECT_NE(dynamic_cast<TDkdMainInternal*>(made.get()), nullptr);
    // The makers are registered outside this test's objects, so kind 7 is given an empty maker
    // again to keep the registration from reaching later tests.
    SetDocumentKindMaker(7, {});
}

TEST_F(DkdMainInternalTest, TypeCodeByTheStoredCodeElseTheDirection) {
    // Stored codes 1, 2, 3 and 6 win over the direction: 2 with ЭК stays 2, though ЭК alone gives
    // 1. With 0, 4 or 5 stored the direction decides: ТР gives 3, ПР 6, ИМ 2, and ЭК, an empty
    // text or the unknown XX give 1.
    const struct {
        int stored;
        QString direction;
        int code;
    } cases[] = {{1, u"ТР"_s, 1}, {2, u"ЭК"_s, 2}, {3, u""_s, 3}, {6, u"ИМ"_s, 6},  {0, u"ТР"_s, 3},
                 {4, u"ПР"_s, 6}, {5, u"ИМ"_s, 2}, {0, u"ЭК"_s, 1}, {4, u""_s, 1},  {0, u"XX"_s, 1}};
    const std::string path = dir.file("TYPES.DBF");
    std::vector<QStringList> rows;
    for (const auto& c : cases)
        rows.push_back({QString::number(c.stored), c.direction});
    treetest::makeTable(path, {{"FSLKT", 'N', 2, 0}, {"FV1A", 'C', 2, 0}}, rows);
    const int16_t area = treetest::openTable(path);
    // A second open table lets the loop select an area other than the one it asks about.
    treetest::makeTable(dir.file("OTHER.DBF"), {{"X", 'C', 1, 0}}, {});
    const int16_t other = treetest::openTable(dir.file("OTHER.DBF"));
    TDkdMainInternal doc;
    int record = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        SCOPED_TRACE(c.direction.toStdString());
        doc.TypeValue()->SetText(QString::number(c.stored));
        doc.DKDCommon->DocBook->DocType->SetText(c.direction);
        // Area 0 means the values held by the document itself; the call further down reads the
        // same case from a table record.
        EXPECT_EQ(doc.TypeCodeOf(0), c.code);
        sx_Select(area);
        // Records count from 1 and were written in the order of the cases, so the counter must
        // move on once per case.
        sx_Go(uint32_t(++record));
        sx_Select(other);
        // The other table is selected at this point, so the right code proves that the given area
        // is read, and the check after it that the caller's selection is restored.
        EXPECT_EQ(doc.TypeCodeOf(area), c.code);
        EXPECT_EQ(sx_WorkArea({}), other);
    }
}

TEST_F(DkdMainInternalTest, SavedAndLoadedBackWithoutThePaymentLine) {
    makeArchive();
    {
        TDkdMainInternal doc;
        // Box 1's type and the common block's DocType are both stored in FV1A. They get different
        // texts, ИМ and ТР, so that the archive shows which of the two was written last.
        doc.tzGR01->RType()->SetText(u"ИМ"_s);
        doc.DKDCommon->DocBook->DocType->SetText(u"ТР"_s);
        doc.DKDCommon->Sender->Name->SetText(u"Отправитель"_s);
        doc.tzGR54Phone->SetText(u"123-45-67"_s);
        doc.tzGR_Volume->SetText(u"82"_s);
        doc.tzDrivs44->DataItem(1)->SetPairs({u"FIO=Петров П.П."_s, u"CODE=21"_s});
        doc.tzDrivs44->DataItem(1)->RowChanged();
        doc.InsertItem(0, 2);
        for (int i = 1; i <= 2; ++i) {
            TDkdAdditionList* item = dkdItem(doc, i);
            // The item number ends the text, 8703231941 and 8703231942, so goods rows loaded in
            // the wrong order would be noticed.
            item->tzGR33Dost->SetText(u"870323194%1"_s.arg(i));
            item->tzGR35Dost->SetText(u"150%1"_s.arg(i));
            item->tzGR42Dost->SetText(u"99"_s);
            item->tzD_TOVAR->SetText(u"01.02.2020"_s);
            item->DELIV_PPP->SetText(u"10005"_s);
            // The previous green sheet is editable only with a previous document of kind 3, so the
            // key is set before the sheet number that follows.
            item->Line40()->Key->SetText(u"3"_s);
            item->PrevGreenL->SetText(u"77"_s);
            // The payment line is given a value on purpose: the archive field must still be empty
            // after the save.
            item->Payment->Vid()->SetTextDirect(u"10"_s);
        }
        // Saving with -1 into the empty archive creates the document and returns its number, 1.
        // Further down the number itself is passed, and the same document is saved again.
        ASSERT_EQ(doc.SaveDocument(module.GetWorkAreas(), -1), 1);
        EXPECT_EQ(doc.GetState(), dsIdle);
    }
    seekHeader(1);
    EXPECT_EQ(module.Table(1)->GetTrimText(u"FV1A"_s), u"ТР"_s);  // the common block is written last
    // The goods record's payment field is left as it stands.
    TLTable* goods = module.Table(2);
    goods->GoTop();
    EXPECT_EQ(goods->GetTrimText(u"FV47A1"_s), u""_s);
    // A mark written straight into the record shows two things later: loading does not bring it
    // into the payment line, and saving the loaded document does not overwrite it.
    goods->PutFieldText(u"FV47A1"_s, u"КЕЕП"_s);
    goods->Commit();

    TDkdMainInternal back;
    back.LoadDocument(&module, 0, false);
    EXPECT_EQ(back.GetState(), dsIdle);
    EXPECT_EQ(back.tzFNOMP()->GetAsInteger(), 1);
    EXPECT_EQ(back.TypeValue()->GetText(), u"3"_s);  // stored 0: by the direction
    // The test never set a regime before saving, so this text comes from the model and not from
    // the test's own input.
    EXPECT_EQ(back.tzGR01->RCode()->GetText(), u"МТТ"_s);
    EXPECT_EQ(back.tzGR14->Role, 3);
    EXPECT_EQ(back.DKDCommon->DocBook->DocType->GetText(), u"ТР"_s);
    EXPECT_EQ(back.DKDCommon->Sender->Name->GetText(), u"Отправитель"_s);
    EXPECT_EQ(back.tzGR54Phone->GetText(), u"123-45-67"_s);
    EXPECT_EQ(back.tzGR_Volume->GetText(), u"82"_s);
    ASSERT_GE(back.tzDrivs44->RowCount(), 1);
    EXPECT_EQ(back.tzDrivs44->DataItem(1)->GetField(u"FIO"_s), u"Петров П.П."_s);
    ASSERT_EQ(back.ItemCount(), 2);
    for (int i = 1; i <= 2; ++i) {
        SCOPED_TRACE(i);
        TDkdAdditionList* item = dkdItem(back, i);
        EXPECT_EQ(item->tzGR33Dost->GetText(), u"870323194%1"_s.arg(i));
        EXPECT_EQ(item->tzGR35Dost->GetText(), u"150%1"_s.arg(i));
        EXPECT_EQ(item->tzGR42Dost->GetText(), u"99"_s);
        EXPECT_EQ(item->tzD_TOVAR->GetText(), u"01.02.2020"_s);
        EXPECT_EQ(item->DELIV_PPP->GetText(), u"10005"_s);
        EXPECT_EQ(item->PrevGreenL->GetText(), u"77"_s);
        EXPECT_EQ(item->Payment->Vid()->GetText(), u""_s);
    }
    // Pointers are compared: the search must return the document's own value object, not another
    // one with equal text.
    EXPECT_EQ(back.FindHeaderValue(u"FV54PHONE"_s, 3), back.tzGR54Phone);
    EXPECT_EQ(back.FindHeaderValue(u"DTC_VOLUME"_s, 3), back.tzGR_Volume);
    EXPECT_EQ(back.FindHeaderValue(u"FV1A"_s, 3), back.tzGR01->RType());  // the cargo boxes first
    ASSERT_EQ(back.SaveDocument(module.GetWorkAreas(), 1), 1);
    goods->GoTop();
    EXPECT_EQ(goods->GetTrimText(u"FV47A1"_s), u"КЕЕП"_s);

    // The regime by the opening mode.
    const struct {
        // Modes 1, 2 and 4 force ВТТ and mode 3 forces МТТ, while 0 and 5 leave the stored regime,
        // here ИК, as it was.
        int mode;
        QString regime;
    } modes[] = {{0, u"ИК"_s}, {1, u"ВТТ"_s}, {2, u"ВТТ"_s}, {3, u"МТТ"_s}, {4, u"ВТТ"_s}, {5, u"ИК"_s}};
    for (const auto& m : modes) {
        SCOPED_TRACE(m.mode);
        seekHeader(1);
        // ИК is written afresh for each mode; it differs from both forced regimes, so a kept
        // regime can be told from a replaced one.
        module.Table(1)->PutFieldText(u"FV1B"_s, u"ИК"_s);
        module.Table(1)->Commit();
        TDkdMainInternal doc;
        doc.LoadHeader(module.GetWorkAreas(), 0, m.mode);
        EXPECT_EQ(doc.tzGR01->RCode()->GetText(), m.regime);
        EXPECT_EQ(doc.tzGR14->Role, 3);
        EXPECT_EQ(doc.GetState(), dsIdle);
    }
}

TEST_F(DkdMainInternalTest, PreviousGreenSheetOnlyForAPreviousDocumentOfKind3) {
    TDkdMainInternal doc;
    TDkdAdditionList* item = dkdItem(doc, 1);
    // 3 and 03 give the same result, so the key counts by its number and not by its exact text.
    // The state must follow as soon as the key is set, with no further call.
    for (const auto& [key, state] : {std::pair{u"3"_s, fsEditable}, std::pair{u"1"_s, fsNotApplicable},
                                     std::pair{u""_s, fsNotApplicable}, std::pair{u"03"_s, fsEditable}}) {
        SCOPED_TRACE(key.toStdString());
        item->Line40()->Key->SetText(key);
        EXPECT_EQ(item->PrevGreenL->GetState(), state);
    }
}

TEST_F(DkdMainInternalTest, FromACargoDeclaration) {
    TDclMainInternal declaration;
    declaration.InsertItem(0, 2);
    {
        // The scope holds the declaration in the loading state while the boxes are filled and puts
        // it back to idle when the block ends.
        const TDocStateScope loading(declaration, dsLoading, dsIdle);
        declaration.tzGR01->RType()->SetText(u"ЭК"_s);
        declaration.tzGR02->Name->SetText(u"Отправитель"_s);
        declaration.tzGR14->Name->SetText(u"Декларант"_s);
        declaration.tzGR06->SetText(u"12"_s);
        declaration.tzGR47Double->SetText(u"T"_s);
        declaration.tzGR47_Totl->SetText(u"500"_s);
        declaration.tzGR54->Date->SetText(u"05.01.2024"_s);
        declaration.tzGR54->Fio->SetText(u"Декларант Д.Д."_s);
        // Stale text in both descriptions: box 18 must get the list of its vehicles instead, A1,
        // B2, and box 21, which has no vehicle rows, must end up empty.
        declaration.tzGR18->Descript->SetText(u"старое"_s);
        declaration.tzGR21->Descript->SetText(u"старое"_s);
        dkdAddVehicle(*declaration.tzGR18Back, u"A1"_s);
        dkdAddVehicle(*declaration.tzGR18Back, u"B2"_s);
        TAdditionList& first = *static_cast<TAdditionList*>(declaration.Item(1));
        first.Gross()->SetText(u"1500"_s);
        // G4401 chooses the line. For 1, the row without a number is passed over and К-1 fills
        // Line1. For 2, number 9 is left out because its G4402 is 1, and the numberless row adds
        // nothing; 1 with its date and 2, whose 31.02.2010 is no real date, join in Line2 as "1 от
        // 01.02.2010, 2". For 6, the number goes to Line4 and the unreadable date is dropped.
        dkdAddBack44Row(first, {u"G4401=1"_s, u"G442="_s, u"G443=01.01.2010"_s});
        dkdAddBack44Row(first, {u"G4401=1"_s, u"G442=К-1"_s, u"G443=02.01.2010"_s});
        dkdAddBack44Row(first, {u"G4401=2"_s, u"G4402=1"_s, u"G442=9"_s, u"G443=03.01.2010"_s});
        dkdAddBack44Row(first, {u"G4401=2"_s, u"G442=1"_s, u"G443=01.02.2010"_s});
        dkdAddBack44Row(first, {u"G4401=2"_s, u"G4402=0"_s, u"G442="_s});
        dkdAddBack44Row(first, {u"G4401=2"_s, u"G442=2"_s, u"G443=31.02.2010"_s});
        dkdAddBack44Row(first, {u"G4401=6"_s, u"G442=Д-6"_s, u"G443=xx"_s});
        // A text standing directly in the source's document lines must not come across; the
        // target's lines are built from the back-side rows.
        first.Docs44()->Line10->Number->SetText(u"чужое"_s);
    }
    TDkdMainInternal doc;
    // The working tables have to exist before ConvertFrom is called.
    registertest::makeWorkingTables(doc);
    {
        const TDocStateScope loading(doc, dsLoading, dsIdle);
        // The target is filled beforehand to tell what a conversion keeps from what it resets: the
        // sender and the phone stay, while the type, the key, box 14 and the payment line are
        // cleared.
        doc.tzGR14->Name->SetText(u"Перевозчик"_s);
        doc.DKDCommon->Sender->Name->SetText(u"Старый"_s);
        doc.tzGR54Phone->SetText(u"1"_s);
        doc.TypeValue()->SetText(u"2"_s);
        doc.KeyValue()->SetText(u"9"_s);
        dkdItem(doc, 1)->Payment->Vid()->SetTextDirect(u"10"_s);
    }
    doc.ConvertFrom(TConvertRequest{&declaration, nullptr, {}});
    EXPECT_EQ(doc.GetState(), dsIdle);
    EXPECT_EQ(doc.tzGR01->RType()->GetText(), u"ЭК"_s);
    EXPECT_EQ(doc.tzGR02->Name->GetText(), u"Отправитель"_s);
    EXPECT_EQ(doc.tzGR06->GetText(), u"12"_s);
    // The source set this only as box 1's type; it reaches the common block as well because both
    // are stored in FV1A.
    EXPECT_EQ(doc.DKDCommon->DocBook->DocType->GetText(), u"ЭК"_s);
    EXPECT_EQ(doc.DKDCommon->Sender->Name->GetText(), u"Старый"_s);  // no such box in the source
    EXPECT_EQ(doc.tzGR54Phone->GetText(), u"1"_s);
    // With the type back at 0 the direction decides again, so ЭК now stands for type 1 instead of
    // the 2 set before.
    EXPECT_EQ(doc.TypeValue()->GetText(), u"0"_s);
    EXPECT_EQ(doc.KeyValue()->GetAsInteger(), 0);
    // Neither name survives, the source's Декларант or the target's earlier Перевозчик.
    EXPECT_EQ(doc.tzGR14->Name->GetText(), u""_s);
    EXPECT_EQ(doc.tzGR18->Descript->GetText(), u"A1, B2"_s);
    EXPECT_EQ(doc.tzGR21->Descript->GetText(), u""_s);
    EXPECT_EQ(doc.tzGR47Double->GetText(), u""_s);
    EXPECT_EQ(doc.tzGR47_Totl->GetText(), u""_s);
    EXPECT_EQ(doc.tzGR54->Fio->GetText(), u""_s);
    EXPECT_EQ(doc.tzGR54->Date->GetText(), u"05.01.2024"_s);
    // The vehicle list is composed in the target; the source declaration must keep its own text.
    EXPECT_EQ(declaration.tzGR18->Descript->GetText(), u"старое"_s);

    ASSERT_EQ(doc.ItemCount(), 2);
    TDkdAdditionList* item = dkdItem(doc, 1);
    EXPECT_EQ(item->Gross()->GetText(), u"1500"_s);
    TInfoDoc* docs = item->Docs44();
    EXPECT_EQ(docs->Line1->Number->GetText(), u"К-1"_s);
    EXPECT_EQ(docs->Line1->DateFrom->GetText(), u"02.01.2010"_s);
    EXPECT_EQ(docs->Line2->Number->GetText(), u"1 от 01.02.2010, 2"_s);
    EXPECT_EQ(docs->Line4->Number->GetText(), u"Д-6"_s);
    EXPECT_EQ(docs->Line4->DateFrom->GetText(), u""_s);
    EXPECT_EQ(docs->Line10->Number->GetText(), u""_s);
    // The back-side rows have been turned into document lines, so the target's back side is left
    // empty and the documents are not held twice.
    EXPECT_EQ(item->Back44()->DataItem(1)->IsEmptyRow(), true);
    EXPECT_EQ(item->Payment->Vid()->GetText(), u""_s);

    // A transit declaration is no source of another.
    TDkdMainInternal again;
    // The tables are made here too, so the exception can be put down to the kind of the source and
    // not to a missing table.
    registertest::makeWorkingTables(again);
    EXPECT_THROW(again.ConvertFrom(TConvertRequest{&doc, nullptr, {}}), EInvalidConversion);
}

TEST_F(DkdMainInternalTest, FromAnInspectionActNothingOfTheActLandsAndTheDeclarationsOwnBoxesAreCleared) {
    TAktDosm act;
    {
        const TDocStateScope loading(act, dsLoading, dsIdle);
        act.G05->SetText(u"4"_s);
        act.NACT->SetText(u"10005000/010124/0000001"_s);
        act.DDATE->SetText(u"01.01.2024"_s);
    }
    TDkdMainInternal doc;
    registertest::makeWorkingTables(doc);
    {
        const TDocStateScope loading(doc, dsLoading, dsIdle);
        // Three boxes the act does not supply, with differing outcomes: box 5 keeps its 2, while
        // the box 18 description and the box 54 date are cleared.
        doc.tzGR05->SetText(u"2"_s);
        doc.tzGR18->Descript->SetText(u"старое"_s);
        doc.tzGR54->Date->SetText(u"01.01.2020"_s);
    }
    doc.ConvertFrom(TConvertRequest{&act, nullptr, {}});
    // The act names its boxes otherwise than the declaration: box 5 keeps the declaration's own.
    EXPECT_EQ(doc.tzGR05->GetText(), u"2"_s);
    EXPECT_EQ(doc.tzGR18->Descript->GetText(), u""_s);
    EXPECT_EQ(doc.tzGR21->Descript->GetText(), u""_s);
    // Unlike the conversion from a cargo declaration, which brings its own date, an act leaves
    // this one empty.
    EXPECT_EQ(doc.tzGR54->Date->GetText(), u""_s);
}

TEST_F(DkdMainInternalTest, OnlyTheCurrentItemsPaymentLineIsHighlighted) {
    TDkdMainInternal doc;
    doc.InsertItem(0, 2);
    doc.SetCurrentItem(2);
    // A known starting value, so that the last check shows the total was not touched by the call.
    doc.tzGR47_Totl->SetHighlight(0);
    doc.SetPaymentsHighlight(nullptr, 1);
    EXPECT_EQ(dkdItem(doc, 2)->Payment->Highlight(), 1);
    EXPECT_EQ(dkdItem(doc, 1)->Payment->Highlight(), 0);
    // In a transit item the highlight goes to the single payment line and not to the box 47 table.
    EXPECT_EQ(dkdItem(doc, 2)->Box47()->Highlight(), 0);
    EXPECT_EQ(doc.tzGR47_Totl->Highlight(), 0);
}

TEST_F(DkdMainInternalTest, RefreshedReferencesLookTheDeliveredCurrencyUp) {
    TDkdMainInternal doc;
    doc.InsertItem(0, 2);
    for (int i = 1; i <= 2; ++i) {
        // The scope ends with each pass, so the document is idle again before the references are
        // refreshed.
        const TDocStateScope loading(doc, dsLoading, dsIdle);
        dkdItem(doc, i)->tzGR221Dost->Code()->SetText(u"978"_s);
    }
    // One call must serve all the items, not just the current one, so both are checked for a
    // currency name; its exact wording is left open.
    doc.RefreshReferences();
    for (int i = 1; i <= 2; ++i)
        EXPECT_FALSE(dkdItem(doc, i)->tzGR221Dost->NameValue()->GetText().trimmed().isEmpty()) << i;
}

}  // namespace
