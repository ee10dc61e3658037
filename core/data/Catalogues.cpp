/*
 * Works out where the tables described by a catalogue lie, opens catalogues for reading and
 * rebuilds their indexes. Paths are put together from fields of the catalogue's current record, so
 * the caller must have it open and positioned first. SUBDIR may carry three-character macros such
 * as %A% or %D%, which are either replaced by a base folder or stripped.
 */
#include "core/data/Catalogues.h"

#include "core/base/ProgramPaths.h"
#include "core/data/IndexFiles.h"
#include "core/data/Souz.h"

namespace {

// As the program joins a folder and a file name: a "\" unless the folder is empty or ends in one.
QString withBackslash(const QString& folder) {
    if (folder.isEmpty() || folder.endsWith(u'\\'))
        return folder;
    return folder + u'\\';
}

// The user's and the common copy are named after DBNAME when the table exists only as a user table.
QString userCopyName(TSouz& catalogue) {
    const QString name = CatalogFlag(catalogue, QStringLiteral("USERONLY"))
                             ? CatalogText(catalogue, QStringLiteral("DBNAME"))
                             : CatalogText(catalogue, QStringLiteral("USERFILE"));
    return name + QStringLiteral(".DBF");
}

}  // namespace

QString RemoveSubdirMacros(const QString& subdir) {
    QString s = subdir;
    // The search goes on from the place of the removal, so macros standing side by side all go:
    // "%A%%D%TAR" becomes "TAR".
    for (qsizetype at = s.indexOf(u'%'); at >= 0; at = s.indexOf(u'%', at))
        s.remove(at, 3);
    return s;
}

// Text before the macro is dropped, and without the macro the result is the base folder alone.
// With letter D and base "C:\P\", "%D%TAR" gives "C:\P\TAR\". Base and rest are joined as they
// stand, so the separator between them must come from one of the two.
QString ExpandSubdirMacro(const QString& subdir, QChar letter, const QString& base) {
    const QString macro = QStringLiteral("%") + letter + u'%';
    const qsizetype at = subdir.indexOf(macro, 0, Qt::CaseInsensitive);
    // Only what comes from SUBDIR is searched for macros: the base is a real folder.
    const QString rest = at < 0 ? QString() : RemoveSubdirMacros(subdir.mid(at + macro.size()));
    return withBackslash(base + rest);
}

QString CatalogueFileName(const QString& name) {
    return withBackslash(DbfDir) + name;
}

QString CatalogText(TSouz& catalogue, const QString& field) {
    return catalogue.FieldAsTrimString(field).trimmed();
}

bool CatalogFlag(TSouz& catalogue, const QString& field) {
    return catalogue.FieldAsBool(field);
}

// User and common copies always end in .DBF and have their macros stripped; the other roles take
// their extension from DBEXT and have the macro expanded, from the archive folder for PLACE "A"
// and from the catalogue's own folder for any other place. Only the backup role takes its name
// from BACKFILE.
QString CatalogTablePath(TSouz& catalogue, int role) {
    const QString place = CatalogText(catalogue, QStringLiteral("PLACE")).left(1).toUpper();
    const QString subdir = CatalogText(catalogue, QStringLiteral("SUBDIR"));
    const QString ext = CatalogText(catalogue, QStringLiteral("DBEXT"));
    switch (role) {
        case trUser: {
            const QString folder = place == u'C' ? SharedFolderPath + RemoveSubdirMacros(subdir)
                                                 : withBackslash(WorkDir) + RemoveSubdirMacros(subdir);
            return withBackslash(folder) + userCopyName(catalogue);
        }
        case trCommon:
            return withBackslash(SharedFolderPath + RemoveSubdirMacros(subdir)) + userCopyName(catalogue);
        default: {
            const QString folder = place == u'A' ? ExpandSubdirMacro(subdir, u'A', ArchiveFolderPath)
                                                 : ExpandSubdirMacro(subdir, u'D', catalogue.Folder());
            const QString name = role == trBackup ? CatalogText(catalogue, QStringLiteral("BACKFILE"))
                                                  : CatalogText(catalogue, QStringLiteral("DBNAME"));
            return withBackslash(folder) + name + u'.' + ext;
        }
    }
}

// In CD mode nothing is touched and the call counts as a success. Otherwise the catalogue is
// closed on a successful return, so a caller that wants to go on reading must open it again.
bool RebuildCatalogueIndex(TSouz& catalogue, bool indexCatalogue) {
    if (CdMode)
        return true;
    catalogue.close();
    catalogue.setIndexName(QString());  // the tag it was read by goes with the index file
    catalogue.SaveHeader();
    catalogue.setReadOnly(false);
    catalogue.setExclusive(true);
    // The old index file is deleted while the table is closed; the table is then opened
    // exclusively and for writing to build the new tags.
    if (!DeleteIndexFile(catalogue, false))
        return false;
    QString message;
    if (catalogue.TryOpen(message) != orDone)
        return false;
    try {
        if (indexCatalogue)
            BuildIndexesTags(catalogue);
        else
            BuildCatalogueTags(catalogue);
    } catch (...) {
        // Closing here keeps the exclusive hold on the catalogue from outlasting a failed build;
        // the error still reaches the caller.
        catalogue.close();
        throw;
    }
    catalogue.close();
    catalogue.RestoreHeader();
    return true;
}

// A null pointer gets a new table belonging to the owner; an existing one is closed and used
// again. No result is returned, so the caller has to look at the table itself to learn whether it
// opened.
void OpenDbNamesTable(TSouz*& table, bool exclusive, QObject* owner) {
    if (!table)
        table = new TSouz(owner);
    table->close();
    table->SetNormalName(CatalogueFileName(QStringLiteral("DBNAMES.DBF")));
    table->setReadOnly(true);
    table->setExclusive(exclusive);
    if (table->OpenWithRetry() == orDone)
        table->setActiveOrder(table->tagOrder(QStringLiteral("DBNAMES")));
}

int OpenCatalogue(TSouz& catalogue) {
    catalogue.close();
    catalogue.setExclusive(false);
    catalogue.setReadOnly(true);
    const int result = catalogue.OpenWithRetry();
    if (result != orDone)
        return result;
    // The order is set before moving to the first record, so reading starts at the first entry by
    // the DBNAME tag and not at the first one in the file.
    catalogue.setActiveOrder(catalogue.tagOrder(QStringLiteral("DBNAME")));
    catalogue.first();
    return result;
}
