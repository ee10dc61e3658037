// Putting a new version of a table in place of the old one so that a failure at any point leaves the old
// files as they were: the old files go aside under backup names first, the new files take the names, and
// only then are the backups deleted; when a rename fails, everything moved is put back.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The stored name of the backup of base + ext: base + "_bak" + ext.
QString TableBackupName(const QString& base, const QString& ext);

// Moves base + ext to its backup name (an older backup is deleted first); true also when there is no
// such file. RestoreFileAside undoes it, DropFileAside deletes the backup.
bool MoveFileAside(const QString& base, const QString& ext);
bool RestoreFileAside(const QString& base, const QString& ext);
void DropFileAside(const QString& base, const QString& ext);

// Where a replacement stopped: at moving an old file aside, or at giving a new file its name.
struct TReplaceFailure {
    bool movingAside = false;
    QString ext;
};

// Puts the files fresh + ext (of newExts, those that exist) in place of base + ext. The old files of
// oldExts (and those that the new ones replace) that exist are moved aside first; the file of the first
// of newExts, the table, is the first to go and the last to take its name (win::replaceFiles). Success:
// the backups are deleted, nothing is returned. A failure: the new files already placed are deleted, the
// old ones are back under their names, and the failure tells which file stopped it. Names are stored
// names without extension.
std::optional<TReplaceFailure> ReplaceTableFiles(const QString& base, const QString& fresh,
                                                 const QStringList& oldExts, const QStringList& newExts);

// The extensions (with their dot, as the files spell them) of the files in the folder of base whose
// name is base's file name followed by a dot, the letter case of the name aside; `except` left out.
QStringList TableFileExtensions(const QString& base, const QStringList& except = {});
