// The status window over the fake manager: the sending, the calls, the answer moved into the request
// folder, and the failures on the way.
#include "CommFixture.h"
#include "core/ui/Win95Gauge.h"
#include "exchange/comm/RequestQueue.h"
#include "exchange/comm/frmCommStatus.h"
#include "support/FormScript.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

using commtest::CommFolders;

// A status window that calls every few milliseconds and keeps the texts it showed.
struct StatusWindow {
    TfrmCommStatus form;
    QStringList statuses;
    StatusWindow() {
        // The short tick, together with the interval of 0 set by the fixture, makes the calls
        // follow one another at once instead of after real waiting.
        form.TalvrelTimer->setInterval(10);
        QObject::connect(&form, &TfrmCommStatus::statusChanged, [this](const QString& s) { statuses << s; });
    }
};

TEST(CommStatus, SendsThePackageQueuesTheRequestAndMovesTheAnswerIn) {
    CommFolders f;
    f.installManager();
    // The answer is held back until the second GETMAIL, so the log must show two of them.
    f.answer({QStringLiteral("REZULT.TXT"), QStringLiteral("OTVET.DBF")}, 2);
    // A lock file left by an earlier run does not count as a run.
    commtest::writeFile(f.manager(QStringLiteral("COMMGR.LCK")), "stale");
    const QString folder = f.request(QStringLiteral("R1"));
    form_script::FormScript user;
    user.letRun();
    StatusWindow w;
    // RunRequest returns only when the whole exchange is over, so everything below looks at the
    // final state. True means the answer was received and moved.
    EXPECT_TRUE(w.form.RunRequest(folder, nullptr, 0));
    EXPECT_EQ(user.pending(), 0u) << user.texts().join(u'|').toStdString();

    const QString id = w.form.PacketId;
    EXPECT_FALSE(id.isEmpty());
    const QStringList calls = f.calls();
    // Four entries: the PREPAREMAIL command, the text of its script and two GETMAIL calls. ASSERT
    // guards the indexes used below.
    ASSERT_EQ(calls.size(), 4) << calls.join(u'\n').toStdString();
    EXPECT_TRUE(calls[0].startsWith(QStringLiteral("PREPAREMAIL|3|"))) << calls[0].toStdString();
    EXPECT_TRUE(calls[0].endsWith(QStringLiteral("|ID=") + id)) << calls[0].toStdString();
    // The script names the package by its real path, and its line ends appear as bars in the log.
    EXPECT_EQ(calls[1], QStringLiteral("SCRIPT:Take File to area  000 ") +
                            RealPath(folder + QStringLiteral("DECL.ZIP")) +
                            QStringLiteral("|Execute Command EXTEND|"));
    EXPECT_EQ(calls[2], QStringLiteral("GETMAIL|3|ID=") + id);
    EXPECT_EQ(calls[3], QStringLiteral("GETMAIL|3|ID=") + id);
    // The script went when the sending was over.
    EXPECT_FALSE(QFileInfo::exists(calls[0].section(u'|', 2, 2)));
    EXPECT_FALSE(QFileInfo::exists(f.manager(QStringLiteral("COMMGR.LCK"))));

    // The texts are compared in full and in order; the request for data appears once, although
    // GETMAIL ran twice.
    EXPECT_EQ(w.statuses, (QStringList{"ИНИЦИАЛИЗАЦИЯ ЗАПРОСА", "ФОРМИРОВАНИЕ ПАКЕТА", "ПОСЫЛКА ДАННЫХ",
                                       "ОЖИДАНИЕ ОТВЕТА", "ЗАПРОС ДАННЫХ", "ДАННЫЕ ПРИНЯТЫ"}));
    ASSERT_EQ(RequestQueue().Count(), 1);
    const TRequest* r = RequestQueue().GetRequest(0);
    EXPECT_EQ(w.form.Request, r);
    EXPECT_EQ(r->Id, id);
    EXPECT_EQ(r->Directory, folder);
    EXPECT_TRUE(r->Done);
    EXPECT_GT(r->Created, 0);
    EXPECT_GT(r->LastCall, 0) << "the second call asked for the answer";
    // The files are moved, not copied: each has to be in the request folder and gone from the
    // receive folder.
    for (const char* name : {"REZULT.TXT", "OTVET.DBF"}) {
        EXPECT_TRUE(QFileInfo::exists(f.queue(QStringLiteral("R1/") + QString::fromLatin1(name)))) << name;
        EXPECT_FALSE(QFileInfo::exists(f.receive(QString::fromLatin1(name)))) << name;
    }
}

