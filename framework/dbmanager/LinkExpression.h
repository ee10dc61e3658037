// Conditions the document base builds from record values: the link condition of a detail with the
// master's values written in for its ":NAME" parameters, and the key terms of a search by field values.
// Every value is written as an xBase literal (text padded to its field's size, dates as their eight
// digits, numbers as numbers), so no value can end its literal and change what the condition does.
#pragma once

#include <QString>
#include <QVariant>

#include <functional>

namespace vcl {
class Field;
}

// Replaces every parameter (a colon followed by a name of letters, digits and "_") outside quoted
// literals with value(name): each parameter by its whole name, once, so the value of :NUM never lands
// in :NUM2 and a value is never read as a parameter itself.
QString substituteLinkParameters(const QString& text,
                                 const std::function<QString(const QString& name)>& value);

// The value of a master field as the link writes it: text padded to the field's size and dates as their
// eight digits, both between quotes; a null number 0; other values as their xBase text.
QString linkValueText(const vcl::Field& field);

// The term of a key field: text "F== padr(<value>,<size>," ")", dates "dtos(F)=<eight digits>", other
// fields "F=<value>".
QString keyTerm(const vcl::Field& field, const QVariant& value);
