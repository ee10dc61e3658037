// The declaration window's commodity code, rate, preference and payment boxes: the box 47 and box B
// marks, box B's calculation refused for an uncalculated item, the rate re-reading of the current and of
// all goods, the fees preference spread, the preferences of the origin country and the box 16 summary.
#include "ui/declaration/FormDclViewRates.h"

#include "core/base/ProgramPaths.h"
#include "core/data/MyGlobalValues.h"
#include "core/data/NsiTables.h"
#include "core/settings/SetGroupsDecl.h"
#include "core/settings/Settings.h"
#include "model/boxes/Box47Table.h"
#include "model/boxes/Country.h"
#include "model/boxes/GoodData.h"
#include "model/boxes/GraphB.h"
#include "model/boxes/RefBoxes.h"
#include "model/boxes/Rejim.h"
#include "model/declaration/AdditionList.h"
#include "model/declaration/DclMainInternal.h"
#include "model/declaration/RateChoiceWindow.h"
#include "model/documents/AmountValue.h"
#include "model/documents/ValKurs.h"
#include "model/tree/Value.h"
#include "platform/rtl/Questions.h"
#include "platform/vcl/Component.h"
#include "platform/xbase/WorkArea.h"
#include "refdata/tariff/BaseList.h"
#include "refdata/tariff/Ranges.h"
#include "refdata/tariff/RateItems.h"
#include "../../model/boxes/BackRowsTestSupport.h"
#include "support/FormScript.h"
#include "support/RatesTable.h"
#include "support/TreeTestSupport.h"
#include "ui/declaration/FormDclView.h"

#include <QAction>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// The rate window as the test's user: the indexes kept, the answer given, the calls counted.
struct RatesWindowScript {
    int result = rtl::mrOk;
    QList<int> shownForItems;
    QList<bool> allOffered;
};

class RatesScriptedWindow : public TRateChoiceWindow {
  public:
    explicit RatesScriptedWindow(RatesWindowScript& script) : script_(script) {}
    int ShowModal() override {
        script_.shownForItems << Caption.section(u"№ "_s, 1).section(u' ', 0, 0).toInt();
        script_.allOffered << AllVisible;
        return script_.result;
    }

  private:
    RatesWindowScript& script_;
};

class FormDclViewRatesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        saved_ = {WorkDir, DbfDir, ProgramDir, SharedFolderPath};
        WorkDir = StoredFolder(dir.folder());
        DbfDir = WorkDir;
        ProgramDir = WorkDir;
        SharedFolderPath = WorkDir;
        CreateNsiBases(&owner_);
        CreateSettings();
        SharedFolderPath = WorkDir;
        MyGlobal() = {};
        backrows::makeBackTable(dir.file("USERG47.DBF"), {});
        // The currency book and the rates the window's currencies are read at.
        treetest::makeTable(dir.file("USERVAL.DBF"), {{"KOD", 'C', 3, 0}, {"KRNAIM", 'C', 20, 0}, {"BUK", 'C', 3, 0}},
                            {{u"840"_s, u"ДОЛЛАР США"_s, u"USD"_s}, {u"000"_s, u"РУБЛЬ"_s, u"RUB"_s}});
        sx_Use(dir.file("USERVAL.DBF"), "RATESVAL", xbase::kOpenExclusive, xbase::kDriverCdx);
        for (const char* tag : {"KOD", "KRNAIM", "BUK"})
            sx_IndexTag({}, tag, tag, 0, false, {});
        sx_Close();
        ratestest::makeRatesTable(dir.path() + "/", {{"840", 1, 70.0, "20200101"}});
        // The country, unit and classifier books the boxes look their codes up in.
        indexedTable("OKSMT.DBF", {{"KOD", 'C', 3, 0}, {"NAME", 'C', 20, 0}},
                     {{u"156"_s, u"КИТАЙ"_s}, {u"276"_s, u"ГЕРМАНИЯ"_s}, {u"980"_s, u"УКРАИНА"_s}}, {"KOD", "NAME"});
        // The rate-sign and order books of the tariff.
        for (const auto& [book, key] : {std::pair{"PRIZEURO", "KOD"}, std::pair{"NAMEORD", "CODE"}}) {
            const std::string path = dir.file(std::string(book) + ".DBF");
            treetest::makeFixtureTable((std::string(book) + ".txt").c_str(), path, "tariff");
            sx_Use(path, "RATESBOOK", xbase::kOpenExclusive, xbase::kDriverCdx);
            sx_SetTranslate(true);
            sx_IndexTag({}, key, key, 0, false, {});
            sx_Close();
        }
        indexedTable("ED_IZM2.DBF", {{"KOD", 'C', 3, 0}, {"NAME", 'C', 20, 0}}, {});
        indexedTable("NEW.DBF", {{"KOD", 'C', 10, 0}, {"NAME", 'C', 60, 0}}, {});
        ValKurs().ClearCache();
        ValKurs().RateDate = rtl::encodeDate(2020, 3, 1);
        TRateChoiceWindow::SetFactory([this](QObject*) { return std::make_unique<RatesScriptedWindow>(script); });
    }
    void indexedTable(const char* file, const std::vector<xbase::FieldSpec>& fields,
                      const std::vector<QStringList>& rows, std::initializer_list<const char*> tags = {"KOD"}) {
        treetest::makeTable(dir.file(file), fields, rows);
        sx_Use(dir.file(file), "RATESBOOK", xbase::kOpenExclusive, xbase::kDriverCdx);
        for (const char* tag : tags)
            sx_IndexTag({}, tag, tag, 0, false, {});
        sx_Close();
    }
    void TearDown() override {
        TRateChoiceWindow::SetFactory({});
        form.reset();
        CloseNsiTables();
        NsiBases = {};
        xbase::workAreas().closeAll();
        DestroySettings();
        WorkDir = saved_[0];
        DbfDir = saved_[1];
        ProgramDir = saved_[2];
        SharedFolderPath = saved_[3];
    }
    // An import declaration with the goods items bound to a fresh window (which owns it).
    void open(int items) {
        form = std::make_unique<TFormDclView>();
        form->FDocKind = 0;
        form->PrepareForm();
        auto* made = new TDclMainInternal(0);
        made->SetState(dsCreating);
        made->TypeValue()->SetText(u"1"_s);
        made->tzGR01->RType()->SetText(u"ИМ"_s);
        for (int n = 2; n <= items; ++n)
            made->SetCurrentItem(n);
        made->SetCurrentItem(1);
        made->SetState(dsIdle);
        form->BindDocument(made);
        dcl = made;
    }
    TAdditionList* goods(int n) const { return static_cast<TAdditionList*>(dcl->Item(n)); }
    // The code taken as a load takes it, without the box dependencies.
    void setCode(int n, const QString& code) {
        TDocStateScope loading(*dcl, dsLoading, dsIdle);
        goods(n)->Good()->Code()->SetText(code);
    }
    // The item's code with its rates read: duty variants of the rates given.
    void giveRates(int n, const QString& code, std::initializer_list<double> duties) {
        TAdditionList* item = goods(n);
        TRanges& ranges = item->Ranges();
        ranges.List(2)->Items.clear();
        for (double rate : duties) {
            std::unique_ptr<TBaseItem> duty = NewRateItem(2);
            duty->Rate = rate;
            ranges.List(2)->Items.push_back(std::move(duty));
        }
        ranges.Chosen[2] = 0;
        ranges.List(2)->Stored = true;
        ranges.Refreshed = true;
        setCode(n, code);
    }
    void counted(bool on) {
        for (int n = 1; n <= dcl->ItemCount(); ++n)
            goods(n)->Counted()->SetAsBoolean(on);
        dcl->tzGRB->SetHighlight(0);
        dcl->KeyBCounted->SetAsBoolean(on);
    }

    treetest::TempDir dir;
    QObject owner_;
    QStringList saved_;
    std::unique_ptr<TFormDclView> form;
    TDclMainInternal* dcl = nullptr;
    RatesWindowScript script;
    // A dialog no test step answers fails the test instead of waiting.
    form_script::FormScript dialogs;
};

TEST_F(FormDclViewRatesTest, ABaseValueChangeMarksBox47AndBoxB_NotWhileBinding) {
    open(1);
    counted(true);
    dcl->SetState(dsBinding);
    GR47HaveChanged(*form, nullptr);
    EXPECT_TRUE(goods(1)->Counted()->GetAsBoolean());
    dcl->SetState(dsIdle);

    // A fractional customs value is rounded and the payments are marked all the same.
    TValue* box45 = goods(1)->CustomsPrice()->Current()->SummaVal();
    box45->SetAsFloat(100.456);
    QObject sender;
    sender.setObjectName(u"dbeFV45"_s);
    GR47HaveChanged(*form, &sender);
    EXPECT_DOUBLE_EQ(box45->GetAsFloat(), 100.46);
    EXPECT_FALSE(goods(1)->Counted()->GetAsBoolean());
    EXPECT_EQ(goods(1)->Box47()->Highlight(), 1);
    EXPECT_EQ(dcl->tzGRB->GetHighlight(), 1);
    EXPECT_FALSE(dcl->KeyBCounted->GetAsBoolean());

    // Box 38 marks only when the number differs.
    counted(true);
    ASSERT_TRUE(goods(1)->Counted()->GetAsBoolean());
    const QString old = u"10"_s;
    QString same = u" 10 "_s;
    bool accept = true;
    form->RunHandler(u"dbeFV38Change"_s, TDclEvent{nullptr, &old, &same, &accept, nullptr});
    EXPECT_TRUE(goods(1)->Counted()->GetAsBoolean());
    QString other = u"11"_s;
    form->RunHandler(u"dbeFV38Change"_s, TDclEvent{nullptr, &old, &other, &accept, nullptr});
    EXPECT_FALSE(goods(1)->Counted()->GetAsBoolean());
}

