// An answer of the processing centre taken back into the copy folder: the answer text REZULT.TXT and the
// results packed in REZULT.ZIP come from the packet folder, the copy's files that were not sent go, and
// the error tables found are merged, declaration by declaration, into the folder the packet was made from.
#pragma once

#include <QString>

// Does nothing when the packet folder holds no REZULT.TXT; false then, true when the answer was taken.
bool TakeAnswerFiles(const QString& packetFolder, const QString& copyFolder, const QString& sentCopyFolder);

// Merges the error table open in the source area into the destination table by declaration key (entry
// 0's key expression): a key's old rows in the destination give way to the source's. A destination that
// is missing becomes a copy, with its date, of the table of the same name in copyFolder.
void MergeErrorTable(int sourceArea, const QString& destination, const QString& copyFolder);
