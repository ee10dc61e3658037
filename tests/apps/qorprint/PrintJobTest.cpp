// Print tasks carried out over archive tables with the forms the build writes: the record of the task
// printed into a PDF file read back, the goods list rolled from the goods of one declaration, the program
// run as talv_zrn starts it, and the tasks that cannot be done refused with their reason and code 1.
#include "ProgramFolders.h"

#include "apps/qorprint/PrintJob.h"
#include "support/DbfTables.h"
#include "support/FormScript.h"
#include "support/OwnConfigFolder.h"

#include <QDir>
#include <QFile>
#include <QPdfDocument>
#include <QProcess>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

using qorprint_tests::ProgramFolders;

// Gives each test a fresh set of program folders with the built forms and three small archive
// tables. The members are public because the case functions of the last test reach them through a
// PrintJob reference, which protected access would not allow from the class TEST_F derives.
class PrintJob : public testing::Test {
  public:
    PrintJob() {
        QDir(f.root()).mkpath(u"SAMPLES/QORPRINT"_s);
        // QFile::copy does not create folders, so the forms folder has to exist before this loop.
        for (const QString& file : QDir(QStringLiteral(QORPRINT_FORMS)).entryList(QDir::Files))
            QFile::copy(QStringLiteral(QORPRINT_FORMS) + u'/' + file, form(file));
        // The two records differ in every field, so a print of the wrong record shows: record 1
        // has INV-116 and record 2 has INV-117.
        testsupport::makeDbfTable(table("ARCH_D1.DBF"), {{"FNOM_P", 'C', 6}, {"FS1B", 'C', 60}, {"FS4", 'C', 60}},
                                  {{"000001", "Hanse Handelsgesellschaft mbH", "INV-116"},
                                   {"000002", "Общество \"Восток-Импорт\"", "INV-117"}});
        testsupport::makeDbfTable(table("ARCHIV.DBF"), {{"FKOD_ARC", 'C', 6}, {"FND", 'C', 20}},
                                  {{"000001", "10000000/010124/1"}, {"000002", "10000000/020124/2"}});
        // Goods belong to a declaration through FKOD_ARC: 000001 has one row and 000002 has two,
        // which lets the goods list be checked for both missing and foreign rows.
        testsupport::makeDbfTable(table("ARCH_TOV.DBF"),
                                  {{"FKOD_ARC", 'C', 6}, {"FV32", 'C', 3}, {"FV33", 'C', 10}, {"FV42", 'C', 12}},
                                  {{"000001", "1", "950300210", "100.00"},
                                   {"000002", "1", "950300410", "2000.00"},
                                   {"000002", "2", "640299000", "350.50"}});
    }
    QString form(const QString& file) const { return f.root() + u"/SAMPLES/QORPRINT/"_s + file; }
    std::string table(const char* name) const { return (f.root() + u"/ARCHIV/"_s + QLatin1String(name)).toStdString(); }
    QString pdf() const { return f.root() + u"/printed.pdf"_s; }
    // Returns the text of the sheets with spaces collapsed, joined by a bar. An unreadable PDF
    // gives a marker text instead, so the caller's search fails with a message that says why.
    static QString text(const QString& pdf) {
        QPdfDocument read;
        if (read.load(pdf) != QPdfDocument::Error::None)
            return u"<no PDF>"_s;
        QStringList sheets;
        for (int i = 0; i < read.pageCount(); ++i)
            sheets << read.getAllText(i).text().simplified();
        return sheets.join(u" | "_s);
    }

    // The designer's settings, and the program's, stay in the test's own folder.
    testsupport::OwnConfigFolder config;
    // Declared after config, so it is made after it and removed before it; both are ready when the
    // constructor's body begins to fill the folders.
    ProgramFolders f;
};

TEST_F(PrintJob, TheTasksRecordIsPrintedIntoItsForm) {
    // Record 2 of ARCH_D1.DBF is the one with 000002 and INV-117, so INV-116 from record 1 must
    // not appear in the print.
    EXPECT_EQ(RunPrintTask(f.writeTask(u"001"_s, 2), pdf()), 0);
    const QString printed = text(pdf());
    for (const QString& shown : {u"Декларация таможенной стоимости ДТС-1"_s, u"000002"_s,
                                 u"Общество \"Восток-Импорт\""_s, u"INV-117"_s})
        EXPECT_TRUE(printed.contains(shown)) << shown.toStdString() << " in " << printed.toStdString();
    EXPECT_FALSE(printed.contains(u"INV-116"_s)) << printed.toStdString();
}

TEST_F(PrintJob, TheGoodsListHoldsTheGoodsOfTheDeclaration) {
    // Record 2 of ARCHIV.DBF has the code 000002, which selects the goods 950300410 and 640299000.
    // The code 950300210 belongs to 000001 and must stay out.
    EXPECT_EQ(RunPrintTask(f.writeTask(u"000"_s, 2), pdf()), 0);
    const QString printed = text(pdf());
    for (const QString& shown : {u"Перечень товаров"_s, u"950300410"_s, u"640299000"_s, u"350.50"_s})
        EXPECT_TRUE(printed.contains(shown)) << shown.toStdString() << " in " << printed.toStdString();
    EXPECT_FALSE(printed.contains(u"950300210"_s)) << printed.toStdString();
}

