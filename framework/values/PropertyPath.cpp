#include "framework/values/PropertyPath.h"

#include "platform/rtl/Exceptions.h"

#include <QMetaEnum>
#include <QObject>
#include <QVariant>

namespace qor {

namespace {

[[noreturn]] void missing(const QString& name) {
    throw rtl::Exception(QStringLiteral("Свойство \"%1\" отсутствует").arg(name));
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

PropertyRef findProperty(QObject* instance, const QString& path) {
    const qsizetype dot = path.indexOf(u'.');
    const QString name = dot < 0 ? path : path.left(dot);
    if (!instance)
        missing(name);
    const QMetaObject* meta = instance->metaObject();
    for (int i = 0; i < meta->propertyCount(); ++i) {
        const QMetaProperty p = meta->property(i);
        if (name.compare(QLatin1String(p.name()), Qt::CaseInsensitive) != 0)
            continue;
        const PropertyKind kind = propertyKind(p);
        if (kind != PropertyKind::Object)
            return PropertyRef{instance, p, kind};
        // With no rest of path the empty name is looked up in the object, and fails.
        QObject* held = p.read(instance).value<QObject*>();
        return findProperty(held, dot < 0 ? QString() : path.mid(dot + 1));
    }
    missing(name);
}

int readOrdinal(const PropertyRef& ref) {
    const QVariant v = ref.property.read(ref.object);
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
    QVariant v(type);
    if (!QMetaType::convert(QMetaType::fromType<int>(), &ordinal, type, v.data()))
        v = QVariant(ordinal);
    write(ref, v);
}

QString readEnumName(const PropertyRef& ref) {
    if (isBool(ref.property))
        return ref.property.read(ref.object).toBool() ? QStringLiteral("True") : QStringLiteral("False");
    return QString::fromLatin1(ref.property.enumerator().valueToKey(readOrdinal(ref)));
}

void writeEnumName(const PropertyRef& ref, const QString& name) {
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
    throw rtl::ConvertError(
        QStringLiteral("Значение \"%1\" не подходит для свойства \"%2\"").arg(name, nameOf(ref)));
}

double readFloat(const PropertyRef& ref) {
    return ref.property.read(ref.object).toDouble();
}

void writeFloat(const PropertyRef& ref, double value) {
    QVariant v(value);
    v.convert(ref.property.metaType());
    write(ref, v);
}

QString readString(const PropertyRef& ref) {
    return ref.property.read(ref.object).toString();
}

void writeString(const PropertyRef& ref, const QString& value) {
    if (ref.property.metaType().id() == QMetaType::QByteArray)
        write(ref, QVariant(value.toUtf8()));
    else
        write(ref, QVariant(value));
}

}  // namespace qor
