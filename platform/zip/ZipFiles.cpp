#include "platform/zip/ZipFiles.h"

#include "platform/win/StoredPath.h"

#include <QFile>
#include <QFileInfo>

#include <zip.h>

#include <memory>

namespace {

struct ZipDiscard {
    void operator()(zip_t* z) const { zip_discard(z); }
};

}  // namespace

bool ZipFiles(const QStringList& files, const QString& zipFile) {
    const QString target = RealPath(zipFile);
    // Written under a temporary name and renamed over the target, so a failure keeps an old archive.
    const QString temporary = target + QStringLiteral(".~zip");
    QFile::remove(temporary);
    int error = 0;
    std::unique_ptr<zip_t, ZipDiscard> archive(
        zip_open(QFile::encodeName(temporary).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error));
    if (!archive)
        return false;
    int packed = 0;
    for (const QString& file : files) {
        const QString path = RealPath(file);
        const QFileInfo info(path);
        if (!info.isFile() || !info.isReadable())
            continue;
        zip_source_t* source = zip_source_file(archive.get(), QFile::encodeName(path).constData(), 0, -1);
        if (!source)
            continue;
        const QByteArray name = info.fileName().toUtf8();
        if (zip_file_add(archive.get(), name.constData(), source, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8) < 0) {
            zip_source_free(source);
            continue;
        }
        ++packed;
    }
    if (zip_close(archive.get()) != 0) {
        QFile::remove(temporary);
        return false;
    }
    archive.release();
    if (packed == 0 && !QFileInfo::exists(temporary)) {
        // libzip writes no file for an empty archive.
        return files.isEmpty();
    }
    QFile::remove(target);
    if (!QFile::rename(temporary, target)) {
        QFile::remove(temporary);
        return false;
    }
    return packed == files.size();
}
