#include "archive/zip/UnzipFiles.h"

#include "core/base/ProgramPaths.h"
#include "platform/win/CodePage.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include <zip.h>

#include <memory>
#include <vector>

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

bool unpackEntry(zip_t* archive, zip_uint64_t index, const QString& base, const QString& relative) {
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
    return out.commit();
}

}  // namespace

bool IsInsideFolderPath(const QString& relativePath) {
    const QString path = normalized(relativePath);
    if (path.isEmpty() || path.startsWith(u'/') || path.contains(u':') || path.contains(QChar(0)))
        return false;
    for (const QString& part : path.split(u'/')) {
        if (part.isEmpty() || part == u"." || part == u"..")
            return false;
    }
    return true;
}

bool UnzipFiles(const QString& zipFile, const QString& folder, bool recreateFolders, const QStringList& list) {
    int error = 0;
    std::unique_ptr<zip_t, ZipCloser> archive(
        zip_open(QFile::encodeName(RealPath(zipFile)).constData(), ZIP_RDONLY, &error));
    if (!archive)
        return false;
    QString base = RealPath(folder);
    while (base.size() > 1 && base.endsWith(u'/'))
        base.chop(1);

    std::vector<QString> wanted;
    for (const QString& item : list)
        wanted.push_back(normalized(item));
    std::vector<bool> done(wanted.size(), false);
    int filesInArchive = 0;
    int unpacked = 0;

    const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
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
        if (!unpackEntry(archive.get(), zip_uint64_t(i), base, recreateFolders ? name : fileName))
            continue;
        ++unpacked;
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

QStringList ListZipFiles(const QString& zipFile) {
    QStringList names;
    int error = 0;
    std::unique_ptr<zip_t, ZipCloser> archive(
        zip_open(QFile::encodeName(RealPath(zipFile)).constData(), ZIP_RDONLY, &error));
    if (!archive)
        return names;
    const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    for (zip_int64_t i = 0; i < count; ++i)
        names << entryName(archive.get(), zip_uint64_t(i));
    return names;
}