// With Setup only the print setup is shown: the kind needs no form and no table.
TEST_F(PrintJob, TheSetupTaskShowsThePrintSetupOnly) {
    form_script::FormScript user;
    QString shown;
    // The script notes which dialog was opened and rejects it, since a modal dialog would
    // otherwise wait for a user. A cancelled setup still counts as success, with code 0.
    user.act([&](QDialog& d) {
        shown = QString::fromLatin1(d.metaObject()->className());
        d.reject();
    });
    // Kind 077 is refused as unknown in the last test when it is to be printed, so code 0 here
    // shows that no form was looked for.
    EXPECT_EQ(RunPrintTask(f.writeTask(u"077"_s, 1, true)), 0);
    EXPECT_EQ(shown, u"QPrintDialog"_s);
    EXPECT_FALSE(QFile::exists(f.root() + u"/QORPRINT"_s));
}

// As talv_zrn starts it: the task file the one argument, the PDF named by the test-only setting.
TEST_F(PrintJob, TheProgramPrintsTheTaskAndEndsWithItsCode) {
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The program gets only the task file as an argument, so the PDF's name has to reach it
    // through the environment.
    env.insert(u"QORPRINT_PDF"_s, pdf());
    env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(QORPRINT_EXE), {RealPath(f.writeTask(u"001"_s, 1))});
    ASSERT_TRUE(program.waitForFinished(60000));
    EXPECT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();
    EXPECT_TRUE(text(pdf()).contains(u"INV-116"_s)) << text(pdf()).toStdString();
    // The same QProcess is used again once the first run has finished, and it keeps its
    // environment. The PDF of the first run is still there, so only the code and the message are
    // checked now.
    program.start(QStringLiteral(QORPRINT_EXE), {RealPath(f.root() + u"/NONE.INI"_s)});
    ASSERT_TRUE(program.waitForFinished(60000));
    EXPECT_EQ(program.exitCode(), 1);
    EXPECT_TRUE(QString::fromLocal8Bit(program.readAllStandardError()).contains(u"не найден"_s));
}

TEST_F(PrintJob, ATaskThatCannotBeDoneIsRefusedWithItsReason) {
    // Each case spoils one thing in the fixture and returns the task to run; reason is a part of
    // the message expected on the error stream.
    const struct {
        const char* what;
        std::function<QString(PrintJob&)> task;
        QString reason;
    } cases[] = {
        {"a damaged task file",
         [](PrintJob& t) {
             const QString task = t.f.writeTask(u"001"_s, 1);
             QFile file(RealPath(task));
             // The file object closes when the function returns, so these bytes are written out
             // before the task is read.
             file.open(QIODevice::WriteOnly | QIODevice::Truncate);
             file.write("\x01\x02[PrintTask\nrecno=x\n");
             return task;
         },
         u"Ошибка в задании печати"_s},
        {"an unknown kind", [](PrintJob& t) { return t.f.writeTask(u"077"_s, 1); },
         u"Нет печатной формы для документа вида 077"_s},
        {"a missing table",
         [](PrintJob& t) {
             QFile::remove(QString::fromStdString(t.table("ARCH_TOV.DBF")));
             return t.f.writeTask(u"000"_s, 1);
         },
         u"Не найдена таблица ARCH_TOV.DBF"_s},
        {"a record beyond the table", [](PrintJob& t) { return t.f.writeTask(u"001"_s, 3); },
         u"В таблице ARCH_D1.DBF нет записи 3"_s},
        {"a damaged form",
         [](PrintJob& t) {
             // This case has to stay last: the one before it also uses kind 001 and could
             // otherwise meet the halved form instead of the missing record.
             QFile form(t.form(u"001.ppd"_s));
             form.open(QIODevice::ReadWrite);
             form.resize(form.size() / 2);
             return t.f.writeTask(u"001"_s, 1);
         },
         u"001.ppd\" повреждена"_s},
    };
    // In order: each case leaves its fault for those after it.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString task = c.task(*this);
        // The task runs inside the test's own process, so its message is caught from this
        // process's error stream. Each capture is closed by GetCapturedStderr before the next
        // round opens another.
        testing::internal::CaptureStderr();
        EXPECT_EQ(RunPrintTask(task, pdf()), 1);
        const QString told = QString::fromLocal8Bit(testing::internal::GetCapturedStderr());
        EXPECT_TRUE(told.contains(c.reason)) << told.toStdString();
        // The folder is new for this test and no case succeeds, so a PDF found here would have
        // been left by a refused task.
        EXPECT_FALSE(QFile::exists(pdf()));
    }
}

}  // namespace
