// The reference tables by number: all of them from a demo folder that the demo script builds with
// dbftool, the rules on small tables of their own.
#include "core/data/NsiTables.h"

#include "TableTestSupport.h"
#include "core/base/ProgramPaths.h"
#include "core/data/CommonTables.h"
#include "core/data/MyGlobalValues.h"
#include "platform/win/StoredPath.h"
#include "platform/xbase/Sx.h"
#include "platform/xbase/SxIndex.h"
#include "platform/xbase/WorkArea.h"
#include "support/MadeDemoFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace tabletest;

namespace {

// Points the program's global folders at a temporary folder and creates the reference tables
// there, so that OpenNsiTable runs as it does in the program. The folders, the declaration date
// and NsiBases are globals, so whatever a test changes in them has to be undone for the next one.
class NsiTablesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // TearDown restores these by position, so the order of the list and the order of the
        // indexes there have to stay the same.
        saved_ = {DbfDir, WorkDir, SharedFolderPath, PrinterDir};
        WorkDir = StoredFolder(dir.folder());
        DbfDir = WorkDir + QStringLiteral("DBF\\");
        SharedFolderPath = WorkDir;
        PrinterDir = WorkDir + QStringLiteral("PRINTER\\");
        // With no declaration date the choice of the import duties file does not depend on a date
        // left by an earlier test.
        MyGlobal().DeclDate = 0;
        CreateNsiBases(&owner_);
    }
    void TearDown() override {
        CloseNsiTables();
        // The array outlives the fixture while owner_ does not, so its pointers are cleared before
        // owner_ is destroyed.
        NsiBases = {};
        xbase::workAreas().closeAll();
        DbfDir = saved_[0];
        WorkDir = saved_[1];
        SharedFolderPath = saved_[2];
        PrinterDir = saved_[3];
        MyGlobal().DeclDate = 0;
    }

    // The demo folder, as the demo script builds it with dbftool.
    void makeDemo() { ASSERT_EQ(testsupport::layDemoFolder(dir.folder()), ""); }
    // A reference table of the DBF folder with a few codes and its tag.
    void makeReference(const char* file, const char* tag) {
        QDir().mkpath(dir.folder() + QStringLiteral("/DBF"));
        const std::string path = dir.file("DBF/" + std::string(file));
        // The field bears the name of the tag and is also its key. The rows are stored as 643,
        // 112, 008, so a table standing on 008 is following the tag and one standing on 643 after
        // a move to the top is not.
        makeTable(path, {{tag, 'C', 3}, {"NAME", 'C', 20}},
                  {{"643", "Россия"}, {"112", "Беларусь"}, {"008", "Албания"}});
        // The tag is built with engine calls, without the table class under test. The file is
        // opened exclusively for that, and has to be closed again before OpenNsiTable can open it
        // shared.
        sx_Use(path, "", xbase::kOpenExclusive, xbase::kDriverCdx);
        sx_SetTranslate(true);
        sx_IndexTag("", tag, tag, 0, false, "");
        sx_Close();
    }

    TempDir dir;
    QStringList saved_;
    QObject owner_;
};

// A demo folder laid from the one the run made is as if made in its place: its settings name its own
// folders, never the made one (whose archive and tables every test would share then), and its files keep
// the times they were made with.
TEST_F(NsiTablesTest, TheLaidDemoFolderNamesItsOwnFoldersAndKeepsTheMadeTimes) {
    makeDemo();
    QFile ini(dir.folder() + QStringLiteral("/TALVIR.INI"));
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    const QByteArray settings = ini.readAll();
    EXPECT_TRUE(settings.contains("SharedDir=" + StoredFolder(dir.folder()).toUtf8())) << settings.toStdString();
    // An empty answer means that no folder was made for the whole run. There is then nothing to
    // compare with, and the test is skipped after its first check has already run.
    const QString made = testsupport::madeForTheRun("TALV_DEMO_FOLDER");
    if (made.isEmpty())
        GTEST_SKIP() << "started by hand: make-demo made the folder here";
    EXPECT_FALSE(settings.contains(StoredFolder(made).toUtf8())) << settings.toStdString();
    // Times are compared as text with milliseconds, so a copy that took a fresh time shows up and
    // a failure prints both values.
    const auto modified = [](const QString& folder, const char* file) {
        return QFileInfo(folder + u'/' + QLatin1String(file)).lastModified().toString(Qt::ISODateWithMs).toStdString();
    };
    for (const char* file : {"TALVIR.INI", "DBF/OKSMT.DBF", "DBF/OKSMT.CDX", "APPS/RECAST32.EXE"})
        EXPECT_EQ(modified(dir.folder(), file), modified(made, file)) << file;
}

