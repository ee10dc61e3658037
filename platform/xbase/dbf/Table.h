// One open DBF table: its layout, the current record, the record and file locks, the memo file and the
// password. The current record is a buffer: field changes go into it and reach the file when the record
// is left, committed or unlocked, in one write. Reads go through a read-ahead window, so a scan costs a
// system call per window, not per record; random reads cost one read each, except in exclusive mode,
// where the blocks of records read at random are kept (nobody else can change them). In shared and
// read-only use a record read afresh on a local disk is copied from a view of the file's pages, which
// are the file as it is now, without a system call.
//
// In shared mode every change needs the record (or file) lock: a change without one takes the lock
// itself and reads the record again from the file before changing it, so two users never overwrite each
// other; the lock it took is let go when the record is written. Appends take the header lock, count the
// records from the file size, write the new record and then the header, so the header count, the file
// length and the records agree after every completed call. In exclusive mode nobody else can open the
// file and no locks are needed; new records are gathered and written together (with the header) at
// commit, at close, when the buffer is full or before anything else reads or writes the file, so a
// process that dies loses at most the records appended since its last commit, and the file is whole.
#pragma once

#include "platform/win/FileLock.h"
#include "platform/xbase/dbf/DbfFormat.h"
#include "platform/xbase/dbf/FieldNameIndex.h"
#include "platform/xbase/dbf/FileView.h"
#include "platform/xbase/dbf/LockScheme.h"
#include "platform/xbase/dbf/RecordCache.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace xbase {

class MemoFile;
class TableCipher;
class TableObserver;

enum class OpenMode : int { Shared = 0, ReadOnly = 1, Exclusive = 2 };

// How a record is read: from the read-ahead window when it holds the record, or from the file.
enum class ReadMode { Cached, Fresh };

// Long operations (pack, copy, encryption) report records done of the total; answering false stops.
using ProgressHook = std::function<bool(uint32_t done, uint32_t total)>;

// Given the bytes of a record moved onto unread (Table::goToUnread) once they are read: the index order
// that found the record checks them against its entry and throws when they disagree.
class RecordCheck {
  public:
    virtual void checkRecord(uint32_t recNo, std::string_view record) = 0;

  protected:
    ~RecordCheck() = default;
};

class Table {
  public:
    // Opens a table (and its memo file). Throws EngineError: kErrFileBusy when another user holds the
    // file in a mode that excludes this one, kErrOpen, kErrCorrupt for a damaged table.
    static std::unique_ptr<Table> open(std::string_view storedPath, OpenMode mode, TableKind kind);
    // Writes a new empty table (and memo file when it has memo fields) and leaves it closed. The files
    // are written under temporary names and renamed into place when complete; an existing table is
    // replaced only when nobody else holds it.
    static void create(std::string_view storedPath, const std::vector<FieldSpec>& fields, TableKind kind);

    ~Table();
    Table(const Table&) = delete;
    Table& operator=(const Table&) = delete;

    // Writes what is pending, lets go of every lock and closes the files.
    void close();

    const std::string& path() const { return path_; }
    OpenMode mode() const { return mode_; }
    TableKind kind() const { return kind_; }
    bool readOnly() const { return mode_ == OpenMode::ReadOnly; }
    const TableLayout& layout() const { return layout_; }
    const std::vector<FieldDef>& fields() const { return layout_.fields; }
    int fieldCount() const { return static_cast<int>(layout_.fields.size()); }
    const FieldDef& field(int index) const { return layout_.fields[static_cast<size_t>(index)]; }
    // Field number (0-based) of a name, without regard to case and trailing blanks; -1 when none.
    int fieldIndex(std::string_view name) const;
    uint16_t recordLength() const { return layout_.recordLength; }
    uint16_t headerLength() const { return layout_.headerLength; }
    MemoKind memoKind() const { return layout_.memo; }
    MemoFile* memoFile() const { return memo_.get(); }

    // Records in the table. In shared mode this counts them from the file size, since other users
    // append; cachedCount() is the count as last seen.
    uint32_t recCount();
    uint32_t cachedCount() const { return count_; }

    // The current record: 1..count, or count + 1 for the blank record past the end.
    uint32_t recNo() const { return recNo_; }
    bool atPhantom() const { return phantom_; }
    // Writes the current record when changed, then moves. Numbers outside 1..count give the blank
    // record past the end.
    void goTo(uint32_t recNo, ReadMode mode = ReadMode::Cached);
    // Moves onto a record without reading it, for a seek whose caller may never look at the record: its
    // bytes are read when first asked for (a field, the record, the deleted flag, a change), as they are
    // in the file then, and handed to `check`.
    void goToUnread(uint32_t recNo, RecordCheck* check);
    // A check given to goToUnread is going away: the record is read without it.
    void forgetCheck(const RecordCheck* check) {
        if (check_ == check)
            check_ = nullptr;
    }
    // Reads the current record again from the file (changes not yet written are dropped).
    void reread();

    std::string_view record() {
        readPending();
        return {record_.data(), record_.size()};
    }
    std::string_view fieldData(int index) {
        readPending();
        const FieldDef& f = field(index);
        return {record_.data() + f.offset, f.width};
    }
    bool deleted() {
        readPending();
        return record_[0] == static_cast<char>(kRecordDeleted);
    }
    bool dirty() const { return dirty_; }
    // Bytes of any record as stored in the file (decrypted), without moving; false past the end.
    bool readRecord(uint32_t recNo, std::string& out);
    // A record of blanks for this layout (spaces, and zeros in binary fields), deleted flag included.
    std::string blankRecord() const;

