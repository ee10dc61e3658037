#include "ui/shell/FtsRecords.h"

#include "core/data/LTable.h"
#include "platform/rtl/Questions.h"
#include "platform/win/CodePage.h"
#include "platform/win/StoredPath.h"

#include <QFileInfo>
#include <QString>

#include <sqlite3.h>

#include <memory>

namespace {

void ftsErrorBox(const QString& text) {
    rtl::ask(rtl::DlgKind::Error, QStringLiteral("Ошибка!"), text, rtl::mbOK);
}

struct FtsCloser {
    void operator()(sqlite3* db) const { sqlite3_close(db); }
};
struct FtsStatementFinalizer {
    void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using FtsDb = std::unique_ptr<sqlite3, FtsCloser>;
using FtsStatement = std::unique_ptr<sqlite3_stmt, FtsStatementFinalizer>;

FtsStatement prepareFts(sqlite3* db, const char* sql) {
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) != SQLITE_OK)
        return nullptr;
    return FtsStatement(s);
}

}  // namespace

QString FtsRecordText(const QByteArray& record, bool oem) {
    const QByteArray stored = record.mid(1);
    return QString::fromStdString(win::toUtf8(std::string_view(stored.constData(), size_t(stored.size())),
                                              oem ? win::CodePage::Cp866 : win::CodePage::Cp1251))
        .toUpper();
}

void UpdateFtsRecord(uint32_t recNo, TLTable& table) {
    const QString tablePath = RealPath(table.GetNormalName());
    const QFileInfo info(tablePath);
    const QString indexPath = info.path() + u'/' + info.completeBaseName() + QStringLiteral(".ia");
    const bool existed = QFileInfo::exists(indexPath);

    sqlite3* raw = nullptr;
    const int flags = SQLITE_OPEN_READWRITE | (existed ? 0 : SQLITE_OPEN_CREATE);
    const int opened = sqlite3_open_v2(indexPath.toUtf8().constData(), &raw, flags, nullptr);
    FtsDb db(raw);
    if (opened != SQLITE_OK ||
        sqlite3_exec(db.get(), "CREATE VIRTUAL TABLE IF NOT EXISTS ia USING fts5(name, tokenize='trigram')", nullptr, nullptr,
                     nullptr) != SQLITE_OK) {
        db.reset();
        if (!existed)
            QFile::remove(indexPath);
        ftsErrorBox(QStringLiteral("Ошибка при создании файла индекса"));
        return;
    }

    table.Go(recNo);
    const QByteArray body = FtsRecordText(table.GetRecordBuffer(), table.NeedTranslate).toUtf8();

    // Replacing a stored record's text, or adding the record's when the index has none for it.
    FtsStatement write = prepareFts(db.get(), "INSERT OR REPLACE INTO ia(rowid, name) VALUES(?, ?)");
    bool ok = write != nullptr;
    if (ok) {
        sqlite3_bind_int64(write.get(), 1, sqlite3_int64(recNo));
        sqlite3_bind_text(write.get(), 2, body.constData(), int(body.size()), SQLITE_TRANSIENT);
        ok = sqlite3_step(write.get()) == SQLITE_DONE;
    }
    if (!ok)
        ftsErrorBox(QStringLiteral("Ошибка при создании индекса"));
}
