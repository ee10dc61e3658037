/*
 * Checks that a job for the print program becomes a complete CORVANTA.INI in the work folder
 * before the program is started with that file's path. Archived records are printed straight from
 * the archive, while the open document is first copied within the work folder to the archive's
 * table names. The file is compared with a text built line by line, since both the keys and their
 * order count, and with what the fake program saw at its start.
 */
#include "exchange/print/QorPrintTask.h"

#include "PrintTestSupport.h"

namespace {

using printtest::PrintTest;

class QorPrintTaskTest : public PrintTest {
  protected:
    QString task() const { return QString::fromLatin1(read(work(QStringLiteral("CORVANTA.INI")))); }
    // The task file the print program must find, line by line.
    QString golden(const QString& database, const QStringList& tail) const {
        // The database folder and the closing keys differ between jobs; the rest is the same.
        // Calling arg with several strings fills the places in one pass, so a folder name that
        // holds %1 is not filled in again.
        QStringList lines{
            QStringLiteral("[PrintTask]"),
            QStringLiteral("IniFile=") + WorkDir + QStringLiteral("TALVIR.INI"),
            QStringLiteral("database=") + database,
            QStringLiteral("Paths=\"%1\",\"%2\",\"%3DBF\\\",\"%3APPS\\\",\"%4\",\"%3SAMPLES\\\"")
                .arg(ArchiveFolderPath, SharedFolderPath, ProgramDir, WorkDir)};
        lines << tail;
        return lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
    }
};

TEST_F(QorPrintTaskTest, AnArchiveRecordsTaskHoldsTheKeysInTheirOrder) {
    fakes_.installProgram(QStringLiteral("qorprint"));
    ASSERT_TRUE(WriteQorPrintTask(1, 5, false));
    const QString expected =
        golden(ArchiveFolderPath, {QStringLiteral("doctype=001"), QStringLiteral("recno=5")});
    EXPECT_EQ(task().toStdString(), expected.toStdString());
    // The program got the task file's path as its one argument, and the task was complete by then.
    EXPECT_EQ(fakes_.programCalls(QStringLiteral("qorprint")),
              QStringList{QStringLiteral("1:") + WorkDir + QStringLiteral("CORVANTA.INI")});
    EXPECT_EQ(fakes_.programTask(QStringLiteral("qorprint")).toStdString(), expected.toStdString());
}

TEST_F(QorPrintTaskTest, TheOpenDocumentIsPrintedFromTheWorkFolderUnderItsArchiveNames) {
    fakes_.installProgram(QStringLiteral("qorprint"));
    write(work(QStringLiteral("USEROSN.DBF")), "osn");
    write(work(QStringLiteral("USEROSN.CDX")), "osn index");
    write(work(QStringLiteral("USERTOV.DBF")), "tov");
    write(work(QStringLiteral("USERTOV.FPT")), "tov memo");
    // Must be overwritten by the copy of USEROSN.DBF, not kept.
    write(work(QStringLiteral("ARCHIV.DBF")), "stale");
    write(work(QStringLiteral("USERDKD.DBF")), "another kind");
    // The arguments are the code, the record and the setup flag. Record 0, the open document, is
    // written as recno=1, and the flag puts Setup=1 ahead of doctype.
    ASSERT_TRUE(WriteQorPrintTask(0, 0, true));
    EXPECT_EQ(task().toStdString(), golden(WorkDir, {QStringLiteral("Setup=1"), QStringLiteral("doctype=000"),
                                                     QStringLiteral("recno=1")})
                                        .toStdString());
    EXPECT_EQ(read(work(QStringLiteral("ARCHIV.DBF"))), "osn");
    EXPECT_EQ(read(work(QStringLiteral("ARCHIV.CDX"))), "osn index");
    EXPECT_EQ(read(work(QStringLiteral("ARCH_TOV.DBF"))), "tov");
    EXPECT_EQ(read(work(QStringLiteral("ARCH_TOV.FPT"))), "tov memo");
    // The kind's tables that are not there are skipped, and other kinds' are left alone.
    QStringList made = QDir(path(QStringLiteral("work"))).entryList({QStringLiteral("ARCH*")}, QDir::Files);
    made.sort();
    EXPECT_EQ(made, (QStringList{"ARCHIV.CDX", "ARCHIV.DBF", "ARCH_TOV.DBF", "ARCH_TOV.FPT"}));
    EXPECT_FALSE(QFile::exists(work(QStringLiteral("ARCH_DKD.DBF"))));
}

TEST_F(QorPrintTaskTest, TheOpenDocumentIsRefusedWhenTheWorkFolderIsTheArchive) {
    fakes_.installProgram(QStringLiteral("qorprint"));
    write(work(QStringLiteral("USEROSN.DBF")), "osn");
    write(work(QStringLiteral("ARCHIV.DBF")), "every saved declaration");
    const QString savedArchive = ArchiveFolderPath;
    // With both folders the same, copying USEROSN.DBF to ARCHIV.DBF would destroy the saved
    // declarations. The setting is global, so it is put back below; the checks in between are
    // EXPECTs, which do not leave the test early.
    ArchiveFolderPath = WorkDir;
    EXPECT_THROW(WriteQorPrintTask(0, 0, false), rtl::Exception);
    // An archived record is printed from the archive itself, where nothing is copied.
    EXPECT_TRUE(WriteQorPrintTask(0, 5, false));
    ArchiveFolderPath = savedArchive;
    EXPECT_EQ(read(work(QStringLiteral("ARCHIV.DBF"))), "every saved declaration");
    EXPECT_EQ(fakes_.programCalls(QStringLiteral("qorprint")).size(), 1);
}

TEST_F(QorPrintTaskTest, DocumentCodesHaveThreeDigitsAndNegativeOnesTwo) {
    // The width is three characters with the sign counted: 1 becomes 001 and -5 becomes -05.
    // Longer numbers such as 1000 and -123 are not cut.
    const std::pair<int, const char*> cases[] = {{1, "001"},  {30, "030"}, {257, "257"},  {1000, "1000"},
                                                 {-5, "-05"}, {-1, "-01"}, {-123, "-123"}};
    for (const auto& [code, text] : cases)
        EXPECT_EQ(QorPrintDocType(code).toStdString(), text) << code;
    fakes_.installProgram(QStringLiteral("qorprint"));
    ASSERT_TRUE(WriteQorPrintTask(-5, 3, false));
    EXPECT_TRUE(task().endsWith(QStringLiteral("doctype=-05\r\nrecno=3\r\n"))) << task().toStdString();
}

TEST_F(QorPrintTaskTest, AJobThatDoesNotReachThePrintProgramIsNotPrinted) {
    // Not installed: no task file either.
    EXPECT_FALSE(WriteQorPrintTask(1, 5, false));
    EXPECT_FALSE(QFile::exists(work(QStringLiteral("CORVANTA.INI"))));
    // Installed, but it does not start.
    QDir(path(QStringLiteral("prog"))).mkpath(QStringLiteral("qorprint"));
    write(path(QStringLiteral("prog/qorprint/qorprint.exe")), "not a program");
    EXPECT_FALSE(WriteQorPrintTask(1, 5, false));
    // Installed, but the task cannot be written: the old task file is a folder that cannot go.
    fakes_.installProgram(QStringLiteral("qorprint"));
    QFile::remove(work(QStringLiteral("CORVANTA.INI")));
    ASSERT_TRUE(QDir(path(QStringLiteral("work"))).mkpath(QStringLiteral("CORVANTA.INI/keep")));
    EXPECT_FALSE(WriteQorPrintTask(1, 5, false));
    // The fake is installed by now, so an empty log shows that a failed write stops the job before
    // the start.
    EXPECT_TRUE(fakes_.programCalls(QStringLiteral("qorprint")).isEmpty());
}

TEST_F(QorPrintTaskTest, AFreshTaskFileLosesTheKeysOfTheLastJob) {
    write(work(QStringLiteral("CORVANTA.INI")), "[PrintTask]\r\nSetup=1\r\nrecno=9\r\n");
    QString path;
    const std::unique_ptr<win::IniFile> ini = OpenQorPrintTaskFile(path);
    EXPECT_EQ(path, WorkDir + QStringLiteral("CORVANTA.INI"));
    // ini is still open here, so the common keys must reach the disk without waiting for its
    // destructor.
    EXPECT_EQ(task().toStdString(), golden(ArchiveFolderPath, {}).toStdString());
}

}  // namespace
