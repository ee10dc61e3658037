#include "core/data/TableReplace.h"

#include "core/base/ProgramPaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

QString TableBackupName(const QString& base, const QString& ext) {
    return base + QStringLiteral("_bak") + ext;
}

bool MoveFileAside(const QString& base, const QString& ext) {
    const QString current = RealPath(base + ext);
    if (!QFileInfo::exists(current))
        return true;
    const QString backup = RealPath(TableBackupName(base, ext));
    QFile::remove(backup);
    return QFile::rename(current, backup);
}

bool RestoreFileAside(const QString& base, const QString& ext) {
    const QString backup = RealPath(TableBackupName(base, ext));
    if (!QFileInfo::exists(backup))
        return true;
    const QString current = RealPath(base + ext);
    QFile::remove(current);
    return QFile::rename(backup, current);
}

void DropFileAside(const QString& base, const QString& ext) {
    QFile::remove(RealPath(TableBackupName(base, ext)));
}

std::optional<TReplaceFailure> ReplaceTableFiles(const QString& base, const QString& fresh,
                                                 const QStringList& oldExts, const QStringList& newExts) {
    std::optional<TReplaceFailure> failure;
    QStringList movedAside;
    for (const QString& ext : oldExts) {
        if (!QFileInfo::exists(RealPath(base + ext)))
            continue;
        if (!MoveFileAside(base, ext)) {
            failure = TReplaceFailure{true, ext};
            break;
        }
        movedAside << ext;
    }
    QStringList placed;
    if (!failure) {
        for (const QString& ext : newExts) {
            const QString source = RealPath(fresh + ext);
            if (!QFileInfo::exists(source))
                continue;
            if (!QFile::rename(source, RealPath(base + ext))) {
                failure = TReplaceFailure{false, ext};
                break;
            }
            placed << ext;
        }
    }
    if (failure) {
        for (const QString& ext : placed)
            QFile::remove(RealPath(base + ext));
        for (const QString& ext : movedAside)
            RestoreFileAside(base, ext);
        for (const QString& ext : newExts)
            QFile::remove(RealPath(fresh + ext));
        return failure;
    }
    for (const QString& ext : movedAside)
        DropFileAside(base, ext);
    return std::nullopt;
}

QStringList TableFileExtensions(const QString& base, const QStringList& except) {
    const QFileInfo info(RealPath(base));
    const QString prefix = info.fileName() + u'.';
    QStringList exts;
    const QStringList names = QDir(info.absolutePath()).entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : names) {
        if (name.size() <= prefix.size() || !name.startsWith(prefix, Qt::CaseInsensitive))
            continue;
        const QString ext = name.mid(prefix.size() - 1);
        if (!except.contains(ext, Qt::CaseInsensitive))
            exts << ext;
    }
    return exts;
}
