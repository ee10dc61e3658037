// The field-description tables that come with the program in its APPS folder: one per kind of copy table,
// a record per field (FIELD_NAME, its text OPIS, READ_ONLY, the place VISNUM), so that the viewer's grid
// shows readable column titles. The tables are enciphered; a table's password is made from its own file
// name by the program's CRC-32, whose start value is the key "Crc32StartValue" of [GtdAccess] in the
// work folder's TALVIR.INI (hexadecimal, the routine's own start value when missing), a secret that is
// never shown.
#pragma once

#include <QString>
#include <QStringList>

namespace vcl {
class TableDataset;
}

// Eight upper-case hexadecimal digits of the CRC-32 over the upper-cased file name with ".DBF".
QString DescriptionTablePassword(const QString& fileName);

// Applies the description table viewName + ".DBF" of the APPS folder to the fields of the open table:
// a visible field named by FIELD_NAME takes "FIELD - text" (every ";" a blank; the bare name for a blank
// text) as its title, and moves to the place VISNUM (from 1) when that is above 0. Answers the fields
// marked READ_ONLY. A blank name, a missing table, one that does not open or one without FIELD_NAME
// changes nothing; a busy one is asked about.
QStringList ApplyFieldDescriptions(const QString& viewName, vcl::TableDataset& table);
