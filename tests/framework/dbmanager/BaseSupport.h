// A document base of the manager tests in a folder of its own: a data folder with the declaration table
// DECL.DBF (tag NUM) and its goods GOODS.DBF (tag NUM), a work folder with the goods' index file
// GOODSNAM.NTX, a base profile "gtd.edd" naming the folders, and a document profile "gtd.edp" written
// by each test. The base opens with the direct manager, as a user's does. The recording manager over the
// engine manager stands in for it where a test needs the calls a manager takes or answers of its own: a
// table or index file is present when it exists, and every call it takes is written into its log.
#pragma once

#include "ProfileSupport.h"
#include "framework/dbmanager/DbPaths.h"
#include "framework/dbmanager/UQorApolloDBManDirect.h"
#include "platform/rtl/Questions.h"
#include "platform/win/IniFile.h"
#include "platform/xbase/Sx.h"
#include "platform/xbase/SxIndex.h"
#include "support/DbfTables.h"
#include "support/TempDir.h"

#include <QDir>
#include <QStringList>

namespace dbtest {

class TTestDBManager : public TQorApolloDBManager {
  public:
    using TQorApolloDBManager::TQorApolloDBManager;

    bool InternalTableExists(TQueryDefObj& def) override {
        Log << QStringLiteral("table ") + def.GetQName();
        return dbpaths::fileExists(dbpaths::joinPath(folderOf(def), def.GetDBTblName()));
    }
    bool InternalIndexExists(TQueryDefObj& def, TIndexDefObj& index) override {
        Log << QStringLiteral("index ") + index.GetName();
        if (index.GetIdxType() == itOut)
            return dbpaths::fileExists(dbpaths::joinPath(WorkDir, index.GetsFileName()));
        QString cdx = def.GetDBTblName();
        cdx = cdx.left(cdx.lastIndexOf(u'.')) + QStringLiteral(".cdx");
        return dbpaths::fileExists(dbpaths::joinPath(folderOf(def), cdx));
    }
    void LoadDBProfil() override {
        Log << QStringLiteral("load");
        const win::IniFile ini(BaseFileName);
        DataDir = ini.readString(QStringLiteral("Root"), QStringLiteral("DatabaseName"), QString());
        WorkDir = ini.readString(QStringLiteral("Root"), QStringLiteral("WorkDirPath"), QString());
        ExternalPaths.clear();
        for (const auto& [key, value] : ini.entries(QStringLiteral("externalDB")))
            AddExternalDBPath(key, value);
    }
    void SaveDBProfil() override { Log << QStringLiteral("save"); }
    void InternalPrepareDB(const TNotifyEvent& progress) override {
        Log << QStringLiteral("prepare db");
        if (progress)
            progress(this);
    }
    bool Setup() override { return true; }
    bool GetReadOnlyTbl() override { return ReadOnly; }
    bool GetSlowCount() override { return SlowCount; }
    void SetTableLastAccessTime(TQueryDefObj& def, rtl::DateTime) override {
        Log << QStringLiteral("access ") + def.GetQName();
    }
    bool GetTableExternalAccess(TQueryDefObj& def) override {
        Log << QStringLiteral("external ") + def.GetQName();
        return ExternalAccess;
    }
    void PrepareTbl(vcl::TableDataset&, TQueryDefObj& def) override {
        Log << QStringLiteral("prepare ") + def.GetQName();
    }

    QStringList takeLog() {
        QStringList l = Log;
        Log.clear();
        return l;
    }

    bool ReadOnly = false;
    bool SlowCount = true;
    bool ExternalAccess = false;
    QStringList Log;

  private:
    QString folderOf(TQueryDefObj& def) const {
        return def.GetExtern() ? GetExternalDBPath(def.GetQName()) : DataDir;
    }
};

// Two queries over the fixture tables; DECL is GOODS' master through NUM.
inline const char* kTwoQueries = R"([root.]
key=..
queryes=..
[key.root.]
filter=gtd
[queryes.root.]
TableType=2
DECL=..
GOODS=..
[DECL.queryes.root.]
caption=Декларации
dbtblname=decl.dbf
indexes=..
links=..
[indexes.DECL.queryes.root.]
BYNUM=..
[BYNUM.indexes.DECL.queryes.root.]
sTagName=NUM
sExpr=NUM
[links.DECL.queryes.root.]
GOODS=DECL.NUM=:NUM
[GOODS.queryes.root.]
indexes=..
[indexes.GOODS.queryes.root.]
TAGNUM=..
BYNAME=..
[TAGNUM.indexes.GOODS.queryes.root.]
sTagName=NUM
sExpr=NUM
[BYNAME.indexes.GOODS.queryes.root.]
sFileName=GOODSNAM.NTX
sExpr=NAME
)";

