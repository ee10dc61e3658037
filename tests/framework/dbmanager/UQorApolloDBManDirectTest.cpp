/*
 * Covers a database manager that opens dBase tables directly in a folder: its profile, the setup
 * dialog, the runs that test or rebuild indexes, the access times that reveal changes made by
 * other programs, and its package. A run goes through the queries of the profile and records each
 * usable table and index as a mark in an ini file in the work folder. PrepareDB makes its table
 * templates from those marks, and tables are then opened from the templates. The run tests share
 * one prepared base whose index keys and extra tag show afterwards whether an index was kept or
 * made anew.
 */
#include "framework/dbmanager/UQorApolloDBManDirect.h"

#include "BaseSupport.h"
#include "DemoSupport.h"
#include "framework/common/UqOrAlias.h"
#include "framework/dbmanager/FIndexPrepareProgress.h"
#include "framework/dbmanager/FSelDirectApolloDB.h"
#include "framework/dbmanager/UQorDBCenter.h"
#include "platform/vcl/FolderEdit.h"
#include "platform/widgets/DirectoryList.h"
#include "support/FormScript.h"
#include "support/MadeDemoFolder.h"
#include "support/ProcessHolder.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateTime>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

#include <gtest/gtest.h>

using dbtest::Base;

namespace {

using Manager = TQorApolloDBManDirect;

// The fixture's tables as a preparation run sees them: DECL's structural index holds NUM and a tag EXTRA
// the profile does not describe (gone once the index is made anew), GOODS' own index file in the work
// folder was made over NUM2 (over NAME once rebuilt). TEMP is a table that is not permanent, over the
// goods, whose own index file does not exist yet. GONE has no table.
const char* kRunProfile = R"([root.]
queryes=..
[queryes.root.]
TableType=2
DECL=..
GOODS=..
TEMP=..
GONE=..
[DECL.queryes.root.]
dbtblname=decl.dbf
indexes=..
[indexes.DECL.queryes.root.]
BYNUM=..
NOTAG=..
[BYNUM.indexes.DECL.queryes.root.]
sTagName=NUM
sExpr=NUM
[NOTAG.indexes.DECL.queryes.root.]
sExpr=NUM2
[GOODS.queryes.root.]
indexes=..
[indexes.GOODS.queryes.root.]
BYNAME=..
TAGNUM=..
[BYNAME.indexes.GOODS.queryes.root.]
sFileName=GOODSNAM.NTX
sExpr=NAME
[TAGNUM.indexes.GOODS.queryes.root.]
sTagName=NUM
sExpr=NUM
[TEMP.queryes.root.]
permanent=0
dbtblname=goods.dbf
indexes=..
[indexes.TEMP.queryes.root.]
BYNUM2=..
[BYNUM2.indexes.TEMP.queryes.root.]
sFileName=GOODSNUM.NTX
sExpr=NUM2
[GONE.queryes.root.]
indexes=..
[indexes.GONE.queryes.root.]
BYX=..
[BYX.indexes.GONE.queryes.root.]
sTagName=X
sExpr=X
)";

// The tags of a table's structural index and, with a file, the key of that index file: "TAG=KEY" each.
QStringList orders(const std::string& table, const std::string& file = {}) {
    // The current work area is remembered and selected again at the end, so that looking at a
    // table does not disturb one that a manager has open.
    const int before = sx_WorkArea({});
    sx_Use(table, "LOOK", xbase::kOpenShared, xbase::kDriverCdx);
    if (!file.empty())
        sx_IndexOpen(file);
    QStringList out;
    // Orders are numbered from 1 and an empty name marks the end. The tags of the structural index
    // come first, then the index file opened above.
    for (int i = 1; !sx_TagName(i).empty(); ++i) {
        // The key expression is asked of the current order, so each order has to be selected
        // before its key is read.
        sx_SetOrder(i);
        out << QString::fromStdString(sx_TagName(i) + "=" + sx_IndexKey());
    }
    sx_Close();
    sx_Select(before);
    return out;
}

// The time as the work file keeps it, to the second.
QDateTime wholeSeconds(const QDateTime& t) {
    return QDateTime(t.date(), QTime(t.time().hour(), t.time().minute(), t.time().second()));
}

// Days as the whole part and the time of day as the fraction, without milliseconds, so it compares
// exactly with times kept to the second.
rtl::DateTime serial(const QDateTime& t) {
    return rtl::encodeDate(t.date().year(), t.date().month(), t.date().day()) +
           rtl::encodeTime(t.time().hour(), t.time().minute(), t.time().second(), 0);
}

