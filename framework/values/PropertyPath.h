// Published properties by path, as scripts and documents reach a component's properties: a path is a
// property name, or an object property's name, "." and a path into the object it holds (Font.Size), or a
// collection property's name with an index, "." and a path into that item (Columns[2].Width).
// Published properties are Q_PROPERTYs under the class library's names, found without regard to case;
// enumerations are Q_ENUMs (bool counts as the enumeration False, True), sets Q_FLAGs, object kinds
// QObject* properties, collections QObjectList properties. This is the one walker of such paths.
#pragma once

#include <QMetaProperty>
#include <QString>

class QObject;

namespace qor {

enum class PropertyKind {
    Ordinal,      // integer, character and set properties: the ordinal
    Enumeration,  // an ordinal with names
    Float,
    String,
    Object,  // only inside a path
    Other,
};

struct PropertyRef {
    QObject* object = nullptr;
    QMetaProperty property;
    PropertyKind kind = PropertyKind::Other;
};

PropertyKind propertyKind(const QMetaProperty& property);

// The property the path ends at. 'Свойство "X" отсутствует' for a name the object's class does not
// publish, and for the empty name an object property with no rest of path looks up. What follows the
// name of a property that holds no object is not looked at.
// A collection item out of range is "List index out of bounds (n)"; an index after a property that holds
// no collection is 'Свойство "X" не является коллекцией'. missing, when given, makes the message for a
// name the object does not publish.
using MissingProperty = QString (*)(const QString& name, const QObject* object);
PropertyRef findProperty(QObject* instance, const QString& path, MissingProperty missing = nullptr);

int readOrdinal(const PropertyRef& ref);
void writeOrdinal(const PropertyRef& ref, int ordinal);
// The name of an enumeration's present value; the value whose name equals name without regard to case
// (rtl::ConvertError 'Значение "X" не подходит для свойства "Y"' for none).
QString readEnumName(const PropertyRef& ref);
void writeEnumName(const PropertyRef& ref, const QString& name);
// A set's element names joined by commas, without brackets; written from such a text, with or without
// the brackets (rtl::ConvertError 'Значение "X" не подходит для свойства "Y"' for a name it lacks).
QString readSetText(const PropertyRef& ref);
void writeSetText(const PropertyRef& ref, const QString& text);
double readFloat(const PropertyRef& ref);
void writeFloat(const PropertyRef& ref, double value);
QString readString(const PropertyRef& ref);
void writeString(const PropertyRef& ref, const QString& value);

}  // namespace qor