TEST(CommStatus, InitRequestRefusesAMissingProgramConfigurationOrReceiveFolder) {
    const struct {
        const char* what;
        const char* message;
    } cases[] = {
        {"program",
         "Отсутствует исполняемый файл \"Коммуникационного Менеджера\"! Измените настройки "
         "НАСТРОЙКИ\\КАТАЛОГИ ПРОГРАММЫ !"},
        {"config", "Файл конфигурации Коммуникационного Менеджера не найден !"},
        {"receive",
         "В файле конфигурации Коммуникационного Менеджера не указан каталог приема (ReceivePath) !"},
    };
    for (const auto& c : cases) {
        CommFolders f;
        // As a std::string the name is compared by its characters; comparing the const char*
        // directly would compare addresses.
        const std::string what = c.what;
        // Each case spoils one thing and leaves the rest in order, so the message can only come
        // from the check meant. The queue and the log stay empty because these checks precede the
        // sending.
        if (what != "program")
            f.installManager();
        if (what == "config")
            QFile::remove(f.manager(QStringLiteral("TALVREL.CFG")));
        if (what == "receive")
            commtest::writeFile(f.manager(QStringLiteral("TALVREL.CFG")),
                                "UserName=TEST\r\nReceivePath=\r\n");
        form_script::FormScript user;
        user.press(QStringLiteral("OK"));
        StatusWindow w;
        EXPECT_FALSE(w.form.RunRequest(f.request(QStringLiteral("R")), nullptr, 0)) << c.what;
        EXPECT_EQ(user.texts(), QStringList{QString::fromUtf8(c.message)}) << c.what;
        EXPECT_EQ(RequestQueue().Count(), 0) << c.what;
        EXPECT_TRUE(f.calls().isEmpty()) << c.what;
    }
}

TEST(CommStatus, AManagerThatNeverTakesItsLockCancelsTheRun) {
    CommFolders f;
    f.installManager();
    // The mere presence of this file tells the fake manager to run without taking its lock.
    commtest::writeFile(f.manager(QStringLiteral("NOLOCK")), "");
    form_script::FormScript user;
    user.letRun().press(QStringLiteral("OK"));
    StatusWindow w;
    // Every look at the clock is a second later: the half minute is over at once.
    qint64 now = 0;
    // With 1000 ms added at each reading, a wait of thirty seconds is over after about thirty
    // readings.
    w.form.Clock = [&now] { return now += 1000; };
    EXPECT_FALSE(w.form.RunRequest(f.request(QStringLiteral("R")), nullptr, 0));
    EXPECT_EQ(user.pending(), 0u);
    // The status window counts as the first text and the error box as the second, hence the index
    // 1 below.
    ASSERT_EQ(user.texts().size(), 2);
    EXPECT_EQ(user.texts()[1], QStringLiteral("Ошибка запуска \"Коммуникационного Менеджера\""));
    EXPECT_TRUE(w.form.Cancelled);
    EXPECT_TRUE(w.statuses.contains(QStringLiteral("НЕТ СОЕДИНЕНИЯ")));
    EXPECT_EQ(w.statuses.last(), QStringLiteral("ЗАДАНИЕ СНЯТО"));
    EXPECT_EQ(f.calls().size(), 2) << "the sending ran once, then nothing more";
    EXPECT_EQ(RequestQueue().Count(), 1) << "the request joined the queue at the sending";
}

