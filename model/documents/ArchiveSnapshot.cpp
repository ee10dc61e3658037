/*
 * Copies the files of a module's active tables into a temporary folder and later renames the
 * copies over the originals. Take begins from an empty state, and the first active table decides
 * where the folder lies. Restore works only from files_, the list of original and copy pairs, so
 * an emptied list means there is nothing left to put back.
 */
#include "model/documents/ArchiveSnapshot.h"

#include "core/data/TableReplace.h"
#include "model/documents/ArchivModule.h"
#include "platform/win/StoredPath.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>

using namespace Qt::Literals::StringLiterals;

namespace {

// The files a table is made of: the table, its memo and its index files. Whatever else bears its
// name (the full-text index, checksums) is no part of what a save writes.
bool isTableFile(const QString& ext, const QString& tableExt) {
    static const QStringList kinds = {u".FPT"_s, u".DBT"_s, u".CDX"_s, u".NTX"_s, u".IDX"_s};
    return ext.compare(tableExt, Qt::CaseInsensitive) == 0 || kinds.contains(ext, Qt::CaseInsensitive);
}

}  // namespace

TArchiveSnapshot::TArchiveSnapshot() = default;
TArchiveSnapshot::~TArchiveSnapshot() = default;

bool TArchiveSnapshot::Take(const TArchivModule& module) {
    files_.clear();
    folder_.reset();
    failure_.clear();
    for (int t = 1; t <= 7; ++t) {
        const TLTable* table = module.Table(t);
        if (!table || !table->GetActive())
            continue;
        const QString stored = table->GetNormalName();
        // A dot counts only after the last backslash, so one in a folder name is not taken for an
        // extension: "D:\A.B\T1.DBF" gives the base "D:\A.B\T1" and the extension ".DBF".
        const qsizetype dot = stored.lastIndexOf(u'.');
        const qsizetype slash = stored.lastIndexOf(u'\\');
        const QString base = dot > slash ? stored.left(dot) : stored;
        const QString tableExt = stored.mid(base.size());
        if (!folder_) {
            // Beside the tables: a rename back stays on their file system.
            const QString place = QFileInfo(RealPath(stored)).absolutePath();
            folder_ = std::make_unique<QTemporaryDir>(place + u"/SAVE-XXXXXX"_s);
            if (!folder_->isValid()) {
                failure_ = place;
                folder_.reset();
                return false;
            }
        }
        for (const QString& ext : TableFileExtensions(base)) {
            if (!isTableFile(ext, tableExt))
                continue;
            const QString real = QFileInfo(RealPath(base + ext)).absoluteFilePath();
            // Two tables of the module may resolve to the same file; it is copied and put back
            // once.
            bool known = false;
            for (const File& f : files_)
                known = known || f.real == real;
            if (known)
                continue;
            // The running number keeps files of the same name from different folders apart
            // ("0-T1.DBF", "3-T1.DBF"); QFile::copy fails when its target exists.
            const QString copy =
                folder_->filePath(QString::number(files_.size()) + u'-' + QFileInfo(real).fileName());
            if (!QFile::copy(real, copy)) {
                failure_ = real;
                files_.clear();
                folder_.reset();
                return false;
            }
            files_.push_back({real, copy});
        }
    }
    return true;
}

bool TArchiveSnapshot::Restore() {
    bool all = true;
    for (const File& f : files_) {
        if (std::rename(QFile::encodeName(f.copy).constData(), QFile::encodeName(f.real).constData()) != 0) {
            // Only the first file that fails is named; the loop goes on with the rest.
            if (all)
                failure_ = f.real;
            all = false;
        }
    }
    // With the list emptied, Taken answers false and a second Restore does nothing.
    files_.clear();
    return all;
}
