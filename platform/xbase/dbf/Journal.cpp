#include "platform/xbase/dbf/Journal.h"

#include "platform/xbase/dbf/DbfError.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <vector>

namespace xbase {

namespace {

// Old bytes are kept in stretches of this size around a change, so that the changes near it that follow
// (the next records of a document, the next pages of an index) need no flush of the journal of their own.
constexpr uint64_t kChunk = 32 * 1024;
constexpr char kMagic[8] = {'T', 'A', 'L', 'V', 'J', 'R', 'N', 'L'};
constexpr uint32_t kHeaderLength = 64;
constexpr uint32_t kVersion = 1;
constexpr char kPrefix[] = "JRNL";
constexpr char kSuffix[] = ".JNL";
constexpr char kTempSuffix[] = ".TMP";
// Byte-range locks on the journal file: the writer holds the first while it lives, whoever plays the
// journal back holds the second while it does.
constexpr off_t kWriterByte = 0;
constexpr off_t kPlayerByte = 1;

enum EntryType : uint8_t { kFileEntry = 1, kBytesEntry = 2 };

WriteProbe gProbe = nullptr;

void put32(std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out += static_cast<char>((v >> (8 * i)) & 0xFF);
}
void put64(std::string& out, uint64_t v) {
    for (int i = 0; i < 8; ++i)
        out += static_cast<char>((v >> (8 * i)) & 0xFF);
}
uint32_t get32(const char* p) {
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | static_cast<unsigned char>(p[i]);
    return v;
}
uint64_t get64(const char* p) {
    uint64_t v = 0;
    for (int i = 7; i >= 0; --i)
        v = (v << 8) | static_cast<unsigned char>(p[i]);
    return v;
}

// The checksum of an entry starts from the journal's own number, so bytes of an older journal that
// happen to lie past the end are never read as entries of this one. It is the CRC-32 of the number's
// eight bytes (least significant first) followed by the data; zlib's is some ten times faster than a
// table-driven one, and the journal keeps whole tables' old bytes.
uint32_t checksum(uint64_t nonce, const char* data, size_t n) {
    std::string seed;
    put64(seed, nonce);
    uLong crc = crc32(0L, reinterpret_cast<const Bytef*>(seed.data()), static_cast<uInt>(seed.size()));
    while (n > 0) {
        const uInt part = static_cast<uInt>(std::min<size_t>(n, 1u << 30));
        crc = crc32(crc, reinterpret_cast<const Bytef*>(data), part);
        data += part;
        n -= part;
    }
    return static_cast<uint32_t>(crc);
}

std::string header(uint64_t nonce, uint64_t length) {
    std::string h(kMagic, sizeof kMagic);
    put32(h, kHeaderLength);
    put32(h, kVersion);
    put64(h, nonce);
    put64(h, length);
    h.resize(kHeaderLength - 4, '\0');
    put32(h, checksum(0, h.data(), h.size()));
    return h;
}

void appendEntry(std::string& out, uint64_t nonce, EntryType type, const std::string& payload) {
    const size_t start = out.size();
    out += static_cast<char>(type);
    put32(out, static_cast<uint32_t>(payload.size()));
    out += payload;
    put32(out, checksum(nonce, out.data() + start, out.size() - start));
}

[[noreturn]] void failIo(const std::string& what, const std::string& path) {
    throw EngineError(kErrWrite, "Журнал записи \"" + path + "\": " + what + ": " + std::strerror(errno),
                      path);
}

void writeAll(int fd, uint64_t offset, const char* data, size_t n, const std::string& path) {
    probeWrite();
    size_t done = 0;
    while (done < n) {
        const ssize_t put = ::pwrite(fd, data + done, n - done, static_cast<off_t>(offset + done));
        if (put < 0) {
            if (errno == EINTR)
                continue;
            failIo("ошибка записи", path);
        }
        done += static_cast<size_t>(put);
    }
}

size_t readAll(int fd, uint64_t offset, char* data, size_t n) {
    size_t done = 0;
    while (done < n) {
        const ssize_t got = ::pread(fd, data + done, n - done, static_cast<off_t>(offset + done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        done += static_cast<size_t>(got);
    }
    return done;
}

bool lockByte(int fd, off_t byte, short type, bool wait) {
    struct flock fl {};
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    fl.l_start = byte;
    fl.l_len = 1;
    while (::fcntl(fd, wait ? F_OFD_SETLKW : F_OFD_SETLK, &fl) != 0) {
        if (errno != EINTR)
            return false;
    }
    return true;
}

void syncFolder(const std::string& dir) {
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

std::string folderOf(const std::string& path) {
    char real[PATH_MAX];
    std::string p = ::realpath(path.c_str(), real) ? std::string(real) : path;
    const size_t slash = p.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : p.substr(0, slash);
}

std::string nameOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool endsWith(const std::string& s, const char* suffix) {
    const size_t n = std::strlen(suffix);
    return s.size() >= n && s.compare(s.size() - n, n, suffix) == 0;
}

// What a journal holds: its files (number, name, old length) and the old bytes, in the order written.
struct Stretch {
    uint32_t file;
    uint64_t offset;
    std::string bytes;
};
struct JournalFileEntry {
    std::string name;
    uint64_t oldLength;
};
struct Contents {
    std::map<uint32_t, JournalFileEntry> files;
    std::vector<Stretch> stretches;
};

// False for a journal whose header does not hold: nothing was changed under it yet.
bool readContents(int fd, Contents& out) {
    struct stat st {};
    if (::fstat(fd, &st) != 0 || st.st_size < kHeaderLength)
        return false;
    std::string data(static_cast<size_t>(st.st_size), '\0');
    data.resize(readAll(fd, 0, data.data(), data.size()));
    if (data.size() < kHeaderLength || std::memcmp(data.data(), kMagic, sizeof kMagic) != 0 ||
        get32(data.data() + 8) != kHeaderLength ||
        get32(data.data() + kHeaderLength - 4) != checksum(0, data.data(), kHeaderLength - 4))
        return false;
    const uint64_t nonce = get64(data.data() + 16);
    const uint64_t length = std::min<uint64_t>(get64(data.data() + 24), data.size());
    uint64_t at = kHeaderLength;
    while (at + 9 <= length) {
        const char* p = data.data() + at;
        const uint32_t size = get32(p + 1);
        if (at + 9 + size > length || get32(p + 5 + size) != checksum(nonce, p, 5 + size))
            break;  // flushed no further: the changes after it were never made
        const char* payload = p + 5;
        if (p[0] == kFileEntry && size >= 12) {
            out.files[get32(payload)] = {std::string(payload + 12, size - 12), get64(payload + 4)};
        } else if (p[0] == kBytesEntry && size >= 12) {
            out.stretches.push_back(
                {get32(payload), get64(payload + 4), std::string(payload + 12, size - 12)});
        }
        at += 9 + size;
    }
    return true;
}

// Writes the old bytes back, cuts each file to its old length and flushes it. `fileFor` gives the
// descriptor of a file of the journal, -1 for one that no longer exists.
void playBack(const Contents& contents,
              const std::function<int(uint32_t, const JournalFileEntry&)>& fileFor) {
    std::map<uint32_t, int> fds;
    for (const auto& [id, entry] : contents.files)
        fds[id] = fileFor(id, entry);
    for (const Stretch& s : contents.stretches) {
        const auto it = fds.find(s.file);
        if (it == fds.end() || it->second < 0)
            continue;
        writeAll(it->second, s.offset, s.bytes.data(), s.bytes.size(), contents.files.at(s.file).name);
    }
    for (const auto& [id, fd] : fds) {
        if (fd < 0)
            continue;
        if (::ftruncate(fd, static_cast<off_t>(contents.files.at(id).oldLength)) != 0 || ::fdatasync(fd) != 0)
            failIo("ошибка восстановления", contents.files.at(id).name);
    }
}

// A journal of a writer that is gone, played back and removed under the player's lock.
void recoverOne(const std::string& dir, const std::string& path, int fd) {
    if (!lockByte(fd, kPlayerByte, F_WRLCK, false)) {
        // Another process plays it back: the tables are whole once it is done.
        lockByte(fd, kPlayerByte, F_RDLCK, true);
        return;
    }
    if (!lockByte(fd, kWriterByte, F_WRLCK, false))
        return;  // its writer is at work, and holds its files
    // Played back by someone else between our look at the folder and our lock: gone, or a new file.
    struct stat named {
    }, held{};
    if (::stat(path.c_str(), &named) != 0 || ::fstat(fd, &held) != 0 || named.st_ino != held.st_ino ||
        named.st_dev != held.st_dev)
        return;
    Contents contents;
    if (readContents(fd, contents)) {
        std::vector<int> opened;
        struct Close {
            std::vector<int>& fds;
            ~Close() {
                for (int f : fds)
                    ::close(f);
            }
        } close{opened};
        playBack(contents, [&](uint32_t, const JournalFileEntry& entry) {
            const std::string file = dir + "/" + entry.name;
            const int f = ::open(file.c_str(), O_RDWR | O_CLOEXEC);
            if (f < 0)
                return -1;
            opened.push_back(f);
            if (::flock(f, LOCK_EX | LOCK_NB) != 0)
                throw EngineError(kErrFileBusy, "Файл \"" + file + "\" занят другим пользователем", file);
            return f;
        });
    }
    ::unlink(path.c_str());
    syncFolder(dir);
}

}  // namespace

// ---------------------------------------------------------------------------------------------------
// The writer

struct Journal::State {
    struct Folder {
        std::string dir;
        std::string path;
        int fd = -1;
        uint64_t length = kHeaderLength;
        std::string pending;  // entries not yet written
    };
    struct File {
        uint32_t id;
        size_t folder;
        std::string name;
        int fd;  // a handle of the journal's own, holding no lock, for the old bytes and the flush
        uint64_t oldLength;
        std::set<uint64_t> chunks;  // of the old bytes kept
    };

    uint64_t nonce = 0;
    uint64_t serial = 0;
    std::vector<Folder> folders;
    std::map<std::pair<uint64_t, uint64_t>, File> files;
    // Files not journaled (shared ones) whose flush waits for the commit: a read handle each, opened
    // anew so that it holds none of the writer's locks or share mode.
    std::map<std::pair<uint64_t, uint64_t>, std::pair<int, std::string>> syncs;
    uint32_t nextId = 1;

    size_t folderFor(const std::string& dir);
    File& fileFor(int fd, const std::string& path);
    void keep(File& file, uint64_t from, uint64_t to);
    void flush(Folder& folder);
    void closeAll();
};

namespace {
Journal::State* gActive = nullptr;
uint64_t gSerials = 0;
}

size_t Journal::State::folderFor(const std::string& dir) {
    for (size_t i = 0; i < folders.size(); ++i)
        if (folders[i].dir == dir)
            return i;
    Folder f;
    f.dir = dir;
    std::string temp = dir + "/" + kPrefix + "XXXXXX" + kTempSuffix;
    f.fd = ::mkostemps(temp.data(), static_cast<int>(std::strlen(kTempSuffix)), O_CLOEXEC);
    if (f.fd < 0)
        failIo("не удалось создать журнал", temp);
    // Locked before it bears its name: a journal seen under its name whose lock is free is one whose
    // writer is gone.
    if (!lockByte(f.fd, kWriterByte, F_WRLCK, false)) {
        ::close(f.fd);
        ::unlink(temp.c_str());
        failIo("не удалось заблокировать журнал", temp);
    }
    const std::string h = header(nonce, kHeaderLength);
    try {
        writeAll(f.fd, 0, h.data(), h.size(), temp);
    } catch (...) {
        ::close(f.fd);
        ::unlink(temp.c_str());
        throw;
    }
    f.path = temp.substr(0, temp.size() - std::strlen(kTempSuffix)) + kSuffix;
    if (::rename(temp.c_str(), f.path.c_str()) != 0) {
        ::close(f.fd);
        ::unlink(temp.c_str());
        failIo("не удалось создать журнал", f.path);
    }
    syncFolder(dir);
    folders.push_back(std::move(f));
    return folders.size() - 1;
}

Journal::State::File& Journal::State::fileFor(int fd, const std::string& path) {
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        failIo("ошибка чтения", path);
    const std::pair<uint64_t, uint64_t> key{st.st_dev, st.st_ino};
    if (auto it = files.find(key); it != files.end())
        return it->second;
    const size_t folder = folderFor(folderOf(path));
    // A handle of its own, not a copy of the writer's: a copy would share the writer's locks and keep the
    // file held after the writer closes it, so that this process could not open it again before the end.
    const int held = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    if (held < 0)
        failIo("ошибка открытия", path);
    File f{nextId++, folder, nameOf(path), held, static_cast<uint64_t>(st.st_size), {}};
    std::string payload;
    put32(payload, f.id);
    put64(payload, f.oldLength);
    payload += f.name;
    appendEntry(folders[folder].pending, nonce, kFileEntry, payload);
    return files.emplace(key, std::move(f)).first->second;
}

void Journal::State::keep(File& file, uint64_t from, uint64_t to) {
    to = std::min(to, file.oldLength);
    Folder& folder = folders[file.folder];
    std::string payload;
    for (uint64_t c = from / kChunk; from < to && c <= (to - 1) / kChunk; ++c) {
        if (!file.chunks.insert(c).second)
            continue;
        const uint64_t start = c * kChunk;
        const uint64_t end = std::min(start + kChunk, file.oldLength);
        payload.clear();
        put32(payload, file.id);
        put64(payload, start);
        const size_t at = payload.size();
        payload.resize(at + (end - start));
        if (readAll(file.fd, start, payload.data() + at, end - start) != end - start)
            failIo("ошибка чтения", file.name);
        appendEntry(folder.pending, nonce, kBytesEntry, payload);
    }
    // A file's first entry goes out before its first change too, even one past its old end: the
    // rollback cuts the file back to the old length it holds.
    if (!folder.pending.empty())
        flush(folder);
}

void Journal::State::flush(Folder& folder) {
    // The entries, then the header that counts them, both on disk before the change they guard.
    writeAll(folder.fd, folder.length, folder.pending.data(), folder.pending.size(), folder.path);
    folder.length += folder.pending.size();
    folder.pending.clear();
    const std::string h = header(nonce, folder.length);
    writeAll(folder.fd, 0, h.data(), h.size(), folder.path);
    if (::fdatasync(folder.fd) != 0)
        failIo("ошибка записи", folder.path);
}

void Journal::State::closeAll() {
    for (auto& [key, f] : files)
        ::close(f.fd);
    files.clear();
    for (auto& [key, s] : syncs)
        ::close(s.first);
    syncs.clear();
    for (Folder& f : folders)
        if (f.fd >= 0)
            ::close(f.fd);
    folders.clear();
}

Journal::Journal() {
    if (gActive)
        throw EngineError(kErrBadArgument, "Журнал записи уже ведётся");
    state_ = std::make_unique<State>();
    std::random_device random;
    state_->nonce = (uint64_t(random()) << 32) | random();
    state_->serial = ++gSerials;
    gActive = state_.get();
}

Journal::~Journal() {
    if (!state_)
        return;
    try {
        rollBack();
    } catch (...) {
        // the journal stays on disk: the next open of a table plays it back
        finish();
    }
}

bool Journal::active() {
    return gActive != nullptr;
}

uint64_t Journal::serial() {
    return gActive ? gActive->serial : 0;
}

void Journal::finish() {
    if (gActive == state_.get())
        gActive = nullptr;
    if (state_)
        state_->closeAll();
    state_.reset();
}

void Journal::commit() {
    if (!state_)
        return;
    for (auto& [key, f] : state_->files)
        if (::fdatasync(f.fd) != 0)
            failIo("ошибка записи", f.name);
    for (auto& [key, s] : state_->syncs)
        if (::fdatasync(s.first) != 0)
            failIo("ошибка записи", s.second);
    for (State::Folder& f : state_->folders) {
        ::unlink(f.path.c_str());
        syncFolder(f.dir);
    }
    finish();
}

void Journal::rollBack() {
    if (!state_)
        return;
    gActive = nullptr;  // the old bytes go back unjournaled
    try {
        for (State::Folder& folder : state_->folders) {
            Contents contents;
            if (readContents(folder.fd, contents)) {
                playBack(contents, [&](uint32_t id, const JournalFileEntry&) {
                    for (const auto& [key, f] : state_->files)
                        if (f.id == id)
                            return f.fd;
                    return -1;
                });
            }
            ::unlink(folder.path.c_str());
            syncFolder(folder.dir);
        }
    } catch (...) {
        finish();  // what is not put back stays in the journal for the next open
        throw;
    }
    finish();
}

bool Journal::syncAtCommit(int fd, const std::string& path) {
    if (!gActive)
        return false;
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        failIo("ошибка записи", path);
    const std::pair<uint64_t, uint64_t> key{st.st_dev, st.st_ino};
    if (gActive->files.count(key) || gActive->syncs.count(key))
        return true;
    const int held = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (held < 0)
        failIo("ошибка открытия", path);
    gActive->syncs.emplace(key, std::make_pair(held, path));
    return true;
}

void Journal::beforeWrite(int fd, const std::string& path, bool exclusive, uint64_t offset, uint64_t length) {
    if (!gActive || !exclusive || length == 0)
        return;
    State::File& f = gActive->fileFor(fd, path);
    gActive->keep(f, offset, offset + length);
}

void Journal::beforeTruncate(int fd, const std::string& path, bool exclusive, uint64_t size) {
    if (!gActive || !exclusive)
        return;
    State::File& f = gActive->fileFor(fd, path);
    gActive->keep(f, size, f.oldLength);
}

// ---------------------------------------------------------------------------------------------------
// Recovery

void recoverJournals(const std::string& tablePath) {
    const std::string dir = folderOf(tablePath);
    DIR* d = ::opendir(dir.c_str());
    if (!d)
        return;
    std::vector<std::string> names;
    while (const dirent* e = ::readdir(d)) {
        const std::string name = e->d_name;
        if (name.compare(0, std::strlen(kPrefix), kPrefix) == 0 &&
            (endsWith(name, kSuffix) || endsWith(name, kTempSuffix)))
            names.push_back(name);
    }
    ::closedir(d);
    for (const std::string& name : names) {
        const std::string path = dir + "/" + name;
        const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct Close {
            int fd;
            ~Close() { ::close(fd); }
        } close{fd};
        if (endsWith(name, kTempSuffix)) {
            // One that never got its name changed nothing; it is left only by a writer that is gone.
            if (lockByte(fd, kWriterByte, F_WRLCK, false))
                ::unlink(path.c_str());
            continue;
        }
        recoverOne(dir, path, fd);
    }
}

void setWriteProbe(WriteProbe probe) {
    gProbe = probe;
}

void probeWrite() {
    if (gProbe)
        gProbe();
}

}  // namespace xbase
