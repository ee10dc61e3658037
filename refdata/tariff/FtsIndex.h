// The full-text index of a reference table: an SQLite database beside the table (its name with ".IA")
// holding one row per table record in an FTS5 table with the trigram tokenizer, the row id being the
// record number and the text the upper-cased, trimmed name of the record. A search key is bound as a
// parameter, so no text the user types is read as query syntax; trigrams find nothing for keys of one or
// two characters, which are found by a scan of the stored texts instead, as are keys holding a wildcard
// of the pattern the trigrams are asked with. Hits come in record order. The index is built into a file
// aside and put in place only when it is complete, so a failed build leaves no half-made index behind.
// Beside the entries the file keeps the number of records it covers (table "ia_state"), so whether it is
// in step with its table is one read, not a count of the whole index.
#pragma once

#include <QString>

#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

// A failure of the index file itself (it cannot be made, written or put in place).
class EFtsError : public std::runtime_error {
  public:
    explicit EFtsError(const QString& message) : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromUtf8(what()); }
};

class TFts {
  public:
    // What SetSearchKey answers when the key occurs nowhere in the index.
    static constexpr int kKeyNotFound = -13;
    // Longest text an entry keeps.
    static constexpr int kMaxEntryLength = 1024;

    TFts();
    ~TFts();
    TFts(const TFts&) = delete;
    TFts& operator=(const TFts&) = delete;

    // Starts a new index for the file at the path of this machine, replacing any index there once
    // Close completes it; raises EFtsError when the file cannot be made.
    void Create(const QString& path);
    // Adds the next entry (upper-cased, cut to kMaxEntryLength); answers its number (1, 2, ...), which
    // is the record number of the row it stands for, or a negative number when it cannot be written.
    int Add(const QString& text) { return Add(text, kMaxEntryLength); }
    // The same, keeping up to maxLength characters (a whole table record).
    int Add(const QString& text, int maxLength);
    // Opens an existing index: 0 when it is open, a negative number when the file is missing or is not
    // such an index.
    int Open(const QString& path);
    bool IsOpen() const { return db_ != nullptr && !building_; }
    // The number of records the open index covers, as stored with it (an index written before that was
    // stored: its entries counted); 0 when none is open.
    int NumRecs();
    // Writes entries of the index at the path (made when missing), each replacing the one of its number,
    // and raises the number of records it covers to the highest of their numbers, in one transaction: a
    // document's records cost one commit. Answers 0, -1 when the file cannot be made or opened as an
    // index, -2 when it cannot be written; nothing changes then.
    static int Put(const QString& path, const std::vector<std::pair<int, QString>>& entries);
    // Sets the key (upper-cased) and answers the number of hits, kKeyNotFound when there are none.
    int SetSearchKey(const QString& key);
    // The record number of the next hit in record order; 0 when there are no more.
    int NextHit();
    // 1 when the key occurs in the text (both compared upper-cased), else 0.
    static int Verify(const QString& text, const QString& key);
    // Ends a build (putting the new file in place; raises EFtsError when that fails) or a search.
    void Close();
    // Drops a build without touching the index it was to replace.
    void Abandon();

    QString Path() const { return path_; }

  private:
    void finishStatement();
    void closeDatabase();

    sqlite3* db_ = nullptr;
    sqlite3_stmt* insert_ = nullptr;
    sqlite3_stmt* hits_ = nullptr;
    bool building_ = false;
    int added_ = 0;
    QString path_;
    QString buildPath_;
};
