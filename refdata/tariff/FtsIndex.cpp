/*
 * Builds, updates and searches a trigram index kept in an SQLite file. A build runs Create, then
 * Add once per record, then Close, which commits and renames the side file over the old index;
 * Abandon drops it instead. A search runs Open, SetSearchKey, then NextHit until it answers 0.
 * Both share one connection, and building_ tells which of the two it serves, so IsOpen is false
 * during a build. Put stands apart: it opens its own connection and touches no member.
 */
#include "refdata/tariff/FtsIndex.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <system_error>

using namespace Qt::StringLiterals;

namespace {

// Trigrams need three characters; a shorter key would match nothing through the index.
constexpr int kFtsShortestIndexedKey = 3;

// The entries keep no token positions (detail=none), which halves the file; a key is sought as a GLOB
// pattern, which the trigrams answer without them.
constexpr const char* kFtsTableSql =
    "CREATE VIRTUAL TABLE IF NOT EXISTS ia USING fts5(name, tokenize='trigram', detail=none)";

// A key with a wildcard of the pattern in it is found by the scan: escaped in brackets, the wildcard
// would split the key into pieces, and the trigrams of this SQLite miss pieces of two Cyrillic letters.
bool hasPatternCharacter(const QString& key) {
    return key.contains(u'*') || key.contains(u'?') || key.contains(u'[');
}

bool ftsExec(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

// SQLite leaves the handle null when it cannot allocate one, hence the fixed text. The message
// belongs to the connection, so it must be read before closeDatabase.
QString ftsErrorText(sqlite3* db) {
    return db ? QString::fromUtf8(sqlite3_errmsg(db)) : u"нет памяти"_s;
}

// One integer the statement answers; `fallback` when it answers nothing.
sqlite3_int64 ftsScalar(sqlite3* db, const char* sql, sqlite3_int64 fallback) {
    sqlite3_stmt* st = nullptr;
    sqlite3_int64 value = fallback;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
        value = sqlite3_column_int64(st, 0);
    // A failed prepare leaves the statement null, which finalize accepts, so one path serves
    // success and failure.
    sqlite3_finalize(st);
    return value;
}

bool hasStateTable(sqlite3* db) {
    return ftsScalar(db, "SELECT count(*) FROM sqlite_master WHERE type='table' AND name='ia_state'", 0) == 1;
}

}  // namespace

TFts::TFts() = default;

// A build never ended by Close is dropped here together with its side file, and the index in place
// stays as it was.
TFts::~TFts() {
    if (building_)
        Abandon();
    else
        closeDatabase();
}

void TFts::finishStatement() {
    if (hits_) {
        sqlite3_finalize(hits_);
        hits_ = nullptr;
    }
}

// Statements go before the connection, because sqlite3_close refuses to close while one is still
// unfinalized. Each pointer is nulled, so repeated calls do nothing.
void TFts::closeDatabase() {
    finishStatement();
    if (insert_) {
        sqlite3_finalize(insert_);
        insert_ = nullptr;
    }
    if (db_) {
        sqlite3_close(db_);
        db_ = nullptr;
    }
}

void TFts::Create(const QString& path) {
    if (building_)
        Abandon();
    closeDatabase();
    path_ = path;
    buildPath_ = path + u"-new"_s;
    // A side file left by an interrupted build would already hold ia_state, and creating that
    // table again would fail.
    QFile::remove(buildPath_);
    const QByteArray file = QFile::encodeName(buildPath_);
    const int rc =
        sqlite3_open_v2(file.constData(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // The schema is written at once, so a folder that takes no files fails here rather than at the end.
    if (rc != SQLITE_OK || !ftsExec(db_, "PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF;") ||
        !ftsExec(db_, kFtsTableSql) || !ftsExec(db_, "CREATE TABLE ia_state(records INTEGER)") ||
        !ftsExec(db_, "BEGIN") ||
        sqlite3_prepare_v2(db_, "INSERT INTO ia(rowid, name) VALUES(?1, ?2)", -1, &insert_, nullptr) !=
            SQLITE_OK) {
        // The text is taken first, as closeDatabase nulls db_.
        const QString why = ftsErrorText(db_);
        closeDatabase();
        QFile::remove(buildPath_);
        throw EFtsError(u"Не удалось создать индекс "_s + path + u": "_s + why);
    }
    building_ = true;
    added_ = 0;
}

int TFts::Add(const QString& text, int maxLength) {
    if (!building_ || !insert_)
        return -1;
    const QByteArray name = text.left(maxLength).toUpper().toUtf8();
    // The row id is one past the last stored entry: after two entries the third is bound and
    // answered as 3. A failed insert leaves added_ alone, so the next call tries the same number.
    sqlite3_bind_int64(insert_, 1, added_ + 1);
    sqlite3_bind_text(insert_, 2, name.constData(), int(name.size()), SQLITE_TRANSIENT);
    const int rc = sqlite3_step(insert_);
    // The statement is reset on failure too, since SQLite rejects new bindings on one that has
    // been stepped and not reset.
    sqlite3_reset(insert_);
    if (rc != SQLITE_DONE)
        return -1;
    return ++added_;
}

void TFts::Abandon() {
    // The connection is closed before the removal, as Windows does not delete a file SQLite holds
    // open.
    closeDatabase();
    if (building_)
        QFile::remove(buildPath_);
    building_ = false;
}

int TFts::Open(const QString& path) {
    if (building_)
        Abandon();
    closeDatabase();
    path_ = path;
    if (!QFileInfo(path).isFile())
        return -1;
    const QByteArray file = QFile::encodeName(path);
    if (sqlite3_open_v2(file.constData(), &db_, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        closeDatabase();
        return -1;
    }
    // Anything else under the name (an index of another kind, a damaged file) is not ours.
    bool ours = ftsScalar(db_, "SELECT count(*) FROM sqlite_master WHERE type='table' AND name='ia'", 0) == 1;
    if (ours) {
        // Reading one row makes SQLite load the table through FTS5, which the name in
        // sqlite_master alone does not prove. An empty index passes, as the step then answers
        // SQLITE_DONE.
        sqlite3_stmt* probe = nullptr;
        ours =
            sqlite3_prepare_v2(db_, "SELECT rowid, name FROM ia LIMIT 1", -1, &probe, nullptr) == SQLITE_OK &&
            sqlite3_step(probe) != SQLITE_ERROR;
        sqlite3_finalize(probe);
    }
    if (!ours) {
        closeDatabase();
        return -1;
    }
    return 0;
}

int TFts::NumRecs() {
    if (!IsOpen())
        return 0;
    if (hasStateTable(db_))
        return int(ftsScalar(db_, "SELECT records FROM ia_state", 0));
    return int(ftsScalar(db_, "SELECT count(*) FROM ia", 0));
}

int TFts::Put(const QString& path, const std::vector<std::pair<int, QString>>& entries) {
    const bool existed = QFileInfo::exists(path);
    sqlite3* db = nullptr;
    // The create flag is given only for a missing file; a file made here is removed again if the
    // table cannot be set up, while an existing one is kept.
    const int flags = SQLITE_OPEN_READWRITE | (existed ? 0 : SQLITE_OPEN_CREATE);
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, flags, nullptr) != SQLITE_OK ||
        !ftsExec(db, kFtsTableSql)) {
        sqlite3_close(db);
        if (!existed)
            QFile::remove(path);
        return -1;
    }
    bool ok = ftsExec(db, "BEGIN");
    // An index written before the number was kept covers as many records as it has entries.
    if (ok && !hasStateTable(db))
        ok = ftsExec(db, "CREATE TABLE ia_state(records INTEGER)") &&
             ftsExec(db, "INSERT INTO ia_state SELECT count(*) FROM ia");
    sqlite3_stmt* write = nullptr;
    if (ok)
        ok = sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO ia(rowid, name) VALUES(?1, ?2)", -1, &write,
                                nullptr) == SQLITE_OK;
    // Starting at 0 lets an empty list leave the stored number unchanged. With 50 stored, entries
    // 7 and 52 raise it to 52, while entry 7 alone keeps 50.
    int highest = 0;
    for (size_t i = 0; ok && i < entries.size(); ++i) {
        const QByteArray name = entries[i].second.toUpper().toUtf8();
        sqlite3_bind_int64(write, 1, entries[i].first);
        sqlite3_bind_text(write, 2, name.constData(), int(name.size()), SQLITE_TRANSIENT);
        ok = sqlite3_step(write) == SQLITE_DONE && sqlite3_reset(write) == SQLITE_OK;
        highest = std::max(highest, entries[i].first);
    }
    sqlite3_finalize(write);
    sqlite3_stmt* cover = nullptr;
    if (ok)
        ok = sqlite3_prepare_v2(db, "UPDATE ia_state SET records = max(records, ?1)", -1, &cover, nullptr) ==
             SQLITE_OK;
    if (ok) {
        sqlite3_bind_int64(cover, 1, highest);
        ok = sqlite3_step(cover) == SQLITE_DONE;
    }
    sqlite3_finalize(cover);
    ok = ok && ftsExec(db, "COMMIT");
    // This also undoes the ia_state table if it was added in this transaction.
    if (!ok)
        ftsExec(db, "ROLLBACK");
    sqlite3_close(db);
    return ok ? 0 : -2;
}

int TFts::SetSearchKey(const QString& key) {
    finishStatement();
    if (!IsOpen())
        return kKeyNotFound;
    // Stored names were upper-cased by Qt as well, so both sides fold Cyrillic alike and the
    // case-sensitive GLOB and instr can match.
    const QString upper = key.toUpper();
    const bool scan = upper.size() < kFtsShortestIndexedKey || hasPatternCharacter(upper);
    // "abc" is bound as "*ABC*" for GLOB, while "ab" and "a*bc" are bound as "AB" and "A*BC" for
    // instr, which takes the star literally.
    const QByteArray bound = (scan ? upper : u'*' + upper + u'*').toUtf8();
    const char* countSql = scan ? "SELECT count(*) FROM ia WHERE instr(name, ?1) > 0"
                                : "SELECT count(*) FROM ia WHERE name GLOB ?1";
    const char* hitsSql = scan ? "SELECT rowid FROM ia WHERE instr(name, ?1) > 0 ORDER BY rowid"
                               : "SELECT rowid FROM ia WHERE name GLOB ?1 ORDER BY rowid";
    // The hits are counted by a separate statement, so the number is known before the first
    // NextHit. A failed count leaves 0 and reads as not found.
    sqlite3_stmt* count = nullptr;
    int hits = 0;
    if (sqlite3_prepare_v2(db_, countSql, -1, &count, nullptr) == SQLITE_OK) {
        sqlite3_bind_text(count, 1, bound.constData(), int(bound.size()), SQLITE_TRANSIENT);
        if (sqlite3_step(count) == SQLITE_ROW)
            hits = sqlite3_column_int(count, 0);
    }
    sqlite3_finalize(count);
    if (hits <= 0)
        return kKeyNotFound;
    if (sqlite3_prepare_v2(db_, hitsSql, -1, &hits_, nullptr) != SQLITE_OK) {
        finishStatement();
        return kKeyNotFound;
    }
    sqlite3_bind_text(hits_, 1, bound.constData(), int(bound.size()), SQLITE_TRANSIENT);
    return hits;
}

int TFts::NextHit() {
    if (!hits_)
        return 0;
    // The end of the rows and an error both finish the search, and later calls answer 0 until a
    // new key is set.
    if (sqlite3_step(hits_) != SQLITE_ROW) {
        finishStatement();
        return 0;
    }
    return int(sqlite3_column_int64(hits_, 0));
}

int TFts::Verify(const QString& text, const QString& key) {
    return text.toUpper().contains(key.toUpper()) ? 1 : 0;
}

// Outside a build this closes the whole connection, so another search needs Open again.
void TFts::Close() {
    if (!building_) {
        closeDatabase();
        return;
    }
    sqlite3_stmt* cover = nullptr;
    bool committed = sqlite3_prepare_v2(db_, "INSERT INTO ia_state VALUES(?1)", -1, &cover, nullptr) == SQLITE_OK;
    if (committed) {
        // The number of records is written inside the build's transaction, so it is committed
        // together with the entries it counts.
        sqlite3_bind_int64(cover, 1, added_);
        committed = sqlite3_step(cover) == SQLITE_DONE;
    }
    sqlite3_finalize(cover);
    committed = committed && ftsExec(db_, "COMMIT");
    const QString why = committed ? QString() : ftsErrorText(db_);
    closeDatabase();
    // Cleared before anything can throw, so the destructor does not abandon a build that has
    // already ended.
    building_ = false;
    // The rename reports through the error code instead of throwing, so the side file can be
    // removed before EFtsError is raised.
    std::error_code error;
    if (committed)
        std::filesystem::rename(QFile::encodeName(buildPath_).toStdString(),
                                QFile::encodeName(path_).toStdString(), error);
    if (!committed || error) {
        QFile::remove(buildPath_);
        throw EFtsError(u"Не удалось записать индекс "_s + path_ + u": "_s +
                        (committed ? QString::fromStdString(error.message()) : why));
    }
}