// ReadWrite opens the file without cutting it to nothing, and setting a file time needs an open
// file. The asserts need a function that returns void, so they could not stand in the constructor
// that calls this.
void touch(const std::string& file, const QDateTime& when) {
    QFile f(QString::fromStdString(file));
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(when, QFileDevice::FileModificationTime));
}

// Sets up the state every run test starts from. Both indexes are deliberately made over NUM2 or
// under an extra tag, so a rebuild is visible: EXTRA disappears, and the key of GOODSNAM.NTX turns
// from NUM2 to NAME.
struct RunBase : Base {
    RunBase() {
        index(file(data(), "DECL.DBF"), {}, "EXTRA", "NUM2");
        QFile::remove(QString::fromStdString(file(work(), "GOODSNAM.NTX")));
        index(file(data(), "GOODS.DBF"), file(work(), "GOODSNAM.NTX"), "GOODSNAM", "NUM2");
        writeDocProfile(QString::fromUtf8(kRunProfile));
        // Done last, so that nothing the index building writes can move the tables' file times
        // away from tablesTime.
        for (const char* t : {"DECL.DBF", "GOODS.DBF"})
            touch(file(data(), t), tablesTime);
    }
    std::unique_ptr<Manager> manager() {
        // Constructing a manager does not read the profile; QueryDefs and the folders can be used
        // only after LoadDBProfil. PrepareDB needs no such call before it.
        auto m = std::make_unique<Manager>(edd());
        m->LoadDBProfil();
        return m;
    }
    QString workIni() const { return QString::fromStdString(file(work(), "QorDBManNew.ini")); }
    // Every mark of the work file as "TABLE" or "TABLE.INDEX", for those set.
    QStringList marks() const {
        // The file is opened anew on each call, so the marks are those stored at that moment.
        // Tables come in the fixed order of the list below, and a mark with a value other than 1
        // counts as not set.
        const win::IniFile ini(workIni());
        QStringList out;
        for (const char* t : {"DECL", "GOODS", "TEMP", "GONE"}) {
            if (ini.readString("Tables", t, QString()) == u'1')
                out << t;
            for (const auto& [index, value] : ini.entries(QStringLiteral("Index.") + t))
                if (value == u'1')
                    out << QStringLiteral("%1.%2").arg(t, index);
        }
        return out;
    }
    QStringList declTags() const { return orders(file(data(), "DECL.DBF")); }
    QStringList goodsOrders() const {
        return orders(file(data(), "GOODS.DBF"), file(work(), "GOODSNAM.NTX"));
    }

    // Two hours back, so an access time set one hour before or after it still lies in the past and
    // a run's own time is clearly later. It is initialised before the constructor's body, which
    // already uses it.
    const QDateTime tablesTime = wholeSeconds(QDateTime::currentDateTime().addSecs(-7200));
};

}  // namespace

// ------------------------------------------------------------------------------------- the profile

TEST(TQorApolloDBManDirect, LoadDBProfilReadsFoldersFlagsAndExternalFolders) {
    Base base;
    // The alias manager is global, so it is made here and reset at the end to keep the alias BASE
    // from reaching other tests. With it, BASE@data means the folder data inside the temporary
    // folder.
    qOrAliasManager = std::make_unique<TqOrAliasManager>();
    qOrAddAlias("BASE", QString::fromStdString(base.dir.path()));
    const QString ext = QString::fromStdString(base.dir.file("ext"));
    // Without the keys the tables are writable and the slow count is on. Only 1 makes them
    // read-only: the value 2 in the last case does not.
    const struct {
        const char* keys;
        bool readOnly, slowCount;
    } cases[] = {
        {"", false, true},
        {"ReadOnly=1\nSlowCount=0\n", true, false},
        {"ReadOnly=2\nSlowCount=1\n", false, true},
    };
    for (const auto& c : cases) {
        dbtest::writeProfile(
            base.dir.file("gtd.edd"),
            QStringLiteral("[Root]\nDocProfil=gtd\nDatabaseName=BASE@data\nWorkDirPath=BASE@work\n"
                           "DefWorkDir=0\n%1[externalDB]\nGOODS=BASE@ext\nDECL=%2\nGOODS=elsewhere\n")
                .arg(QString::fromUtf8(c.keys), ext));
        base.writeDocProfile(QString::fromUtf8(dbtest::kTwoQueries));
        Manager m(base.edd());
        m.LoadDBProfil();
        m.LoadDBProfil();  // the external folders are added again, and the first of a name still wins
        EXPECT_EQ(m.DataDir, QString::fromStdString(base.data())) << c.keys;
        EXPECT_EQ(m.WorkDir, QString::fromStdString(base.work()));
        EXPECT_FALSE(m.DefWorkDir);
        EXPECT_EQ(m.GetReadOnlyTbl(), c.readOnly) << c.keys;
        EXPECT_EQ(m.GetSlowCount(), c.slowCount) << c.keys;
        // Names are matched without regard to case, and the first of the two GOODS lines wins, so
        // elsewhere is never answered.
        EXPECT_EQ(m.GetExternalDBPath("goods"), ext);
        EXPECT_EQ(m.GetExternalDBPath("DECL"), ext);
        // Three lines loaded twice: the list grows with each load, as it is not cleared.
        EXPECT_EQ(m.ExternalPaths.size(), 6);
    }
    qOrAliasManager.reset();
}

