// The TIR carnets of kinds 56 and 49: the amounts of box 12, the type codes, the green sheet number of a
// kind 49 carnet in its goods items, the round trips through the archive tables, the conversion from a
// cargo declaration and the cargo declaration built from a carnet.
#include "model/declaration/Carrier.h"
#include "model/transit/TirInternal.h"

#include "../declaration/GoodsTestSupport.h"
#include "RegisterArchiveSupport.h"
#include "model/boxes/Custom.h"
#include "model/boxes/GoodData.h"
#include "model/boxes/Rejim.h"
#include "model/declaration/DclMainInternal.h"
#include "model/declaration/FirmLabel.h"
#include "model/declaration/Sclad.h"
#include "model/transit/DKDParts.h"
#include "model/transit/DocBook.h"
#include "model/tree/MemoValue.h"
#include "model/tree/Value.h"
#include "platform/xbase/dbf/Table.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Fixture for carnets that need reference tables, settings and an archive on disk; the goods
// fixture beneath it provides the directory.
class TirTest : public goodstest::GoodsTest {
  protected:
    void SetUp() override {
        goodstest::GoodsTest::SetUp();
        settings();
        makeReference("OKSMT", {{"KOD", "KOD"}, {"NAME", "NAME"}});
        makeReference("USERCUST", {{"CODE", "CODE"}, {"NAME", "UPPER(NAME)"}});
        MyGlobal().Insertion.CopySilently = true;
    }
    void TearDown() override {
        // The archive tables lie in the directory of the base fixture, so they are closed before
        // that fixture is torn down.
        module.CloseAll();
        goodstest::GoodsTest::TearDown();
    }

    TArchivModule module;
};

// The number is read from the start of the text up to the first character that cannot belong to
// it, so 1.2.3 stops at the second point and gives 1.2. Spaces in front are skipped, a minus sign
// counts, and a text without a leading number gives 0 instead of an error.
TEST(Tir, LeadingAmounts) {
    const struct {
        QString text;
        double amount;
    } cases[] = {{u"12abc"_s, 12}, {u"x"_s, 0}, {u" 12.5 "_s, 12.5}, {u""_s, 0}, {u"1.2.3"_s, 1.2}, {u"-4"_s, -4}};
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(LeadingAmount(c.text), c.amount) << c.text.toStdString();
}

