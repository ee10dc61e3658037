// A table's record and a script's variables: the record's fields copied into variables of their names
// and back, and a variable segment turned into the key fields and values a table's locate, query or
// delete takes. Values cross in the variable types a field's kind gives (text, integer, float, date-time,
// memo).
#pragma once

#include "framework/values/Uvar.h"

#include <QString>
#include <QVariant>

class TVarSegment;

namespace vcl {
class Field;
class TableDataset;
}  // namespace vcl

// The field's value on the current record in the type its kind gives; a logical is an integer 1 or 0,
// an empty date the date-time 0.
TVarValue FieldToVar(const vcl::Field& field);
// A variable's value as a locate takes it; a type of no other kind gives a null value.
QVariant VarToVariant(const TVarValue& value);

// Every field of the dataset as an empty variable of its type, in field order, after the segment's own
// variables are removed.
void PrepareVars(const vcl::TableDataset& dataset, TVarSegment& vars);
// A value into the segment's variable of that name. createVars: a name without a variable gets one of the
// value's type; withTypes: the variable takes the value's type with it, otherwise it keeps its own type
// and takes the value converted.
void PutIntoVar(TVarSegment& vars, const QString& name, const TVarValue& value, bool createVars,
                bool withTypes);
// The current record's fields into the variables of their names, as PutIntoVar puts them.
void DBRecToVars(const vcl::TableDataset& dataset, TVarSegment& vars, bool createVars, bool withTypes);
// The variables that name fields into the record being edited or inserted; the others are left. A value
// the field cannot take raises the dataset's error.
void VarsToDBRec(const TVarSegment& vars, vcl::TableDataset& dataset);

// The variables' names joined with ";" in their order; the values: null without variables, the one value
// with one, else a list of them.
void PrepareLocate(const TVarSegment& vars, QString& keyFields, QVariant& keyValues);
