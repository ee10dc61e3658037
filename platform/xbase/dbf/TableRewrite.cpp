// Operations that write a table anew: pack, encryption, copy and creation. Each writes the new files
// under temporary names beside their targets and puts them in place only when complete, the table and
// its memo file together (win::replaceFiles), so an interrupted run leaves the old pair or the new one.
#include "platform/xbase/dbf/Table.h"

#include "platform/win/FileOps.h"
#include "platform/win/ReplaceFiles.h"
#include "platform/xbase/dbf/DbfError.h"
#include "platform/xbase/dbf/EngineFile.h"
#include "platform/xbase/dbf/FieldCodec.h"
#include "platform/xbase/dbf/MemoFile.h"
#include "platform/xbase/dbf/TableCipher.h"
#include "platform/xbase/dbf/TableObserver.h"

#include <fcntl.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <vector>

namespace xbase {

namespace {

constexpr size_t kWriteBatch = 1024 * 1024;

// A new empty file with a unique name in the folder of `beside`, held exclusively.
win::LockedFile createTempBeside(const std::string& beside) {
    const size_t slash = beside.find_last_of('/');
    const std::string dir = slash == std::string::npos ? std::string(".") : beside.substr(0, slash);
    std::string name = dir + "/~" + baseName(beside) + ".XXXXXX";
    const int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0)
        throw EngineError(kErrOpen, "Не удалось создать временный файл рядом с \"" + beside + "\"", beside);
    try {
        return win::LockedFile::adopt(fd, win::ShareMode::Exclusive, name);
    } catch (const win::FileError& e) {
        ::unlink(name.c_str());
        throw EngineError(kErrOpen, e.what(), beside);
    }
}

// Where the old file of `path` waits while the new one takes its name: a name no table file has.
std::string backupBeside(const std::string& path) {
    return win::folderOf(path) + "/~" + baseName(path) + ".bak";
}

// A table file and its memo file written under temporary names. Records are added with their memos
// copied from the source memo file; finish() writes the header and puts both in place of their targets.
// A target that exists is opened exclusively first, so a table someone holds is never replaced.
class NewTableFiles {
  public:
    NewTableFiles(const std::string& target, const TableLayout& layout, std::string headerArea)
        : target_(target), layout_(layout), area_(std::move(headerArea)) {
        if (layout.memo != MemoKind::None) {
            memoTarget_ = resolveFilePath(memoPathOf(target, layout.memo));
            win::LockedFile probe = createTempBeside(memoTarget_);
            memoTemp_ = probe.path();
            probe.close();
            memo_ = MemoFile::create(memoTemp_, layout.memo);
        }
        file_ = createTempBeside(target);
        tableTemp_ = file_.path();
        batch_.assign(area_.begin(), area_.end());
    }

    ~NewTableFiles() {
        if (!done_) {
            if (!memoTemp_.empty())
                ::unlink(memoTemp_.c_str());
            ::unlink(tableTemp_.c_str());
        }
    }

    // Targets other than `except` that exist must be free to replace.
    void guardTargets(const std::string& except) {
        for (const std::string& t : {memoTarget_, target_})
            if (!t.empty() && t != except && fileExists(t))
                guards_.push_back(openEngineFile(t, win::ShareMode::Exclusive));
    }

