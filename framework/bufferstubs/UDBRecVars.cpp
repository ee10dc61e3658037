/*
 * Copies records between a dataset's fields and a script's variables, matching them by name.
 * typeOf picks the variable type for a field, FieldToVar and putVar convert single values in the
 * two directions, and the record functions loop over them. Dates travel as serial day numbers,
 * shifted by rtl::kSerialDayZero against the field's own day count, and both directions must use
 * the same shift.
 */
#include "framework/bufferstubs/UDBRecVars.h"

#include "framework/values/Uvarseg.h"

#include "platform/rtl/DateTime.h"
#include "platform/vcl/Dataset.h"
#include "platform/vcl/Field.h"

#include <QDateTime>

#include <cmath>

namespace {

// The variable type of a field's kind; a kind of no other type is kept as text.
TVarType typeOf(const vcl::Field& field) {
    switch (field.dataType()) {
        case 'N':
        case 'F':
            // A numeric field with 0 decimals becomes typInteger, one with 2 decimals typFloat.
            return field.decimals() == 0 ? typInteger : typFloat;
        case 'I':
        case 'L':
        case '+':
            return typInteger;
        case 'B':
        case 'Y':
            return typFloat;
        case 'D':
        case 'T':
        case '@':
            return typDateTime;
        case 'M':
            return typMemo;
        default:
            return typString;
    }
}

bool isDate(const vcl::Field& field) {
    return typeOf(field) == typDateTime;
}

// Writes by the variable's type where the field can take it; a pair that does not match, such as a
// number for a text field, leaves the switch and is written as text.
void putVar(const TVarValue& var, vcl::Field& field) {
    switch (var.VarType()) {
        case typInteger:
        case typFloat:
            if (field.dataType() == 'L')
                return field.setAsBoolean(var.RAsFloat() != 0);
            if (field.isNumeric())
                return field.setAsFloat(var.RAsFloat());
            break;
        case typDateTime:
            if (isDate(field)) {
                const double serial = var.RASDateTime();
                // Serial 0 stands for an empty date, as FieldToVar writes 0 for a null field, so
                // an empty date survives the round trip.
                if (serial == 0)
                    return field.clear();
                // Only the whole day is stored: floor turns a serial of 2.75 into day 2.
                return field.setAsDate(int64_t(std::floor(serial) + rtl::kSerialDayZero));
            }
            break;
        default:
            break;
    }
    field.setAsString(var.RAsString());
}

}  // namespace

TVarValue FieldToVar(const vcl::Field& field) {
    const TVarType type = typeOf(field);
    TVarValue value(type);
    switch (type) {
        case typInteger:
            value.WAsInteger(field.dataType() == 'L' ? (field.asBoolean() ? 1 : 0) : field.asInteger());
            break;
        case typFloat:
            value.WAsFloat(field.asFloat());
            break;
        case typDateTime:
            value.WAsDateTime(field.isNull() ? 0 : double(field.asDate()) - rtl::kSerialDayZero);
            break;
        default:
            value.WAsString(field.asString());
            break;
    }
    return value;
}

QVariant VarToVariant(const TVarValue& v) {
    switch (v.VarType()) {
        case typString:
            return v.RAsString();
        case typInteger:
            return v.RAsInteger();
        case typFloat:
            return v.RAsFloat();
        // The whole part counts days from 30 December 1899 and the fraction is the time of day:
        // 1.5 gives 31 December 1899, 12:00.
        case typDateTime: {
            const double serial = v.RAsFloat();
            const double day = std::floor(serial);
            return QDateTime(QDate(1899, 12, 30).addDays(qint64(day)),
                             QTime::fromMSecsSinceStartOfDay(int(std::lround((serial - day) * 86400000.0))));
        }
        default:
            return QVariant();
    }
}

// Drops the existing variables, then declares one for each field in field order, with the field's
// type but without its value.
void PrepareVars(const vcl::TableDataset& dataset, TVarSegment& vars) {
    vars.cmdClearVarSegment();
    for (int i = 0; i < dataset.fieldCount(); ++i) {
        const vcl::Field& field = *dataset.field(i);
        vars.cmdVar(field.fieldName(), typeOf(field));
    }
}

void PutIntoVar(TVarSegment& vars, const QString& name, const TVarValue& value, bool createVars,
                bool withTypes) {
    const int index = vars.cmdVarIndexByName(name);
    // An unknown name is added only when createVars is set; otherwise the value is dropped
    // silently.
    if (index < 0) {
        if (createVars)
            vars.cmdConst(name, value.VarType(), value);
        return;
    }
    TVarValue& var = *vars.cmdVarByIndex(index);
    // Plain assignment replaces the variable together with its type, while vLet assigns into the
    // variable that exists.
    if (withTypes)
        var = value;
    else
        var.vLet(value);
}

void DBRecToVars(const vcl::TableDataset& dataset, TVarSegment& vars, bool createVars, bool withTypes) {
    for (int i = 0; i < dataset.fieldCount(); ++i) {
        const vcl::Field& field = *dataset.field(i);
        PutIntoVar(vars, field.fieldName(), FieldToVar(field), createVars, withTypes);
    }
}

// Variables without a field of their name are skipped, and fields without a variable keep their
// value. There is no edit or post call here; that is left to the caller.
void VarsToDBRec(const TVarSegment& vars, vcl::TableDataset& dataset) {
    for (int i = 0; i < vars.cmdSizeOfVarSegment(); ++i) {
        const QString name = vars.cmdVarNameByIndex(i);
        // The last variable of a name is the one the script reads.
        if (vars.cmdVarIndexByName(name) != i)
            continue;
        if (vcl::Field* field = dataset.findField(name))
            putVar(*vars.cmdVarByIndex(i), *field);
    }
}

// Names and values are collected in the same order, so each value belongs to the name at its
// position. ID = 7 and CODE = 3 give "ID;CODE" with the list 7, 3; ID alone gives "ID" with a
// plain 7, not a list of one. No variables give an empty name string and an invalid QVariant.
void PrepareLocate(const TVarSegment& vars, QString& keyFields, QVariant& keyValues) {
    QStringList names;
    QVariantList values;
    for (int i = 0; i < vars.cmdSizeOfVarSegment(); ++i) {
        names << vars.cmdVarNameByIndex(i);
        values << VarToVariant(*vars.cmdVarByIndex(i));
    }
    keyFields = names.join(u';');
    keyValues = values.isEmpty() ? QVariant() : values.size() == 1 ? values.front() : QVariant(values);
}