class Base {
  public:
    Base() {
        QDir().mkpath(QString::fromStdString(data()));
        QDir().mkpath(QString::fromStdString(work()));
        testsupport::makeDbfTable(
            file(data(), "DECL.DBF"),
            {{"NUM", 'C', 10}, {"NUM2", 'C', 10}, {"G072", 'D', 8}, {"SUMMA", 'N', 10, 2}, {"NOTE", 'C', 20}},
            {{"B2", "X", "20240201", "7.25", "Вторая"},
             {"A1", "Y", "20240131", "12.50", "Первая"},
             {"C3", "Z", "", "", ""}});
        index(file(data(), "DECL.DBF"), {}, "NUM", "NUM");
        testsupport::makeDbfTable(file(data(), "GOODS.DBF"),
                                  {{"NUM", 'C', 10}, {"NUM2", 'C', 10}, {"G072", 'D', 8}, {"NAME", 'C', 20}},
                                  {{"A1", "Y", "20240131", "Болты"},
                                   {"A1", "Q", "20240131", "Анкеры"},
                                   {"B2", "X", "20240201", "Винты"}});
        index(file(data(), "GOODS.DBF"), {}, "NUM", "NUM");
        index(file(data(), "GOODS.DBF"), file(work(), "GOODSNAM.NTX"), "GOODSNAM", "NAME");
        writeBaseProfile();
    }

    std::string data() const { return dir.file("data"); }
    std::string work() const { return dir.file("work"); }
    static std::string file(const std::string& folder, const char* name) { return folder + "/" + name; }
    QString edd() const { return QString::fromStdString(dir.file("gtd.edd")); }
    std::string edp() const { return dir.file("gtd.edp"); }

    void writeBaseProfile(const QString& more = {}) {
        writeProfile(
            dir.file("gtd.edd"),
            QStringLiteral("[Root]\nDBManClass=TQorApolloDBManDirect\nDocProfil=gtd\nDatabaseName=%1\n"
                           "WorkDirPath=%2\n")
                    .arg(QString::fromStdString(data()), QString::fromStdString(work())) +
                more);
    }
    void writeDocProfile(const QString& text) { writeProfile(edp(), text); }

    // The base opened with the direct manager over the profile, prepared.
    std::unique_ptr<TQorApolloDBManDirect> opened(const char* profile = kTwoQueries) {
        writeDocProfile(QString::fromUtf8(profile));
        auto m = std::make_unique<TQorApolloDBManDirect>(edd());
        m->PrepareDB();
        return m;
    }
    // The recording manager over the profile, prepared.
    std::unique_ptr<TTestDBManager> prepared(const char* profile = kTwoQueries) {
        writeDocProfile(QString::fromUtf8(profile));
        auto m = std::make_unique<TTestDBManager>(edd());
        m->PrepareDB();
        m->takeLog();
        return m;
    }

    static void index(const std::string& table, const std::string& file, const char* tag, const char* expr) {
        const int before = sx_WorkArea({});
        sx_Use(table, "MAKEINDEX", xbase::kOpenExclusive, xbase::kDriverCdx);
        sx_IndexTag(file, tag, expr, 0, false, "");
        sx_Close();
        sx_Select(before);
    }

    testsupport::TempDir dir;
};

inline QStringList values(vcl::TableDataset& d, const char* field) {
    QStringList out;
    for (d.first(); !d.eof(); d.next())
        out << d.fieldByName(QString::fromUtf8(field)).asString();
    return out;
}

// The texts of the questions asked so far, in order.
inline QStringList asked(const rtl::ScriptedQuestioner& q) {
    QStringList texts;
    for (const rtl::Question& question : q.questions())
        texts << question.text;
    return texts;
}

}  // namespace dbtest
