// The main declaration built from a customs value declaration and from register documents: the header
// boxes each source gives and the archive numbers the finished conversion drops.
#include "model/declaration/DclMainInternal.h"

#include "FirmLabelTestSupport.h"
#include "GoodsTestSupport.h"
#include "core/base/CommonErrors.h"
#include "model/boxes/BackTransport.h"
#include "model/boxes/Custom.h"
#include "model/boxes/GoodData.h"
#include "model/boxes/GoodsDescription.h"
#include "model/boxes/Rejim.h"
#include "model/boxes/Uslov.h"
#include "model/declaration/Carrier.h"
#include "model/declaration/ConversionSources.h"
#include "model/declaration/FirmLabel.h"
#include "model/declaration/GtdRegistr.h"
#include "model/declaration/InfoDoc.h"
#include "model/declaration/InfoLine.h"
#include "model/documents/AmountValue.h"
#include "model/documents/Valute.h"
#include "model/tree/SpravValue.h"
#include "platform/xbase/dbf/Table.h"

#include <gtest/gtest.h>

namespace {

using namespace Qt::Literals::StringLiterals;

// The K and N suffixes derive two further names from the given one, so CargoVal and ItemVal can
// sit in the same document under different names. Only the code is filled, and the tests compare
// currencies by it.
TValute* makeCurrency(const QString& name, TGraphParent* parent, const QString& code) {
    auto* currency = new TValute(name, parent, {QString(), name + u'K', name + u'N', QString(), QString()}, 6);
    currency->Code()->SetText(code);
    return currency;
}

// Only the firm's name is filled, since the checks tell sender, receiver and declarant apart by
// that text alone.
TFirmLabel* makeFirm(const QString& name, TGraphParent* parent, const QString& firmName) {
    auto* firm = new TFirmLabel(name, parent, firmtest::box2(), 1);
    firm->Name->SetText(firmName);
    return firm;
}

// A goods line of a register document.
class RegisterGoodsLine : public TArcAddition, public TConvertSourceItem {
  public:
    // The line has two bases: TArcAddition makes it an item of the document, and
    // TConvertSourceItem is the interface a conversion reads it through. RegisterCurrentGoods
    // crosses from the first to the second.
    explicit RegisterGoodsLine(TArcDocument* doc) : TArcAddition(doc, u"RegisterGoodsLine"_s) {}
    QString CommodityCode() const override { return u"8703211090"_s; }
    QString GrossWeight() const override { return u"1500"_s; }
    QString ContainerNumbers() const override { return u"CONT7"_s; }
};

// A register document of kind 63, 56 or 49 as its model hands it to the declaration.
class RegisterDoc : public TArcDocument, public TRegisterSource {
  public:
    // The boxes are made before the goods line. InsertItem runs in the constructor body, where a
    // virtual call to CreateItem already reaches this class's version; Item(1) must be a
    // RegisterGoodsLine for RegisterCurrentGoods to find its source interface.
    explicit RegisterDoc(uint8_t kind) : TArcDocument(kind, u"RegisterDoc"_s) {
        sender = makeFirm(u"Sender"_s, this, u"Отправитель"_s);
        receiver = makeFirm(u"Receiver"_s, this, u"Получатель"_s);
        cargoCurrency = makeCurrency(u"CargoVal"_s, this, u"840"_s);
        itemCurrency = makeCurrency(u"ItemVal"_s, this, u"978"_s);
        InsertItem(0, 1);
    }
    TArcAddition* CreateItem() override { return new RegisterGoodsLine(this); }
    bool IsImport() override { return true; }
    bool IsExport() override { return false; }
    bool IsTransit() override { return true; }

