// The customs value correction form: its own boxes and goods items, the build from a cargo declaration
// (the kind asked, copied and cleared boxes, box 7 composed from the source's registration date by the
// rules version, the fill-rules code by direction and kind), the corrected total following the items,
// the currency reset, the licence number split, the deferred ways, the item copy and the previous mode.
#include "model/boxes/GoodData.h"
#include "model/declaration/KtsMainInternal.h"

#include "GoodsTestSupport.h"
#include "core/settings/SetGroupsDecl.h"
#include "model/boxes/Box47Table.h"
#include "model/boxes/GoodsDescription.h"
#include "model/boxes/PayBase.h"
#include "model/boxes/PaymentLines.h"
#include "model/boxes/Procs.h"
#include "model/boxes/Rejim.h"
#include "model/declaration/DclMainInternal.h"
#include "model/declaration/FirmLabel.h"
#include "model/declaration/GtdRegistr.h"
#include "model/documents/AmountValue.h"
#include "model/documents/ArchivModule.h"
#include "model/documents/Valute.h"
#include "model/tree/MemoValue.h"
#include "model/tree/NdValue.h"
#include "platform/vcl/ScriptedDialogs.h"
#include "platform/xbase/dbf/Table.h"
#include "support/ArchiveModuleTags.h"

#include <gtest/gtest.h>

#include <tuple>

namespace {

using namespace Qt::Literals::StringLiterals;

// Doubles as the answer the scripted user gives in the build test, so it has to match the wording
// offered by the form letter for letter.
const QString kTemporaryKind =
    u"Корректировка таможенной стоимости в связи с временной (условной) таможенной оценкой"_s;
const QString kFinalKind = u"Корректировка таможенной стоимости в связи с окончательной таможенной оценкой"_s;

// Shared ground for the tests below: a filled source declaration and a conversion driver. The
// payment and archive fixtures derive from it, so a change in its set-up reaches them too.
class KtsMainInternalTest : public goodstest::GoodsTest {
  protected:
    // The base set-up has to run first; the OKSMT reference table is then added on top of it,
    // before a test builds its form.
    void SetUp() override {
        goodstest::GoodsTest::SetUp();
        settings();
        makeReference("OKSMT", {{"KOD", "KOD"}, {"NAME", "NAME"}});
    }
    // Items count from 1. The cast is unchecked, so the caller must pass a document whose items
    // really are goods items.
    static TAdditionList* item(TArcDocument& doc, int n) { return static_cast<TAdditionList*>(doc.Item(n)); }

