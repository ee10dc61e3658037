// Filling a document window's document from a spreadsheet through the import-scheme library: the
// library gets copies of the document's working tables in a temporary folder, fills them as the kind's
// schema file says, and the window loads its document from them. The working tables stay as the window
// wrote them before the import; the next autosave or save writes the imported document.
#pragma once

#include <QString>

class TDocShowForm;

// Whether the window may offer the import: the library and the kind's sample schema are in the program
// folder.
bool ImportAvailable(const TDocShowForm& form);
// The import command; true when the window now shows the document loaded from the spreadsheet.
bool ImportFromSpreadsheet(TDocShowForm& form);

// The kind's schema file name: the working name of its first table with the extension ".ims".
QString ImportSchemaName(int kind);
// The per-user key of the kind's last schema ("SchemaFile") and spreadsheet ("SourseFile").
QString ImportSettingsKey(int kind);
