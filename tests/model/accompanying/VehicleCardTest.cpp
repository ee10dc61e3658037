// The vehicle card: a card from one vehicle row of a cargo declaration, the set of cards of a declaration,
// the round trip through its archive table, the copy and the make picker.
#include "model/accompanying/VehicleCard.h"

#include "../declaration/GoodsTestSupport.h"
#include "../transit/RegisterArchiveSupport.h"
#include "core/base/ArchList.h"
#include "model/boxes/BackTransport.h"
#include "model/boxes/Country.h"
#include "model/boxes/GoodData.h"
#include "model/boxes/GoodsDescription.h"
#include "model/boxes/Rejim.h"
#include "model/declaration/DclMainInternal.h"
#include "model/declaration/FirmLabel.h"
#include "model/declaration/InfoLine.h"
#include "model/documents/DocumentFactory.h"
#include "model/tree/NdValue.h"
#include "model/tree/SpravValue.h"
#include "model/tree/Value.h"
#include "platform/xbase/dbf/Table.h"
#include "support/ArchiveModuleTags.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Appends one row built from KEY=value pairs to the item's car table. The row goes in at
// RowCount() + 1, so rows keep the order of the calls and the first car added to an empty table is
// DataItem(1).
void cardAddCar(TAdditionList& item, const QStringList& pairs) {
    TBack31Car* rows = item.CarBackSide();
    auto* row = static_cast<TBackDataItem*>(rows->CreateRow());
    row->SetPairs(pairs);
    rows->PutRow(rows->RowCount() + 1, row);
}

class VehicleCardTest : public goodstest::GoodsTest {
  protected:
    void SetUp() override {
        goodstest::GoodsTest::SetUp();
        settings();
        makeReference("OKSMT", {{"KOD", "KOD"}, {"NAME", "NAME"}});
        MyGlobal().Insertion.CopySilently = true;
        RegisterAccompanyingDocumentModels();
        // The makes a make code is looked up in.
        treetest::makeTable(dir.file("MRK_CAR.DBF"),
                            {{"KODMRK", 'C', 3, 0}, {"NAMEMRKCAR", 'C', 30, 0}, {"DATBEG", 'D', 8, 0},
                             {"DATEND", 'D', 8, 0}},
                            {{u"  7"_s, u"VW"_s, u"20000101"_s, QString()}});
        // sx_IndexTag and sx_Close name no table and act on the selected work area, so the NAME
        // tag has to be added before the area is closed.
        treetest::openTable(dir.file("MRK_CAR.DBF"), "KOD", "KODMRK");
        sx_IndexTag({}, "NAME", "NAMEMRKCAR", 0, false, {});
        sx_Close();
        // A save writes organisations into these books, so they must be there before the round
        // trip saves its card.
        registertest::makeSaveBooks(dir);
    }
    void TearDown() override {
        // The maker and the browser are hooks shared by the whole process. The picker test's
        // browser holds a reference to a local variable, so it must not outlive that test. The
        // module's tables are closed before the base class tears down.
        SetDocumentKindMaker(42, {});
        SetSpravBrowser({});
        module.CloseAll();
        goodstest::GoodsTest::TearDown();
    }
    // Gives the declaration the values a card takes over. Only goods item 1 is filled, so items a
    // test needs beyond it must be inserted and filled by the test itself.
    void fillDeclaration(TDclMainInternal& declaration, bool import) {
        const TDocStateScope loading(declaration, dsLoading, dsIdle);
        declaration.tzGR01->RType()->SetText(import ? u"ИМ"_s : u"ЭК"_s);
        declaration.ArchNumber()->SetText(u"17"_s);
        declaration.tzGR07->SetText(u"10130010/150311/000123"_s);
        declaration.tzGR15->Code()->SetTextDirect(u"276"_s);
        declaration.tzGR15->NameValue()->SetTextDirect(u"ГЕРМАНИЯ"_s);
        for (TFirmLabel* firm : {declaration.tzGR08, declaration.tzGR02}) {
            // The two firms get different names, so the owner's name on a card shows which box it
            // came from: box 8 on import, box 2 on export.
            firm->Name->SetText(firm == declaration.tzGR08 ? u"Получатель"_s : u"Отправитель"_s);
            // The number is written only where the firm has such a value. The first test then
            // checks that it does not reach the card's owner.
            if (firm->LicN)
                firm->LicN->SetText(u"ЛИЦ-1"_s);
        }
        TAdditionList& item = *static_cast<TAdditionList*>(declaration.Item(1));
        item.Description()->FirmName()->SetText(u"Фольксваген АГ"_s);
        item.Country34()->Code()->SetTextDirect(u"276"_s);
        item.Net()->SetText(u"1400"_s);
        item.Good()->Code()->SetText(u"8703231940"_s);
    }

