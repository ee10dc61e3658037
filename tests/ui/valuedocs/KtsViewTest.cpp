// The correction form window: kind and direction from the kinds' book, the goods with their numbers in
// the corrected declaration and the shared blank numbers, the reference number and the rates date, the
// link to a declaration, and box 12's totals with the split of a new total.
#include "ui/valuedocs/KtsView.h"

#include "core/base/ProgramPaths.h"
#include "core/data/NsiTables.h"
#include "core/settings/SetGroupsDecl.h"
#include "core/settings/Settings.h"
#include "core/ui/ExtLabelVar.h"
#include "model/boxes/Country.h"
#include "model/boxes/GoodData.h"
#include "model/boxes/PaymentLines.h"
#include "model/boxes/Procs.h"
#include "model/boxes/RefBoxes.h"
#include "model/declaration/AdditionList.h"
#include "model/declaration/DclMainInternal.h"
#include "model/declaration/FirmLabel.h"
#include "model/declaration/KtsMainInternal.h"
#include "model/documents/AmountValue.h"
#include "model/tree/NdValue.h"
#include "model/tree/Value.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Questions.h"
#include "platform/vcl/Component.h"
#include "support/FormScript.h"
#include "support/TreeTestSupport.h"
#include "ValueDocsFixture.h"
#include "ui/declaration/DocType.h"
#include "ui/docwindow/DocFormStandIn.h"
#include "ui/docwindow/DocKindForms.h"

#include <QAction>
#include <QComboBox>

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

class KtsViewTest : public valuedocstest::WindowTest {
  protected:
    void closeWindow() override { form.reset(); }
    // A correction of the fill mode (3: an import of the first kind) with the goods count.
    void open(int fillMode = 3, int goodsCount = 1) {
        form = std::make_unique<TfrmKTSView>();
        form->FDocKind = 14;
        form->PrepareForm();
        auto* made = new TKtsMainInternal();
        made->SetState(dsCreating);
        made->TypeValue()->SetText(QString::number(fillMode));
        for (int n = 2; n <= goodsCount; ++n)
            made->SetCurrentItem(n);
        made->SetCurrentItem(1);
        made->tzGR05->SetAsInteger(goodsCount);
        made->SetState(dsIdle);
        form->BindDocument(made);
        form->FFillMode = fillMode;
        kts = made;
        form->FillGoodsCombo();
    }
    template <class T = QWidget>
    T* child(const QString& name) const {
        return form->findChild<T*>(name);
    }
    void current(int n) {
        kts->SetCurrentItem(n);
        form->SetCurrentGoodsItem(kts->CurrentItem());
        form->RefreshView();
    }
    TKtsAdditionList* goods(int n) const { return form->Goods(n); }
    void fireChange(const QString& control, const QString& oldText, QString text, bool* accepted = nullptr) {
        auto* label = child<TExtLabelVar>(control);
        ASSERT_TRUE(label) << control.toStdString();
        bool action = true;
        label->OnChange(label, oldText, text, action);
        if (accepted)
            *accepted = action;
    }

    std::unique_ptr<TfrmKTSView> form;
    TKtsMainInternal* kts = nullptr;
};

