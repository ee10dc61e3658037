// A cargo declaration built from a register of kind 63 saved into its archive tables and loaded back:
// the register answers as the declaration's register source, its goods items as the goods the
// declaration's items convert from.
#include "model/transit/Pril6Internal.h"

#include "../declaration/GoodsTestSupport.h"
#include "RegisterArchiveSupport.h"
#include "model/boxes/BackTransport.h"
#include "model/boxes/Custom.h"
#include "model/boxes/GoodData.h"
#include "model/boxes/GoodsDescription.h"
#include "model/boxes/Rejim.h"
#include "model/boxes/Units.h"
#include "model/declaration/Carrier.h"
#include "model/declaration/DclMainInternal.h"
#include "model/declaration/FirmLabel.h"
#include "model/declaration/GtdRegistr.h"
#include "model/declaration/InfoDoc.h"
#include "model/declaration/InfoLine.h"
#include "model/documents/Valute.h"
#include "model/transit/DKDParts.h"
#include "model/transit/DocBook.h"
#include "model/tree/SpravValue.h"
#include "model/tree/Value.h"
#include "platform/xbase/dbf/Table.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Gives the part of a goods item common to the registers. Where the test needs the currency or the
// date lines it casts to TPril6Addition instead. The cast is unchecked, so item n has to exist.
TPrilAddition* declSourceItem(const TPrilInternal& doc, int n) {
    return static_cast<TPrilAddition*>(doc.Item(n));
}

// Adds to the goods fixture the reference tables the conversion looks codes up in and the module
// that holds the archive of the register.
class PrilToDeclarationTest : public goodstest::GoodsTest {
  protected:
    void SetUp() override {
        // The base comes first, since the calls below rely on the folder and helpers it provides.
        goodstest::GoodsTest::SetUp();
        settings();
        makeReference("OKSMT", {{"KOD", "KOD"}, {"NAME", "NAME"}});
        // The transport kinds box 26 looks its code up in.
        treetest::makeTable(dir.file("TRANSP.DBF"), {{"KOD", 'C', 2, 0}, {"NAME", 'C', 30, 0}},
                            {{u"30"_s, u"Авто"_s}});
        // Opened by its KOD key and closed at once; the table is left on disk without an open work
        // area.
        treetest::openTable(dir.file("TRANSP.DBF"), "KOD", "KOD");
        sx_Close();
    }
    void TearDown() override {
        // The module lets go of its tables before the base fixture takes its own environment down.
        module.CloseAll();
        goodstest::GoodsTest::TearDown();
    }
    // The declaration's working tables, which its conversion empties first.
    void makeDeclarationTables() {
        // The tables get a key column and no rows, which is enough for a conversion that starts by
        // emptying them.
        for (const char* name :
             {"USEROSN.DBF", "USERTOV.DBF", "USERBACK.DBF", "USERG47.DBF", "USERGB.DBF", "USERGPL.DBF"})
            xbase::Table::create(dir.file(name), {{"FKOD_ARC", 'C', 6, 0}}, xbase::TableKind::Fox);
    }

    TArchivModule module;
};

