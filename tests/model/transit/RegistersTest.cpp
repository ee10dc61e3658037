// The registers PRIL6 and PRIL8: the vehicle lines, the type codes, the goods items' classes and what a new
// item takes, the warehouse licence rule, the totals and office rules of PRIL8, the conversions from a
// cargo declaration and the round trips through the archive tables, the previous documents of a PRIL8
// among them.
#include "model/transit/Pril6Internal.h"
#include "model/transit/Pril8Internal.h"

#include "../declaration/GoodsTestSupport.h"
#include "RegisterArchiveSupport.h"
#include "core/settings/SetGroupsDecl.h"
#include "model/boxes/Back44Table.h"
#include "model/boxes/BackTransport.h"
#include "model/boxes/BoxesAToD.h"
#include "model/boxes/Country.h"
#include "model/boxes/Custom.h"
#include "model/boxes/GoodData.h"
#include "model/boxes/GoodsDescription.h"
#include "model/boxes/Procs.h"
#include "model/boxes/Rejim.h"
#include "model/declaration/Carrier.h"
#include "model/declaration/DclMainInternal.h"
#include "model/declaration/GtdRegistr.h"
#include "model/declaration/InfoLine.h"
#include "model/documents/AmountValue.h"
#include "model/declaration/Sclad.h"
#include "model/documents/DocumentFactory.h"
#include "model/documents/Valute.h"
#include "model/transit/DKDParts.h"
#include "model/transit/DocBook.h"
#include "model/transit/P8DocTable.h"
#include "model/transit/TransitDocuments.h"
#include "model/tree/MemoValue.h"
#include "model/tree/NdValue.h"
#include "model/tree/Value.h"
#include "platform/xbase/dbf/Table.h"

#include <gtest/gtest.h>

#include <QFile>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

// Gives null when the item is of another class, so the tests can check the class of an item and
// not only its presence. The same holds for p8Item.
TPril6Addition* p6Item(TArcDocument& doc, int n) {
    return dynamic_cast<TPril6Addition*>(doc.Item(n));
}
TPril8Addition* p8Item(TArcDocument& doc, int n) {
    return dynamic_cast<TPril8Addition*>(doc.Item(n));
}

// Adds a row behind the last one: the table creates it, the pairs in the form NAME=value fill it,
// and it is put at the row count plus one. In an empty table that is row 1.
void regAddBack44Row(TAdditionList& item, const QStringList& pairs) {
    auto* row = static_cast<TBackDataItem*>(item.Back44()->CreateRow());
    row->SetPairs(pairs);
    item.Back44()->PutRow(item.Back44()->RowCount() + 1, row);
}