    // A registered import or export declaration with two goods items.
    static void fillSource(TDclMainInternal& source, bool exportDecl, const QString& box7) {
        // Export gets ЭК 10 with fill rules 1, import ИМ 40 with fill rules 8. The build test
        // later expects these same values in the form's header and in tzSLKT_GTD.
        source.tzGR01->RType()->SetText(exportDecl ? u"ЭК"_s : u"ИМ"_s);
        source.tzGR01->RCode()->SetText(exportDecl ? u"10"_s : u"40"_s);
        source.TypeValue()->SetText(exportDecl ? u"1"_s : u"8"_s);
        source.ArchNumber()->SetText(u"42"_s);
        source.tzGR02->Name->SetText(u"Отправитель"_s);
        // Boxes 4 and Typ_Dts are filled as well as the copied ones, so that their absence from
        // the finished form proves they were cleared and not just blank from the start.
        source.tzGR04->SetText(u"7"_s);
        source.tzGR07->SetText(box7);
        source.tzGR14->Name->SetText(u"Декларант"_s);
        source.tzGR54->Date->SetText(u"05.03.2024"_s);
        source.Typ_Dts->SetText(u"2"_s);
        // Moving to item 2 is what brings the second item into being; the next line then makes the
        // first one current again.
        source.SetCurrentItem(2);
        source.SetCurrentItem(1);
        for (int n = 1; n <= 2; ++n) {
            TAdditionList* goods = item(source, n);
            // Item 1 gets 500 and item 2 gets 1000, different amounts so that a mix-up of items
            // would show in the converted form.
            goods->CustomsPrice()->Current()->SummaVal()->SetText(QString::number(500 * n));
            goods->BlankNumber()->SetText(u"BL"_s);
        }
        // Comes after the item prices, whose sum it equals (500 + 1000), so that a price change
        // cannot alter it afterwards.
        source.tzGR12->SetText(u"1500"_s);
    }
    // The conversion as the generic one runs it: the header, then every goods item.
    static void convert(TKtsMainInternal& form, TDclMainInternal& source) {
        TConvertRequest request;
        request.Source = &source;
        // Holds the form in the converting state for the whole run, header and items alike, and
        // leaves it idle when the function returns.
        const TDocStateScope converting(form, dsConverting, dsIdle);
        // The header step comes first; it asks for the kind of correction, so a scripted answer
        // must be waiting before this function is called.
        form.ConvertFromKind0(request);
        for (int i = 1; i <= source.ItemCount(); ++i) {
            // The item must be made current first: CurrentItem() on the next line then refers to
            // goods item i, which receives the data of the source's item i.
            form.SetCurrentItem(i);
            form.CurrentItem()->SetItemNumber(request, i);
        }
        form.SetCurrentItem(1);
    }
};

TEST_F(KtsMainInternalTest, ItsOwnBoxesItemsAndDirection) {
    TKtsMainInternal form;
    // Checked with a dynamic cast because the later tests cast items to this type without
    // checking.
    ASSERT_NE(dynamic_cast<TKtsAdditionList*>(form.Item(1)), nullptr);
    EXPECT_EQ(form.Kind(), 14);
    EXPECT_EQ(form.FindHeaderValue(u"FV12A"_s, 3), form.TotalCost->CorrectCost);
    EXPECT_EQ(form.FindHeaderValue(u"FV1G"_s, 3), form.KtsHeader->KtsType);
    // The source's fill rules have their own field, separate from the form's own type code.
    EXPECT_EQ(form.FindHeaderValue(u"FSLKT_GTD"_s, 3), form.tzSLKT_GTD);
    EXPECT_EQ(form.Item(1)->FindValue(u"NUMTOV"_s, 3),
              static_cast<TKtsAdditionList*>(form.Item(1))->GtdNumTov);
    // Codes 1 and 2 are the export forms, 3 and 4 the import ones. Code 0, a form without a type
    // yet, counts as import but gets fill rules 1, so direction and rules do not agree there.
    const struct {
        int code;
        bool exportForm;
        int rules;
    } cases[] = {{1, true, 1}, {2, true, 2}, {3, false, 3}, {4, false, 4}, {0, false, 1}};
    for (const auto& c : cases) {
        form.TypeValue()->SetAsInteger(c.code);
        EXPECT_EQ(form.IsExport(), c.exportForm) << c.code;
        EXPECT_EQ(form.IsImport(), !c.exportForm) << c.code;
        EXPECT_EQ(form.DetermineFillRules(0, false), c.rules) << c.code;
    }
}

TEST_F(KtsMainInternalTest, BuiltFromADeclaration) {
    // Direction and chosen kind give the type code: export 1 or 2, import 3 or 4, the temporary
    // kind first. Box 7 takes 05.03.2024 as 050324. For export from a blank box the date follows
    // three spaces under version 902 and eight under 901. For import a blank middle part is filled
    // with it, while 010224 already standing there is kept.
    const struct {
        bool exportDecl;
        QString answer;
        int slkt;
        const char* version;
        QString box7;
        QString expected7;
    } cases[] = {
        {true, kTemporaryKind, 1, "902 от 23.06.2010", {}, u"   /050324/"_s},
        {true, kFinalKind, 2, "901 от 22.06.2010", {}, u"        /050324/"_s},
        {false, kTemporaryKind, 3, "950 от 01.01.2015", u"10130/      /0000123"_s, u"10130/050324/0000123"_s},
        {false, kFinalKind, 4, "950 от 01.01.2015", u"10130/010224/0000123"_s, u"10130/010224/0000123"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.slkt);
        // The rules version is a global setting that decides the layout of box 7, so it is set
        // before the documents are built and converted.
        settings().SetGlobal->VerDizOv->Value = QString::fromUtf8(c.version);
        TDclMainInternal source;
        fillSource(source, c.exportDecl, c.box7);
        TKtsMainInternal form;
        // Must be alive while the conversion runs, because the question about the kind is put
        // during the header step.
        vcl::ScriptedDialogs user;
        user.press(c.answer);
        convert(form, source);
        // One question for the whole form: the two goods items must not cause it to be asked
        // again.
        ASSERT_EQ(user.asked().size(), 1u);
        EXPECT_EQ(user.asked()[0].title, u"Выберите вид корректировки"_s);
        EXPECT_EQ(form.TypeValue()->GetAsInteger(), c.slkt);
        // The kind is told by parity: type codes 1 and 3 are temporary and give 1, codes 2 and 4
        // are final and give 2.
        EXPECT_EQ(form.KtsHeader->KtsType->GetAsInteger(), c.slkt % 2 == 1 ? 1 : 2);
        EXPECT_EQ(form.KtsHeader->Rejim->GetText(), c.exportDecl ? u"10"_s : u"40"_s);
        EXPECT_EQ(form.KtsHeader->IsExport->GetAsBoolean(), c.exportDecl);
        // Keeps the declaration's own type code beside the form's new one, since later rules, such
        // as those for deferred payments, depend on it.
        EXPECT_EQ(form.tzSLKT_GTD->GetText(), c.exportDecl ? u"1"_s : u"8"_s);
        EXPECT_EQ(form.tzFKOD_ARC()->GetText(), u"42"_s);
        EXPECT_EQ(form.tzGR07->GetText(), c.expected7);
        EXPECT_EQ(form.tzGR02->Name->GetText(), u"Отправитель"_s);
        EXPECT_EQ(form.tzGR14->Name->GetText(), u"Декларант"_s);
        EXPECT_EQ(form.tzGR54->Date->GetText(), u"05.03.2024"_s);
        EXPECT_TRUE(form.tzGR04->GetText().isEmpty());
        EXPECT_TRUE(form.Typ_Dts->GetText().isEmpty());
        // Both totals start from the source's box 12, so a fresh form shows no correction yet.
        EXPECT_EQ(form.TotalCost->GtdCost->GetAsFloat(), 1500);
        EXPECT_EQ(form.TotalCost->CorrectCost->GetAsFloat(), 1500);
        EXPECT_TRUE(form.KeyGR47Counted->GetAsBoolean());
        ASSERT_EQ(form.ItemCount(), 2);
        for (int n = 1; n <= 2; ++n) {
            auto* goods = static_cast<TKtsAdditionList*>(form.Item(n));
            EXPECT_EQ(goods->GtdNumTov->GetAsInteger(), n);
            // The previous and the corrected value of an item start equal too; the difference
            // appears once the current one is changed.
            EXPECT_EQ(goods->CustomsPrice()->Last()->SummaVal()->GetAsFloat(), 500 * n);
            EXPECT_EQ(goods->CustomsPrice()->Current()->SummaVal()->GetAsFloat(), 500 * n);
            // The source items carried BL here, so an empty text means that the blank number is
            // dropped in the build.
            EXPECT_TRUE(goods->BlankNumber()->GetText().isEmpty());
            EXPECT_TRUE(goods->Counted()->GetAsBoolean());
            EXPECT_EQ(goods->SourceGoodsNumber(), n);
        }
    }
}

TEST_F(KtsMainInternalTest, CorrectedTotalFollowsTheItemsUnlessTyped) {
    TKtsMainInternal form;
    form.SetCurrentItem(2);
    form.SetCurrentItem(1);
    // The declared total is the starting point; the corrected total is worked out from it and the
    // changes of the items.
    form.TotalCost->GtdCost->SetText(u"1000"_s);
    for (int n = 1; n <= 2; ++n) {
        item(form, n)->CustomsPrice()->Last()->SummaVal()->SetText(u"500"_s);
        item(form, n)->CustomsPrice()->Current()->SummaVal()->SetText(u"500"_s);
    }
    form.SetCurrentItem(2);
    // Raises item 2 by 100 over its previous 500, so the corrected total becomes 1000 + 100 = 1100
    // and the declared one stays at 1000.
    item(form, 2)->CustomsPrice()->Current()->SummaVal()->SetText(u"600"_s);
    EXPECT_EQ(form.TotalCost->CorrectCost->GetAsFloat(), 1100);
    EXPECT_EQ(form.TotalCost->GtdCost->GetAsFloat(), 1000);

    // While this flag is set a typed total wins: 1234 survives the change of item 2 to 700.
    form.EditingTotal = true;
    form.TotalCost->CorrectCost->SetText(u"1234"_s);
    item(form, 2)->CustomsPrice()->Current()->SummaVal()->SetText(u"700"_s);
    EXPECT_EQ(form.TotalCost->CorrectCost->GetAsFloat(), 1234);
    form.EditingTotal = false;
    // With the flag off, a change of the declared total brings the calculation back: 2000 + (700 -
    // 500) = 2200, and the typed 1234 is gone.
    form.TotalCost->GtdCost->SetText(u"2000"_s);
    EXPECT_EQ(form.TotalCost->CorrectCost->GetAsFloat(), 2200);

    // Previous mode reads the previous values.
    EXPECT_EQ(form.CustomsValueTotal(), 2200);
    EXPECT_EQ(item(form, 2)->GetCostIn(nullptr), 700);
    // The flag switches which set of values is read and does not alter them: the total goes from
    // 2200 to 2000 and the cost of item 2 from 700 to 500.
    form.PreviousMode = true;
    EXPECT_EQ(form.CustomsValueTotal(), 2000);
    EXPECT_EQ(item(form, 2)->GetCostIn(nullptr), 500);
}

TEST_F(KtsMainInternalTest, ACurrencyChangeResetsTheTotalsToTheNationalCurrency) {
    // The archive number decides how far the reset goes: with 0 the item's currency is reset
    // together with the total's, with 42 the item keeps 840.
    for (const int arch : {0, 42}) {
        SCOPED_TRACE(arch);
        TKtsMainInternal form;
        form.ArchNumber()->SetAsInteger(arch);
        form.TotalCost->Valute->Code()->SetText(u"840"_s);
        item(form, 1)->CustomsPrice()->Current()->Valuta()->Code()->SetText(u"840"_s);
        // This change is the trigger. The archive number and the two currencies must be in place
        // before it, or there would be nothing to reset.
        form.tzGR22a->Code()->SetText(u"978"_s);
        EXPECT_EQ(form.TotalCost->Valute->Code()->GetText(), u"000"_s);
        EXPECT_EQ(item(form, 1)->CustomsPrice()->Current()->Valuta()->Code()->GetText(),
                  arch == 0 ? u"000"_s : u"840"_s);
    }
}

TEST_F(KtsMainInternalTest, LicenceNumberSplitIntoItsParts) {
    // The part after the slash must be a number, otherwise the text stays whole, as with
    // 0123/4A-6. The third part may follow a dash or a slash and is dropped if it is not a number:
    // 0123/45-X gives 0123 and 45. If the second field is already filled, as with 9, nothing is
    // split.
    const struct {
        QString licN, licNK;
        QString n, nk, nc;
    } cases[] = {
        {u"0123/45-6"_s, {}, u"0123"_s, u"45"_s, u"6"_s},
        {u"0123/45/6"_s, {}, u"0123"_s, u"45"_s, u"6"_s},
        {u"0123/45"_s, {}, u"0123"_s, u"45"_s, {}},
        {u"0123/4A-6"_s, {}, u"0123/4A-6"_s, {}, {}},
        {u"0123/45-X"_s, {}, u"0123"_s, u"45"_s, {}},
        {u"0123"_s, {}, u"0123"_s, {}, {}},
        {u"0123/45-6"_s, u"9"_s, u"0123/45-6"_s, u"9"_s, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.licN.toStdString());
        TKtsMainInternal form;
        form.tzGR14->LicN->SetText(c.licN);
        form.tzGR14->LicNK->SetText(c.licNK);
        form.SplitLicenceNumber();
        EXPECT_EQ(form.tzGR14->LicN->GetText(), c.n);
        EXPECT_EQ(form.tzGR14->LicNK->GetText(), c.nk);
        EXPECT_EQ(form.tzGR14->LicNC->GetText(), c.nc);
    }
}

TEST_F(KtsMainInternalTest, DeferredWaysByTheSourcesFillRules) {
    // УН is deferred under source rules 8. УР is deferred under 13 and 33, and under 8 only when
    // procedure 41 is given. БН is not deferred even under 13.
    const struct {
        QString way;
        int sourceRules;
        QString procedure;
        bool deferred;
    } cases[] = {
        {u"УН"_s, 8, {}, true},  {u"УР"_s, 13, {}, true},     {u"УР"_s, 33, {}, true},
        {u"УР"_s, 8, {}, false}, {u"УР"_s, 8, u"41"_s, true}, {u"БН"_s, 13, {}, false},
    };
    for (const auto& c : cases) {
        TKtsMainInternal form;
        form.TypeValue()->SetAsInteger(3);
        // The form's own type stays 3 throughout; the rules that vary the answer are those of the
        // source declaration.
        form.tzSLKT_GTD->SetAsInteger(c.sourceRules);
        form.tzGR37->SubSection(1)->SetText(c.procedure);
        EXPECT_EQ(form.IsDeferredWay(c.way), c.deferred) << c.way.toStdString() << ' ' << c.sourceRules;
    }
}

TEST_F(KtsMainInternalTest, ItemCopyDropsTheBackSideNoteAndKeepsTheSourceNumber) {
    TKtsMainInternal form;
    form.SetCurrentItem(2);
    form.SetCurrentItem(1);
    auto* from = static_cast<TKtsAdditionList*>(form.Item(1));
    auto* to = static_cast<TKtsAdditionList*>(form.Item(2));
    // The note about the back side stands in the middle of the text, so the copy must cut out just
    // that phrase. The commas on both sides of it remain, hence the ", ," in the expected text.
    from->Description()->GoodDesc()->SetText(u"Трубы стальные, см. на обороте, 12 шт."_s);
    from->GtdNumTov->SetText(u"7"_s);
    to->Assign(from);
    EXPECT_EQ(to->Description()->GoodDesc()->GetText().trimmed(), u"Трубы стальные, , 12 шт."_s);
    EXPECT_EQ(to->GtdNumTov->GetText(), u"7"_s);
    EXPECT_EQ(to->SourceGoodsNumber(), 7);
    // Without a remembered source number the item falls back on its own position, which is 2 here.
    to->GtdNumTov->Clear();
    EXPECT_EQ(to->SourceGoodsNumber(), 2);

    TDclMainInternal declaration;
    // An item of a plain declaration has no such number to hand over, so the field ends up blank
    // after this copy.
    to->Assign(declaration.Item(1));
    EXPECT_TRUE(to->GtdNumTov->GetText().isEmpty());
}

}  // namespace

