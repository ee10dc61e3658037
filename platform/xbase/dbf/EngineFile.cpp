#include "platform/xbase/dbf/EngineFile.h"

#include "platform/xbase/dbf/DbfError.h"
#include "platform/xbase/dbf/Journal.h"

#include "platform/win/PathResolver.h"

#include <sys/stat.h>
#include <cerrno>

namespace xbase {

std::string resolveFilePath(std::string_view storedPath) {
    return win::resolvePath(storedPath);
}

win::LockedFile openEngineFile(const std::string& path, win::ShareMode mode) {
    try {
        return win::LockedFile::open(path, mode);
    } catch (const win::FileBusyError&) {
        throw EngineError(kErrFileBusy, "Файл \"" + path + "\" занят другим пользователем", path);
    } catch (const win::FileError& e) {
        throw EngineError(kErrOpen, "Не удалось открыть файл \"" + path + "\": " + e.what(), path);
    }
}

win::LockedFile createEngineFile(const std::string& path) {
    try {
        return win::LockedFile::create(path);
    } catch (const win::FileBusyError&) {
        throw EngineError(kErrFileBusy, "Файл \"" + path + "\" занят другим пользователем", path);
    } catch (const win::FileError& e) {
        throw EngineError(kErrOpen, "Не удалось создать файл \"" + path + "\": " + e.what(), path);
    }
}

size_t readFile(const win::LockedFile& file, uint64_t offset, void* buffer, size_t size) {
    try {
        return file.readAt(offset, buffer, size);
    } catch (const win::FileError& e) {
        throw EngineError(kErrRead, std::string("Ошибка чтения: ") + e.what(), file.path());
    }
}

void writeFile(win::LockedFile& file, uint64_t offset, const void* data, size_t size) {
    const bool exclusive = file.mode() == win::ShareMode::Exclusive;
    Journal::beforeWrite(file.fd(), file.path(), exclusive, offset, size);
    probeWrite();
    try {
        file.writeAt(offset, data, size);
    } catch (const win::FileError& e) {
        throw EngineError(kErrWrite, std::string("Ошибка записи: ") + e.what(), file.path());
    }
}

uint64_t fileSize(const win::LockedFile& file) {
    try {
        return file.size();
    } catch (const win::FileError& e) {
        throw EngineError(kErrRead, std::string("Ошибка чтения: ") + e.what(), file.path());
    }
}

void truncateFile(win::LockedFile& file, uint64_t size) {
    Journal::beforeTruncate(file.fd(), file.path(), file.mode() == win::ShareMode::Exclusive, size);
    probeWrite();
    try {
        file.truncate(size);
    } catch (const win::FileError& e) {
        throw EngineError(kErrWrite, std::string("Ошибка записи: ") + e.what(), file.path());
    }
}

bool fileExists(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string memoPathOf(std::string_view tablePath, MemoKind kind) {
    return withExtension(tablePath, kind == MemoKind::Fpt ? ".FPT" : ".DBT");
}

std::string baseName(std::string_view path) {
    const size_t slash = path.find_last_of("/\\");
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::string withExtension(std::string_view path, std::string_view ext) {
    const size_t slash = path.find_last_of("/\\");
    const size_t dot = path.rfind('.');
    const bool hasExt = dot != std::string_view::npos && (slash == std::string_view::npos || dot > slash);
    std::string_view stem = hasExt ? path.substr(0, dot) : path;
    bool lower = false;
    if (hasExt)
        for (char c : path.substr(dot + 1))
            if (c >= 'a' && c <= 'z')
                lower = true;
    std::string out(stem);
    for (char c : ext)
        out += lower && c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    return out;
}

}  // namespace xbase
