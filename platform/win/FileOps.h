// The file operations the layers above share, on real (already resolved) UTF-8 paths: whole-file read,
// replacement through a temporary file and a rename, a lock that serialises read-change-write of the
// files of one folder between programs, a copy that leaves no partial target, and folder clearing that
// never follows a symbolic link out of the folder. Every descriptor is opened close-on-exec, so a started
// program inherits none. Failures throw FileError (FileLock.h) with the errno and its system text.
#pragma once

#include "platform/win/FileLock.h"

#include <QString>

#include <optional>
#include <string>
#include <string_view>

namespace win {

// The text of an errno value: the common reasons in the program's own words, the others as the system
// gives them.
std::string systemErrorText(int errorNumber);
// A message of Qt or the C library (QFile::errorString(), a loader's text) with each of those common
// reasons it holds put in the program's words.
QString ownErrorWords(QString text);
// Throws FileError: what + ": " + path + ": " + the system text.
[[noreturn]] void throwFileError(const std::string& what, const std::string& path, int errorNumber);

// The file's bytes; nullopt when it does not exist. Other failures throw.
std::optional<std::string> readFileIfExists(const std::string& path);

// Writes bytes to a temporary file beside path and renames it over path: readers see the old file or the
// new one, never a part. A file that existed keeps its permission bits; a symbolic link is followed, so
// the file it names is the one replaced.
void replaceFile(const std::string& path, std::string_view bytes);

// Held while a program reads, changes and writes back a file of the folder: other programs doing the
// same in that folder wait. A whole-folder flock(), so it needs no lock file of its own.
class FolderLock {
  public:
    explicit FolderLock(const std::string& folder);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

  private:
    int fd_ = -1;
};

// The folder part of a path ("." for a bare name).
std::string folderOf(const std::string& path);

// Copies source to target in blocks of blockSize bytes, creating or truncating target. On any failure
// the partial target is deleted and FileError is thrown.
void copyFile(const std::string& source, const std::string& target, size_t blockSize = 65536);

// Deletes the files of folder and, when recursive, clears its sub-folders whose names do not begin with
// "." the same way, removing them when removeSubfolders is set (one that cannot be removed stays). A
// symbolic link is deleted as a link and never entered. Nothing when folder does not exist. Errors on
// single entries are passed over; answers false when any entry could not be deleted.
bool clearFolder(const std::string& folder, bool recursive, bool removeSubfolders);

// The mounted file system that holds an existing path; nullopt when the path does not exist or its file
// system does not answer.
struct FileSystemState {
    bool readOnly = false;
};
std::optional<FileSystemState> fileSystemOf(const std::string& path);

}  // namespace win