TEST(CommStatus, CancelWhileTheManagerRunsDeletesItsLockFiles) {
    CommFolders f;
    f.installManager();
    // The fake manager holds its lock for 1500 ms, and the cancel comes after 400 ms, while the
    // lock is still there. The check inside the timer confirms this before the button is pressed.
    commtest::writeFile(f.manager(QStringLiteral("LOCKMS")), "1500");
    form_script::FormScript user;
    user.letRun();
    StatusWindow w;
    QTimer::singleShot(400, &w.form, [&] {
        EXPECT_TRUE(QFileInfo::exists(f.manager(QStringLiteral("TALVREL.LCK"))));
        w.form.btnRemote->click();
    });
    EXPECT_FALSE(w.form.RunRequest(f.request(QStringLiteral("R")), nullptr, 0));
    EXPECT_FALSE(QFileInfo::exists(f.manager(QStringLiteral("TALVREL.LCK"))));
    EXPECT_EQ(w.statuses.last(), QStringLiteral("ЗАДАНИЕ СНЯТО"));
    EXPECT_FALSE(w.form.isVisible());
}

TEST(CommStatus, AnAnswerThatCannotBeCopiedKeepsTheWindowAndTheRequestNotDone) {
    CommFolders f;
    f.installManager();
    f.answer({QStringLiteral("REZULT.TXT")}, 1);
    const QString folder = f.request(QStringLiteral("R"));
    // A folder of the answer's name stands in the way of the copy.
    QDir().mkpath(f.queue(QStringLiteral("R/REZULT.TXT")));
    form_script::FormScript user;
    StatusWindow w;
    user.letRun();
    // The second step belongs to the message box. It presses OK there and leaves the cancel to a
    // zero timer, which fires only after this step has returned, so that the status window is
    // looked at once the box has been answered.
    user.act([&](QDialog& box) {
        for (QAbstractButton* b : box.findChildren<QAbstractButton*>())
            if (vcl::plainCaption(b->text()) == u"OK")
                b->click();
        QTimer::singleShot(0, &w.form, [&] {
            EXPECT_TRUE(w.form.isVisible()) << "the window stays";
            w.form.btnRemote->click();
        });
    });
    EXPECT_FALSE(w.form.RunRequest(folder, nullptr, 0));
    ASSERT_EQ(user.texts().size(), 2);
    EXPECT_TRUE(user.texts()[1].startsWith(QStringLiteral("Неудача копирования принятых файлов:\r")));
    ASSERT_EQ(RequestQueue().Count(), 1);
    // The failed copy loses nothing: the request stays in the queue as not done, and the received
    // file remains in the receive folder.
    EXPECT_FALSE(RequestQueue().GetRequest(0)->Done);
    EXPECT_TRUE(QFileInfo::exists(f.receive(QStringLiteral("REZULT.TXT"))));
}

TEST(CommStatus, TheDosVariantThatCannotStartWarnsInABoxThatClosesItself) {
    CommFolders f;
    // The fixture sets variant 2, so this must follow its construction. Variant 1 starts ZEM.EXE
    // where variant 2 starts ZEM_WIN.EXE.
    Settings()->SetTalvrel->TalvrelVersion->Value = QStringLiteral("1");
    // A program file that is not a program.
    commtest::writeFile(f.manager(QStringLiteral("ZEM.EXE")), "MZ");
    form_script::FormScript user;
    user.letRun().letAutoClose();
    StatusWindow w;
    EXPECT_FALSE(w.form.RunRequest(f.request(QStringLiteral("R")), nullptr, 0));
    EXPECT_EQ(user.pending(), 0u);
    EXPECT_TRUE(w.statuses.contains(QStringLiteral("НЕТ СОЕДИНЕНИЯ")));
}

