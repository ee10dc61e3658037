/*
 * Runs OpenWithRetryLoop against scripted open attempts and scripted answers. Each test fills a
 * TOpenRetry with a tryOpen callback, a wait time and a file name, queues answers in a
 * StepQuestioner, and then compares the returned code with the questions recorded there. The
 * answers have to be queued before the loop runs, because it asks while it is running.
 */
#include "core/data/OpenRetry.h"

#include "TableTestSupport.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

using namespace tabletest;

namespace {

// Attempts that give the codes in turn, as the table classes' one-attempt opens do.
std::function<int(QString&)> attempts(std::vector<int> codes, QString message = {}) {
    // The list sits behind a shared_ptr because the lambda's captures are const and std::function
    // may copy it; the copies then take from one list. Give at least as many codes as the loop
    // makes attempts, since front() needs a non-empty list.
    auto left = std::make_shared<std::vector<int>>(std::move(codes));
    return [left, message](QString& out) {
        const int code = left->front();
        left->erase(left->begin());
        out = code >= 4 ? message : QString();
        return code;
    };
}

TEST(OpenRetryTest, Questions_ForEachFailureAndCancelKeepsTheLastResult) {
    struct Case {
        int code;
        bool otherIsBusy;
        QString question;
    };
    const QString busy = QStringLiteral("Файл \"A%1.DBF\" занят другим пользователем. Повторить ?");
    // Code 5 is worded as a busy file only with otherErrorIsBusy set; otherwise the attempt's own
    // message becomes the question.
    const Case cases[] = {
        {3, false, busy},
        {4, false,
         QStringLiteral("Ошибка 100%") + QChar(13) +
             QStringLiteral("при открытии файла \"A%1.DBF\". Повторить ?")},
        {5, false, QStringLiteral("Ошибка 100% Повторить ?")},
        {5, true, busy},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        StepQuestioner user;
        user.answer(rtl::mrOk).answer(rtl::mrCancel);
        TOpenRetry steps;
        steps.tryOpen = attempts({c.code, c.code}, QStringLiteral("Ошибка 100%"));
        steps.otherErrorIsBusy = c.otherIsBusy;
        // Without a wait, a busy code leads to its question at once.
        steps.busyWaitMs = 0;
        steps.fileName = QStringLiteral("A%1.DBF");  // a "%" in the name is not expanded again
        EXPECT_EQ(OpenWithRetryLoop(steps), c.code);
        EXPECT_EQ(user.texts(), QStringList({c.question, c.question}));
        EXPECT_EQ(user.questions()[0].kind, rtl::DlgKind::Confirmation);
        EXPECT_EQ(user.questions()[0].buttons, rtl::mbOK | rtl::mbCancel);
    }
}

TEST(OpenRetryTest, Ok_TriesAgainUntilTheOpenSucceeds) {
    StepQuestioner user;
    user.answer(rtl::mrOk).answer(rtl::mrOk);
    TOpenRetry steps;
    // 3 and 4 cost one question each and 1 ends the loop, so checkOpened runs once, after the open
    // that succeeded.
    steps.tryOpen = attempts({3, 4, 1}, QStringLiteral("сбой"));
    steps.busyWaitMs = 0;
    int checks = 0;
    steps.checkOpened = [&] { return ++checks > 0; };
    steps.fileName = QStringLiteral("A.DBF");
    EXPECT_EQ(OpenWithRetryLoop(steps), 1);
    EXPECT_EQ(user.questions().size(), 2u);
    EXPECT_EQ(checks, 1);
}

TEST(OpenRetryTest, Busy_IsTriedAgainUnaskedForTheWaitAndAskedOnlyWhenItStaysBusy) {
    EXPECT_EQ(BusyFileWait(), 2000);
    struct Case {
        int busyTimes;  // attempts that find the file busy before it opens; -1: it stays busy
        int wait;
        int questions;
    };
    // Three busy attempts end well within 2000 ms, so the fourth opens unasked; with -1 the 300 ms
    // run out and one question follows.
    for (const Case c : {Case{3, BusyFileWait(), 0}, Case{-1, 300, 1}}) {
        SCOPED_TRACE(c.busyTimes);
        StepQuestioner user;
        user.answer(rtl::mrCancel);
        int tried = 0;
        TOpenRetry steps;
        steps.tryOpen = [&](QString&) { return ++tried <= c.busyTimes || c.busyTimes < 0 ? orBusy : orDone; };
        steps.busyWaitMs = c.wait;
        steps.fileName = QStringLiteral("ARCHIV.DBF");
        QElapsedTimer clock;
        clock.start();
        EXPECT_EQ(OpenWithRetryLoop(steps), c.questions ? orBusy : orDone);
        EXPECT_EQ(int(user.questions().size()), c.questions);
        if (c.questions) {
            EXPECT_GE(clock.elapsed(), c.wait);
            EXPECT_GT(tried, 1);
        } else {
            EXPECT_EQ(tried, c.busyTimes + 1);
        }
    }
}

}  // namespace
