/*
 * Checks when log entries reach the disk, which of them are kept and how they are written. The
 * LogFiles tests build managers in this process under a module name of their own, and read the
 * files back through textsOf, which also checks every time stamp. The LogProgram tests run a copy
 * of the viewer program instead, as they need its own name, two processes at once or a read-only
 * folder. Entries are held in memory, so the log is complete only after the manager is destroyed.
 */
#include "framework/common/UqOrLogManager.h"
#include "framework/values/ModuleInfo.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/win/TextCodec.h"

#include "support/TempDir.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

namespace {

// An unreadable file gives a line of its own, so a comparison shows the cause instead of an empty
// list.
QStringList linesOf(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {QStringLiteral("<no file>")};
    const QByteArray bytes = f.readAll();
    QStringList lines =
        win::toQString(bytes.toStdString(), win::CodePage::Cp1251).split(QStringLiteral("\r\n"));
    // Relies on the file ending with a line end: "a\r\nb\r\n" splits into a, b and an empty piece,
    // which is dropped.
    lines.removeLast();  // after the last line end
    return lines;
}

// The entries' texts without their time stamps, which must have the program's form (the default time
// format writes an hour before ten with one digit).
QStringList textsOf(const QString& path) {
    static const QRegularExpression stamp(QStringLiteral(R"(^\[\d\d\.\d\d\.\d{4} \d?\d:\d\d:\d\d\]: )"));
    QStringList texts;
    for (const QString& line : linesOf(path)) {
        const QRegularExpressionMatch m = stamp.match(line);
        // A separator line is empty and has no stamp; its failed match has length 0, so it stays
        // empty. Another line without a proper stamp is marked "<bad> " and fails the comparison.
        texts << (line.isEmpty() || m.hasMatch() ? line.mid(m.capturedLength())
                                                 : QStringLiteral("<bad> ") + line);
    }
    return texts;
}

// A log under a module name of the test's own, in the folder of the program that holds the log.
class LogFiles : public testing::Test {
  protected:
    LogFiles() {
        // The stamp follows the global format settings, so they are fixed to the form that textsOf
        // expects. guard_ is a member and so is already in place before this body changes them.
        rtl::FormatSettings& fs = rtl::formatSettings();
        fs.shortDateFormat = QStringLiteral("dd.mm.yyyy");
        fs.longTimeFormat = QStringLiteral("hh:nn:ss");
        // Test name and process number together keep the files apart from those of other tests and
        // of other runs at the same time.
        module_ = QStringLiteral("logtest_%1_%2")
                      .arg(QString::fromLatin1(testing::UnitTest::GetInstance()->current_test_info()->name()))
                      .arg(getpid());
        removeFiles();
    }
    ~LogFiles() override {
        // The manager writes its remaining entries on destruction, so it has to go before the
        // files are removed; otherwise they would be made again.
        qOrLogManager.reset();
        qOrLogLevel = 0;
        removeFiles();
    }

    QString logFile() const { return folder() + u'/' + module_ + ".log"; }
    QString errorFile() const { return folder() + u'/' + module_ + "_error.log"; }
    std::unique_ptr<TqOrLogManager> manager() const { return std::make_unique<TqOrLogManager>(module_); }

  private:
    static QString folder() { return QFileInfo(qor::executablePath()).path(); }
    void removeFiles() const {
        QFile::remove(logFile());
        QFile::remove(errorFile());
    }

