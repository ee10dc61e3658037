// Published properties by path, as scripts and documents reach a component's properties: a path is a
// property name, or an object property's name, "." and a path into the object it holds (Font.Size).
// Published properties are Q_PROPERTYs under the class library's names, found without regard to case;
// enumerations are Q_ENUMs (bool counts as the enumeration False, True), sets Q_FLAGs, object kinds
// QObject* properties. This is the one walker of such paths.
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
PropertyRef findProperty(QObject* instance, const QString& path);

int readOrdinal(const PropertyRef& ref);
void writeOrdinal(const PropertyRef& ref, int ordinal);
// The name of an enumeration's present value; the value whose name equals name without regard to case
// (rtl::ConvertError 'Значение "X" не подходит для свойства "Y"' for none).
QString readEnumName(const PropertyRef& ref);
void writeEnumName(const PropertyRef& ref, const QString& name);
double readFloat(const PropertyRef& ref);
void writeFloat(const PropertyRef& ref, double value);
QString readString(const PropertyRef& ref);
void writeString(const PropertyRef& ref, const QString& value);

}  // namespace qor