    // Adds a record (plain bytes); its memo pointers refer to `sourceMemo`, read with `sourceCipher`.
    void add(std::string& rec, const MemoFile* sourceMemo, const TableCipher* sourceCipher,
             const TableCipher* cipher, const std::string& sourcePath, uint32_t sourceRecNo) {
        ++written_;
        if (memo_) {
            for (const FieldDef& f : layout_.fields) {
                if (!f.isMemo())
                    continue;
                const std::optional<uint32_t> block =
                    memoBlock(std::string_view(rec.data() + f.offset, f.width));
                if (!block)
                    throw EngineError(kErrCorrupt,
                                      "Таблица \"" + sourcePath + "\": испорчен указатель мемо-поля " +
                                          f.name + " в записи " + std::to_string(sourceRecNo),
                                      sourcePath);
                const uint32_t nb = *block && sourceMemo
                                        ? memo_->write(0, sourceMemo->read(*block, sourceCipher), cipher)
                                        : 0;
                writeMemoBlock(rec.data() + f.offset, f.width, nb);
            }
        }
        const size_t len = rec.size();
        const size_t at = batch_.size();
        batch_.resize(at + len);
        std::memcpy(batch_.data() + at, rec.data(), len);
        if (cipher)
            cipher->apply(TableCipher::Records, written_, batch_.data() + at + 1, len - 1);
        if (batch_.size() >= kWriteBatch)
            writeBatch();
    }

    uint32_t written() const { return written_; }

    // The end mark, the header with the count of records written, and the renames.
    void finish(const std::array<uint8_t, 32>& header) {
        batch_.push_back(static_cast<char>(kFileEnd));
        writeBatch();
        TableLayout done = layout_;
        done.header = header;
        done.setHeaderRecCount(written_);
        done.stampDate();
        std::memcpy(area_.data(), done.header.data(), 32);
        writeFile(file_, 0, area_.data(), 32);
        try {
            file_.sync();
            if (memo_)
                memo_->sync();
        } catch (const win::FileError& e) {
            throw EngineError(kErrWrite, e.what(), target_);
        }
        // The old table goes aside first, then its memo file; the new memo file takes its name, the new
        // table last; the backups are deleted once both are in place. A crash at any step leaves under
        // the names the old pair, the new pair, or no table (the old one waiting under its backup
        // name): never a table beside the other's memo file, whose blocks its pointers would read as
        // their own.
        std::vector<win::FileReplacement> files{{target_, tableTemp_, backupBeside(target_), &file_}};
        if (memo_)
            files.push_back({memoTarget_, memoTemp_, backupBeside(memoTarget_), &memo_->file()});
        if (const std::optional<win::ReplaceFailure> failure = win::replaceFiles(files)) {
            const std::string& failed = files[failure->index].target;
            std::string what =
                "Не удалось заменить файл \"" + failed + "\": " + win::systemErrorText(failure->errorNumber);
            for (const win::FileReplacement& f : files)
                if (!failure->restored && fileExists(f.backup))
                    what += "; прежний файл \"" + f.target + "\" сохранён как \"" + f.backup + "\"";
            throw EngineError(kErrWrite, what, failed);
        }
        done_ = true;
        guards_.clear();
    }

    const std::string& headerArea() const { return area_; }
    win::LockedFile& file() { return file_; }
    std::unique_ptr<MemoFile>& memo() { return memo_; }

  private:
    void writeBatch() {
        writeFile(file_, batchAt_, batch_.data(), batch_.size());
        batchAt_ += batch_.size();
        batch_.clear();
    }

    std::string target_, memoTarget_, tableTemp_, memoTemp_;
    TableLayout layout_;
    std::string area_;
    win::LockedFile file_;
    std::unique_ptr<MemoFile> memo_;
    std::vector<win::LockedFile> guards_;
    std::vector<char> batch_;
    uint64_t batchAt_ = 0;
    uint32_t written_ = 0;
    bool done_ = false;
};

}  // namespace

void Table::rewrite(bool dropDeleted, const TableCipher* newCipher,
                    const std::array<uint8_t, 32>* newHeader) {
    NewTableFiles out(path_, layout_, headerArea_);
    std::string rec(layout_.recordLength, ' ');
    for (uint32_t r = 1; r <= count_; ++r) {
        load(r, rec.data(), ReadMode::Cached);
        if (dropDeleted && rec[0] == static_cast<char>(kRecordDeleted))
            continue;
        out.add(rec, memo_.get(), cipher_.get(), newCipher, path_, r);
        if (progress_ && !progress_(r, count_))
            fail(kErrCancelled, "операция прервана");
    }
    out.finish(newHeader ? *newHeader : layout_.header);
    // The new files carry the exclusive share mode already; the old ones go with their handles.
    file_ = std::move(out.file());
    memo_ = std::move(out.memo());
    headerArea_ = out.headerArea();
    std::memcpy(layout_.header.data(), headerArea_.data(), 32);
    count_ = out.written();
    dropWindow();
    lastRead_ = 0;
    locks_.clear();
    fileLocked_ = false;
}