namespace {

class KtsPaymentsTest : public KtsMainInternalTest {
  protected:
    // The document's customs fee row of item 1's box 47 (code 10).
    static TLinePenalty* fee(TKtsMainInternal& form) {
        TGr47Table* box = item(form, 1)->Box47();
        const int found = box->FindCodeRow(10, 1);
        // Rows count from 1, so a result of 0 or below means that the code was not found.
        return found > 0 ? box->RowLine(found) : nullptr;
    }
};

TEST_F(KtsPaymentsTest, BothPaymentsKeptInEitherModeWithTheirDifference) {
    // The calculation needs the tariff tables, so they are made before the form that will use
    // them.
    makeTariffTables();
    TKtsMainInternal form;
    form.TypeValue()->SetAsInteger(3);
    form.tzSLKT_GTD->SetAsInteger(8);
    item(form, 1)->Good()->Code()->SetText(u"8701101000"_s);
    // The declared value is half the corrected one, and the expected fee follows the value: 180 on
    // 100000 and 360 on 200000.
    form.TotalCost->GtdCost->SetAsFloat(100000);
    form.TotalCost->CorrectCost->SetAsFloat(200000);
    // The steps run on one and the same form, and their order matters: the first leaves the
    // previous payment of 180 behind, the second sets 360 beside it with a difference of 360 - 180
    // = 180, and the third must not lose that 360 by working out the previous payment again.
    const struct {
        bool previous;
        double summa, oldSumma, modify;
    } steps[] = {
        {true, 180, 180, 0},     // nothing remembered yet: both on the previous value
        {false, 360, 180, 180},  // the corrected payment beside the remembered previous one
        {true, 360, 180, 180},   // the previous payment worked out again, the corrected one kept
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.previous);
        form.PreviousMode = s.previous;
        ASSERT_TRUE(form.CalcItemPayments(nullptr, nullptr, nullptr, nullptr));
        TLinePenalty* line = form.PaymentLines(0);
        EXPECT_DOUBLE_EQ(line->Summa()->GetAsFloat(), s.summa);
        EXPECT_DOUBLE_EQ(line->OldSumma()->GetAsFloat(), s.oldSumma);
        EXPECT_DOUBLE_EQ(line->Modify()->GetAsFloat(), s.modify);
        // The row in box 47 must show the same two amounts as the payment line it belongs to.
        TLinePenalty* row = fee(form);
        ASSERT_NE(row, nullptr);
        EXPECT_DOUBLE_EQ(row->Summa()->GetAsFloat(), s.summa);
        EXPECT_DOUBLE_EQ(row->OldSumma()->GetAsFloat(), s.oldSumma);
        // The running mark, the state and the counted flag are checked after each step, because a
        // mark left set would make the next calculation refuse to start.
        EXPECT_FALSE(form.CalcRunning);
        EXPECT_EQ(form.GetState(), dsIdle);
        EXPECT_TRUE(form.KeyGR47Counted->GetAsBoolean());
    }
    // A calculation already under way makes a second call return false, which keeps it from being
    // entered again from within.
    form.CalcRunning = true;
    EXPECT_FALSE(form.CalcItemPayments(nullptr, nullptr, nullptr, nullptr));
    form.CalcRunning = false;
}

}  // namespace