// The module is the archive side of a test; the registers and declarations are made in the tests
// themselves. The reference tables serve the lookups of countries, customs offices and transport
// kinds.
class RegistersTest : public goodstest::GoodsTest {
  protected:
    void SetUp() override {
        goodstest::GoodsTest::SetUp();
        settings();
        makeReference("OKSMT", {{"KOD", "KOD"}, {"NAME", "NAME"}});
        makeReference("USERCUST", {{"CODE", "CODE"}, {"NAME", "UPPER(NAME)"}});
        MyGlobal().Insertion.CopySilently = true;
        // The transport kinds box 25's code is looked up in.
        treetest::makeTable(dir.file("TRANSP.DBF"), {{"KOD", 'C', 2, 0}, {"NAME", 'C', 30, 0}},
                            {{u"30"_s, u"Авто"_s}});
        // Opened by its KOD key and closed again, so no work area for it stays open when the test
        // starts.
        treetest::openTable(dir.file("TRANSP.DBF"), "KOD", "KOD");
        sx_Close();
    }
    void TearDown() override {
        module.CloseAll();
        // The export version is a global setting which the type code test changes. Left as it was,
        // it would alter the type code of PRIL8 registers in later tests.
        settings().SetGlobal->VerVyvoz->Value.clear();
        goodstest::GoodsTest::TearDown();
    }
    // A cargo declaration of two goods items with the boxes the registers read.
    void fillDeclaration(TDclMainInternal& declaration) {
        // The second item is inserted while the declaration is still idle; after that the boxes
        // are filled under the loading state, which ends when this method returns.
        declaration.InsertItem(0, 2);
        const TDocStateScope loading(declaration, dsLoading, dsIdle);
        declaration.tzGR01->RType()->SetText(u"ИМ"_s);
        // The number whose first part the registers cut offices from: 10130010 as a whole, or its
        // first five digits, 10130.
        declaration.tzGR07->SetText(u"10130010/150311/000123"_s);
        declaration.tzGR53->DocNumber->SetText(u"AB1234567"_s);
        // Its first part, 10005000, differs from that of box 7. This is how the tests see that
        // PRIL6 takes its document number from here and PRIL8 takes it from box 7.
        declaration.tzGR53->DKDNumber->SetText(u"10005000/010311/0000099"_s);
        declaration.tzGR54->Fio->SetText(u"Декларант Д.Д."_s);
        declaration.tzGR18->Descript->SetText(u"А123ВС, прицеп ВВ7788"_s);
        declaration.tzGR29->Code()->SetTextDirect(u"10216100"_s);
        declaration.tzGR30->LicNum->SetText(u"10001/1"_s);
        declaration.tzGR17->Code()->SetTextDirect(u"276"_s);
        declaration.tzGR25->Code()->SetTextDirect(u"30"_s);
        declaration.tzGRD->Str(1)->SetTextDirect(u"10005020"_s);
        declaration.tzGR50->DateDost->SetText(u"20.03.2011"_s);
        TAdditionList& first = *static_cast<TAdditionList*>(declaration.Item(1));
        first.Good()->Code()->SetText(u"8703231940"_s);
        first.Gross()->SetText(u"1500"_s);
        first.Description()->PackagesKind()->SetText(u"PK"_s);
        first.Description()->ContNumbers()->SetText(u"CONT7"_s);
        // The three parts are joined in the procedure code of PRIL8: 10, 00 and 000 give 1000000.
        first.Procs37()->SubSection(1)->SetText(u"10"_s);
        first.Procs37()->SubSection(2)->SetText(u"00"_s);
        first.Procs37()->SubSection(3)->SetText(u"000"_s);
        first.BlankNumber()->SetText(u"7654321"_s);
        first.CustomsPrice()->Current()->SummaVal()->SetText(u"300.5"_s);
        // Two traps in one row: the blanks around the number, which the two registers treat
        // differently, and the 31st of February, which is no date and must not be carried over.
        regAddBack44Row(first, {u"G4401=2"_s, u"G442= CMR 15 "_s, u"G443=31.02.2011"_s});
    }

    TArchivModule module;
};

TEST(Registers, VehicleLinesOf60And100) {
    // The separator is the 55th character of 70, so the text is too long for a first line of 60
    // and has a place to break before that limit.
    const QString blankAt55 = QString(54, u'a') + u' ' + QString(15, u'b');
    const QString commaAt55 = QString(54, u'a') + u',' + QString(15, u'b');
    const QString semicolonAt55 = QString(54, u'a') + u';' + QString(15, u'b');
    const struct {
        QString text;
        QStringList lines;
    } cases[] = {
        {blankAt55, {QString(54, u'a'), QString(15, u'b')}},
        {commaAt55, {QString(54, u'a'), QString(u',') + QString(15, u'b')}},
        {semicolonAt55, {QString(54, u'a'), QString(u';') + QString(15, u'b')}},
        {QString(70, u'x'), {QString(60, u'x'), QString(10, u'x')}},
        {u"  короткий  "_s, {u"короткий"_s}},
        {QString(), {}},
        {QString(300, u'y'), {QString(60, u'y'), QString(100, u'y'), QString(100, u'y')}},
    };
    // A blank at the break is dropped, while a comma or semicolon opens the next line. Without a
    // separator the cut is at 60, so 70 characters give 60 and 10. The limit is three lines of 60,
    // 100 and 100: of 300 characters the last 40 are left out. Outer blanks are trimmed, and an
    // empty text gives no lines.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(SplitVehicleLines(c.text), c.lines);
    }
}

