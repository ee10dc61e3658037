#include "exchange/print/PrintModule.h"

#include "PrintTestSupport.h"
#include "platform/rtl/Exceptions.h"
#include "platform/win/CopyData.h"

#include <QApplication>
#include <QProcess>
#include <QTest>
#include <QTimer>
#include <QWidget>

using namespace Qt::Literals::StringLiterals;

namespace {

using printtest::PrintTest;
using printtest::raised;

class PrintModuleTest : public PrintTest {
  protected:
    PrintModuleTest() { fakes_.installModule(QStringLiteral(TALV_FAKE_PAGEJOB)); }
    // Waits until nothing listens under the module's name any more.
    bool moduleGone() const {
        QElapsedTimer clock;
        clock.start();
        while (win::copyDataReceiverPid(PrintModuleWindowName()) != 0 && clock.elapsed() < 5000)
            QThread::msleep(10);
        return win::copyDataReceiverPid(PrintModuleWindowName()) == 0;
    }
};

TEST_F(PrintModuleTest, TheWindowsAreOffWhileTheModuleWorksAndComeBackOnEveryPath) {
    QWidget window;
    window.setObjectName(u"someWindow"_s);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    fakes_.setEnv("FAKE_PAGEJOB_ANSWER_5", u"-1"_s);
    // The module holds each answer until the program has been looked at while it works: the look runs in
    // the program's wait for the answer, and lets the module go on.
    const QString release = path(u"logs/release"_s);
    fakes_.setEnv("FAKE_PAGEJOB_HOLD", release);
    bool inCall = false;
    QList<bool> enabledMeanwhile;
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, [&] {
        if (!QFile::remove(release + u".held"_s))
            return;
        if (inCall)
            enabledMeanwhile << window.isEnabled();
        write(release, QByteArray());
    });
    look.start(10);
    for (const QString& expected : {QString(), u"Ошибка в модуле печати при вызове (5)"_s}) {
        SendPrintInfo(TPrintInfo{});
        enabledMeanwhile.clear();
        inCall = true;
        TPrintInfo back;
        const QString error = raised([&] {
            if (expected.isEmpty())
                ReadPrintInfo(back);
            else
                ShowModulePrintSetup();
        });
        inCall = false;
        EXPECT_EQ(error, expected);
        EXPECT_EQ(enabledMeanwhile, QList<bool>{false});
        EXPECT_TRUE(window.isEnabled());
        EXPECT_EQ(QApplication::activeWindow(), &window);
    }
}

TEST_F(PrintModuleTest, AWrongAnswerLosesTheModuleUntilTheSettingsGoAgain) {
    fakes_.setEnv("FAKE_PAGEJOB_ANSWER_3", u"4"_s);
    SendPrintInfo(TPrintInfo{});
    const qint64 module = PrintModuleProcess();
    EXPECT_NE(module, 0);
    EXPECT_EQ(raised([] { SendPrintDocData(TPrintDocData{}, nullptr); }),
              u"Ошибка в модуле печати при вызове (3)"_s);
    EXPECT_EQ(PrintModuleProcess(), 0);
    // Nothing goes to the module now, and nothing is raised.
    TPrintInfo info;
    info.AplFont = u"kept"_s;
    ReadPrintInfo(info);
    ShowModulePrintSetup();
    EXPECT_EQ(info.AplFont, u"kept"_s);
    EXPECT_EQ(fakes_.moduleCommands(), (QStringList{"start", "1", "3"}));
    // The settings find the running module again: no second start.
    SendPrintInfo(TPrintInfo{});
    ShowModulePrintSetup();
    EXPECT_EQ(PrintModuleProcess(), module);
    EXPECT_EQ(fakes_.moduleCommands(), (QStringList{"start", "1", "3", "1", "5"}));
}

