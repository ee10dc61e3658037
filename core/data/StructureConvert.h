// Conversions of records moved into a new table version: older layouts kept a value over several
// narrow fields (name, street, town; text and its continuation; a declaration number in one field),
// which the new layouts hold in one wide field or split into parts. Each converter is called for every
// record copied (the new record current) and may stop being called for the rest of the table.
#pragma once

#include "core/data/FieldDescription.h"

#include <QString>
#include <QStringList>

class TSouz;

// The texts of the old record's source fields, joined by the separator (blank parts left out), go into
// the target field of the new record; with clear, the source fields of the new record are emptied first.
// Nothing happens when the new table has no such target field.
void JoinFieldsInto(TSouz& target, const QString& field, TSouz& old, const QStringList& sources, bool clear,
                    const QString& separator);

// The number field whose declaration number is split into the fields F_1, F_2 (date) and F_3, for the
// tables that have one ("ARCHIV.DBF" = "FV7", ...); empty for the others. Letter case is ignored.
QString NumberFieldOf(const QString& tableFile);

void SplitDocNumber(const QString& numberField, TSouz& target, TSouz& source);
void ConvertRegIn(QObject* object, TSouz& target, TSouz& source, bool& active);
void ConvertDeclaration(QObject* object, TSouz& target, TSouz& source, bool& active);
void ConvertGoodsDesc(QObject* object, TSouz& target, TSouz& source, bool& active);
void ConvertValueDecl(QObject* object, TSouz& target, TSouz& source, bool& active);
void ConvertDkd(QObject* object, TSouz& target, TSouz& source, bool& active);
void ConvertKts(QObject* object, TSouz& target, TSouz& source, bool& active);
void ConvertPas(QObject* object, TSouz& target, TSouz& source, bool& active);
void ConvertSmg(QObject* object, TSouz& target, TSouz& source, bool& active);
void ConvertSf(QObject* object, TSouz& target, TSouz& source, bool& active);
void ConvertCmr(QObject* object, TSouz& target, TSouz& source, bool& active);
void ConvertTsd(QObject* object, TSouz& target, TSouz& source, bool& active);
void ConvertOp(QObject* object, TSouz& target, TSouz& source, bool& active);

// The converter for the records of a table (its file name "NAME.EXT") moving from the old table to the
// new one, judged by the old table's fields and widths; none when the records move by name alone.
TRecordConverter ChooseConverter(const QString& tableFile, TSouz& oldTable, TSouz& newTable);
