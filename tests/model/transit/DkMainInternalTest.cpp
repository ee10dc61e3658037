// The control document ДК: the euro code of a new document, the field lists of its payment parts, results
// and goods items, a round trip through the archive tables, the conversion from a cargo declaration, the
// search and the stamp.
#include "model/transit/DkMainInternal.h"

#include "../declaration/GoodsTestSupport.h"
#include "RegisterArchiveSupport.h"
#include "core/base/CommonErrors.h"
#include "model/boxes/BoxBTable.h"
#include "model/boxes/GraphB.h"
#include "model/boxes/PaymentLines.h"
#include "model/boxes/RefBoxes.h"
#include "model/boxes/Rejim.h"
#include "model/declaration/DclMainInternal.h"
#include "model/declaration/FirmLabel.h"
#include "model/declaration/GtdRegistr.h"
#include "model/documents/Valute.h"
#include "model/inspection/AktDosm.h"
#include "model/tree/MemoValue.h"
#include "model/tree/Value.h"
#include "platform/xbase/dbf/Table.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Items are counted from one, and a new document already has item 1. The cast is unchecked, so n
// must be the number of an existing item.
TDkAddition* dkItem(TDkMainInternal& doc, int n) {
    return static_cast<TDkAddition*>(doc.Item(n));
}

class DkMainInternalTest : public goodstest::GoodsTest {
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
    // Appends a line to the table of tzGRB: places count from one, so RowCount() + 1 is the first
    // free one. sub is the sign by which the conversion below accepts a line with 1 and passes
    // over one with 2.
    static TGraphBItem* boxBRow(TDclMainInternal& doc, const QString& code, const QString& sub, double amount) {
        TGrBTable* rows = doc.tzGRB->FTable();
        auto* row = static_cast<TGrBRow*>(rows->CreateRow());
        rows->PutRow(rows->RowCount() + 1, row);
        row->Line()->Shifr()->SetText(code);
        row->Line()->SubShifr()->SetText(sub);
        row->Line()->Amount()->SetAsFloat(amount);
        return row->Line();
    }

    TArchivModule module;
};

// The order is code, amount, currency, rate, which is why the expected names do not run upwards:
// K8R1, K8R4, K8R2, K8R3.
QStringList boxBFields(const TGraphBItem* line) {
    return {line->Shifr()->StoredFieldName(), line->Amount()->StoredFieldName(),
            line->Valuta()->Code()->StoredFieldName(), line->Valuta()->Kurs()->StoredFieldName()};
}