TEST_F(PrilToDeclarationTest, ASavedRegisterOfKind63BecomesACargoDeclaration) {
    // The archive has to be open before the save, which writes through the work areas of this
    // module.
    ASSERT_TRUE(registertest::makeKind63Archive(dir, module));
    makeDeclarationTables();
    {
        TPril6Internal doc(63);
        doc.InsertItem(0, 2);
        // The currencies while idle, so that they are looked up.
        doc.GetCargo()->Valute->Code()->SetText(u"840"_s);
        // Item 1 is made current because the declaration takes its currency from the current goods
        // item.
        doc.SetCurrentItem(1);
        // Differs from the 840 of the cargo, so the check of box 22 tells which of the two
        // currencies is used.
        static_cast<TPril6Addition*>(doc.Item(1))->Val->Code()->SetText(u"978"_s);
        // From here to the end of the block the register counts as loading, so rules that work on
        // an idle register, such as the sheet count, do not change the values being set. The scope
        // ends before the register is destroyed.
        const TDocStateScope loading(doc, dsLoading, dsIdle);
        // The dates differ by their day so that a mix-up shows: 01 is the registration, 04 the
        // document, 05 the delivery date of the customs offices part, 06 the customs mark and 07
        // the first date line of item 1.
        doc.DateValue()->SetText(u"04.01.2024"_s);
        doc.TimeValue()->SetText(u"09:15"_s);
        TDocBook* book = doc.GetDocBook();
        book->DocType->SetText(u"ИМ"_s);
        book->DocNumber->SetText(u"10000000/010124/0000001"_s);
        book->DocDate->SetText(u"01.01.2024"_s);
        doc.GetSender()->Name->SetText(u"Отправитель"_s);
        doc.Receiver->Name->SetText(u"Получатель"_s);
        doc.GetCustSender()->DateDost->SetText(u"05.01.2024"_s);
        TCargo* cargo = doc.GetCargo();
        cargo->tzGR06->SetText(u"12"_s);
        cargo->TotalCost->SetText(u"5000"_s);
        cargo->VidTransp->SetText(u"30"_s);
        cargo->ContNumbers->SetText(u"CONT7"_s);
        doc.DKDCommon->CustomData->OformDate->SetText(u"06.01.2024"_s);
        static_cast<TPril6Addition*>(doc.Item(1))->Dates->SetLineText(0, u"07.01.2024"_s);
        TPrilAddition* one = declSourceItem(doc, 1);
        one->GoodCode->SetText(u"8703231940"_s);
        one->GoodName->SetText(u"Легковой автомобиль"_s);
        one->Weight->SetText(u"1500"_s);
        one->AddEdIzm->Code()->SetText(u"796"_s);
        one->AddEdIzm->Amount()->SetText(u"1"_s);
        TPrilAddition* two = declSourceItem(doc, 2);
        // Item 2 gets a code and a weight but no container number of its own; the declaration's
        // second item must still show the one from the cargo.
        two->GoodCode->SetText(u"8704101000"_s);
        two->Weight->SetText(u"9000"_s);
        ASSERT_EQ(doc.SaveDocument(module.GetWorkAreas(), -1), 1);
    }
    // A second object, so that what the declaration receives has passed through the tables.
    TPril6Internal source(63);
    source.LoadDocument(&module, 0, false);
    // Stops the test if an item was lost, because the checks of the second declaration item depend
    // on it.
    ASSERT_EQ(source.ItemCount(), 2);
    {
        // Kind 63 keeps the transport and document numbers in memory only.
        const TDocStateScope editing(source, dsLoading, dsIdle);
        // The transport numbers are expected in box 18 and the document numbers in the first
        // document line of goods item 1. The block ends before the conversion, so the source is
        // idle again when it is read.
        source.GetCargo()->TransNumbers->SetText(u"A123BC"_s);
        source.GetCargo()->DocNumbers->SetText(u"CMR 77"_s);
    }

    TDclMainInternal declaration;
    // The request holds a pointer to the source, which therefore has to live until the conversion
    // returns.
    declaration.ConvertFrom(TConvertRequest{&source, nullptr, {}});
    EXPECT_EQ(declaration.GetState(), dsIdle);

    EXPECT_EQ(declaration.DateValue()->GetText(), u"04.01.2024"_s);
    EXPECT_EQ(declaration.TimeValue()->GetText(), u"09:15"_s);
    // The register was saved under number 1, but the declaration made from it has not been
    // archived, so its own number is 0.
    EXPECT_EQ(declaration.ArchNumber()->GetText(), u"0"_s);
    EXPECT_EQ(declaration.tzGR01->RType()->GetText(), u"ИМ"_s);
    EXPECT_EQ(declaration.tzGR53->DocNumber->GetText(), u"10000000/010124/0000001"_s);
    // The delivery date of the customs offices and dates part replaces the registration date.
    EXPECT_EQ(declaration.tzGR53->DocDate->GetText(), u"05.01.2024"_s);
    EXPECT_EQ(declaration.tzGR02->Name->GetText(), u"Отправитель"_s);
    EXPECT_EQ(declaration.tzGR08->Name->GetText(), u"Получатель"_s);
    // The goods count follows from the two items of the source; the test does not set it in the
    // register.
    EXPECT_EQ(declaration.tzGR05->GetText(), u"2"_s);
    EXPECT_EQ(declaration.tzGR06->GetText(), u"12"_s);
    // The current goods item's currency and first date line.
    EXPECT_EQ(declaration.tzGR22a->Code()->GetText(), u"978"_s);
    EXPECT_EQ(declaration.tzGR22b->GetText(), u"5000"_s);
    EXPECT_EQ(declaration.tzGR26->Code()->GetText(), u"30"_s);
    EXPECT_EQ(declaration.tzGR18->Descript->GetText(), u"A123BC"_s);
    EXPECT_EQ(declaration.tzGR54->Date->GetText(), u"06.01.2024"_s);
    EXPECT_EQ(declaration.tzGR50->DateDost->GetText(), u"07.01.2024"_s);

    ASSERT_EQ(declaration.ItemCount(), 2);
    auto* first = static_cast<TAdditionList*>(declaration.Item(1));
    // The document numbers belong to the whole cargo in the register and come out on the first
    // goods item of the declaration.
    EXPECT_EQ(first->Docs44()->Line1->FullStr->GetText(), u"CMR 77"_s);
    EXPECT_EQ(first->Description()->ContNumbers()->GetText(), u"CONT7"_s);
    EXPECT_EQ(first->Good()->Code()->GetText(), u"8703231940"_s);
    EXPECT_EQ(first->Gross()->GetText(), u"1500"_s);
    // Compared without surrounding blanks, so padding of the description line does not matter.
    EXPECT_EQ(first->Description()->OldLine(1)->GetText().trimmed(), u"Легковой автомобиль"_s);
    EXPECT_EQ(first->Description()->AddEdIzm()->Code()->GetText(), u"796"_s);
    auto* second = static_cast<TAdditionList*>(declaration.Item(2));
    EXPECT_EQ(second->Good()->Code()->GetText(), u"8704101000"_s);
    EXPECT_EQ(second->Gross()->GetText(), u"9000"_s);
    // The same text as on item 1: the register has one container box for the cargo, and both items
    // receive it.
    EXPECT_EQ(second->Description()->ContNumbers()->GetText(), u"CONT7"_s);
}

}  // namespace
