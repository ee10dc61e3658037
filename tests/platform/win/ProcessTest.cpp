/*
 * Starts real programs, mostly small shell scripts, and checks what reaches them and what comes
 * back. Scripts leave their findings in a file in a temporary folder, read once the child has
 * ended or polled for when its handle is gone. Failures to start are thrown by ChildProcess::start
 * as win::StartError, while a program that did start reports through its exit code. Waiting comes
 * in three forms: plain, with a time limit and with event processing.
 */
#include "platform/win/FileOps.h"
#include "platform/win/Process.h"

#include "platform/win/WinTestSupport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QTimer>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

using testing_win::readBytes;
using testing_win::TempFolder;
using testing_win::writeBytes;
using win::ChildProcess;

namespace {

std::shared_ptr<ChildProcess> sh(const QString& script, const QStringList& args = {},
                                 const QString& folder = {}) {
    // After the script the shell takes the next argument as $0, so a filler is passed there and
    // the caller's arguments begin at $1.
    return ChildProcess::start("/bin/sh", QStringList{"-c", script, "sh"} + args, folder);
}

// Waits for a file that another process writes; empty after five seconds.
QByteArray waitForFile(const QString& path) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 5000) {
        QByteArray bytes = readBytes(path);
        // The line feed marks the end of the output, so a file caught half written is not
        // returned.
        if (bytes.endsWith('\n'))
            return bytes;
        QThread::msleep(10);
    }
    return {};
}

void ensureApplication() {
    static int argc = 1;
    static char name[] = "platform_win_tests";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance())
        new QCoreApplication(argc, argv);
}

}  // namespace

TEST(ChildProcess, ArgumentsReachTheChildUnchanged) {
    TempFolder t;
    // Blanks, quotes, an empty string, shell characters and a backslash: each would change if the
    // arguments passed through a command line that is parsed again.
    QStringList args{"two words",  "\"quoted\" and 'single'", "Кириллица и пробелы", "", "$HOME;`id`|*",
                     "back\\slash"};
    // The first argument is the output file and is shifted away. The others are printed in
    // brackets on a line each, so the empty one shows as [] and a split one as two lines.
    auto child = sh("out=$1; shift; for a in \"$@\"; do printf '[%s]\\n' \"$a\"; done > \"$out\"",
                    QStringList{t.file("out.txt")} + args);
    EXPECT_EQ(child->wait(), 0);
    QByteArray expected;
    for (const QString& a : args)
        expected += "[" + a.toUtf8() + "]\n";
    EXPECT_EQ(readBytes(t.file("out.txt")), expected);
}

TEST(ChildProcess, ExitCodesAndWorkingFolder) {
    TempFolder t;
    EXPECT_EQ(sh("exit 3")->wait(), 3);
    EXPECT_EQ(sh("exit 0")->wait(), 0);
    // The shell kills itself with signal 9, which is reported as 128 + 9 = 137, as shells do.
    EXPECT_EQ(sh("kill -9 $$")->wait(), 128 + 9);
    QDir().mkpath(t.file("Work"));
    // The working folder is given with a backslash and in the wrong case, and must be resolved to
    // Work before the start.
    EXPECT_EQ(sh("pwd > out.txt", {}, t.path() + "\\WORK")->wait(), 0);
    EXPECT_EQ(readBytes(t.file("Work/out.txt")), t.file("Work").toUtf8() + "\n");
}