TEST(TQorApolloDBManDirect, SaveDBProfilWritesTheDataAndWorkFolders) {
    Base base;
    base.writeDocProfile(QString::fromUtf8(dbtest::kTwoQueries));
    Manager m(base.edd());
    m.LoadDBProfil();
    EXPECT_TRUE(m.DefWorkDir);
    m.DataDir = QStringLiteral("C:\\DATA");
    m.WorkDir = QStringLiteral("C:\\WORK");
    m.DefWorkDir = false;
    m.SaveDBProfil();
    const win::IniFile ini(base.edd());
    EXPECT_EQ(ini.readString("Root", "DatabaseName", {}), "C:\\DATA");
    EXPECT_EQ(ini.readString("Root", "WorkDirPath", {}), "C:\\WORK");
    EXPECT_EQ(ini.readString("Root", "DefWorkDir", {}), "0");
    EXPECT_EQ(ini.readString("Root", "DBManClass", {}), "TQorApolloDBManDirect");
}

// --------------------------------------------------------------------------------------- the setup

TEST(TQorApolloDBManDirect, CheckSelDBWantsATableNamedAfterSomeQuery) {
    Base base;
    // The profile now calls DECL's table other.dbf, yet Decl.Dbf is accepted and other.dbf is not.
    // The check compares the query's own name plus the ending .dbf, ignoring case, and one match
    // is enough.
    base.writeDocProfile(
        QString::fromUtf8(dbtest::kTwoQueries).replace("dbtblname=decl.dbf", "dbtblname=other.dbf"));
    Manager m(base.edd());
    const struct {
        QStringList files;
        bool ok;
    } cases[] = {
        {{"README.TXT", "Decl.Dbf"}, true}, {{"GOODS.DBF"}, true}, {{"other.dbf"}, false},
        {{"DECL.DBF.BAK", "DECL"}, false},  {{}, false},
    };
    for (const auto& c : cases) {
        // Starts as the opposite of the expected answer, so a call that left it unset would fail
        // the test.
        bool ok = !c.ok;
        m.CheckSelDB(ok, c.files);
        EXPECT_EQ(ok, c.ok) << c.files.join(',').toStdString();
    }
}