TEST_F(DkMainInternalTest, NewDocumentAndItsFieldLists) {
    TDkMainInternal doc;
    // A new document starts with 978, but ClearDocument below blanks it along with the rest, so
    // clearing does not bring a document back to its new state. The conversion test checks that
    // the code is there again afterwards.
    EXPECT_EQ(doc.tzXEU->Code()->GetText(), u"978"_s);
    EXPECT_EQ(doc.tzXEU->Kurs()->StoredFieldName(), u"K3"_s);
    ASSERT_EQ(doc.ItemCount(), 1);
    EXPECT_EQ(doc.tzFNOMP()->StoredFieldName(), u"FNOM_P"_s);
    EXPECT_EQ(doc.OwnFirm(), doc.tzOKPO);
    EXPECT_EQ(doc.tzOKPO->Inn->StoredFieldName(), u"K6"_s);
    doc.ClearDocument();
    EXPECT_EQ(doc.tzXEU->Code()->GetText(), u""_s);
    EXPECT_EQ(doc.ItemCount(), 1);

    // An empty list stands for a line that exists but has no archive fields: kinds 5 and 12 store
    // nothing in the three groups, while kinds 0 and 1 have fields in PayLine and tzFLates but
    // none in tzFDelays.
    const struct {
        int kind;
        QStringList toPay;
        QStringList lates;  // kind, amount, currency code
        QStringList delays;  // security, kind, amount, document, rate, interest, term
    } kinds[] = {
        {0, {u"K8R1"_s, u"K8R4"_s, u"K8R2"_s, u"K8R3"_s}, {u"K911"_s, u"K913"_s, u"K912"_s}, {}},
        {1, {u"K8V1"_s, u"K8V4"_s, u"K8V2"_s, u"K8V3"_s}, {u"K921"_s, u"K923"_s, u"K922"_s}, {}},
        {2, {u"K8PD1"_s, u"K8PD4"_s, u"K8PD2"_s, u"K8PD3"_s}, {u"K931"_s, u"K933"_s, u"K932"_s},
         {u"K1011"_s, u"K1012"_s, u"K1013"_s, u"K1014"_s, u"K1015"_s, u"K1016"_s, u"K1017"_s}},
        {3, {u"K8PS1"_s, u"K8PS4"_s, u"K8PS2"_s, u"K8PS3"_s}, {u"K971"_s, u"K973"_s, u"K972"_s},
         {u"K1071"_s, u"K1072"_s, u"K1073"_s, u"K1074"_s, u"K1075"_s, u"K1076"_s, u"K1077"_s}},
        {4, {u"K8P1"_s, u"K8P4"_s, u"K8P2"_s, u"K8P3"_s}, {u"K981"_s, u"K983"_s, u"K982"_s},
         {u"K1081"_s, u"K1082"_s, u"K1083"_s, u"K1084"_s, u"K1085"_s, u"K1086"_s, u"K1087"_s}},
        {5, {}, {}, {}},
        {7, {u"K8A1"_s, u"K8A4"_s, u"K8A2"_s, u"K8A3"_s}, {u"K941"_s, u"K943"_s, u"K942"_s},
         {u"K1021"_s, u"K1022"_s, u"K1023"_s, u"K1024"_s, u"K1025"_s, u"K1026"_s, u"K1027"_s}},
        {8, {u"K8N1"_s, u"K8N4"_s, u"K8N2"_s, u"K8N3"_s}, {u"K951"_s, u"K953"_s, u"K952"_s},
         {u"K1031"_s, u"K1032"_s, u"K1033"_s, u"K1034"_s, u"K1035"_s, u"K1036"_s, u"K1037"_s}},
        {12, {}, {}, {}},
    };
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.kind);
        const QStringList none{QString(), QString(), QString(), QString()};
        EXPECT_EQ(boxBFields(doc.PayLine(k.kind)), k.toPay.isEmpty() ? none : k.toPay);
        // The late lines are read with the same helper, but the table lists three names for them,
        // so the rate at the end is cut off here and in none.
        const QStringList lates = boxBFields(doc.tzFLates->Line(k.kind)).mid(0, 3);
        EXPECT_EQ(lates, k.lates.isEmpty() ? none.mid(0, 3) : k.lates);
        const TDelayItem* delay = doc.tzFDelays->Line(k.kind);
        const QStringList delays{delay->MaintKind()->StoredFieldName(), delay->Shifr()->StoredFieldName(),
                                 delay->SumOfDelay()->StoredFieldName(), delay->PaymentOrd()->StoredFieldName(),
                                 delay->Stavka->StoredFieldName(),      delay->PercentSum->StoredFieldName(),
                                 delay->PayDate->StoredFieldName()};
        EXPECT_EQ(delays, k.delays.isEmpty() ? QStringList(7) : k.delays);
        EXPECT_EQ(doc.PayLine(k.kind)->Name(), u"FData[%1]"_s.arg(PaymentKindName(k.kind)));
    }
    const TDkInfo* info = doc.tzInfo;
    // Only the order ties a value here to its name in the expected list, so a value added to one
    // list must get its partner at the same place in the other. The names do not follow a single
    // pattern: Protocol takes K114, K114A and K114B, while NLnp of TOStuff takes KPECH1 between
    // K115 and K115A.
    const QStringList results{info->DataOk->Exist->StoredFieldName(),    info->ContrOk->Exist->StoredFieldName(),
                              info->AddPays->Exist->StoredFieldName(),   info->AddPays->Date->StoredFieldName(),
                              info->NoOut->Exist->StoredFieldName(),     info->Protocol->Exist->StoredFieldName(),
                              info->Protocol->Number->StoredFieldName(), info->Protocol->Date->StoredFieldName(),
                              info->TOStuff->FIO->StoredFieldName(),     info->TOStuff->NLnp->StoredFieldName(),
                              info->TOStuff->Date->StoredFieldName(),    info->OTPErr->Exist->StoredFieldName(),
                              info->OTPErr->Number->StoredFieldName(),   info->OTPErr->Date->StoredFieldName(),
                              info->OTPStuff->FIO->StoredFieldName(),    info->OTPStuff->NLnp->StoredFieldName(),
                              info->OTPStuff->Date->StoredFieldName(),   info->DKErrP->Exist->StoredFieldName(),
                              info->OTPErrP->Exist->StoredFieldName(),   info->Stamp->StoredFieldName()};
    EXPECT_EQ(results, (QStringList{u"K110"_s, u"K111"_s, u"K112"_s, u"K112A"_s, u"K113"_s, u"K114"_s, u"K114A"_s,
                                    u"K114B"_s, u"K115"_s, u"KPECH1"_s, u"K115A"_s, u"K121"_s, u"K122"_s,
                                    u"K122A"_s, u"K123"_s, u"KPECH2"_s, u"K123A"_s, u"K124"_s, u"K125"_s,
                                    u"K130"_s}));
    EXPECT_EQ(doc.PaymentLine(0)->Vid()->StoredFieldName(), u"FV47A1"_s);
    EXPECT_EQ(doc.PaymentLine(1)->Vid()->StoredFieldName(), u"FV47A2"_s);
    EXPECT_EQ(doc.MarkPrice->StoredFieldName(), u"K8M4"_s);
    TDkAddition* item = dkItem(doc, 1);
    EXPECT_EQ(item->GoodNumber->StoredFieldName(), u"K8"_s);
    EXPECT_EQ(item->Marks->Summa->StoredFieldName(), u"K7M4"_s);
    EXPECT_EQ(item->Custom->Line(5)->StoredFieldName(), u"PRIM6"_s);
    // An item's payments are asked for by kind and not by column: kind 2 is stored in FV47A3, kind
    // 8 in FV47A5.
    EXPECT_EQ(item->Payment(2)->Vid()->StoredFieldName(), u"FV47A3"_s);
    EXPECT_EQ(item->Payment(8)->Vid()->StoredFieldName(), u"FV47A5"_s);

    // A deferral's highlight colours its line and its own values.
    TDelayItem* delay = doc.tzFDelays->Line(2);
    delay->SetHighlight(2);
    EXPECT_EQ(delay->GetHighlight(), 2);
    EXPECT_EQ(delay->Stavka->Highlight(), 2);
    EXPECT_EQ(delay->Shifr()->Highlight(), 2);
}

