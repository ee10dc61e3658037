#include "exchange/remotecheck/Ziper.h"

#include "archive/zip/UnzipFiles.h"
#include "core/base/ProgramPaths.h"
#include "platform/win/CodePage.h"

#include <QFile>

#include <zip.h>

#include <memory>

namespace {

struct ZipCloser {
    void operator()(zip_t* z) const { zip_discard(z); }
};

constexpr zip_uint32_t kDosReadOnly = 0x01;

// Whether the entry was stored read-only: the DOS attribute of archives made on Windows, the owner's
// write bit of those made on Unix.
bool storedReadOnly(zip_t* archive, zip_uint64_t index) {
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(archive, index, 0, &system, &attributes) != 0)
        return false;
    if (system == ZIP_OPSYS_UNIX)
        return (attributes >> 16) != 0 && ((attributes >> 16) & 0200) == 0;
    return (attributes & kDosReadOnly) != 0;
}

// The entry's name as the unpacking reads it: UTF-8, or the OEM page of the system's own machines.
QString storedName(zip_t* archive, zip_uint64_t index) {
    const char* raw = zip_get_name(archive, index, ZIP_FL_ENC_RAW);
    const char* guessed = zip_get_name(archive, index, ZIP_FL_ENC_GUESS);
    if (!raw || !guessed)
        return {};
    try {
        return qstrcmp(raw, guessed) == 0 ? QString::fromUtf8(raw)
                                          : QString::fromStdString(win::toUtf8(raw, win::CodePage::Cp866));
    } catch (const win::CodePageError&) {
        return {};
    }
}

}  // namespace

int TZiper::unpack(const QString& archive, const QString& folder, const std::optional<QStringList>& entries) {
    QStringList wanted;
    if (entries) {
        // An empty list would unpack everything.
        if (entries->isEmpty())
            return 0;
        for (const QString& entry : *entries)
            wanted << QString(entry).replace(u'\\', u'/');
    }
    if (!UnzipFiles(archive, folder, true, wanted))
        return -1;
    int error = 0;
    std::unique_ptr<zip_t, ZipCloser> zip(
        zip_open(QFile::encodeName(RealPath(archive)).constData(), ZIP_RDONLY, &error));
    if (!zip)
        return -1;
    QString base = RealPath(folder);
    if (!base.endsWith(u'/'))
        base += u'/';
    int files = 0;
    const zip_int64_t count = zip_get_num_entries(zip.get(), 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        QString name = storedName(zip.get(), zip_uint64_t(i));
        name.replace(u'\\', u'/');
        if (name.endsWith(u'/') || (entries && !wanted.contains(name, Qt::CaseInsensitive)))
            continue;
        ++files;
        if (storedReadOnly(zip.get(), zip_uint64_t(i))) {
            QFile file(base + name);
            file.setPermissions(file.permissions() & ~(QFile::WriteOwner | QFile::WriteUser |
                                                       QFile::WriteGroup | QFile::WriteOther));
        }
    }
    return files;
}