    rtl::FormatSettingsGuard guard_;
    QString module_;
};

// A copy of the viewer program in a folder of the test's own.
QString viewerIn(const testsupport::TempDir& dir) {
    const QString viewer = QString::fromStdString(dir.file("viewer"));
    QFile::copy(QStringLiteral(TEST_VIEWER), viewer);
    QFile::setPermissions(viewer, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return viewer;
}

}  // namespace

TEST_F(LogFiles, EntriesWaitUntilTwoHundredAndErrorsGoAtOnce) {
    auto log = manager();
    EXPECT_EQ(log->LogFileName(), logFile());
    EXPECT_EQ(log->ErrorFileName(), errorFile());
    // 198 entries, with the start entry 199 in memory. The next one is the 200th and sends them
    // all to the file.
    for (int i = 2; i <= 199; ++i)  // after "Start Framework."
        log->Log(QStringLiteral("entry %1").arg(i));
    EXPECT_FALSE(QFile::exists(logFile()));  // the 199th stays in memory
    log->Log(QStringLiteral("entry 200"));
    const QStringList first = textsOf(logFile());
    ASSERT_EQ(first.size(), 200);
    EXPECT_EQ(first.front(), "Start Framework.");
    EXPECT_EQ(first.back(), "entry 200");

    log->LogError(QStringLiteral("Ошибка"));
    // An error reaches its own file at once, while its copy in the main log keeps its place among
    // the waiting entries.
    EXPECT_EQ(textsOf(errorFile()), QStringList{"! Ошибка"});
    EXPECT_EQ(textsOf(logFile()).size(), 200);  // its copy waits for the next write
    log.reset();
    // The stop entry, then one separator entry (a line end alone), so two empty lines follow it; the error
    // file gets none.
    EXPECT_EQ(textsOf(logFile()).mid(200), (QStringList{"! Ошибка", "Shutdown Framework.", "", ""}));
    EXPECT_EQ(textsOf(errorFile()), QStringList{"! Ошибка"});
}

TEST_F(LogFiles, EntryPointsFilterByLevelAndNeedAManager) {
    // Without a manager the entry points do nothing; none of these three texts appears in the
    // files below.
    qOrLog(QStringLiteral("no manager"));
    qOrLogError(QStringLiteral("no manager"));
    qOrLogUnknownError(QStringLiteral("no manager"));
    qOrLogManager = manager();
    // An entry is written if its level is not below qOrLogLevel. At 0, -1 is hidden and the
    // default level is shown; at 1, the default is hidden for entries and errors alike, and 2
    // still passes.
    qOrLog(QStringLiteral("hidden"), -1);
    qOrLog(QStringLiteral("shown"));
    qOrLogLevel = 1;
    qOrLog(QStringLiteral("hidden"));
    qOrLogError(QStringLiteral("hidden"));
    qOrLogError(QStringLiteral("error"), 2);
    qOrLogManager.reset();
    EXPECT_EQ(textsOf(logFile()),
              (QStringList{"Start Framework.", "shown", "! error", "Shutdown Framework.", "", ""}));
    EXPECT_EQ(textsOf(errorFile()), QStringList{"! error"});
}

TEST_F(LogFiles, AnUnknownErrorLogsItsTextThenTheException) {
    auto log = manager();
    try {
        throw rtl::ConvertError(QStringLiteral("'x' is not a valid integer value"));
    } catch (...) {
        // Takes the exception from the handler it is called in and logs it as a second entry, with
        // its type before the message.
        log->LogUnknownError(QStringLiteral("Чтение настроек"));
    }
    try {
        throw std::runtime_error(std::string(600, 'w'));
    } catch (...) {
        log->LogUnknownError(QString());  // no text: the exception alone
    }
    // With no exception in flight just the text is logged, so the count is 2 + 1 + 1 = 4.
    log->LogUnknownError(QStringLiteral("outside a handler"));
    const QStringList errors = textsOf(errorFile());
    ASSERT_EQ(errors.size(), 4);
    EXPECT_EQ(errors[0], "! Чтение настроек");
    EXPECT_EQ(errors[1], "! rtl::ConvertError: 'x' is not a valid integer value");
    // The limit counts the type as well: "std::runtime_error: " takes 20 of the 500 characters and
    // leaves 480 of the 600.
    EXPECT_EQ(errors[2], "! std::runtime_error: " + QString(500 - 20, u'w'));  // cut to 500 characters
    EXPECT_EQ(errors[3], "! outside a handler");
}

TEST_F(LogFiles, ACharacterThePageLacksIsWrittenAsItsCode) {
    auto log = manager();
    log->Log(QStringLiteral("before"));
    // Code page 1251 has the dash and the quotation marks but not the snowman, which becomes its
    // code in hexadecimal. The rest of the entry, and the entries around it, must survive.
    log->Log(QStringLiteral("снег ☃ — «да»"));
    log->LogError(QStringLiteral("файл 日.txt"));
    log->Log(QStringLiteral("after"));
    log.reset();
    EXPECT_EQ(textsOf(logFile()),
              (QStringList{"Start Framework.", "before", "снег <U+2603> — «да»", "! файл <U+65E5>.txt",
                           "after", "Shutdown Framework.", "", ""}));
    EXPECT_EQ(textsOf(errorFile()), QStringList{"! файл <U+65E5>.txt"});
}

TEST(LogProgram, AnEmptyModuleNameIsTheProgramsNameBesideIt) {
    const testsupport::TempDir dir;
    QProcess viewer;
    viewer.start(viewerIn(dir), {});
    ASSERT_TRUE(viewer.waitForFinished(30000));
    EXPECT_EQ(viewer.exitCode(), 0);
    const QString log = QString::fromStdString(dir.file("viewer.log"));
    EXPECT_EQ(textsOf(log), (QStringList{"Start Framework.", "Shutdown Framework.", "", ""}));
    QFile error(QString::fromStdString(dir.file("viewer_error.log")));
    // The error file is created even when there is nothing to put in it.
    EXPECT_TRUE(error.exists());
    EXPECT_EQ(error.size(), 0);
}

TEST(LogProgram, TwoProcessesLoggingIntoOneFileLeaveWholeLines) {
    const testsupport::TempDir dir;
    const QString program = viewerIn(dir);
    // Long lines and many entries give the two processes ample chance to write at the same time.
    const QString payload = QString(300, u'ж');
    const int entries = 3000;
    QProcess a, b;
    a.start(program, {QString::number(entries), "A" + payload});
    b.start(program, {QString::number(entries), "B" + payload});
    ASSERT_TRUE(a.waitForFinished(60000));
    ASSERT_TRUE(b.waitForFinished(60000));
    // Anchored at both ends, so a line cut short or mixed with one of the other process does not
    // match. The empty choice lets the separator entries through.
    const QRegularExpression whole(
        QStringLiteral("^(Start Framework\\.|Shutdown Framework\\.|[AB]%1 #\\d+|)$").arg(payload));
    int counted[2] = {0, 0};
    for (const QString& text : textsOf(QString::fromStdString(dir.file("viewer.log")))) {
        ASSERT_TRUE(whole.match(text).hasMatch()) << text.left(80).toStdString();
        // The comparison serves as the index: false counts for A in place 0, true for B in place
        // 1. Both totals must come out whole, so that no entry is lost either.
        if (text.startsWith(u'A') || text.startsWith(u'B'))
            ++counted[text.startsWith(u'B')];
    }
    EXPECT_EQ(counted[0], entries);
    EXPECT_EQ(counted[1], entries);
}

TEST(LogProgram, AReadOnlyFolderLosesTheEntriesSilently) {
    const testsupport::TempDir dir;
    const std::string program = viewerIn(dir).toStdString();
    // The program runs in a child that sees the folder as a read-only mount (a bind mount remounted
    // read-only in a private mount namespace, which root does not bypass).
    const pid_t child = fork();
    if (child == 0) {
        // Mounting needs rights that an ordinary user gets only inside a new user namespace; root
        // needs just the mount namespace.
        const bool root = geteuid() == 0;
        // The order matters. The mounts are first made private, so that nothing spreads outside;
        // then the folder is bound to itself, which makes it a mount of its own that can be turned
        // read-only. The first step to fail ends the child with 77, which the parent takes as a
        // reason to skip.
        if (unshare(root ? CLONE_NEWNS : CLONE_NEWNS | CLONE_NEWUSER) != 0 ||
            mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            mount(dir.path().c_str(), dir.path().c_str(), nullptr, MS_BIND, nullptr) != 0 ||
            mount(nullptr, dir.path().c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0)
            _exit(77);
        execl(program.c_str(), program.c_str(), "500", "lost", static_cast<char*>(nullptr));
        // Reached only if execl failed. _exit leaves without running the exit handlers and
        // flushing the buffers copied from the parent, and 78 fails the check for 0 below.
        _exit(78);
    }
    int status = 0;
    pid_t done = 0;
    // No loop: the program ends within moments.
    for (int i = 0; i < 300 && done == 0; ++i) {
        // Polls without blocking, up to 300 times 100 ms, about 30 seconds, so a program that
        // hangs can't hang the test.
        done = waitpid(child, &status, WNOHANG);
        if (done == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    if (done == 0) {
        kill(child, SIGKILL);
        // Collects the killed child before the test fails, so that no zombie stays behind.
        waitpid(child, &status, 0);
        FAIL() << "the program did not end";
    }
    // The exit status means something only after a normal end; a crash by a signal stops the test
    // here.
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 77)
        GTEST_SKIP() << "no private mount namespace here";
    EXPECT_EQ(WEXITSTATUS(status), 0);  // no exception either
    // Read from the parent, where the folder was writable all along: the file is absent because
    // the child could not create it.
    EXPECT_FALSE(QFile::exists(QString::fromStdString(dir.file("viewer.log"))));
}
