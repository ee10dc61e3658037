// An electronic copy made by a test: the program's folders pointed at a private folder, the list of copy
// entries (EXTDOCS.DBF) read from rows the test gives, copy tables in the folder COPY with the
// declaration's number fields, the APPS folder for the field-description tables (made by the project's
// dbftool, enciphered as the program ships them), and the fake inspector's program.
#pragma once

#include "core/base/ProgramPaths.h"
#include "core/data/ExternList.h"
#include "core/settings/Settings.h"
#include "exchange/comm/CommFixture.h"
#include "platform/win/StoredPath.h"
#include "platform/xbase/Sx.h"
#include "platform/xbase/SxIndex.h"
#include "support/DbfTables.h"
#include "support/ExternalDocumentsTable.h"
#include "support/ProgramWorkFolder.h"
#include "support/TreeTestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>

#include <gtest/gtest.h>

namespace copytest {

// The declaration key the fixture's entries use: office, date as ddmmyy and number; a seven-character
// office makes the 16th character the number's first.
inline const char* kKey =
    "TRIM(G071)+\"/\"+SUBSTR(DTOS(G072),7,2)+SUBSTR(DTOS(G072),5,2)+SUBSTR(DTOS(G072),3,2)+\"/\"+G073";

struct Entry {
    int id;
    const char* file;
    const char* view;
    const char* key;  // the key expression
    const char* docName;
    const char* shortName;
    bool remote;
    int level;
    int intrnType = 0;  // the document kind the entry's table belongs to, plus 1; 0 none
};

// The copy table's fields: the number, a text and a memo.
inline const std::vector<testsupport::DbfField>& copyFields() {
    static const std::vector<testsupport::DbfField> fields{
        {"G071", 'C', 8}, {"G072", 'D', 8}, {"G073", 'C', 7}, {"DATA", 'C', 20}, {"NOTE", 'M', 10}};
    return fields;
}

// A record of a copy table: office, date (YYYYMMDD), number, text, memo.
using Row = std::vector<std::string>;
// Three declarations: a correction's number (its 16th key character "7"), a plain one, and one of the
// kind numbered "Z".
inline const Row kFirst{"1000500", "20030814", "7000001", "первая", "примечание"};
inline const Row kSecond{"1000500", "20030815", "0000002", "вторая", ""};
inline const Row kThird{"1000500", "20030816", "Z000003", "третья", ""};

using commtest::readFile;
using commtest::writeFile;

class CopyFolder {
  public:
    explicit CopyFolder(const std::vector<Entry>& entries) : work_(dir_), savedApps_(AppsDir) {
        AppsDir = WorkDir + QStringLiteral("APPS\\");
        QDir().mkpath(apps());
        QDir().mkpath(copy());
        std::vector<std::vector<std::string>> rows;
        for (const Entry& e : entries)
            rows.push_back({std::to_string(e.id), e.file, e.view, e.key, e.docName, e.shortName,
                            e.remote ? "T" : "F", std::to_string(e.level), std::to_string(e.intrnType), "0"});
        testsupport::makeExternalDocuments(RealPath(DbfDir + QStringLiteral("EXTDOCS.DBF")).toStdString(),
                                           rows);
        ExternList = std::make_unique<TExternList>();
        Settings()->SetConvert->SetConvDefPath->Value = copyFolder();
    }
    ~CopyFolder() {
        ExternList.reset();
        AppsDir = savedApps_;
    }
    CopyFolder(const CopyFolder&) = delete;
    CopyFolder& operator=(const CopyFolder&) = delete;

    // Real paths.
    QString root(const QString& name = QString()) const { return dir_.folder() + u'/' + name; }
    QString copy(const QString& name = QString()) const { return root(QStringLiteral("COPY/") + name); }
    QString apps(const QString& name = QString()) const { return root(QStringLiteral("APPS/") + name); }
    // The copy folder as the program keeps folders.
    QString copyFolder() const { return StoredFolder(copy()); }

