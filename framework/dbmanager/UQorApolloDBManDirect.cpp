/*
 * Keeps the tables of a DBF base and their indexes ready for use, with the results recorded in a
 * work file. LoadDBProfil fills the folders and flags that the rest relies on. InternalPrepareDB
 * then picks a rebuild or a check, and ServiceDBWork goes through the query definitions: it opens
 * each table, rebuilds or tests its indexes, marks what it found and stamps the time. The marks
 * later answer InternalTableExists and InternalIndexExists, and the times tell whether a table
 * file has changed since its last use. Work file access depends on WorkDir being set.
 */
#include "framework/dbmanager/UQorApolloDBManDirect.h"

#include "framework/dbmanager/DbPaths.h"
#include "framework/dbmanager/FIndexPrepareProgress.h"
#include "framework/dbmanager/FSelDirectApolloDB.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/TextCompare.h"
#include "platform/vcl/FolderEdit.h"
#include "platform/vcl/ModalDialog.h"
#include "platform/win/IniFile.h"
#include "platform/xbase/Sx.h"
#include "platform/xbase/SxIndex.h"

#include <QCheckBox>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>

namespace {

const QString kRoot = QStringLiteral("Root");
const QString kInit = QStringLiteral("Init");
const QString kTables = QStringLiteral("Tables");
// The spelling is part of the stored format: under another key the times already saved would read
// as 0, and every existing table file would count as changed.
const QString kLastAccess = QStringLiteral("LastAccesTime");
const QString kRebuild = QStringLiteral("Rebuild");

// Each query has an index section and a table section of its own, so a query named Orders uses
// "Index.Orders" and "Table.Orders".
QString indexSection(TQueryDefObj& def) {
    return QStringLiteral("Index.") + def.GetQName();
}

QString tableSection(TQueryDefObj& def) {
    return QStringLiteral("Table.") + def.GetQName();
}

// A flag of a profile or work file: set only when it reads exactly 1.
bool readFlag(const win::IniFile& ini, const QString& section, const QString& key, bool defaultValue) {
    // A missing or blank value gives the caller's default, which may be true; any text other than
    // 1, such as "yes", gives false.
    const QString value = ini.readString(section, key, QString()).trimmed();
    return value.isEmpty() ? defaultValue : value == u'1';
}

void writeFlag(win::IniFile& ini, const QString& section, const QString& key, bool on) {
    ini.writeString(section, key, on ? QStringLiteral("1") : QStringLiteral("0"));
}

// An unreadable date-time reads as 0.
rtl::DateTime readDateTime(const win::IniFile& ini, const QString& section, const QString& key) {
    rtl::DateTime value = 0;
    if (!rtl::tryStrToDateTime(ini.readString(section, key, QString()).trimmed(), value))
        return 0;
    return value;
}

void writeDateTime(win::IniFile& ini, const QString& section, const QString& key, rtl::DateTime time) {
    ini.writeString(section, key, rtl::dateTimeToStr(time));
}

// The file's time to whole seconds, as the stored times keep it: a change within the second the base was
// last used is no later than that use. Absent when the file is not there.
std::optional<rtl::DateTime> fileTime(const QString& stored) {
    const QFileInfo info(dbpaths::realPath(stored));
    if (!info.isFile())
        return std::nullopt;
    const QDateTime t = info.lastModified();
    return rtl::encodeDate(t.date().year(), t.date().month(), t.date().day()) +
           rtl::encodeTime(t.time().hour(), t.time().minute(), t.time().second(), 0);
}

// Date-times count in days and a day has 86400 seconds, so this is about 0.0000579. With the base
// last used at 12:00:00, a file time of 12:00:03 falls within the margin and 12:00:08 lies beyond
// it.
constexpr rtl::DateTime kFiveSeconds = 5.0 / 86400.0;

QString withExtension(const QString& file, const QString& extension) {
    // Only a dot after the last separator starts an extension. In "C:\d.x\base" the dot is at 4
    // and the slash at 6, so the result is "C:\d.x\base.cdx"; "a\b.dbf" has its dot after the
    // slash and becomes "a\b.cdx".
    const qsizetype slash = std::max(file.lastIndexOf(u'/'), file.lastIndexOf(u'\\'));
    const qsizetype dot = file.lastIndexOf(u'.');
    return (dot > slash ? file.left(dot) : file) + extension;
}

// The engine's calls act on the selected area: the table's, for the span of one call.
class AreaSelection {
  public:
    // sx_Select returns the area selected before, which the destructor selects again, also when an
    // exception leaves the block. Copying is barred because each copy would restore the area once
    // more.
    explicit AreaSelection(const vcl::TableDataset& table) : before_(sx_Select(table.workArea())) {}
    ~AreaSelection() { sx_Select(before_); }
    AreaSelection(const AreaSelection&) = delete;
    AreaSelection& operator=(const AreaSelection&) = delete;

