#include "archive/Spy.h"

#include "core/data/OpenRetry.h"
#include "core/data/TableFiles.h"
#include "platform/win/IniFile.h"
#include "platform/win/StoredPath.h"
#include "platform/xbase/Sx.h"
#include "platform/xbase/SxIndex.h"

#include <QFile>

using namespace Qt::Literals::StringLiterals;

namespace {

// Every reader of the journal uses this one password; it is kept in the settings file, never shown.
QString journalPassword(const QString& workFolder) {
    return win::IniFile(workFolder + u"TALVIR.INI"_s).readString(u"GtdAccess"_s, u"SpyPassword"_s, u"ZUH"_s);
}

QString indexFileOf(const QString& tableName) {
    return RealPath(tableName.left(tableName.size() - 4) + u".CDX"_s);
}

}  // namespace

TSpy::TSpy(const QString& workFolder) {
    table_.SetNormalName(workFolder + u"ABSU.DBF"_s);
    table_.NeedTranslate = true;
    table_.SetCrypted(true);
    table_.Password = journalPassword(workFolder);
    table_.OpenMode = 2;
    try {
        if (!TableFileExists(table_.GetNormalName()))
            return;
        QString message;
        // A journal another program holds, or one this password does not open, stays as it is.
        if (table_.TryOpen(message) != orDone)
            return;
        if (!sx_IsEncrypted(table_.WorkArea()))
            table_.Encrypt();
        RebuildIndexes();
    } catch (const std::exception&) {
        table_.Close();
    }
}

TSpy::~TSpy() {
    try {
        table_.Close();
    } catch (const std::exception&) {
    }
}

bool TSpy::RebuildIndexes() {
    struct SharedAfter {
        TLTable& table;
        ~SharedAfter() { table.OpenMode = 0; }
    } sharedAfter{table_};
    table_.Close();
    QFile::remove(indexFileOf(table_.GetNormalName()));
    table_.OpenMode = 2;
    table_.Open();
    const int before = sx_WorkArea({});
    sx_Select(table_.WorkArea());
    // "FDATETIMEOP" as a CDX keeps it: a tag name has ten characters at most.
    struct Tag {
        const char* name;
        const char* key;
    };
    for (const Tag& t :
         {Tag{"IDEAL", "FKOD+DTOS(FDATEOP)+FTIMEOP+STRZERO(FUNIQUE, 6, 0)"}, Tag{"FLINK", "FLINK"},
          Tag{"FKODDOC", "FKOD+STR(FDOC,2,0)+DTOS(FDATEOP)+FTIMEOP+STRZERO(FUNIQUE, 6, 0)"},
          Tag{"FDATETIMEO", "DTOS(FDATEOP)+FTIMEOP"}, Tag{"FORUPDATE", "DTOS(FLUPDATE)+FLUPTIME"}})
        sx_IndexTag({}, t.name, t.key, 0, false, {});
    sx_Select(before);
    table_.Close();
    return true;
}