TEST_F(KtsViewTest, ControlsAndEventsReachTheirHandlers) {
    open();
    QStringList calls;
    for (const QString& name : form->HandlerNames())
        form->Handlers[name] = [&calls, name](const TDclEvent&) { calls.append(name); };
    const struct {
        const char16_t *control, *handler;
    } clicks[] = {
        {u"abtnFV1A", u"ObCorrectTypeClick"}, {u"abtnFV1F", u"ObCorrectTypeClick"}, {u"abtnFV1B", u"abtnGR37Click"},
        {u"abtnGR01", u"abtnGR01Click"},      {u"abtnGR37a", u"abtnGR37Click"},     {u"abtnGR37b", u"abtnGR37bClick"},
        {u"btnConToGTD", u"btnConToGTDClick"}, {u"abtnFV12", u"abtnFV12Click"},     {u"abtnPref3", u"abtnPrefClick"},
        {u"abtnGR47", u"mnuGR47Click"},       {u"abtnRanges", u"mnuGR47RangesClick"},
        {u"abtnFV31_PWRN", u"abtnFV31_PWRNClick"}, {u"abtnGR44", u"OnBackClick"},   {u"abtnDecl", u"abtnDeclClick"},
        {u"dbe_2FV54B_T__", u"LicSvidClick"},  {u"abtnValuta22", u"abtnValuta22Click"},
        {u"abtnFV15A", u"abtnCountryClick"},   {u"abtnGR14COATO__", u"abtnGR14COATO__Click"},
    };
    for (const auto& c : clicks) {
        calls.clear();
        auto* button = child<QAbstractButton>(QString::fromUtf16(c.control));
        ASSERT_TRUE(button) << QString::fromUtf16(c.control).toStdString();
        button->click();
        EXPECT_EQ(calls, QStringList{QString::fromUtf16(c.handler)}) << QString::fromUtf16(c.control).toStdString();
    }
    const struct {
        const char16_t *item, *handler;
        int tag;
    } menus[] = {{u"mnuGR47", u"mnuGR47Click", 1},        {u"mnuGR47Old", u"mnuGR47Click", 2},
                 {u"mnuGR47OldAll", u"mnuGR47AllClick", 0}, {u"mnuTamCostOld", u"mnuTamCostClick", 1},
                 {u"mnuNewTamCost", u"mnuNewTamCostClick", 0}, {u"mnuBack44", u"OnBackClick", 11},
                 {u"mnuBackInfo", u"OnBackClick", 15},      {u"popPropagate", u"popPropagateClick", 0}};
    for (const auto& m : menus) {
        calls.clear();
        auto* a = child<QAction>(QString::fromUtf16(m.item));
        ASSERT_TRUE(a) << QString::fromUtf16(m.item).toStdString();
        EXPECT_EQ(vcl::tag(a), m.tag);
        a->trigger();
        EXPECT_EQ(calls, QStringList{QString::fromUtf16(m.handler)});
    }
    calls.clear();
    fireChange(u"dbeNUMTOV"_s, u"1"_s, u"2"_s);
    fireChange(u"dbeFV45_OLD"_s, QString(), u"1"_s);
    fireChange(u"dbeFV54A"_s, QString(), u"01.01.2012"_s);
    EXPECT_EQ(calls, (QStringList{u"dbeNUMTOVChange"_s, u"dbeFV45_OLDChange"_s, u"dbeFV54AChange"_s}));
}

TEST_F(KtsViewTest, TheKindBookSetsTheKindDirectionAndSourceMode) {
    open(1);
    kts->KtsHeader->IsExport->SetAsBoolean(true);
    kts->KtsHeader->Rejim->SetText(u"10"_s);
    QString book;
    ValueDocBooks().Regime = [&book](const QString& table, int, TRegimeNodeData& chosen) {
        book = table;
        chosen.Info = u"04 импорт, окончательная"_s;
        return true;
    };
    form->ChooseFillMode(nullptr);
    EXPECT_EQ(book, u"KTSREJ.DBF"_s);
    EXPECT_EQ(kts->KtsHeader->KtsType->GetText(), u"2"_s);
    EXPECT_FALSE(kts->KtsHeader->IsExport->GetAsBoolean());
    EXPECT_EQ(kts->tzSLKT_GTD->GetAsInteger(), 8);
    EXPECT_EQ(kts->KtsHeader->Rejim->GetText(), u"40"_s);
    EXPECT_EQ(form->FFillMode, 4);
    // Cancelled, a new document keeps fill mode 0 and is not opened.
    open(0);
    ValueDocBooks().Regime = [](const QString&, int, TRegimeNodeData&) { return false; };
    form->ChooseFillMode(nullptr);
    EXPECT_EQ(form->FFillMode, 0);
}

TEST_F(KtsViewTest, ARegimeOfTheOtherDirectionTurnsTheFillModeAndFillsBox37) {
    open(3, 2);
    ValueDocBooks().Regime = [](const QString& table, int, TRegimeNodeData& chosen) {
        EXPECT_EQ(table, u"CUSTREJ.DBF"_s);
        chosen.Info = u"1"_s;
        chosen.Rej1 = u"10"_s;
        chosen.Imex = u"ЭК"_s;
        return true;
    };
    child<QAbstractButton>(u"abtnGR37a"_s)->click();
    EXPECT_EQ(form->FFillMode, 1);
    EXPECT_EQ(kts->KtsHeader->Rejim->GetText(), u"10"_s);
    for (int n : {1, 2})
        EXPECT_EQ(goods(n)->Procs37()->SubSection(1)->GetText(), u"10"_s);
}

