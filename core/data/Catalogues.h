// The table catalogue "DBNAMES.DBF" and the index catalogue "INDEXES.DBF" of the program's DBF folder:
// where each table and each of its copies lives, and the error the table maintenance raises. Both
// catalogues are read through their tag DBNAME; their own index files are built again by the
// maintenance unless the program runs from a read-only medium.
#pragma once

#include "platform/rtl/Exceptions.h"

#include <QChar>
#include <QString>

class QObject;
class TSouz;

// An error that stops the table maintenance; the caller shows its message.
class ECheckStrError : public rtl::Exception {
  public:
    explicit ECheckStrError(const QString& message, int errorCode = 0)
        : rtl::Exception(message), ErrorCode(errorCode) {}
    int ErrorCode;
};

// The files a catalogue record can name.
enum TableRole : int {
    trData = 0,    // the data table
    trUser = 1,    // the user's copy
    trBackup = 2,  // the backup copy
    trCommon = 3,  // the copy in the common-files folder
};

// The folder of a SUBDIR with the macro %X% of the letter: the base followed by what stands after the
// macro when SUBDIR holds it, else the base alone; other macros removed, a trailing "\" added.
QString ExpandSubdirMacro(const QString& subdir, QChar letter, const QString& base);
// SUBDIR with every macro (a "%" and the next two characters) removed.
QString RemoveSubdirMacros(const QString& subdir);
// The full file name of a role of the catalogue's current record.
QString CatalogTablePath(TSouz& catalogue, int role);

// The full name of a catalogue file ("DBNAMES.DBF", "INDEXES.DBF") in the program's DBF folder.
QString CatalogueFileName(const QString& name);
// A catalogue field's text without surrounding blanks, and a logical field.
QString CatalogText(TSouz& catalogue, const QString& field);
bool CatalogFlag(TSouz& catalogue, const QString& field);

// Builds the index of a catalogue again (its index file deleted, its tags made anew, the file's header
// and time put back), with the catalogue set to its file name: the table catalogue's six tags, or with
// indexCatalogue the index catalogue's tag. With the read-only medium mode on nothing is touched and the
// result is true. False when the catalogue cannot be opened exclusively; while another program holds it
// the user is asked first, and Cancel raises ETableError.
bool RebuildCatalogueIndex(TSouz& catalogue, bool indexCatalogue);
// Opens a catalogue shared and read-only in the order of its tag DBNAME, on its first record: the
// result code of the open protocol.
int OpenCatalogue(TSouz& catalogue);
// The table catalogue "DBNAMES.DBF" of the DBF folder for any part of the program: made (owned by owner)
// when table is null, opened read-only, exclusive as asked, in the order of its tag DBNAMES (the table
// name alone). The open result is the caller's to look at through the table's state.
void OpenDbNamesTable(TSouz*& table, bool exclusive, QObject* owner);
