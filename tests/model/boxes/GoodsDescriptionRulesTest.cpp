/*
 * Tests the rules behind a goods description: collecting classifier names for a code, deciding
 * whether a code has description rules, and running the builder that composes the text. The
 * GoodsTables fixture supplies the classifier and rule tables, and SetBuilderAnswer replaces the
 * builder window with a function that sees its lines and panels and returns a modal result.
 * Nine-character codes are looked up alone or with an additional code, which can lead to other
 * names and other ranges. The lambdas given to SetBuilderAnswer refer to locals of the test, so
 * they must not be called after it; the fixture's TearDown removes them.
 */
#include "model/boxes/GoodsDescriptionRules.h"

#include "GoodsTestTables.h"
#include "model/tree/MemoValue.h"
#include "platform/rtl/Questions.h"
#include "platform/vcl/ScriptedDialogs.h"

using namespace goodstest;

namespace {

using GoodsDescriptionRulesTest = GoodsTables;

// In the fixture a group's INDEX1 is two blanks and its member's key less the last two characters,
// which gives the way up. For 870321109 the key 870321109000001 leads to 8703211090000 and then to
// 87032110900, so the names come out as that widest group, the next group, and the two records of
// the code itself.
TEST_F(GoodsDescriptionRulesTest, CollectClassifierNames_ListsTheGroupsWidestFirstDownToTheCode) {
    const struct {
        QString code, addCode;
        bool withAdd;
        QStringList names;
    } cases[] = {
        {u"870321109"_s,
         {},
         false,
         {u"Автомобили легковые "_s, u"с объемом не более 1000 см3 "_s, u"прочие "_s, u"новые "_s}},
        // A 12-character key is the code's group without additional codes, a group of its own with them.
        {u"870390100"_s, {}, false, {u"первый "_s, u"второй "_s}},
        {u"870390100"_s, u"001"_s, true, {u"первый "_s}},
        {u"870321109"_s, u"1234"_s, true, {u"группа доп "_s, u"с доп. кодом "_s}},
        // A code the classifier lacks gives the names where the seek stops.
        {u"870321108"_s,
         {},
         false,
         {u"Автомобили легковые "_s, u"с объемом не более 1000 см3 "_s, u"прочие "_s, u"новые "_s}},
        // Ten characters stop on a group whose parent key finds the group itself again: taken once.
        {u"8703211090"_s, {}, false, {u"группа доп "_s}},
    };
    for (const auto& c : cases) {
        // The entry already in the list must end up last: the names are put in front of it and
        // nothing is discarded.
        QStringList list{u"было"_s};
        if (c.withAdd)
            CollectClassifierNamesAdd(c.code, c.addCode, list);
        else
            CollectClassifierNames(c.code, list);
        EXPECT_EQ(list, c.names + QStringList{u"было"_s}) << c.code.toStdString();
    }
}

TEST_F(GoodsDescriptionRulesTest,
       CollectClassifierNames_KeepsTheTablesTagAndRecordAndTakesTheClassifierAnswerAlone) {
    // The collector searches the same table by its own keys, so it has to put back the caller's
    // tag and record. Record 4 on the KOD tag is a position the search would not leave by itself.
    TSouz* table = OpenNsiTable(21, false);
    table->setIndexName(u"KOD"_s);
    table->go(4);
    QStringList list;
    CollectClassifierNames(u"870321109"_s, list);
    EXPECT_EQ(list.size(), 4);
    EXPECT_EQ(table->indexName(), u"KOD"_s);
    EXPECT_EQ(table->recNo(), 4u);

    // The classifier program's answer for the same code stands alone and the table is not read.
    table->close();
    struct Answer : TClassifierAnswerSource {
        TClassifierAnswer last;
        TClassifierAnswer LastClassifierAnswer() const override { return last; }
    } answer;
    answer.last = {u"870321109"_s, u"Автомобиль по классификатору"_s};
    SetClassifierAnswerSource(&answer);
    list.clear();
    CollectClassifierNames(u"870321109"_s, list);
    // The additional code plays no part in matching the answer, so both calls add the same text
    // and the list holds it twice.
    CollectClassifierNamesAdd(u"870321109"_s, u"1234"_s, list);
    EXPECT_EQ(list, QStringList(2, u"Автомобиль по классификатору"_s));
    EXPECT_FALSE(table->active());
    // An answer for another code, or one without text, changes nothing.
    answer.last = {u"870321109"_s, QString()};
    // The names come from the classifier again although the table was closed above, so the
    // collector opens it when it needs it.
    list.clear();
    CollectClassifierNames(u"870390100"_s, list);
    EXPECT_EQ(list, (QStringList{u"первый "_s, u"второй "_s}));
    // The source is registered by address and answer is a local, so it is withdrawn before answer
    // is destroyed.
    SetClassifierAnswerSource(nullptr);
}

// Blanks around the code are ignored, but the rest must be exactly nine characters: 8703211090 and
// 87032110 both fail although they share their start with 870321109. With an additional code the
// same nine digits may fall in or out: 870321109 is inside with 1234 and outside with 5000.
TEST_F(GoodsDescriptionRulesTest, InRangeOps31_NeedsNineCharactersInsideOneRange) {
    const struct {
        QString code, addCode;
        bool withAdd, inRange;
    } cases[] = {
        {u"870321109"_s, {}, false, true},       {u" 870321109 "_s, {}, false, true},
        {u"8703211090"_s, {}, false, false},                                          // ten characters
        {u"87032110"_s, {}, false, false},       {u"870321099"_s, {}, false, false},  // before the range
        {u"870399999"_s, {}, false, false},      {u"999999999"_s, {}, false, false},  // past every range
        {u"870321109"_s, u"1234"_s, true, true}, {u"870321109"_s, u"5000"_s, true, false},
        {u"890150000"_s, u"5000"_s, true, true}, {u"890150000"_s, u"4000"_s, true, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.withAdd ? InRangeOps31Add(c.code, c.addCode) : InRangeOps31(c.code), c.inRange)
            << c.code.toStdString() << " " << c.addCode.toStdString();
}

TEST_F(GoodsDescriptionRulesTest, Builder_ShowsTheRulesOfTheRangeAndTakesTheComposedTextOnlyAfterOk) {
    TMemValue memo(u"GoodDesc"_s, nullptr, {u"FV31DESC"_s});
    memo.Lines() = {u"старое"_s};
    std::vector<TFieldPanel> panels;
    QStringList shownLines;
    int answer = rtl::mrOk;
    // The lambda reads answer by reference, so assigning it later changes how the next run ends.
    // It fills memMaket even for a cancel, which shows that a composed text is dropped unless the
    // result is mrOk.
    SetBuilderAnswer([&](BuilderScreen& w) {
        panels = w.Panels();
        shownLines = w.Lines();
        w.memMaket = {u"Марка BMW"_s, u"Модель X5"_s};
        return answer;
    });
    EXPECT_EQ(RunDescriptionBuilder(memo, u"870321109"_s, {}, false, nullptr, true),
              TBuilderOutcome::Accepted);
    ASSERT_EQ(panels.size(), 2u);
    EXPECT_EQ(panels[0].Contents, u"Марка"_s);
    EXPECT_EQ(panels[0].Sample, u"BMW"_s);
    EXPECT_EQ(panels[0].Choice, u"BMW;AUDI"_s);
    EXPECT_EQ(panels[1].Contents, u"Модель"_s);
    EXPECT_EQ(shownLines, QStringList{u"старое"_s});
    EXPECT_EQ(memo.Lines(), (QStringList{u"Марка BMW"_s, u"Модель X5"_s}));
    // The rules' scope is gone afterwards.
    EXPECT_TRUE(OpenNsiTable(28, false)->scopeTop().isEmpty());

    // A given list is shown instead of the memo and replaced only after OK.
    QStringList list{u"из классификатора"_s};
    answer = rtl::mrCancel;
    EXPECT_EQ(RunDescriptionBuilder(memo, u"870321109"_s, u"1234"_s, true, &list, true),
              TBuilderOutcome::Cancelled);
    EXPECT_EQ(shownLines, QStringList{u"из классификатора"_s});
    EXPECT_EQ(list, QStringList{u"из классификатора"_s});
    answer = rtl::mrOk;
    EXPECT_EQ(RunDescriptionBuilder(memo, u"890150000"_s, u"6000"_s, true, &list, true),
              TBuilderOutcome::Accepted);
    // The panels follow the range found: 890150000 with 6000 has one rule, where 870321109 had
    // two.
    EXPECT_EQ(panels.size(), 1u);
    EXPECT_EQ(list, (QStringList{u"Марка BMW"_s, u"Модель X5"_s}));
    EXPECT_EQ(memo.Lines(), (QStringList{u"Марка BMW"_s, u"Модель X5"_s}));
}

// OutOfRange means a well-formed code without rules, and only this outcome shows a message, unless
// the last argument asks for quiet. Refused covers ten characters and a blank code and stays
// silent even when quiet is false, so one scripted OK is enough for all four calls.
TEST_F(GoodsDescriptionRulesTest, Builder_OutsideEveryRangeTellsUnlessQuietAndRefusesOtherLengths) {
    TMemValue memo(u"GoodDesc"_s, nullptr, {u"FV31DESC"_s});
    int shown = 0;
    SetBuilderAnswer([&](BuilderScreen&) { return ++shown, rtl::mrOk; });
    vcl::ScriptedDialogs user;
    user.press(u"OK"_s);
    EXPECT_EQ(RunDescriptionBuilder(memo, u"940000000"_s, {}, false, nullptr, false),
              TBuilderOutcome::OutOfRange);
    ASSERT_EQ(user.asked().size(), 1u);
    EXPECT_TRUE(user.asked()[0].text.contains(u"Нет специальных требований для описания товара"_s));
    EXPECT_EQ(RunDescriptionBuilder(memo, u"940000000"_s, {}, false, nullptr, true),
              TBuilderOutcome::OutOfRange);
    EXPECT_EQ(RunDescriptionBuilder(memo, u"8703211090"_s, {}, false, nullptr, false),
              TBuilderOutcome::Refused);
    EXPECT_EQ(RunDescriptionBuilder(memo, u"  "_s, {}, false, nullptr, false), TBuilderOutcome::Refused);
    EXPECT_EQ(user.asked().size(), 1u);
    // The builder window is not opened for either outcome.
    EXPECT_EQ(shown, 0);
}

}  // namespace
