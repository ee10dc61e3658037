// The printed text of box 44: the documents of a goods item, one back-sheet row each, joined by document
// code and number into one text per code and number, their document numbers listed once and the details
// they share written once, then split between the front box and the back side. Also the search for a row
// by code and number that the back-side editor and the goods loaders use.
#pragma once

#include <QChar>
#include <QString>
#include <QStringList>

class TBackDataItem;
class TBackTable;

// Clears both lists and refills them; true when the build ran to its end. With the build flag off no row
// is read and both lists get the wrapping of no texts.
bool BuildGr44Text(TBackTable& table, bool build, QStringList& frontLines, QStringList& backLines);
// 1-based position of the first row from start on (start 0 or less counts as 1) whose G4401 is the code
// and, unless number is -1, whose G4402 (empty: 0) is the number; rows whose code or non-empty number is
// no integer are passed over. -1 when there is none.
int FindGr44Row(TBackTable& table, int code, int number, int start);
// Rows by code, then number, then their order before; the blank row stays last.
void SortGr44Rows(TBackTable& table);
// Every field of either row holds the same text in both, leaving out G442 and, when the text is built
// from the printable fields, every field that is not one of them.
bool SameGr44Group(const TBackDataItem& lead, const TBackDataItem& other);
// The code, "." and the number when it is above 0 or Print44SubZero is on, then the Print44Delim character.
QString Gr44Prefix(int code, int number);
// Appends the pattern with the value text in place of "%s" when the value is filled for its type: "D" a
// date other than none, "F" and "N" a number other than 0, "I" an integer other than 0, any other letter
// a text that is not blank.
bool AppendIfFilled(QChar type, const QString& value, const QString& pattern, QString& target);
// The label of a printable field followed by one blank; empty when it has none or is no printable field.
QString PrintFieldLabel(const QString& fieldName);