TEST(TQorApolloDBManDirect, SetupShowsWhetherTheFolderHoldsTheBaseAndSavesTheChoice) {
    Base base;
    base.writeDocProfile(QString::fromUtf8(dbtest::kTwoQueries));
    const QString empty = QString::fromStdString(base.dir.file("empty"));
    const QString missing = QString::fromStdString(base.dir.file("nowork"));
    // Only the empty folder is made. The other must not exist, as the test shows below that Setup
    // does not create it.
    QDir().mkpath(empty);
    const QString data = QString::fromStdString(base.data());
    Manager m(base.edd());
    form_script::FormScript script;
    script.act([&](QDialog& d) {
        auto& form = *qobject_cast<TSelDirectApolloDBForm*>(&d);
        EXPECT_EQ(form.windowTitle(), "gtd");
        EXPECT_EQ(form.DbDirEd->Directory(), data);
        EXPECT_EQ(form.DirEd->text(), data);
        EXPECT_EQ(form.WorkDirEd->text(), QString::fromStdString(base.work()));
        EXPECT_TRUE(form.OkBtn->isEnabled());
        EXPECT_EQ(form.CorDirLabel->text(), "Присутствуют таблицы ");
        EXPECT_FALSE(form.CorImg->isHidden());
        // The text box and the folder list follow each other, here from text to list and below
        // from list to text. Either way the folder is examined again, and OK is enabled only while
        // it holds a table of the base.
        form.DirEd->setText(empty);
        EXPECT_EQ(form.DbDirEd->Directory(), empty);
        EXPECT_FALSE(form.OkBtn->isEnabled());
        EXPECT_EQ(form.CorDirLabel->text(), "Не найдено таблиц ");
        EXPECT_TRUE(form.CorImg->isHidden());
        form.DbDirEd->SetDirectory(data);
        EXPECT_EQ(form.DirEd->text(), data);
        EXPECT_TRUE(form.OkBtn->isEnabled());
        // While the default work folder is chosen, its own field is disabled; the click below
        // clears the box and frees the field.
        EXPECT_TRUE(form.DefWorkDirEd->isChecked());
        EXPECT_FALSE(form.WorkDirEd->isEnabled());
        form.DefWorkDirEd->click();
        EXPECT_TRUE(form.WorkDirEd->isEnabled());
        EXPECT_TRUE(form.WorkDirLabel->isEnabled());
        // The blanks around the folder name are dropped before it is saved.
        form.WorkDirEd->setText("  " + missing + " ");
        form.OkBtn->click();
    });
    EXPECT_TRUE(m.Setup());
    const win::IniFile ini(base.edd());
    EXPECT_EQ(ini.readString("Root", "DatabaseName", {}), data);
    EXPECT_EQ(ini.readString("Root", "WorkDirPath", {}), missing);
    EXPECT_EQ(ini.readString("Root", "DefWorkDir", {}), "0");
    // A work folder that does not exist is stored in the profile but not created, so no rebuild
    // mark can be left in it.
    EXPECT_FALSE(QFile::exists(missing + "/QorDBManNew.ini"));
    EXPECT_FALSE(QDir(missing).exists());

    // A work folder that is there takes the mark that the next preparation rebuilds.
    base.writeBaseProfile();
    script.press("Применить");
    EXPECT_TRUE(m.Setup());
    EXPECT_EQ(win::IniFile(QString::fromStdString(base.work()) + "/QorDBManNew.ini")
                  .readString("Init", "Rebuild", {}),
              "1");
    base.writeBaseProfile();
    // Taken from the profile just written back, so the comparison after Cancel covers the whole
    // text and not single keys.
    const QString before = dbtest::readProfile(base.edd().toStdString());
    script.press("Отмена");
    EXPECT_FALSE(m.Setup());
    EXPECT_EQ(dbtest::readProfile(base.edd().toStdString()), before);
}

// ---------------------------------------------------------------------------------------- the runs

