// The converter's run: the converter of the applications folder or, without it or switched off, the
// fallback runner and its finish file; the error lines, a failed exit, a converter that does not start,
// a runner that cannot start, and a cancelled wait; what the run leaves behind.
#include "ConvertFixture.h"
#include "core/settings/SetGroupsDecl.h"
#include "core/text/Checksum.h"
#include "exchange/convert/ConvertTask.h"
#include "platform/rtl/Exceptions.h"
#include "support/FormScript.h"

#include <QFileInfo>

using namespace Qt::Literals::StringLiterals;

namespace {

using converttest::ConvertTest;

class RunnerTest : public ConvertTest {
  protected:
    // Leftovers of an earlier run, put there before the start. If they were not cleared first, the
    // old OK.TXT could pass for this run's finish and the "old" in ERROR.TXT for an error line.
    void leaveEarlierResults() const {
        write(work(u"OK.TXT"_s), "old");
        write(work(u"ERROR.TXT"_s), "old");
    }
    void expectNothingLeft(const QString& taskFile) const {
        EXPECT_FALSE(QFileInfo::exists(taskFile));
        // The mask takes in both the plain OK.TXT and a finish file with the run code in front,
        // such as 12345OK.TXT.
        const QStringList left = QDir(path(u"work"_s)).entryList({u"*OK.TXT"_s}, QDir::Files);
        EXPECT_TRUE(left.isEmpty()) << left.join(u' ').toStdString();
    }
};

// 10:00 on the first of January is 10 * 60 = 600 minutes, and 59 seconds more change nothing. Runs
// within the same minute therefore get the same code.
TEST(RunCode, FiveDigitsSeededWithTheWholeMinutesSinceTheFirstOfJanuary) {
    const QDate first(2024, 1, 1);
    EXPECT_EQ(ConverterRunCode(QDateTime(first, QTime(10, 0))), RandomDigits(600, 5));
    EXPECT_EQ(ConverterRunCode(QDateTime(first, QTime(10, 0, 59))), RandomDigits(600, 5));
    // One full day and one minute: 1440 + 1 = 1441. The count starts at the first of January of
    // the date's own year, not at a fixed year.
    EXPECT_EQ(ConverterRunCode(QDateTime(QDate(2025, 1, 2), QTime(0, 1))), RandomDigits(1441, 5));
    EXPECT_EQ(RandomDigits(600, 5).size(), 5);
}

TEST_F(RunnerTest, TheConverterOrWithoutItTheRunnerRunsOnTheTaskAndTheRunCodeInTheWorkFolder) {
    const struct {
        const char* name;
        bool converter;
        bool switchedOn;
        const char* runs;
        const char* notRun;
    } cases[] = {
        {"the converter", true, true, "RECAST32.EXE", "RUNNER.EXE"},
        {"no converter", false, true, "RUNNER.EXE", "RECAST32.EXE"},
        {"the converter switched off", true, false, "RUNNER.EXE", "RECAST32.EXE"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each round starts without the converter and without the argument files of the round
        // before; otherwise the check that the other program did not run would read old arguments.
        QFile::remove(path(u"prog/APPS/RECAST32.EXE"_s));
        for (const char* program : {"RECAST32.EXE.ARGS", "RUNNER.EXE.ARGS", "TASK.SEEN"})
            QFile::remove(work(QString::fromLatin1(program)));
        if (c.converter)
            installConverter();
        // The runner is installed in every case, so the first case proves that the converter is
        // preferred to it and not merely the one program there. With true the runner delivers its
        // finish file itself; with false, as in the waiting test below, the test has to write it.
        installRunner(true);
        Settings()->SetConv->Recast32_Exe->Value = c.switchedOn;
        leaveEarlierResults();
        const QString taskFile = task();
        EXPECT_TRUE(RunConverterTask(taskFile, 1));
        const QStringList args = arguments(QString::fromLatin1(c.runs));
        // The program gets two arguments: the task file's path in its stored form and the
        // five-digit run code.
        ASSERT_EQ(args.size(), 2);
        EXPECT_EQ(args[0], StoredPath(taskFile));
        EXPECT_EQ(args[1].size(), 5);
        EXPECT_TRUE(arguments(QString::fromLatin1(c.notRun)).isEmpty());
        // The task file is gone after the run, so its content is checked through the copy the
        // started program left in the work folder.
        EXPECT_EQ(read(work(u"TASK.SEEN"_s)), "[Common]\r\nDocCount=0\r\n");
        EXPECT_FALSE(QFileInfo::exists(work(u"OK.TXT"_s)));
        EXPECT_FALSE(QFileInfo::exists(work(u"ERROR.TXT"_s)));
        EXPECT_EQ(progress.Caption(), u"Ждите ..."_s);
        EXPECT_EQ(progress.Text(), u"Идет конвертирование документа..."_s);
        EXPECT_FALSE(progress.IsVisible());
        expectNothingLeft(taskFile);
    }
}

TEST_F(RunnerTest, ErrorLinesInTheDosCodePageAreShownAndTheRunFails) {
    // "Ошибка 1" and "Нет ГТД" in CP866.
    installConverter("\x8e\xe8\xa8\xa1\xaa\xa0 1\r\n\x8d\xa5\xe2 \x83\x92\x84\r\n");
    form_script::FormScript user;
    user.press(u"OK"_s);
    // The second argument chooses the wait window's wording: 1 gives the text for a single
    // document, 4 the one for intermediate conversion checked below.
    EXPECT_FALSE(RunConverterTask(task(), 4));
    ASSERT_EQ(user.asked().size(), 1u);
    EXPECT_EQ(user.asked()[0].text, u"Ошибки при конвертации.\nОшибка 1\nНет ГТД"_s);
    EXPECT_EQ(progress.Text(), u"Идет промежуточное конвертирование документов."_s);
}

TEST_F(RunnerTest, AFailedExitWithoutErrorLinesIsAFailure) {
    // No error lines but exit code 3: the code alone makes the run fail, and the message carries
    // it.
    installConverter({}, 3);
    form_script::FormScript user;
    user.press(u"OK"_s);
    const QString taskFile = task();
    EXPECT_FALSE(RunConverterTask(taskFile, 1));
    EXPECT_EQ(user.texts(), QStringList{u"Ошибка выполнения <3>"_s});
    expectNothingLeft(taskFile);
}

TEST_F(RunnerTest, AConverterThatDoesNotStartFailsWithStartResultZero) {
    installConverter();
    // Without the execute permission the file still exists, so it is chosen and the runner does
    // not step in, but the system refuses to start it. The message then shows 0 in the place of an
    // exit code.
    QFile::setPermissions(path(u"prog/APPS/RECAST32.EXE"_s), QFile::ReadOwner | QFile::WriteOwner);
    form_script::FormScript user;
    user.press(u"OK"_s);
    EXPECT_FALSE(RunConverterTask(task(), 1));
    EXPECT_EQ(user.texts().value(0), u"Ошибка выполнения <0>"_s);
}

TEST_F(RunnerTest, TheRunnersFinishFileIsWaitedForUntilItComesOrTheUserCancels) {
    installRunner(false);
    // The finish file comes while the window is up.
    progress.cancelAt = [this](int look) {
        // At the third look the test plays the finishing runner. It takes the run code from the
        // runner's recorded arguments and puts it before OK.TXT, so code 12345 would give
        // 12345OK.TXT. Returning false means that the user does not cancel.
        if (look == 3)
            write(work(arguments(u"RUNNER.EXE"_s).value(1) + u"OK.TXT"_s), {});
        return false;
    };
    const QString taskFile = task();
    EXPECT_TRUE(RunConverterTask(taskFile, 1));
    // Fewer looks would mean that the run ended without waiting for the finish file.
    EXPECT_GE(progress.Looks(), 3);
    expectNothingLeft(taskFile);

    // It never comes: the user cancels.
    progress.cancelAt = [](int look) { return look >= 2; };
    form_script::FormScript user;
    user.press(u"OK"_s);
    // A new task file is needed, since the first run removed its own.
    EXPECT_FALSE(RunConverterTask(task(), 1));
    EXPECT_EQ(user.texts(), QStringList{u"Прервано по желанию пользователя"_s});
}

TEST_F(RunnerTest, ARunnerThatCannotStartRaisesItsStartErrorAndLeavesNothing) {
    // Neither program is installed here, so the run falls back to a runner that is not there. This
    // failure comes as an exception, not as a message and a false result.
    const QString taskFile = task();
    try {
        RunConverterTask(taskFile, 1);
        ADD_FAILURE() << "no error raised";
    } catch (const rtl::Exception& e) {
        // The message is compared in pieces: its beginning, the end of its first line and the
        // program's name are fixed, while the words between them are left open.
        EXPECT_TRUE(e.message().contains(u"запуска программы\r"_s)) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains(u"RUNNER.EXE"_s)) << e.message().toStdString();
        EXPECT_TRUE(e.message().startsWith(u"Ошибка "_s)) << e.message().toStdString();
    }
    // The wait window and the task file have to be cleared away on the exception's path too.
    EXPECT_FALSE(progress.IsVisible());
    expectNothingLeft(taskFile);
}

}  // namespace