    QString RegisterRegimeType() const override { return u"ИМ"_s; }
    QString RegisterDocNumber() const override { return u"10000000/010124/0000001"_s; }
    // The four dates this class returns and the 04.01.2024 set in the test all differ, so a box
    // filled from the wrong getter, or overwritten in the wrong order, fails its check.
    QString RegisterDocDate() const override { return u"01.01.2024"_s; }
    TFirmLabel* RegisterSender() const override { return sender; }
    TFirmLabel* RegisterReceiver() const override { return receiver; }
    QString RegisterOfficeDate() const override { return u"05.01.2024"_s; }
    QString RegisterGoodsCount() const override { return u"1"_s; }
    QString RegisterPackages() const override { return u"12"_s; }
    // The cargo's currency is 840 and the goods item's is 978, so box 22 shows which of the two
    // was written last.
    const TValute* RegisterCargoCurrency() const override { return cargoCurrency; }
    QString RegisterTotalCost() const override { return u"5000"_s; }
    QString RegisterTransportKind() const override { return u"30"_s; }
    QString RegisterTransportNumbers() const override { return u"A123BC"_s; }
    QString RegisterDocumentNumbers() const override { return u"CMR 77"_s; }
    QString RegisterRegistrationDate() const override { return u"06.01.2024"_s; }
    const TValute* RegisterItemCurrency() const override { return itemCurrency; }
    QString RegisterFirstDateLine() const override { return u"03.01.2024"_s; }
    const TConvertSourceItem* RegisterCurrentGoods() const override {
        return dynamic_cast<const TConvertSourceItem*>(CurrentItem() ? CurrentItem() : Item(1));
    }

    TFirmLabel* sender;
    TFirmLabel* receiver;
    TValute* cargoCurrency;
    TValute* itemCurrency;
};

// A customs value declaration of kind 21 or 28 with the given fill-rules code.
class ValueDeclDoc : public TArcDocument, public TValueDeclSource {
  public:
    // The fill-rules code alone decides the direction: 1 makes the source an export, and other
    // values make it an import. The constructor fills every pointer that the getters below hand
    // out unchecked.
    ValueDeclDoc(uint8_t kind, int fillRules) : TArcDocument(kind, u"ValueDeclDoc"_s), rules(fillRules) {
        sender = makeFirm(u"Sender"_s, this, u"Продавец"_s);
        receiver = makeFirm(u"Receiver"_s, this, u"Покупатель"_s);
        declarant = makeFirm(u"Declarant"_s, this, u"Декларант"_s);
        terms = new TUslov(u"Terms"_s, this, {u"U1"_s, u"U2"_s, u"U3"_s, u"U4"_s, u"U5"_s});
        terms->CodeAlf()->SetText(u"FCA"_s);
        // The registration box takes a list of names; the loop builds fifteen distinct ones, G0 to
        // G14.
        QStringList registration;
        for (int i = 0; i < 15; ++i)
            registration << u"G%1"_s.arg(i);
        declaration = new TGtdRegistr(u"Registration"_s, this, registration);
        declaration->Date->SetText(u"07.02.2024"_s);
        sheetCurrency = makeCurrency(u"SheetVal"_s, this, u"978"_s);
        for (size_t i = 0; i < costs.size(); ++i) {
            costs[i] = new TLineSumma(u"Cost%1"_s.arg(i), this, {{}, u"C%1"_s.arg(i), u"C%1V"_s.arg(i), {}, {}, {}},
                                      6, 0);
            // Indexes 0 to 3 get the amounts 10, 20, 30 and 40, so each target box reveals which
            // source amount reached it.
            costs[i]->SummaVal()->SetText(QString::number(int(i + 1) * 10));
        }
        const TDocStateScope loading(*this, dsLoading, dsIdle);  // an idle change would stamp them anew
        DateValue()->SetText(u"02.02.2024"_s);
        TimeValue()->SetText(u"10:30"_s);
        PlaceValue()->SetText(u"7"_s);
    }
    bool IsImport() override { return rules != 1; }
    bool IsExport() override { return rules == 1; }
    bool IsTransit() override { return false; }

