// Putting new versions of files that belong together (a table, its memo file, its indexes) in place of
// the old ones, so that neither a crash nor a failed rename ever leaves a new file beside an old one under
// their names: every old file goes aside under a backup name first, then the new files take the names,
// and only then are the backups deleted; when a rename fails, everything moved is put back. Qt-free; the
// paths are real (already resolved) UTF-8 paths.
#pragma once

#include "platform/win/FileLock.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace win {

// One name of the set.
struct FileReplacement {
    std::string target;            // the name
    std::string fresh;             // the new file for it; empty or not there: none, the old file just goes
    std::string backup;            // where the old file waits until the new files have their names
    LockedFile* handle = nullptr;  // the new file's open handle, if any: it follows the file to its name
};

// Where a replacement stopped.
struct ReplaceFailure {
    size_t index = 0;          // the entry whose rename failed
    bool movingAside = false;  // at moving its old file aside; otherwise at giving its new file the name
    int errorNumber = 0;
    bool restored = true;  // false: an old file could not come back and is left under its backup name
};

// Replaces the set. Old files that exist go aside in the order given; new files that exist take their
// names in the reverse order; the backups are deleted once the new names are on disk. So the first entry
// (the file readers open, the table) is the first to leave and the last to arrive, and a crash at any
// step leaves under the names the old set, the new set, or a set still waiting for its first file: never
// a new table with an old memo file or an old table with a new one. On a failure, new files already
// placed give way to their old files (or are deleted where there was none), the old files come back in
// the reverse order, and the new files are deleted; nullopt means every file is in place.
std::optional<ReplaceFailure> replaceFiles(const std::vector<FileReplacement>& files);

// The single steps, for callers that keep old files aside while they do other work. moveAside deletes
// an older backup first and answers true also when there is no file at path; restoreAside puts the
// backup back over whatever took the name (true when there is no backup); dropAside deletes the backup.
bool moveAside(const std::string& path, const std::string& backup);
bool restoreAside(const std::string& backup, const std::string& path);
void dropAside(const std::string& backup);

// Called before every rename made by the calls above; an answer other than 0 makes that rename fail with
// that errno, as if the system had refused it. For tests that stop a replacement at each of its steps.
enum class ReplaceStep { MoveAside, Place, Restore };
using ReplaceHook = std::function<int(ReplaceStep step, const std::string& from, const std::string& to)>;
void setReplaceHook(ReplaceHook hook);

}  // namespace win
