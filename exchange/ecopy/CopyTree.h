// The declarations an electronic copy holds, as its document tree shows them: a line for every record of
// a top-level table ("<name>  #<key># ", the key being what the entry's key expression yields on the
// record), and under it a line for each other table flagged for the remote check that holds the same
// key (indented by that entry's tree level). Also what the tree does to the copy's tables: a
// declaration deleted from them, or given a new number.
#pragma once

#include "platform/rtl/DateTime.h"

#include <QString>

#include <functional>
#include <vector>

struct TTreeLine {
    QString Text;
    int Level = 0;    // 0 for a declaration's line; a document's at least 1, under its declaration
    int EntryId = 0;  // the copy entry of the line's table
};

// The text between the first "#" and the next one; empty when the text has no "#".
QString LineKey(const QString& text);
// The text with newKey in place of the key when its key is oldKey; otherwise the text as it is.
QString RenameLineKey(const QString& text, const QString& oldKey, const QString& newKey);

// The tree of the folder's tables. Tables that do not open are passed over; processMessages is called
// for every top-level record, and missingTopTable for every top-level table the folder lacks.
std::vector<TTreeLine> ReadDocumentTree(const QString& folder, const std::function<void()>& processMessages,
                                        const std::function<void()>& missingTopTable = {});

// Deletes the declaration's records (the key expression yielding exactly the key) from the tables of the
// entries 0 to 34 and packs them; the higher entries keep theirs. Tables that do not open are passed over.
void DeleteDeclaration(const QString& folder, const QString& key);

// Writes the new number's office (G071), date (G072) and number (G073) into every record of the
// declaration, by exact key, in the tables of the entries flagged for the remote check, each record
// under its lock, then packs them. Tables that do not open are passed over.
void RenumberDeclaration(const QString& folder, const QString& key, const QString& office, rtl::DateTime date,
                         const QString& number);