TEST_F(DkMainInternalTest, SavedAndReopenedUnmodified) {
    TDkMainInternal model;
    ASSERT_TRUE(registertest::makeRegisterArchive(dir, module, model, 91));
    // Declared outside the block because doc is destroyed at the end of it: what back shows later
    // can have come only through the tables.
    QString stamp;
    {
        TDkMainInternal doc;
        doc.InsertItem(0, 2);
        doc.tzGR03->No->SetText(u"3"_s);
        doc.tzKONTR->Code()->SetTextDirect(u"840"_s);
        doc.PayLine(2)->Amount()->SetAsFloat(1500);
        doc.tzFLates->Line(8)->Amount()->SetAsFloat(15);
        doc.tzFDelays->Line(7)->Stavka->SetText(u"12"_s);
        doc.tzInfo->Protocol->Number->SetText(u"П-1"_s);
        doc.tzInfo->TOStuff->FIO->SetText(u"Инспектор"_s);
        doc.tzLate->SetLineText(0, u"5"_s);
        doc.MarkPrice->SetText(u"70"_s);
        dkItem(doc, 2)->Marks->Amount->SetText(u"100"_s);
        dkItem(doc, 2)->Custom->SetLineText(2, u"отметка"_s);
        dkItem(doc, 2)->Payment(2)->Vid()->SetTextDirect(u"20"_s);
        ASSERT_EQ(doc.SaveDocument(module.GetWorkAreas(), -1), 1);
        // Taken after the save, so that the date compared below is the one the document holds once
        // saved, even if saving sets it.
        stamp = doc.DateValue()->GetText();
    }
    module.Table(1)->GoTop();
    // K130 is the field of Stamp, which this test never sets: the save writes eight zeros there
    // and not a blank.
    EXPECT_EQ(module.Table(1)->GetTrimText(u"K130"_s), u"00000000"_s);
    TDkMainInternal back;
    EXPECT_EQ(back.LoadDocument(&module, 0, false), 1);  // a stored 0 is type 1
    EXPECT_EQ(back.GetState(), dsIdle);
    // Filling the values while loading must not count as a change, or a document merely opened
    // would already be marked as modified.
    EXPECT_FALSE(back.Modified());
    EXPECT_EQ(back.DateValue()->GetText(), stamp);
    EXPECT_EQ(back.tzGR03->No->GetText(), u"3"_s);
    EXPECT_EQ(back.tzKONTR->Code()->GetText(), u"840"_s);
    EXPECT_EQ(back.PayLine(2)->Amount()->GetAsFloat(), 1500);
    EXPECT_EQ(back.tzFLates->Line(8)->Amount()->GetAsFloat(), 15);
    EXPECT_EQ(back.tzFDelays->Line(7)->Stavka->GetText(), u"12"_s);
    EXPECT_EQ(back.tzInfo->Protocol->Number->GetText(), u"П-1"_s);
    EXPECT_EQ(back.tzInfo->TOStuff->FIO->GetText(), u"Инспектор"_s);
    EXPECT_EQ(back.tzLate->GetLineText(0), u"5"_s);
    EXPECT_EQ(back.MarkPrice->GetText(), u"70"_s);
    ASSERT_EQ(back.ItemCount(), 2);
    // Only item 2 was given texts, so these checks also show that the loaded rows go to the right
    // item.
    EXPECT_EQ(dkItem(back, 2)->Marks->Amount->GetText(), u"100"_s);
    EXPECT_EQ(dkItem(back, 2)->Custom->GetLineText(2), u"отметка"_s);
    EXPECT_EQ(dkItem(back, 2)->Payment(2)->Vid()->GetText(), u"20"_s);
    // The search: the parts, then the listed header values, then the current item; never the base's own.
    EXPECT_EQ(back.FindHeaderValue(u"K8M4"_s, 3), back.MarkPrice);
    EXPECT_EQ(back.FindHeaderValue(u"FV54A"_s, 3), back.tzFDATE);
    EXPECT_EQ(back.FindHeaderValue(u"FNOM_P"_s, 3), back.tzFNOMP());
    // After loading the current item is the first, so a field that both items have, such as K7M2,
    // gives the value of item 1 although only item 2 holds a text.
    EXPECT_EQ(back.FindHeaderValue(u"K7M2"_s, 3), dkItem(back, 1)->Marks->Amount);
    for (const QString& field : {u"FSTATUS"_s, u"FDATEOP"_s, u"FTIMEOP"_s})
        EXPECT_EQ(back.FindHeaderValue(field, 3), nullptr) << field.toStdString();
    EXPECT_TRUE(back.IsImport());
    EXPECT_FALSE(back.IsExport());
    EXPECT_FALSE(back.IsTransit());
}

