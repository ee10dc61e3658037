#include "exchange/remotecheck/Ziper.h"

#include "platform/win/StoredPath.h"
#include "platform/zip/UnzipFiles.h"

#include <QFile>

int TZiper::Unpack(const QString& archive, const QString& folder) {
    if (!UnzipFiles(archive, folder, true, {}))
        return -1;
    QString base = RealPath(folder);
    if (!base.endsWith(u'/'))
        base += u'/';
    int files = 0;
    for (const TZipEntry& entry : ListZipEntries(archive)) {
        if (entry.name.endsWith(u'/'))
            continue;
        ++files;
        if (entry.readOnly) {
            QFile file(base + entry.name);
            file.setPermissions(file.permissions() & ~(QFile::WriteOwner | QFile::WriteUser |
                                                       QFile::WriteGroup | QFile::WriteOther));
        }
    }
    return files;
}
