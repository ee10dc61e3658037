// Files opened with a share mode, and byte-range locks on them, as Windows programs on a network folder
// expect them. A share mode is a whole-file flock() taken without waiting: exclusive opens refuse every
// other opener and are refused while anyone holds the file; shared and read-only opens admit each other.
// Byte-range locks are open-file-description locks (F_OFD_SETLK), so they are held per open file, not
// per process: two opens of one file inside one program see each other's locks as two programs do.
// Locks past the end of the file are legal and are what the table lock schemes use. Qt-free.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace win {

enum class ShareMode {
    Shared,     // read and write, others may open shared or read-only
    ReadOnly,   // read only, others may open shared or read-only
    Exclusive,  // read and write, nobody else may open
};

// The operating system refused a call; `errorNumber()` is its errno.
class FileError : public std::runtime_error {
  public:
    FileError(const std::string& what, int errorNumber)
        : std::runtime_error(what), errorNumber_(errorNumber) {}
    int errorNumber() const { return errorNumber_; }

  private:
    int errorNumber_;
};

// Another opener holds the file in a mode that excludes ours (a sharing violation).
class FileBusyError : public FileError {
  public:
    using FileError::FileError;
};

class LockedFile {
  public:
    LockedFile() = default;
    LockedFile(LockedFile&& other) noexcept;
    LockedFile& operator=(LockedFile&& other) noexcept;
    LockedFile(const LockedFile&) = delete;
    LockedFile& operator=(const LockedFile&) = delete;
    ~LockedFile();

    // Opens an existing file. Throws FileBusyError when the share mode is refused, FileError otherwise.
    static LockedFile open(const std::string& path, ShareMode mode);
    // Creates the file (truncating one that exists) and holds it exclusively.
    static LockedFile create(const std::string& path);
    // Takes the share mode on a descriptor opened elsewhere (owned from now on).
    static LockedFile adopt(int fd, ShareMode mode, const std::string& path);

    bool isOpen() const { return fd_ >= 0; }
    int fd() const { return fd_; }
    ShareMode mode() const { return mode_; }
    const std::string& path() const { return path_; }
    void close();
    // Renames the file this handle holds; the handle, its share mode and its locks go with it.
    void rename(const std::string& newPath);

    // Byte-range locks. tryLock does not wait and answers false when another open file holds a
    // conflicting lock; lockWait waits for it. A shared lock needs a readable file, an exclusive one a
    // writable file. Throws FileError on any other failure.
    bool tryLock(uint64_t offset, uint64_t length, bool exclusive = true);
    void lockWait(uint64_t offset, uint64_t length, bool exclusive = true);
    void unlock(uint64_t offset, uint64_t length);

    // Whole-buffer positioned I/O; short reads at the end of the file return what was there.
    size_t readAt(uint64_t offset, void* buffer, size_t size) const;
    void writeAt(uint64_t offset, const void* data, size_t size);
    uint64_t size() const;
    void truncate(uint64_t size);
    void sync();

  private:
    LockedFile(int fd, ShareMode mode, std::string path) : fd_(fd), mode_(mode), path_(std::move(path)) {}
    bool setLock(uint64_t offset, uint64_t length, short type, bool wait);
    [[noreturn]] void fail(const char* what) const;

    int fd_ = -1;
    ShareMode mode_ = ShareMode::Shared;
    std::string path_;
};

}  // namespace win
