// Memo files beside a table: FoxPro FPT (big-endian header, typed blocks of 64 bytes by default) and
// dBase III / Clipper DBT (512-byte blocks ended by two 0x1A). Every rewrite goes to a fresh place at the
// end of the file unless an FPT memo fits where it was, so a record on disk never points at half-written
// data. In shared mode the allocation is done under the memo lock (byte 0 of the memo file).
#pragma once

#include "platform/win/FileLock.h"
#include "platform/xbase/dbf/DbfFormat.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace xbase {

class TableCipher;

class MemoFile {
  public:
    // Opens an existing memo file; throws EngineError (kErrFileBusy, kErrOpen, kErrCorrupt).
    static std::unique_ptr<MemoFile> open(const std::string& path, MemoKind kind, win::ShareMode mode);
    // Writes an empty memo file of the plain FoxPro (512-byte header, 64-byte blocks) or DBT layout and
    // keeps it open exclusively.
    static std::unique_ptr<MemoFile> create(const std::string& path, MemoKind kind);

    MemoKind kind() const { return kind_; }
    const std::string& path() const { return file_.path(); }
    uint32_t blockSize() const { return blockSize_; }

    // The memo at `block` (0: none). Throws EngineError(kErrCorrupt) for a pointer past the file.
    std::string read(uint32_t block, const TableCipher* cipher) const;
    // Stores `data` and answers its block (0 for empty data). `oldBlock` is where the field pointed.
    uint32_t write(uint32_t oldBlock, std::string_view data, const TableCipher* cipher);
    // Back to an empty memo file.
    void zap();
    void sync() { file_.sync(); }
    win::LockedFile& file() { return file_; }

  private:
    MemoFile(win::LockedFile file, MemoKind kind) : file_(std::move(file)), kind_(kind) {}
    void readHeader();
    uint32_t nextFree() const;
    void setNextFree(uint32_t block);
    uint32_t firstDataBlock() const;
    uint32_t fptBlocks(uint64_t dataLength) const;
    [[noreturn]] void corrupt(const std::string& what) const;

    win::LockedFile file_;
    MemoKind kind_;
    uint32_t blockSize_ = 512;
    uint32_t headerSize_ = 512;
};

}  // namespace xbase
