/*
 * Runs the TfrmRestruct window over a small set of tables and checks its log, its messages and the
 * files it leaves. makeCatalogue writes DBNAMES with a description for each work table, and a test
 * then swaps in tables that differ from theirs. run() opens the window modally, lets its worker
 * compare and rebuild, and returns the log with the two result flags. Messages are answered by a
 * StepQuestioner, so the answers must be queued before run().
 */
#include "core/data/Restructure.h"

#include "TableTestSupport.h"
#include "core/base/ProgramPaths.h"
#include "core/data/LTable.h"
#include "platform/xbase/WorkArea.h"

#include <QApplication>
#include <QThread>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>

using namespace tabletest;

namespace {

// A description line in the catalogue's fixed columns.
std::string line(const char* name, char type, int width, int decimals = 0) {
    // Needs 19 characters and the end zero: 10 for the name, 1 for the type, 3 and 2 for the
    // numbers, and 3 spaces. QTY, N, 5 gives "QTY        N   5  0".
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%-10s %c %3d %2d", name, type, width, decimals);
    return buffer;
}

class RestructureTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Must be set before the QApplication is constructed, as the platform is chosen then;
        // "offscreen" needs no display.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        if (!QApplication::instance())
            app.emplace(argc, argv);
        saved = DbfDir;
        std::filesystem::create_directories(dir.file("DBF"));
        std::filesystem::create_directories(dir.file("ARCH"));
        DbfDir = dir.folder() + QStringLiteral("\\DBF\\");
    }
    void TearDown() override {
        // Closes tables that a test left open before the temporary folder goes.
        xbase::workAreas().closeAll();
        DbfDir = saved;
    }
    // Every work table in the archive folder, described as NAME C 10 and QTY N 5; `special` replaces
    // the catalogue record of one of them.
    void makeCatalogue(const std::vector<std::vector<std::string>>& special = {},
                       const std::string& skip = "") {
        const std::string description = line("NAME", 'C', 10) + "\r\n" + line("QTY", 'N', 5);
        std::vector<std::vector<std::string>> rows = special;
        for (const QString& name : RestructWorkTables()) {
            const std::string n = name.toStdString();
            // A skipped table gets neither a row nor a file. One named in `special` has its row
            // already, but no file either, so the test has to make that file itself.
            bool replaced = n == skip;
            for (const auto& row : special)
                replaced = replaced || row[0] == n;
            if (replaced)
                continue;
            rows.push_back({n, "", "Таблица " + n, "A", description});
            makeTable(dir.file("ARCH/" + n + ".DBF"), {{"NAME", 'C', 10}, {"QTY", 'N', 5}}, {{"a", "1"}});
        }
        makeTable(dir.file("DBF/DBNAMES.DBF"),
                  {{"DBNAME", 'C', 10},
                   {"USERFILE", 'C', 10},
                   {"DBDESC", 'C', 40},
                   {"PLACE", 'C', 1},
                   {"STRUCT", 'M', 10}},
                  rows);
    }
    struct Outcome {
        QStringList log;
        bool restructured;
        bool catalogRebuilt;
    };
    Outcome run() {
        TfrmRestruct form;
        // The archive folder is given without a closing separator and the work folder with one.
        form.ArchiveFolder = dir.folder() + QStringLiteral("\\ARCH");
        form.WorkFolder = dir.folder() + QStringLiteral("\\");
        form.exec();  // closes itself once the worker has ended
        return {form.LogLines(), form.Restructured(), form.CatalogTableRebuilt()};
    }
    QStringList rows(const std::string& file) {
        TLTable t;
        // The mode has to be set before Open.
        t.OpenMode = 1;
        t.SetNormalName(dir.folder() + QStringLiteral("\\ARCH\\") + QString::fromStdString(file));
        t.Open();
        QStringList out;
        QStringList fields;
        for (int i = 1; i <= t.FieldCount(); ++i)
            fields << t.FieldName(i);
        // The first entry lists the field names and each later one a record, such as
        // "pear/12/first"; an empty value leaves two slashes side by side.
        out << fields.join(u',');
        for (t.GoTop(); !t.Eof(); t.Skip()) {
            QStringList values;
            for (const QString& f : fields)
                values << t.GetTrimText(f).trimmed();
            out << values.join(u'/');
        }
        t.Close();
        return out;
    }
    // The user: every message recorded with whether it came on the window thread.
    StepQuestioner& user(int answers) {
        // Each answer carries a callback that notes whether the message was shown on the
        // application's thread, so onWindowThread gets one entry for each message answered.
        for (int i = 0; i < answers; ++i)
            questioner.answer(
                rtl::mrOk, [this] { onWindowThread.push_back(QThread::currentThread() == qApp->thread()); });
        return questioner;
    }

    // Static, because QApplication keeps references to argc and argv for as long as it lives.
    static inline int argc = 1;
    static inline char name[] = "test";
    static inline char* argv[] = {name, nullptr};
    std::optional<QApplication> app;
    QString saved;
    TempDir dir;
    StepQuestioner questioner;
    std::vector<bool> onWindowThread;
};