    // Changes of the current record. `bytes` of setFieldData must have the field's width.
    void setFieldData(int index, std::string_view bytes);
    void putRecord(std::string_view bytes);  // a whole record, deleted flag included
    void setDeleted(bool deleted);
    std::string memoText(int index);  // the memo of a memo field of the current record
    void setMemoText(int index, std::string_view text);
    // Writes the current record when it was changed.
    void flush();
    // flush(), and the header when records were added or changed. In exclusive mode this is the point
    // where appended records are in the file.
    void commit();
    // Puts what was written on disk (the table and its memo file); while a journal runs, at its commit.
    void sync();

    // Appends a blank record and makes it current. In shared mode it is written and locked at once.
    void appendBlank();

    // Locks. lockRecord answers false when another user holds the record (or the file); with
    // releaseOthers the area's other record locks are let go first. Taking the lock of the current
    // record reads it again from the file.
    bool lockRecord(uint32_t recNo, bool releaseOthers = false);
    void unlockRecord(uint32_t recNo);
    bool lockFile();
    void unlockAll();
    bool recordLocked(uint32_t recNo) const;
    bool fileLocked() const { return fileLocked_; }
    const std::vector<uint32_t>& lockedRecords() const { return locks_; }

    // Remove the deleted records / every record. Both need the table opened exclusively.
    void pack();
    void zap();
    // Writes the records that `next` hands out (record numbers, 0 ends) into a new table of the same
    // layout, with their memos; the new table is written under a temporary name and renamed into place.
    void copyTo(std::string_view storedPath, const std::function<uint32_t()>& next);

    // Passwords. An encrypted table opens without one; its records read as stored until the password is
    // given, and changes are refused. A wrong password throws EngineError(kErrPassword).
    bool encrypted() const { return encrypted_; }
    bool hasKey() const { return cipher_ != nullptr; }
    void setPassword(std::string_view password);
    // Encrypts a plain table with the password given (needs the table opened exclusively).
    void encrypt();

    // Byte 28 bit 0: the table has a structural (production) index; it moves the FoxPro lock offsets.
    bool hasStructuralIndex() const { return layout_.hasStructuralIndex(); }
    void setStructuralIndex(bool on);

    void addObserver(TableObserver* observer);
    void removeObserver(TableObserver* observer);
    void setProgressHook(ProgressHook hook) { progress_ = std::move(hook); }

  private:
    Table() = default;
    void openFiles(const std::string& path, OpenMode mode, TableKind kind);
    void openMemo();
    uint32_t countFromFile() const;
    void loadPhantom();
    // Writes the current record before a move; false, on the blank record past the end, when recNo is
    // outside 1..count.
    bool beginMove(uint32_t recNo);
    void load(uint32_t recNo, char* dst, ReadMode mode);
    void readPending() {
        if (unread_)
            readUnread();
    }
    void readUnread();
    void fillWindow(uint32_t first, uint32_t count);
    void dropWindow() {
        windowCount_ = 0;
        cache_.clear();
    }
    void updateWindow(uint32_t recNo, const char* bytes);
    bool loadFromCache(uint32_t recNo, char* dst);
    void prepareEdit();
    void flushCurrent();
    void writeAppends();
    void writeRecordAt(uint32_t recNo, const char* bytes, bool withEof);
    void writeHeaderCount();
    void encryptInto(uint32_t recNo, const char* plain, char* out) const;
    void decryptInPlace(uint32_t recNo, char* bytes) const;
    bool takeLock(LockRange range);
    void releaseLock(LockRange range);
    void requireExclusive(const char* what) const;
    void requireWritable() const;
    void rewrite(bool dropDeleted, const TableCipher* newCipher, const std::array<uint8_t, 32>* newHeader);
    void notifyReread();
    [[noreturn]] void fail(int code, const std::string& what) const;

    std::string path_;
    OpenMode mode_ = OpenMode::Shared;
    TableKind kind_ = TableKind::Fox;
    win::LockedFile file_;
    std::unique_ptr<MemoFile> memo_;
    std::string headerArea_;  // header, descriptors and whatever follows up to the first record
    TableLayout layout_;
    FieldNameIndex fieldNames_;
    LockScheme scheme_;

    uint32_t count_ = 0;
    uint32_t recNo_ = 1;
    bool phantom_ = true;
    bool unread_ = false;           // record_ does not hold the current record yet (goToUnread)
    RecordCheck* check_ = nullptr;  // to be given the record when it is read
    std::string record_;            // the current record
    std::string original_;  // the current record as it is in the file
    std::string blank_;
    bool dirty_ = false;
    bool pendingAppend_ = false;  // exclusive mode: the current record is new and not yet in the file
    std::vector<char> appends_;   // exclusive mode: new records after it, written together
    uint32_t appendFirst_ = 0;
    bool autoLocked_ = false;  // the current record's lock was taken by a change, not by the caller
    bool headerDirty_ = false;

    std::vector<char> window_;  // read-ahead: records windowFirst_ .. windowFirst_ + windowCount_ - 1
    uint32_t windowFirst_ = 0;
    uint32_t windowCount_ = 0;
    uint32_t lastRead_ = 0;
    std::vector<char> scratch_;
    RecordCache cache_;  // exclusive mode: records read at random
    FileView view_;      // shared and read-only modes: the file's pages, for records read afresh

    std::vector<uint32_t> locks_;
    bool fileLocked_ = false;
    // The journal that has taken this table's files for its commit's flush (its serial); 0 for none.
    uint64_t syncedAtCommitOf_ = 0;

    bool encrypted_ = false;
    std::unique_ptr<TableCipher> cipher_;
    std::string password_;

    std::vector<TableObserver*> observers_;
    ProgressHook progress_;
};

}  // namespace xbase
