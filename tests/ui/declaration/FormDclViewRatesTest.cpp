// The declaration window's commodity code, rate, preference and payment boxes: the box 47 and box B
// marks, box B's calculation refused for an uncalculated item, the rate re-reading of the current and of
// all goods, the fees preference spread, the preferences of the origin country and the box 16 summary.
#include "DclRatesFixture.h"

#include <QAction>

#include <QAbstractButton>
#include <QAction>
#include <QMenu>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// The tests drive the window by free functions such as GR47HaveChanged, by handlers run by name
// and by real actions and buttons, then read the result back from the document model. A test opens
// a declaration with a given number of goods before it touches goods, document or form. Questions
// are met by a scripted questioner whose answers are queued before the step that asks. Steps
// within a test build on the state the earlier ones left, so their order matters.
class FormDclViewRatesTest : public dclrates::DclRatesFixture {};

TEST_F(FormDclViewRatesTest, ABaseValueChangeMarksBox47AndBoxB_NotWhileBinding) {
    open(1);
    counted(true);
    // The same handler runs in both states: under dsBinding the calculated flag has to survive,
    // and the return to dsIdle is what lets the next call clear it.
    dcl->SetState(dsBinding);
    GR47HaveChanged(*form, nullptr);
    EXPECT_TRUE(goods(1)->Counted()->GetAsBoolean());
    dcl->SetState(dsIdle);

    // A fractional customs value is rounded and the payments are marked all the same.
    TValue* box45 = goods(1)->CustomsPrice()->Current()->SummaVal();
    box45->SetAsFloat(100.456);
    QObject sender;
    // A bare QObject carrying the box's name stands in for the control, so the handler gets a
    // named sender without the real edit box.
    sender.setObjectName(u"dbeFV45"_s);
    GR47HaveChanged(*form, &sender);
    EXPECT_DOUBLE_EQ(box45->GetAsFloat(), 100.46);
    EXPECT_FALSE(goods(1)->Counted()->GetAsBoolean());
    EXPECT_EQ(goods(1)->Box47()->Highlight(), 1);
    EXPECT_EQ(dcl->tzGRB->GetHighlight(), 1);
    EXPECT_FALSE(dcl->KeyBCounted->GetAsBoolean());

    // Box 38 marks only when the number differs.
    counted(true);
    // The previous step left the item uncalculated; unless the flag is really back to true, the
    // last check of this test would pass without box 38 doing anything.
    ASSERT_TRUE(goods(1)->Counted()->GetAsBoolean());
    const QString old = u"10"_s;
    // Differs from the old text in spaces alone, so it still counts as the number 10.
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
    // Two items are left uncalculated, 2 and 3; the single question naming № 2 shows that the
    // check stops at the first.
    goods(2)->Counted()->SetAsBoolean(false);
    goods(3)->Counted()->SetAsBoolean(false);
    // The mode already stands, so the model's own checks of a new mode stay out of the way.
    {
        TDocStateScope binding(*dcl, dsBinding, dsIdle);
        dcl->tzGRB->TypePlat()->SetText(u"R"_s);
    }
    QAction* rub = form->findChild<QAction*>(u"mnuGrBRub"_s);
    // The action serves both as the handler's sender and for the check mark below, so the test
    // cannot go on without it.
    ASSERT_NE(rub, nullptr);
    rtl::ScriptedQuestioner user;
    user.answer(rtl::mrOk);
    form->RunHandler(u"abtnGRBClick"_s, rub);
    ASSERT_EQ(user.questions().size(), 1u);
    EXPECT_EQ(user.questions()[0].text, u"Не рассчитана 47-я графа для товара № 2"_s);
    EXPECT_EQ(dcl->tzGRB->TypePlat()->GetText(), u"R"_s);
    // The menu marks follow the mode in force even though the calculation was refused, and the
    // refusal must not leave the window busy.
    EXPECT_TRUE(rub->isChecked());
    EXPECT_FALSE(form->findChild<QAction*>(u"mnuGrBVal"_s)->isChecked());
    EXPECT_FALSE(form->FBusy);
}

TEST_F(FormDclViewRatesTest, TheBoxBButtonDropsItsPopupWhoseFirstItemCalculatesInTheModeItHas) {
    open(2);
    counted(true);
    goods(2)->Counted()->SetAsBoolean(false);
    {
        TDocStateScope binding(*dcl, dsBinding, dsIdle);
        // Mode M belongs to the mnuGrBRubVal action. The popup's first item carries no mode of its
        // own, so M must still stand after it is triggered.
        dcl->tzGRB->TypePlat()->SetText(u"M"_s);
    }
    auto* button = form->findChild<QAbstractButton*>(u"btnGraphB"_s);
    auto* popup = form->findChild<QMenu*>(u"mnuGraphB"_s);
    ASSERT_NE(button, nullptr);
    ASSERT_NE(popup, nullptr);
    form->show();
    button->click();
    EXPECT_TRUE(popup->isVisible());
    popup->hide();
    rtl::ScriptedQuestioner user;
    user.answer(rtl::mrOk);
    // Triggering the action directly does not need the popup open, hence it is hidden first.
    form->findChild<QAction*>(u"mnuPopupGraphB"_s)->trigger();
    ASSERT_EQ(user.questions().size(), 1u);
    EXPECT_EQ(user.questions()[0].text, u"Не рассчитана 47-я графа для товара № 2"_s);
    EXPECT_EQ(dcl->tzGRB->TypePlat()->GetText(), u"M"_s);
    EXPECT_TRUE(form->findChild<QAction*>(u"mnuGrBRubVal"_s)->isChecked());
    form->hide();
}