TEST_F(RegistersTest, TypeCodesByTheDirectionAndTheExportVersion) {
    TPril6Internal doc;
    const struct {
        QString direction;
        int code;
    } letters[] = {{u"ЭК"_s, 1}, {u"ИМ"_s, 2}, {u"ТР"_s, 3}, {u"ПР"_s, 4}, {u"XX"_s, 2}, {u""_s, 2}};
    for (const auto& c : letters) {
        SCOPED_TRACE(c.direction.toStdString());
        doc.GetDocBook()->DocType->SetText(c.direction);
        // Area 0 means that the direction is read from the register's own document type. A
        // direction that is unknown or empty counts as an import, code 2.
        EXPECT_EQ(doc.TypeCodeOf(0), c.code);
    }
    // From a record of a work area; a table without the direction counts as an import.
    const std::string field = doc.GetDocBook()->DocType->StoredFieldName().toStdString();
    // The column is named after the stored field of the document type, since TypeCodeOf looks for
    // the direction under that name.
    treetest::makeTable(dir.file("DIR.DBF"), {{field.c_str(), 'C', 2, 0}}, {{u"ТР"_s}});
    treetest::makeTable(dir.file("NODIR.DBF"), {{"X", 'C', 2, 0}}, {{u"ТР"_s}});
    const int16_t withDirection = treetest::openTable(dir.file("DIR.DBF"));
    const int16_t without = treetest::openTable(dir.file("NODIR.DBF"));
    sx_Select(withDirection);
    sx_GoTop();
    // The table without a direction is selected last and so is the current one when the other area
    // is asked.
    sx_Select(without);
    sx_GoTop();
    EXPECT_EQ(doc.TypeCodeOf(withDirection), 3);
    // TypeCodeOf has to put back the work area that was selected before the call; callers go on
    // working in their own area.
    EXPECT_EQ(sx_WorkArea({}), without);
    EXPECT_EQ(doc.TypeCodeOf(without), 2);

    const struct {
        QString version;
        int stored;
        int code;
        bool modified;
    } exports[] = {{u"3.0 от 06.01.2004"_s, 4, 4, false}, {u"3.0 с 06.01.2004"_s, 1, 4, true},
                   {u"06.01.2004"_s, 4, 4, false},        {u"3.0"_s, 4, 1, true},
                   {u""_s, 3, 1, false},                  {u"3.0 от 31.02.2004"_s, 1, 1, false}};
    // A real date somewhere in the version gives code 4, and a version without one gives 1; the
    // 31st of February does not count. With 3.0 and a stored 4 the answer is 1 and the register
    // becomes modified. An empty version also answers 1 but leaves a stored 3 without marking the
    // register.
    for (const auto& c : exports) {
        SCOPED_TRACE(c.version.toStdString());
        // Set before the register is made, so that the version is in place for whatever the
        // register reads from it.
        settings().SetGlobal->VerVyvoz->Value = c.version;
        TPril8Internal pril8;
        pril8.SetModified(false);
        pril8.TypeValue()->SetText(QString::number(c.stored));
        // Taken off a second time because setting the type value can mark the register itself;
        // what remains to be seen is the mark made by TypeCodeOf.
        pril8.SetModified(false);
        EXPECT_EQ(pril8.TypeCodeOf(0), c.code);
        EXPECT_EQ(pril8.Modified(), c.modified);
    }
}

TEST_F(RegistersTest, GoodsItemsByKindAndWhatANewOneTakes) {
    RegisterTransitDocumentModels();
    for (const int kind : {63, 70}) {
        // The factory's result is owned here and deleted at the end of each pass.
        const std::unique_ptr<TArcDocument> made(CreateDocumentModel(kind));
        EXPECT_EQ(made->Kind(), kind);
        // The two item classes are brought to one pointer type, which the conditional operator
        // needs. The helper gives null for an item of the wrong class, so this checks the class
        // too.
        EXPECT_NE(kind == 63 ? static_cast<void*>(p6Item(*made, 1)) : static_cast<void*>(p8Item(*made, 1)), nullptr);
    }
    // The makers are kept globally, so they are taken out again before other tests run.
    SetDocumentKindMaker(63, {});
    SetDocumentKindMaker(70, {});

    // One class serves the three kinds, and kind 56 departs from the other two in the licence and
    // green sheet rules below.
    for (const int kind : {63, 56, 49}) {
        SCOPED_TRACE(kind);
        TPril6Internal doc(uint8_t(kind), u"TPril6Internal"_s);
        ASSERT_NE(p6Item(doc, 1), nullptr);
        EXPECT_EQ(p6Item(doc, 1)->N_Receiver->GetText(), u"1"_s);
        // The sources of a new item's values are filled before the insertion, because the item
        // takes them when it is made.
        doc.tzSclad->LicNum->SetText(u"10001/1"_s);
        doc.GetOkdt()->LNPNumber->SetText(u"ЛНП-ОКДТ"_s);
        p6Item(doc, 1)->KODT_PD->SetText(u"10005"_s);
        // Two blanks count as no number. Item 2 therefore falls back to the number of the delivery
        // control instead of copying blanks.
        p6Item(doc, 1)->LNPNumber->SetText(u"  "_s);
        doc.InsertItem(0, 2);
        TPril6Addition* second = p6Item(doc, 2);
        ASSERT_NE(second, nullptr);
        EXPECT_EQ(second->KODT_PD->GetText(), u"10005"_s);
        EXPECT_EQ(second->LNPNumber->GetText(), u"ЛНП-ОКДТ"_s);  // the item before had none
        // The warehouse licence goes to a new item in kinds 63 and 49 but not in 56.
        EXPECT_EQ(second->tzScladT->LicNum->GetText(), kind == 56 ? u""_s : u"10001/1"_s);
        second->LNPNumber->SetText(u"ЛНП-2"_s);
        doc.InsertItem(0, 3);
        // Item 2 now has a number of its own, which comes before the delivery control's when item
        // 3 is made.
        EXPECT_EQ(p6Item(doc, 3)->LNPNumber->GetText(), u"ЛНП-2"_s);
        // The green sheet of the previous document.
        for (const auto& [type, editable] : {std::pair{u"3"_s, true}, std::pair{u"1"_s, kind != 56}}) {
            // Type 3 opens the green sheet in the three kinds. Type 1 opens it in 63 and 49, while
            // in 56 the field becomes not applicable.
            second->PrevDocType->SetText(type);
            EXPECT_EQ(second->PrevDocGreenL->GetState(), editable ? fsEditable : fsNotApplicable) << type.toStdString();
        }
    }
    // The base register takes kind 70, but this class must refuse it.
    EXPECT_THROW(TPril6Internal(70), rtl::Exception);
}

