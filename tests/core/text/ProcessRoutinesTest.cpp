/*
 * Starts real shell children and checks what the start, wait and report calls hand back. The tests
 * work in a TempFolder of their own, and a child shows where it ran by writing its pwd into a file
 * there. Start failures come back along three routes: a null handle with the error kept for a
 * later call, a message box answered by a script, or a thrown rtl::Exception. The last test sends
 * a data block to a named receiver inside the same program.
 */
#include "core/text/ProcessRoutines.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Questions.h"
#include "platform/win/CopyData.h"

#include "QStringPrint.h"
#include "SystemTestSupport.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTimer>

using systest::readBytes;
using systest::TempFolder;

TEST(ProcessRoutines, StartProgramHiddenAnswersAtOnceAndTheHandleTellsTheEnd) {
    TempFolder t;
    QElapsedTimer clock;
    clock.start();
    TProcessHandle h = StartProgramHidden("/bin/sh", {"-c", "sleep 0.3"}, t.path());
    ASSERT_TRUE(h);
    // The child sleeps 300 ms, so an answer within 250 ms shows that the start did not wait for
    // its end.
    EXPECT_LT(clock.elapsed(), 250);
    EXPECT_TRUE(IsProcessRunning(h));
    EXPECT_EQ(IsProcessActive(h), h);
    WaitWhileRunning(h);
    EXPECT_FALSE(IsProcessRunning(h));
    EXPECT_EQ(IsProcessActive(h), nullptr);
    EXPECT_FALSE(IsProcessRunning(nullptr));
}

TEST(ProcessRoutines, StartProcessAndWaitKeepsEventsFlowing) {
    ASSERT_TRUE(systest::guiApp());
    TempFolder t;
    // The child ends only once this program's timer has run during the wait.
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] { systest::writeBytes(t.file("go"), "1"); });
    timer.start(10);
    TProcessHandle h = StartProcessAndWait(
        "/bin/sh", {"-c", QStringLiteral("pwd > out.txt; ") + testing_win::kUntilFileScript, "sh", "go", "4"},
        SW_SHOWNORMAL, t.path());
    ASSERT_TRUE(h);
    // The script's last argument, 4, is expected back as the exit code, still readable from the
    // handle after the child has ended.
    EXPECT_EQ(h->exitCode(), 4);
    EXPECT_EQ(readBytes(t.file("out.txt")), t.path().toUtf8() + "\n");
}

TEST(ProcessRoutines, FailedStartsReportTheRealError) {
    TempFolder t;
    EXPECT_EQ(StartProcess(t.file("missing"), {}, SW_SHOWNORMAL, QString()), nullptr);
    EXPECT_EQ(LastStartError(), 2);
    EXPECT_EQ(LastStartErrorText(), QStringLiteral("Нет такого файла или папки"));

    rtl::ScriptedQuestioner answers;
    answers.answer(rtl::mrOk);
    // A path with no file answers error 2 and asks one question, which the queued OK answers. The
    // argument "a b" is quoted in the text because it holds a blank.
    EXPECT_EQ(WinExecReport(t.file("missing"), {"a b"}, SW_SHOWNORMAL), 2);
    ASSERT_EQ(answers.questions().size(), 1u);
    EXPECT_EQ(answers.questions()[0].text, t.file("missing") + " \"a b\" Файл не найден.");
    // Success answers 33, above the 31 that WinExec keeps as its upper limit for errors, and
    // leaves the question count at one.
    EXPECT_EQ(WinExecReport("/bin/true", {}, SW_SHOWNORMAL), 33);
    EXPECT_EQ(answers.questions().size(), 1u);

    try {
        // Here the program exists and the work folder does not, which gives error 267 instead of
        // 2.
        RunDosProgram(t.path(), "/bin/sh", {"-c", "exit 0"}, t.file("no/such"), SW_SHOWNORMAL);
        ADD_FAILURE() << "started";
    } catch (const rtl::Exception& e) {
        EXPECT_TRUE(e.message().startsWith("Ошибка 267 запуска программы\r/bin/sh -c \"exit 0\""))
            << e.what();
    }
    try {
        RunDosProgramAndWait(t.path(), t.file("missing"), {}, t.path(), SW_SHOWNORMAL);
        ADD_FAILURE() << "started";
    } catch (const rtl::Exception& e) {
        EXPECT_TRUE(e.message().startsWith("Ошибка запуска программы ! " + t.file("missing"))) << e.what();
    }
}

TEST(ProcessRoutines, DosProgramsRunDirectlyInTheirWorkFolder) {
    TempFolder t;
    systest::writeBytes(t.file("DOSPROG.PIF"), QByteArray(600, '\0'));
    QByteArray pif = readBytes(t.file("DOSPROG.PIF"));
    TProcessHandle h = RunDosProgram(t.path(), "/bin/sh", {"-c", "pwd > dos.txt"}, t.path(), SW_SHOWNORMAL);
    ASSERT_TRUE(h);
    // No wait stands between the start and this check, so RunDosProgram must come back after the
    // child's end; reading dos.txt below relies on that.
    EXPECT_FALSE(IsProcessRunning(h));
    EXPECT_EQ(readBytes(t.file("dos.txt")), t.path().toUtf8() + "\n");
    EXPECT_EQ(readBytes(t.file("DOSPROG.PIF")), pif);  // not written
}

TEST(ProcessRoutines, SendCopyDataReachesAReceiverAndAnswersZeroWithoutOne) {
    ASSERT_TRUE(systest::guiApp());
    TempFolder t;
    // The process id in the name keeps test programs running side by side from reaching each
    // other's receiver.
    QString name = QString("core-text-%1").arg(QCoreApplication::applicationPid());
    QByteArray got;
    win::CopyDataReceiver receiver(name, [&](const win::CopyDataBlock& b) -> qint64 {
        got = b.data;
        return b.tag + 1;
    });
    ASSERT_TRUE(receiver.listen());
    // The receiver answers tag + 1, so 42 for 41 can only come from the callback having run.
    EXPECT_EQ(SendCopyData(name, 41, "блок"), 42);
    EXPECT_EQ(got, QByteArray("блок"));
    EXPECT_EQ(SendCopyData(name + "-none", 41, "x"), 0);
}
