/*
 * Checks how questions to the user are answered when no user is there. With no questioner
 * installed, each kind of question raises UnansweredQuestion; while a ScriptedQuestioner lives,
 * ask() and questioner() reach it, and it hands out its prepared answers in order and records what
 * was asked. Answers must therefore be queued before the code that asks. Its lifetime is its
 * installation, so nested ones must end in reverse order.
 */
#include "platform/rtl/Questions.h"

#include <gtest/gtest.h>

using namespace rtl;

TEST(Questions, NoHostInstalled_QuestionRaisesInsteadOfBlocking) {
    // Asserted, not just expected: with another questioner still installed, the calls below would
    // not test the bare state.
    ASSERT_EQ(setQuestioner(nullptr), nullptr);
    EXPECT_THROW(ask(DlgKind::Warning, "t", "Удалить?", mbYes | mbNo), UnansweredQuestion);
    EXPECT_THROW(questioner().input(InputRequest{}), UnansweredQuestion);
    EXPECT_THROW(questioner().choose(ChoiceRequest{}), UnansweredQuestion);
}

TEST(Questions, Scripted_AnswersInOrderAndRecordsQuestions) {
    ScriptedQuestioner s;
    s.answer(mrNo).answer(mrYes, true);
    EXPECT_EQ(ask(DlgKind::Confirmation, "Вопрос", "Первый?", mbYes | mbNo, mrYes), mrNo);
    Question q;
    q.text = "Второй?";
    q.checkBoxText = "Больше не спрашивать";
    // Goes through questioner() because the check box text has to be set on the Question itself.
    const Answer a = questioner().ask(q);
    EXPECT_EQ(a.result, mrYes);
    EXPECT_TRUE(a.checked);
    ASSERT_EQ(s.questions().size(), 2u);
    EXPECT_EQ(s.questions()[0].title, "Вопрос");
    EXPECT_EQ(s.questions()[0].buttons, mbYes | mbNo);
    EXPECT_EQ(s.questions()[0].defaultResult, mrYes);
    EXPECT_EQ(s.questions()[1].checkBoxText, "Больше не спрашивать");
    EXPECT_EQ(s.pending(), 0u);
}

TEST(Questions, Scripted_OutOfAnswersRaisesAndStillRecords) {
    ScriptedQuestioner s;
    EXPECT_THROW(ask(DlgKind::Error, "", "Ошибка", mbOK), UnansweredQuestion);
    // The question is recorded although no answer was left for it.
    EXPECT_EQ(s.questions().size(), 1u);
}

TEST(Questions, Scripted_InputAndChoiceAnswersIncludingCancel) {
    ScriptedQuestioner s;
    // An empty optional plays the user's cancel, and it reaches the caller as an empty optional
    // too.
    s.inputAnswer(QString("123")).inputAnswer(std::nullopt);
    s.choiceAnswer(Choice{2, {}}).choiceAnswer(std::nullopt);
    InputRequest r;
    r.prompt = "Номер";
    EXPECT_EQ(questioner().input(r), QString("123"));
    EXPECT_EQ(questioner().input(r), std::nullopt);
    ChoiceRequest c;
    c.items = QStringList{"a", "b", "c"};
    EXPECT_EQ(questioner().choose(c)->index, 2);
    EXPECT_FALSE(questioner().choose(c).has_value());
    EXPECT_EQ(s.inputs().size(), 2u);
    EXPECT_EQ(s.choices()[0].items.size(), 3);
}

TEST(Questions, Scripted_RestoresTheQuestionerBeforeIt) {
    ScriptedQuestioner outer;
    outer.answer(mrOk);
    {
        ScriptedQuestioner inner;
        inner.answer(mrCancel);
        EXPECT_EQ(ask(DlgKind::Information, "", "x", mbOK | mbCancel), mrCancel);
    }
    // The inner script is gone here, so the answer queued in the outer one before the block is
    // used.
    EXPECT_EQ(ask(DlgKind::Information, "", "y", mbOK), mrOk);
    EXPECT_EQ(&questioner(), &outer);
}

TEST(Questions, ResultOfButton_AsTheClassLibraryNumbersThem) {
    // Two results are written as plain numbers, 9 and 10. mbHelp has no result of its own and
    // gives mrNone.
    const struct {
        DlgButton button;
        int result;
    } cases[] = {{mbYes, mrYes},     {mbNo, mrNo},       {mbOK, mrOk},         {mbCancel, mrCancel},
                 {mbAbort, mrAbort}, {mbRetry, mrRetry}, {mbIgnore, mrIgnore}, {mbAll, mrAll},
                 {mbNoToAll, 9},     {mbYesToAll, 10},   {mbClose, mrClose},   {mbHelp, mrNone}};
    for (const auto& c : cases)
        EXPECT_EQ(resultOfButton(c.button), c.result) << c.button;
}
