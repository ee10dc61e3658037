/*
 * Takes the start of a table file under an exclusive lock, holds it in memory with the
 * modification time, and writes both back on request. Restore does nothing until a Save has
 * succeeded, and it leaves the kept copy in place, so one Save can serve several restores. Both
 * use the same exclusive open, which repeats until the file is free or the user gives up, and both
 * reject a file too short to hold the header.
 */
#include "core/data/SavedHeader.h"
#include "platform/win/StoredPath.h"

#include "core/data/OpenRetry.h"
#include "core/data/TableErrors.h"
#include "core/data/TableFiles.h"
#include "platform/win/FileLock.h"

#include <sys/stat.h>

#include <cstring>

namespace {

constexpr int kCountAndLengths = 4;  // bytes 4 to 11: record count, header length, record length
constexpr int kCountAndLengthsEnd = 12;
constexpr int kFlagsByte = 28;

// The file opened with sharing denied; while that is refused the user is asked, and Cancel raises.
win::LockedFile openDenyingOthers(const QString& fullName) {
    for (;;) {
        try {
            return win::LockedFile::open(RealPath(fullName).toStdString(), win::ShareMode::Exclusive);
        } catch (const win::FileError&) {
            if (!AskRetry(BusyFileText(fullName)))
                throw ETableError(QStringLiteral("Ошибка монопольного открытия Файла ") + fullName);
        }
    }
}

std::array<char, TSavedHeader::kSize> readHeader(const win::LockedFile& file, const QString& fullName) {
    std::array<char, TSavedHeader::kSize> bytes{};
    if (file.readAt(0, bytes.data(), bytes.size()) != bytes.size())
        throw ETableError(QStringLiteral("Файл \"%1\" не является таблицей: заголовок короче %2 байт")
                              .arg(fullName)
                              .arg(TSavedHeader::kSize));
    return bytes;
}

}  // namespace

int TSavedHeader::Save(const QString& fullName) {
    saved_ = false;
    if (!TableFileExists(fullName))
        return 0;
    win::LockedFile file = openDenyingOthers(fullName);
    const std::array<char, kSize> bytes = readHeader(file, fullName);
    struct stat st {};
    if (::fstat(file.fd(), &st) != 0)
        throw ETableError(QStringLiteral("Не удалось прочитать время файла \"%1\"").arg(fullName));
    file.close();
    // The members change only after every read has succeeded. With saved_ cleared at the start, a
    // Save that throws leaves nothing for Restore to write.
    bytes_ = bytes;
    modified_ = st.st_mtim;
    saved_ = true;
    return 1;
}

int TSavedHeader::Restore(const QString& fullName) {
    if (!saved_)
        return 4;
    win::LockedFile file = openDenyingOthers(fullName);
    std::array<char, kSize> bytes = bytes_;
    const std::array<char, kSize> now = readHeader(file, fullName);
    // Eight bytes are compared, 4 to 11. The last-update date in bytes 1 to 3 is left out, because
    // a difference there is just what is being put back.
    if (std::memcmp(now.data() + kCountAndLengths, bytes.data() + kCountAndLengths,
                    kCountAndLengthsEnd - kCountAndLengths) != 0)
        throw ETableError(QStringLiteral("Заголовок файла \"%1\" не восстановлен: число записей или длина "
                                         "записи изменились после его сохранения")
                              .arg(fullName));
    bytes[kFlagsByte] = now[kFlagsByte];
    file.writeAt(0, bytes.data(), bytes.size());
    // The time is set after the write, which would otherwise move it again. UTIME_OMIT leaves the
    // access time alone.
    const timespec times[2] = {{0, UTIME_OMIT}, modified_};
    if (::futimens(file.fd(), times) != 0)
        throw ETableError(QStringLiteral("Не удалось восстановить время файла \"%1\"").arg(fullName));
    file.close();
    return 1;
}
