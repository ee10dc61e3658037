// Packing and unpacking go through the program's one ZIP packer and unpacker (platform/zip), which know no
// passwords: a password is applied by copying the archive's entries into a second archive, encrypted on
// the way in or decrypted on the way out, in a private temporary folder.
#include "framework/tools/Uzip.h"

#include "platform/rtl/Exceptions.h"
#include "platform/win/FileOps.h"
#include "platform/win/StoredPath.h"
#include "platform/zip/UnzipFiles.h"
#include "platform/zip/ZipFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <zip.h>

#include <cstdlib>
#include <memory>

namespace {

struct ZipDiscard {
    void operator()(zip_t* z) const { zip_discard(z); }
};
using ZipHandle = std::unique_ptr<zip_t, ZipDiscard>;

[[noreturn]] void failZip(const QString& zipFile, const QString& reason) {
    throw rtl::Exception(QStringLiteral("Ошибка упаковки архива \"%1\": %2").arg(zipFile, reason));
}
[[noreturn]] void failUnzip(const QString& zipFile, const QString& reason) {
    throw rtl::Exception(QStringLiteral("Ошибка распаковки архива \"%1\": %2").arg(zipFile, reason));
}

QString zipError(zip_t* archive) {
    return QString::fromUtf8(zip_strerror(archive));
}

ZipHandle openZip(const QString& path, int flags, QString& reason) {
    int code = 0;
    ZipHandle archive(zip_open(QFile::encodeName(path).constData(), flags, &code));
    if (!archive) {
        zip_error_t error;
        zip_error_init_with_code(&error, code);
        reason = QString::fromUtf8(zip_error_strerror(&error));
        zip_error_fini(&error);
    }
    return archive;
}

// The entry read whole with the password, as a source of the out archive that owns the bytes; nullptr
// with the reason when the password is wrong or the entry damaged.
zip_source_t* decrypted(zip_t* in, zip_t* out, zip_uint64_t index, const QByteArray& password,
                        QString& reason) {
    zip_stat_t st;
    zip_file_t* entry = zip_stat_index(in, index, 0, &st) == 0
                            ? zip_fopen_index_encrypted(in, index, 0, password.constData())
                            : nullptr;
    if (!entry) {
        reason = zipError(in);
        return nullptr;
    }
    const zip_uint64_t size = (st.valid & ZIP_STAT_SIZE) ? st.size : 0;
    void* bytes = std::malloc(size > 0 ? size : 1);
    const zip_int64_t read = bytes ? zip_fread(entry, bytes, size) : -1;
    if (read < 0 || zip_uint64_t(read) != size) {
        reason = QString::fromUtf8(zip_file_strerror(entry));
        zip_fclose(entry);
        std::free(bytes);
        return nullptr;
    }
    zip_fclose(entry);
    zip_source_t* source = zip_source_buffer(out, bytes, size, 1);
    if (!source)
        std::free(bytes);
    return source;
}

// Every entry of source into a new archive at target, read with readPassword and, when writePassword is
// not empty, written encrypted with it. The empty string when done, else what went wrong.
QString repack(const QString& source, const QString& target, const QString& readPassword,
               const QString& writePassword) {
    QString reason;
    ZipHandle in = openZip(source, ZIP_RDONLY, reason);
    if (!in)
        return reason;
    const QByteArray readKey = readPassword.toUtf8(), writeKey = writePassword.toUtf8();
    ZipHandle out = openZip(target, ZIP_CREATE | ZIP_TRUNCATE, reason);
    if (!out)
        return reason;
    const zip_int64_t count = zip_get_num_entries(in.get(), 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const char* name = zip_get_name(in.get(), zip_uint64_t(i), ZIP_FL_ENC_RAW);
        if (!name)
            return zipError(in.get());
        const QByteArray stored(name);
        if (stored.endsWith('/')) {
            if (zip_dir_add(out.get(), name, ZIP_FL_ENC_GUESS) < 0)
                return zipError(out.get());
            continue;
        }
        zip_source_t* data = readKey.isEmpty()
                                 ? zip_source_zip(out.get(), in.get(), zip_uint64_t(i), 0, 0, -1)
                                 : decrypted(in.get(), out.get(), zip_uint64_t(i), readKey, reason);
        if (!data)
            return reason.isEmpty() ? zipError(out.get()) : reason;
        const zip_int64_t index = zip_file_add(out.get(), name, data, ZIP_FL_ENC_GUESS);
        if (index < 0) {
            zip_source_free(data);
            return zipError(out.get());
        }
        if (!writeKey.isEmpty() &&
            zip_file_set_encryption(out.get(), zip_uint64_t(index), ZIP_EM_AES_256, writeKey.constData()) < 0)
            return zipError(out.get());
    }
    // The entries are read (and a wrong password found) only now, while the new archive is written.
    if (zip_close(out.get()) != 0) {
        reason = zipError(out.get());
        QFile::remove(target);
        return reason;
    }
    out.release();
    return QString();
}

}  // namespace

void qorZip(const QString& SourceFile, const QString& ZipFile, const QString& Password) {
    if (Password.isEmpty()) {
        if (!ZipFiles({SourceFile}, ZipFile))
            failZip(ZipFile, QStringLiteral("файл \"%1\" не упакован").arg(SourceFile));
        return;
    }
    QTemporaryDir scratch;
    if (!scratch.isValid())
        failZip(ZipFile, win::ownErrorWords(scratch.errorString()));
    const QString plain = scratch.filePath(QStringLiteral("plain.zip"));
    if (!ZipFiles({SourceFile}, plain))
        failZip(ZipFile, QStringLiteral("файл \"%1\" не упакован").arg(SourceFile));
    // Finished beside the target and renamed over it, so a failure keeps an old archive.
    const QString target = RealPath(ZipFile);
    const QString temporary = target + QStringLiteral(".~zip");
    if (const QString reason = repack(plain, temporary, QString(), Password); !reason.isEmpty())
        failZip(ZipFile, reason);
    QFile::remove(target);
    if (!QFile::rename(temporary, target)) {
        QFile::remove(temporary);
        failZip(ZipFile, QStringLiteral("архив не записан"));
    }
}

void qorUnZip(const QString& ZipFile, const QString& TargetFolder, const QString& Password) {
    QString source = ZipFile;
    QTemporaryDir scratch;
    if (!Password.isEmpty()) {
        if (!scratch.isValid())
            failUnzip(ZipFile, win::ownErrorWords(scratch.errorString()));
        source = scratch.filePath(QStringLiteral("plain.zip"));
        if (const QString reason = repack(RealPath(ZipFile), source, Password, QString()); !reason.isEmpty())
            failUnzip(ZipFile, reason);
    }
    // An archive with one name that leaves the folder is not a document's archive: nothing of it is written.
    QString refused;
    if (!UnzipFiles(source, TargetFolder, true, {}, TZipBadEntry::Refuse, &refused)) {
        if (!refused.isNull())
            failUnzip(ZipFile, QStringLiteral("недопустимое имя \"%1\"").arg(refused));
        failUnzip(ZipFile, QStringLiteral("архив поврежден или защищен паролем"));
    }
}

bool qorZipNeedsPassword(const QString& ZipFile) {
    QString reason;
    const ZipHandle archive = openZip(RealPath(ZipFile), ZIP_RDONLY, reason);
    if (!archive)
        return false;
    const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        if (zip_stat_index(archive.get(), zip_uint64_t(i), 0, &st) == 0 &&
            (st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE)
            return true;
    }
    return false;
}
