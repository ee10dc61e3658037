#include "platform/win/ReplaceFiles.h"

#include "platform/win/FileOps.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <set>

namespace win {

namespace {

ReplaceHook& replaceHook() {
    static ReplaceHook hook;
    return hook;
}

bool exists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

// A folder under a file's name is in the way, not an old file: moving it aside would let the new file
// take the name of whatever the folder was for.
bool isFolder(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// 0, or the errno the rename failed with.
int renameFile(ReplaceStep step, const std::string& from, const std::string& to,
               LockedFile* handle = nullptr) {
    if (const ReplaceHook& hook = replaceHook())
        if (const int refused = hook(step, from, to))
            return refused;
    if (!handle)
        return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
    try {
        handle->rename(to);
        return 0;
    } catch (const FileError& e) {
        return e.errorNumber();
    }
}

// The new names reach the disk before the backups are deleted: a power cut in between may then leave
// a backup too many, never an old name in place of a new one whose old file is gone.
void syncFolders(const std::vector<FileReplacement>& files) {
    std::set<std::string> folders;
    for (const FileReplacement& f : files)
        folders.insert(folderOf(f.target));
    for (const std::string& folder : folders) {
        const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd >= 0) {
            ::fsync(fd);  // a file system that cannot sync a folder keeps its own order
            ::close(fd);
        }
    }
}

}  // namespace

void setReplaceHook(ReplaceHook hook) {
    replaceHook() = std::move(hook);
}

bool moveAside(const std::string& path, const std::string& backup) {
    if (!exists(path))
        return true;
    if (isFolder(path))
        return false;
    ::unlink(backup.c_str());  // an older backup; a folder in the way stays and makes the rename fail
    return renameFile(ReplaceStep::MoveAside, path, backup) == 0;
}

bool restoreAside(const std::string& backup, const std::string& path) {
    if (!exists(backup))
        return true;
    return renameFile(ReplaceStep::Restore, backup, path) == 0;
}

void dropAside(const std::string& backup) {
    ::unlink(backup.c_str());
}

std::optional<ReplaceFailure> replaceFiles(const std::vector<FileReplacement>& files) {
    const size_t n = files.size();
    std::vector<bool> aside(n, false), placed(n, false);
    std::optional<ReplaceFailure> failure;
    for (size_t i = 0; i < n && !failure; ++i) {
        const FileReplacement& f = files[i];
        if (!exists(f.target))
            continue;
        if (isFolder(f.target)) {
            failure = ReplaceFailure{i, true, EISDIR};
            break;
        }
        ::unlink(f.backup.c_str());
        if (const int e = renameFile(ReplaceStep::MoveAside, f.target, f.backup))
            failure = ReplaceFailure{i, true, e};
        else
            aside[i] = true;
    }
    for (size_t i = n; i-- > 0 && !failure;) {
        const FileReplacement& f = files[i];
        if (f.fresh.empty() || !exists(f.fresh))
            continue;
        if (const int e = renameFile(ReplaceStep::Place, f.fresh, f.target, f.handle))
            failure = ReplaceFailure{i, false, e};
        else
            placed[i] = true;
    }
    if (!failure) {
        syncFolders(files);
        for (size_t i = 0; i < n; ++i)
            if (aside[i])
                dropAside(files[i].backup);
        return std::nullopt;
    }
    // The first file was not placed (it is placed last), so its name is free or holds its old file; it
    // comes back last, when every other name holds its old file again.
    for (size_t i = n; i-- > 0;) {
        const FileReplacement& f = files[i];
        if (aside[i]) {
            if (renameFile(ReplaceStep::Restore, f.backup, f.target) != 0) {
                failure->restored = false;
                if (placed[i])  // a name left empty rather than a new file beside the old first one
                    ::unlink(f.target.c_str());
            }
        } else if (placed[i]) {
            ::unlink(f.target.c_str());
        }
        if (!placed[i] && !f.fresh.empty())
            ::unlink(f.fresh.c_str());
    }
    return failure;
}

}  // namespace win