TEST_F(FormDclViewRatesTest, BoxBNamesTheFirstUncalculatedItemAndKeepsItsMode) {
    open(3);
    counted(true);
    goods(2)->Counted()->SetAsBoolean(false);
    goods(3)->Counted()->SetAsBoolean(false);
    // The mode already stands, so the model's own checks of a new mode stay out of the way.
    {
        TDocStateScope binding(*dcl, dsBinding, dsIdle);
        dcl->tzGRB->TypePlat()->SetText(u"R"_s);
    }
    QAction* rub = form->findChild<QAction*>(u"mnuGrBRub"_s);
    ASSERT_NE(rub, nullptr);
    rtl::ScriptedQuestioner user;
    user.answer(rtl::mrOk);
    form->RunHandler(u"abtnGRBClick"_s, rub);
    ASSERT_EQ(user.questions().size(), 1u);
    EXPECT_EQ(user.questions()[0].text, u"Не рассчитана 47-я графа для товара № 2"_s);
    EXPECT_EQ(dcl->tzGRB->TypePlat()->GetText(), u"R"_s);
    EXPECT_TRUE(rub->isChecked());
    EXPECT_FALSE(form->findChild<QAction*>(u"mnuGrBVal"_s)->isChecked());
    EXPECT_FALSE(form->FBusy);
}

TEST_F(FormDclViewRatesTest, CodeHighlightFollowsItsLength) {
    open(1);
    for (const auto& [code, highlight] : {std::pair{u"87032"_s, 1}, std::pair{u"8703211090"_s, 0}}) {
        setCode(1, code);
        AfterCommodityCodeChanged(*form, nullptr);
        EXPECT_EQ(goods(1)->Good()->Code()->Highlight(), highlight) << code.toStdString();
    }
}

TEST_F(FormDclViewRatesTest, ReloadingTheCurrentItemAsksOnlyForRatesFromTheArchive) {
    open(1);
    Settings()->SetGr47->AllwaysReload->Value = false;
    {
        rtl::ScriptedQuestioner user;
        user.answer(rtl::mrOk);
        ReloadCurrentGoodsRates(*form);
        ASSERT_EQ(user.questions().size(), 1u);
        EXPECT_EQ(user.questions()[0].title, u"Товар №1: У Вас не выбран код ТН ВЭД."_s);
    }
    giveRates(1, u"8703211090"_s, {10, 5});
    goods(1)->Ranges().Chosen[2] = 1;
    {
        // Read since loading: no question, the saved choice found again.
        rtl::ScriptedQuestioner user;
        ReloadCurrentGoodsRates(*form);
        EXPECT_TRUE(user.questions().empty());
        EXPECT_EQ(goods(1)->Ranges().Chosen[2], 1);
    }
    goods(1)->Ranges().Refreshed = false;
    {
        rtl::ScriptedQuestioner user;
        user.answer(rtl::mrNo);
        ReloadCurrentGoodsRates(*form);
        ASSERT_EQ(user.questions().size(), 1u);
        EXPECT_EQ(user.questions()[0].title, u"Перечитать ставки?"_s);
        EXPECT_EQ(goods(1)->Ranges().Chosen[2], 1);
    }
    EXPECT_FALSE(form->FAutoSaving);
}