namespace {

TEST_F(KtsPaymentsTest, DutyRowsOfTheImportAndOfFillRules13) {
    makeTariffTables();
    // At 10 percent of the customs value 2000 the duty is 200. With the 5 percent rate of code 23
    // also chosen, the 20 row disappears and 2000 gives 100. Under source rules 13 the base is the
    // invoice value 500 at the rate 2, that is 1000, and the duty is 100.
    const struct {
        int sourceRules;
        bool additionalDuty;
        QStringList rows;  // code:base:sum
    } cases[] = {
        {8, false, {u"20:2000:200"_s}},
        {8, true, {u"23:2000:100"_s}},    // 20 beside 23 goes on import
        {13, false, {u"20:1000:100"_s}},  // from the invoice value at the contract rate
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sourceRules);
        TKtsMainInternal form;
        form.TypeValue()->SetAsInteger(3);
        form.tzSLKT_GTD->SetAsInteger(c.sourceRules);
        form.tzGR23->SetAsFloat(2);
        form.tzGR23koef->SetAsFloat(1);
        TAdditionList* goods = item(form, 1);
        goods->Good()->Code()->SetText(u"8701101000"_s);
        goods->Price42()->SetAsFloat(500);
        goods->CustomsPrice()->Current()->SummaVal()->SetAsFloat(2000);
        form.TotalCost->GtdCost->SetAsFloat(2000);
        form.TotalCost->CorrectCost->SetAsFloat(2000);
        // Empties the rate lists after the goods code is set, so that rates found for that code
        // cannot mix with those chosen below. A kind without a list gives null and is skipped.
        for (int k = 0; k < RatesKindCount; ++k)
            if (TBaseList* list = goods->Ranges().List(k))
                list->Items.clear();
        goodstest::chooseRate(*goods, 2, goodstest::makeRate(10));
        if (c.additionalDuty)
            goodstest::chooseRate(*goods, 3, goodstest::makeRate(5, {}, {}, u"23"_s));
        ASSERT_TRUE(form.CalcItemPayments(nullptr, nullptr, nullptr, nullptr));
        QStringList rows;
        TGr47Table* box = goods->Box47();
        for (int n = 1; n <= box->RowCount(); ++n) {
            TLinePenalty* line = box->RowLine(n);
            const int code = line->Vid()->GetText().trimmed().toInt();
            // Rows of other payments, such as fees, are passed over; a code that is not a number
            // converts to 0 and is passed over too.
            if (code == 20 || code == 23)
                rows << u"%1:%2:%3"_s.arg(code)
                            .arg(line->Base()->GetAsFloat())
                            .arg(line->Summa()->GetAsFloat());
        }
        EXPECT_EQ(rows, c.rows);
    }
}

}  // namespace