TEST(TQorApolloDBManDirect, ServiceDBWorkTestsOrRebuildsAsItsModeSays) {
    // A rebuild makes all permanent indexes anew: EXTRA goes and GOODSNAM.NTX gets the key NAME. A
    // test builds nothing for them, so a missing file only loses its mark. A check is a test that
    // builds what is missing, here GOODS' file while DECL keeps EXTRA, and turns into a full
    // rebuild when the tables changed after the last use. Marks do not depend on the key: BYNAME
    // is marked while its file is still over NUM2. NOTAG, with neither tag nor file name, never
    // gets a mark.
    const struct {
        TServiceDBWork mode;
        bool changed;          // the tables' files are later than the base's last use
        bool goodsNtxMissing;  // GOODS' own index file is not there
        QStringList declTags;
        QString goodsFileKey;  // key of GOODSNAM.NTX after the run
        QStringList marks;
    } cases[] = {
        {iwRBld,
         false,
         false,
         {"NUM=NUM"},
         "NAME",
         {"DECL", "DECL.BYNUM", "GOODS", "GOODS.BYNAME", "GOODS.TAGNUM", "TEMP", "TEMP.BYNUM2"}},
        {iwTest,
         false,
         false,
         {"NUM=NUM", "EXTRA=NUM2"},
         "NUM2",
         {"DECL", "DECL.BYNUM", "GOODS", "GOODS.BYNAME", "GOODS.TAGNUM", "TEMP", "TEMP.BYNUM2"}},
        {iwTest,
         false,
         true,
         {"NUM=NUM", "EXTRA=NUM2"},
         "",
         {"DECL", "DECL.BYNUM", "GOODS", "GOODS.TAGNUM", "TEMP", "TEMP.BYNUM2"}},
        {iwCheck,
         false,
         false,
         {"NUM=NUM", "EXTRA=NUM2"},
         "NUM2",
         {"DECL", "DECL.BYNUM", "GOODS", "GOODS.BYNAME", "GOODS.TAGNUM", "TEMP", "TEMP.BYNUM2"}},
        {iwCheck,
         false,
         true,
         {"NUM=NUM", "EXTRA=NUM2"},
         "NAME",
         {"DECL", "DECL.BYNUM", "GOODS", "GOODS.BYNAME", "GOODS.TAGNUM", "TEMP", "TEMP.BYNUM2"}},
        {iwCheck,
         true,
         false,
         {"NUM=NUM"},
         "NAME",
         {"DECL", "DECL.BYNUM", "GOODS", "GOODS.BYNAME", "GOODS.TAGNUM", "TEMP", "TEMP.BYNUM2"}},
    };
    for (const auto& c : cases) {
        RunBase base;
        const std::string ntx = base.file(base.work(), "GOODSNAM.NTX");
        if (c.goodsNtxMissing)
            QFile::remove(QString::fromStdString(ntx));
        auto m = base.manager();
        // The marks of an earlier run that a failure now takes back.
        m->MarkIndex(*m->QueryDefs->GetQueryDefs(0), *m->QueryDefs->GetQueryDefs(0)->Indexes->GetIndexes(1));
        // An hour before the tables' own time makes them look changed since the last use; an hour
        // after makes them look untouched.
        m->SetLastAccessTime(serial(base.tablesTime.addSecs(c.changed ? -3600 : 3600)));
        int steps = 0;
        m->ServiceDBWork(c.mode, [&](TQorDBManager* sender) {
            EXPECT_EQ(sender, m.get());
            ++steps;
        });
        const std::string what = "mode " + std::to_string(c.mode) + (c.changed ? " changed" : "") +
                                 (c.goodsNtxMissing ? " without GOODSNAM.NTX" : "");
        // The callback runs once for each of the four queries, including GONE, whose table does
        // not exist.
        EXPECT_EQ(steps, 4) << what;
        EXPECT_EQ(base.marks(), c.marks) << what;
        EXPECT_EQ(base.declTags(), c.declTags) << what;
        EXPECT_EQ(QFile::exists(QString::fromStdString(ntx)), !c.goodsFileKey.isEmpty()) << what;
        if (!c.goodsFileKey.isEmpty()) {
            EXPECT_EQ(base.goodsOrders(), QStringList({"NUM=NUM", "GOODSNAM=" + c.goodsFileKey})) << what;
        }
        // TEMP is not permanent, and its index file is built in every mode, even in a test.
        EXPECT_TRUE(QFile::exists(QString::fromStdString(base.file(base.work(), "GOODSNUM.NTX")))) << what;
        const win::IniFile ini(base.workIni());
        // A finished run clears the request to rebuild that Setup may have left.
        EXPECT_EQ(ini.readString("Init", "Rebuild", {}), "0");
        // The run sets the last use to the present, which replaces the time given above; the
        // minute allows for the length of the run.
        EXPECT_GT(m->GetLastAccessTime(), serial(QDateTime::currentDateTime().addSecs(-60))) << what;
        EXPECT_FALSE(ini.readString("Table.DECL", "LastAccesTime", {}).isEmpty());
        // A table that was not found gets no time of use.
        EXPECT_TRUE(ini.readString("Table.GONE", "LastAccesTime", {}).isEmpty());
    }
}

TEST(TQorApolloDBManDirect, ATableAnotherProgramHoldsIsLeftAsItIs) {
    RunBase base;
    const std::string decl = base.file(base.data(), "DECL.DBF");
    const std::string goods = base.file(base.data(), "GOODS.DBF");
    // Removed before the holder starts, so the check below has a missing file that it would want
    // to build.
    QFile::remove(QString::fromStdString(base.file(base.work(), "GOODSNAM.NTX")));
    // The other process opens both tables in shared mode. That is enough to refuse the exclusive
    // hold that building an index needs, while reading them stays possible.
    testsupport::ProcessHolder holder([&] {
        sx_Use(decl, "HOLDDECL", xbase::kOpenShared, xbase::kDriverCdx);
        sx_Use(goods, "HOLDGOODS", xbase::kOpenShared, xbase::kDriverCdx);
    });
    auto m = base.manager();
    // Later than the tables' time, so the check tests what is there and does not turn into a
    // rebuild.
    m->SetLastAccessTime(serial(base.tablesTime.addSecs(3600)));
    // The structural indexes would go first: DECL and GOODS are not touched at all, and TEMP's own file is
    // not built.
    m->RebuildDatabase({});
    // TEMP is marked as a table because it can be opened, but without its index, which could not
    // be built over the held goods table.
    EXPECT_EQ(base.marks(), QStringList({"TEMP"}));
    EXPECT_EQ(base.declTags(), QStringList({"NUM=NUM", "EXTRA=NUM2"}));
    // GOODS' own file cannot be built, yet its tag is tested on the table opened again after the refused
    // hold.
    m->CheckDatabase({});
    EXPECT_EQ(base.marks(), QStringList({"DECL", "DECL.BYNUM", "GOODS", "GOODS.TAGNUM", "TEMP"}));
    EXPECT_FALSE(QFile::exists(QString::fromStdString(base.file(base.work(), "GOODSNAM.NTX"))));
    EXPECT_EQ(holder.release(), 0);
}