TEST_F(RegistersTest, WarehouseLicenceGoesIntoEveryItemWhileIdle) {
    for (const int kind : {63, 49, 56}) {
        SCOPED_TRACE(kind);
        TPril6Internal doc(uint8_t(kind), u"TPril6Internal"_s);
        // Both items exist before the licence is entered, so what they show comes from the change
        // of the licence and not from the insertion.
        doc.InsertItem(0, 2);
        doc.tzSclad->LicNum->SetText(u"20002"_s);
        doc.tzSclad->LicDate->SetText(u"01.02.2020"_s);
        for (int i = 1; i <= 2; ++i) {
            EXPECT_EQ(p6Item(doc, i)->tzScladT->LicNum->GetText(), kind == 56 ? u""_s : u"20002"_s);
            EXPECT_EQ(p6Item(doc, i)->tzScladT->LicDate->GetText(), kind == 56 ? u""_s : u"01.02.2020"_s);
        }
        // An emptied licence is not carried.
        doc.tzSclad->LicNum->SetText(QString());
        // The items keep 20002 after the header licence is emptied; in kind 56 they had none to
        // keep.
        EXPECT_EQ(p6Item(doc, 2)->tzScladT->LicNum->GetText(), kind == 56 ? u""_s : u"20002"_s);
        {
            const TDocStateScope loading(doc, dsLoading, dsIdle);
            // A new number entered while loading must stay in the header. Otherwise opening a
            // document could overwrite the licences stored with its items.
            doc.tzSclad->LicNum->SetText(u"30003"_s);
        }
        // Only the absence of the new number is checked, because what the item holds instead
        // depends on the kind.
        EXPECT_NE(p6Item(doc, 1)->tzScladT->LicNum->GetText(), u"30003"_s);
    }
}