  private:
    int before_;
};

// Opens the table again as it was set, shared; a table that no longer opens stays closed.
void reopenShared(vcl::TableDataset& table) {
    table.close();
    table.setExclusive(false);
    try {
        table.open();
    } catch (const std::exception&) {
        table.close();
    }
}

// Makes sure this run holds the table alone: False, with the table open shared again as far as it
// opens, when another program has it open.
bool holdExclusively(vcl::TableDataset& table) {
    // A hold taken earlier is kept as it is, so a table that TestTable opened exclusively is not
    // closed and reopened for its first index.
    if (table.active() && table.exclusive())
        return true;
    table.close();
    table.setExclusive(true);
    try {
        table.open();
        return true;
    } catch (const std::exception&) {
        // The failed attempt has already closed the shared table, so it is opened again here for
        // the caller to go on using.
        reopenShared(table);
        return false;
    }
}

}  // namespace

TQorApolloDBManDirect::~TQorApolloDBManDirect() {
    delete ProgressForm.data();
}

// ------------------------------------------------------------------------------------ the profile

void TQorApolloDBManDirect::LoadDBProfil() {
    // LoadWorkDir reads from ProfileIni and does nothing while it is empty, so the name is set
    // before that call and cleared at the end.
    ProfileIni = BaseFileName;
    const win::IniFile ini(ProfileIni);
    DataDir = dbpaths::resolveAliased(ini.readString(kRoot, QStringLiteral("DatabaseName"), QString()));
    for (const auto& [name, folder] : ini.entries(QStringLiteral("externalDB")))
        AddExternalDBPath(name, dbpaths::resolveAliased(folder));
    ReadOnlyTbl = readFlag(ini, kRoot, QStringLiteral("ReadOnly"), false);
    SlowCount = readFlag(ini, kRoot, QStringLiteral("SlowCount"), true);
    LoadWorkDir();
    ProfileIni.clear();
}

void TQorApolloDBManDirect::SaveDBProfil() {
    // SaveWorkDir needs ProfileIni just as LoadWorkDir does. Only the data folder and the work
    // folder settings are written; the ReadOnly and SlowCount keys stay as they are in the file.
    ProfileIni = BaseFileName;
    win::IniFile(ProfileIni).writeString(kRoot, QStringLiteral("DatabaseName"), DataDir);
    SaveWorkDir();
    ProfileIni.clear();
}

void TQorApolloDBManDirect::LoadWorkDir() {
    if (ProfileIni.isEmpty())
        return;
    const win::IniFile ini(ProfileIni);
    DefWorkDir = readFlag(ini, kRoot, QStringLiteral("DefWorkDir"), true);
    WorkDir = dbpaths::resolveAliased(ini.readString(kRoot, QStringLiteral("WorkDirPath"), QString()));
}

