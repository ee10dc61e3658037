/*
 * Turns stored table names into real paths and leaves the renaming itself to the win:: helpers.
 * ReplaceTableFiles builds one list of replacements from the new and old extensions and translates
 * a failure back into an extension the caller knows. TableFileExtensions reads such extensions
 * from the folder.
 */
#include "core/data/TableReplace.h"

#include "platform/win/ReplaceFiles.h"
#include "platform/win/StoredPath.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <vector>

QString TableBackupName(const QString& base, const QString& ext) {
    return base + QStringLiteral("_bak") + ext;
}

namespace {

std::string realFile(const QString& storedName) {
    return QFile::encodeName(RealPath(storedName)).toStdString();
}

}  // namespace

bool MoveFileAside(const QString& base, const QString& ext) {
    return win::moveAside(realFile(base + ext), realFile(TableBackupName(base, ext)));
}

bool RestoreFileAside(const QString& base, const QString& ext) {
    return win::restoreAside(realFile(TableBackupName(base, ext)), realFile(base + ext));
}

void DropFileAside(const QString& base, const QString& ext) {
    win::dropAside(realFile(TableBackupName(base, ext)));
}

std::optional<TReplaceFailure> ReplaceTableFiles(const QString& base, const QString& fresh,
                                                 const QStringList& oldExts, const QStringList& newExts) {
    // The new files first, the table's own extension leading them, so that the table is the first name
    // to go and the last to come; then the old files that nothing new replaces.
    std::vector<win::FileReplacement> files;
    // Runs parallel to files: each push to one needs a push to the other, because the failure's
    // index is looked up here.
    QStringList exts;  // as the failure names them: the old file's spelling, or the new one's
    for (const QString& ext : newExts) {
        files.push_back({realFile(base + ext), realFile(fresh + ext), realFile(TableBackupName(base, ext))});
        exts << ext;
    }
    for (const QString& ext : oldExts) {
        if (newExts.contains(ext, Qt::CaseInsensitive))
            continue;
        // The empty second path means that no new file comes, so the old one only goes aside. With
        // old .dbf, .cdx, .fpt and new .DBF, .CDX only .fpt gets here, as index 2.
        files.push_back({realFile(base + ext), std::string(), realFile(TableBackupName(base, ext))});
        exts << ext;
    }
    const std::optional<win::ReplaceFailure> failure = win::replaceFiles(files);
    if (!failure)
        return std::nullopt;
    QString ext = exts[static_cast<qsizetype>(failure->index)];
    // The file that could not be moved aside is an old one, so its own spelling is reported:
    // ".dbf" where the new list says ".DBF".
    if (failure->movingAside)
        for (const QString& old : oldExts)
            if (old.compare(ext, Qt::CaseInsensitive) == 0)
                ext = old;
    return TReplaceFailure{failure->movingAside, ext};
}

QStringList TableFileExtensions(const QString& base, const QStringList& except) {
    const QFileInfo info(RealPath(base));
    // The dot belongs to the prefix, so for base TAB neither TAB2.DBF nor TAB_bak.DBF matches.
    const QString prefix = info.fileName() + u'.';
    QStringList exts;
    const QStringList names = QDir(info.absolutePath()).entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : names) {
        if (name.size() <= prefix.size() || !name.startsWith(prefix, Qt::CaseInsensitive))
            continue;
        // One less than the prefix keeps the dot: "tab.dbf" with prefix "TAB." is cut at 3 and
        // gives ".dbf".
        const QString ext = name.mid(prefix.size() - 1);
        if (!except.contains(ext, Qt::CaseInsensitive))
            exts << ext;
    }
    return exts;
}
