/*
 * Keeps memo texts in numbered blocks of an FPT or DBT file, where a text starts at its block
 * number times the block size. open and create settle the block and header sizes first, since the
 * other methods compute from them. write builds the whole text with its framing in memory, picks a
 * block and returns its number, which the caller must keep for read, as it may differ from the old
 * one. The next free block number lives in the file's first four bytes and is read again for each
 * append.
 */
#include "platform/xbase/dbf/MemoFile.h"

#include "platform/xbase/dbf/DbfError.h"
#include "platform/xbase/dbf/EngineFile.h"
#include "platform/xbase/dbf/TableCipher.h"

#include <cstring>
#include <vector>

namespace xbase {

namespace {

constexpr uint32_t kFptDefaultBlock = 64;
constexpr uint32_t kFptHeader = 512;
constexpr uint32_t kDbtBlock = 512;
constexpr uint32_t kFptTextType = 1;

uint32_t be32(const uint8_t* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}
void putBe32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<uint8_t>(v >> (24 - 8 * i));
}
uint32_t le32(const uint8_t* p) {
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}
void putLe32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<uint8_t>(v >> (8 * i));
}

// Holds the memo lock of a shared memo file while blocks are allocated and written.
class MemoLock {
  public:
    explicit MemoLock(win::LockedFile& file)
        : file_(file.mode() == win::ShareMode::Shared ? &file : nullptr) {
        if (file_) {
            try {
                file_->lockWait(0, 1, true);
            } catch (const win::FileError& e) {
                throw EngineError(kErrWrite, std::string("Ошибка блокировки: ") + e.what(), file.path());
            }
        }
    }
    ~MemoLock() {
        if (file_)
            try {
                // An exception leaving a destructor would end the process, so a failed unlock is
                // dropped.
                file_->unlock(0, 1);
            } catch (...) {
            }
    }
    MemoLock(const MemoLock&) = delete;
    MemoLock& operator=(const MemoLock&) = delete;

  private:
    win::LockedFile* file_;
};

}  // namespace

std::unique_ptr<MemoFile> MemoFile::open(const std::string& path, MemoKind kind, win::ShareMode mode) {
    std::unique_ptr<MemoFile> memo(new MemoFile(openEngineFile(path, mode), kind));
    memo->readHeader();
    return memo;
}

std::unique_ptr<MemoFile> MemoFile::create(const std::string& path, MemoKind kind) {
    std::unique_ptr<MemoFile> memo(new MemoFile(createEngineFile(path), kind));
    memo->blockSize_ = kind == MemoKind::Fpt ? kFptDefaultBlock : kDbtBlock;
    memo->headerSize_ = kind == MemoKind::Fpt ? kFptHeader : kDbtBlock;
    // zap computes the first data block from the two sizes just set: 8 for FPT (512 / 64), 1 for
    // DBT (512 / 512).
    memo->zap();
    return memo;
}

void MemoFile::corrupt(const std::string& what) const {
    throw EngineError(kErrCorrupt, "Мемо-файл \"" + path() + "\" поврежден: " + what, path());
}

void MemoFile::readHeader() {
    uint8_t h[8];
    if (readFile(file_, 0, h, sizeof h) < sizeof h)
        corrupt("заголовок обрезан");
    if (kind_ == MemoKind::Fpt) {
        blockSize_ = be32(h + 4);  // the high half is zero in every variant seen
        // firstDataBlock and fptBlocks divide by the block size, so zero must stop here.
        if (blockSize_ == 0 || blockSize_ > 65536)
            corrupt("неверный размер блока");
        // Variants with a longer header (1024 bytes) start their data past it; the data pointers tell.
        headerSize_ = kFptHeader;
    } else {
        blockSize_ = kDbtBlock;
        headerSize_ = kDbtBlock;
    }
}

// Rounds up: a block size of 100 gives block 6, since block 5 would start at byte 500, inside the
// 512-byte header.
uint32_t MemoFile::firstDataBlock() const {
    return (headerSize_ + blockSize_ - 1) / blockSize_;
}

uint32_t MemoFile::nextFree() const {
    uint8_t h[4];
    if (readFile(file_, 0, h, 4) < 4)
        corrupt("заголовок обрезан");
    return kind_ == MemoKind::Fpt ? be32(h) : le32(h);
}

void MemoFile::setNextFree(uint32_t block) {
    uint8_t h[4];
    if (kind_ == MemoKind::Fpt)
        putBe32(h, block);
    else
        putLe32(h, block);
    writeFile(file_, 0, h, 4);
}

// Counts the eight bytes in front of the text: with 64-byte blocks, 56 bytes of text take one
// block and 57 take two.
uint32_t MemoFile::fptBlocks(uint64_t dataLength) const {
    return static_cast<uint32_t>((8 + dataLength + blockSize_ - 1) / blockSize_);
}

