/*
 * Finds entries in the program's list of external documents and decides which files of a folder
 * belong to the copy. The lookups return pointers to the list's own items, which callers must not
 * delete. DeleteCopyOwnFiles removes what IsCopyOwnFile accepts, so any name or mask added to that
 * test also widens what is deleted.
 */
#include "exchange/ecopy/CopyEntries.h"

#include "core/data/ExternList.h"
#include "platform/win/FileMask.h"
#include "platform/win/StoredPath.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace Qt::Literals::StringLiterals;

const TCopyFile* CopyEntryById(int id) {
    if (!ExternList)
        return nullptr;
    for (int i = 0; i < ExternList->Count(); ++i)
        if (ExternList->GetItem(i).Id == id)
            return &ExternList->GetItem(i);
    return nullptr;
}

const TCopyFile* CopyEntryForFile(const QString& fileName) {
    if (ExternList)
        for (int i = 0; i < ExternList->Count(); ++i)
            if (ExternList->GetItem(i).File.compare(fileName, Qt::CaseInsensitive) == 0)
                return &ExternList->GetItem(i);
    // Still none when the list has not been read, so callers have to test the result.
    return CopyEntryById(kDeclarationEntry);
}

namespace {

// A table name or mask with its memo and index files beside it.
bool matchesTable(const QString& fileName, const QString& table) {
    const QString trimmed = table.trimmed();
    // An entry without a file name must match nothing.
    if (trimmed.isEmpty())
        return false;
    if (win::matchesMask(fileName, trimmed))
        return true;
    const QString base = QFileInfo(fileName).completeBaseName();
    const QString suffix = QFileInfo(fileName).suffix().toUpper();
    if (suffix != u"FPT"_s && suffix != u"CDX"_s && suffix != u"DBT"_s)
        return false;
    const int dot = trimmed.lastIndexOf(u'.');
    // For the table "A.DBF" and the file "A.FPT", the base name "A" is held against "A", the table
    // name without its extension.
    return win::matchesMask(base, dot < 0 ? trimmed : trimmed.left(dot));
}

}  // namespace

bool IsCopyOwnFile(const QString& fileName) {
    if (fileName.isEmpty() || fileName.startsWith(u'.'))
        return false;
    const QString upper = fileName.toUpper();
    if (upper.startsWith(u"REZULT."_s) || upper == u"ERRORS.DBF"_s || upper == u"ERRPRIM.DBF"_s)
        return true;
    for (const QString& table : CopyTableNames())
        if (matchesTable(fileName, table))
            return true;
    if (ExternList)
        for (int i = 0; i < ExternList->Count(); ++i)
            if (matchesTable(fileName, ExternList->GetItem(i).File))
                return true;
    return false;
}

bool IsErrorTable(const QString& fileName) {
    return fileName.compare(u"ERRORS.DBF"_s, Qt::CaseInsensitive) == 0 ||
           fileName.compare(u"ERRPRIM.DBF"_s, Qt::CaseInsensitive) == 0;
}

bool IsSameFile(const QString& a, const QString& b) {
    const QFileInfo first(RealPath(a)), second(RealPath(b));
    // Canonical paths see through links but are empty for missing files, so two missing files
    // would look the same; the absolute paths below avoid that.
    if (first.exists() && second.exists())
        return first.canonicalFilePath() == second.canonicalFilePath();
    return first.absoluteFilePath() == second.absoluteFilePath();
}

void DeleteCopyOwnFiles(const QString& folder, const QStringList& keep) {
    const QDir dir(RealPath(folder));
    // The listing is complete before the first removal, and takes in hidden and system files,
    // which a plain listing could pass over.
    for (const QFileInfo& file : dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System)) {
        const QString name = file.fileName();
        if (IsCopyOwnFile(name) && !keep.contains(name, Qt::CaseInsensitive))
            QFile::remove(file.filePath());
    }
}
