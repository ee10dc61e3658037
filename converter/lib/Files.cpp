/*
 * Works with Windows-style names in CP866 on a POSIX file system: it deletes, copies, moves, lists
 * and finds files, takes paths apart, and registers these routines as functions for the texts. For
 * file access, a name goes through nameFromText to UTF-8 and through win::resolvePath to a real
 * path; names found on disk return through nameToText. The functions that only cut a path work on
 * the CP866 bytes directly. Deleting with retries and moving also need the Library, for its clock,
 * file layer and fatal exit. A move that fails without `soft` ends the run, while many of the
 * other routines answer -1, 0, false or an empty text.
 */
#include "converter/lib/Files.h"
#include "converter/lib/Dict.h"
#include "converter/lib/Texts.h"
#include "converter/lib/Strings.h"

#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <filesystem>

#include "converter/runtime/Args.h"
#include "converter/runtime/ErrorObject.h"
#include "platform/win/CodePage.h"
#include "platform/win/FileLock.h"
#include "platform/win/FileMask.h"
#include "platform/win/FileOps.h"
#include "platform/win/PathResolver.h"
#include "platform/win/ReplaceFiles.h"
#include "platform/win/TempFiles.h"
#include "platform/xbase/dbf/Dates.h"

namespace converter {
namespace {

using xbase::FunctionCall;
using xbase::Value;

namespace fs = std::filesystem;

bool isSeparator(char c) {
    return c == '\\' || c == '/';
}

// A drive colon also ends the folder part, so the name in "C:a.txt" starts at 2. For a path ending
// in a separator the result equals its length, which makes the name empty.
size_t nameStart(const std::string& path) {
    const size_t p = path.find_last_of("\\/:");
    return p == std::string::npos ? 0 : p + 1;
}

// Without the slash "C:\A\x.txt" gives "C:\A", but a lone "\" is kept, since dropping it would
// turn the root into no folder at all.
std::string folderPart(const std::string& path, bool withSlash) {
    const size_t at = nameStart(path);
    std::string f = path.substr(0, at);
    if (!withSlash && !f.empty() && isSeparator(f.back()) && f.size() > 1)
        f.pop_back();
    return f;
}

// Cuts at the last dot: "a.b.txt" gives "a.b". Callers pass a bare name, because a dot in a folder
// name would otherwise be taken for the extension's.
std::string stemOf(const std::string& name) {
    const size_t dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

// "a" and "a." both give an empty extension, so callers that rebuild a name add the dot only when
// there is something after it.
std::string extOf(const std::string& name) {
    const size_t dot = name.rfind('.');
    return dot == std::string::npos ? std::string() : name.substr(dot + 1);
}

// Follows links, and answers -1 when the file cannot be examined, which sets failure apart from an
// empty file.
off_t sizeOf(const std::string& real) {
    struct stat st{};
    return ::stat(real.c_str(), &st) == 0 ? st.st_size : -1;
}

dev_t deviceOf(const std::string& real) {
    struct stat st{};
    return ::stat(real.c_str(), &st) == 0 ? st.st_dev : 0;
}

// The target name of a mask: "*" as the name or the extension part stands for the source's.
std::string targetName(const std::string& source, const std::string& target) {
    const std::string name = namePart(target);
    if (name.find('*') == std::string::npos)
        return target;
    // Each part is replaced only when it is exactly "*": source "R1.TXT" with target
    // "D:\OUT\*.BAK" gives "D:\OUT\R1.BAK", and "*.*" keeps the whole name. A "*" among other
    // characters stays as it is, and "*" alone drops the extension.
    const std::string src = namePart(source);
    const std::string stem = stemOf(name) == "*" ? stemOf(src) : stemOf(name);
    const std::string ext = extOf(name) == "*" ? extOf(src) : extOf(name);
    return folderPart(target, true) + stem + (ext.empty() ? "" : "." + ext);
}

// Does not return, because Library::fatal throws RunEnd. The record holds the bare name and the
// two folders, and osCode 0 leaves the system code out of the log.
[[noreturn]] void moveFailed(Library& lib, const std::string& source, const std::string& target, int osCode,
                             const char* what = "Неудача при копировании результатов из рабочего каталога") {
    ErrorObject e;
    e.description = oemText(what);
    e.fileName = namePart(source);
    e.operation = oemText(folderPart(source, false) + " => " + folderPart(target, false));
    e.osCode = osCode;
    lib.fatal(e, 2);
}

// Private to moveFile: thrown by its `fail` and caught at its end, so callers never see it.
struct SoftFailure {};

// J_DIRECTORY(mask, [attributes]): a list of {name, size, date, time, attributes} per matching entry,
// sorted by name; folders only with "D" among the attributes asked, hidden (dot) files only with "H".
Value directory(const std::string& mask, const std::string& wanted) {
    const std::string real = win::resolvePath(mask);
    const size_t cut = real.find_last_of('/');
    // A mask without a folder is looked up in the current one; "./" also lets the stat call below
    // simply put folder and name together.
    const std::string folder = cut == std::string::npos ? std::string("./") : real.substr(0, cut + 1);
    const std::string pattern = cut == std::string::npos ? real : real.substr(cut + 1);
    const std::string asked = upperAscii(wanted);
    Value list;
    list.setArray(std::make_shared<xbase::ArrayData>());
    for (const win::FolderEntry& entry :
         win::matchingEntries(QString::fromStdString(folder), QString::fromStdString(pattern.empty() ? "*" : pattern))) {
        const std::string name = entry.name.toStdString();
        // "." and ".." are not counted as hidden, so for them only the "D" test applies.
        const bool hidden = name.size() > 1 && name[0] == '.' && name != "..";
        if ((entry.isFolder && asked.find('D') == std::string::npos) || (hidden && asked.find('H') == std::string::npos))
            continue;
        struct stat st{};
        // An entry deleted since the listing, or a link pointing nowhere, is left out of the
        // result.
        if (::stat((folder + name).c_str(), &st) != 0)
            continue;
        std::tm local{};
        ::localtime_r(&st.st_mtime, &local);
        char time[16];
        std::snprintf(time, sizeof time, "%02d:%02d:%02d", local.tm_hour, local.tm_min, local.tm_sec);
        std::string attributes = entry.isFolder ? "D" : "A";
        if (hidden)
            attributes += 'H';
        // "R" reflects the owner's write permission alone. The letters add up in a fixed order, so
        // a hidden read-only file gives "AHR".
        if ((st.st_mode & S_IWUSR) == 0)
            attributes += 'R';
        Value row;
        row.setArray(std::make_shared<xbase::ArrayData>());
        // tm_year counts from 1900 and tm_mon from 0: March 2021 is held as 121 and 2. A folder's
        // size is given as 0.
        row.array->items = {Value::character(nameToText(name)), Value::numeric(static_cast<double>(entry.isFolder ? 0 : st.st_size)),
                            Value::date(xbase::julianFromYmd({local.tm_year + 1900, local.tm_mon + 1, local.tm_mday})),
                            Value::character(time), Value::character(attributes)};
        list.array->items.push_back(row);
    }
    return list;
}

// FULLNAME: the absolute real path of the file where it is found, as given (through the path resolver),
// else in a folder of the PATH variable; an empty text when it is nowhere.
std::string fullName(const std::string& file) {
    std::error_code ec;
    const std::string real = win::resolvePath(file);
    if (fileExists(real))
        return fs::absolute(real, ec).lexically_normal().string();
    // Only a bare name is searched along PATH; one with a folder has already been tried at its own
    // place.
    if (real.find('/') != std::string::npos)
        return std::string();
    const char* path = std::getenv("PATH");
    for (const std::string& folder : splitText(path ? path : "", ":")) {
        // An empty PATH item would make the candidate "/name" and so search the root folder.
        if (folder.empty())
            continue;
        const std::string candidate = folder + "/" + real;
        if (fileExists(candidate))
            return fs::absolute(candidate, ec).lexically_normal().string();
    }
    return std::string();
}

}  // namespace

std::string namePart(const std::string& path) {
    return path.substr(nameStart(path));
}

std::string nameFromText(const std::string& oem) {
    return win::toUtf8(oem, win::CodePage::Cp866);
}

std::string nameToText(const std::string& utf8) {
    return oemText(utf8);
}

// lstat looks at the link itself, so a link whose target is gone still exists here, and erfErase
// can remove it.
bool fileExists(const std::string& real) {
    struct stat st{};
    return ::lstat(real.c_str(), &st) == 0;
}

int erfErase(Library& lib, const std::string& file, double seconds) {
    const std::string real = win::resolvePath(file);
    if (!fileExists(real))
        return 0;
    const double start = lib.clock().seconds();
    // The time is checked after each attempt, so even with 0 seconds the deletion is tried once.
    // With 1 second the attempts come at about 0, 0.5 and 1.0. The second fileExists covers a file
    // that something else removed in the meantime.
    for (;;) {
        if (::unlink(real.c_str()) == 0 || !fileExists(real))
            return 0;
        ::chmod(real.c_str(), 0644);
        if (lib.clock().seconds() - start >= seconds)
            return -1;
        lib.clock().sleep(0.5);
    }
}

bool moveFile(Library& lib, const std::string& source, const std::string& target, bool move, bool soft) {
    // The mask is filled in from the stored source name before resolving, so the messages below
    // show the final target too.
    const std::string to = targetName(source, target);
    const std::string realSource = win::resolvePath(source);
    const std::string realTarget = win::resolvePath(to);
    try {
        // Never actually returns: it throws SoftFailure or, through moveFailed, RunEnd. The bool
        // result only lets the steps below write `return fail(...)`.
        const auto fail = [&](int osCode, const char* what) -> bool {
            if (soft)
                throw SoftFailure{};
            moveFailed(lib, source, to, osCode, what);
        };
        if (!fileExists(realSource))
            return fail(kOsFileNotFound, "Неудача при копировании результатов из рабочего каталога");
        const std::string folder = win::folderOf(realTarget);
        // A plain copy never takes this branch, since a rename would remove the source. The
        // target's folder is examined rather than the target, which may not exist yet.
        if (move && deviceOf(folder) == deviceOf(realSource)) {
            // One file system: the rename replaces the target whole or not at all.
            if (::rename(realSource.c_str(), realTarget.c_str()) != 0)
                return fail(errno, "Неудача при копировании результатов из рабочего каталога");
            return true;
        }
        // Across file systems the copy goes beside the target first and replaces it only when whole.
        std::string fresh;
        try {
            fresh = win::createTempFile(QString::fromStdString(folder), QStringLiteral("MOV")).toStdString();
            lib.files().copy(realSource, fresh);
        } catch (const win::FileError& e) {
            // `fresh` is still empty when creating the temporary file was itself what failed; then
            // there is nothing to remove.
            if (!fresh.empty())
                ::unlink(fresh.c_str());
            return fail(e.errorNumber(), "Неудача при копировании результатов из рабочего каталога");
        }
        // A copy of a different length is thrown away before the target is touched. No system call
        // failed here, hence the code 0.
        if (sizeOf(fresh) != sizeOf(realSource)) {
            ::unlink(fresh.c_str());
            return fail(0, "Неудача при копировании результатов из рабочего каталога");
        }
        const win::FileReplacement r{realTarget, fresh, realTarget + ".MOVEBAK", nullptr};
        // A result that tests true describes the failure; the temporary copy is then removed and
        // the system's error number is passed on.
        if (const auto failed = win::replaceFiles({r})) {
            ::unlink(fresh.c_str());
            return fail(failed->errorNumber, "Не могу удалить файл");
        }
        // By this point the target is already the new file. If the source cannot be deleted, both
        // files remain and the move is still reported as failed.
        if (move && ::unlink(realSource.c_str()) != 0)
            return fail(errno, "Не могу удалить файл");
        return true;
    } catch (const SoftFailure&) {
        // Only the soft case ends here; RunEnd passes through, so a hard failure really ends the
        // run.
        return false;
    }
}

std::string slash(const std::string& path, bool add) {
    std::string p = trimmed(path);
    if (p.empty())
        return p;
    if (add) {
        if (p.back() != '\\')
            p += '\\';
    } else if (p.back() == '\\') {
        // Removes a single backslash, so "C:\A\" becomes "C:\A" and "C:\" becomes "C:".
        p.pop_back();
    }
    return p;
}

bool dirExist(const std::string& folder, bool create) {
    const std::string f = trimmed(folder);
    // A drive root is recognised by its form alone, three characters such as "C:\", without
    // looking at the disk.
    if (f.empty() || (f.size() == 3 && f[1] == ':' && isSeparator(f[2])))
        return true;
    const std::string real = win::resolvePath(slash(f, false));
    std::error_code ec;
    if (fs::is_directory(real, ec))
        return true;
    if (!create)
        return false;
    fs::create_directories(real, ec);
    // Checks again rather than using the result of create_directories, which is also false when
    // the folder already existed, for example because another process had just made it.
    return fs::is_directory(real, ec);
}

void registerFileFunctions(Library& lib) {
    xbase::FunctionTable& t = lib.runtime().functions();
    t.add("ERFERASE", 1, 2, [&lib](FunctionCall& c) {
        c.result.setNumeric(erfErase(lib, nameFromText(c.text(0)), given(c, 1) ? c.number(1) : 10));
    }, 'N');
    t.add("MOVEFILE", 2, 4, [&lib](FunctionCall& c) {
        // Moving is the default and false as the third argument makes it a copy; soft failure has
        // to be asked for.
        c.result.setLogical(moveFile(lib, nameFromText(c.text(0)), nameFromText(c.text(1)), !given(c, 2) || c.logical(2), given(c, 3) && c.logical(3)));
    }, 'L');
    t.add("MYFILE", 1, 1, [](FunctionCall& c) { c.result.setLogical(fileExists(win::resolvePath(nameFromText(c.text(0))))); }, 'L');
    t.add("DIR_EXIST", 1, 2, [](FunctionCall& c) { c.result.setLogical(dirExist(nameFromText(c.text(0)), given(c, 1) && c.logical(1))); },
          'L');
    t.add("TEMPFILE", 1, 3, [](FunctionCall& c) {
        const std::string folder = win::resolvePath(nameFromText(c.text(0)));
        const std::string prefix = given(c, 1) ? c.text(1) : std::string();
        c.result.setCharacter(nameToText(
            win::createTempFile(QString::fromStdString(folder), QString::fromStdString(prefix)).toStdString()));
    }, 'C');
    // Answers the source's size, measured after the copy. An exception from win::copyFile is not
    // caught here and goes on to the caller.
    const auto fileCopy = [](FunctionCall& c) {
        const std::string from = win::resolvePath(nameFromText(c.text(0)));
        win::copyFile(from, win::resolvePath(nameFromText(c.text(1))));
        c.result.setNumeric(static_cast<double>(sizeOf(from)));
    };
    t.add("FILECOPY", 2, 2, fileCopy, 'N');
    t.add("J_FILECOPY", 2, 3, fileCopy, 'N');
    // File and folder operations answering 0, or -1 on failure.
    const auto status = [](bool ok) { return ok ? 0.0 : -1.0; };
    const auto erase = [status](FunctionCall& c) {
        c.result.setNumeric(status(::unlink(win::resolvePath(nameFromText(c.text(0))).c_str()) == 0));
    };
    t.add("J_FERASE", 1, 1, erase, 'N');
    t.add("MYFERASE", 1, 1, erase, 'N');
    t.add("J_DIRMAKE", 1, 1, [status](FunctionCall& c) {
        // Makes one level only, and answers -1 when the parent is missing or the folder already
        // exists; DIR_EXIST with create handles both.
        c.result.setNumeric(status(::mkdir(win::resolvePath(nameFromText(c.text(0))).c_str(), 0777) == 0));
    }, 'N');
    t.add("MYFRENAME", 2, 2, [status](FunctionCall& c) {
        const std::string from = win::resolvePath(nameFromText(c.text(0)));
        const std::string to = win::resolvePath(nameFromText(c.text(1)));
        // rename would silently replace an existing target, so that case is refused first.
        c.result.setNumeric(status(!fileExists(to) && ::rename(from.c_str(), to.c_str()) == 0));
    }, 'N');
    t.add("MYDISKREADY", 0, 1, [](FunctionCall& c) {
        // Without an argument the answer is true; otherwise the named path must exist.
        c.result.setLogical(!given(c, 0) || fileExists(win::resolvePath(nameFromText(c.text(0)))));
    }, 'L');
    const auto disk = [](FunctionCall& c, bool free) {
        struct statvfs st{};
        const std::string where = given(c, 0) ? win::resolvePath(nameFromText(c.text(0))) : std::string(".");
        if (::statvfs(where.c_str(), &st) != 0) {
            c.result.setNumeric(0);
            return;
        }
        // Both block counts are in units of f_frsize: 1000 blocks of 4096 bytes give 4096000.
        // f_bavail leaves out blocks reserved for the superuser. Converting before multiplying
        // avoids integer overflow on large disks.
        c.result.setNumeric(static_cast<double>(free ? st.f_bavail : st.f_blocks) * static_cast<double>(st.f_frsize));
    };
    t.add("MYDISKTOTAL", 0, 1, [disk](FunctionCall& c) { disk(c, false); }, 'N');
    t.add("MYDISKFREE", 0, 1, [disk](FunctionCall& c) { disk(c, true); }, 'N');
    // MYTRUENAME: the name upper-cased with "." and ".." resolved, for messages only.
    t.add("MYTRUENAME", 1, 1, [](FunctionCall& c) {
        std::vector<std::string> parts;
        std::string part;
        const std::string& name = c.text(0);
        // The extra step at i == size acts as a closing separator, so the last part is handled
        // like the others: "c:\a\.\b\..\x.txt" gives "C:\A\X.TXT".
        for (size_t i = 0; i <= name.size(); ++i) {
            if (i == name.size() || isSeparator(name[i])) {
                if (part == "..") {
                    // The first part is never removed, so ".." cannot climb above the drive:
                    // "C:\..\A" gives "C:\A".
                    if (parts.size() > 1)
                        parts.pop_back();
                } else if (part != "." && !(part.empty() && !parts.empty())) {
                    // An empty part is kept only in first place, where it stands for a leading
                    // backslash; doubled separators further on collapse into one.
                    parts.push_back(part);
                }
                part.clear();
            } else {
                part += name[i];
            }
        }
        std::string out;
        for (size_t i = 0; i < parts.size(); ++i)
            out += (i ? "\\" : "") + parts[i];
        c.result.setCharacter(rusUp(out));
    }, 'C');
    t.add("J_DIRECTORY", 1, 2, [](FunctionCall& c) {
        c.result = directory(nameFromText(c.text(0)), given(c, 1) ? c.text(1) : std::string());
    });
    t.add("FULLNAME", 1, 1, [](FunctionCall& c) { c.result.setCharacter(nameToText(fullName(nameFromText(trimmed(c.text(0)))))); },
          'C');
    t.add("GETMODULEFILENAME", 0, 1, [](FunctionCall& c) {
        std::error_code ec;
        // If the link cannot be read, the path is empty and so is the answer.
        c.result.setCharacter(nameToText(fs::read_symlink("/proc/self/exe", ec).string()));
    }, 'C');
    t.add("_SLASH", 1, 2, [](FunctionCall& c) { c.result.setCharacter(slash(c.text(0), !given(c, 1) || c.logical(1))); },
          'C');
    t.add("JUSTPATH", 1, 2, [](FunctionCall& c) {
        c.result.setCharacter(folderPart(c.text(0), given(c, 1) && c.logical(1)));
    }, 'C');
    t.add("JUSTNAME", 1, 1, [](FunctionCall& c) { c.result.setCharacter(namePart(c.text(0))); }, 'C');
    t.add("JUSTSTEM", 1, 1, [](FunctionCall& c) { c.result.setCharacter(stemOf(namePart(c.text(0)))); }, 'C');
    t.add("JUSTEXT", 1, 1, [](FunctionCall& c) { c.result.setCharacter(extOf(namePart(c.text(0)))); }, 'C');
    const auto changeExt = [](FunctionCall& c) {
        const std::string& f = c.text(0);
        std::string ext = c.text(1);
        // "BAK" and ".BAK" mean the same. An empty extension removes the old one together with its
        // dot, and only the last extension changes: "R.1.TXT" becomes "R.1.BAK".
        if (!ext.empty() && ext[0] == '.')
            ext.erase(0, 1);
        c.result.setCharacter(folderPart(f, true) + stemOf(namePart(f)) + (ext.empty() ? "" : "." + ext));
    };
    t.add("CHANGEEXT", 2, 2, changeExt, 'C');
    t.add("CHGFILEEXT", 2, 2, changeExt, 'C');
}

}  // namespace converter