void TQorApolloDBManDirect::SaveWorkDir() {
    if (ProfileIni.isEmpty())
        return;
    win::IniFile ini(ProfileIni);
    writeFlag(ini, kRoot, QStringLiteral("DefWorkDir"), DefWorkDir);
    ini.writeString(kRoot, QStringLiteral("WorkDirPath"), WorkDir);
}

// ------------------------------------------------------------------------------------------ setup

bool TQorApolloDBManDirect::Setup() {
    // The profile is read again first, so the dialog starts from the stored settings. Cancelling
    // writes nothing, to either the profile or the work file.
    LoadDBProfil();
    TSelDirectApolloDBForm dialog;
    SetSelForm(dialog);
    vcl::DialogRecord record;
    record.sort = dialog.objectName();
    record.title = dialog.windowTitle();
    record.buttons = QStringList{QStringLiteral("Применить"), QStringLiteral("Отмена")};
    if (vcl::execDialog(dialog, record) != QDialog::Accepted)
        return false;
    GetSelForm(dialog);
    SaveDBProfil();
    // The rebuild is only ordered here, by a flag that InternalPrepareDB reads on its next run.
    // The flag lies in the work folder, so it can be set only once that folder exists.
    if (!WorkDir.isEmpty() && QFileInfo(dbpaths::realPath(WorkDir)).isDir()) {
        win::IniFile ini(WorkIniFile());
        writeFlag(ini, kInit, kRebuild, true);
    }
    return true;
}

void TQorApolloDBManDirect::SetSelForm(TSelDirectApolloDBForm& dialog) {
    // The callback holds this manager's pointer, so the dialog must not outlive the manager; Setup
    // keeps it as a local.
    dialog.OnCheckDB = [this](bool& ok, const QStringList& names) { CheckSelDB(ok, names); };
    dialog.WorkDirEd->setText(WorkDir);
    dialog.DefWorkDirEd->setChecked(DefWorkDir);
    // setChecked emits no clicked signal, so the click handler is run by hand after the box has
    // its value.
    dialog.DefWorkDirEdClick();
    dialog.SetDataDir(dbpaths::realPath(DataDir));
    dialog.setWindowTitle(QFileInfo(BaseFileName).completeBaseName());
}

void TQorApolloDBManDirect::GetSelForm(TSelDirectApolloDBForm& dialog) {
    DataDir = dialog.GetDataDir();
    WorkDir = dialog.WorkDirEd->text().trimmed();
    DefWorkDir = dialog.DefWorkDirEd->isChecked();
}

void TQorApolloDBManDirect::CheckSelDB(bool& ok, const QStringList& fileNames) {
    ok = false;
    if (fileNames.isEmpty() || !QueryDefs)
        return;
    for (int i = 0; i < QueryDefs->GetQueryesCount() && !ok; ++i) {
        // A query named Orders matches a file "ORDERS.DBF". One match is enough, and both loops
        // stop testing names after it.
        const QString wanted = QueryDefs->GetQueryDefs(i)->GetQName() + QStringLiteral(".dbf");
        for (const QString& name : fileNames)
            ok = ok || rtl::ansiSameText(name, wanted);
    }
}

// -------------------------------------------------------------------------------- the work file

QString TQorApolloDBManDirect::WorkIniFile() const {
    // Without a work folder the name would be a bare one, which lies in the Windows folder.
    return WorkDir.isEmpty() ? QString() : dbpaths::joinPath(WorkDir, QStringLiteral("QorDBManNew.ini"));
}

QString TQorApolloDBManDirect::TableFolder(TQueryDefObj& def) const {
    return def.GetExtern() ? GetExternalDBPath(def.GetQName()) : DataDir;
}

bool TQorApolloDBManDirect::InternalTableExists(TQueryDefObj& def) {
    // The answer comes from the mark of the last preparation, not from the disk: a table file
    // added since then is not reported until the next run marks it.
    return !WorkDir.isEmpty() && readFlag(win::IniFile(WorkIniFile()), kTables, def.GetQName(), false);
}

