// The entries of an electronic copy as the program's list of external documents describes them (one per
// kind of copy table: its file, its field descriptions, the key expression that names a record's
// declaration, its tree level), and the files that belong to a copy in its folder. A copy folder is often
// the work folder itself, so whatever empties a copy folder deletes only these files, never the
// settings and tables that live beside them.
#pragma once

#include "exchange/convert/CopyTables.h"

#include <QString>
#include <QStringList>

class TCopyFile;

// Entries have the identifiers 0 to 68; 0 is the declaration, 66 the customs inspection act.
inline constexpr int kCopyEntryCount = 69;
inline constexpr int kDeclarationEntry = 0;
inline constexpr int kInspectionActEntry = 66;

// The entry with the identifier, or none (also before the list is read).
const TCopyFile* CopyEntryById(int id);
// The entry whose file name is the name (without regard to case); entry 0 for a name no entry has.
const TCopyFile* CopyEntryForFile(const QString& fileName);

// Whether a file of a copy folder is the copy's own: one of its tables or an entry's file (a mask may
// stand there), their memo and index files, or the results of an earlier check (REZULT.*, ERRORS.DBF,
// ERRPRIM.DBF). Names beginning with "." never are.
bool IsCopyOwnFile(const QString& fileName);
// ERRORS.DBF and ERRPRIM.DBF: the check's error tables, which the grid never opens.
bool IsErrorTable(const QString& fileName);
// Whether two stored names name one file (also through links); two missing files by their paths.
bool IsSameFile(const QString& a, const QString& b);

// Deletes the copy's own files in the folder (its sub-folders stay) but those named in keep (compared
// without regard to case). A file that cannot be deleted is left.
void DeleteCopyOwnFiles(const QString& folder, const QStringList& keep = {});
