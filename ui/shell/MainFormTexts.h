// The main window's own texts, used by entry number: its messages (StrHolder), the note the maintenance
// window shows during a structure check (MsgHolder), the reference tables of the "ОКАТО" and tax-office
// commands (StrNsiEdit) and the print program's packages (ZipNames). They are plain program texts.
#pragma once

#include <QString>
#include <QStringList>

// Entries 0 (the data check failed), 11 and 12 (the packaging question), 16 to 21, 25 and 26 (programs
// of an older version), 27 and 28 (requests wait in the queue); the others are empty.
const QStringList& StrHolder();
// Entry Index of StrHolder; empty outside the list.
QString StrHolderText(int index);
// The entries from Index to the end of StrHolder, as lines of one message.
QString StrHolderFrom(int index);
const QStringList& MsgHolder();
const QStringList& StrNsiEdit();
// The book of the "ОКАТО" (tag 0) and tax-office (tag 1) commands: its table's stored path, by the folder
// letter of its StrNsiEdit line, and its key field; false for a tag without a line.
bool NsiEditBook(int tag, QString& table, QString& keyField);
const QStringList& ZipNames();
// The user reference tables refreshed at start-up: the program's own list of user books.
QStringList strNewBases();
