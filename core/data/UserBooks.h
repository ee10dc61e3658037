// User reference books: tables that come with the program and that users extend. A book is described by
// a line of the program's list or by a record of the table catalogue; its records are merged from the
// supplied copy into the user's table by the key of one index tag.
#pragma once

#include <QChar>
#include <QString>

class QObject;
class TLTable;
class TSouz;

// The folder of a folder letter (A archive, C shared, D the program's DBF folder, S the program folder,
// U the work folder; any other none), without surrounding blanks and ending in "\" unless empty.
QString PlaceFolder(QChar letter);

class TUserBase {
  public:
    int Number = 0;
    QString FileName;
    QString DefaultFile;
    QString CompareTag;
    QString Description;
    QString Folder;

    // "number;file;default file;tag;description;folder", the folder with %X% references to the
    // folders of PlaceFolder ("%U%\BOOKS\" is the work folder's BOOKS\); a lone "%" is dropped.
    void FromLine(const QString& line);
    // The current record of the table catalogue.
    void FromRecord(TSouz& catalogue);
};

// Modes of MergeTableRecords.
enum TMergeMode : int {
    mmNone = 0,      // nothing
    mmReplace = 1,   // the target emptied, every source record appended
    mmUpdate = 2,    // new keys appended; records already there get only the program's own fields
    mmOverwrite = 3  // new keys appended, records already there overwritten
};

// Merges the records of the source into the target, matched by the key of the target's order
// targetOrder evaluated on each source record. The progress window hears how far the source is done.
void MergeTableRecords(TLTable& target, TLTable& source, int mode, QObject* progressWindow, int targetOrder);
