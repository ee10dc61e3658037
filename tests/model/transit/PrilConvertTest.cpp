// The register document built from a cargo declaration: the sheets, consignee and consignor, the
// registration, customs and cargo parts from the declaration's boxes and its current goods item, the
// goods items from the declaration's goods, the letters of the box 53 number taken without touching the
// declaration, and the sources that have no conversion.
#include "model/transit/PrilInternal.h"

#include "../declaration/GoodsTestSupport.h"
#include "RegisterArchiveSupport.h"
#include "core/base/CommonErrors.h"
#include "model/boxes/Back44Table.h"
#include "model/boxes/BackTransport.h"
#include "model/boxes/Country.h"
#include "model/boxes/Custom.h"
#include "model/boxes/GoodData.h"
#include "model/boxes/GoodsDescription.h"
#include "model/boxes/RefBoxes.h"
#include "model/boxes/Rejim.h"
#include "model/boxes/Units.h"
#include "model/declaration/DclMainInternal.h"
#include "model/declaration/FirmLabel.h"
#include "model/declaration/InfoDoc.h"
#include "model/declaration/InfoLine.h"
#include "model/documents/Valute.h"
#include "model/transit/DKDParts.h"
#include "model/transit/DocBook.h"
#include "model/tree/MemoValue.h"
#include "model/tree/SpravValue.h"
#include "platform/xbase/dbf/Table.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// A register that shows the box 53 number its conversion went on with.
class ConvRegister : public TPrilInternal {
  public:
    explicit ConvRegister(uint8_t kind = 63) : TPrilInternal(kind) {}
    // Makes the protected result readable: the box 53 number after its letters were split off,
    // which the declaration itself does not show.
    QString cutNumber() const { return ConvertedBox53Number(); }
    // The cast is unchecked and relies on the register's goods items being TPrilAddition. Items
    // count from 1.
    TPrilAddition* item(int n) const { return static_cast<TPrilAddition*>(Item(n)); }
};

TAdditionList* convGoods(TDclMainInternal& declaration, int n) {
    // The cast is unchecked, so this is meant for goods items of a declaration, whose type is
    // TAdditionList.
    return static_cast<TAdditionList*>(declaration.Item(n));
}

// A box 44 back-side row of the given pairs.
void convAddBack44Row(TAdditionList& item, const QStringList& pairs) {
    // The row comes from the table itself, so it has the type that table expects; putting it at
    // the count plus one appends it.
    auto* row = static_cast<TBackDataItem*>(item.Back44()->CreateRow());
    row->SetPairs(pairs);
    item.Back44()->PutRow(item.Back44()->RowCount() + 1, row);
}

class PrilConvertTest : public goodstest::GoodsTest {
  protected:
    void SetUp() override {
        goodstest::GoodsTest::SetUp();
        settings();
        makeReference("OKSMT", {{"KOD", "KOD"}, {"NAME", "NAME"}});
    }
    // The register's working tables, which the conversion empties first.
    static void convert(TPrilInternal& doc, TArcDocument& source) {
        // This calls the conversion step directly, without ConvertFrom around it, so the
        // converting state has to be set here. The scope puts the document back to idle at the
        // end. Tests that go through ConvertFrom make the working tables first.
        const TDocStateScope converting(doc, dsConverting, dsIdle);
        doc.ConvertFromKind0(TConvertRequest{&source, nullptr, {}});
    }
};

