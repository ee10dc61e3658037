/*
 * Runs the scripts' connection and sending functions against a connection INI file in the test's
 * own folder. SetUp lets the start script call InitRPC and InitRPCfromIni, then redirects the file
 * name and adds two tool bar buttons. A test queues its dialog answers first, clicks a button by
 * caption, and reads the outcome from the RPC object, the file and the recorded messages.
 */
#include "ScriptHost.h"

#include "framework/scripthost/ConectForm.h"
#include "framework/scripthost/QorRPCstub.h"

#include "platform/win/IniFile.h"

#include <QApplication>
#include <QProgressBar>
#include <QTimer>
#include <QToolButton>

namespace {

class SendStub : public ScriptHost {
  protected:
    void SetUp() override {
        // Type gives 1 for a call without a value, so R becomes 1 + 1 = 2 when neither function
        // returns anything.
        start(
            "Block(Var('R', 1, 'Global'), Let(#R, Type(Lord.InitRPC('a', 'b', 'c')) + "
            "Type(Lord.InitRPCfromIni())))");
        // The host exists only after start(), so the start script's InitRPCfromIni has already run
        // with the earlier file name.
        host->RPC().IniFileName = path("prog/connect.ini");
        QDir().mkpath(path("prog"));
        host->RunEvnt("Lord.CreateBtn('Основная', 'Связь', '', 'Lord.SetupRPC()')");
        // The action is a literal inside a literal, hence the doubled quotes around its arguments.
        host->RunEvnt("Lord.CreateBtn('Основная', 'Отправить', '', 'Lord.SendFile(''" + path("doc.xml") +
                      "'', ''docs/1'')')");
    }
    void click(const QString& caption) {
        for (QToolButton* b : window.findChildren<QToolButton*>())
            if (b->text() == caption)
                return b->click();
        ADD_FAILURE() << "no button " << caption.toStdString();
    }
    // Opens the file anew, so the answer is what reached the disk and not what the RPC object
    // holds.
    QString setting(const QString& key) const {
        return win::IniFile(path("prog/connect.ini")).value("Init", key).value_or("<none>");
    }
};

}  // namespace

TEST_F(SendStub, ScriptFunctionsGiveNoValueAndTheDefaultsHold) {
    EXPECT_EQ(global("R"), "2");  // two null values
    host->RunEvnt("Lord.InitRPCfromIni()");
    EXPECT_EQ(host->RPC().ConString, "http://localhost/QorDocSrv@@@");
    EXPECT_EQ(host->RPC().ConFunc, "SendFile");
    EXPECT_EQ(host->RPC().WWWServer, "localhost");
    EXPECT_EQ(messages(), QStringList());
}

TEST_F(SendStub, SetupWritesOnApplyOnly) {
    dialogs.type("http://other/srv", "Отмена");
    click("Связь");
    EXPECT_FALSE(QFile::exists(path("prog/connect.ini")));
    EXPECT_EQ(host->RPC().ConString,
              "http://localhost/QorDocSrv@@@");  // from the start script's InitRPCfromIni

    dialogs.type("http://other/srv", "Применить");
    click("Связь");
    EXPECT_EQ(dialogs.asked().back().title, "Установка параметров соединения с сервером");
    EXPECT_EQ(setting("ConString"), "http://other/srv");
    // Only the address was typed; the other two settings are written along with it at their
    // current values.
    EXPECT_EQ(setting("ConFunc"), "SendFile");
    EXPECT_EQ(setting("WWWServer"), "localhost");
    EXPECT_EQ(host->RPC().ConString, "http://other/srv");
    EXPECT_EQ(messages().size(), 2);  // the two settings windows, no message
}

TEST_F(SendStub, ARefusedWriteIsToldAndTheValuesServeTheSession) {
    // A folder that cannot take the file, whoever runs the test.
    write("locked", "a file, not a folder");
    host->RPC().IniFileName = path("locked/connect.ini");
    // Two answers are needed: one for the settings window, one for the message about the failed
    // write.
    dialogs.type("http://third/srv", "Применить").press("OK");
    click("Связь");
    ASSERT_EQ(messages().size(), 2);
    EXPECT_TRUE(messages()[1].startsWith("Не удалось сохранить параметры соединения в файле"))
        << messages()[1].toStdString();
    EXPECT_EQ(host->RPC().ConString, "http://third/srv");
}

TEST_F(SendStub, SendingShowsTheProgressWindowOnlyForAReadableFile) {
    // Unreadable: the message alone.
    dialogs.press("OK");
    click("Отправить");
    EXPECT_EQ(messages(), QStringList{"Ошибка при инициализации соединения с сервером"});

    // Readable: the progress window, closed once the transfer step has run, then the same message. The
    // stepping timer is fired first as it would be during a long transfer.
    write("doc.xml", "<doc/>");
    int reserveAtHalf = -1, reserveAtThreeQuarters = -1, interval = 0;
    // Queued before the click, because the click returns only after the modal window has closed;
    // the lambda runs inside that window's event loop.
    QTimer::singleShot(0, [&] {
        auto* form = qobject_cast<TConnectFrm*>(QApplication::activeModalWidget());
        ASSERT_TRUE(form);
        // Fails only for a timer that is still active with another interval; one that has already
        // stopped passes.
        EXPECT_FALSE(form->StartTimer->isActive() && form->StartTimer->interval() != 1000);
        form->Reserve = 50;
        // Reserve halves each time it is used up: 50 steps bring 50 to 25, and 25 more bring 25 to
        // 12, the half rounded down.
        for (int i = 0; i < 50; ++i)
            form->StepTimerTimer();
        reserveAtHalf = form->Reserve;
        interval = form->StepTimer->interval();
        for (int i = 0; i < 25; ++i)
            form->StepTimerTimer();
        reserveAtThreeQuarters = form->Reserve;
        EXPECT_TRUE(form->isVisible());
    });
    dialogs.letAutoClose().press("OK");
    click("Отправить");
    EXPECT_EQ(reserveAtHalf, 25);
    EXPECT_EQ(interval, 1000);
    EXPECT_EQ(reserveAtThreeQuarters, 12);
    // The first message, the progress window and the second message, in that order.
    ASSERT_EQ(dialogs.asked().size(), 3u);
    EXPECT_EQ(dialogs.asked()[1].title, "Идет прием документа на сервере");
    EXPECT_EQ(messages().back(), "Ошибка при инициализации соединения с сервером");
    EXPECT_TRUE(host->RPC().Content.isEmpty());
}