TEST(CommStatus, TheDosVariantRunsToItsEndInTheManagerFolder) {
    CommFolders f;
    Settings()->SetTalvrel->TalvrelVersion->Value = QStringLiteral("1");
    f.installManager(QStringLiteral("ZEM.EXE"));
    f.answer({QStringLiteral("REZULT.TXT")}, 1);
    form_script::FormScript user;
    user.letRun();
    StatusWindow w;
    EXPECT_TRUE(w.form.RunRequest(f.request(QStringLiteral("R")), nullptr, 0));
    // As many entries as in the first test, though here the answer is already set for the first
    // GETMAIL.
    EXPECT_EQ(f.calls().size(), 4);
}

TEST(CommStatus, AQueuedRequestIsAskedForAtOnceWithoutSending) {
    CommFolders f;
    f.installManager();
    f.answer({QStringLiteral("REZULT.TXT")}, 1);
    auto queued = TRequest::CreateFor(f.request(QStringLiteral("Q")), 1, rtl::now(), QStringLiteral("12345"));
    // The plain pointer is taken before the move, after which queued is empty and the queue owns
    // the request.
    TRequest* r = queued.get();
    RequestQueue().Add(std::move(queued));
    form_script::FormScript user;
    user.letRun();
    StatusWindow w;
    // RunRequest makes this step itself; a test that goes straight to RequestAnswer has to make it
    // first.
    w.form.InitRequest();
    EXPECT_TRUE(w.form.RequestAnswer(r));
    // A single GETMAIL with the stored id, and no PREPAREMAIL: the package is not sent a second
    // time.
    EXPECT_EQ(f.calls(), QStringList{QStringLiteral("GETMAIL|3|ID=12345")});
    EXPECT_TRUE(r->Done);
    EXPECT_GT(r->LastCall, 0);
}

TEST(CommStatus, TheCountdownShowsTheSecondsLeftAndTheGaugeTheSecondsGone) {
    CommFolders f;
    f.installManager();
    Settings()->SetTalvrel->Interval->Value = QStringLiteral("3");
    form_script::FormScript user;
    StatusWindow w;
    // A slower tick than the usual 10 ms gives the script time to catch the text before the
    // countdown has moved on.
    w.form.TalvrelTimer->setInterval(100);
    QString shown;
    int progress = -1, maximum = -1;
    user.act([&](QDialog&) {
        // qWaitFor keeps the events running, so the countdown goes on while the step waits. Of the
        // values 3, 2 and 1 only the last contains the digit looked for.
        EXPECT_TRUE(QTest::qWaitFor([&] { return w.form.lblTime->text().contains(u'1'); }, 5000));
        shown = w.form.lblTime->text();
        progress = w.form.Gauge->Progress();
        maximum = w.form.Gauge->MaxValue();
        w.form.btnRemote->click();
    });
    EXPECT_FALSE(w.form.RunRequest(f.request(QStringLiteral("R")), nullptr, 0));
    EXPECT_EQ(shown, QStringLiteral("До следующего звонка: 1 сек."));
    // Of the three seconds one is left, so the gauge stands at 3 - 1 = 2.
    EXPECT_EQ(progress, 2);
    EXPECT_EQ(maximum, 3);
}

TEST(CommStatus, SendRequestAndWaitHandsBackTheQueuedRequest) {
    CommFolders f;
    f.installManager();
    f.answer({QStringLiteral("REZULT.TXT")}, 1);
    form_script::FormScript user;
    user.letRun();
    TRequest* request = nullptr;
    // The last argument is filled by the call with the request in the queue, which still owns it,
    // so the caller must not delete it. The 2 passed in comes back as its Kind.
    EXPECT_TRUE(SendRequestAndWait(f.request(QStringLiteral("S")), nullptr, 2, request));
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(request->Kind, 2);
    EXPECT_EQ(RequestQueue().GetRequest(0), request);
    // The function uses a status window of its own, and none may be left once it has returned.
    EXPECT_EQ(FindCommStatusForm(), nullptr);
}

}  // namespace