TEST_F(NsiTablesTest, EveryTableOpensByNumberFromTheDemoFolder) {
    makeDemo();
    // One row for each table number, in the order of NsiBases. An empty folder means the work
    // folder itself, and the three tables kept there open for writing while those under DBF are
    // read-only. An empty tag means that the table opens in record order. Number 4 gives IMP_T_02
    // because no declaration date is set.
    const struct {
        int index;
        const char* file;
        const char* tag;
        const char* folder;  // below the demo folder
        bool readOnly;
    } cases[] = {
        {0, "OKSMT.DBF", "KOD", "DBF\\", true},     {1, "USERVAL.DBF", "KOD", "", false},
        {2, "PRIZEURO.DBF", "KOD", "DBF\\", true},  {3, "ED_IZM2.DBF", "KOD", "DBF\\", true},
        {4, "IMP_T_02.DBF", "DO", "DBF\\", true},   {5, "EXP_MAY.DBF", "DO", "DBF\\", true},
        {6, "TAX_SPC.DBF", "DO", "DBF\\", true},    {7, "IMP_DOP.DBF", "DO", "DBF\\", true},
        {8, "EXP_DOP.DBF", "DO", "DBF\\", true},    {9, "CERTIF.DBF", "DO", "DBF\\", true},
        {10, "AKTCIZ.DBF", "DO", "DBF\\", true},    {11, "AKTCIZ_E.DBF", "DO", "DBF\\", true},
        {12, "NO_NDS.DBF", "DO", "DBF\\", true},    {13, "BAZ_POSH.DBF", "DO", "DBF\\", true},
        {14, "LCN.DBF", "DO", "DBF\\", true},       {15, "BEZOPAS.DBF", "DO", "DBF\\", true},
        {16, "SERTIF.DBF", "DO", "DBF\\", true},    {17, "SERTIF_1.DBF", "DO", "DBF\\", true},
        {18, "TRANSP.DBF", "KOD", "DBF\\", true},   {19, "USERCUST.DBF", "CODE", "", false},
        {20, "REG_TI.DBF", "INN", "", false},       {21, "NEW.DBF", "KOD", "DBF\\", true},
        {22, "IMP_SNG.DBF", "DO", "DBF\\", true},   {23, "NAMEORD.DBF", "CODE", "DBF\\", true},
        {24, "TAM_LAB.DBF", "DO", "DBF\\", true},   {25, "VALKONTR.DBF", "DO", "DBF\\", true},
        {26, "BUDKLAS.DBF", "", "DBF\\", true},     {27, "OBESP.DBF", "DO", "DBF\\", true},
        {28, "OPS31.DBF", "DO", "DBF\\", true},     {29, "CST_REJ.DBF", "KOD", "DBF\\", true},
        {30, "LICENCE.DBF", "DO", "DBF\\", true},   {31, "ZAPRET.DBF", "DO", "DBF\\", true},
        {32, "BEZ_NAME.DBF", "NOM", "DBF\\", true},
    };
    // A table added to the program without a row here fails at this point instead of going
    // unchecked.
    ASSERT_EQ(std::size(cases), size_t(NsiTableCount));
    for (const auto& c : cases) {
        TSouz* t = OpenNsiTable(c.index, false);
        // The result is the component already held in NsiBases, not a new one, so callers share
        // its position, filter and scope.
        ASSERT_EQ(t, NsiBases[size_t(c.index)]) << c.index;
        ASSERT_TRUE(t->active()) << c.file;
        EXPECT_EQ(t->GetNormalName(), WorkDir + QString::fromLatin1(c.folder) + QString::fromLatin1(c.file));
        EXPECT_EQ(t->tagName(t->activeOrder()), QString::fromLatin1(c.tag)) << c.file;
        EXPECT_EQ(t->readOnly(), c.readOnly) << c.file;
        EXPECT_FALSE(t->exclusive()) << c.file;
    }
    // The demo rows: countries and currencies from iso-codes, the units with their short names.
    TSouz* countries = OpenNsiTable(0, false);
    // The seek relies on the KOD tag that the open has just made active.
    EXPECT_TRUE(countries->seek(QStringLiteral("643")));
    EXPECT_EQ(countries->FieldAsTrimString(QStringLiteral("NAME")), "Российская Федерация");
    EXPECT_TRUE(OpenNsiTable(1, false)->seek(QStringLiteral("978")));
    EXPECT_EQ(UnitShortName(*OpenNsiTable(3, false), QStringLiteral("166")).trimmed(), "кг");

    // Closing keeps the components in the array and only makes them inactive, so they can be
    // opened again by number.
    CloseNsiTables();
    for (TSouz* t : NsiBases)
        EXPECT_FALSE(t->active());
    // Numbers just outside either end give a null pointer, unlike a table that fails to open.
    EXPECT_EQ(OpenNsiTable(-1, false), nullptr);
    EXPECT_EQ(OpenNsiTable(NsiTableCount, false), nullptr);
}

