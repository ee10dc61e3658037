/*
 * Carries out file and folder operations with direct POSIX calls. Most failures go through
 * throwFileError, which joins the step, the path and the error text into a FileError; clearFolder
 * and fileSystemOf answer through their return values instead. Since cleanup calls can overwrite
 * errno, it is copied or preserved before descriptors are closed. replaceFile takes no lock
 * itself, so a caller that reads, changes and rewrites a file has to hold a FolderLock from before
 * the read until after the replacement.
 */
#include "platform/win/FileOps.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

namespace win {

namespace {

// Leaves errno as it was, so cleanup does not hide the error that led to it. A negative descriptor
// is accepted and ignored.
void closeQuietly(int fd) {
    if (fd >= 0) {
        int saved = errno;
        ::close(fd);
        errno = saved;
    }
}

// One write may take only part of the data, so the loop moves on by what was accepted. On false,
// errno still holds the failed write's reason.
bool writeAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += n;
        size -= size_t(n);
    }
    return true;
}

std::string baseNameOf(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A name in folder that nobody else picks: the final file's name hidden behind a dot plus random digits.
std::string temporaryBeside(const std::string& path) {
    static thread_local std::mt19937_64 random{std::random_device{}()};
    std::string folder = folderOf(path);
    char digits[17];
    snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(random()));
    // "data/a.ini" gives "data/.a.ini.<16 hex digits>.tmp", and a bare "a.ini" stays bare. Staying
    // in the same folder matters because rename cannot cross file systems.
    return (folder == "." && path.find('/') == std::string::npos ? std::string() : folder + "/") + "." +
           baseNameOf(path) + "." + digits + ".tmp";
}


// The reasons a user meets are told in the program's words; the C library's texts are English.
const struct {
    int number;
    const char* text;
} kTexts[] = {
    {ENOENT, "Нет такого файла или папки"},
    {EACCES, "Нет доступа"},
    {EPERM, "Операция не разрешена"},
    {EEXIST, "Файл уже существует"},
    {ENOTDIR, "Это не папка"},
    {EISDIR, "Это папка"},
    {ENOTEMPTY, "Папка не пуста"},
    {ENOSPC, "Нет места на диске"},
    {EROFS, "Диск только для чтения"},
    {EBUSY, "Файл занят"},
    {EAGAIN, "Файл занят другим пользователем"},
    {EMFILE, "Открыто слишком много файлов"},
    {ENFILE, "Открыто слишком много файлов"},
    {ENAMETOOLONG, "Слишком длинное имя файла"},
    {EXDEV, "Файл на другом диске"},
    {EIO, "Ошибка ввода-вывода"},
    {EINVAL, "Недопустимый аргумент"},
    {ENOMEM, "Недостаточно памяти"},
    {ENOEXEC, "Файл не является программой"},
};

std::string cLibraryText(int errorNumber) {
    char buffer[256];
    // The returned pointer may or may not point into buffer; converting it to std::string copies
    // the text before buffer goes away.
    return ::strerror_r(errorNumber, buffer, sizeof buffer);
}

}  // namespace

std::string systemErrorText(int errorNumber) {
    for (const auto& t : kTexts)
        if (t.number == errorNumber)
            return t.text;
    return cLibraryText(errorNumber);
}

// Asks the C library for its text of each listed number on every call, so the search uses the
// wording the library gives at that moment.
QString ownErrorWords(QString text) {
    for (const auto& t : kTexts)
        text.replace(QString::fromLocal8Bit(cLibraryText(t.number)), QString::fromUtf8(t.text), Qt::CaseInsensitive);
    return text;
}

void throwFileError(const std::string& what, const std::string& path, int errorNumber) {
    throw FileError(what + ": " + path + ": " + systemErrorText(errorNumber), errorNumber);
}

// "/etc/x" gives "/etc", "/x" gives "/" and "x" gives ".", so the result can be opened as a folder
// in each case.
std::string folderOf(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return path.substr(0, slash);
}

std::optional<std::string> readFileIfExists(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT)
            return std::nullopt;
        throwFileError("open", path, errno);
    }
    std::string bytes;
    char buffer[65536];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            int e = errno;
            closeQuietly(fd);
            throwFileError("read", path, e);
        }
        if (n == 0)
            break;
        bytes.append(buffer, size_t(n));
    }
    closeQuietly(fd);
    return bytes;
}

void replaceFile(const std::string& path, std::string_view bytes) {
    std::string target = path;
    struct stat old {};
    bool existed = ::stat(path.c_str(), &old) == 0;
    if (existed) {
        // rename would replace a symbolic link itself, so the target becomes the resolved file,
        // and the temporary file is then made beside that one.
        char real[PATH_MAX];
        if (::realpath(path.c_str(), real))
            target = real;
    }
    std::string temp;
    int fd = -1;
    for (int attempt = 0; fd < 0; ++attempt) {
        temp = temporaryBeside(target);
        // O_EXCL refuses a name already taken, and the loop draws another. Other errors end it at
        // once, as does a clash once attempt is past 100.
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && (errno != EEXIST || attempt > 100))
            throwFileError("create", temp, errno);
    }
    // The mode given to open is cut by the umask, so an existing file's bits are set again
    // explicitly, before the rename makes the new file visible.
    bool ok =
        writeAll(fd, bytes.data(), bytes.size()) && (!existed || ::fchmod(fd, old.st_mode & 07777) == 0);
    int e = errno;
    // close can report a write error that was held back, so it has to succeed before the rename.
    // An earlier failure keeps its own errno.
    if (::close(fd) != 0 && ok) {
        ok = false;
        e = errno;
    }
    if (ok && ::rename(temp.c_str(), target.c_str()) != 0) {
        ok = false;
        e = errno;
    }
    if (!ok) {
        ::unlink(temp.c_str());
        throwFileError("write", target, e);
    }
}