TEST_F(RegistersTest, Pril8TotalsAndOffices) {
    TPril8Internal doc;
    doc.InsertItem(0, 2);
    doc.SetCurrentItem(1);
    p8Item(doc, 1)->G45->SetText(u"10.25"_s);
    doc.SetCurrentItem(2);
    p8Item(doc, 2)->G45->SetText(u"1.5"_s);
    // 10.25 and 1.5 add up to 11.75. These numbers are exact in binary, so a plain comparison is
    // enough.
    EXPECT_EQ(doc.GetCargo()->TotalCost->GetAsFloat(), 11.75);
    doc.SetCurrentItem(1);
    p8Item(doc, 1)->G45->SetText(u"0.005"_s);  // halves go up
    // 0.005 and 1.5 make 1.505, which must come out as 1.51. The amount of item 2 is still in the
    // sum although item 1 is the current one.
    EXPECT_DOUBLE_EQ(doc.GetCargo()->TotalCost->GetAsFloat(), 1.51);

    p8Item(doc, 2)->Custom_Out->Code()->SetText(u"10005020"_s);
    // The office of departure also fills the empty office field beside it; a later change of the
    // office leaves that field as it is.
    EXPECT_EQ(p8Item(doc, 2)->CUSTOM_LNP->GetText(), u"10005020"_s);
    p8Item(doc, 2)->Custom_Out->Code()->SetText(u"10005030"_s);
    EXPECT_EQ(p8Item(doc, 2)->CUSTOM_LNP->GetText(), u"10005020"_s);  // only an empty one is filled
    // The post of the document book goes into items whose office is empty: item 1 takes 10216100
    // and item 2 keeps 10005030.
    doc.GetDocBook()->DocPost->Code()->SetText(u"10216100"_s);
    EXPECT_EQ(p8Item(doc, 1)->Custom_Out->Code()->GetText(), u"10216100"_s);
    EXPECT_EQ(p8Item(doc, 2)->Custom_Out->Code()->GetText(), u"10005030"_s);
    // The document type is empty here, which in the base register means no direction at all. PRIL8
    // answers as an export without it.
    EXPECT_TRUE(doc.IsExport());
    EXPECT_FALSE(doc.IsImport());
    EXPECT_FALSE(doc.IsTransit());
}

TEST_F(RegistersTest, Pril6FromACargoDeclaration) {
    TDclMainInternal declaration;
    fillDeclaration(declaration);
    // The filled boxes belong to item 1, so it is made current before the registers read the
    // declaration.
    declaration.SetCurrentItem(1);
    TPril6Internal doc;
    // The conversion empties the working tables of the register first, so they have to be there
    // before it starts.
    registertest::makeWorkingTables(doc);
    {
        const TDocStateScope loading(doc, dsLoading, dsIdle);
        // Values the declaration does not supply. They are put in beforehand so that the check
        // below can show the conversion clearing them.
        doc.Transfer->Name->SetText(u"Перевозчик"_s);
        doc.Inspector->SetText(u"Инспектор"_s);
        doc.tzGR_Volume->SetText(u"80"_s);
        doc.Permission->Number->SetText(u"П-1"_s);
    }
    doc.ConvertFrom(TConvertRequest{&declaration, nullptr, {}});
    // Taken from the DKD number of box 53, not from box 7, which would give 10130010.
    EXPECT_EQ(doc.GetDocBook()->DocNumber->GetText().left(8), u"10005000"_s);
    // The sending office comes from box 29. The ordering office and the delivery post are the
    // first five digits of box 7: 10130010 gives 10130.
    EXPECT_EQ(doc.GetCustSender()->CustSend->Code()->GetText(), u"10216100"_s);
    EXPECT_EQ(doc.GetCustSender()->CustOrder->Code()->GetText(), u"10130"_s);
    EXPECT_EQ(doc.GetOkdt()->PostDost->Code()->GetText(), u"10130"_s);
    EXPECT_EQ(doc.FIOOffice->GetText(), u"Декларант Д.Д."_s);
    EXPECT_EQ(doc.tzSclad->LicNum->GetText(), u"10001/1"_s);
    EXPECT_EQ(doc.G181_211->GetLineText(0), u"А123ВС, прицеп ВВ7788"_s);
    // What the register held before the conversion must not survive beside the new data.
    for (TValue* cleared : {doc.Transfer->Name, doc.Inspector, doc.tzGR_Volume, doc.Permission->Number})
        EXPECT_EQ(cleared->GetText(), u""_s) << cleared->Name().toStdString();
    ASSERT_EQ(doc.ItemCount(), 2);
    TPril6Addition* item = p6Item(doc, 1);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->DeliveCode->GetText(), u"8703231940"_s);
    EXPECT_EQ(item->DeliveWeight->GetText(), u"1500"_s);
    EXPECT_EQ(item->PackagesKind->GetText(), u"PK"_s);
    // The blank in front of the number stays and the one behind it goes; PRIL8 removes both from
    // the same row.
    EXPECT_EQ(item->DocsNumbers->GetText(), u" CMR 15"_s);  // a bad date is left out
    EXPECT_EQ(item->ContNumbers->GetText(), u"CONT7"_s);
    EXPECT_EQ(item->DocType->GetText(), u"01"_s);
    EXPECT_EQ(item->GTDNumber->GetText(), u"10130010/150311/000123"_s);
    EXPECT_EQ(item->Dates->GetLineText(0), u"20.03.2011"_s);
    EXPECT_EQ(item->KODT_PD->GetText(), u"10130"_s);
    EXPECT_EQ(item->tzScladT->LicNum->GetText(), u"10001/1"_s);
    EXPECT_EQ(item->N_Receiver->GetText(), u"1"_s);
    // The declaration sets no such time, so only the form is checked: five characters with a colon
    // in the middle, as in 09:15.
    EXPECT_EQ(item->RegTime->GetText().size(), 5);
    EXPECT_EQ(item->RegTime->GetText()[2], u':');

    // A box 7 that is no declaration number gives no offices and no declaration number.
    {
        const TDocStateScope loading(declaration, dsLoading, dsIdle);
        declaration.tzGR07->SetText(u"не номер"_s);
    }
    // A new register, so an empty office cannot be confused with one left from the first
    // conversion. It has its own module and needs its working tables made for it.
    TPril6Internal other;
    registertest::makeWorkingTables(other);
    other.ConvertFrom(TConvertRequest{&declaration, nullptr, {}});
    EXPECT_EQ(other.GetCustSender()->CustOrder->Code()->GetText(), u""_s);
    EXPECT_EQ(p6Item(other, 1)->GTDNumber->GetText(), u""_s);
}

