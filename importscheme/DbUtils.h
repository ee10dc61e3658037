// The target tables of a scheme in the engine: the table types and the translation switch a table's
// extended properties name, the DBF field letters of the model's field types and back, where a table's
// file lies, creating a missing one, and filling a scheme table from a DBF table's structure or its
// fields' captions from a text file.
#pragma once

#include "importscheme/ImportSchema.h"

#include <QString>

enum TTableType { ttSXNTX, ttSXFOX, ttSXNSX };

// The type whose identifier the text is (without regard to case), else the default.
TTableType TableTypeFromName(const QString& text, TTableType byDefault = ttSXFOX);
// The engine's driver of a type: Clipper tables for ttSXNTX, FoxPro tables for the others.
int DriverOfTableType(TTableType type);
TTableType TableTypeOf(const TDataSetArea& table);
// "Translated": true unless the text says otherwise; text is then stored in the OEM code page.
bool TableTranslated(const TDataSetArea& table);

// Raises rtl::Exception "Field type "%s" not supported by Apollo." for a type with no letter.
QString DbfTypeOf(vcl::TFieldType type);
vcl::TFieldType FieldTypeOfDbf(const QString& type, int decimals);

// The real path of the table's file: DataSetName, or the folder (a real folder ending in "/") and the
// file-name part of DataSetName, which must then be a plain name (rtl::Exception otherwise).
QString TableFileName(const TDataSetArea& table, const QString& folder);
// Creates the table's file in its type's layout unless it exists. Raises "Create table failed.".
void CreateTable(const TDataSetArea& table, const QString& folder);
// The table's fields become those of the DBF table in the file; its ranges go to the unassigned holder.
// An error ends the load with the fields read so far and is raised.
void LoadStructure(TDataSetArea& table, const QString& file);
// Lines "name=caption" (Windows-1251) give the fields of those names their captions.
void LoadCaptions(TDataSetArea& table, const QString& file);