bool TQorApolloDBManDirect::InternalIndexExists(TQueryDefObj& def, TIndexDefObj& index) {
    return !WorkDir.isEmpty() &&
           readFlag(win::IniFile(WorkIniFile()), indexSection(def), index.GetName(), false);
}

void TQorApolloDBManDirect::MarkTable(TQueryDefObj& def) {
    // MarkTable and MarkIndex do not test WorkDir themselves. ServiceDBWork calls them only after
    // it has made sure of the work folder.
    win::IniFile ini(WorkIniFile());
    writeFlag(ini, kTables, def.GetQName(), true);
}

void TQorApolloDBManDirect::MarkIndex(TQueryDefObj& def, TIndexDefObj& index, bool done) {
    win::IniFile ini(WorkIniFile());
    writeFlag(ini, indexSection(def), index.GetName(), done);
}

void TQorApolloDBManDirect::ClearWorkDirIni() {
    win::IniFile ini(WorkIniFile());
    // Table marks are dropped before the run, so a table that can no longer be opened ends up
    // without one. Index marks stay until MarkIndex overwrites them.
    ini.eraseSection(kTables);
    // The rebuild order is taken back as the run starts, so it is carried out once, even when the
    // run ends early.
    writeFlag(ini, kInit, kRebuild, false);
}

rtl::DateTime TQorApolloDBManDirect::GetLastAccessTime() {
    // Without a work folder, or with no readable time in the file, this is 0, and every table file
    // found then counts as changed.
    return WorkDir.isEmpty() ? 0 : readDateTime(win::IniFile(WorkIniFile()), kInit, kLastAccess);
}

void TQorApolloDBManDirect::SetLastAccessTime(rtl::DateTime time) {
    if (WorkDir.isEmpty())
        return;
    for (const QString& name : {QStringLiteral("QorDBManNew.ini"), QStringLiteral("QorDBMan.ini")}) {
        win::IniFile ini(dbpaths::joinPath(WorkDir, name));
        writeDateTime(ini, kInit, kLastAccess, time);
    }
}

void TQorApolloDBManDirect::SetTableLastAccessTime(TQueryDefObj& def, rtl::DateTime time) {
    if (WorkDir.isEmpty())
        return;
    win::IniFile ini(WorkIniFile());
    writeDateTime(ini, tableSection(def), kLastAccess, time);
}

bool TQorApolloDBManDirect::GetExternalAccess() {
    if (!QueryDefs)
        return false;
    const rtl::DateTime since = GetLastAccessTime() + kFiveSeconds;
    for (int i = 0; i < QueryDefs->GetQueryesCount(); ++i) {
        const auto time = fileTime(dbpaths::joinPath(DataDir, QueryDefs->GetQueryDefs(i)->GetDBTblName()));
        if (time && *time > since)
            return true;
    }
    return false;
}

bool TQorApolloDBManDirect::GetTableExternalAccess(TQueryDefObj& def) {
    // A permanent table is measured against the last use of the whole base, others against the
    // time in their own section. No margin is added here, unlike in GetExternalAccess.
    const rtl::DateTime since =
        def.GetPermanent() || WorkDir.isEmpty()
            ? GetLastAccessTime()
            : readDateTime(win::IniFile(WorkIniFile()), tableSection(def), kLastAccess);
    const auto time = fileTime(dbpaths::joinPath(TableFolder(def), def.GetDBTblName()));
    return time && *time > since;
}

// -------------------------------------------------------------------------------- preparation

void TQorApolloDBManDirect::InternalPrepareDB(const TNotifyEvent& progress) {
    if (!WorkDir.isEmpty() && readFlag(win::IniFile(WorkIniFile()), kInit, kRebuild, false))
        RebuildDatabase(progress);
    else
        CheckDatabase(progress);
}