    void table(const QString& name, const std::vector<Row>& rows) const {
        testsupport::makeDbfTable(copy(name).toStdString(), copyFields(), rows);
    }
    int recordCount(const QString& name) const {
        const int area = sx_WorkArea({});
        sx_Use(copy(name).toStdString(), "COUNTED", xbase::kOpenReadOnly, xbase::kDriverCdx);
        const int count = int(sx_RecCount());
        sx_Close();
        sx_Select(area);
        return count;
    }
    // The field's trimmed texts of every record, in order.
    QStringList column(const QString& path, const char* field) const {
        QStringList values;
        const int area = sx_WorkArea({});
        sx_Use(path.toStdString(), "COLUMN", xbase::kOpenReadOnly, xbase::kDriverCdx);
        sx_SetTranslate(true);
        for (sx_GoTop(); !sx_Eof(); sx_Skip(1))
            values << QString::fromStdString(win::toUtf8(sx_GetTrimString(field), win::CodePage::Cp1251));
        sx_Close();
        sx_Select(area);
        return values;
    }

    // A field-description table made by dbftool from "FIELD_NAME,OPIS,READ_ONLY,VISNUM" rows and
    // enciphered with the password; a structure without FIELD_NAME when withName is false.
    void descriptionTable(const QString& name, const QString& password, const QStringList& rows,
                          bool withName = true) const {
        writeFile(
            root(QStringLiteral("desc.txt")),
            withName ? "FIELD_NAME C 10\nOPIS C 60\nREAD_ONLY L 1\nVISNUM N 3\n" : "FIELD C 10\nOPIS C 60\n");
        writeFile(root(QStringLiteral("desc.csv")),
                  ((withName ? QStringLiteral("FIELD_NAME,OPIS,READ_ONLY,VISNUM\n")
                             : QStringLiteral("FIELD,OPIS\n")) +
                   rows.join(u'\n') + u'\n')
                      .toUtf8());
        dbftool({QStringLiteral("make"), apps(name), root(QStringLiteral("desc.txt")),
                 root(QStringLiteral("desc.csv"))});
        dbftool({QStringLiteral("encrypt"), apps(name)}, password.toUtf8() + '\n');
    }

    // The communication manager's stand-in in the folder MGR, answering on the first call with the
    // files named (each holding its name), and the request kinds' lists in TALVMOD.DBF: every kind's
    // packet holds the copy tables the list names and the job text.
    void installManager(const QStringList& answer, const char* list) const {
        const QString manager = root(QStringLiteral("MGR/"));
        QDir().mkpath(manager);
        QDir().mkpath(root(QStringLiteral("RECV")));
        QFile::copy(QStringLiteral(TALV_FAKE_COMMGR), manager + QStringLiteral("ZEM_WIN.EXE"));
        QFile(manager + QStringLiteral("ZEM_WIN.EXE"))
            .setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        writeFile(manager + QStringLiteral("TALVREL.CFG"),
                  "UserName=TEST\r\nReceivePath=" + root(QStringLiteral("RECV")).toUtf8() + "\r\n");
        for (const QString& name : answer)
            writeFile(manager + QStringLiteral("ANSWER/") + name, name.toUtf8());
        TSetTalvrel* t = Settings()->SetTalvrel;
        t->TalvrelPath->Value = StoredFolder(manager);
        t->Station->Value = QStringLiteral("3");
        t->Interval->Value = QStringLiteral("0");
        t->TalvrelVersion->Value = QStringLiteral("2");
        t->Deviz->Value = QStringLiteral("TEST");
        const std::string talvmod = RealPath(DbfDir + QStringLiteral("TALVMOD.DBF")).toStdString();
        std::vector<std::vector<std::string>> rows;
        for (const char* kind : {"0", "1", "9", "10", "11"})
            rows.push_back({kind, list, "", "CMD=CHECK "});
        testsupport::makeDbfTable(
            talvmod, {{"ID", 'C', 2}, {"ARCH_848", 'M', 10}, {"ARCH_2004", 'M', 10}, {"JOB_TXT", 'M', 10}},
            rows, false);
        const int area = sx_WorkArea({});
        sx_Use(talvmod, "TALVMOD", xbase::kOpenExclusive, xbase::kDriverCdx);
        sx_IndexTag({}, "ID", "ID", 0, false, {});
        sx_Close();
        sx_Select(area);
    }
    QStringList managerCalls() const {
        return QString::fromUtf8(readFile(root(QStringLiteral("MGR/CALLS.LOG"))))
            .split(u'\n', Qt::SkipEmptyParts);
    }
    // The request folders made under the work folder's RECEIVE\QUEUE.
    QStringList requestFolders() const {
        return QDir(root(QStringLiteral("RECEIVE/QUEUE")))
            .entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    }

