/*
 * Finds a published Qt property by a textual path such as "Items[2].Font.Size" and reads or writes
 * it as an ordinal, enumeration name, set text, float or string. findProperty walks the path and
 * returns a PropertyRef: the object that holds the last property, the property and its kind. The
 * caller picks the read or write routine by that kind. The writers convert to the property's type
 * and end in write, which throws when the property is read-only or refuses the value.
 */
#include "framework/values/PropertyPath.h"

#include "platform/rtl/Exceptions.h"

#include <QMetaEnum>
#include <QObject>
#include <QStringList>
#include <QVariant>

namespace qor {

namespace {

// The caller's missing hook words the message when one is given. It can receive a null object,
// because a path may run through an object property that holds nothing.
[[noreturn]] void missingProperty(const QString& name, const QObject* object, MissingProperty missing) {
    throw rtl::Exception(missing ? missing(name, object)
                                 : QStringLiteral("Свойство \"%1\" отсутствует").arg(name));
}

// The item at the index of a collection property; the part is "Name[n]".
QObject* collectionItem(const PropertyRef& ref, const QString& part) {
    const qsizetype open = part.indexOf(u'[');
    if (ref.property.metaType() != QMetaType::fromType<QObjectList>())
        throw rtl::Exception(QStringLiteral("Свойство \"%1\" не является коллекцией").arg(part.left(open)));
    bool ok = false;
    // For "Items[2]" open is 5 and the size 8, so mid(6, 1) takes "2", the text between the
    // brackets.
    const int index = part.mid(open + 1, part.size() - open - 2).toInt(&ok);
    const QObjectList items = ref.property.read(ref.object).value<QObjectList>();
    // An index that is not a number is reported the same way as one out of range.
    if (!ok || index < 0 || index >= items.size())
        throw rtl::Exception(
            QStringLiteral("List index out of bounds (%1)").arg(part.mid(open + 1, part.size() - open - 2)));
    return items[index];
}

QString nameOf(const PropertyRef& ref) {
    return QString::fromLatin1(ref.property.name());
}

void write(const PropertyRef& ref, const QVariant& value) {
    if (!ref.property.isWritable())
        throw rtl::Exception(QStringLiteral("Свойство \"%1\" только для чтения").arg(nameOf(ref)));
    if (!ref.property.write(ref.object, value))
        throw rtl::ConvertError(QStringLiteral("Значение \"%1\" не подходит для свойства \"%2\"")
                                    .arg(value.toString(), nameOf(ref)));
}

bool isBool(const QMetaProperty& p) {
    return p.metaType().id() == QMetaType::Bool;
}

}  // namespace

PropertyKind propertyKind(const QMetaProperty& p) {
    // Flags must be tested first: isEnumType is true for them as well, and they would pass for
    // plain enumerations.
    if (p.isFlagType())
        return PropertyKind::Ordinal;
    if (p.isEnumType() || isBool(p))
        return PropertyKind::Enumeration;
    const QMetaType type = p.metaType();
    if (type.flags() & QMetaType::PointerToQObject)
        return PropertyKind::Object;
    switch (type.id()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Long:
        case QMetaType::ULong:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Char:
        case QMetaType::SChar:
        case QMetaType::UChar:
        case QMetaType::Char16:
        case QMetaType::QChar:
            return PropertyKind::Ordinal;
        case QMetaType::Double:
        case QMetaType::Float:
            return PropertyKind::Float;
        case QMetaType::QString:
        case QMetaType::QByteArray:
            return PropertyKind::String;
        default:
            return PropertyKind::Other;
    }
}

// Takes one part off the path and recurses on the rest. "Items[2].Font.Size" splits into the part
// "Items[2]" with the name "Items" and the rest "Font.Size", which is then looked up in item 2;
// there "Font" is an object, so "Size" is looked up in its value.
PropertyRef findProperty(QObject* instance, const QString& path, MissingProperty missing) {
    const qsizetype dot = path.indexOf(u'.');
    const QString part = dot < 0 ? path : path.left(dot);
    const qsizetype bracket = part.indexOf(u'[');
    const QString name = bracket < 0 ? part : part.left(bracket);
    // Reached in the recursion when an object property or a collection item is null.
    if (!instance)
        missingProperty(name, instance, missing);
    const QMetaObject* meta = instance->metaObject();
    // Inherited properties are included and come first, so a base class wins if two names differ
    // only in case.
    for (int i = 0; i < meta->propertyCount(); ++i) {
        const QMetaProperty p = meta->property(i);
        if (name.compare(QLatin1String(p.name()), Qt::CaseInsensitive) != 0)
            continue;
        const PropertyKind kind = propertyKind(p);
        const QString rest = dot < 0 ? QString() : path.mid(dot + 1);
        // With no rest of path the empty name is looked up in the object or item, and fails.
        if (bracket >= 0)
            return findProperty(collectionItem(PropertyRef{instance, p, kind}, part), rest, missing);
        if (kind != PropertyKind::Object)
            return PropertyRef{instance, p, kind};
        return findProperty(p.read(instance).value<QObject*>(), rest, missing);
    }
    missingProperty(name, instance, missing);
}

int readOrdinal(const PropertyRef& ref) {
    const QVariant v = ref.property.read(ref.object);
    // Characters give their UTF-16 code; the other types go through Qt's conversion to int.
    if (v.metaType().id() == QMetaType::QChar)
        return v.value<QChar>().unicode();
    if (v.metaType().id() == QMetaType::Char16)
        return v.value<char16_t>();
    int ordinal = 0;
    QMetaType::convert(v.metaType(), v.constData(), QMetaType::fromType<int>(), &ordinal);
    return ordinal;
}

void writeOrdinal(const PropertyRef& ref, int ordinal) {
    const QMetaType type = ref.property.metaType();
    if (type.id() == QMetaType::QChar) {
        write(ref, QVariant::fromValue(QChar(char16_t(ordinal))));
        return;
    }
    // v starts as a default value of the property's own type, and the ordinal is converted
    // straight into its storage, so an enumeration gets a value of its type. Where Qt has no such
    // conversion the plain int is offered and write decides.
    QVariant v(type);
    if (!QMetaType::convert(QMetaType::fromType<int>(), &ordinal, type, v.data()))
        v = QVariant(ordinal);
    write(ref, v);
}

QString readEnumName(const PropertyRef& ref) {
    if (isBool(ref.property))
        return ref.property.read(ref.object).toBool() ? QStringLiteral("True") : QStringLiteral("False");
    // A value without a key gives an empty string.
    return QString::fromLatin1(ref.property.enumerator().valueToKey(readOrdinal(ref)));
}

void writeEnumName(const PropertyRef& ref, const QString& name) {
    // A bool has no enumerator to search, so its two names are matched here, ignoring case like
    // the keys below.
    if (isBool(ref.property)) {
        for (const bool flag : {false, true}) {
            if (name.compare(flag ? QLatin1String("True") : QLatin1String("False"), Qt::CaseInsensitive) ==
                0) {
                write(ref, QVariant(flag));
                return;
            }
        }
    } else {
        const QMetaEnum e = ref.property.enumerator();
        for (int i = 0; i < e.keyCount(); ++i) {
            if (name.compare(QLatin1String(e.key(i)), Qt::CaseInsensitive) == 0) {
                writeOrdinal(ref, e.value(i));
                return;
            }
        }
    }
    // Each match above returns, so only an unknown name gets here, and the property is unchanged.
    throw rtl::ConvertError(
        QStringLiteral("Значение \"%1\" не подходит для свойства \"%2\"").arg(name, nameOf(ref)));
}

QString readSetText(const PropertyRef& ref) {
    return QString::fromLatin1(ref.property.enumerator().valueToKeys(readOrdinal(ref))).replace(u'|', u',');
}

// Accepts the names with or without square brackets: "[Left, Top]" becomes the keys "Left|Top" for
// Qt, and "[]" or blank text becomes 0. Unlike in writeEnumName, the case of the names matters,
// because keysToValue compares them exactly.
void writeSetText(const PropertyRef& ref, const QString& text) {
    QString names = text.trimmed();
    if (names.startsWith(u'[') && names.endsWith(u']'))
        names = names.mid(1, names.size() - 2);
    QStringList keys;
    for (const QString& n : names.split(u',', Qt::SkipEmptyParts))
        keys << n.trimmed();
    // An empty set never reaches keysToValue, so ok must already be true for it.
    bool ok = keys.isEmpty();
    const int value =
        keys.isEmpty() ? 0 : ref.property.enumerator().keysToValue(keys.join(u'|').toLatin1(), &ok);
    if (!ok)
        throw rtl::ConvertError(
            QStringLiteral("Значение \"%1\" не подходит для свойства \"%2\"").arg(text, nameOf(ref)));
    writeOrdinal(ref, value);
}

double readFloat(const PropertyRef& ref) {
    return ref.property.read(ref.object).toDouble();
}

void writeFloat(const PropertyRef& ref, double value) {
    QVariant v(value);
    // A float property gets a float here, with the loss of precision that brings.
    v.convert(ref.property.metaType());
    write(ref, v);
}

QString readString(const PropertyRef& ref) {
    return ref.property.read(ref.object).toString();
}

void writeString(const PropertyRef& ref, const QString& value) {
    // UTF-8 matches readString, where QVariant decodes a byte array as UTF-8, so the text survives
    // a round trip.
    if (ref.property.metaType().id() == QMetaType::QByteArray)
        write(ref, QVariant(value.toUtf8()));
    else
        write(ref, QVariant(value));
}

}  // namespace qor