TEST_F(RestructureTest, AllTablesMatch_LogEndsWithCentredOkAndNothingIsRebuilt) {
    makeCatalogue();
    const Outcome out = run();
    EXPECT_TRUE(questioner.questions().empty());
    // Two heading lines, 33 tables and three closing lines; the tables therefore take the indexes
    // 2 to 34.
    ASSERT_EQ(out.log.size(), 2 + 33 + 3);
    EXPECT_EQ(out.log[0], "ПРОВЕРКА СТРУКТУРЫ ТАБЛИЦ:");
    EXPECT_EQ(out.log[1], QString(26, u'-'));
    EXPECT_EQ(out.log[2], "таблица ARCHIV.DBF -      ОК");
    EXPECT_EQ(out.log[34], "таблица USEROP.DBF -      ОК");
    EXPECT_EQ(out.log[35], QString(25, u'='));
    EXPECT_EQ(out.log[36], QString(25, u'='));
    // Centred in the 25 characters of the rule above: 23 spaces are left over, 11 before and 12
    // after.
    EXPECT_EQ(out.log[37], "           OK            ");
    EXPECT_FALSE(out.restructured);
    EXPECT_FALSE(out.catalogRebuilt);
}

TEST_F(RestructureTest, TableWithOtherFields_IsRebuiltByNameWithItsMemoAndWithoutItsOldIndex) {
    const std::string description =
        line("NAME", 'C', 10) + "\r\n" + line("QTY", 'N', 5) + "\r\n" + line("NOTE", 'M', 10);
    // Both tables named here get no file from makeCatalogue; they are made below with structures
    // that differ from these descriptions.
    makeCatalogue({{"ARCHIV", "", "Декларации", "A", description},
                   {"ARCH_TOV", "", "Товары", "A",
                    line("NAME", 'C', 10) + "\r\n" + line("QTY", 'N', 5) + "\r\n" + line("MORE", 'C', 3)}});
    // ARCHIV: QTY held as text, one field more than described, an old memo of its own layout.
    makeTable(dir.file("ARCH/ARCHIV.DBF"),
              {{"NAME", 'C', 10}, {"QTY", 'C', 5}, {"EXTRA", 'C', 4}, {"NOTE", 'M', 10}},
              {{"pear", "12", "x", "first"}, {"apple", "abc", "y", "second"}});
    {
        TLTable t;
        t.OpenMode = 2;
        t.SetNormalName(dir.folder() + QStringLiteral("\\ARCH\\ARCHIV.DBF"));
        t.Open();
        // Gives the old table an index on EXTRA, a field that the new structure no longer has.
        t.IndexTag(QString(), QStringLiteral("BYEXTRA"), QStringLiteral("EXTRA"), 0, false, QString());
        t.Close();
    }
    // Makes sure the index was there, or its absence after the run would prove nothing.
    ASSERT_TRUE(std::filesystem::exists(dir.file("ARCH/ARCHIV.CDX")));
    // ARCH_TOV: fewer fields than described, all matching.
    makeTable(dir.file("ARCH/ARCH_TOV.DBF"), {{"NAME", 'C', 10}, {"QTY", 'N', 5}}, {{"b", "2"}});

    const Outcome out = run();
    EXPECT_TRUE(questioner.questions().empty()) << questioner.texts().join(u'|').toStdString();
    EXPECT_TRUE(out.log.contains("таблица ARCHIV.DBF -   требуется реструктуризация"));
    // The missing MORE does not count as a difference: the fields that ARCH_TOV does have all
    // match.
    EXPECT_TRUE(out.log.contains("таблица ARCH_TOV.DBF -      ОК"));
    const qsizetype at = out.log.indexOf("РЕСТРУКТУРИЗАЦИЯ ТАБЛИЦ:");
    // Guards the lookups around `at`: indexOf gives -1 when the heading is missing, and the line
    // before it is read next.
    ASSERT_GT(at, 0);
    EXPECT_EQ(out.log[at - 1], QString(26, u'='));
    EXPECT_EQ(out.log[at + 2], "реструктуризация таблицы ARCHIV.DBF - ОК");
    EXPECT_EQ(out.log.last(), QString(26, u'='));
    EXPECT_TRUE(out.restructured);
    EXPECT_TRUE(out.catalogRebuilt);

    // A text that is no number leaves the numeric field empty; the record is still copied.
    EXPECT_EQ(rows("ARCHIV.DBF"), QStringList({"NAME,QTY,NOTE", "pear/12/first", "apple//second"}));
    EXPECT_FALSE(std::filesystem::exists(dir.file("ARCH/ARCHIV.CDX")));
    // Neither the temporary table nor the backup may remain after a rebuild that succeeded, and
    // the same goes for their memo files.
    for (const char* left : {"ARCHIV_tmp.DBF", "ARCHIV_tmp.FPT", "ARCHIV_bak.DBF", "ARCHIV_bak.FPT"})
        EXPECT_FALSE(std::filesystem::exists(dir.file(std::string("ARCH/") + left))) << left;
}

