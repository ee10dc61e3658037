#include "updater/ArchWorker.h"

#include "platform/win/ReplaceFiles.h"
#include "platform/win/StoredPath.h"
#include "platform/zip/UnzipFiles.h"
#include "updater/PacketFile.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QTemporaryDir>

#include <vector>

namespace updater {

namespace {

// No folder between the installation and the target is a symbolic link, which would carry the file out
// (a link in the file's own place is replaced, not written through).
bool linkFreeBelow(const QString& base, const QString& target) {
    const QString relative = QDir(base).relativeFilePath(QFileInfo(target).path());
    if (relative.startsWith(QStringLiteral("..")))
        return false;
    QString path = base;
    for (const QString& part : relative.split(u'/', Qt::SkipEmptyParts)) {
        if (part == u".")
            continue;
        path += u'/' + part;
        if (QFileInfo(path).isSymLink())
            return false;
    }
    return true;
}

}  // namespace

int TArchWorker::Extract(const TPacketFile& packet, const QString& installFolder) {
    RefusedName.clear();
    QString base = RealPath(installFolder);
    while (base.size() > 1 && base.endsWith(u'/'))
        base.chop(1);
    QTemporaryDir staging(base + QStringLiteral("/.Packwell-XXXXXX"));
    if (!staging.isValid())
        return -1;
    int count = 0;
    if (!UnzipFileSlice(packet.file(), packet.bodyOffset(), packet.bodySize(), staging.path(), &RefusedName, &count) ||
        count == 0)
        return -1;

    const QString storedBase = StoredFolder(base);
    std::vector<win::FileReplacement> moves;
    QDirIterator it(staging.path(), QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString fresh = it.next();
        QString relative = QDir(staging.path()).relativeFilePath(fresh);
        const QString target = RealPath(storedBase + relative.replace(u'/', u'\\'));
        if (!linkFreeBelow(base, target) || QFileInfo(target).isDir() || !QDir().mkpath(QFileInfo(target).path()))
            return -1;
        // Two entries that differ in letter case only land on one file: the later one wins.
        std::erase_if(moves, [&](const win::FileReplacement& m) { return m.target == target.toStdString(); });
        moves.push_back({target.toStdString(), fresh.toStdString(), (target + QStringLiteral(".~pwl")).toStdString()});
    }
    if (win::replaceFiles(moves))
        return -1;
    return count;
}

}  // namespace updater