TEST_F(PrintModuleTest, AModuleThatWentAwayOrAnotherWindowIsDroppedSilently) {
    fakes_.setEnv("FAKE_PAGEJOB_QUIT_AFTER", u"1"_s);
    SendPrintInfo(TPrintInfo{});
    ASSERT_TRUE(moduleGone());
    EXPECT_FALSE(SendPrintCommand(5));
    EXPECT_EQ(PrintModuleProcess(), 0);
    // Another program under the module's name gets nothing, even after the settings found a module.
    fakes_.setEnv("FAKE_PAGEJOB_QUIT_AFTER", QString());
    SendPrintInfo(TPrintInfo{});
    ASSERT_NE(PrintModuleProcess(), 0);
    ::kill(pid_t(PrintModuleProcess()), SIGTERM);
    ASSERT_TRUE(moduleGone());
    int received = 0;
    win::CopyDataReceiver other(PrintModuleWindowName(), [&](const win::CopyDataBlock&) -> qint64 {
        ++received;
        return 5;
    });
    ASSERT_TRUE(other.listen());
    EXPECT_FALSE(SendPrintCommand(5));
    EXPECT_EQ(received, 0);
    EXPECT_EQ(PrintModuleProcess(), 0);
}

TEST_F(PrintModuleTest, AModuleThatNeverComesUpIsAConnectionError) {
    fakes_.setEnv("FAKE_PAGEJOB_START", u"die"_s);
    EXPECT_EQ(raised([] { SendPrintInfo(TPrintInfo{}); }), u"Ошибка соединения (0) с модулем печати"_s);
    EXPECT_EQ(fakes_.moduleCommands(), QStringList{"start"});
    // Without the module at all, the failed start is told first.
    QFile::remove(path(u"prog/PAGEJOB.EXE"_s));
    form_script::FormScript user;
    user.press(u"OK"_s);
    EXPECT_EQ(raised([] { SendPrintInfo(TPrintInfo{}); }), u"Ошибка соединения (0) с модулем печати"_s);
    ASSERT_EQ(user.asked().size(), 1u);
    EXPECT_TRUE(user.asked()[0].text.endsWith(u" Файл не найден."_s)) << user.asked()[0].text.toStdString();
}

TEST_F(PrintModuleTest, ARunningModuleIsTakenOnlyWhenItIsTheProgramFoldersOwn) {
    // Started before the program asked for it, from the program folder: it is the module.
    QProcess running;
    running.start(path(u"prog/PAGEJOB.EXE"_s), {u"/TALVIR"_s, u"/D:"_s + WorkDir});
    ASSERT_TRUE(running.waitForStarted());
    QElapsedTimer clock;
    clock.start();
    while (win::copyDataReceiverPid(PrintModuleWindowName()) == 0 && clock.elapsed() < 5000)
        QThread::msleep(10);
    SendPrintInfo(TPrintInfo{});
    EXPECT_EQ(PrintModuleProcess(), running.processId());
    EXPECT_EQ(fakes_.moduleCommands(), (QStringList{"start", "1"}));
    CloseModuleSession();
    ASSERT_TRUE(running.waitForFinished(5000));

    // Any other program under the module's name is not: the program starts its own, which cannot open
    // its window while the name is taken.
    int received = 0;
    win::CopyDataReceiver other(PrintModuleWindowName(), [&](const win::CopyDataBlock&) -> qint64 {
        ++received;
        return 1;
    });
    ASSERT_TRUE(other.listen());
    EXPECT_EQ(raised([] { SendPrintInfo(TPrintInfo{}); }), u"Ошибка соединения (0) с модулем печати"_s);
    EXPECT_EQ(received, 0);
    EXPECT_EQ(fakes_.moduleCommands(), (QStringList{"start", "1", "6", "start", "busy"}));
}

TEST_F(PrintModuleTest, TraceLinesGoToTheLogWhenTracingOrForced) {
    const QString log = path(u"trace.log"_s);
    const uint8_t modes = ModeFlags;
    ModeFlags &= uint8_t(~mfTracing);
    WriteTraceLine(u"quiet"_s, StoredPath(log), false);
    WriteTraceLine(u"forced"_s, StoredPath(log), true);
    WriteTraceLine(QString(), StoredPath(log), true);
    ModeFlags |= mfTracing;
    WriteTraceLine(u"traced"_s, StoredPath(log), false);
    ModeFlags = modes;
    EXPECT_EQ(read(log), QByteArray("forced\r\ntraced\r\n"));
}

}  // namespace