TEST_F(TirTest, Box12EntriesAndAmounts) {
    const struct {
        const char* what;
        QStringList lines;  // lines 1 to 6, set in order while idle
        QList<bool> editable;  // lines 1 to 6
        QString total;
    } cases[] = {
        {"two entries, an old amount on the third", {u"A"_s, u"B"_s, u""_s, u"10"_s, u"5"_s, u"50"_s},
         {true, true, true, true, true, false}, u"15"_s},
        {"all three", {u"A"_s, u"B"_s, u"C"_s, u"12abc"_s, u"x"_s, u"0.5"_s}, {true, true, true, true, true, true},
         u"12.5"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TTirInternal doc;
        for (int i = 0; i < 6; ++i)
            doc.Gr12->SetLineText(i + 1, c.lines[i]);
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(doc.Gr12->Line(i + 1)->GetState(), c.editable[i] ? fsEditable : fsNotApplicable) << i + 1;
        EXPECT_EQ(doc.Gr12->GetLineText(0), c.total);
    }
    // Emptying the first entry disables its amount and drops it from the total.
    TTirInternal doc;
    for (const auto& [line, text] : {std::pair{1, u"A"_s}, std::pair{2, u"B"_s}, std::pair{4, u"10"_s},
                                     std::pair{5, u"5"_s}})
        doc.Gr12->SetLineText(line, text);
    EXPECT_EQ(doc.Gr12->GetLineText(0), u"15"_s);
    // The text 10 no longer counts once its entry is gone, so the total falls from 15 to 5.
    doc.Gr12->SetLineText(1, QString());
    EXPECT_EQ(doc.Gr12->Line(4)->GetState(), fsNotApplicable);
    EXPECT_EQ(doc.Gr12->GetLineText(0), u"5"_s);
    // Not while the document converts.
    {
        // Box 12 does not react to its entries in this state, and going back to idle does not make
        // up for it: the amount is still disabled after the scope has ended.
        const TDocStateScope converting(doc, dsConverting, dsIdle);
        doc.Gr12->SetLineText(1, u"A"_s);
    }
    EXPECT_EQ(doc.Gr12->Line(4)->GetState(), fsNotApplicable);
}

// The carnet keeps a stored code such as 1, 3 or 4, and turns to the direction when the code is 0
// or 5. The confirmation goes by the direction alone. ТР gives 3, ПР 4, ЭК 1 and other texts, the
// empty one included, 2. So code 4 with ИМ is 4 for the carnet and 2 for the confirmation.
TEST_F(TirTest, TypeCodes) {
    TTirInternal carnet;
    TTir6Internal confirmation;
    const struct {
        int stored;
        QString direction;
        int carnetCode;
        int confirmationCode;
    } cases[] = {{1, u"ТР"_s, 1, 3}, {4, u"ИМ"_s, 4, 2}, {0, u"ТР"_s, 3, 3}, {0, u"ПР"_s, 4, 4},
                 {5, u"ЭК"_s, 1, 1}, {0, u"XX"_s, 2, 2}, {3, u""_s, 3, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        SCOPED_TRACE(c.direction.toStdString());
        for (TTirInternal* doc : {static_cast<TTirInternal*>(&carnet), static_cast<TTirInternal*>(&confirmation)}) {
            doc->TypeValue()->SetText(QString::number(c.stored));
            doc->GetDocBook()->DocType->SetText(c.direction);
        }
        // Area 0 means that the code is worked out from the document's own values, not from a
        // record.
        EXPECT_EQ(carnet.TypeCodeOf(0), c.carnetCode);
        EXPECT_EQ(confirmation.TypeCodeOf(0), c.confirmationCode);
    }
    // From a record of a work area, the area selected before selected again.
    const std::string field = carnet.GetDocBook()->DocType->StoredFieldName().toStdString();
    // The column for the direction must bear the name under which the document stores it, so the
    // name is taken from the value itself. The record holds 0 and ТР, which comes to 3 for both
    // kinds.
    treetest::makeTable(dir.file("DIR.DBF"), {{"FSLKT", 'N', 2, 0}, {field.c_str(), 'C', 2, 0}}, {{u"0"_s, u"ТР"_s}});
    treetest::makeTable(dir.file("OTHER.DBF"), {{"X", 'C', 1, 0}}, {});
    const int16_t area = treetest::openTable(dir.file("DIR.DBF"));
    // Acts on the selected area, so it has to run before OTHER.DBF is opened and becomes the
    // selected one.
    sx_GoTop();
    const int16_t other = treetest::openTable(dir.file("OTHER.DBF"));
    EXPECT_EQ(carnet.TypeCodeOf(area), 3);
    // The confirmation's own direction is still empty from the last case and would give 2, so this
    // 3 comes from the record.
    EXPECT_EQ(confirmation.TypeCodeOf(area), 3);
    // TypeCodeOf has to select the given area to read it and must then put the caller's selection
    // back.
    EXPECT_EQ(sx_WorkArea({}), other);
}

TEST_F(TirTest, GreenSheetOfAKind49CarnetInEveryItem) {
    TTir6Internal doc;
    doc.InsertItem(0, 2);
    // Setting the number in the header passes it on to the items at once, with its leading zero.
    doc.GetDocBook()->DocListGreen->SetText(u"07"_s);
    for (int i = 1; i <= 2; ++i)
        EXPECT_EQ(static_cast<TTir6Addition*>(doc.Item(i))->GListNo->GetText(), u"07"_s);
    // Zero is not passed on, so the items keep the number they had.
    doc.GetDocBook()->DocListGreen->SetText(u"0"_s);
    EXPECT_EQ(static_cast<TTir6Addition*>(doc.Item(2))->GListNo->GetText(), u"07"_s);
    // Brings the header back to a real number, because a cleared item is filled again from it.
    doc.GetDocBook()->DocListGreen->SetText(u"07"_s);
    doc.Item(2)->ClearItem();
    // The refill writes the header's number without its leading zero, unlike the direct copy
    // above, which kept 07.
    EXPECT_EQ(static_cast<TTir6Addition*>(doc.Item(2))->GListNo->GetText(), u"7"_s);
}

TEST_F(TirTest, BothKindsSavedAndLoadedBack) {
    for (const int kind : {56, 49}) {
        SCOPED_TRACE(kind);
        // The archive of the previous kind is still open in the module and must be closed before
        // another is made.
        module.CloseAll();
        // Serves only to build the archive for its kind; the texts are set in a second document
        // and read back into a third.
        std::unique_ptr<TTirInternal> model(kind == 56 ? new TTirInternal(56) : new TTir6Internal());
        ASSERT_TRUE(registertest::makeRegisterArchive(dir, module, *model, kind));
        {
            std::unique_ptr<TTirInternal> doc(kind == 56 ? new TTirInternal(56) : new TTir6Internal());
            doc->FileNames->SetLineText(0, u"pigeon.txt"_s);
            doc->FileNames->SetLineText(1, u"gtk.txt"_s);
            doc->Dates->SetLineText(0, u"01.03.2020"_s);
            // This date and DateConfirm below share the field DATA_DOSTP. They are given different
            // values to show which of them ends up in the record.
            doc->Dates->SetLineText(2, u"02.02.2020"_s);
            doc->GetOkdt()->DateConfirm->SetText(u"01.01.2020"_s);
            doc->HolderIDN->SetText(u"RUS/123/45"_s);
            doc->Recver2->Name->SetText(u"Второй"_s);
            doc->Recver3->Inn->SetText(u"7701234567"_s);
            doc->Gr12->SetLineText(1, u"A"_s);
            doc->Gr12->SetLineText(4, u"10"_s);
            doc->Gr12->SetLineText(5, u"7"_s);
            doc->tzSclad->LicNum->SetText(u"10001/1"_s);
            // Both kinds of item share this base, which holds the file names and dates; the fields
            // of one kind only are reached through the casts below.
            auto* item = static_cast<TPril6Addition*>(doc->Item(1));
            item->FileNames->SetLineText(0, u"pigeon-item"_s);
            item->FileNames->SetLineText(3, u"prescribe"_s);
            item->Dates->SetLineText(0, u"03.03.2020"_s);
            item->Dates->SetLineText(4, u"04.04.2020"_s);
            if (auto* tir = dynamic_cast<TTirAddition*>(item)) {
                tir->DocDost->SetText(u"Д-1"_s);
                tir->WListNo->SetText(u"3"_s);
                tir->tzG442REGNU->SetText(u"REG-1"_s);
            } else {
                static_cast<TTir6Addition*>(item)->GListNo->SetText(u"5"_s);
            }
            ASSERT_EQ(doc->SaveDocument(module.GetWorkAreas(), -1), 1);
        }
        module.Table(1)->GoTop();
        // The later of the two bindings of DATA_DOSTP is written last.
        EXPECT_EQ(module.Table(1)->GetTrimText(u"DATA_DOSTP"_s), u"02.02.2020"_s);
        // A fresh document, so whatever it holds after loading can only have come from the tables.
        std::unique_ptr<TTirInternal> back(kind == 56 ? new TTirInternal(56) : new TTir6Internal());
        back->LoadDocument(&module, 0, false);
        EXPECT_EQ(back->GetState(), dsIdle);
        EXPECT_EQ(back->FileNames->GetLineText(1), u"gtk.txt"_s);
        EXPECT_EQ(back->Dates->GetLineText(0), u"01.03.2020"_s);
        EXPECT_EQ(back->Dates->GetLineText(2), u"02.02.2020"_s);
        EXPECT_EQ(back->HolderIDN->GetText(), u"RUS/123/45"_s);
        EXPECT_EQ(back->Recver2->Name->GetText(), u"Второй"_s);
        EXPECT_EQ(back->Recver3->Inn->GetText(), u"7701234567"_s);
        EXPECT_EQ(back->Gr12->GetLineText(4), u"10"_s);
        EXPECT_EQ(back->Gr12->GetLineText(0), u"10"_s);  // line 5's amount has no entry
        EXPECT_EQ(back->Gr12->Line(4)->GetState(), fsEditable);
        EXPECT_EQ(back->Gr12->Line(5)->GetState(), fsNotApplicable);
        EXPECT_EQ(back->tzSclad->LicNum->GetText(), u"10001/1"_s);
        // A search by field name finds the first value bound to it, DateConfirm, although the text
        // in the record was written by the later binding.
        EXPECT_EQ(back->FindHeaderValue(u"DATA_DOSTP"_s, 3), back->GetOkdt()->DateConfirm);
        auto* item = static_cast<TPril6Addition*>(back->Item(1));
        EXPECT_EQ(item->FileNames->GetLineText(0), kind == 56 ? u""_s : u"pigeon-item"_s);
        EXPECT_EQ(item->FileNames->GetLineText(3), u"prescribe"_s);
        EXPECT_EQ(item->Dates->GetLineText(0), u"03.03.2020"_s);
        EXPECT_EQ(item->Dates->GetLineText(4), kind == 56 ? u""_s : u"04.04.2020"_s);
        if (auto* tir = dynamic_cast<TTirAddition*>(item)) {
            EXPECT_EQ(tir->DocDost->GetText(), u"Д-1"_s);
            EXPECT_EQ(tir->WListNo->GetText(), u"3"_s);
            EXPECT_EQ(tir->tzG442REGNU->GetText(), u"REG-1"_s);
        } else {
            // The save half relies on an unchecked cast for this kind; here the type of the item
            // is confirmed before the same cast is used.
            ASSERT_NE(dynamic_cast<TTir6Addition*>(item), nullptr);
            EXPECT_EQ(static_cast<TTir6Addition*>(item)->GListNo->GetText(), u"5"_s);
        }
        // Saving with no work areas must be harmless and still bring the document back to idle.
        back->SaveHeader(TWorkAreaSet{});
        EXPECT_EQ(back->GetState(), dsIdle);
    }
}

TEST_F(TirTest, FromACargoDeclarationAndBack) {
    TDclMainInternal declaration;
    {
        // The texts are set in the loading state, as if read from tables and not typed in by a
        // user.
        const TDocStateScope loading(declaration, dsLoading, dsIdle);
        declaration.tzGR01->RType()->SetText(u"ИМ"_s);
        declaration.tzGR53->DocNumber->SetText(u"AB1234567"_s);
        static_cast<TAdditionList*>(declaration.Item(1))->Good()->Code()->SetText(u"8703231940"_s);
    }
    TTirInternal carnet;
    registertest::makeWorkingTables(carnet);
    {
        // The carnet starts out filled, so that the conversion has old values to remove.
        const TDocStateScope loading(carnet, dsLoading, dsIdle);
        carnet.HolderIDN->SetText(u"RUS/1"_s);
        carnet.Recver2->Name->SetText(u"Второй"_s);
        carnet.Gr12->SetLineText(1, u"A"_s);
        carnet.FileNames->SetLineText(0, u"f"_s);
        auto* item = static_cast<TTirAddition*>(carnet.Item(1));
        item->DocDost->SetText(u"Д-1"_s);
        item->WListNo->SetText(u"3"_s);
        item->tzG442REGNU->SetText(u"REG-1"_s);
    }
    carnet.ConvertFrom(TConvertRequest{&declaration, nullptr, {}});
    // The declaration's number is split: the two letters of AB1234567 go to MDPLet and the digits
    // to the number of the carnet. The source keeps its full text.
    EXPECT_EQ(carnet.DKDCommon->CustomData->MDPLet->GetText(), u"AB"_s);
    EXPECT_EQ(carnet.GetDocBook()->DocNumber->GetText(), u"1234567"_s);
    EXPECT_EQ(declaration.tzGR53->DocNumber->GetText(), u"AB1234567"_s);
    // These texts were the carnet's own and are not supplied by the declaration, so they must not
    // outlive the conversion.
    for (TValue* cleared : {carnet.HolderIDN, carnet.Recver2->Name, carnet.Gr12->Line(1), carnet.FileNames->Line(0)})
        EXPECT_EQ(cleared->GetText(), u""_s) << cleared->Name().toStdString();
    // The item is looked up again after the conversion instead of being kept from before it.
    auto* item = static_cast<TTirAddition*>(carnet.Item(1));
    EXPECT_EQ(item->GoodCode->GetText(), u"8703231940"_s);
    for (TValue* cleared : {item->DocDost, item->WListNo, item->tzG442REGNU})
        EXPECT_EQ(cleared->GetText(), u""_s) << cleared->Name().toStdString();

    // A cargo declaration built from each kind of carnet.
    for (const int kind : {56, 49}) {
        SCOPED_TRACE(kind);
        std::unique_ptr<TTirInternal> source(kind == 56 ? new TTirInternal(56) : new TTir6Internal());
        {
            const TDocStateScope loading(*source, dsLoading, dsIdle);
            source->GetDocBook()->DocType->SetText(u"ИМ"_s);
            source->Receiver->Name->SetText(u"Получатель"_s);
            static_cast<TPrilAddition*>(source->Item(1))->GoodCode->SetText(u"8704101000"_s);
            // The date belongs to a goods item in the carnet but ends up in box 50 of the
            // declaration, which belongs to the whole document.
            static_cast<TPril6Addition*>(source->Item(1))->Dates->SetLineText(0, u"07.01.2024"_s);
        }
        TDclMainInternal built;
        // Stands in for the declaration's working tables: empty ones with the single column
        // FKOD_ARC, in place before the conversion begins.
        for (const char* name :
             {"USEROSN.DBF", "USERTOV.DBF", "USERBACK.DBF", "USERG47.DBF", "USERGB.DBF", "USERGPL.DBF"})
            xbase::Table::create(dir.file(name), {{"FKOD_ARC", 'C', 6, 0}}, xbase::TableKind::Fox);
        built.ConvertFrom(TConvertRequest{source.get(), nullptr, {}});
        EXPECT_EQ(built.tzGR08->Name->GetText(), u"Получатель"_s);
        EXPECT_EQ(static_cast<TAdditionList*>(built.Item(1))->Good()->Code()->GetText(), u"8704101000"_s);
        EXPECT_EQ(built.tzGR50->DateDost->GetText(), u"07.01.2024"_s);
    }
}

}  // namespace