TEST_F(FormDclViewRatesTest, AllGoodsRatesAnswerForAllSkipsTheLaterDialogs) {
    open(3);
    giveRates(1, u"870321109"_s, {10, 5});
    giveRates(2, u"870321109"_s, {10, 5});
    giveRates(3, u"870321109"_s, {10, 5});
    dcl->SetCurrentItem(2);
    script.result = rtl::mrAll;
    ReloadAllGoodsRates(*form);
    EXPECT_EQ(script.shownForItems, QList<int>{1});
    EXPECT_EQ(script.allOffered, QList<bool>{true});
    EXPECT_EQ(dcl->CurrentItemIndex(), 2);
    EXPECT_EQ(dcl->GetState(), dsIdle);
    EXPECT_FALSE(form->FAutoSaving);
    EXPECT_FALSE(goods(3)->Counted()->GetAsBoolean());

    // Answered for one item only: each item asks; the last is not offered "all"; short codes pass.
    script = {};
    script.result = rtl::mrOk;
    setCode(2, u"8703"_s);
    ReloadAllGoodsRates(*form);
    EXPECT_EQ(script.shownForItems, (QList<int>{1, 3}));
    EXPECT_EQ(script.allOffered, (QList<bool>{true, false}));
}

TEST_F(FormDclViewRatesTest, FeesLetterVSpreadsToEveryItemAndMarksBoxB) {
    open(3);
    for (const auto& [letter, spread] : {std::pair{u"О"_s, false}, std::pair{u"В"_s, true}}) {
        counted(true);
        for (int n = 1; n <= 3; ++n)
            goods(n)->Prefer()->Procs->SetTextDirect(QString());
        goods(1)->Prefer()->Procs->SetTextDirect(letter);
        form->RunHandler(u"dbeFV36AHaveChanged"_s, nullptr);
        EXPECT_EQ(goods(3)->Prefer()->Procs->GetText(), spread ? letter : QString());
        EXPECT_EQ(dcl->tzGRB->GetHighlight(), 1);
        EXPECT_EQ(dcl->CurrentItemIndex(), 1);
    }
}

TEST_F(FormDclViewRatesTest, OriginCountryPreferencesAndTheBox16Summary) {
    open(2);
    goods(2)->Country34()->Code()->SetTextDirect(u"276"_s);
    goods(2)->Country34()->NameValue()->SetTextDirect(u"ГЕРМАНИЯ"_s);
    // Import from 980 with an empty duty letter: "О" without a question.
    goods(1)->Country34()->Code()->SetTextDirect(u"980"_s);
    goods(1)->Country34()->NameValue()->SetTextDirect(u"УКРАИНА"_s);
    {
        rtl::ScriptedQuestioner user;
        form->RunHandler(u"dbeFV34HaveChanged"_s, nullptr);
        EXPECT_TRUE(user.questions().empty());
    }
    EXPECT_EQ(goods(1)->Prefer()->Tax->GetText(), u"О"_s);
    EXPECT_EQ(dcl->tzGR16->NameValue()->GetText(), u"РАЗНЫЕ"_s);

    // "Б" outside 980 asks; Yes sets "О". Equal countries bring the name back.
    goods(1)->Country34()->Code()->SetTextDirect(u"276"_s);
    goods(1)->Country34()->NameValue()->SetTextDirect(u"ГЕРМАНИЯ"_s);
    goods(1)->Prefer()->Tax->SetTextDirect(u"Б"_s);
    {
        rtl::ScriptedQuestioner user;
        user.answer(rtl::mrYes);
        form->RunHandler(u"dbeFV34HaveChanged"_s, nullptr);
        ASSERT_EQ(user.questions().size(), 1u);
        EXPECT_EQ(user.questions()[0].title, u"Изменить преференции?"_s);
    }
    EXPECT_EQ(goods(1)->Prefer()->Tax->GetText(), u"О"_s);
    EXPECT_EQ(dcl->tzGR16->NameValue()->GetText(), u"ГЕРМАНИЯ"_s);
    EXPECT_FALSE(UpdateOriginSummary(*form, u"276"_s));  // nothing changes
    EXPECT_TRUE(UpdateOriginSummary(*form, u"156"_s));
    EXPECT_EQ(dcl->tzGR16->NameValue()->GetText(), u"РАЗНЫЕ"_s);
}

TEST_F(FormDclViewRatesTest, Box16SpreadsItsCountryUnlessItNamesSeveral) {
    open(2);
    for (const auto& [name, spread] : {std::pair{u"РАЗНЫЕ"_s, false}, std::pair{u"Особая ОЭЗ"_s, false},
                                       std::pair{u"КИТАЙ"_s, true}}) {
        goods(2)->Country34()->Code()->SetTextDirect(u"276"_s);
        dcl->tzGR16->Code()->SetTextDirect(u"156"_s);
        dcl->tzGR16->NameValue()->SetTextDirect(name);
        form->RunHandler(u"dbeFV16HaveChanged"_s, nullptr);
        EXPECT_EQ(goods(2)->Country34()->Code()->GetText(), spread ? u"156"_s : u"276"_s) << name.toStdString();
    }
}

}  // namespace
