/*
 * Does file and folder work on stored names, which real and realQ turn into system paths. Failures
 * come back in different ways: CopyFileBlocks answers -1, DeleteDirectory throws, and the Check
 * functions repeat their test as long as the user picks Retry. Whether a folder takes writes is
 * found by trial, creating and removing a randomly named file.
 */
#include "core/text/FileRoutines.h"

#include "core/text/PathText.h"
#include "core/text/ResourceText.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Questions.h"
#include "platform/win/FileLock.h"
#include "platform/win/FileMask.h"
#include "platform/win/FileOps.h"
#include "platform/win/PathResolver.h"
#include "platform/win/TempFiles.h"

#include <QDir>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <random>

namespace {

std::string real(const QString& stored) {
    return win::resolvePath(stored.toStdString());
}

QString realQ(const QString& stored) {
    return QString::fromStdString(real(stored));
}

// Retry or Cancel on the error box of the given title and line resources: true for Retry.
bool askRetry(int titleId, int lineId) {
    return rtl::ask(rtl::DlgKind::Error, ResourceText(titleId), ResourceText(lineId),
                    rtl::mbRetry | rtl::mbCancel, rtl::mrRetry) == rtl::mrRetry;
}

// "C", "c:" or "C:\" stand for the drive's root; anything else is a folder of its own.
QString driveRoot(const QString& drive) {
    QString d = TrimSpaces(drive);
    // "c" and "c:" both become "C:\"; a longer text such as "C:\Data" is kept as typed.
    if (d.size() == 1 && d[0].isLetter())
        return d.toUpper() + QStringLiteral(":\\");
    if (d.size() == 2 && d[1] == u':')
        return d.toUpper() + u'\\';
    return d;
}

// The nearest existing folder on the way to path (path itself when it exists).
std::string nearestExisting(std::string path) {
    struct stat st {};
    while (::stat(path.c_str(), &st) != 0) {
        std::string parent = win::folderOf(path);
        // A folder that is its own parent is the top, so the climb ends there even when nothing on
        // the way exists.
        if (parent == path)
            break;
        path = parent;
    }
    return path;
}

bool driveValid(const QString& drive) {
    std::string path = real(driveRoot(drive));
    if (path.empty() || win::isUnreachablePath(path))
        return false;
    // Asking the nearest existing folder lets a folder not yet created pass, as long as its file
    // system is there; diskReady wants the folder itself.
    return win::fileSystemOf(nearestExisting(path)).has_value();
}

bool diskReady(const QString& drive) {
    std::string path = real(driveRoot(drive));
    if (path.empty() || win::isUnreachablePath(path))
        return false;
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && win::fileSystemOf(path).has_value();
}

// 0 when the probe could be created, opened exclusively and deleted; otherwise the errno of the step
// that failed.
int probeFolder(const QString& folder) {
    std::string probe = real(RandomFileNameIn(folder));
    int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0)
        return errno;
    ::close(fd);
    try {
        win::LockedFile::open(probe, win::ShareMode::Exclusive).close();
    } catch (const win::FileError& e) {
        ::unlink(probe.c_str());
        // An error without a number becomes EIO, since 0 would read as success.
        return e.errorNumber() ? e.errorNumber() : EIO;
    }
    return ::unlink(probe.c_str()) == 0 ? 0 : errno;
}

bool dirWritable(const QString& folder) {
    int error = probeFolder(folder);
    if (error == 0)
        return true;
    // A missing folder makes creating the probe fail with ENOENT; the answer then rests on whether
    // the folder can be created.
    if (error == ENOENT) {
        QString path = realQ(folder);
        return !win::isUnreachablePath(path.toStdString()) && QDir().mkpath(path) && QFileInfo(path).isDir();
    }
    // Access refused, a read-only file system, or any other failure.
    return false;
}

}  // namespace

QString NewTempFileName() {
    return win::createTempFile(win::tempFolder(), QStringLiteral("~FR"));
}

QString RandomFileNameIn(const QString& folder) {
    static std::mt19937 random{std::random_device{}()};
    std::uniform_int_distribution<int> below(0, 65534);
    for (;;) {
        // Each number fills four digits with leading zeros: 255 and 4096 give "00FF1000". Only the
        // digits are upper-cased; the folder keeps its case.
        QString name = AddBackslash(folder) + QStringLiteral("%1%2")
                                                  .arg(below(random), 4, 16, QChar(u'0'))
                                                  .arg(below(random), 4, 16, QChar(u'0'))
                                                  .toUpper();
        struct stat st {};
        // lstat also finds a dangling link, so its name is not reused. Any failure ends the loop,
        // including a missing folder, which probeFolder then meets when it creates the file.
        if (::lstat(real(name).c_str(), &st) != 0)
            return name;
    }
}

int64_t FileSizeOf(const QString& path) {
    QString resolved = realQ(path);
    QFileInfo info(resolved);
    for (const win::FolderEntry& e : win::matchingEntries(info.path(), info.fileName())) {
        // A folder can match the mask too; the first plain file decides the size.
        if (e.isFolder)
            continue;
        QFileInfo file(info.path() + u'/' + e.name);
        if (file.isFile())
            return file.size();
    }
    return 0;
}

int CopyFileBlocks(const QString& dest, const QString& source) {
    try {
        win::copyFile(real(source), real(dest), 1024);
        return 0;
    } catch (const win::FileError&) {
        return -1;
    }
}

void ClearDirectory(const QString& folder, bool recursive, bool removeSubfolders) {
    win::clearFolder(real(folder), recursive, removeSubfolders);
}

void DeleteDirectory(const QString& folder, bool recursive) {
    std::string path = real(folder);
    // With a trailing slash lstat would follow a link to its folder, and the folder's contents
    // would be cleared instead of the link removed. The size test keeps "/" whole.
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0)
        return;
    if (S_ISLNK(st.st_mode)) {
        if (::unlink(path.c_str()) != 0)
            throw rtl::Exception(QStringLiteral("Ошибка удаления каталога ") + folder);
        return;
    }
    // Neither link nor folder, so a plain file of that name is left alone.
    if (!S_ISDIR(st.st_mode))
        return;
    win::clearFolder(path, recursive, true);
    // rmdir takes only an empty folder, so without recursive a remaining sub-folder ends in the
    // exception, after the files have been cleared.
    if (::rmdir(path.c_str()) != 0)
        throw rtl::Exception(QStringLiteral("Ошибка удаления каталога ") + folder);
}

bool CheckDriveValid(const QString& drive, bool ask) {
    // Without ask the first failed test is the answer; with it each Retry tests afresh, so a drive
    // mounted meanwhile passes.
    while (!driveValid(drive)) {
        if (!ask || !askRetry(resDriveInvalidTitle, resDriveInvalidLine))
            return false;
    }
    return true;
}

bool CheckDiskReady(const QString& drive, bool ask) {
    while (!diskReady(drive)) {
        if (!ask || !askRetry(resDiskNotReadyTitle, resDiskNotReadyLine))
            return false;
    }
    return true;
}

bool CheckDirWritable(const QString& folder, bool ask) {
    while (!dirWritable(folder)) {
        if (!ask || !askRetry(resWriteProtectedTitle, resWriteProtectedLine))
            return false;
    }
    return true;
}
