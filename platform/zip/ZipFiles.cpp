#include "platform/zip/ZipFiles.h"

#include "platform/win/StoredPath.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <zip.h>

#include <sys/stat.h>

#include <memory>
#include <vector>

namespace {

struct ZipDiscard {
    void operator()(zip_t* z) const { zip_discard(z); }
};

// One entry to pack: the file on disk (empty for a folder entry) and its name in the archive.
struct Member {
    QString path;
    QString name;
    bool folder = false;
};

// The Unix mode of a file, as libzip stores it in the external attributes.
bool setMode(zip_t* archive, zip_int64_t index, const QString& path) {
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return false;
    return zip_file_set_external_attributes(archive, index, 0, ZIP_OPSYS_UNIX,
                                            static_cast<zip_uint32_t>(st.st_mode) << 16) == 0;
}

// Writes the members into zipFile; true when every one was packed. withModes keeps each file's mode.
bool pack(const std::vector<Member>& members, const QString& zipFile, bool withModes) {
    const QString target = RealPath(zipFile);
    // Written under a temporary name and renamed over the target, so a failure keeps an old archive.
    const QString temporary = target + QStringLiteral(".~zip");
    QFile::remove(temporary);
    int error = 0;
    std::unique_ptr<zip_t, ZipDiscard> archive(
        zip_open(QFile::encodeName(temporary).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error));
    if (!archive)
        return false;
    size_t packed = 0;
    for (const Member& member : members) {
        const QByteArray name = member.name.toUtf8();
        zip_int64_t index = -1;
        if (member.folder) {
            index = zip_dir_add(archive.get(), name.constData(), ZIP_FL_ENC_UTF_8);
        } else {
            const QFileInfo info(member.path);
            if (!info.isFile() || !info.isReadable())
                continue;
            zip_source_t* source =
                zip_source_file(archive.get(), QFile::encodeName(member.path).constData(), 0, -1);
            if (!source)
                continue;
            index = zip_file_add(archive.get(), name.constData(), source, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8);
            if (index < 0)
                zip_source_free(source);
        }
        if (index < 0 || (withModes && !setMode(archive.get(), index, member.path)))
            continue;
        ++packed;
    }
    if (zip_close(archive.get()) != 0) {
        QFile::remove(temporary);
        return false;
    }
    archive.release();
    if (packed == 0 && !QFileInfo::exists(temporary)) {
        // libzip writes no file for an empty archive.
        return members.empty();
    }
    QFile::remove(target);
    if (!QFile::rename(temporary, target)) {
        QFile::remove(temporary);
        return false;
    }
    return packed == members.size();
}

}  // namespace

bool ZipFiles(const QStringList& files, const QString& zipFile) {
    std::vector<Member> members;
    for (const QString& file : files) {
        const QString path = RealPath(file);
        members.push_back({path, QFileInfo(path).fileName()});
    }
    return pack(members, zipFile, false);
}

bool ZipFolder(const QString& folder, const QString& zipFile) {
    const QDir base(RealPath(folder));
    if (!base.exists())
        return false;
    std::vector<Member> members;
    QDirIterator it(base.path(), QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        if (info.isSymLink())
            continue;
        const QString name = base.relativeFilePath(info.filePath());
        members.push_back({info.filePath(), info.isDir() ? name + u'/' : name, info.isDir()});
    }
    // A stable order: the same folder packs into the same archive.
    std::sort(members.begin(), members.end(), [](const Member& a, const Member& b) { return a.name < b.name; });
    return pack(members, zipFile, true);
}