TEST_F(KtsViewTest, ANewItemKeepsBoxes36And37AndTheCountryAndTakesTheNextNumber) {
    open(3);
    goods(1)->Prefer()->Procs->SetText(u"Л"_s);
    goods(1)->Procs37()->SubSection(1)->SetText(u"40"_s);
    goods(1)->Country34()->Code()->SetText(u"156"_s);
    goods(1)->GtdNumTov->SetAsInteger(5);
    QComboBox* combo = form->FGoodsCombo;
    {
        const QSignalBlocker block(combo);
        combo->setCurrentIndex(combo->count() - 1);
    }
    form->RunHandler(u"dbeFV32Change"_s, combo);
    ASSERT_EQ(kts->ItemCount(), 2);
    EXPECT_EQ(kts->CurrentItemIndex(), 2);
    EXPECT_EQ(goods(2)->Prefer()->Procs->GetText(), u"Л"_s);
    EXPECT_EQ(goods(2)->Procs37()->SubSection(1)->GetText(), u"40"_s);
    EXPECT_EQ(goods(2)->Country34()->Code()->GetText(), u"156"_s);
    EXPECT_EQ(goods(2)->GtdNumTov->GetAsInteger(), 6);
    EXPECT_EQ(kts->tzGR05->GetAsInteger(), 2);
}

TEST_F(KtsViewTest, ATypedGoodsNumberAnotherItemHoldsIsRefusedAndOffersTheJump) {
    open(3, 2);
    goods(1)->GtdNumTov->SetAsInteger(1);
    goods(2)->GtdNumTov->SetAsInteger(2);
    current(2);
    rtl::ScriptedQuestioner answers;
    answers.answer(rtl::mrYes);
    bool accepted = true;
    fireChange(u"dbeNUMTOV"_s, u"2"_s, u"1"_s, &accepted);
    EXPECT_FALSE(accepted);
    ASSERT_EQ(answers.questions().size(), 1u);
    EXPECT_EQ(answers.questions()[0].text, TfrmKTSView::kGoodsTwice);
    EXPECT_EQ(goods(2)->GtdNumTov->GetAsInteger(), 2);
    EXPECT_EQ(kts->CurrentItemIndex(), 1);
    EXPECT_EQ(form->FGoodsCombo->currentIndex(), 0);
}

TEST_F(KtsViewTest, AGoodsNumberOfZeroIsInvalid) {
    open();
    goods(1)->GtdNumTov->SetAsInteger(0);
    rtl::ScriptedQuestioner answers;
    answers.answer(rtl::mrYes);
    bool valid = true;
    auto* label = child<TExtLabelVar>(u"dbeNUMTOV"_s);
    label->OnValidate(label, valid);
    EXPECT_FALSE(valid);
    EXPECT_EQ(answers.questions().at(0).text, TfrmKTSView::kGoodsNumberRequired);
}

TEST_F(KtsViewTest, OddItemsFromThreeOnShareTheBlankNumberOfTheItemBefore) {
    open(3, 4);
    goods(2)->BlankNumber()->SetText(u"B2"_s);
    current(3);
    EXPECT_EQ(goods(3)->BlankNumber()->GetText(), u"B2"_s);
    EXPECT_EQ(goods(3)->BlankNumber()->GetState(), fsReadOnly);
    current(2);
    EXPECT_EQ(goods(2)->BlankNumber()->GetState(), fsEditable);
    // A number typed into item 2 goes on into item 3; one typed into the last item goes nowhere.
    fireChange(u"dbeFVNBLANK_T"_s, u"B2"_s, u"B22"_s);
    EXPECT_EQ(goods(3)->BlankNumber()->GetText(), u"B22"_s);
    current(4);
    goods(3)->BlankNumber()->SetText(u"KEEP"_s);
    fireChange(u"dbeFVNBLANK_T"_s, QString(), u"B4"_s);
    EXPECT_EQ(goods(3)->BlankNumber()->GetText(), u"KEEP"_s);
}