TEST_F(NsiTablesTest, ImportDutiesFollowTheDeclarationYearAndReopenWhenItChanges) {
    makeReference("IMP_T_01.DBF", "DO");
    makeReference("IMP_T_02.DBF", "DO");
    // The table stays open from one row to the next, so a change of file also proves a reopening:
    // 2015 to 2016 and back switches twice. Among these years only 2015 takes the first file. No
    // date, and the earlier year 2014, both give the second.
    const struct {
        int year;  // 0: no date
        const char* file;
    } cases[] = {{2015, "IMP_T_01.DBF"},
                 {2016, "IMP_T_02.DBF"},
                 {2015, "IMP_T_01.DBF"},
                 {0, "IMP_T_02.DBF"},
                 {2014, "IMP_T_02.DBF"}};
    for (const auto& c : cases) {
        MyGlobal().DeclDate = c.year ? rtl::encodeDate(c.year, 6, 1) : 0;
        TSouz* t = OpenNsiTable(NsiImportDuties, false);
        ASSERT_TRUE(t->active()) << c.year;
        EXPECT_EQ(t->FileName(), QString::fromLatin1(c.file)) << c.year;
        EXPECT_EQ(t->tagName(t->activeOrder()), "DO");
    }
}

TEST_F(NsiTablesTest, OpenTableIsKeptButLosesFilterAndScopeAndGetsItsTagBack) {
    makeReference("OKSMT.DBF", "KOD");
    TSouz* t = OpenNsiTable(0, false);
    int opens = 0;
    // The handler is attached after the first open, so the counter sees only openings that come
    // later.
    t->events().afterOpen = [&](vcl::TableDataset&) { ++opens; };
    // The tag, the filter and the scope are all disturbed at once, as a former user of the shared
    // table might leave them.
    t->setIndexName(QString());
    t->setFilter(QStringLiteral("KOD = '643'"));
    t->setScope(QStringLiteral("1"), QStringLiteral("2"));

    ASSERT_EQ(OpenNsiTable(0, false), t);
    // The state was repaired without closing the table, since afterOpen has not fired.
    EXPECT_EQ(opens, 0);
    EXPECT_TRUE(t->filter().isEmpty());
    EXPECT_TRUE(t->scopeTop().isEmpty());
    EXPECT_TRUE(t->scopeBottom().isEmpty());
    EXPECT_EQ(t->tagName(t->activeOrder()), "KOD");
    EXPECT_EQ(t->visibleCount(), 3u);

    // Each of the three left alone is put back, and the table stands on its first record by the tag.
    const auto firstCode = [&] { return t->FieldAsTrimString(QStringLiteral("KOD")); };
    // Now one thing at a time, in case the repair of one setting hides that another is missed.
    // This scope would leave only 112 visible.
    t->setScope(QStringLiteral("1"), QStringLiteral("2"));
    ASSERT_EQ(OpenNsiTable(0, false), t);
    EXPECT_TRUE(t->scopeTop().isEmpty());
    EXPECT_EQ(t->visibleCount(), 3u);
    EXPECT_EQ(firstCode(), "008");
    t->setIndexName(QString());
    OpenNsiTable(0, false);
    EXPECT_EQ(t->tagName(t->activeOrder()), "KOD");
    // Here tag, filter and scope are in order and only the position is off: 643 is the last code
    // by the tag, and the next call has to return to 008.
    t->last();
    ASSERT_EQ(firstCode(), "643");
    OpenNsiTable(0, false);
    EXPECT_EQ(firstCode(), "008");

    // True asks for a fresh open even though the table is active. The count of 1 covers all the
    // calls since the handler was attached.
    OpenNsiTable(0, true);
    EXPECT_EQ(opens, 1);
    EXPECT_TRUE(t->active());
}

TEST_F(NsiTablesTest, FailedOpenReturnsTheComponentUnopened) {
    StepQuestioner user;
    // No DBF was made for this test, so the open meets a missing file and shows a message that
    // needs an answer.
    user.answer(rtl::mrOk);
    TSouz* t = OpenNsiTable(2, false);
    // A failed open still returns the component and not null, so a caller has to check active()
    // before using the table.
    ASSERT_EQ(t, NsiBases[2]);
    EXPECT_FALSE(t->active());
    ASSERT_EQ(user.texts().size(), 1);
    EXPECT_TRUE(user.texts()[0].contains("PRIZEURO.DBF")) << user.texts()[0].toStdString();
}

}  // namespace