TEST_F(FormDclViewRatesTest, CodeHighlightFollowsItsLength) {
    open(1);
    // Five digits are an incomplete code and give highlight 1; the ten digits of 8703211090 give
    // 0.
    for (const auto& [code, highlight] : {std::pair{u"87032"_s, 1}, std::pair{u"8703211090"_s, 0}}) {
        setCode(1, code);
        AfterCommodityCodeChanged(*form, nullptr);
        EXPECT_EQ(goods(1)->Good()->Code()->Highlight(), highlight) << code.toStdString();
    }
}

TEST_F(FormDclViewRatesTest, ReloadingTheCurrentItemAsksOnlyForRatesFromTheArchive) {
    open(1);
    // Set once for all three reloads, so they differ in the item's code, rates and Refreshed flag,
    // not in this setting.
    Settings()->SetGr47->AllwaysReload->Value = false;
    {
        rtl::ScriptedQuestioner user;
        user.answer(rtl::mrOk);
        ReloadCurrentGoodsRates(*form);
        ASSERT_EQ(user.questions().size(), 1u);
        EXPECT_EQ(user.questions()[0].title, u"Товар №1: У Вас не выбран код ТН ВЭД."_s);
    }
    giveRates(1, u"8703211090"_s, {10, 5});
    // The saved choice that both later blocks look for: the silent reload has to find it again,
    // and the answer No has to leave it alone.
    goods(1)->Ranges().Chosen[2] = 1;
    {
        // Read since loading: no question, the saved choice found again.
        rtl::ScriptedQuestioner user;
        ReloadCurrentGoodsRates(*form);
        EXPECT_TRUE(user.questions().empty());
        EXPECT_EQ(goods(1)->Ranges().Chosen[2], 1);
    }
    // The one change since the silent reload; clearing it is enough to bring the question up.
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
    // Item 2 is neither the first nor the last of the three, so a pass that forgot to restore the
    // current item would be noticed at either end.
    dcl->SetCurrentItem(2);
    script.result = rtl::mrAll;
    ReloadAllGoodsRates(*form);
    // All three items share one code, yet a dialog appears for item 1 alone, because mrAll answers
    // for items 2 and 3.
    EXPECT_EQ(script.shownForItems, QList<int>{1});
    EXPECT_EQ(script.allOffered, QList<bool>{true});
    EXPECT_EQ(dcl->CurrentItemIndex(), 2);
    EXPECT_EQ(dcl->GetState(), dsIdle);
    EXPECT_FALSE(form->FAutoSaving);
    EXPECT_FALSE(goods(3)->Counted()->GetAsBoolean());

    // Answered for one item only: each item asks; the last is not offered "all"; short codes pass.
    script = {};
    script.result = rtl::mrOk;
    // Four digits are too short to look up rates, so item 2 is passed over and the dialogs come
    // for items 1 and 3.
    setCode(2, u"8703"_s);
    ReloadAllGoodsRates(*form);
    EXPECT_EQ(script.shownForItems, (QList<int>{1, 3}));
    EXPECT_EQ(script.allOffered, (QList<bool>{true, false}));
}

TEST_F(FormDclViewRatesTest, FeesLetterVSpreadsToEveryItemAndMarksBoxB) {
    open(3);
    for (const auto& [letter, spread] : {std::pair{u"О"_s, false}, std::pair{u"В"_s, true}}) {
        counted(true);
        // Clearing every item keeps a letter from the previous round from looking like a spread
        // one.
        for (int n = 1; n <= 3; ++n)
            goods(n)->Prefer()->Procs->SetTextDirect(QString());
        goods(1)->Prefer()->Procs->SetTextDirect(letter);
        form->RunHandler(u"dbeFV36AHaveChanged"_s, nullptr);
        // Item 3 is the farthest from item 1, where the letter was entered: it stays empty for "О"
        // and receives "В".
        EXPECT_EQ(goods(3)->Prefer()->Procs->GetText(), spread ? letter : QString());
        EXPECT_EQ(dcl->tzGRB->GetHighlight(), 1);
        EXPECT_EQ(dcl->CurrentItemIndex(), 1);
    }
}

TEST_F(FormDclViewRatesTest, OriginCountryPreferencesAndTheBox16Summary) {
    open(2);
    // Item 2 keeps country 276 throughout; item 1 moves from 980 to 276, which turns the box 16
    // name from "РАЗНЫЕ" to "ГЕРМАНИЯ".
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
    // The result tells whether the summary changed: 156 disagrees with the 276 of the goods, so
    // the name becomes "РАЗНЫЕ", while 276 just before left it as it was.
    EXPECT_TRUE(UpdateOriginSummary(*form, u"156"_s));
    EXPECT_EQ(dcl->tzGR16->NameValue()->GetText(), u"РАЗНЫЕ"_s);
}

TEST_F(FormDclViewRatesTest, Box16SpreadsItsCountryUnlessItNamesSeveral) {
    open(2);
    for (const auto& [name, spread] : {std::pair{u"РАЗНЫЕ"_s, false}, std::pair{u"Особая ОЭЗ"_s, false},
                                       std::pair{u"КИТАЙ"_s, true}}) {
        // Put back in each round, so a code of 156 found afterwards was spread in that round. Box
        // 16 holds 156 every time, which leaves its name alone to decide.
        goods(2)->Country34()->Code()->SetTextDirect(u"276"_s);
        dcl->tzGR16->Code()->SetTextDirect(u"156"_s);
        dcl->tzGR16->NameValue()->SetTextDirect(name);
        form->RunHandler(u"dbeFV16HaveChanged"_s, nullptr);
        EXPECT_EQ(goods(2)->Country34()->Code()->GetText(), spread ? u"156"_s : u"276"_s) << name.toStdString();
    }
}

}  // namespace