TEST_F(KtsViewTest, DeletingTheOnlyItemLeavesTheComboAsItWas) {
    open();
    const int entries = form->FGoodsCombo->count();
    form_script::FormScript user;
    user.press(u"Да"_s);
    form->DeleteGoods(1);
    EXPECT_EQ(form->FGoodsCombo->count(), entries);
}

TEST_F(KtsViewTest, TheBox54DateNumbersTheCorrection) {
    open();
    kts->ArchNumber()->SetAsInteger(45);
    kts->tzGR07->SetText(u"1/010112/"_s);
    kts->SetModified(false);
    // The new number's date is offered as the rates date: not now.
    form_script::FormScript user;
    user.press(u"Нет"_s).press(u"Нет"_s);
    fireChange(u"dbeFV54A"_s, QString(), u"05.03.2012"_s);
    // The default settings' check program is older than 23.06.2010: the long office prefix.
    EXPECT_EQ(kts->tzGR07->GetText(), u"00000000/050312/000045"_s);
    EXPECT_TRUE(kts->Modified());
    // An empty number gets no archive part even when linked.
    Settings()->SetConv->NDMask->Value = u"12345/"_s;
    kts->tzGR07->SetText(QString());
    fireChange(u"dbeFV54A"_s, QString(), u"05.03.2012"_s);
    EXPECT_EQ(kts->tzGR07->GetText(), u"12345/050312/"_s);
}

TEST_F(KtsViewTest, TheRatesDateWaitsForTheDeclarationWindowToClose) {
    open();
    kts->tzGR07->SetText(u"10000000/050312/000045"_s);
    {
        // An open declaration window: only the warning.
        auto* window = new TDocFormStandIn(u"TFormDclView"_s);
        std::unique_ptr<TDocShowForm> owner(window);
        window->FDocKind = 0;
        window->PrepareForm();
        window->BindDocument(new TDclMainInternal(0));
        form_script::FormScript user;
        user.press(u"OK"_s);
        form->RunHandler(u"dbeFV7HaveChanged"_s, nullptr);
        ASSERT_EQ(user.asked().size(), 1u);
        EXPECT_TRUE(user.asked()[0].text.contains(TfrmKTSView::kCloseDeclaration));
        EXPECT_TRUE(user.asked()[0].text.contains(u"будут произведены некорректно!"_s));
    }
    form_script::FormScript user;
    user.press(u"Нет"_s);
    form->RunHandler(u"dbeFV7HaveChanged"_s, nullptr);
    ASSERT_EQ(user.asked().size(), 1u);
    EXPECT_TRUE(user.asked()[0].text.contains(TfrmKTSView::kLoadRates));
}

TEST_F(KtsViewTest, LinkingTakesTheArchiveNumberAndBox7) {
    open();
    ValueDocBooks().ArchiveDeclaration = [] {
        auto* dcl = new TDclMainInternal(0);
        dcl->SetState(dsCreating);
        dcl->ArchNumber()->SetAsInteger(45);
        dcl->tzGR07->SetText(u"10000000/010312/0000045"_s);
        dcl->SetState(dsIdle);
        return static_cast<TArcDocument*>(dcl);
    };
    rtl::ScriptedQuestioner answers;
    answers.answer(rtl::mrNo);
    child<QAbstractButton>(u"btnConToGTD"_s)->click();
    EXPECT_EQ(kts->ArchNumber()->GetAsInteger(), 45);
    EXPECT_EQ(kts->Typ_Dts->GetText(), u"10000000/010312/0000045"_s);
    EXPECT_EQ(answers.questions().at(0).text, u"Переносить данные из ГТД?"_s);
}

TEST_F(KtsViewTest, AFailedConversionIsShownAndTheLinkPutBack) {
    open();
    kts->ArchNumber()->SetAsInteger(7);
    ValueDocBooks().ArchiveDeclaration = [] {
        // A document of a kind the correction cannot be converted from.
        auto* other = new TKtsMainInternal();
        other->SetState(dsCreating);
        other->ArchNumber()->SetAsInteger(45);
        other->SetState(dsIdle);
        return static_cast<TArcDocument*>(other);
    };
    kts->SetModified(false);
    rtl::ScriptedQuestioner answers;
    answers.answer(rtl::mrYes).answer(rtl::mrOk).answer(rtl::mrOk);
    child<QAbstractButton>(u"btnConToGTD"_s)->click();
    ASSERT_GE(answers.questions().size(), 2u);
    EXPECT_EQ(answers.questions().back().kind, rtl::DlgKind::Error);
    EXPECT_EQ(kts->ArchNumber()->GetAsInteger(), 7);
    EXPECT_TRUE(kts->Modified());
}