// Rebuilds every index of one table outside a full run. The results are not recorded: the marks in
// the work file stay as the last run left them.
void TQorApolloDBManDirect::PrepareTbl(vcl::TableDataset& table, TQueryDefObj& def) {
    // A progress window made for this table alone goes with its preparation.
    const bool shown = ProgressForm;
    for (int i = 0; i < def.Indexes->GetIndexCount(); ++i)
        ReBuildIndex(table, def, *def.Indexes->GetIndexes(i));
    if (!shown)
        delete ProgressForm.data();
}

// Each table is opened, loses its structural index file if that is to be made anew, is marked, has
// its indexes handled by mode, and is stamped. An exception ends the loop, but the cleanup and the
// time stamp after it still run.
void TQorApolloDBManDirect::ServiceDBWork(TServiceDBWork mode, const TNotifyEvent& progress) {
    ProgressForm = nullptr;
    InterActive = QueryDefs && QueryDefs->GetInterActive();
    std::unique_ptr<vcl::TableDataset> table;
    try {
        if (WorkDir.isEmpty() || !QDir().mkpath(dbpaths::realPath(WorkDir)))
            throw std::runtime_error("no work folder");
        ClearWorkDirIni();
        table = std::make_unique<vcl::TableDataset>();
        table->setTranslate(true);
        table->setTableType(GetTableType());
        table->setDatabaseName(DataDir);
        table->setReadOnly(ReadOnlyTbl);
        for (int i = 0; QueryDefs && i < QueryDefs->GetQueryesCount(); ++i) {
            TQueryDefObj& def = *QueryDefs->GetQueryDefs(i);
            table->close();
            table->setExclusive(false);
            table->setDatabaseName(TableFolder(def));
            // Read before this table is stamped below, since the new stamp would hide the change.
            // The time of the whole base is likewise written only after the loop, because
            // permanent tables still to come are compared with it.
            const bool access = GetTableExternalAccess(def);
            bool hasTag = false;
            for (int k = 0; k < def.Indexes->GetIndexCount() && !hasTag; ++k)
                hasTag = def.Indexes->GetIndexes(k)->GetIdxType() == itIn;
            // The structural index goes only while no one else has the table open.
            const bool dropTags = (mode == iwRBld || access) && hasTag;
            // With dropTags the table is opened exclusively. If that fails, the table gets no mark
            // in this run, and its structural index and stamp are left alone.
            if (TestTable(*table, def, dropTags)) {
                if (dropTags) {
                    {
                        // The engine must let go of the index file before it is deleted, and its
                        // call acts on the selected area, so the table's area is selected just for
                        // this block.
                        const AreaSelection selected(*table);
                        sx_CloseIndexes();
                    }
                    // The structural index lies beside the table under the same base name, so
                    // "ORDERS.DBF" leads to "ORDERS.cdx".
                    QFile::remove(dbpaths::realPath(
                        withExtension(dbpaths::joinPath(table->databaseName(), table->tableName()),
                                      QStringLiteral(".cdx"))));
                }
                MarkTable(def);
                for (int k = 0; k < def.Indexes->GetIndexCount(); ++k) {
                    TIndexDefObj& index = *def.Indexes->GetIndexes(k);
                    bool done = false;
                    // A table that is not permanent has its indexes rebuilt in every mode. For a
                    // permanent one, iwRBld rebuilds, iwTest only tests, and iwCheck rebuilds at
                    // once if the file has changed, otherwise only when the test fails.
                    if (!def.GetPermanent() || mode == iwRBld || (mode == iwCheck && access))
                        done = ReBuildIndex(*table, def, index);
                    else if (mode == iwTest)
                        done = TestIndex(*table, index);
                    else
                        done = TestIndex(*table, index) || ReBuildIndex(*table, def, index);
                    // A failure now takes back the mark an earlier run gave.
                    MarkIndex(def, index, done);
                }
                SetTableLastAccessTime(def, rtl::now());
            }
            // Called once for each definition, also when its table could not be opened, so the
            // count of calls can be set against the count of queries.
            if (progress)
                progress(this);
        }
    } catch (const std::exception&) {
        // The run ends quietly; what it marked stays marked.
    }
    if (table)
        table->close();
    delete ProgressForm.data();
    SetLastAccessTime(rtl::now());
}

