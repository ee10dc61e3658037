#include "platform/xbase/dbf/Table.h"

#include "platform/xbase/dbf/DbfError.h"
#include "platform/xbase/dbf/EngineFile.h"
#include "platform/xbase/dbf/FieldCodec.h"
#include "platform/xbase/dbf/Journal.h"
#include "platform/xbase/dbf/MemoFile.h"
#include "platform/xbase/dbf/TableCipher.h"
#include "platform/xbase/dbf/TableObserver.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <exception>
#include <utility>

namespace xbase {

namespace {

constexpr size_t kWindowBytes = 64 * 1024;
constexpr size_t kAppendBatch = 256 * 1024;

win::ShareMode shareModeOf(OpenMode mode) {
    switch (mode) {
        case OpenMode::ReadOnly:
            return win::ShareMode::ReadOnly;
        case OpenMode::Exclusive:
            return win::ShareMode::Exclusive;
        default:
            return win::ShareMode::Shared;
    }
}

bool isBinaryField(const FieldDef& f) {
    switch (f.type) {
        case 'I':
        case 'Y':
        case 'T':
        case '@':
        case '=':
        case '^':
        case '+':
        case 'Q':
        case '0':
            return true;
        case 'B':
            return f.width == 8;
        case 'M':
        case 'G':
        case 'P':
        case 'W':
        case 'D':
            return f.width == 4 || f.width == 3;
        default:
            return false;
    }
}

}  // namespace

// ---------------------------------------------------------------------------------------------------
// Opening and closing

std::unique_ptr<Table> Table::open(std::string_view storedPath, OpenMode mode, TableKind kind) {
    std::unique_ptr<Table> t(new Table);
    t->openFiles(resolveFilePath(storedPath), mode, kind);
    return t;
}

void Table::openFiles(const std::string& path, OpenMode mode, TableKind kind) {
    path_ = path;
    mode_ = mode;
    kind_ = kind;
    // A save that died half-way is undone before anyone reads what it left.
    recoverJournals(path_);
    file_ = openEngineFile(path_, shareModeOf(mode));
    const uint64_t size = fileSize(file_);
    char first[32];
    const size_t got = readFile(file_, 0, first, sizeof first);
    const uint16_t headerLen = headerLengthOf(std::string_view(first, got), size, path_);
    headerArea_.resize(headerLen);
    readFile(file_, 0, headerArea_.data(), headerLen);
    layout_ = parseLayout(headerArea_, path_);
    std::vector<std::string> names;
    names.reserve(layout_.fields.size());
    for (const FieldDef& f : layout_.fields)
        names.push_back(f.name);
    fieldNames_.assign(names);
    count_ = countFromFile();
    if (layout_.headerRecCount() > count_)
        fail(kErrCorrupt, "число записей в заголовке (" + std::to_string(layout_.headerRecCount()) +
                              ") больше, чем записей в файле (" + std::to_string(count_) + ")");
    encrypted_ = layout_.header[kOffCryptFlag] == kCryptMark;
    scheme_ =
        LockScheme::forTable(kind_, layout_.hasStructuralIndex(), layout_.headerLength, layout_.recordLength);
    blank_ = blankRecord();
    record_ = blank_;
    original_ = blank_;
    cache_.setRecordLength(layout_.recordLength);
    if (mode_ != OpenMode::Exclusive)
        view_.attach(file_.fd());
    openMemo();
    goTo(1);
}

void Table::openMemo() {
    if (!layout_.hasMemoFields())
        return;
    MemoKind kind = layout_.memo;
    std::string memoPath;
    if (kind != MemoKind::None) {
        memoPath = resolveFilePath(memoPathOf(path_, kind));
    } else {  // a plain version byte with memo fields: whichever memo file is there
        for (MemoKind k : {MemoKind::Fpt, MemoKind::Dbt}) {
            const std::string p = resolveFilePath(memoPathOf(path_, k));
            if (fileExists(p)) {
                kind = k;
                memoPath = p;
                break;
            }
        }
        if (kind == MemoKind::None) {
            kind = kind_ == TableKind::Fox ? MemoKind::Fpt : MemoKind::Dbt;
            memoPath = memoPathOf(path_, kind);
        }
        layout_.memo = kind;
    }
    if (!fileExists(memoPath))
        throw EngineError(kErrOpen, "Не найден мемо-файл \"" + memoPath + "\" таблицы \"" + path_ + "\"",
                          memoPath);
    memo_ = MemoFile::open(memoPath, kind, shareModeOf(mode_));
}

Table::~Table() {
    try {
        close();
    } catch (...) {
        // a destructor cannot report; close() explicitly to see write errors
    }
}

void Table::close() {
    if (!file_.isOpen())
        return;
    // What is pending goes to the file (and to the observers) before they hear of the close.
    std::exception_ptr error;
    try {
        commit();
    } catch (...) {
        error = std::current_exception();
    }
    for (TableObserver* o : std::vector<TableObserver*>(observers_)) {
        try {
            o->tableClosing(*this);
        } catch (...) {
            // an observer that cannot let go has no say in the close
        }
    }
    observers_.clear();
    view_.detach();
    file_.close();  // closing lets go of the share mode and every lock
    memo_.reset();
    locks_.clear();
    fileLocked_ = false;
    if (error)
        std::rethrow_exception(error);
}

void Table::fail(int code, const std::string& what) const {
    throw EngineError(code, "Таблица \"" + path_ + "\": " + what, path_);
}

// ---------------------------------------------------------------------------------------------------
// Layout helpers

int Table::fieldIndex(std::string_view name) const {
    return fieldNames_.find(name);
}

std::string Table::blankRecord() const {
    std::string r(layout_.recordLength, ' ');
    for (const FieldDef& f : layout_.fields)
        if (isBinaryField(f))
            std::memset(r.data() + f.offset, 0, f.width);
    return r;
}

uint32_t Table::countFromFile() const {
    const uint64_t size = fileSize(file_);
    if (size <= layout_.headerLength)
        return 0;
    const uint64_t n =
        (size - layout_.headerLength) / layout_.recordLength;  // a torn last record does not count
    return static_cast<uint32_t>(std::min<uint64_t>(n, 0xFFFFFFFEu));
}

uint32_t Table::recCount() {
    if (mode_ != OpenMode::Exclusive && !pendingAppend_) {
        const uint32_t n = countFromFile();
        if (n > count_) {
            count_ = n;
            notifyReread();
        }
    }
    return count_;
}

void Table::notifyReread() {
    for (TableObserver* o : observers_)
        o->afterReread(*this);
}

void Table::addObserver(TableObserver* observer) {
    flush();  // a new observer hears of changes after it came, never of earlier ones
    if (std::find(observers_.begin(), observers_.end(), observer) == observers_.end())
        observers_.push_back(observer);
}

void Table::removeObserver(TableObserver* observer) {
    observers_.erase(std::remove(observers_.begin(), observers_.end(), observer), observers_.end());
}

// ---------------------------------------------------------------------------------------------------
// Reading

void Table::decryptInPlace(uint32_t recNo, char* bytes) const {
    if (cipher_)
        cipher_->apply(TableCipher::Records, recNo, bytes + 1, layout_.recordLength - 1u);
}

void Table::encryptInto(uint32_t recNo, const char* plain, char* out) const {
    std::memcpy(out, plain, layout_.recordLength);
    if (cipher_)
        cipher_->apply(TableCipher::Records, recNo, out + 1, layout_.recordLength - 1u);
}

void Table::fillWindow(uint32_t first, uint32_t count) {
    const size_t len = layout_.recordLength;
    window_.resize(size_t(count) * len);
    const size_t got =
        readFile(file_, layout_.headerLength + uint64_t(first - 1) * len, window_.data(), window_.size());
    windowFirst_ = first;
    windowCount_ = static_cast<uint32_t>(got / len);
    for (uint32_t i = 0; i < windowCount_; ++i)
        decryptInPlace(first + i, window_.data() + size_t(i) * len);
}

void Table::updateWindow(uint32_t recNo, const char* bytes) {
    if (recNo >= windowFirst_ && recNo < windowFirst_ + windowCount_)
        std::memcpy(window_.data() + size_t(recNo - windowFirst_) * layout_.recordLength, bytes,
                    layout_.recordLength);
    cache_.update(recNo, bytes);
}

bool Table::loadFromCache(uint32_t recNo, char* dst) {
    if (cache_.get(recNo, dst))
        return true;
    const size_t len = layout_.recordLength;
    // The current record of an append is not in the file yet.
    const uint32_t inFile = pendingAppend_ ? count_ - 1 : count_;
    const uint32_t first = cache_.blockFirst(recNo);
    if (recNo > inFile)
        return false;
    const uint32_t want = std::min(cache_.perBlock(), inFile - first + 1);
    char* block = cache_.store(first, want);
    const size_t got =
        readFile(file_, layout_.headerLength + uint64_t(first - 1) * len, block, size_t(want) * len);
    const uint32_t read = static_cast<uint32_t>(got / len);
    for (uint32_t i = 0; i < read; ++i)
        decryptInPlace(first + i, block + size_t(i) * len);
    if (read < want) {
        // A file shorter than its count: nothing of this block is kept.
        cache_.clear();
        return false;
    }
    return cache_.get(recNo, dst);
}

void Table::load(uint32_t recNo, char* dst, ReadMode mode) {
    const size_t len = layout_.recordLength;
    const bool inWindow = recNo >= windowFirst_ && recNo < windowFirst_ + windowCount_;
    if (mode == ReadMode::Cached && !inWindow) {
        const uint32_t per = static_cast<uint32_t>(std::max<size_t>(1, kWindowBytes / len));
        if (recNo == lastRead_ + 1) {
            fillWindow(recNo, std::min(per, count_ - recNo + 1));
        } else if (recNo + 1 == lastRead_) {
            const uint32_t n = std::min(per, recNo);
            fillWindow(recNo - n + 1, n);
        }
    }
    if (mode == ReadMode::Cached && recNo >= windowFirst_ && recNo < windowFirst_ + windowCount_) {
        std::memcpy(dst, window_.data() + size_t(recNo - windowFirst_) * len, len);
    } else if (mode != ReadMode::Cached || mode_ != OpenMode::Exclusive || !loadFromCache(recNo, dst)) {
        const uint64_t offset = layout_.headerLength + uint64_t(recNo - 1) * len;
        // Through the view, bytes past the end of a file another program cut short read as zeros, so a
        // record whose last byte is not zero lies whole in the file; one whose last byte is zero (as
        // binary fields may have it) is read from the file, which says whether it is all there.
        const bool viewed = view_.read(offset, dst, len) && dst[len - 1] != 0;
        if (!viewed && readFile(file_, offset, dst, len) < len)
            fail(kErrCorrupt, "запись " + std::to_string(recNo) + " за концом файла");
        decryptInPlace(recNo, dst);
        updateWindow(recNo, dst);
    }
    lastRead_ = recNo;
}

void Table::loadPhantom() {
    recNo_ = count_ + 1;
    phantom_ = true;
    unread_ = false;
    check_ = nullptr;
    record_ = blank_;
    original_ = blank_;
}

bool Table::beginMove(uint32_t recNo) {
    flush();
    if (recNo >= 1 && recNo > count_ && mode_ != OpenMode::Exclusive)
        recCount();
    if (recNo >= 1 && recNo <= count_)
        return true;
    loadPhantom();
    return false;
}

void Table::goTo(uint32_t recNo, ReadMode mode) {
    if (!beginMove(recNo))
        return;
    if (mode_ == OpenMode::Exclusive)
        mode = ReadMode::Cached;  // nobody else writes: the window is exact
    unread_ = false;
    check_ = nullptr;
    load(recNo, record_.data(), mode);
    original_ = record_;
    recNo_ = recNo;
    phantom_ = false;
}

void Table::goToUnread(uint32_t recNo, RecordCheck* check) {
    if (!beginMove(recNo))
        return;
    if (mode_ == OpenMode::Exclusive && recNo == recNo_ && !phantom_ && !unread_) {
        // Nobody else writes: the record held is the record.
        if (check)
            check->checkRecord(recNo_, record_);
        return;
    }
    recNo_ = recNo;
    phantom_ = false;
    unread_ = true;
    check_ = check;
}

void Table::readUnread() {
    // In shared use the record is read as it is now, however long ago the move was.
    load(recNo_, record_.data(), mode_ == OpenMode::Exclusive ? ReadMode::Cached : ReadMode::Fresh);
    original_ = record_;
    unread_ = false;
    if (RecordCheck* check = std::exchange(check_, nullptr))
        check->checkRecord(recNo_, record_);
}

void Table::reread() {
    if (pendingAppend_)
        return;  // not in the file yet: the buffer is the record
    if (unread_) {
        readUnread();
        return;
    }
    const std::string before = original_;
    dirty_ = false;
    if (autoLocked_) {
        if (!fileLocked_)
            releaseLock(scheme_.record(recNo_));
        autoLocked_ = false;
    }
    if (phantom_) {
        loadPhantom();
        return;
    }
    load(recNo_, record_.data(), ReadMode::Fresh);
    original_ = record_;
    if (original_ != before)
        notifyReread();
}

bool Table::readRecord(uint32_t recNo, std::string& out) {
    writeAppends();
    if (pendingAppend_ && recNo == recNo_) {
        out = record_;
        return true;
    }
    if (recNo < 1)
        return false;
    if (recNo > count_ && mode_ != OpenMode::Exclusive)
        recCount();
    if (recNo > count_ || (pendingAppend_ && recNo >= recNo_))
        return false;
    out.resize(layout_.recordLength);
    load(recNo, out.data(), ReadMode::Cached);
    return true;
}

std::string Table::memoText(int index) {
    const FieldDef& f = field(index);
    if (!f.isMemo())
        fail(kErrDataType, "поле " + f.name + " не мемо-поле");
    if (encrypted_ && !cipher_)
        fail(kErrPassword, "таблица зашифрована, пароль не задан");
    const std::optional<uint32_t> block = memoBlock(fieldData(index));
    if (!block)
        fail(kErrCorrupt, "испорчен указатель мемо-поля " + f.name + " в записи " + std::to_string(recNo_));
    if (*block == 0)
        return {};
    if (!memo_)
        fail(kErrCorrupt, "нет мемо-файла");
    return memo_->read(*block, cipher_.get());
}

// ---------------------------------------------------------------------------------------------------
// Changing the current record

void Table::requireWritable() const {
    if (readOnly())
        fail(kErrReadOnly, "таблица открыта только для чтения");
    if (encrypted_ && !cipher_)
        fail(kErrPassword, "таблица зашифрована, пароль не задан");
}

void Table::requireExclusive(const char* what) const {
    requireWritable();
    if (mode_ != OpenMode::Exclusive)
        fail(kErrExclusive, std::string(what) + " требует монопольного открытия");
}

void Table::prepareEdit() {
    requireWritable();
    if (phantom_)
        fail(kErrBadArgument, "нет текущей записи");
    readPending();
    if (mode_ != OpenMode::Shared || fileLocked_ || pendingAppend_ || autoLocked_ || recordLocked(recNo_))
        return;
    if (!takeLock(scheme_.record(recNo_)))
        fail(kErrRecordLocked, "запись " + std::to_string(recNo_) + " занята другим пользователем");
    autoLocked_ = true;
    // What another user wrote before we had the lock must be the base of our change.
    const std::string before = original_;
    load(recNo_, record_.data(), ReadMode::Fresh);
    original_ = record_;
    if (original_ != before)
        notifyReread();
}

void Table::setFieldData(int index, std::string_view bytes) {
    const FieldDef& f = field(index);
    if (bytes.size() != f.width)
        fail(kErrBadArgument, "неверная длина значения поля " + f.name);
    prepareEdit();
    std::memcpy(record_.data() + f.offset, bytes.data(), f.width);
    dirty_ = true;
}

void Table::putRecord(std::string_view bytes) {
    if (bytes.size() != layout_.recordLength)
        fail(kErrBadArgument, "неверная длина записи");
    prepareEdit();
    std::memcpy(record_.data(), bytes.data(), bytes.size());
    if (record_[0] != static_cast<char>(kRecordDeleted))
        record_[0] = static_cast<char>(kRecordLive);
    dirty_ = true;
}

void Table::setDeleted(bool deleted) {
    prepareEdit();
    record_[0] = static_cast<char>(deleted ? kRecordDeleted : kRecordLive);
    dirty_ = true;
}

void Table::setMemoText(int index, std::string_view text) {
    const FieldDef& f = field(index);
    if (!f.isMemo())
        fail(kErrDataType, "поле " + f.name + " не мемо-поле");
    prepareEdit();
    if (!memo_)
        fail(kErrCorrupt, "нет мемо-файла");
    const uint32_t old = memoBlock(fieldData(index)).value_or(0);
    const uint32_t block = memo_->write(old, text, cipher_.get());
    writeMemoBlock(record_.data() + f.offset, f.width, block);
    dirty_ = true;
}

void Table::writeRecordAt(uint32_t recNo, const char* bytes, bool withEof) {
    const size_t len = layout_.recordLength;
    scratch_.resize(len + 1);
    encryptInto(recNo, bytes, scratch_.data());
    scratch_[len] = static_cast<char>(kFileEnd);
    writeFile(file_, layout_.headerLength + uint64_t(recNo - 1) * len, scratch_.data(),
              withEof ? len + 1 : len);
}

void Table::writeHeaderCount() {
    // Another user may have appended since we last counted: the header gets the count of the file.
    if (mode_ == OpenMode::Shared)
        count_ = std::max(count_, countFromFile());
    layout_.setHeaderRecCount(count_);
    layout_.stampDate();
    writeFile(file_, 1, layout_.header.data() + 1, 7);
    std::memcpy(headerArea_.data() + 1, layout_.header.data() + 1, 7);
    headerDirty_ = false;
}

void Table::flush() {
    flushCurrent();
    writeAppends();
}

void Table::writeAppends() {
    if (appends_.empty())
        return;
    const size_t len = layout_.recordLength;
    const uint32_t n = static_cast<uint32_t>(appends_.size() / len);
    std::vector<char> out(appends_.size() + 1);
    for (uint32_t i = 0; i < n; ++i)
        encryptInto(appendFirst_ + i, appends_.data() + size_t(i) * len, out.data() + size_t(i) * len);
    out.back() = static_cast<char>(kFileEnd);
    // The records with the end mark first, then the header that counts them.
    writeFile(file_, layout_.headerLength + uint64_t(appendFirst_ - 1) * len, out.data(), out.size());
    writeHeaderCount();
    appends_.clear();
}

void Table::flushCurrent() {
    if (!dirty_)
        return;
    if (pendingAppend_) {
        // Appends of an exclusive table wait in one buffer and reach the file together.
        if (appends_.empty())
            appendFirst_ = recNo_;
        appends_.insert(appends_.end(), record_.begin(), record_.end());
        pendingAppend_ = false;
        dirty_ = false;
        original_ = record_;
        // The indexes write the record's keys at once: the record is in the file before them, so that
        // no key ever points past the end of the table.
        if (!observers_.empty())
            writeAppends();
        for (TableObserver* o : observers_)
            o->afterAppend(*this, recNo_, record_);
        return;
    }
    const auto releaseAutoLock = [this] {
        if (autoLocked_) {
            if (!fileLocked_)
                releaseLock(scheme_.record(recNo_));
            autoLocked_ = false;
        }
    };
    try {
        for (TableObserver* o : observers_)
            o->beforeWrite(*this, recNo_, original_, record_);
    } catch (...) {
        record_ = original_;  // the change is refused: the record stays as it is in the file
        dirty_ = false;
        releaseAutoLock();
        throw;
    }
    writeRecordAt(recNo_, record_.data(), false);
    headerDirty_ = true;
    dirty_ = false;
    const std::string old = std::move(original_);
    original_ = record_;
    updateWindow(recNo_, record_.data());
    // The lock a change took itself is held until the indexes follow the record: a user who changed the
    // record in between would take out keys not yet in them, and ours would stay behind.
    try {
        for (TableObserver* o : observers_)
            o->afterWrite(*this, recNo_, old, record_);
    } catch (...) {
        releaseAutoLock();
        throw;
    }
    releaseAutoLock();
}

void Table::commit() {
    flush();
    if (headerDirty_ && !readOnly()) {
        if (mode_ == OpenMode::Shared) {
            try {
                file_.lockWait(scheme_.header().offset, 1);
            } catch (const win::FileError& e) {
                fail(kErrWrite, e.what());
            }
            try {
                writeHeaderCount();
            } catch (...) {
                releaseLock(scheme_.header());
                throw;
            }
            releaseLock(scheme_.header());
        } else {
            writeHeaderCount();
        }
    }
}

void Table::sync() {
    try {
        // Under a journal the write is made durable once, at its commit. A table's files are handed to
        // that journal once: a save commits hundreds of records, each asking for the flush.
        const uint64_t journal = Journal::serial();
        if (journal != 0 && journal == syncedAtCommitOf_)
            return;
        if (!Journal::syncAtCommit(file_.fd(), file_.path()))
            file_.sync();
        if (memo_ && !Journal::syncAtCommit(memo_->file().fd(), memo_->path()))
            memo_->sync();
        syncedAtCommitOf_ = journal;
    } catch (const win::FileError& e) {
        fail(kErrWrite, e.what());
    }
}

void Table::appendBlank() {
    requireWritable();
    if (mode_ != OpenMode::Shared) {
        flushCurrent();
        if (appends_.size() >= kAppendBatch)
            writeAppends();
        ++count_;
        recNo_ = count_;
        unread_ = false;
        check_ = nullptr;
        record_ = blank_;
        original_ = blank_;
        phantom_ = false;
        dirty_ = true;
        pendingAppend_ = true;
        return;
    }
    flush();
    const LockRange header = scheme_.header();
    try {
        file_.lockWait(header.offset, header.length);
    } catch (const win::FileError& e) {
        fail(kErrWrite, e.what());
    }
    uint32_t recNo = 0;
    try {
        recNo = countFromFile() + 1;
        if (!fileLocked_) {
            for (uint32_t r : locks_)
                releaseLock(scheme_.record(r));
            locks_.clear();
            if (!takeLock(scheme_.record(recNo)))
                fail(kErrRecordLocked, "запись " + std::to_string(recNo) + " занята другим пользователем");
        }
        // The record first, then the header: a crash in between leaves a complete record that the
        // count from the file size still finds.
        writeRecordAt(recNo, blank_.data(), true);
        count_ = recNo;
        writeHeaderCount();
    } catch (...) {
        if (recNo && !fileLocked_)
            releaseLock(scheme_.record(recNo));
        releaseLock(header);
        throw;
    }
    releaseLock(header);
    if (!fileLocked_)
        locks_.push_back(recNo);
    recNo_ = recNo;
    record_ = blank_;
    original_ = blank_;
    phantom_ = false;
    for (TableObserver* o : observers_)
        o->afterAppend(*this, recNo_, record_);
}

// ---------------------------------------------------------------------------------------------------
// Locks

bool Table::takeLock(LockRange range) {
    if (mode_ == OpenMode::Exclusive)
        return true;
    try {
        return file_.tryLock(range.offset, range.length, mode_ == OpenMode::Shared);
    } catch (const win::FileError& e) {
        fail(kErrWrite, std::string("ошибка блокировки: ") + e.what());
    }
}

void Table::releaseLock(LockRange range) {
    if (mode_ == OpenMode::Exclusive || !file_.isOpen())
        return;
    try {
        file_.unlock(range.offset, range.length);
    } catch (const win::FileError&) {
        // an unlock that fails leaves nothing to repair: closing the file lets go of it
    }
}

bool Table::recordLocked(uint32_t recNo) const {
    return fileLocked_ || std::find(locks_.begin(), locks_.end(), recNo) != locks_.end();
}

bool Table::lockRecord(uint32_t recNo, bool releaseOthers) {
    if (recNo < 1)
        return false;
    if (fileLocked_)
        return true;
    if (releaseOthers) {
        if (dirty_ && recNo != recNo_)
            flush();
        for (uint32_t r : locks_)
            if (r != recNo)
                releaseLock(scheme_.record(r));
        const bool had = recordLocked(recNo);
        locks_.clear();
        if (had)
            locks_.push_back(recNo);
    }
    if (recordLocked(recNo))
        return true;
    if (autoLocked_ && recNo == recNo_) {  // a change already holds it: the caller now owns the lock
        autoLocked_ = false;
        locks_.push_back(recNo);
        return true;
    }
    if (!takeLock(scheme_.record(recNo)))
        return false;
    locks_.push_back(recNo);
    if (mode_ != OpenMode::Exclusive) {
        dropWindow();  // what we read before the lock may be stale
        if (recNo == recNo_ && !phantom_ && !dirty_)
            reread();
    }
    return true;
}

void Table::unlockRecord(uint32_t recNo) {
    if (recNo == recNo_)
        flush();
    const auto it = std::find(locks_.begin(), locks_.end(), recNo);
    if (it == locks_.end())
        return;
    locks_.erase(it);
    if (!fileLocked_)
        releaseLock(scheme_.record(recNo));
}

bool Table::lockFile() {
    if (fileLocked_)
        return true;
    // The file range covers every record byte, our own record locks included, which merge into it.
    if (!takeLock(scheme_.file()))
        return false;
    fileLocked_ = true;
    locks_.clear();
    autoLocked_ = false;
    if (mode_ != OpenMode::Exclusive) {
        dropWindow();
        if (!phantom_ && !dirty_)
            reread();
    }
    return true;
}

void Table::unlockAll() {
    flush();
    for (uint32_t r : locks_)
        releaseLock(scheme_.record(r));
    locks_.clear();
    if (fileLocked_) {
        releaseLock(scheme_.file());
        fileLocked_ = false;
    }
}

void Table::setStructuralIndex(bool on) {
    if (layout_.hasStructuralIndex() == on)
        return;
    unlockAll();  // the lock offsets move with the flag
    if (on)
        layout_.header[kOffTableFlags] |= kFlagStructuralIndex;
    else
        layout_.header[kOffTableFlags] &= static_cast<uint8_t>(~kFlagStructuralIndex);
    headerArea_[kOffTableFlags] = static_cast<char>(layout_.header[kOffTableFlags]);
    if (!readOnly())
        writeFile(file_, kOffTableFlags, layout_.header.data() + kOffTableFlags, 1);
    scheme_ = LockScheme::forTable(kind_, on, layout_.headerLength, layout_.recordLength);
}

// ---------------------------------------------------------------------------------------------------
// Passwords

void Table::setPassword(std::string_view password) {
    password_.assign(password);
    if (!encrypted_)
        return;
    flush();
    if (password.empty()) {
        cipher_.reset();
    } else {
        TableCipher::Salt salt;
        std::memcpy(salt.data(), layout_.header.data() + kOffCryptSalt, salt.size());
        auto cipher = std::make_unique<TableCipher>(password, salt);
        const uint8_t* c = layout_.header.data() + kOffCryptCheck;
        const uint32_t stored =
            (uint32_t(c[0]) << 24) | (uint32_t(c[1]) << 16) | (uint32_t(c[2]) << 8) | c[3];
        if (cipher->checkValue() != stored)
            fail(kErrPassword, "неверный пароль");
        cipher_ = std::move(cipher);
    }
    // Nothing read under the old key may be shown under the new one.
    dropWindow();
    // A record not read yet is read, with the new key, when it is asked for.
    if (!phantom_ && !unread_) {
        load(recNo_, record_.data(), ReadMode::Fresh);
        original_ = record_;
    }
}

}  // namespace xbase