    int ValueDeclFillRules() const override { return rules; }
    TFirmLabel* ValueDeclSender() const override { return sender; }
    TFirmLabel* ValueDeclReceiver() const override { return receiver; }
    TFirmLabel* ValueDeclDeclarant() const override { return declarant; }
    TUslov* ValueDeclDeliveryTerms() const override { return terms; }
    TGtdRegistr* ValueDeclRegistration() const override { return declaration; }
    QString ValueDeclGoodsCount() const override { return u"3"_s; }
    const TValute* ValueDeclSheetCurrency() const override { return sheetCurrency; }
    // The range is checked by at(): an index outside 0 to 3 throws, and so does a negative one,
    // because the cast to size_t turns it into a huge number.
    TLineSumma* ValueDeclCostAmount(int index) const override { return costs.at(size_t(index)); }

    int rules;
    TFirmLabel* sender;
    TFirmLabel* receiver;
    TFirmLabel* declarant;
    TUslov* terms;
    TGtdRegistr* declaration;
    TValute* sheetCurrency;
    std::array<TLineSumma*, 4> costs{};
};

// Adds to the shared goods fixture the reference tables the conversions look codes up in. The
// working tables are left to the one test that runs the whole conversion.
class DeclarationConversionsTest : public goodstest::GoodsTest {
  protected:
    void SetUp() override {
        goodstest::GoodsTest::SetUp();
        settings();
        makeReference("OKSMT", {{"KOD", "KOD"}, {"NAME", "NAME"}});
        // The transport kinds of boxes 25 and 26.
        const std::string transport = dir.file("TRANSP.DBF");
        treetest::makeTable(transport, {{"KOD", 'C', 2, 0}, {"NAME", 'C', 30, 0}}, {{u"30"_s, u"Авто"_s}});
        // sx_Use makes another work area current, so the present one is remembered here and
        // selected again after the table is closed. Otherwise the set-up would leave a different
        // area selected for whatever runs next.
        const int before = sx_WorkArea({});
        // The table is held exclusively while tag KOD is built on the KOD field, then closed so
        // that the code under test can open it for itself.
        sx_Use(transport, "MAKETRANSP", xbase::kOpenExclusive, xbase::kDriverCdx);
        sx_SetTranslate(true);
        sx_IndexTag({}, "KOD", "KOD", 0, false, {});
        sx_Close();
        sx_Select(before);
    }
    // The working tables the conversion empties first.
    void makeWorkingTables() {
        // Each table gets a single six-character column and no rows. Only the test that goes
        // through ConvertFrom calls this; the tests that call a ConvertFromKind method directly do
        // without these tables.
        for (const char* name :
             {"USEROSN.DBF", "USERTOV.DBF", "USERBACK.DBF", "USERG47.DBF", "USERGB.DBF", "USERGPL.DBF"})
            xbase::Table::create(dir.file(name), {{"FKOD_ARC", 'C', 6, 0}}, xbase::TableKind::Fox);
    }
    // Goods items are numbered from 1. The cast is unchecked and relies on a main declaration
    // holding TAdditionList items.
    static TAdditionList* first(TDclMainInternal& doc) { return static_cast<TAdditionList*>(doc.Item(1)); }
};

// Each case starts from a declaration with leftovers in it (archive numbers 15, an amount of 99, a
// mark in tzGR47Double), so the test proves both what the conversion writes and what it clears.
TEST_F(DeclarationConversionsTest, FromAValueDeclaration_TheDirectionByItsFillRulesAndItsBlocks) {
    struct Case {
        int rules;
        QString type, code, slkt;
    };
    // Code 1 is the export case, with regime ЭК 10 and type 1. Codes 2 and 0 both come out as
    // import, with regime ИМ 40 and type 8, because the source calls itself an export for code 1
    // alone.
    for (const Case& c : {Case{1, u"ЭК"_s, u"10"_s, u"1"_s}, Case{2, u"ИМ"_s, u"40"_s, u"8"_s},
                          Case{0, u"ИМ"_s, u"40"_s, u"8"_s}}) {
        SCOPED_TRACE(c.rules);
        ValueDeclDoc source(21, c.rules);
        TDclMainInternal doc;
        doc.ArchNumber()->SetText(u"15"_s);
        doc.KeyValue()->SetText(u"15"_s);
        // Slot 4 has no counterpart among the source's four amounts, so this 99 can only disappear
        // if the conversion clears the box.
        doc.AmountBoxes[4]->SummaVal()->SetText(u"99"_s);
        doc.tzGR47Double->SetText(u"1"_s);
        TConvertRequest request;
        request.Source = &source;
        // ConvertFromKind21 is called directly here, so the test sets the converting state itself.
        // The scope is declared after the declaration and therefore ends before it, returning it
        // to idle while it still exists.
        const TDocStateScope converting(doc, dsConverting, dsIdle);
        doc.ConvertFromKind21(request);
        EXPECT_EQ(doc.tzGR01->RType()->GetText(), c.type);
        EXPECT_EQ(doc.tzGR01->RCode()->GetText(), c.code);
        EXPECT_EQ(doc.TypeValue()->GetText(), c.slkt);
        EXPECT_EQ(doc.ArchNumber()->GetAsInteger(), 0);
        EXPECT_EQ(doc.KeyValue()->GetAsInteger(), 0);
        EXPECT_EQ(doc.tzGR02->Name->GetText(), u"Продавец"_s);
        EXPECT_EQ(doc.tzGR08->Name->GetText(), u"Покупатель"_s);
        EXPECT_EQ(doc.tzGR14->Name->GetText(), u"Декларант"_s);
        EXPECT_EQ(doc.tzGR05->GetText(), u"3"_s);
        EXPECT_EQ(doc.tzGR22a->Code()->GetText(), u"978"_s);
        EXPECT_EQ(doc.tzGR20->CodeAlf()->GetText(), u"FCA"_s);
        EXPECT_EQ(doc.tzGR54->Date->GetText(), u"07.02.2024"_s);
        // tzGRS17A, tzGRS17B, tzGRS17C, tzGRS20 from the source's four amounts in this order.
        EXPECT_EQ(doc.AmountBoxes[0]->SummaVal()->GetText(), u"10"_s);
        // The array is not in the order of the source: source amounts 0, 1, 2 and 3, that is 10,
        // 20, 30 and 40, land in slots 0, 3, 1 and 2.
        EXPECT_EQ(doc.AmountBoxes[3]->SummaVal()->GetText(), u"20"_s);
        EXPECT_EQ(doc.AmountBoxes[1]->SummaVal()->GetText(), u"30"_s);
        EXPECT_EQ(doc.AmountBoxes[2]->SummaVal()->GetText(), u"40"_s);
        EXPECT_TRUE(doc.AmountBoxes[4]->SummaVal()->GetText().isEmpty());
        EXPECT_TRUE(doc.tzGR47Double->GetText().isEmpty());
        // Date, time and place must be the source's own values, not ones stamped during the
        // conversion.
        EXPECT_EQ(doc.DateValue()->GetText(), u"02.02.2024"_s);
        EXPECT_EQ(doc.TimeValue()->GetText(), u"10:30"_s);
        EXPECT_EQ(doc.PlaceValue()->GetText(), u"7"_s);
    }
}

// The three kinds go through separate methods but must fill the same boxes with the same values,
// so one set of checks serves them all.
TEST_F(DeclarationConversionsTest, FromRegisterDocuments_TheTransitPartThenTheReceiverAndDates) {
    for (uint8_t kind : {uint8_t(63), uint8_t(56), uint8_t(49)}) {
        SCOPED_TRACE(int(kind));
        RegisterDoc source(kind);
        {
            // The inner block ends the loading state before the conversion starts, so the source
            // is idle again when it is read.
            const TDocStateScope loading(source, dsLoading, dsIdle);
            source.DateValue()->SetText(u"04.01.2024"_s);
            source.TimeValue()->SetText(u"09:15"_s);
        }
        TDclMainInternal doc;
        doc.ArchNumber()->SetText(u"15"_s);
        TConvertRequest request;
        request.Source = &source;
        const TDocStateScope converting(doc, dsConverting, dsIdle);
        if (kind == 63)
            doc.ConvertFromKind63(request);
        else if (kind == 56)
            doc.ConvertFromKind56(request);
        else
            doc.ConvertFromKind49(request);
        EXPECT_EQ(doc.DateValue()->GetText(), u"04.01.2024"_s);
        EXPECT_EQ(doc.TimeValue()->GetText(), u"09:15"_s);
        // Called directly, these conversions leave the archive number blank. The 0 that a finished
        // conversion shows is written later, as the last test of this file checks.
        EXPECT_TRUE(doc.ArchNumber()->GetText().trimmed().isEmpty());
        EXPECT_EQ(doc.tzGR01->RType()->GetText(), u"ИМ"_s);
        EXPECT_EQ(doc.tzGR53->DocNumber->GetText(), u"10000000/010124/0000001"_s);
        // The office date comes last and stays.
        EXPECT_EQ(doc.tzGR53->DocDate->GetText(), u"05.01.2024"_s);
        EXPECT_EQ(doc.tzGR02->Name->GetText(), u"Отправитель"_s);
        EXPECT_EQ(doc.tzGR05->GetText(), u"1"_s);
        EXPECT_EQ(doc.tzGR06->GetText(), u"12"_s);
        EXPECT_EQ(doc.tzGR22b->GetText(), u"5000"_s);
        EXPECT_EQ(doc.tzGR26->Code()->GetText(), u"30"_s);
        EXPECT_EQ(doc.tzGR18->Descript->GetText(), u"A123BC"_s);
        // Document numbers and container numbers go to goods item 1, not to the header. The
        // container number is read from the source's goods line, so this also exercises
        // RegisterCurrentGoods.
        EXPECT_EQ(first(doc)->Docs44()->Line1->FullStr->GetText(), u"CMR 77"_s);
        EXPECT_EQ(first(doc)->Description()->ContNumbers()->GetText(), u"CONT7"_s);
        EXPECT_EQ(doc.tzGR08->Name->GetText(), u"Получатель"_s);
        EXPECT_EQ(doc.tzGR54->Date->GetText(), u"06.01.2024"_s);
        // The goods item's currency replaces the cargo's.
        EXPECT_EQ(doc.tzGR22a->Code()->GetText(), u"978"_s);
        EXPECT_EQ(doc.tzGR50->DateDost->GetText(), u"03.01.2024"_s);
    }
}

// Through the whole conversion: the goods convert themselves and kind 0 ends without archive numbers.
TEST_F(DeclarationConversionsTest, AfterTheConversionKind0HoldsNoArchiveNumbers) {
    makeWorkingTables();
    RegisterDoc source(63);
    // The source carries number 17 in both places, so a plain copy of its numbers into the new
    // declaration would be caught by the checks for 0.
    source.ArchNumber()->SetText(u"17"_s);
    source.KeyValue()->SetText(u"17"_s);
    TDclMainInternal doc;
    // The test sets no state of its own here: ConvertFrom has to enter the converting state and
    // leave it again, which the final check for dsIdle confirms.
    doc.ConvertFrom(TConvertRequest{&source, nullptr, {}});
    EXPECT_EQ(doc.ArchNumber()->GetText(), u"0"_s);
    EXPECT_EQ(doc.KeyValue()->GetText(), u"0"_s);
    // The commodity code is checked in this test alone, because the goods items' own conversion
    // runs as part of ConvertFrom and not in the methods for single kinds.
    EXPECT_EQ(first(doc)->Good()->Code()->GetText(), u"8703211090"_s);
    EXPECT_EQ(doc.tzGR08->Name->GetText(), u"Получатель"_s);
    EXPECT_EQ(doc.GetState(), dsIdle);
}

}  // namespace