TEST_F(RegistersTest, Pril8FromACargoDeclaration) {
    TDclMainInternal declaration;
    fillDeclaration(declaration);
    declaration.SetCurrentItem(1);
    TPril8Internal doc;
    registertest::makeWorkingTables(doc);
    {
        const TDocStateScope loading(doc, dsLoading, dsIdle);
        // Filled beforehand so that the conversion has something to clear.
        p8Item(doc, 1)->N_RETURN->SetText(u"R1"_s);
        p8Item(doc, 1)->ShipName->SetText(u"Судно"_s);
    }
    doc.ConvertFrom(TConvertRequest{&declaration, nullptr, {}});
    EXPECT_EQ(doc.DestCountry->Code()->GetText(), u"276"_s);
    // PRIL8 takes its document number from box 7 and keeps the DKD number on the goods item; PRIL6
    // uses the DKD number for the document and box 7 on the item.
    EXPECT_EQ(doc.GetDocBook()->DocNumber->GetText().left(8), u"10130010"_s);
    EXPECT_EQ(doc.GetDocBook()->BlankNo->GetText(), u"7654321"_s);
    EXPECT_EQ(doc.GetDocBook()->DocPost->Code()->GetText(), u"10216100"_s);
    // The first five digits of box 7. In PRIL6 this field receives the office of box 29, which
    // PRIL8 puts into the post of the document book.
    EXPECT_EQ(doc.GetCustSender()->CustSend->Code()->GetText(), u"10130"_s);
    TPril8Addition* item = p8Item(doc, 1);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->ProcCode->GetText(), u"1000000"_s);
    EXPECT_EQ(item->DkdNo->GetText(), u"10005000/010311/0000099"_s);
    EXPECT_EQ(item->VidTranspT->Code()->GetText(), u"30"_s);
    EXPECT_EQ(item->TransNumsT->GetText(), u"А123ВС, прицеп ВВ7788"_s);
    EXPECT_EQ(item->ContNumbers->GetText(), u"CONT7"_s);
    EXPECT_EQ(item->Custom_Out->Code()->GetText(), u"10130"_s);
    EXPECT_EQ(item->G35_GTD->GetText(), u"1500"_s);
    EXPECT_EQ(item->G45->GetText(), u"300.5"_s);
    EXPECT_EQ(item->N_TTN->GetText(), u"CMR 15"_s);
    // The date in the row is the 31st of February, so the field stays empty while the number
    // beside it is still taken.
    EXPECT_EQ(item->D_TTN->GetText(), u""_s);
    // Comes from the first line of box D. The rule that fills this field from the item's office
    // would have given 10130.
    EXPECT_EQ(item->CUSTOM_LNP->GetText(), u"10005020"_s);
    // A conversion empties the return number, whereas ClearItem keeps it, as
    // Pril8KeepsItsPreviousDocuments shows.
    EXPECT_EQ(item->N_RETURN->GetText(), u""_s);
    EXPECT_EQ(item->ShipName->GetText(), u""_s);
}