// flock belongs to this particular open of the folder, so a second FolderLock on the same folder
// waits even within one process; nesting two in one thread would wait forever.
FolderLock::FolderLock(const std::string& folder) {
    fd_ = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd_ < 0)
        throwFileError("open folder", folder, errno);
    while (::flock(fd_, LOCK_EX) != 0) {
        if (errno != EINTR) {
            int e = errno;
            closeQuietly(fd_);
            // The destructor does not run when a constructor throws, so the descriptor is closed
            // here.
            fd_ = -1;
            throwFileError("lock folder", folder, e);
        }
    }
}

FolderLock::~FolderLock() {
    // Closing the descriptor lets the lock go; there is no separate unlock call.
    closeQuietly(fd_);
}

void copyFile(const std::string& source, const std::string& target, size_t blockSize) {
    int in = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        throwFileError("open", source, errno);
    struct stat from {
    }, to{};
    // Compares device and inode rather than the path text, so a hard link, a symbolic link or
    // another spelling of the source is recognised too.
    if (::fstat(in, &from) == 0 && ::stat(target.c_str(), &to) == 0 && from.st_dev == to.st_dev &&
        from.st_ino == to.st_ino) {
        // Truncating the target would destroy the source.
        closeQuietly(in);
        throwFileError("copy onto itself", target, EINVAL);
    }
    int out = ::open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (out < 0) {
        int e = errno;
        closeQuietly(in);
        throwFileError("create", target, e);
    }
    // A block size of 0 would make read return 0, which looks like end of file and would yield an
    // empty copy; one byte is the minimum.
    std::vector<char> buffer(blockSize > 0 ? blockSize : 1);
    const char* failed = nullptr;
    int e = 0;
    for (;;) {
        ssize_t n = ::read(in, buffer.data(), buffer.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            failed = "read";
            e = errno;
            break;
        }
        if (n == 0)
            break;
        if (!writeAll(out, buffer.data(), size_t(n))) {
            failed = "write";
            e = errno;
            break;
        }
    }
    closeQuietly(in);
    // The target's close counts as part of writing, but does not replace an earlier failure.
    if (::close(out) != 0 && !failed) {
        failed = "write";
        e = errno;
    }
    if (failed) {
        ::unlink(target.c_str());
        // The first letter tells "read" from "write", so the message names the file on which the
        // step failed.
        throwFileError(failed, failed[0] == 'r' ? source : target, e);
    }
}

namespace {

// Clears the folder open as dirFd (owned). Entries are looked at without following links.
bool clearAt(int dirFd, bool recursive, bool removeSubfolders) {
    // On success the stream takes over dirFd, and closedir closes it; only the failure branch
    // closes it by hand. dirFd stays usable for the *at calls until then.
    DIR* dir = ::fdopendir(dirFd);
    if (!dir) {
        closeQuietly(dirFd);
        return false;
    }
    // Names are collected before anything is deleted, so the folder does not change while readdir
    // walks it.
    std::vector<std::pair<std::string, bool>> entries;  // name, is a real folder
    while (dirent* entry = ::readdir(dir)) {
        std::string name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        struct stat st {};
        bool isFolder = ::fstatat(dirFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode);
        entries.emplace_back(std::move(name), isFolder);
    }
    bool all = true;
    for (const auto& [name, isFolder] : entries) {
        if (!isFolder) {
            // The deletion stands left of &&, so it is still attempted after an earlier entry has
            // failed.
            all = ::unlinkat(dirFd, name.c_str(), 0) == 0 && all;
            continue;
        }
        // Skipped sub-folders do not count as failures here. Files whose names begin with a dot
        // are deleted like the others.
        if (!recursive || name[0] == '.')
            continue;
        // O_NOFOLLOW makes the open fail if the entry has become a link since it was looked at.
        int sub = ::openat(dirFd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (sub < 0) {
            all = false;
            continue;
        }
        all = clearAt(sub, recursive, removeSubfolders) && all;
        // A sub-folder "a" holding ".keep/" is not empty after clearing, so its removal fails, "a"
        // stays and the answer is false.
        if (removeSubfolders)
            all = ::unlinkat(dirFd, name.c_str(), AT_REMOVEDIR) == 0 && all;
    }
    ::closedir(dir);
    return all;
}

}  // namespace

bool clearFolder(const std::string& folder, bool recursive, bool removeSubfolders) {
    // Without O_NOFOLLOW here, the starting folder itself may be given as a link; links are
    // refused only below it.
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT;
    return clearAt(fd, recursive, removeSubfolders);
}

std::optional<FileSystemState> fileSystemOf(const std::string& path) {
    struct statvfs fs {};
    if (::statvfs(path.c_str(), &fs) != 0)
        return std::nullopt;
    return FileSystemState{(fs.f_flag & ST_RDONLY) != 0};
}

}  // namespace win