TEST_F(RestructureTest, UserTableIsCheckedInThePrintFolderOnlyWhereItHasACopyThere) {
    const std::string description = line("NAME", 'C', 10) + "\r\n" + line("QTY", 'N', 5);
    // USEROSN has no row of its own here; it appears as the user table in the row of ARCHIV and is
    // checked against that description.
    makeCatalogue({{"ARCHIV", "USEROSN", "Декларации", "A", description}}, "USEROSN");
    makeTable(dir.file("ARCH/ARCHIV.DBF"), {{"NAME", 'C', 10}, {"QTY", 'N', 5}});
    // Lies in the root of the temporary folder, which run() passes as the work folder.
    makeTable(dir.file("USEROSN.DBF"), {{"NAME", 'C', 10}, {"QTY", 'N', 5}});
    // No copy in the print folder: nothing there to check, nothing to report.
    Outcome out = run();
    EXPECT_TRUE(questioner.questions().empty()) << questioner.texts().join(u'|').toStdString();
    EXPECT_TRUE(out.log.contains("таблица USEROSN.DBF -      ОК"));
    // A copy there of another structure decides the outcome.
    std::filesystem::create_directories(dir.file("PRINTER"));
    // NAME is 8 wide instead of the described 10. The copy in the work folder still matches, so
    // the changed log line can come only from this one.
    makeTable(dir.file("PRINTER/USEROSN.DBF"), {{"NAME", 'C', 8}});
    out = run();
    EXPECT_TRUE(out.log.contains("таблица USEROSN.DBF -   требуется реструктуризация"));
}

TEST_F(RestructureTest, OldFileThatCannotGoAside_IsReportedOnTheWindowThreadAndKeptAsItWas) {
    // The description lacks QTY, which the table has, so a rebuild is attempted.
    makeCatalogue({{"ARCHIV", "", "Декларации", "A", line("NAME", 'C', 10)}});
    makeTable(dir.file("ARCH/ARCHIV.DBF"), {{"NAME", 'C', 10}, {"QTY", 'N', 5}}, {{"pear", "12"}});
    const std::string before = readFileBytes(dir.file("ARCH/ARCHIV.DBF"));
    // A folder in the way of the backup name: neither removed nor replaced by a file.
    std::filesystem::create_directories(dir.file("ARCH/ARCHIV_bak.DBF/inside"));
    // Two messages are expected: the file that could not be moved, and the closing request to
    // repeat the check.
    user(2);

    const Outcome out = run();
    EXPECT_EQ(
        questioner.texts(),
        QStringList({"Не могу удалить файл ARCHIV.DBF !!!",
                     "В процессе работы возникли непредвиденные ошибки. Процесс проверки рабочих таблиц "
                     "следует повторить! (перед началом проверки ОБЯЗАТЕЛЬНО закройте ВСЕ открытые в "
                     "программе документы!!!)"}));
    // The check runs in a worker, but its messages have to appear on the thread that owns the
    // window.
    EXPECT_EQ(onWindowThread, std::vector<bool>({true, true}));
    EXPECT_FALSE(out.log.contains("реструктуризация таблицы ARCHIV.DBF - ОК"));
    EXPECT_FALSE(out.restructured);
    // A rebuild that fails half way must leave the old table byte for byte as it was, and no
    // temporary table beside it.
    EXPECT_EQ(readFileBytes(dir.file("ARCH/ARCHIV.DBF")), before);
    EXPECT_FALSE(std::filesystem::exists(dir.file("ARCH/ARCHIV_tmp.DBF")));
}

