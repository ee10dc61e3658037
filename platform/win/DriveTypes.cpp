/*
 * Judges what kind of device a stored folder lies on and whether it is the top of its drive.
 * DriveTypeOf asks the replaceable hook first and otherwise looks up the file system's type
 * number; both questions turn the stored form into a real path through RealPath.
 */
#include "platform/win/DriveTypes.h"

#include "platform/win/StoredPath.h"

#include <QDir>
#include <QFileInfo>

#include <sys/stat.h>
#include <sys/statfs.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Climbs until a folder exists: with only /a present, /a/b/c gives /a. A path that is its own
// parent ends the climb.
QString nearestExisting(QString path) {
    while (!QFileInfo(path).isDir()) {
        const QString parent = QFileInfo(path).absolutePath();
        if (parent == path || parent.isEmpty())
            break;
        path = parent;
    }
    return path;
}

TDriveType byFileSystem(const QString& folder) {
    struct statfs fs {};
    if (::statfs(QFile::encodeName(nearestExisting(RealPath(folder))).constData(), &fs) != 0)
        return TDriveType::Unknown;
    switch (static_cast<unsigned long>(fs.f_type)) {
        case 0x4d44:      // FAT
        case 0x2011BAB0:  // exFAT
            return TDriveType::Removable;
        case 0x6969:      // NFS
        case 0x517B:      // SMB
        case 0xFF534D42:  // CIFS
        case 0xFE534D42:  // SMB2
            return TDriveType::Remote;
        case 0x9660:      // ISO 9660
        case 0x15013346:  // UDF
            return TDriveType::CdRom;
        default:
            return TDriveType::Fixed;
    }
}

}  // namespace

TDriveTypeOf& DriveTypeHook() {
    static TDriveTypeOf hook;
    return hook;
}

TDriveType DriveTypeOf(const QString& folder) {
    return DriveTypeHook() ? DriveTypeHook()(folder) : byFileSystem(folder);
}

bool IsDriveRoot(const QString& folder) {
    const QString trimmed = folder.trimmed();
    // "C:" and "C:\" pass without touching the disk; "C:\A" is too long and goes on to the device
    // check.
    if (trimmed.size() <= 3 && trimmed.size() >= 2 && trimmed[0].isLetter() && trimmed[1] == u':' &&
        (trimmed.size() == 2 || trimmed[2] == u'\\'))
        return true;
    const QString real = QDir::cleanPath(RealPath(trimmed));
    if (real == u"/"_s)
        return true;
    struct stat self {
    }, parent{};
    // At a mount point the folder and its ".." lie on different devices. A folder that does not
    // exist fails stat and is no root.
    return ::stat(QFile::encodeName(real).constData(), &self) == 0 &&
           ::stat(QFile::encodeName(real + u"/.."_s).constData(), &parent) == 0 &&
           self.st_dev != parent.st_dev;
}