void Table::pack() {
    requireExclusive("упаковка");
    flush();
    rewrite(true, cipher_.get(), nullptr);
    goTo(1);
    for (TableObserver* o : observers_)
        o->afterPack(*this);
}

void Table::zap() {
    requireExclusive("очистка");
    flush();
    // The count first: a crash before the truncation leaves records the header no longer claims,
    // never a header claiming records that are gone.
    count_ = 0;
    writeHeaderCount();
    truncateFile(file_, layout_.headerLength);
    const char eof = static_cast<char>(kFileEnd);
    writeFile(file_, layout_.headerLength, &eof, 1);
    if (memo_)
        memo_->zap();
    dropWindow();
    lastRead_ = 0;
    loadPhantom();
    for (TableObserver* o : observers_)
        o->afterZap(*this);
}

void Table::encrypt() {
    if (encrypted_) {
        if (!cipher_)
            fail(kErrPassword, "таблица зашифрована, пароль не задан");
        return;
    }
    if (password_.empty())
        fail(kErrPassword, "пароль не задан");
    requireExclusive("шифрование");
    flush();
    const TableCipher::Salt salt = TableCipher::randomSalt();
    auto cipher = std::make_unique<TableCipher>(password_, salt);
    std::array<uint8_t, 32> header = layout_.header;
    header[kOffCryptFlag] = kCryptMark;
    std::memcpy(header.data() + kOffCryptSalt, salt.data(), salt.size());
    const uint32_t check = cipher->checkValue();
    for (int i = 0; i < 4; ++i)
        header[kOffCryptCheck + i] = static_cast<uint8_t>(check >> (24 - 8 * i));
    rewrite(false, cipher.get(), &header);
    encrypted_ = true;
    cipher_ = std::move(cipher);
    goTo(1);
}

void Table::copyTo(std::string_view storedPath, const std::function<uint32_t()>& next) {
    if (encrypted_ && !cipher_)
        fail(kErrPassword, "таблица зашифрована, пароль не задан");
    flush();
    const std::string target = resolveFilePath(storedPath);
    if (target == path_)
        fail(kErrBadArgument, "копия в саму себя");
    std::string area = headerArea_;
    area[kOffTableFlags] =
        static_cast<char>(area[kOffTableFlags] & ~kFlagStructuralIndex);  // no index goes along
    NewTableFiles out(target, layout_, area);
    out.guardTargets(path_);
    std::string rec(layout_.recordLength, ' ');
    // The copy keeps the password: same salt and check value, records encrypted by their new numbers.
    for (uint32_t r = next(); r != 0; r = next()) {
        if (!readRecord(r, rec))
            continue;
        out.add(rec, memo_.get(), cipher_.get(), cipher_.get(), path_, r);
        if (progress_ && !progress_(out.written(), 0))
            fail(kErrCancelled, "операция прервана");
    }
    std::array<uint8_t, 32> header;
    std::memcpy(header.data(), area.data(), 32);
    out.finish(header);
}

void Table::create(std::string_view storedPath, const std::vector<FieldSpec>& fields, TableKind kind) {
    const std::string path = resolveFilePath(storedPath);
    const TableLayout layout = layoutForNewTable(fields, kind, path);
    NewTableFiles out(path, layout, serializeLayout(layout));
    out.guardTargets({});
    out.finish(layout.header);
}

}  // namespace xbase