TEST_F(DkMainInternalTest, FromACargoDeclaration) {
    TDclMainInternal declaration;
    declaration.InsertItem(0, 2);
    {
        // The scope holds the declaration in dsLoading while its fields are filled and leaves it
        // in dsIdle, which keeps work that belongs to a change in the idle state out of the
        // preparation.
        const TDocStateScope loading(declaration, dsLoading, dsIdle);
        declaration.tzGR01->RType()->SetText(u"ИМ"_s);
        declaration.tzGR03->Total->SetText(u"4"_s);
        declaration.tzGR05->SetText(u"2"_s);
        declaration.tzGR22a->Code()->SetTextDirect(u"840"_s);
        // Import and export read the firm from different boxes, so the two numbers differ: tzGR08
        // counts for ИМ, tzGR02 for ЭК further down.
        declaration.tzGR08->Inn->SetText(u"7701234567"_s);
        declaration.tzGR02->Inn->SetText(u"5000000000"_s);
        declaration.tzGR54->Date->SetText(u"15.03.2011"_s);
        declaration.ArchNumber()->SetText(u"17"_s);
        declaration.DateValue()->SetText(u"04.01.2024"_s);
        declaration.TimeValue()->SetText(u"09:15"_s);
        declaration.PaymentLines(0)->Vid()->SetTextDirect(u"10"_s);
        // Code 20 goes to kind 2 and code 40 to kind 8. If the sign were ignored, kind 2 would end
        // up with 1, or with 1501 as a sum, instead of the 1500 expected below.
        boxBRow(declaration, u"20"_s, u"2"_s, 1);  // another item's sign: passed over
        boxBRow(declaration, u"20"_s, u"1"_s, 1500);
        boxBRow(declaration, u"40"_s, u"1"_s, 3000);
    }
    TDkMainInternal doc;
    registertest::makeWorkingTables(doc);
    {
        const TDocStateScope loading(doc, dsLoading, dsIdle);
        // These values have no counterpart in the declaration and are set beforehand, so that the
        // later checks for empty text prove they were wiped and not merely never filled.
        doc.MarkPrice->SetText(u"70"_s);
        doc.PayLine(0)->Amount()->SetAsFloat(99);
        doc.tzInfo->Protocol->Number->SetText(u"П-1"_s);
        dkItem(doc, 1)->Marks->Amount->SetText(u"100"_s);
    }
    doc.ConvertFrom(TConvertRequest{&declaration, nullptr, {}});
    // The total 4 of the declaration's tzGR03 arrives as No. Total becomes 2, which is both the
    // text of tzGR05 and the number of goods items.
    EXPECT_EQ(doc.tzGR03->No->GetText(), u"4"_s);
    EXPECT_EQ(doc.tzGR03->Total->GetText(), u"2"_s);
    EXPECT_EQ(doc.tzXEU->Code()->GetText(), u"978"_s);
    EXPECT_EQ(doc.tzKONTR->Code()->GetText(), u"840"_s);
    EXPECT_EQ(doc.tzOKPO->Inn->GetText(), u"7701234567"_s);
    EXPECT_EQ(doc.PaymentLine(0)->Vid()->GetText(), u"10"_s);
    EXPECT_EQ(doc.tzFDATE->GetText(), u"15.03.2011"_s);
    EXPECT_EQ(doc.PayLine(2)->Amount()->GetAsFloat(), 1500);
    EXPECT_EQ(doc.PayLine(8)->Amount()->GetAsFloat(), 3000);
    // An amount without a matching row ends as an empty text and not as 0, also for kind 0, which
    // held 99 before.
    for (const int kind : {0, 1, 3, 4, 7})
        EXPECT_EQ(doc.PayLine(kind)->Amount()->GetText(), u""_s) << kind;
    EXPECT_EQ(doc.MarkPrice->GetText(), u""_s);
    EXPECT_EQ(doc.tzInfo->Protocol->Number->GetText(), u""_s);
    EXPECT_EQ(doc.ArchNumber()->GetText(), u"17"_s);
    EXPECT_EQ(doc.DateValue()->GetText(), u"04.01.2024"_s);
    EXPECT_EQ(doc.TypeValue()->GetText(), u"1"_s);
    ASSERT_EQ(doc.ItemCount(), 2);
    EXPECT_EQ(dkItem(doc, 2)->GoodNumber->GetText(), u"2"_s);
    EXPECT_EQ(dkItem(doc, 1)->Marks->Amount->GetText(), u""_s);

    // An export takes the consignor.
    {
        // The declaration is the same with only its type changed, and the target is a new
        // document, so the other firm number can come only from the change of type.
        const TDocStateScope loading(declaration, dsLoading, dsIdle);
        declaration.tzGR01->RType()->SetText(u"ЭК"_s);
    }
    TDkMainInternal other;
    registertest::makeWorkingTables(other);
    other.ConvertFrom(TConvertRequest{&declaration, nullptr, {}});
    EXPECT_EQ(other.tzOKPO->Inn->GetText(), u"5000000000"_s);

    // The customs inspection act is no cargo declaration.
    TAktDosm act;
    TDkMainInternal fromAct;
    registertest::makeWorkingTables(fromAct);
    // A source that cannot be converted is reported by an exception and not passed over in
    // silence, so a caller that may offer other documents must be ready to catch
    // EInvalidConversion.
    EXPECT_THROW(fromAct.ConvertFrom(TConvertRequest{&act, nullptr, {}}), EInvalidConversion);
}

}  // namespace
