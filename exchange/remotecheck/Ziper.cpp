/*
 * Unpacks an archive, whole or by a list of entries, then goes through its listing again to count
 * the files and carry over the read-only mark.
 */
#include "exchange/remotecheck/Ziper.h"

#include "platform/win/StoredPath.h"
#include "platform/zip/UnzipFiles.h"

#include <QFile>

int TZiper::unpack(const QString& archive, const QString& folder, const std::optional<QStringList>& entries) {
    QStringList wanted;
    if (entries) {
        // An empty list would unpack everything.
        if (entries->isEmpty())
            return 0;
        // Brings the wanted names to the forward slashes that ZIP names use, so that both
        // spellings match below.
        for (const QString& entry : *entries)
            wanted << QString(entry).replace(u'\\', u'/');
    }
    if (!UnzipFiles(archive, folder, true, wanted))
        return -1;
    QString base = RealPath(folder);
    if (!base.endsWith(u'/'))
        base += u'/';
    int files = 0;
    // Folder entries, whose names end in a slash, are not counted, so an archive of folders alone
    // gives 0, not a failure.
    for (const TZipEntry& entry : ListZipEntries(archive)) {
        if (entry.name.endsWith(u'/') || (entries && !wanted.contains(entry.name, Qt::CaseInsensitive)))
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