namespace {

// The correction form saved into real archive tables of its kind and read back by a new form.
class KtsArchiveTest : public KtsMainInternalTest {
  protected:
    // Builds the archive in a fixed order: tables from the fields of a model form, then their
    // index tags, then the module that opens them. Taking the fields from the model keeps the
    // tables in step with the form when it gains a field.
    void SetUp() override {
        KtsMainInternalTest::SetUp();
        TKtsMainInternal model;
        QStringList header, headerMemos, goods, goodsMemos;
        goodstest::collectFields(&model, 1, header, headerMemos);
        goodstest::collectItemFields(model.Item(1), goods, goodsMemos);
        // Puts the key fields first and removes them from the remaining names, so that a field the
        // model also reports does not appear twice.
        const auto specs = [](QStringList names, const QStringList& memos, const QStringList& first) {
            std::vector<xbase::FieldSpec> out;
            for (const QString& f : first)
                names.removeAll(f);
            for (const QString& f : first + names) {
                // The widths serve the index keys: a document number of 6 characters, and FV32 as
                // a number because its key passes it through STRZERO. Other fields become text of
                // 40 characters, or memos.
                if (f == u"NUM_KTS"_s || f == u"FKOD_ARC"_s)
                    out.push_back({f.toStdString(), 'C', 6, 0});
                else if (f == u"FV32"_s)
                    out.push_back({f.toStdString(), 'N', 3, 0});
                else
                    out.push_back(
                        {f.toStdString(), memos.contains(f) ? 'M' : 'C', memos.contains(f) ? 10 : 40, 0});
            }
            return out;
        };
        // Adds these header fields when the model form does not report them itself, without
        // doubling those it does.
        for (const char* f : {"FSTATUS", "FSLKT", "FDATEOP", "FTIMEOP", "FKOD_ARC", "FMESTO"})
            if (!header.contains(QString::fromLatin1(f)))
                header << QString::fromLatin1(f);
        xbase::Table::create(dir.file("ARCH_K.DBF"), specs(header, headerMemos, {u"NUM_KTS"_s}),
                             xbase::TableKind::Fox);
        xbase::Table::create(dir.file("ARCH_K_T.DBF"), specs(goods, goodsMemos, {u"NUM_KTS"_s, u"FV32"_s}),
                             xbase::TableKind::Fox);
        treetest::makeFixtureTable("archob.txt", dir.file("ARCH_K_D.DBF"), "boxes/w63");
        xbase::Table::create(dir.file("ARCH_K47.DBF"), {{"NUM_KTS", 'C', 6, 0}, {"N_TOV", 'C', 3, 0}},
                             xbase::TableKind::Fox);
        // The goods number is padded to three digits inside the key where the table holds it as a
        // number; in ARCH_K47 it is already a text of three characters and goes in as it is.
        const std::tuple<const char*, const char*, const char*> tags[] = {
            {"ARCH_K.DBF", "NUMKTS", "NUM_KTS"},
            {"ARCH_K_T.DBF", "NOM_P", "NUM_KTS+STRZERO(FV32,3)"},
            {"ARCH_K_D.DBF", "OBTYPE", "NUM_KTS+STRZERO(N_TOV,3)+PR_GR+D_GR"},
            {"ARCH_K47.DBF", "NOM_P", "NUM_KTS+N_TOV"}};
        for (const auto& [file, tag, key] : tags) {
            // Opened exclusively to build the tag and closed again at the end of the pass, so that
            // the module can open the same tables afterwards.
            sx_Use(dir.file(file), "MAKEKTS", xbase::kOpenExclusive, xbase::kDriverCdx);
            sx_SetTranslate(true);
            sx_IndexTag({}, tag, key, 0, false, {});
            sx_Close();
        }
        testsupport::addModuleTags(dir.path(), 14);
        module.SetArchive(WorkDir, 14, anArchive);
        ASSERT_TRUE(module.OpenAll());
    }
    // The module lets go of its tables before the base class takes its own set-up down.
    void TearDown() override {
        module.CloseAll();
        KtsMainInternalTest::TearDown();
    }
    TArchivModule module;
};

TEST_F(KtsArchiveTest, HeaderAndGoodsComeBackWithTheLicenceSplit) {
    {
        // Lives in a block of its own, so the saving form is gone before the second one reads and
        // the values can come from the tables alone.
        TKtsMainInternal form;
        form.TypeValue()->SetAsInteger(4);
        form.KtsHeader->KtsType->SetAsInteger(2);
        form.KtsHeader->Rejim->SetText(u"40"_s);
        form.tzSLKT_GTD->SetAsInteger(8);
        form.NBlankP->SetText(u"KB12"_s);
        form.ArchNumber()->SetAsInteger(42);
        form.TotalCost->GtdCost->SetAsFloat(1000);
        // Marks the total as typed, so that 1100 is stored as given and not replaced by one worked
        // out from the items, which have no prices here.
        form.EditingTotal = true;
        form.TotalCost->CorrectCost->SetAsFloat(1100);
        // Entered whole, with the other two licence fields empty; the loaded form must show it in
        // three parts.
        form.tzGR14->LicN->SetText(u"0123/45-6"_s);
        static_cast<TKtsAdditionList*>(form.Item(1))->GtdNumTov->SetAsInteger(3);
        // The 5 is the document's key and comes back as KeyValue() after loading.
        ASSERT_GT(form.SaveDocument(module.GetWorkAreas(), 5), 0);
    }
    TLTable* header = module.Table(1);
    // Puts the header table on its first record before loading; being at the end at this point
    // would mean that nothing was saved.
    header->GoTop();
    ASSERT_FALSE(header->Eof());
    TKtsMainInternal back;
    back.LoadDocument(&module, 0, false);
    EXPECT_EQ(back.KeyValue()->GetAsInteger(), 5);
    EXPECT_EQ(back.TypeValue()->GetAsInteger(), 4);
    EXPECT_EQ(back.KtsHeader->KtsType->GetAsInteger(), 2);
    EXPECT_EQ(back.KtsHeader->Rejim->GetText(), u"40"_s);
    EXPECT_EQ(back.tzSLKT_GTD->GetAsInteger(), 8);
    EXPECT_EQ(back.NBlankP->GetText(), u"KB12"_s);
    EXPECT_EQ(back.tzFKOD_ARC()->GetAsInteger(), 42);
    EXPECT_DOUBLE_EQ(back.TotalCost->GtdCost->GetAsFloat(), 1000);
    EXPECT_DOUBLE_EQ(back.TotalCost->CorrectCost->GetAsFloat(), 1100);
    EXPECT_EQ(back.tzGR14->LicN->GetText(), u"0123"_s);
    EXPECT_EQ(back.tzGR14->LicNK->GetText(), u"45"_s);
    EXPECT_EQ(back.tzGR14->LicNC->GetText(), u"6"_s);
    ASSERT_EQ(back.ItemCount(), 1);
    EXPECT_EQ(static_cast<TKtsAdditionList*>(back.Item(1))->GtdNumTov->GetAsInteger(), 3);
}

}  // namespace