TEST_F(RestructureTest, ProblemsAndUnexpectedErrors_EndWithTheRequestToRepeat) {
    struct Case {
        const char* what;
        std::vector<std::vector<std::string>> special;
        std::string skip;
        QString firstMessage;
        QString logLine;
    };
    // The first case leaves REG_TI out of the catalogue, which shows in the log. The second has
    // "xx" where the width belongs, and the message quotes the whole line. An empty expected text
    // means that check is skipped.
    const std::vector<Case> cases = {
        {"not in the catalogue",
         {},
         "REG_TI",
         {},
         "проблемы с открытием таблиц DBNAMES.DBF или REG_TI.DBF  !!!"},
        {"width no number",
         {{"ARCHIV", "", "Декларации", "A", "NAME       C  xx  0"}},
         "",
         "Неверная строка описания структуры: NAME       C  xx  0",
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Removes the tables of the case before, so that each case starts with its own set.
        std::filesystem::remove_all(dir.file("ARCH"));
        std::filesystem::create_directories(dir.file("ARCH"));
        makeCatalogue(c.special, c.skip);
        // Needed for the second case, where ARCHIV has a row in `special` and so gets no file from
        // makeCatalogue.
        makeTable(dir.file("ARCH/ARCHIV.DBF"), {{"NAME", 'C', 10}, {"QTY", 'N', 5}});
        StepQuestioner answers;
        answers.answer(rtl::mrOk).answer(rtl::mrOk);
        const Outcome out = run();
        QStringList texts = answers.texts();
        ASSERT_FALSE(texts.isEmpty());
        // Whatever went wrong first, the last message is the request to repeat the check.
        EXPECT_TRUE(texts.last().startsWith("В процессе работы возникли непредвиденные ошибки."));
        if (!c.firstMessage.isEmpty()) {
            EXPECT_EQ(texts.first(), c.firstMessage);
        }
        if (!c.logLine.isEmpty()) {
            EXPECT_TRUE(out.log.contains(c.logLine));
        }
        EXPECT_FALSE(out.restructured);
    }
}

TEST_F(RestructureTest, AMissingCatalogueIsToldOnceAndEndsTheCheck) {
    makeCatalogue();
    // Removed after makeCatalogue, so the work tables themselves are present and only the
    // catalogue cannot be opened.
    std::filesystem::remove(dir.file("DBF/DBNAMES.DBF"));
    // Enough answers for a message a table, so that a run that repeats itself ends too.
    StepQuestioner answers;
    // The "<=" gives one answer more than there are tables: one for each table and one for the
    // closing request.
    for (qsizetype n = 0; n <= RestructWorkTables().size(); ++n)
        answers.answer(rtl::mrOk);
    const Outcome out = run();
    // The whole list is compared, so a second message about the catalogue would fail the test.
    EXPECT_EQ(answers.texts(),
              (QStringList{
                  "Возникла ошибка при открытии таблицы DBNAMES.DBF. Дальнейшая реструктуризация невозможна.",
                  "В процессе работы возникли непредвиденные ошибки. Процесс проверки рабочих таблиц следует "
                  "повторить! (перед началом проверки ОБЯЗАТЕЛЬНО закройте ВСЕ открытые в программе "
                  "документы!!!)"}));
    // The first table's line tells where the check stopped; no other table was tried.
    EXPECT_EQ(out.log.filter("проблемы с открытием таблиц DBNAMES.DBF"),
              QStringList{"проблемы с открытием таблиц DBNAMES.DBF или ARCHIV.DBF  !!!"});
    EXPECT_FALSE(out.restructured);
}

}  // namespace