TEST(TQorApolloDBManDirect, AFailureMidRunEndsItQuietlyKeepingTheMarksMade) {
    RunBase base;
    auto m = base.manager();
    m->SetLastAccessTime(serial(base.tablesTime.addSecs(3600)));
    int steps = 0;
    m->ServiceDBWork(iwTest, [&](TQorDBManager*) {
        // Thrown from the callback of the second query. The marks checked below include everything
        // of GOODS, so the callback comes after a query's marks are written. TEMP and GONE are not
        // reached, and the exception does not leave ServiceDBWork.
        if (++steps == 2)
            throw std::runtime_error("stop");
    });
    EXPECT_EQ(steps, 2);
    EXPECT_EQ(base.marks(), QStringList({"DECL", "DECL.BYNUM", "GOODS", "GOODS.BYNAME", "GOODS.TAGNUM"}));
    // The time of last use is set even though the run was cut short.
    EXPECT_GT(m->GetLastAccessTime(), serial(QDateTime::currentDateTime().addSecs(-60)));
}

TEST(TQorApolloDBManDirect, FilesOutsideTheirFoldersAreNeitherDeletedNorBuilt) {
    RunBase base;
    const QString outside = QString::fromStdString(base.dir.file("OUT.NTX"));
    // An empty file in the place the altered profile points to. Deleting it or building an index
    // there would change its existence or its size of 0.
    QFile(outside).open(QIODevice::WriteOnly);
    QString profile = QString::fromUtf8(kRunProfile);
    profile.replace("sFileName=GOODSNUM.NTX", "sFileName=..\\OUT.NTX");
    profile.replace("dbtblname=decl.dbf", "dbtblname=..\\DECL.DBF");
    // A real table is put where the altered name leads, so DECL is refused because of its place
    // and not because the file is missing.
    QFile::copy(QString::fromStdString(base.file(base.data(), "DECL.DBF")),
                QString::fromStdString(base.dir.file("DECL.DBF")));
    base.writeDocProfile(profile);
    auto m = base.manager();
    m->RebuildDatabase({});
    EXPECT_TRUE(QFile::exists(outside));
    EXPECT_EQ(QFileInfo(outside).size(), 0);
    // DECL has no marks at all, while TEMP keeps its table mark and lacks only the index whose
    // file lies outside the work folder.
    EXPECT_EQ(base.marks(), QStringList({"GOODS", "GOODS.BYNAME", "GOODS.TAGNUM", "TEMP"}));
    EXPECT_EQ(base.declTags(), QStringList({"NUM=NUM", "EXTRA=NUM2"}));
}

TEST(TQorApolloDBManDirect, AnInteractiveRunShowsItsProgressWindow) {
    RunBase base;
    QString profile = QString::fromUtf8(kRunProfile);
    base.writeDocProfile(profile.replace("TableType=2\n", "TableType=2\nInterActive=1\n"));
    auto m = base.manager();
    QStringList seen;
    m->RebuildDatabase([&](TQorDBManager*) {
        // The window exists only during the run, so it is fetched from the manager inside the
        // callback; after the run the pointer is null again.
        TIndexPrepareProgressForm* form = m->ProgressForm;
        ASSERT_NE(form, nullptr);
        EXPECT_TRUE(form->isVisible());
        EXPECT_EQ(form->windowTitle(), "Подготовка базы данных");
        seen << form->Label1->text() + " " + QString::number(form->Gauge1->value());
        // Set back to 0 so that the next reading shows new progress only. For GONE nothing moves
        // it, hence the 0 and the caption left from the table before. The captions give the file
        // name of the profile, or the query's name with .dbf when there is none, as for GOODS.
        form->Gauge1->setValue(0);
    });
    // GONE has no table: nothing is built for it.
    EXPECT_EQ(seen, QStringList({"Идет подготовка индексов к таблице decl.dbf 100",
                                 "Идет подготовка индексов к таблице GOODS.dbf 100",
                                 "Идет подготовка индексов к таблице goods.dbf 100",
                                 "Идет подготовка индексов к таблице goods.dbf 0"}));
    EXPECT_EQ(m->ProgressForm, nullptr);
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_FALSE(qobject_cast<TIndexPrepareProgressForm*>(w) && w->isVisible());
}

// ------------------------------------------------------------------------------------ the access

