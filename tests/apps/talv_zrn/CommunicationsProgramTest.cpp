// The request queue and the communication manager's status window reached in the running program as a
// user reaches them: the start-up offer's "Просмотреть", "Удаленный контроль → Отложенные запросы", a
// call for an answer from the queue window, the main window's close while the call runs, and the
// communication settings from the settings window and the main menu.
#include "exchange/comm/RequestQueue.h"
#include "exchange/comm/frmCommStatus.h"
#include "exchange/comm/frmRequestQueue.h"
#include "exchange/comm/frmSetComm.h"
#include "platform/widgets/DrawGrid.h"
#include "platform/xbase/Sx.h"
#include "support/FormScript.h"
#include "support/RealProgram.h"
#include "support/RequestQueueTable.h"
#include "support/TestFiles.h"

#include <QAction>
#include <QComboBox>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

using testsupport::writeFile;

// A work folder with one request waiting in RQ_QUEUE.DBF and the fake manager configured beside it.
struct WaitingRequest {
    testsupport::ProgramFolders folders;
    QString folder;
    WaitingRequest() {
        const QString manager = folders.work(QStringLiteral("MGR/"));
        QDir().mkpath(folders.work(QStringLiteral("RECV")));
        QDir().mkpath(manager);
        QFile::copy(QStringLiteral(TALV_FAKE_COMMGR), manager + QStringLiteral("ZEM_WIN.EXE"));
        QFile(manager + QStringLiteral("ZEM_WIN.EXE"))
            .setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        writeFile(manager + QStringLiteral("TALVREL.CFG"),
                  "ReceivePath=" + folders.work(QStringLiteral("RECV")).toUtf8() + "\r\n");
        // The manager holds its lock while the test closes the main window.
        writeFile(manager + QStringLiteral("LOCKMS"), "1000");
        win::IniFile settings(folders.work(QStringLiteral("TALVIR.INI")));
        settings.writeString(QStringLiteral("Talvrel"), QStringLiteral("TalvrelPath"), StoredFolder(manager));
        settings.writeString(QStringLiteral("Talvrel"), QStringLiteral("TalvrelVersion"),
                             QStringLiteral("2"));
        settings.writeString(QStringLiteral("Talvrel"), QStringLiteral("Station"), QStringLiteral("4"));
        folder = StoredFolder(folders.work(QStringLiteral("RECEIVE/QUEUE/R1")));
        writeFile(folders.work(QStringLiteral("RECEIVE/QUEUE/R1/DECL.ZIP")), "package");
        testsupport::makeRequestQueueTable(
            folders.work(QStringLiteral("RQ_QUEUE.DBF")).toStdString(),
            {{folder.toStdString(), "4711", "0", "20261216", "09:00:00", "", "", "F", "F"}});
    }
    QStringList calls() const {
        QFile f(folders.work(QStringLiteral("MGR/CALLS.LOG")));
        f.open(QIODevice::ReadOnly);
        return QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
    }
};

// The start's offer "Просмотреть" shows the queue; the menu item is shown for the waiting request (the
// next test opens the queue from it).
TEST(CommunicationsProgram, TheStartOfferShowsTheQueueAndTheMenuItemIsShown) {
    WaitingRequest w;
    form_script::FormScript user;
    user.letRun().press(QStringLiteral("Просмотреть"));
    int rows = 0;
    QString kind;
    user.act([&](QDialog& d) {
        auto* queue = qobject_cast<TfrmRequestQueue*>(&d);
        ASSERT_NE(queue, nullptr);
        rows = queue->dgQueue->RowCount();
        if (TRequest* r = queue->Selected())
            kind = RequestKindName(r->Kind);
        queue->actExit->trigger();
    });
    user.press(QStringLiteral("Да"));
    bool itemShown = false;
    w.folders.run([&](TMainFormTalvir& main) {
        itemShown = main.Item(QStringLiteral("mnuRqQueue"))->isVisible();
        main.Item(QStringLiteral("mnuExit"))->trigger();
    });
    EXPECT_EQ(user.pending(), 0u) << user.texts().join(u'|').toStdString();
    EXPECT_TRUE(itemShown);
    EXPECT_EQ(rows, 2);
    EXPECT_EQ(kind, QStringLiteral("Первичная проверка ГТД"));
}