std::string MemoFile::read(uint32_t block, const TableCipher* cipher) const {
    // Zero is what write returns for an empty text, so it reads back as one.
    if (block == 0)
        return {};
    const uint64_t size = fileSize(file_);
    const uint64_t offset = uint64_t(block) * blockSize_;
    if (block < firstDataBlock())
        corrupt("указатель на заголовок (" + std::to_string(block) + ")");
    if (offset >= size)
        corrupt("указатель за концом файла (" + std::to_string(block) + ")");
    std::string out;
    if (kind_ == MemoKind::Fpt) {
        uint8_t h[8];
        if (readFile(file_, offset, h, 8) < 8)
            corrupt("указатель за концом файла (" + std::to_string(block) + ")");
        const uint32_t len = be32(h + 4);
        // Checked before the resize, so a damaged length is reported instead of asking for up to 4
        // GB.
        if (len > size - offset - 8)
            corrupt("длина мемо за концом файла (блок " + std::to_string(block) + ")");
        out.resize(len);
        readFile(file_, offset + 8, out.data(), len);
        if (cipher)
            cipher->apply(TableCipher::Memos, block, out.data(), out.size());
        return out;
    }
    if (cipher) {  // encrypted DBT data may hold 0x1A, so its length is stored in front of it
        uint8_t h[4];
        if (readFile(file_, offset, h, 4) < 4)
            corrupt("указатель за концом файла (" + std::to_string(block) + ")");
        const uint32_t len = le32(h);
        if (len > size - offset - 4)
            corrupt("длина мемо за концом файла (блок " + std::to_string(block) + ")");
        out.resize(len);
        readFile(file_, offset + 4, out.data(), len);
        cipher->apply(TableCipher::Memos, block, out.data(), out.size());
        return out;
    }
    // Plain DBT text has no stored length and runs to the first 0x1A: 5000 bytes are taken as 4096
    // and then 904. Reaching the end of the file before that byte is corruption.
    char chunk[4096];
    uint64_t pos = offset;
    for (;;) {
        const size_t n = readFile(file_, pos, chunk, sizeof chunk);
        if (n == 0)
            corrupt("мемо без конца (блок " + std::to_string(block) + ")");
        const void* end = std::memchr(chunk, 0x1A, n);
        if (end) {
            out.append(chunk, static_cast<size_t>(static_cast<const char*>(end) - chunk));
            break;
        }
        out.append(chunk, n);
        pos += n;
    }
    return out;
}

uint32_t MemoFile::write(uint32_t oldBlock, std::string_view data, const TableCipher* cipher) {
    if (data.empty())
        return 0;
    // Held until return, so that choosing the block, writing it and moving the next free number
    // are one step to others that take this lock; otherwise two writers could get the same block.
    MemoLock lock(file_);
    std::vector<char> buf;
    uint32_t blocks;
    if (kind_ == MemoKind::Fpt) {
        blocks = fptBlocks(data.size());
        buf.assign(size_t(blocks) * blockSize_, '\0');
        auto* h = reinterpret_cast<uint8_t*>(buf.data());
        putBe32(h, kFptTextType);
        putBe32(h + 4, static_cast<uint32_t>(data.size()));
        std::memcpy(buf.data() + 8, data.data(), data.size());
    } else {
        const size_t prefix = cipher ? 4 : 0;
        blocks = static_cast<uint32_t>((prefix + data.size() + 2 + blockSize_ - 1) / blockSize_);
        buf.assign(size_t(blocks) * blockSize_, '\0');
        if (cipher)
            putLe32(reinterpret_cast<uint8_t*>(buf.data()), static_cast<uint32_t>(data.size()));
        std::memcpy(buf.data() + prefix, data.data(), data.size());
        buf[prefix + data.size()] = 0x1A;
        buf[prefix + data.size() + 1] = 0x1A;
    }

    uint32_t block = 0;
    const uint64_t size = fileSize(file_);
    if (kind_ == MemoKind::Fpt && oldBlock >= firstDataBlock() &&
        uint64_t(oldBlock) * blockSize_ + 8 <= size) {
        uint8_t h[8];
        readFile(file_, uint64_t(oldBlock) * blockSize_, h, 8);
        // Room is judged from the length stored now: 100 bytes occupy two 64-byte blocks, so 120
        // fit in place, while 121 need a third and are appended. A memo shortened to one block
        // counts as one from then on.
        if (fptBlocks(be32(h + 4)) >= blocks)
            block = oldBlock;  // fits where it was
    }
    const bool append = block == 0;
    if (append) {
        block = nextFree();
        // The stored number may lag behind the file, and following it would overwrite data. With
        // 1000 bytes in 64-byte blocks end is 16, so a stored 12 becomes 16 and a stored 20
        // stands.
        const uint64_t end = (size + blockSize_ - 1) / blockSize_;
        if (block < firstDataBlock() || block < end)
            block = static_cast<uint32_t>(std::max<uint64_t>(end, firstDataBlock()));
    }
    // The cipher takes the block number, and read passes the one it is asked for, so this must
    // follow the choice of block. The length in front stays plain because read needs it first.
    if (cipher) {
        const size_t at = kind_ == MemoKind::Fpt ? 8 : 4;
        cipher->apply(TableCipher::Memos, block, buf.data() + at, data.size());
    }
    // In place, only the bytes of the new data are written, not the old allocation's tail.
    const size_t used = append ? buf.size() : 8 + data.size();
    writeFile(file_, uint64_t(block) * blockSize_, buf.data(), used);
    // Comes after the data: if the process stops in between, the number is merely behind, and the
    // next append starts past the end of the file instead.
    if (append)
        setNextFree(block + blocks);
    return block;
}

void MemoFile::zap() {
    std::vector<uint8_t> h(headerSize_, 0);
    const uint32_t first = firstDataBlock();
    if (kind_ == MemoKind::Fpt) {
        putBe32(h.data(), first);
        // The low half of the big-endian size that readHeader takes from bytes 4 to 7: 64 gives 0
        // and 0x40.
        h[6] = static_cast<uint8_t>(blockSize_ >> 8);
        h[7] = static_cast<uint8_t>(blockSize_);
    } else {
        putLe32(h.data(), first);
        putLe32(h.data() + 4, blockSize_);
    }
    // Header first: a crash after it leaves a memo file that is only too long.
    writeFile(file_, 0, h.data(), h.size());
    truncateFile(file_, h.size());
}

}  // namespace xbase