namespace {

TEST_F(KtsMainInternalTest, TaxChangeOverThePaidRows) {
    TKtsMainInternal form;
    form.tzSLKT_GTD->SetAsInteger(8);
    TAdditionList* goods = item(form, 1);
    // Two paid lines with different ways: БН counts towards the change, while УН is deferred under
    // the source rules 8 set above.
    const struct {
        int kind;
        QString code, way, modify;
    } lines[] = {{2, u"20"_s, u"БН"_s, u"100"_s}, {8, u"29"_s, u"УН"_s, u"40"_s}};
    for (const auto& l : lines) {
        TPenalty* line = goods->ItemPayment(l.kind);
        line->Vid()->SetText(l.code);
        line->Way()->SetText(l.way);
        line->Summa()->SetText(u"1"_s);
        line->Modify()->SetText(l.modify);
    }
    // The rows follow their lines; their currencies' rates as the rate cache would give them.
    TGr47Table* rows = goods->Box47();
    // Filling a payment line is expected to create its row in box 47, so two lines must give two
    // rows before their rates can be set.
    ASSERT_EQ(rows->RowCount(), 2);
    for (int n = 1; n <= 2; ++n)
        rows->RowLine(n)->Valute()->Kurs()->SetText(u"2"_s);
    // Called directly, after the rates are in place, because the changes are converted at the rate
    // of their row. Were the УН row counted too, the result would be 200 + 80 = 280.
    form.RecountTaxChanges();
    // The deferred row (УН) is left out: 100 at a rate of 2.
    EXPECT_DOUBLE_EQ(goods->PAkNdsChanges()->GetAsFloat(), 200);
}

}  // namespace