TEST(TQorApolloDBManDirect, AccessTimesDecideWhatCountsAsAnOutsideChange) {
    RunBase base;
    auto m = base.manager();
    TQueryDefObj& decl = *m->QueryDefs->GetQueryDefs(0);
    TQueryDefObj& temp = *m->QueryDefs->GetQueryDefs(2);
    const QDateTime used = base.tablesTime.addSecs(-3);
    // The tables were changed 3 seconds after this use, which the margin of 5 forgives. Further
    // down the use is set 6 seconds before the change, and then it counts.
    m->SetLastAccessTime(serial(used));
    EXPECT_FALSE(m->GetExternalAccess());  // 3 seconds are within the margin of 5
    EXPECT_TRUE(m->GetTableExternalAccess(decl));
    EXPECT_TRUE(m->GetTableExternalAccess(temp));  // not used yet
    // A table's own time is kept apart from that of the base: with a use equal to the file's time
    // TEMP no longer counts as changed.
    m->SetTableLastAccessTime(temp, serial(base.tablesTime));
    EXPECT_FALSE(m->GetTableExternalAccess(temp));
    m->SetLastAccessTime(serial(base.tablesTime.addSecs(-6)));
    EXPECT_TRUE(m->GetExternalAccess());
    // The time of the base goes into two ini files of the work folder, and both must hold the same
    // value.
    for (const char* file : {"QorDBManNew.ini", "QorDBMan.ini"}) {
        const win::IniFile ini(QString::fromStdString(base.file(base.work(), file)));
        rtl::DateTime stored = 0;
        ASSERT_TRUE(rtl::tryStrToDateTime(ini.readString("Init", "LastAccesTime", {}), stored)) << file;
        // The unit is a day, so 1e-7 is under a hundredth of a second: the stored time must agree
        // to the second.
        EXPECT_NEAR(stored, serial(base.tablesTime.addSecs(-6)), 1e-7) << file;
    }
    win::IniFile(base.workIni()).writeString("Init", "LastAccesTime", "вчера");
    // Text that is no time reads as 0 instead of raising an error.
    EXPECT_EQ(m->GetLastAccessTime(), 0);
}

TEST(TQorApolloDBManDirect, PrepareDBFindsTablesAndIndexesByTheMarksOfItsRun) {
    RunBase base;
    QFile::remove(QString::fromStdString(base.file(base.work(), "GOODSNAM.NTX")));
    auto m = std::make_unique<Manager>(base.edd());
    // No LoadDBProfil before it: PrepareDB reads the profile itself, does the run and fills
    // Templates.
    m->PrepareDB();
    QStringList found;
    for (const auto& t : m->Templates) {
        found << t->QueryDef->GetQName();
        for (TIndexDefObj* i : t->Indexes)
            found << t->QueryDef->GetQName() + "." + i->GetName();
    }
    // The first use counts as an outside change: every index is made anew.
    EXPECT_EQ(found, QStringList({"DECL", "DECL.BYNUM", "GOODS", "GOODS.BYNAME", "GOODS.TAGNUM", "TEMP",
                                  "TEMP.BYNUM2"}));
    EXPECT_TRUE(m->HasErrors);  // NOTAG, and GONE
    auto tables = m->GetQorTables();
    TQorTable& goods = *tables->GetAutoTables("GOODS");
    // The index is chosen while the table is closed and takes effect when it opens, which the
    // sorted names below show.
    goods.SetCurIndex(goods.IndexList->GetQorIndex("BYNAME"));
    goods.SetActive(true);
    EXPECT_EQ(dbtest::values(*goods.GetDataSet(), "NAME"), QStringList({"Анкеры", "Болты", "Винты"}));
    goods.SetActive(false);
    EXPECT_FALSE(win::IniFile(base.workIni()).readString("Table.GOODS", "LastAccesTime", {}).isEmpty());
}

TEST(TQorApolloDBManDirect, ATableNotPermanentChangedSinceItsLastUseIsPreparedAsItOpens) {
    RunBase base;
    QString profile = QString::fromUtf8(kRunProfile);
    base.writeDocProfile(profile.replace("TableType=2\n", "TableType=2\nInterActive=1\n"));
    auto m = std::make_unique<Manager>(base.edd());
    m->PrepareDB();
    auto tables = m->GetQorTables();
    TQorTable& temp = *tables->GetAutoTables("TEMP");
    const QString own = QString::fromStdString(base.file(base.work(), "GOODSNUM.NTX"));
    // Taken away after the preparation, so the file can only be back if opening the table builds
    // it.
    ASSERT_TRUE(QFile::remove(own));
    // A use one minute before the tables' time is well past the margin, so this table alone counts
    // as changed when it opens.
    m->SetTableLastAccessTime(*temp.Def, serial(base.tablesTime.addSecs(-60)));
    temp.SetCurIndex(temp.IndexList->GetQorIndex("BYNUM2"));
    temp.SetActive(true);
    EXPECT_TRUE(QFile::exists(own));
    // An order above 0 shows that the rebuilt file is open and its index found, not only present
    // in the folder.
    EXPECT_GT(static_cast<TQorApolloIndexOut*>(temp.GetCurIndex())->Order, 0);
    EXPECT_EQ(dbtest::values(*temp.GetDataSet(), "NUM2"), QStringList({"Q", "X", "Y"}));
    EXPECT_EQ(m->ProgressForm, nullptr);  // the window of this one preparation is gone with it
}