// Three goods items with previous values 100, 200 and 300.
class KtsTotalsTest : public KtsViewTest {
  protected:
    void SetUp() override {
        KtsViewTest::SetUp();
        open(3, 3);
        for (int n = 1; n <= 3; ++n)
            goods(n)->CustomsPrice()->Last()->SummaVal()->SetAsFloat(100.0 * n);
        kts->TotalCost->GtdCost->SetAsFloat(600);
    }
    std::vector<double> corrected() const {
        std::vector<double> values;
        for (int n = 1; n <= 3; ++n)
            values.push_back(goods(n)->CustomsPrice()->Current()->SummaVal()->GetAsFloat());
        return values;
    }
    void typeNewTotal(double total) {
        form->findChild<QAction*>(u"mnuNewTamCost"_s)->trigger();
        EXPECT_TRUE(form->NewTotalMark());
        EXPECT_TRUE(kts->EditingTotal);
        kts->TotalCost->CorrectCost->SetAsFloat(total);
        form->RunHandler(u"dbeFV12AHaveChanged"_s, nullptr);
    }
};

TEST_F(KtsTotalsTest, ACommittedNewTotalIsSplitOverTheGoods) {
    typeNewTotal(1000);
    EXPECT_EQ(corrected(), (std::vector<double>{167, 333, 500}));
    EXPECT_FALSE(form->NewTotalMark());
    EXPECT_FALSE(kts->EditingTotal);
    // Without the mark nothing is split again.
    kts->TotalCost->CorrectCost->SetAsFloat(1200);
    form->RunHandler(u"dbeFV12AHaveChanged"_s, nullptr);
    EXPECT_EQ(corrected(), (std::vector<double>{167, 333, 500}));
}

TEST_F(KtsTotalsTest, LeavingTheEditorUncommittedSplitsNothing) {
    form->findChild<QAction*>(u"mnuNewTamCost"_s)->trigger();
    form->RunHandler(u"dbeFV12AEnter"_s, nullptr);
    form->RunHandler(u"NewTotalEditorExit"_s, nullptr);
    EXPECT_FALSE(form->NewTotalMark());
    EXPECT_FALSE(kts->EditingTotal);
    form->RunHandler(u"dbeFV12AHaveChanged"_s, nullptr);
    EXPECT_EQ(corrected(), (std::vector<double>{0, 0, 0}));
}

TEST_F(KtsTotalsTest, ANewTotalOverADeclaredZeroIsRefused) {
    kts->TotalCost->GtdCost->SetAsFloat(0);
    rtl::ScriptedQuestioner answers;
    answers.answer(rtl::mrOk);
    typeNewTotal(1000);
    EXPECT_EQ(answers.questions().size(), 1u);
    EXPECT_EQ(corrected(), (std::vector<double>{0, 0, 0}));
    EXPECT_FALSE(kts->EditingTotal);
}

TEST_F(KtsTotalsTest, TheDeclaredTotalFollowsThePreviousValues) {
    kts->TotalCost->GtdCost->SetAsFloat(0);
    child<QAbstractButton>(u"abtnFV12"_s)->click();
    EXPECT_EQ(kts->TotalCost->GtdCost->GetAsFloat(), 600);
    fireChange(u"dbeFV45_OLD"_s, QString(), u"150"_s);
    EXPECT_EQ(kts->TotalCost->GtdCost->GetAsFloat(), 750);
    fireChange(u"dbeFV45_OLD"_s, u"150"_s, u"100"_s);
    EXPECT_EQ(kts->TotalCost->GtdCost->GetAsFloat(), 700);
    fireChange(u"dbeFV45_OLD"_s, u"100"_s, u"abc"_s);
    EXPECT_EQ(kts->TotalCost->GtdCost->GetAsFloat(), 700);
}