    // A memo field of every record as another xBase reader (python3-dbf) reads it.
    static QStringList memosByOtherReader(const QString& path, const char* field) {
        QProcess py;
        py.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-c"),
                  QStringLiteral("import dbf,sys,json\n"
                                 "t = dbf.Table(sys.argv[1], codepage='cp866')\n"
                                 "t.open(dbf.READ_ONLY)\n"
                                 "print(json.dumps([r[sys.argv[2].lower()] for r in t]))\n"
                                 "t.close()\n"),
                  path, QString::fromLatin1(field)});
        if (!py.waitForFinished(20000) || py.exitCode() != 0) {
            ADD_FAILURE() << py.readAllStandardError().toStdString();
            return {};
        }
        QStringList out;
        for (const QJsonValue& v : QJsonDocument::fromJson(py.readAllStandardOutput()).array())
            out << v.toString();
        return out;
    }

    // The fake inspector's program as DIZOV.EXE of a folder, told what to do: lines "text NAME CONTENT"
    // (a file of the copy folder), "copy SOURCE NAME", "wait" (run until STOP lies beside it).
    QString installChecker(const QString& folder, const QStringList& todo) const {
        QDir().mkpath(folder);
        const QString program = folder + QStringLiteral("/DIZOV.EXE");
        QFile::remove(program);
        QFile::copy(QStringLiteral(TALV_FAKE_DIZOV), program);
        QFile(program).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                      QFileDevice::ExeOwner);
        writeFile(folder + QStringLiteral("/DIZOV.TODO"), todo.join(u'\n').toUtf8() + '\n');
        return program;
    }

  private:
    static void dbftool(const QStringList& arguments, const QByteArray& input = QByteArray()) {
        QProcess tool;
        tool.start(QStringLiteral(TALV_DBFTOOL), arguments);
        tool.write(input);
        tool.closeWriteChannel();
        ASSERT_TRUE(tool.waitForFinished(60000));
        ASSERT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
    }

    treetest::TempDir dir_;
    testsupport::ProgramWorkFolder work_;
    QString savedApps_;
};

// The entries most tests use: the declaration (0) and its goods (1) at the top and under it, an
// inspection act (66) of its own, tables the remote check does not take (3 under a declaration, 68 at the
// top), a higher entry (40) that a branch deletion leaves, and the check's error table.
inline std::vector<Entry> standardEntries() {
    return {
        {0, "DCLHEAD.DBF", "DCLHEAD_V", kKey, "Декларация на товары", "ГТД", true, 0},
        {1, "DCLTOVAR.DBF", "DCLTOV_V", kKey, "Товары декларации", "Товары", true, 1},
        {3, "DCLPLATR.DBF", "", kKey, "Платежи", "Платежи", false, 1},
        {40, "DCLPICT2.DBF", "", kKey, "Приложения", "Прил", true, 2},
        {66, "AKTDOSM.DBF", "", kKey, "Акт досмотра", "АТД", true, 0},
        {67, "ERRORS.DBF", "", "", "Ошибки проверки", "Ошибки", false, 0},
        {68, "DCLNOREM.DBF", "", kKey, "Не для контроля", "Свой", false, 0},
    };
}

}  // namespace copytest