TEST_F(PrilConvertTest, TheWholeRegisterFromACargoDeclaration) {
    TDclMainInternal declaration;
    // The setting is global, and without it the conversion would stop to ask.
    MyGlobal().Insertion.CopySilently = true;  // no question about box 44
    // Adds a second goods item, so the register has to end up with two.
    declaration.InsertItem(0, 2);
    // The currencies while idle, so that their rates are looked up.
    declaration.tzGR22a->Code()->SetText(u"978"_s);
    declaration.tzGR12VAL->Code()->SetText(u"840"_s);
    {
        // The boxes are filled in the loading state, in which setting a value does not start the
        // lookups and other reactions of an edit. The scope ends with the block, so the
        // declaration is idle again before it is converted.
        const TDocStateScope loading(declaration, dsLoading, dsIdle);
        declaration.tzGR01->RType()->SetText(u"ЭК"_s);
        declaration.ArchNumber()->SetText(u"17"_s);
        declaration.DateValue()->SetText(u"04.01.2024"_s);
        declaration.TimeValue()->SetText(u"09:15"_s);
        declaration.tzGR03->No->SetText(u"1"_s);
        declaration.tzGR03->Total->SetText(u"3"_s);
        declaration.tzGR08->Name->SetText(u"Получатель"_s);
        declaration.tzGR08->Country->NameValue()->SetTextDirect(u"ГЕРМАНИЯ"_s);
        declaration.tzGR08->City->SetText(u"Берлин"_s);
        declaration.tzGR08->Adress->SetText(u"Линден 1"_s);
        declaration.tzGR02->Name->SetText(u"Отправитель"_s);
        declaration.tzGR02->City->SetText(u"Москва"_s);
        declaration.tzGR02->Adress->SetText(u"Тверская 1"_s);
        // Two letters followed by digits: the conversion is to split this into AB and 12345.
        declaration.tzGR53->DocNumber->SetText(u"AB12345"_s);
        declaration.tzGR53->DocDate->SetText(u"05.01.2024"_s);
        declaration.NBlank->SetText(u"7654321"_s);
        declaration.tzGR05->SetText(u"2"_s);
        declaration.tzGR06->SetText(u"12"_s);
        declaration.tzGR12->SetText(u"100"_s);
        declaration.tzGR26->Code()->SetTextDirect(u"30"_s);  // no transport book looked up
        declaration.tzGR18->Descript->SetText(u"A123BC"_s);

        TAdditionList& first = *convGoods(declaration, 1);
        first.Good()->Code()->SetText(u"8703231940"_s);
        // The name is spread over two lines with stray spaces, and must come out as one text with
        // a single space between the words.
        first.Description()->OldLine(1)->SetText(u" Легковой "_s);
        first.Description()->OldLine(2)->SetText(u"автомобиль"_s);
        first.Description()->AddEdIzm()->Code()->SetText(u"796"_s);
        first.Description()->AddEdIzm()->Amount()->SetText(u"1"_s);
        first.Description()->PlacesAmount()->SetText(u"1"_s);
        first.Description()->ContNumbers()->SetText(u"CONT7"_s);
        first.Gross()->SetText(u"1500"_s);
        first.Net()->SetText(u"1400"_s);
        // This row on the first goods item becomes the register's transport document, its number
        // and date joined into CMR 15 ОТ 15.01.2024.
        convAddBack44Row(first, {u"G4401=2"_s, u"G442=CMR 15"_s, u"G443=15.01.2024"_s});

        TAdditionList& second = *convGoods(declaration, 2);
        second.Good()->Code()->SetText(u"8704101000"_s);
        // The second name has a line break and a run of three spaces; each must become a single
        // space.
        second.Description()->GoodDesc()->SetText(u"грузовой\r\nавтомобиль   б/у"_s);
        second.Gross()->SetText(u"9000"_s);
    }
    // The cargo part takes its transport document and container from the current goods item, so
    // the first one, which has them, is made current. The conversion must also come back to it.
    declaration.SetCurrentItem(1);

    ConvRegister doc;
    registertest::makeWorkingTables(doc);
    {
        // The register is filled beforehand with values the declaration does not supply. They must
        // be gone afterwards, which shows that the conversion clears old contents and does not
        // merely write over some of them.
        const TDocStateScope loading(doc, dsLoading, dsIdle);
        doc.KeyValue()->SetText(u"5"_s);
        doc.GetDocBook()->DocListGreen->SetText(u"3"_s);
        doc.GetCustSender()->CustSend->Code()->SetTextDirect(u"10216100"_s);
        doc.GetCustSender()->InPlomb->SetText(u"2"_s);
        doc.GetOkdt()->Number->SetText(u"44"_s);
        doc.GetOkdt()->NBDeliv->SetText(u"45"_s);
        doc.GetCargo()->VidDost->SetText(u"1"_s);
        doc.GetCargo()->TrailNumbers->SetText(u"TR1"_s);
        doc.DKDCommon->CustomData->TelexNumber->SetText(u"77"_s);
        doc.item(1)->Prim->SetText(u"примечание"_s);
    }
    doc.ConvertFrom(TConvertRequest{&declaration, nullptr, {}});
    // ConvertFrom sets and resets the state by itself, unlike the direct call in convert().
    EXPECT_EQ(doc.GetState(), dsIdle);

    EXPECT_EQ(doc.tzGR03->No->GetText(), u"1"_s);
    EXPECT_EQ(doc.tzGR03->Total->GetText(), u"3"_s);
    EXPECT_EQ(doc.Receiver->Name->GetText(), u"Получатель"_s);
    // The address is country, city and street joined by commas. The consignor has no country set,
    // so its address starts with the city and has no leading comma.
    EXPECT_EQ(doc.Receiver->Adress->GetText(), u"ГЕРМАНИЯ, Берлин, Линден 1"_s);
    EXPECT_EQ(doc.GetSender()->Name->GetText(), u"Отправитель"_s);
    EXPECT_EQ(doc.GetSender()->Adress->GetText(), u"Москва, Тверская 1"_s);
    EXPECT_EQ(doc.DateValue()->GetText(), u"04.01.2024"_s);
    EXPECT_EQ(doc.TimeValue()->GetText(), u"09:15"_s);
    // The register's own key is emptied, while the archive number is taken from the declaration.
    EXPECT_TRUE(doc.KeyValue()->GetText().trimmed().isEmpty());
    EXPECT_EQ(doc.ArchNumber()->GetText(), u"17"_s);

    TDocBook* book = doc.GetDocBook();
    EXPECT_EQ(book->DocType->GetText(), u"ЭК"_s);
    EXPECT_EQ(book->DocDate->GetText(), u"05.01.2024"_s);
    EXPECT_EQ(book->BlankNo->GetText(), u"7654321"_s);
    EXPECT_TRUE(book->DocListGreen->GetText().isEmpty());
    EXPECT_EQ(doc.cutNumber(), u"12345"_s);
    // The letters are split off a copy, so the declaration keeps its full number.
    EXPECT_EQ(declaration.tzGR53->DocNumber->GetText(), u"AB12345"_s);

    TCustSender* customs = doc.GetCustSender();
    EXPECT_TRUE(customs->CustSend->Code()->GetText().isEmpty());
    EXPECT_TRUE(customs->LNPCustom->Code()->GetText().isEmpty());
    EXPECT_TRUE(customs->InPlomb->GetText().isEmpty());
    EXPECT_TRUE(doc.GetOkdt()->Number->GetText().isEmpty());
    EXPECT_TRUE(doc.GetOkdt()->NBDeliv->GetText().isEmpty());

    TCargo* cargo = doc.GetCargo();
    // Box 5 first, then the goods count follows the items converted.
    EXPECT_EQ(cargo->tzGR05_Full->GetText(), u"2"_s);
    EXPECT_EQ(cargo->tzGR05_OUT->GetText(), u"2"_s);
    EXPECT_EQ(cargo->tzGR05->GetText(), u"2"_s);
    EXPECT_EQ(cargo->tzGR06->GetText(), u"12"_s);
    EXPECT_EQ(cargo->Valute->Code()->GetText(), u"978"_s);
    // 100 US dollars at 70.
    EXPECT_DOUBLE_EQ(cargo->TotalCost->GetAsFloat(), 7000);
    // The second cost is compared with the first and not with a literal, because the two must
    // agree whatever the rate.
    EXPECT_EQ(cargo->TotalCostGtd->GetText(), cargo->TotalCost->GetText());
    EXPECT_EQ(cargo->VidTransp->GetText(), u"30"_s);
    EXPECT_TRUE(cargo->VidDost->GetText().isEmpty());
    EXPECT_TRUE(cargo->TrailNumbers->GetText().isEmpty());
    EXPECT_EQ(cargo->DocNumbers->GetText(), u"CMR 15 ОТ 15.01.2024"_s);
    EXPECT_EQ(cargo->TransNumbers->GetText(), u"A123BC"_s);
    EXPECT_EQ(cargo->ContNumbers->GetText(), u"CONT7"_s);

    TCustomData* data = doc.DKDCommon->CustomData;
    EXPECT_TRUE(data->TelexNumber->GetText().isEmpty());
    // The letters removed from the box 53 number end up here.
    EXPECT_EQ(data->MDPLet->GetText(), u"AB"_s);
    EXPECT_EQ(data->NDocOut->GetText(), u"05.01.2024"_s);
    EXPECT_EQ(data->OformDate->GetText(), u"05.01.2024"_s);

    ASSERT_EQ(doc.ItemCount(), 2);
    EXPECT_EQ(doc.CurrentItemIndex(), 1);
    TPrilAddition* one = doc.item(1);
    EXPECT_EQ(one->GoodNumber->GetText(), u"1"_s);
    EXPECT_EQ(one->GoodCode->GetText(), u"8703231940"_s);
    // The text is trimmed before comparing, so a space left at either end by joining the
    // description lines does not matter.
    EXPECT_EQ(one->GoodName->GetText().trimmed(), u"Легковой автомобиль"_s);
    EXPECT_EQ(one->Weight->GetText(), u"1500"_s);
    EXPECT_EQ(one->Netto->GetText(), u"1400"_s);
    EXPECT_EQ(one->Mest->GetText(), u"1"_s);
    EXPECT_EQ(one->AddEdIzm->Code()->GetText(), u"796"_s);
    EXPECT_TRUE(one->Prim->GetText().isEmpty());
    TPrilAddition* two = doc.item(2);
    EXPECT_EQ(two->GoodNumber->GetText(), u"2"_s);
    // The goods number shown in the item and the item's position in the document must agree.
    EXPECT_EQ(two->Number(), 2);
    EXPECT_EQ(two->GoodCode->GetText(), u"8704101000"_s);
    EXPECT_EQ(two->GoodName->GetText(), u"грузовой автомобиль б/у"_s);
    EXPECT_EQ(two->Weight->GetText(), u"9000"_s);
    // The declaration is back on the goods item it was on.
    EXPECT_EQ(declaration.CurrentItemIndex(), 1);
}