TEST_F(KtsViewTest, AnExportsDutyPreferenceIsSetWithoutTheBook) {
    open(1);
    bool opened = false;
    ValueDocBooks().Book = [&opened](const TValueDocBookRequest&) {
        opened = true;
        return QString();
    };
    child<QAbstractButton>(u"abtnPref2"_s)->click();
    EXPECT_EQ(goods(1)->Prefer()->Tax->GetText() + goods(1)->Prefer()->SpecPosh->GetText() +
                  goods(1)->Prefer()->Procs->GetText() + goods(1)->Prefer()->Akciz->GetText(),
              u"О"_s);
    child<QAbstractButton>(u"abtnPref3"_s)->click();
    child<QAbstractButton>(u"abtnPref4"_s)->click();
    EXPECT_FALSE(opened);
    // An import opens the book on the tag's key.
    open(3);
    TValueDocBookRequest asked;
    ValueDocBooks().Book = [&asked](const TValueDocBookRequest& r) {
        asked = r;
        return u"Л"_s;
    };
    child<QAbstractButton>(u"abtnPref4"_s)->click();
    EXPECT_EQ(asked.Table, u"PRFRNTS.DBF"_s);
    EXPECT_EQ(asked.KeyField, u"NDS  "_s);
    EXPECT_EQ(asked.Caption, u"Преференции для НДС"_s);
}

TEST_F(KtsViewTest, Box16FollowsTheGoodsCountriesAndGivesThemItsOwn) {
    open(3, 2);
    // The countries are set as a load sets them, without the model's own rules.
    const auto set = [this](TCountry* country, const QString& code, const QString& name) {
        TValueDocStateHold hold(kts, dsLoading);
        country->Code()->SetText(code);
        country->NameValue()->SetText(name);
    };
    set(goods(1)->Country34(), u"156"_s, u"КИТАЙ"_s);
    set(goods(2)->Country34(), u"156"_s, u"КИТАЙ"_s);
    set(kts->tzGR16, u"643"_s, u"РОССИЯ"_s);
    form->UpdateOriginSummary();
    EXPECT_EQ(kts->tzGR16->NameValue()->GetText(), u"КИТАЙ"_s);
    set(goods(2)->Country34(), u"643"_s, u"РОССИЯ"_s);
    form->UpdateOriginSummary();
    EXPECT_EQ(kts->tzGR16->NameValue()->GetText(), u"РАЗНЫЕ"_s);
    // A box 16 of "РАЗНЫЕ" stays and gives the goods nothing.
    set(goods(2)->Country34(), u"156"_s, u"КИТАЙ"_s);
    form->UpdateOriginSummary();
    EXPECT_EQ(kts->tzGR16->NameValue()->GetText(), u"РАЗНЫЕ"_s);
    form->SetGoodsOriginCountry(u"643"_s);
    EXPECT_EQ(goods(1)->Country34()->Code()->GetText(), u"643"_s);
    EXPECT_EQ(goods(2)->Country34()->Code()->GetText(), u"643"_s);
    EXPECT_EQ(kts->CurrentItemIndex(), 1);
}

TEST_F(KtsViewTest, APreviousValueChangeMarksThePreviousPaymentsOfAllGoods) {
    open(3, 2);
    for (int n : {1, 2}) {
        goods(n)->ItemPayment(2)->OldSumma()->SetHighlight(0);
        goods(n)->ItemPayment(2)->Modify()->SetHighlight(0);
    }
    form->RunHandler(u"dbeFV45_OLDHaveChanged"_s, nullptr);
    for (int n : {1, 2}) {
        TPenalty* duty = goods(n)->ItemPayment(2);
        ASSERT_TRUE(duty);
        EXPECT_EQ(duty->OldSumma()->Highlight(), 1) << n;
        EXPECT_EQ(duty->Modify()->Highlight(), 1) << n;
    }
}

TEST_F(KtsViewTest, TheFactoryMakesTheWindowForKind14) {
    InstallValueDocForms();
    std::unique_ptr<TDocShowForm> made(CreateDocumentForm(14, 0));
    EXPECT_EQ(made->ClassName(), u"TfrmKTSView"_s);
    EXPECT_EQ(made->windowTitle(), u"Редактирование КТС"_s);
}

}  // namespace