    // Kept in the fixture, not in the test, so that TearDown closes its tables even when a failed
    // ASSERT leaves the test early.
    TArchivModule module;
};

TEST_F(VehicleCardTest, CardFromAVehicleRow) {
    // Without KODMRK the make falls back to code 990 and takes the model, Golf, as its name. A
    // KODMRK of " 7 " becomes "  7", three characters with the digit at the right, which is how
    // MRK_CAR stores it. A YEAR that is no number gives 0.
    const struct {
        const char* what;
        QStringList pairs;
        bool import;
        QString makeCode;
        QString makeName;
        int year;
        QString owner;
    } cases[] = {
        {"no make", {u"ID=WVW1"_s, u"MODEL=Golf"_s, u"YEAR=2010"_s}, true, u"990"_s, u"Golf"_s, 2010, u"Получатель"_s},
        {"one-character make",
         {u"ID=WVW2"_s, u"MODEL=Passat"_s, u"KODMRK= 7 "_s, u"NAMEMRKCAR=VW"_s, u"YEAR=год"_s},
         false,
         u"  7"_s,
         u"VW"_s,
         0,
         u"Отправитель"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TDclMainInternal declaration;
        fillDeclaration(declaration, c.import);
        TAdditionList& item = *static_cast<TAdditionList*>(declaration.Item(1));
        // The shared pairs are added behind the case's own, so pairs[0] stays the ID pair; the
        // check below cuts off its first three characters, "ID=".
        cardAddCar(item, c.pairs + QStringList{u"NDV=D1"_s, u"NKUZ=K1"_s, u"NSH=S1"_s, u"OBEM=1600"_s,
                                               u"PROBEG=120000"_s, u"NUD=У-1"_s});
        TKaTRInternal card;
        // Two counters tell apart the two ways LoadBackRow writes: a value written directly leaves
        // its OnChange silent, a value set through its setter calls it. The handlers must be in
        // place before the load.
        int told = 0;
        for (TValue* value : {card.IdTSData->IdTS, card.IdTSData->NomDv, card.OtherTS->UdostVvoza})
            value->OnChange = [&told](TValue*) { ++told; };
        int set = 0;
        for (TValue* value : {static_cast<TValue*>(card.IdTSData->ProducerCod), card.OtherTS->Nom_Tov})
            value->OnChange = [&set](TValue*) { ++set; };
        // The final 1 is the goods item's number, which the card keeps in Nom_Tov.
        card.LoadBackRow(*item.CarBackSide()->DataItem(1), declaration, 1);
        EXPECT_EQ(told, 0);  // written directly
        EXPECT_EQ(set, 2);   // through the setters
        EXPECT_EQ(card.ArchNumber()->GetText(), u"17"_s);
        EXPECT_EQ(card.IdTSData->IdTS->GetText(), c.pairs[0].mid(3));
        EXPECT_EQ(card.IdTSData->MarkaTS->Code()->GetText(), c.makeCode);
        EXPECT_EQ(card.IdTSData->MarkaTS->NameValue()->GetText(), c.makeName);
        EXPECT_EQ(card.IdTSData->ProducerCod->GetAsInteger(), c.year);
        EXPECT_EQ(card.IdTSData->NomDv->GetText(), u"D1"_s);
        EXPECT_EQ(card.IdTSData->NomKuz->GetText(), u"K1"_s);
        EXPECT_EQ(card.IdTSData->NomShas->GetText(), u"S1"_s);
        EXPECT_EQ(card.IdTSData->RabOb->GetText(), u"1600"_s);
        EXPECT_EQ(card.IdTSData->StrVyv->Code()->GetText(), u"276"_s);
        // The maker and the weight come from the goods item, not from the vehicle row: its
        // FirmName and its net weight of 1400.
        EXPECT_EQ(card.IdTSData->MakeOrgan->Name->GetText(), u"Фольксваген АГ"_s);
        EXPECT_EQ(card.IdTSData->MaxWeightKG->GetAsFloat(), 1400);
        EXPECT_EQ(card.WResurs->GetText(), u"120000"_s);
        EXPECT_EQ(card.OtherTS->GTD->GetText(), u"10130010/150311/000123"_s);
        EXPECT_EQ(card.OtherTS->UdostVvoza->GetText(), u"У-1"_s);
        EXPECT_EQ(card.OtherTS->Nom_Tov->GetText(), u"1"_s);
        EXPECT_EQ(card.OtherTS->Kod_Tov->GetText(), u"8703231940"_s);
        EXPECT_EQ(card.OwnerTS->Name->GetText(), c.owner);
        // Both firms of the declaration carried ЛИЦ-1 where they have this value, so an empty text
        // shows that the owner is not copied whole.
        if (card.OwnerTS->LicN) {
            EXPECT_EQ(card.OwnerTS->LicN->GetText(), u""_s);
        }
        EXPECT_EQ(card.OwnFirm(), card.OwnerTS);
    }
}

TEST_F(VehicleCardTest, FiveCardsFromTwoItemsInItemAndRowOrder) {
    TDclMainInternal declaration;
    // Both items must exist before rows are added, since the loop below reaches Item(2).
    declaration.InsertItem(0, 2);
    fillDeclaration(declaration, true);
    // Item 1 gets three rows and item 2 gets two. The identifier is made of item and row, so the
    // second item's first row is VIN21 and a card in the wrong place shows at once.
    for (int i = 1; i <= 2; ++i)
        for (int r = 1; r <= (i == 1 ? 3 : 2); ++r)
            cardAddCar(*static_cast<TAdditionList*>(declaration.Item(i)), {u"ID=VIN%1%2"_s.arg(i).arg(r)});
    const std::unique_ptr<TArcDocSet> cards = BuildVehicleCards(declaration);
    // A wrong count has to stop the test here, because the loop asks for documents 1 to 5.
    ASSERT_EQ(cards->DocumentCount(), 5);
    const QStringList expected{u"VIN11"_s, u"VIN12"_s, u"VIN13"_s, u"VIN21"_s, u"VIN22"_s};
    // Documents count from 1 and the expected list from 0, hence n - 1. Cards 1 to 3 belong to
    // item 1, cards 4 and 5 to item 2.
    for (int n = 1; n <= 5; ++n) {
        auto* card = dynamic_cast<TKaTRInternal*>(cards->Document(n));
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(card->IdTSData->IdTS->GetText(), expected[n - 1]);
        EXPECT_EQ(card->OtherTS->Nom_Tov->GetAsInteger(), n <= 3 ? 1 : 2);
        EXPECT_EQ(card->TypeValue()->GetText(), u"1"_s);
    }
}

// The stages build on each other: a table is made from the model's own field names, a card is
// saved into it and loaded as "back", and "back" then serves both the copy and the picker.
TEST_F(VehicleCardTest, SavedLoadedCopiedAndTheMakePicker) {
    {
        TKaTRInternal model;
        std::vector<xbase::FieldSpec> fields{{"FKOD_ARC", 'C', 6, 0}, {"FNOM_P", 'C', 6, 0}, {"FMESTO", 'C', 4, 0},
                                             {"FSTATUS", 'C', 16, 0}, {"FKOD_OKP", 'C', 10, 0}, {"FSLKT", 'C', 2, 0},
                                             {"FDATEOP", 'C', 10, 0}, {"FTIMEOP", 'C', 8, 0}};
        // Walks the tree depth first. It is a std::function captured by reference because a lambda
        // cannot call itself by its own name. The root's own field is not looked at, only those of
        // its descendants.
        std::function<void(const TGraphParent*)> collect = [&](const TGraphParent* node) {
            for (int i = 0; i < node->ChildCount(); ++i) {
                const TGraphParent* child = node->Child(i);
                if (const auto* value = dynamic_cast<const TGraphMain*>(child)) {
                    const QString name = value->StoredFieldName().toUpper();
                    // Several values may store under one name, and the fixed fields above are in
                    // the list already; a second column of the same name must not be made.
                    const bool known = std::any_of(fields.begin(), fields.end(),
                                                   [&](const xbase::FieldSpec& f) { return f.name == name.toStdString(); });
                    // A DBF field name holds at most 10 characters, so longer names are passed
                    // over, as are empty ones and those that begin with an underscore or a digit.
                    if (!name.isEmpty() && !name.startsWith(u'_') && name.size() <= 10 && !name[0].isDigit() &&
                        !known)
                        fields.push_back({name.toStdString(), 'C', 40, 0});
                }
                collect(child);
            }
        };
        collect(&model);
        xbase::Table::create(dir.file(ArchiveSlotName(42).toStdString().c_str()), fields, xbase::TableKind::Fox);
    }
    // From here the order matters: the table file exists, then the module is bound to kind 42 and
    // opened, and only then is there a work area to select for the KODARC tag.
    testsupport::addModuleTags(dir.path(), 42);
    module.SetArchive(WorkDir, 42, anArchive);
    ASSERT_TRUE(module.OpenAll());
    sx_Select(module.Table(1)->WorkArea());
    sx_IndexTag({}, "KODARC", "FNOM_P", 0, false, {});
    sx_SetOrder(sx_TagArea("KODARC"));
    {
        // The card lives only in this block, so what is read back below has to come from the
        // table.
        TKaTRInternal card;
        const QStringList texts{u"WVW1"_s, u"Golf"_s};
        card.IdTSData->IdTS->SetText(texts[0]);
        card.IdTSData->ModelTS->SetText(texts[1]);
        card.IdTSData->NumPlace->SetText(u"5"_s);
        card.IdTSData->MoshDvKV->SetText(u"77"_s);
        card.IdTSData->EmptyWeight->SetText(u"1100"_s);
        card.IdTSData->MarkaTS->Code()->SetTextDirect(u"  7"_s);
        card.IdTSData->MakeOrgan->Name->SetText(u"Фольксваген АГ"_s);
        card.NumKPer->SetText(u"КП-1"_s);
        card.MaxSpeed->SetText(u"200"_s);
        card.ConfirmTS->Company->SetText(u"ГИБДД"_s);
        card.OwnerTS->Name->SetText(u"Владелец"_s);
        card.OtherTS->NumberPTS->SetText(u"ПТС-1"_s);
        card.OtherTS->Nom_Tov->SetText(u"2"_s);
        card.Zajavl->Number->SetText(u"З-1"_s);
        // The table is empty before this save. Everything below reads the saved record, so a
        // failure ends the test.
        ASSERT_EQ(card.SaveDocument(module.GetWorkAreas(), -1), 1);
    }
    // LoadDocument is given no archive number, so the table must stand on the record first; it is
    // the only one.
    module.Table(1)->GoTop();
    TKaTRInternal back;
    EXPECT_EQ(back.LoadDocument(&module, 0, false), 1);  // stored 0: type 1
    EXPECT_EQ(back.GetState(), dsIdle);
    EXPECT_EQ(back.IdTSData->IdTS->GetText(), u"WVW1"_s);
    EXPECT_EQ(back.IdTSData->ModelTS->GetText(), u"Golf"_s);
    EXPECT_EQ(back.IdTSData->NumPlace->GetText(), u"5"_s);
    EXPECT_EQ(back.IdTSData->MoshDvKV->GetText(), u"77"_s);
    EXPECT_EQ(back.IdTSData->EmptyWeight->GetText(), u"1100"_s);
    // Trimmed, so the padding around the code is not part of the check.
    EXPECT_EQ(back.IdTSData->MarkaTS->Code()->GetText().trimmed(), u"7"_s);
    EXPECT_EQ(back.IdTSData->MakeOrgan->Name->GetText(), u"Фольксваген АГ"_s);
    EXPECT_EQ(back.NumKPer->GetText(), u"КП-1"_s);
    EXPECT_EQ(back.MaxSpeed->GetText(), u"200"_s);
    EXPECT_EQ(back.ConfirmTS->Company->GetText(), u"ГИБДД"_s);
    EXPECT_EQ(back.OwnerTS->Name->GetText(), u"Владелец"_s);
    EXPECT_EQ(back.OtherTS->NumberPTS->GetText(), u"ПТС-1"_s);
    EXPECT_EQ(back.OtherTS->Nom_Tov->GetText(), u"2"_s);
    EXPECT_EQ(back.Zajavl->Number->GetText(), u"З-1"_s);
    EXPECT_EQ(back.tzFNOMP()->GetAsInteger(), 1);
    // Compares pointers: the lookup by name must return the card's own value, not another one with
    // an equal text.
    EXPECT_EQ(back.FindHeaderValue(u"NUMPTS"_s, 3), back.OtherTS->NumberPTS);

    TKaTRInternal copy;
    copy.Assign(&back);
    EXPECT_EQ(copy.IdTSData->IdTS->GetText(), u"WVW1"_s);
    EXPECT_EQ(copy.OwnerTS->Name->GetText(), u"Владелец"_s);
    EXPECT_EQ(copy.tzFNOMP()->GetAsInteger(), 1);
    // The set holds no work areas, so there is no table to write to, and the copy must still end
    // up idle.
    copy.SaveHeader(TWorkAreaSet{});
    EXPECT_EQ(copy.GetState(), dsIdle);

    TSpravRequest asked;
    // Takes the place of the browser: it keeps the request for the checks below and answers with a
    // default choice, so Choose needs no user.
    SetSpravBrowser([&asked](const TSpravRequest& request) {
        asked = request;
        return TSpravChoice{};
    });
    back.IdTSData->MarkaTS->Choose();
    EXPECT_TRUE(asked.TablePath.endsWith(u"MRK_CAR.DBF"_s));
    EXPECT_EQ(asked.Caption, u"Марки транспортных средств"_s);
    EXPECT_EQ(asked.KeyField, u"KODMRK"_s);
    // Offers only makes in force today. The VW row passes, with a start of 01.01.2000 and an empty
    // end date.
    EXPECT_EQ(asked.ExtraFilter, u"DATBEG <= Date() .and. (EMPTY(DATEND) .or. (DATEND >= Date()) )"_s);
    ASSERT_EQ(asked.ExtraColumns.size(), 3);
    EXPECT_EQ(asked.ExtraColumns[2].Field, u"NAMEMRKRUS"_s);
    EXPECT_EQ(asked.ExtraColumns[1].Width, 20);
}

}  // namespace