TEST_F(PrilConvertTest, DocumentTypeByBox1AndTheLettersOfTheBox53Number) {
    // The type is ЭК for that regime in either letter case and ИМ for the others tried, ТР
    // included. Letters are split off only when the number starts with two of them: 1B2345 starts
    // with a digit, A12345 has one letter and Б is too short, so these three stay whole and give
    // no letters.
    const struct {
        QString regime, number, docType, letters, cut;
    } cases[] = {
        {u"ЭК"_s, u"AB12345"_s, u"ЭК"_s, u"AB"_s, u"12345"_s},
        {u"эк"_s, u"1B2345"_s, u"ЭК"_s, u""_s, u"1B2345"_s},
        {u"ИМ"_s, u"A12345"_s, u"ИМ"_s, u""_s, u"A12345"_s},
        {u"ТР"_s, u"Б"_s, u"ИМ"_s, u""_s, u"Б"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE((c.regime + u' ' + c.number).toStdString());
        TDclMainInternal declaration;
        {
            const TDocStateScope loading(declaration, dsLoading, dsIdle);
            declaration.tzGR01->RType()->SetText(c.regime);
            declaration.tzGR53->DocNumber->SetText(c.number);
        }
        ConvRegister doc;
        convert(doc, declaration);
        EXPECT_EQ(doc.GetDocBook()->DocType->GetText(), c.docType);
        EXPECT_EQ(doc.DKDCommon->CustomData->MDPLet->GetText(), c.letters);
        EXPECT_EQ(doc.cutNumber(), c.cut);
        EXPECT_EQ(declaration.tzGR53->DocNumber->GetText(), c.number);
    }
}

TEST_F(PrilConvertTest, TransportDocumentFromBox44RowLine2OrMemo) {
    const struct {
        QStringList row;  // a box 44 back-side row; none when empty
        QString line2;
        QStringList memo;
        QString expected;
    } cases[] = {
        {{u"G4401=2"_s, u"G4402=0"_s, u"G442=CMR 15"_s, u"G443=32.13.2024"_s}, u"CMR 16"_s, {}, u"CMR 15"_s},
        {{u"G4401=2"_s, u"G4402=1"_s, u"G442=CMR 15"_s}, u"CMR 16"_s, {}, u"CMR 16"_s},
        {{u"G4401=3"_s, u"G442=CMR 15"_s}, {}, {u"1. Контракт"_s, u"2. CMR 17"_s}, u"2. CMR 17"_s},
        {{}, {}, {u"1. Контракт"_s}, u""_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected.toStdString());
        TDclMainInternal declaration;
        {
            const TDocStateScope loading(declaration, dsLoading, dsIdle);
            TAdditionList& goods = *convGoods(declaration, 1);
            // An empty list means no row at all, which is not the same as adding a blank one.
            if (!c.row.isEmpty())
                convAddBack44Row(goods, c.row);
            goods.Docs44()->Line2->FullStr->SetText(c.line2);
            goods.Docs44()->FullMemo->AssignLines(c.memo);
        }
        ConvRegister doc;
        convert(doc, declaration);
        // Nothing suitable in any of the three sources gives an empty field, not an error.
        EXPECT_EQ(doc.GetCargo()->DocNumbers->GetText(), c.expected);
    }
}

TEST_F(PrilConvertTest, GoodsNameCutAt250ButForKind56AndBox12WithoutCurrency) {
    // At 300 characters the name is over the limit of 250, so a cut shows in its length.
    const QString longName = QString(300, u'Д');
    for (const uint8_t kind : {uint8_t(63), uint8_t(56)}) {
        SCOPED_TRACE(int(kind));
        TDclMainInternal declaration;
        {
            const TDocStateScope loading(declaration, dsLoading, dsIdle);
            convGoods(declaration, 1)->Description()->GoodDesc()->SetText(longName);
            declaration.tzGR12->SetText(u"250.5"_s);
        }
        ConvRegister doc(kind);
        convert(doc, declaration);
        const TConvertRequest request{&declaration, nullptr, {}};
        // The goods item is converted by a direct call for the declaration's first item, so the
        // name can be checked for both document kinds.
        doc.item(1)->ConvertItem(request, 1);
        EXPECT_EQ(doc.item(1)->GoodName->GetText().size(), kind == 56 ? 300 : 250);
        // A box 12 without a currency is taken as it stands.
        EXPECT_DOUBLE_EQ(doc.GetCargo()->TotalCost->GetAsFloat(), 250.5);
    }
}

TEST_F(PrilConvertTest, InspectionActAndOtherSourcesHaveNoConversion) {
    // Both sources are built from the same test class and differ in the kind number they are
    // given, so the refusal depends on the kind and not on the C++ type.
    goodstest::TestDeclaration inspection(189);
    goodstest::TestDeclaration notADeclaration(0);
    for (TArcDocument* source : std::initializer_list<TArcDocument*>{&inspection, &notADeclaration}) {
        SCOPED_TRACE(int(source->Kind()));
        ConvRegister doc;
        // The working tables are made although the conversion must fail, so a missing table cannot
        // be the cause of the exception.
        registertest::makeWorkingTables(doc);
        doc.Receiver->Name->SetText(u"Получатель"_s);
        EXPECT_THROW(doc.ConvertFrom(TConvertRequest{source, nullptr, {}}), EInvalidConversion);
        // The refusal comes before anything is cleared: the consignee typed in earlier is still
        // there.
        EXPECT_EQ(doc.Receiver->Name->GetText(), u"Получатель"_s);
        // The state must be idle again even though the call ended in an exception; a document left
        // converting would not react normally to later edits.
        EXPECT_EQ(doc.GetState(), dsIdle);
        // Converting a single goods item refuses these sources by itself, without relying on the
        // check made for the whole document.
        EXPECT_THROW(doc.item(1)->ConvertItem(TConvertRequest{source, nullptr, {}}, 1), EInvalidConversion);
    }
}

}  // namespace