TEST(ChildProcess, StartErrorsCarryTheSystemsErrorAndItsWindowsNumber) {
    TempFolder t;
    writeBytes(t.file("noexec.sh"), "#!/bin/sh\n");
    // Has the right to execute but no format the system knows, so it fails with ENOEXEC, whereas
    // noexec.sh lacks the right and fails with EACCES.
    writeBytes(t.file("garbage"), QByteArray("\x01\x02\x03 not a program"));
    QFile::setPermissions(t.file("garbage"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // ENOENT alone does not tell the cases apart: a missing file, a missing folder on the way to
    // it and a missing working folder each have their own Windows number.
    struct Case {
        QString program, folder;
        int code, error;
    } cases[] = {
        {t.file("missing"), "", win::kErrorFileNotFound, ENOENT},
        {t.file("no/such/folder/prog"), "", win::kErrorPathNotFound, ENOENT},
        {"no-such-program-anywhere", "", win::kErrorFileNotFound, ENOENT},
        {t.file("noexec.sh"), "", win::kErrorAccessDenied, EACCES},
        {t.file("garbage"), "", win::kErrorBadFormat, ENOEXEC},
        {"/bin/sh", t.file("no/such/folder"), win::kErrorBadFolder, ENOENT},
    };
    for (const Case& c : cases) {
        try {
            ChildProcess::start(c.program, {"-c", "exit 0"}, c.folder);
            ADD_FAILURE() << "started " << c.program.toStdString();
        } catch (const win::StartError& e) {
            EXPECT_EQ(e.code(), c.code) << c.program.toStdString();
            EXPECT_EQ(e.systemError(), c.error) << c.program.toStdString();
            EXPECT_TRUE(e.text().startsWith(QString::fromStdString(win::systemErrorText(c.error))))
                << e.what();
        }
    }
}

TEST(ChildProcess, InheritsNoDescriptorOfOurs) {
    TempFolder t;
    int leaky = ::open(t.str("leaky").c_str(), O_WRONLY | O_CREAT, 0600);  // deliberately without O_CLOEXEC
    // Below 3 lie the standard streams, which the child has in any case, so the test would prove
    // nothing.
    ASSERT_GE(leaky, 3);
    // The script looks itself up under /proc by its own process id. It also shows that its
    // standard input is /dev/null and not the input of this program.
    auto child = sh("if [ -e /proc/$$/fd/" + QString::number(leaky) +
                        " ]; then echo open; else echo closed; fi > \"$1\"; [ -r /proc/$$/fd/0 ] && readlink "
                        "/proc/$$/fd/0 >> \"$1\"",
                    {t.file("fds.txt")});
    child->wait();
    ::close(leaky);
    // The descriptor stays open here until the child has ended, so closed can only mean that the
    // child did not receive it.
    EXPECT_EQ(readBytes(t.file("fds.txt")), "closed\n/dev/null\n");
}

TEST(ChildProcess, DroppedHandleLeavesTheChildRunning) {
    TempFolder t;
    // The handle is dropped while the child still sleeps; the file appears only if the child is
    // neither killed nor tied to the handle.
    sh("sleep 0.3; echo done > \"$1\"", {t.file("done.txt")}).reset();
    EXPECT_EQ(waitForFile(t.file("done.txt")), "done\n");
}

TEST(ChildProcess, WaitingProcessesEventsUntilTheChildEnds) {
    ensureApplication();
    TempFolder t;
    // The child ends only once this program's timer has run during the wait.
    const QString go = t.file("go");
    // The timer can fire only while events are processed. A wait that merely blocked would never
    // see the file written, and the child would not end.
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] { writeBytes(go, "1"); });
    timer.start(10);
    auto child = sh(testing_win::kUntilFileScript, {go, "7"});
    // Still running for certain: no events have been processed since the timer started, so the
    // file cannot be there yet.
    EXPECT_TRUE(child->isRunning());
    EXPECT_EQ(child->waitProcessingEvents(), 7);
    EXPECT_FALSE(child->isRunning());
    EXPECT_EQ(child->exitCode(), 7);
}

TEST(ChildProcess, CommandTextQuotesWhatNeedsIt) {
    // Plain words stay bare, a blank or an empty string brings quotes, and a quote inside is
    // preceded by a backslash.
    EXPECT_EQ(win::commandText("/bin/prog", {"a", "b c", "", "say \"hi\""}),
              "/bin/prog a \"b c\" \"\" \"say \\\"hi\\\"\"");
}

TEST(ChildProcess, WaitForGivesUpAfterItsTimeAndTerminateEndsTheChild) {
    // With exec the shell becomes the sleep itself, so terminate() hits the sleeping process and
    // leaves no grandchild behind.
    auto child = sh("exec sleep 5");
    EXPECT_FALSE(child->waitFor(50));
    EXPECT_TRUE(child->isRunning());
    child->terminate();
    // Asked right after terminate(), so that call must not return before the child has ended.
    EXPECT_FALSE(child->isRunning());
    // For an ended child a wait of zero milliseconds succeeds at once.
    EXPECT_TRUE(child->waitFor(0));

    auto quick = sh("exit 3");
    EXPECT_TRUE(quick->waitFor(5000));
    EXPECT_EQ(quick->exitCode(), 3);
    quick->terminate();  // an ended child keeps its code
    EXPECT_EQ(quick->exitCode(), 3);
}