TEST(CommunicationsProgram, ClosingTheMainWindowDuringACallAsksAndStopsTheCalls) {
    WaitingRequest w;
    form_script::FormScript user;
    user.letRun().press(QStringLiteral("Продолжить"));
    bool timerStopped = false;
    user.act([&](QDialog& d) {
        auto* queue = qobject_cast<TfrmRequestQueue*>(&d);
        ASSERT_NE(queue, nullptr);
        queue->dgQueue->SetRow(1);
        // The status window calls at once; while the manager runs the user closes the main window.
        auto* watch = new QTimer(queue);
        QObject::connect(watch, &QTimer::timeout, queue, [watch] {
            TfrmCommStatus* status = FindCommStatusForm();
            if (!status || !status->ManagerRunning)
                return;
            watch->stop();
            if (TMainFormTalvir* main = testsupport::ProgramMainWindow())
                main->close();
        });
        watch->start(20);
        queue->actDial->trigger();
        queue->actExit->trigger();
    });
    user.letRun();
    user.press(QStringLiteral("Да"));  // "У Вас проходит сеанс удаленного контроля. Прервать ?"
    user.act([&](QDialog& d) {  // "Вы действительно хотите закончить работу с программой ?"
        TfrmCommStatus* status = FindCommStatusForm();
        timerStopped = status && !status->TalvrelTimer->isActive() && !status->ManagerRunning;
        for (QAbstractButton* b : d.findChildren<QAbstractButton*>())
            if (vcl::plainCaption(b->text()) == u"Нет")
                b->click();
        if (status)
            QTimer::singleShot(0, status, [status] { status->btnRemote->click(); });
    });
    user.press(QStringLiteral("Да"));
    w.folders.run([&](TMainFormTalvir& main) {
        main.Item(QStringLiteral("mnuRqQueue"))->trigger();
        main.Item(QStringLiteral("mnuExit"))->trigger();
    });
    EXPECT_EQ(user.pending(), 0u) << user.texts().join(u'|').toStdString();
    EXPECT_TRUE(
        user.texts().contains(QStringLiteral("У Вас проходит сеанс удаленного контроля.\r Прервать ?")));
    EXPECT_TRUE(timerStopped);
    ASSERT_FALSE(w.calls().isEmpty());
    EXPECT_EQ(w.calls().first(), QStringLiteral("GETMAIL|4|ID=4711"));
}

// A queue table of another structure (no LOCKED field) is not read: the start says so and puts it aside
// under a dated name, where the exit's save of the empty queue leaves it with its request.
TEST(CommunicationsProgram, AQueueTableThatCannotBeReadIsKeptAsideAndTold) {
    testsupport::ProgramFolders folders;
    testsupport::makeDbfTable(folders.work(QStringLiteral("RQ_QUEUE.DBF")).toStdString(),
                              {{"DIRECTORY", 'C', 255}, {"ID", 'C', 10}, {"TYPE", 'N', 2}, {"DONE", 'L', 1}},
                              {{"C:\\R1\\", "4711", "0", "F"}});
    form_script::FormScript user;
    user.letRun().press(QStringLiteral("OK"));
    user.press(QStringLiteral("Да"));
    folders.run([](TMainFormTalvir& main) { main.Item(QStringLiteral("mnuExit"))->trigger(); });
    EXPECT_EQ(user.pending(), 0u) << user.texts().join(u'|').toStdString();
    const QStringList aside = QDir(folders.work()).entryList({QStringLiteral("RQ_QUEUE_*.DBF")}, QDir::Files);
    ASSERT_EQ(aside.size(), 1) << QDir(folders.work()).entryList().join(u' ').toStdString();
    EXPECT_FALSE(QFileInfo::exists(folders.work(QStringLiteral("RQ_QUEUE.DBF"))));
    const int area = sx_WorkArea({});
    sx_Use(folders.work(aside[0]).toStdString(), "ASIDE", xbase::kOpenShared, xbase::kDriverCdx);
    EXPECT_EQ(sx_RecCount(), 1u);
    sx_Close();
    sx_Select(area);
    QString told;
    for (const QString& text : user.texts())
        if (text.startsWith(QStringLiteral("Не удалось")))
            told = text;
    EXPECT_TRUE(
        told.startsWith(QStringLiteral("Не удалось прочитать очередь отложенных запросов RQ_QUEUE.DBF:\r")))
        << told.toStdString();
    EXPECT_TRUE(told.endsWith(QStringLiteral("\rФайл сохранен под именем ") + aside[0]))
        << told.toStdString();
}

// "Настроить коммуникации" of the settings window ("Настройка" → "Пользователь") and the main menu's
// "Настройка коммуникаций" both open the communication settings window.
TEST(CommunicationsProgram, TheSettingsWindowAndTheMainMenuOpenTheCommunicationSettings) {
    WaitingRequest w;
    form_script::FormScript user;
    user.letRun().press(QStringLiteral("Продолжить"));
    QStringList opened;
    const auto leaveSetComm = [&](QDialog& d) {
        auto* setComm = qobject_cast<TfrmSetComm*>(&d);
        ASSERT_NE(setComm, nullptr);
        opened << setComm->setTalvrelPath->currentText();
        setComm->QDialog::done(QDialog::Rejected);
    };
    user.act([&](QDialog& d) {
        EXPECT_EQ(d.objectName(), QStringLiteral("frmSettings"));
        if (auto* remote = d.findChild<QPushButton*>(QStringLiteral("btnRemoteSet")))
            remote->click();
        d.done(QDialog::Rejected);
    });
    user.act(leaveSetComm);
    user.act(leaveSetComm);
    user.press(QStringLiteral("Да"));
    w.folders.run([&](TMainFormTalvir& main) {
        main.Item(QStringLiteral("mnuUser"))->trigger();
        main.Item(QStringLiteral("mnuSetComm"))->trigger();
        main.Item(QStringLiteral("mnuExit"))->trigger();
    });
    EXPECT_EQ(user.pending(), 0u) << user.texts().join(u'|').toStdString();
    const QString manager = StoredFolder(w.folders.work(QStringLiteral("MGR/")));
    EXPECT_EQ(opened, (QStringList{manager, manager}));
}

}  // namespace
