// What the print bridge asks the print library to print, read from its parameter text: an archived
// record ("DATAPATH=folder;QUERY='RECNO()==n';"), the open document's working tables
// ("DATAPATH=folder;TMPDATA='1';"), or a list of archived records given as the filter expression
// "'|'+LTRIM(STR(RECNO()))+'|' $ '|5|17|'", which names no folder and so reads the archive's.
#pragma once

#include <QList>
#include <QString>

// The folders the library was told of when the program initialised it, and those it derives: the work
// folder holds PRINTER\PRNFDEFS.INI, the program folder SAMPLES\PRNDOCS.INI, and the archive folder is
// the work folder's setting ArchDir ([GtdGlobals] of TALVIR.INI), ARCHIV under the program folder when
// that is blank. Every folder is a path of this machine, with a trailing "/".
struct TPrintFolders {
    QString PrnDocs;   // SAMPLES\PRNDOCS.INI as stored
    QString PrnFDefs;  // PRINTER\PRNFDEFS.INI as stored
    QString Program;
    QString Work;
    QString Archive;
};
// From the five texts of FREInitialize (as stored by the program).
TPrintFolders PrintFoldersOf(const QString& prnDocs, const QString& prnFDefs);

struct TPrintRequest {
    QString Folder;        // a path of this machine, with a trailing "/"
    bool Working = false;  // the working tables of the open document, else the archive tables
    QList<int> Records;    // archive record numbers; empty for the working tables
};

// The request of the text. Raises rtl::Exception with the user's message for a text of no known form,
// and for a data folder other than the one its form must name: the work folder for the working tables,
// the archive folder for archived records.
TPrintRequest ParsePrintRequest(const QString& text, const TPrintFolders& folders);