TEST_F(RegistersTest, Pril6SavedAndLoadedBack) {
    // This register is not saved; its nodes tell the support code which columns the archive tables
    // need.
    TPril6Internal model(63);
    ASSERT_TRUE(registertest::makeRegisterArchive(dir, module, model, 63));
    {
        TPril6Internal doc;
        doc.NBlank->SetText(u"7654321"_s);
        doc.FIOOffice->SetText(u"Должностное лицо"_s);
        doc.tzSclad->LicNum->SetText(u"10001/1"_s);
        doc.tzGR_Volume->SetText(u"82"_s);
        doc.GetOkdt()->LNPNumber->SetText(u"ЛНП-7"_s);
        p6Item(doc, 1)->DeliveCode->SetText(u"8703"_s);
        // Stored as 0 and expected as 1 after loading, so the load sets this value itself and does
        // not trust the table.
        p6Item(doc, 1)->N_Receiver->SetText(u"0"_s);
        p6Item(doc, 1)->PrevDocType->SetText(u"1"_s);
        ASSERT_EQ(doc.SaveDocument(module.GetWorkAreas(), -1), 1);
    }
    TPril6Internal back;
    back.LoadDocument(&module, 0, false);
    EXPECT_EQ(back.GetState(), dsIdle);
    EXPECT_EQ(back.NBlank->GetText(), u"7654321"_s);
    EXPECT_EQ(back.FIOOffice->GetText(), u"Должностное лицо"_s);
    EXPECT_EQ(back.tzSclad->LicNum->GetText(), u"10001/1"_s);
    EXPECT_EQ(back.tzGR_Volume->GetText(), u"82"_s);
    // Stops here if the item is missing, because the checks below read from it.
    ASSERT_EQ(back.ItemCount(), 1);
    TPril6Addition* item = p6Item(back, 1);
    EXPECT_EQ(item->DeliveCode->GetText(), u"8703"_s);
    EXPECT_EQ(item->LNPNumber->GetText(), u"ЛНП-7"_s);  // the delivery control's, never stored
    EXPECT_EQ(item->N_Receiver->GetText(), u"1"_s);
    // The time was not set before saving, so the load has to fill an empty one.
    EXPECT_FALSE(item->RegTime->GetText().isEmpty());
    // The state follows the previous document type 1 that was loaded: the field has to be opened
    // by the load as it is by an edit.
    EXPECT_EQ(item->PrevDocGreenL->GetState(), fsEditable);
    // The search looks through the header first and then through the current goods item, and gives
    // the model's own nodes.
    EXPECT_EQ(back.FindHeaderValue(u"TC_VOLUME"_s, 3), back.tzGR_Volume);
    EXPECT_EQ(back.FindHeaderValue(u"G33_DELIV"_s, 3), item->DeliveCode);  // then the current item
    // Without a header work area nothing is written.
    back.SaveHeader(TWorkAreaSet{});
    EXPECT_EQ(back.GetState(), dsIdle);
}

TEST_F(RegistersTest, Pril8KeepsItsPreviousDocuments) {
    TPril8Internal model;
    ASSERT_TRUE(registertest::makeRegisterArchive(dir, module, model, 70));
    {
        TPril8Internal doc;
        doc.DestCountry->Code()->SetText(u"276"_s);
        TPril8Addition* item = p8Item(doc, 1);
        item->N_TTN->SetText(u"CMR 15"_s);
        item->Custom_Out->Code()->SetTextDirect(u"10005"_s);
        item->N_RETURN->SetText(u"R1"_s);
        // A new table already offers row 1 for entry, so no row is created here.
        TBackDataItem* row = item->BDC_OUT->DataItem(1);
        row->SetPairs({u"TPREVIOUS=09"_s, u"NPREVIOUS=10005/1"_s});
        // Called after the pairs are in, so the table hears of the change with the row complete.
        row->RowChanged();
        ASSERT_EQ(doc.SaveDocument(module.GetWorkAreas(), -1), 1);
    }
    TPril8Internal back;
    back.LoadDocument(&module, 0, false);
    EXPECT_EQ(back.DestCountry->Code()->GetText(), u"276"_s);
    TPril8Addition* item = p8Item(back, 1);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->N_TTN->GetText(), u"CMR 15"_s);
    // At least one row and not exactly one, so a further empty row for entry would not disturb the
    // test.
    ASSERT_GE(item->BDC_OUT->RowCount(), 1);
    EXPECT_EQ(item->BDC_OUT->DataItem(1)->GetField(u"NPREVIOUS"_s), u"10005/1"_s);
    // The back sheet's row carries the note and the office too.
    TLTable* rows = module.Table(3);
    // Table 3 is the back sheet, the only one of the archive tables here built with the row
    // columns. Its first record is the previous document saved above.
    rows->GoTop();
    EXPECT_EQ(rows->GetTrimText(u"G442"_s), u"CMR 15"_s);
    EXPECT_EQ(rows->GetTrimText(u"CUSTOM_OUT"_s), u"10005"_s);
    // Clearing keeps the return.
    item->ClearItem();
    EXPECT_EQ(item->N_RETURN->GetText(), u"R1"_s);
    EXPECT_EQ(item->N_TTN->GetText(), u""_s);
    EXPECT_EQ(item->BDC_OUT->DataItem(1)->IsEmptyRow(), true);
}

}  // namespace