// --------------------------------------------------------------------------------------- the package

TEST(TQorApolloDBManDirect, ItsPackageRegistersTheClassTheCenterMakes) {
    Base base;
    base.writeDocProfile(QString::fromUtf8(dbtest::kTwoQueries));
    // The profile pair is copied into Profiles under the center's folder, where the center finds
    // the alias gtd listed in its ini file.
    QDir().mkpath(QString::fromStdString(base.dir.file("Profiles")));
    for (const char* file : {"gtd.edd", "gtd.edp"})
        QFile::copy(QString::fromStdString(base.dir.file(file)),
                    QString::fromStdString(base.dir.file("Profiles/") + file));
    dbtest::writeProfile(base.dir.file("dbcenter.ini"),
                         "[Aliases]\ngtd=\n[DBPacks]\n" DIRECT_MANAGER_PACKAGE "=\n");
    {
        TQorDBCenter center(QString::fromStdString(base.dir.file("dbcenter.ini")),
                            QString::fromStdString(base.dir.path()) + u'/');
        ASSERT_EQ(center.Packages.size(), 1);
        ASSERT_TRUE(center.Packages[0]);
        // Declared after the center and so destroyed before it, while the package that supplies
        // its class is still held.
        std::unique_ptr<TQorDBManager> m = center.GetDBManager("gtd");
        // The center hands out the base type, so the cast is what proves that the class came from
        // this package.
        ASSERT_NE(dynamic_cast<TQorApolloDBManDirect*>(m.get()), nullptr);
        m->PrepareDB();
        EXPECT_EQ(m->Templates.size(), 2);
    }
}

// ------------------------------------------------------------------------------------------ the demo

TEST(TQorApolloDBManDirect, TheDemoBaseOpensOnItsCountries) {
    const QString folder = dbtest::demoWithManager();
    // An empty name means the demo folder could not be made, and the message then gives the
    // reason.
    ASSERT_FALSE(folder.isEmpty()) << testsupport::madeDemoFolder().error;
    TQorDBCenter center(folder + "dbcenter.ini", folder);
    QStringList bases;
    center.LoadDBAliases(bases);
    // The reference books, and the archive's value declarations in the print program's form.
    ASSERT_EQ(bases, QStringList({"Справочники", "Архив ДТС1"}));
    std::unique_ptr<TQorDBManager> m = center.GetDBManager(bases[0]);
    ASSERT_NE(dynamic_cast<TQorApolloDBManDirect*>(m.get()), nullptr);
    m->PrepareDB();
    EXPECT_FALSE(m->HasErrors);
    ASSERT_EQ(m->Templates.size(), 3);
    // The first use rebuilt the tags: they are those talv_zrn seeks.
    EXPECT_EQ(orders((folder + "DBF/OKSMT.DBF").toStdString()),
              QStringList({"KOD=KOD", "NAME=UPPER(NAME)"}));
    auto tables = m->GetQorTables();
    TQorTable& countries = *tables->GetAutoTables("OKSMT");
    countries.SetCurIndex(countries.IndexList->GetQorIndex("NAME"));
    countries.SetActive(true);
    EXPECT_GT(countries.Count(), 200);
    // Finds the record by KOD although the current index is over NAME, so Locate does not depend
    // on the chosen index.
    ASSERT_TRUE(countries.Locate("KOD", "643", 0));
    EXPECT_EQ(countries.FieldByName("ALFA2").asString(), "RU");
    // A seek, in contrast, goes by the current index, whose key is UPPER(NAME), so the text has to
    // be given in capitals.
    EXPECT_TRUE(countries.GetDataSet()->seek("ГЕРМАНИЯ"));
    EXPECT_EQ(countries.FieldByName("KOD").asString(), "276");
    countries.SetActive(false);
    EXPECT_TRUE(QFile::exists(folder + "NSIWORK/QorDBManNew.ini"));
}
