/*
 * Copies the user's tables from the work folder into its PRINTER subfolder. CopyUserTablesInto
 * goes through the fixed name list and hands each matching file to copyOver, which replaces the
 * target by way of a temporary file.
 */
#include "ui/shell/UserTablesCopy.h"

#include "platform/win/StoredPath.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

QStringList UserTablesForPrinter() {
    return {QStringLiteral("USEROSN"),  QStringLiteral("USERTOV"),  QStringLiteral("USERG47"),
            QStringLiteral("USERGB"),   QStringLiteral("USERBACK"), QStringLiteral("USERDTS1"),
            QStringLiteral("USERDTG1"), QStringLiteral("USERDTT1"), QStringLiteral("USERDTS2"),
            QStringLiteral("USERDTG2"), QStringLiteral("USERDTT2"), QStringLiteral("USERKTS"),
            QStringLiteral("USERKTT"),  QStringLiteral("USEROPT"),  QStringLiteral("USEROP")};
}

namespace {

// Copies over an existing target through a temporary name, so that a failed copy leaves the old one.
bool copyOver(const QString& from, const QString& to) {
    const QString partial = to + QStringLiteral(".~cp");
    // QFile::copy refuses an existing target, so a leftover of an interrupted copy would block
    // this one.
    QFile::remove(partial);
    if (!QFile::copy(from, partial))
        return false;
    // QFile::rename does not overwrite either, so the old file has to go first, and it goes only
    // once the new copy is complete.
    QFile::remove(to);
    if (!QFile::rename(partial, to)) {
        QFile::remove(partial);
        return false;
    }
    return true;
}

}  // namespace

bool CopyUserTablesInto(const QString& workFolder) {
    const QString work = RealPath(workFolder);
    if (work.isEmpty() || !QFileInfo(work).isDir())
        return false;
    // The subfolder name is appended directly, so workFolder must end with its separator.
    const QString target = RealPath(workFolder + QStringLiteral("PRINTER\\"));
    if (!QFileInfo(target).isDir() && !QDir().mkpath(target))
        return false;
    const QDir source(work);
    // The dot in the pattern keeps similar names apart: "USEROP.*" does not take USEROPT files.
    // Files copied before a failure stay in the target.
    for (const QString& name : UserTablesForPrinter()) {
        // The names are matched as the file system of the original matched them: without case.
        const QFileInfoList files = source.entryInfoList(QStringList{name + QStringLiteral(".*")},
                                                         QDir::Files | QDir::Hidden, QDir::Name);
        for (const QFileInfo& file : files) {
            if (!copyOver(file.filePath(), QDir(target).filePath(file.fileName())))
                return false;
        }
    }
    return true;
}