namespace {

// The working tables of a kind: empty copies of the archive tables of the folder (memo files with them),
// and the index catalogue the working copy asks (without entries).
void makeWorkingCopies(const treetest::TempDir& dir, TArcDocument& doc, int kind) {
    // Table t of a kind has its name at the place kind plus t less 1, so for kind 70 the third
    // table is at 72. Places without a working table or without an archive name are passed over.
    for (int t = 1; t <= 7; ++t) {
        TLTable* working = doc.ArchivModule()->Table(t);
        const QString archive = ArchiveSlotName(kind + t - 1);
        if (!working || archive.isEmpty())
            continue;
        // The module gives a name in its own form; the copy needs the real path.
        const QString target = RealPath(working->GetNormalName());
        // The memo file has the name of its table with the last four characters replaced by .FPT.
        // A table without memo fields has no such file, which is why existence is checked.
        // QFile::copy does not overwrite an existing target.
        for (const auto& [from, to] : {std::pair{archive, target}, std::pair{archive.left(archive.size() - 4) + u".FPT"_s,
                                                                            target.left(target.size() - 4) + u".FPT"_s}})
            if (QFile::exists(QString::fromStdString(dir.file(from.toStdString().c_str()))))
                QFile::copy(QString::fromStdString(dir.file(from.toStdString().c_str())), to);
    }
    xbase::Table::create(dir.file("INDEXES.DBF"),
                         {{"DBNAME", 'C', 12, 0},
                          {"TAGNAME", 'C', 10, 0},
                          {"INDEXP", 'C', 60, 0},
                          {"INDFOR", 'C', 60, 0},
                          {"INDUNIQUE", 'L', 1, 0},
                          {"TRANSLATE", 'L', 1, 0}},
                         xbase::TableKind::Fox);
    // Opened for exclusive use while the tag on the table name is built, then closed so that the
    // working copy can open the catalogue itself.
    sx_Use(dir.file("INDEXES.DBF"), "MAKEIDX", xbase::kOpenExclusive, xbase::kDriverCdx);
    sx_IndexTag({}, "DBNAME", "DBNAME", 0, false, {});
    sx_Close();
}

TEST_F(RegistersTest, Pril8OpenedWithItsWorkingCopyKeepsThePreviousDocuments) {
    TPril8Internal model;
    ASSERT_TRUE(registertest::makeRegisterArchive(dir, module, model, 70));
    // Has to come before the save: the copies are taken while the archive is still empty, so rows
    // found in them later were put there by the load.
    makeWorkingCopies(dir, model, 70);
    {
        TPril8Internal doc;
        TBackDataItem* row = p8Item(doc, 1)->BDC_OUT->DataItem(1);
        row->SetPairs({u"TPREVIOUS=09"_s, u"NPREVIOUS=10005/1"_s});
        row->RowChanged();
        ASSERT_EQ(doc.SaveDocument(module.GetWorkAreas(), -1), 1);
    }
    // Puts the header table on the saved record before the register is opened from it.
    module.Table(1)->GoTop();
    TPril8Internal window;
    // The last argument asks for the working copy; the other tests pass false and read the archive
    // alone.
    window.LoadDocument(&module, 0, true);
    ASSERT_GE(p8Item(window, 1)->BDC_OUT->RowCount(), 1);
    // The table comes from the register's own module, not from the fixture's, so the rows counted
    // below are those of the working copy.
    TLTable* rows = window.ArchivModule()->Table(3);
    ASSERT_NE(rows, nullptr);
    ASSERT_EQ(rows->OpenWithRetry(), orDone);
    int count = 0;
    // Walks the table record by record, since the row must be in the file itself and not just in
    // the item's table in memory.
    for (rows->GoTop(); !rows->Eof(); rows->Skip(1))
        ++count;
    // Closed by hand because the test opened it, and the fixture closes only its own module.
    rows->Close();
    EXPECT_GE(count, 1);
}

}  // namespace