bool TQorApolloDBManDirect::TestTable(vcl::TableDataset& table, TQueryDefObj& def, bool exclusive) {
    table.close();
    table.setTableName(def.GetDBTblName());
    const QString file = dbpaths::joinPath(table.databaseName(), table.tableName());
    // The name comes from the definition, so the joined path is checked to lie inside the table's
    // folder before anything is opened.
    if (!dbpaths::staysInside(file, table.databaseName()) || !dbpaths::fileExists(file))
        return false;
    table.setExclusive(exclusive);
    try {
        table.open();
    } catch (const std::exception&) {
        table.close();
        table.setExclusive(false);
        return false;
    }
    return table.active();
}

bool TQorApolloDBManDirect::ReBuildIndex(vcl::TableDataset& table, TQueryDefObj& def, TIndexDefObj& index) {
    (void)def;
    if (InterActive) {
        if (!ProgressForm) {
            ProgressForm = new TIndexPrepareProgressForm;
            ProgressForm->show();
        }
        ProgressForm->Label1->setText(QStringLiteral("Идет подготовка индексов к таблице ") +
                                      table.tableName());
        // The callback keeps a guarded pointer of its own: if the window is destroyed during the
        // build, further percentages are ignored and the build goes on.
        QPointer<TIndexPrepareProgressForm> form = ProgressForm;
        sx_SetIndexProgress([form](int percent) {
            if (form)
                form->IndexProgress(percent);
        });
    }
    // Stays 0 unless the engine returns an order, so a refused path, a missing tag name, a table
    // in use elsewhere and an exception all end as a failed build.
    int order = 0;
    try {
        const QString file = dbpaths::joinPath(WorkDir, index.GetsFileName());
        const bool own = index.GetIdxType() == itOut;
        const bool tagged = !index.GetsTagName().isEmpty();
        // The definition is checked before the hold is sought: a separate file must lie inside the
        // work folder, and a tag must have a name. If not, the table is not closed for a build
        // that cannot start.
        if ((own ? dbpaths::staysInside(file, WorkDir) : tagged) && holdExclusively(table)) {
            const AreaSelection selected(table);
            if (own) {
                // The old file goes first, so the new order is not added to what an earlier build
                // left there.
                QFile::remove(dbpaths::realPath(file));
                // An index file of its own holds one order, named after the file.
                order = sx_IndexTag(dbpaths::realPath(file).toStdString(), {}, index.GetsExpr().toStdString(),
                                    0, index.GetbDescend(), {});
            } else {
                order = sx_IndexTag({}, index.GetsTagName().toStdString(), index.GetsExpr().toStdString(), 0,
                                    index.GetbDescend(), {});
            }
        }
    } catch (const std::exception&) {
        order = 0;
    }
    // The callback belongs to this build alone and is taken off on the failure path too, because
    // exceptions are caught above.
    if (InterActive)
        sx_SetIndexProgress({});
    // Each build gives the exclusive hold back, so the next index of the same table has to obtain
    // it again through holdExclusively.
    if (table.exclusive())
        reopenShared(table);
    return order > 0;
}

// A tag passes when the table has an order of that name, and a separate file when it exists inside
// the work folder and opens with an order. The key expression is not compared.
bool TQorApolloDBManDirect::TestIndex(vcl::TableDataset& table, TIndexDefObj& index) {
    if (!table.active())
        return false;
    try {
        if (index.GetIdxType() == itIn)
            return table.tagOrder(index.GetsTagName()) > 0;
        const QString file = dbpaths::joinPath(WorkDir, index.GetsFileName());
        return dbpaths::staysInside(file, WorkDir) && dbpaths::fileExists(file) && table.openIndex(file) > 0;
    } catch (const std::exception&) {
        return false;
    }
}
