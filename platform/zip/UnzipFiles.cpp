#include "platform/zip/UnzipFiles.h"

#include "platform/win/CodePage.h"
#include "platform/win/StoredPath.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include <zip.h>

#include <memory>
#include <vector>

#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct ZipCloser {
    void operator()(zip_t* z) const { zip_discard(z); }
};
struct ZipFileCloser {
    void operator()(zip_file_t* f) const { zip_fclose(f); }
};

// Archives made on the system's own machines store names in the OEM page; libzip's guess tells a name
// that is UTF-8 (flagged or valid) from one that is not, and those are read as CP866.
QString entryName(zip_t* archive, zip_uint64_t index) {
    const char* raw = zip_get_name(archive, index, ZIP_FL_ENC_RAW);
    const char* guessed = zip_get_name(archive, index, ZIP_FL_ENC_GUESS);
    if (!raw || !guessed)
        return QString();
    if (qstrcmp(raw, guessed) == 0)
        return QString::fromUtf8(raw);
    try {
        return QString::fromStdString(win::toUtf8(raw, win::CodePage::Cp866));
    } catch (const win::CodePageError&) {
        return QString();
    }
}

constexpr zip_uint32_t kDosReadOnly = 0x01;

bool storedReadOnly(zip_t* archive, zip_uint64_t index) {
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(archive, index, 0, &system, &attributes) != 0)
        return false;
    if (system == ZIP_OPSYS_UNIX)
        return (attributes >> 16) != 0 && ((attributes >> 16) & 0200) == 0;
    return (attributes & kDosReadOnly) != 0;
}

// The Unix mode stored with an entry by an archive made on Unix; 0 when there is none.
mode_t storedMode(zip_t* archive, zip_uint64_t index) {
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(archive, index, 0, &system, &attributes) != 0 || system != ZIP_OPSYS_UNIX)
        return 0;
    return mode_t(attributes >> 16);
}

bool storedLink(zip_t* archive, zip_uint64_t index) {
    return S_ISLNK(storedMode(archive, index));
}

using ZipHandle = std::unique_ptr<zip_t, ZipCloser>;

ZipHandle openArchive(const QString& zipFile) {
    int error = 0;
    return ZipHandle(zip_open(QFile::encodeName(RealPath(zipFile)).constData(), ZIP_RDONLY, &error));
}

QString normalized(const QString& path) {
    QString out = path;
    out.replace(u'\\', u'/');
    return out;
}

// No folder on the way from the base down to the target may be a symbolic link, which would carry the
// file out of the folder it is meant for.
bool linkFree(const QString& base, const QString& relativeFolder) {
    QString path = base;
    for (const QString& part : relativeFolder.split(u'/', Qt::SkipEmptyParts)) {
        path += u'/' + part;
        if (QFileInfo(path).isSymLink())
            return false;
    }
    return true;
}

bool unpackEntry(zip_t* archive, zip_uint64_t index, const QString& base, const QString& relative, bool keepMode) {
    const int slash = relative.lastIndexOf(u'/');
    const QString subFolder = slash < 0 ? QString() : relative.left(slash);
    if (!linkFree(base, subFolder) || !QDir(base).mkpath(subFolder.isEmpty() ? QStringLiteral(".") : subFolder))
        return false;
    const QString target = base + u'/' + relative;
    if (QFileInfo(target).isDir())
        return false;
    std::unique_ptr<zip_file_t, ZipFileCloser> entry(zip_fopen_index(archive, index, 0));
    if (!entry)
        return false;
    QSaveFile out(target);
    out.setDirectWriteFallback(false);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    char buffer[65536];
    for (;;) {
        const zip_int64_t n = zip_fread(entry.get(), buffer, sizeof buffer);
        if (n < 0)
            return false;  // the save file is discarded: the old target stays
        if (n == 0)
            break;
        if (out.write(buffer, n) != n)
            return false;
    }
    // Only the permission bits: an archive never makes a file set-user-id.
    const mode_t mode = keepMode ? storedMode(archive, index) & 0777 : 0;
    if (mode != 0 && ::fchmod(out.handle(), mode) != 0)
        return false;
    return out.commit();
}

// The one extract, for an archive however it was opened. keepModes: files get the modes stored with them
// and an archive holding a symbolic link is refused with the rest (with Refuse).
bool unzipArchive(const ZipHandle& archive, const QString& folder, bool recreateFolders, const QStringList& list,
                  TZipBadEntry badEntry, QString* refusedName, bool keepModes, int* unpackedCount) {
    if (!archive)
        return false;
    const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    if (badEntry == TZipBadEntry::Refuse) {
        // An archive with one name that leaves the folder is not one the caller meant to unpack.
        for (zip_int64_t i = 0; i < count; ++i) {
            QString name = normalized(entryName(archive.get(), zip_uint64_t(i)));
            if (name.endsWith(u'/'))
                name.chop(1);
            if (!IsInsideFolderPath(name) || (keepModes && storedLink(archive.get(), zip_uint64_t(i)))) {
                if (refusedName)  // never null, so that a name that could not be read still tells
                    *refusedName = name.isNull() ? QStringLiteral("") : name;
                return false;
            }
        }
    }
    QString base = RealPath(folder);
    while (base.size() > 1 && base.endsWith(u'/'))
        base.chop(1);

    std::vector<QString> wanted;
    for (const QString& item : list)
        wanted.push_back(normalized(item));
    std::vector<bool> done(wanted.size(), false);
    int filesInArchive = 0;
    int unpacked = 0;

    for (zip_int64_t i = 0; i < count; ++i) {
        const QString name = normalized(entryName(archive.get(), zip_uint64_t(i)));
        if (name.endsWith(u'/'))
            continue;  // a folder entry: folders come with their files
        ++filesInArchive;
        const QString fileName = name.mid(name.lastIndexOf(u'/') + 1);
        std::vector<size_t> matches;
        for (size_t w = 0; w < wanted.size(); ++w) {
            const QString& item = wanted[w];
            const bool byPath = item.compare(name, Qt::CaseInsensitive) == 0;
            const bool byName = !item.contains(u'/') && item.compare(fileName, Qt::CaseInsensitive) == 0;
            if (byPath || byName)
                matches.push_back(w);
        }
        if (!wanted.empty() && matches.empty())
            continue;
        // The stored name is checked whole even when only its file name is used: a name that climbs out
        // is not a file of this archive's tree.
        if (!IsInsideFolderPath(name))
            continue;
        if (!unpackEntry(archive.get(), zip_uint64_t(i), base, recreateFolders ? name : fileName, keepModes))
            continue;
        ++unpacked;
        if (unpackedCount)
            *unpackedCount = unpacked;
        for (size_t w : matches)
            done[w] = true;
    }
    if (wanted.empty())
        return unpacked == filesInArchive;
    for (bool d : done)
        if (!d)
            return false;
    return true;
}

}  // namespace

bool UnzipFiles(const QString& zipFile, const QString& folder, bool recreateFolders, const QStringList& list,
                TZipBadEntry badEntry, QString* refusedName) {
    return unzipArchive(openArchive(zipFile), folder, recreateFolders, list, badEntry, refusedName, false, nullptr);
}

bool UnzipFileSlice(QFile& file, qint64 offset, qint64 length, const QString& folder, QString* refusedName,
                    int* unpacked) {
    if (unpacked)
        *unpacked = 0;
    // libzip reads through a stream of its own on the same open file, so it reads the very file the
    // caller holds, however the name may have been changed since.
    const int fd = ::dup(file.handle());
    if (fd < 0)
        return false;
    FILE* stream = ::fdopen(fd, "rb");
    if (!stream) {
        ::close(fd);
        return false;
    }
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_filep_create(stream, zip_uint64_t(offset), zip_int64_t(length), &error);
    if (!source) {
        ::fclose(stream);
        zip_error_fini(&error);
        return false;
    }
    ZipHandle archive(zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error));
    if (!archive)
        zip_source_free(source);
    zip_error_fini(&error);
    return unzipArchive(archive, folder, true, {}, TZipBadEntry::Refuse, refusedName, true, unpacked);
}

QList<TZipEntry> ListZipEntries(const QString& zipFile) {
    QList<TZipEntry> entries;
    const ZipHandle archive = openArchive(zipFile);
    if (!archive)
        return entries;
    const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    for (zip_int64_t i = 0; i < count; ++i)
        entries.append({normalized(entryName(archive.get(), zip_uint64_t(i))),
                        storedReadOnly(archive.get(), zip_uint64_t(i))});
    return entries;
}

QStringList ListZipFiles(const QString& zipFile) {
    QStringList names;
    const ZipHandle archive = openArchive(zipFile);
    if (!archive)
        return names;
    const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    for (zip_int64_t i = 0; i < count; ++i)
        names << entryName(archive.get(), zip_uint64_t(i));
    return names;
}
