// Script values to and from a component's published properties, by the kind of the property at the end
// of the path.
#include "framework/values/Uvar.h"

#include "framework/values/PropertyPath.h"

using qor::PropertyKind;

// The value starts as an empty string, so the string case only fills string_, while the numeric
// cases first replace the whole value with one of their own type. An enumeration comes out as its
// number, not its name.
TVarValue::TVarValue(QObject* instance, const QString& path) : TVarValue(typString) {
    const qor::PropertyRef ref = qor::findProperty(instance, path);
    switch (ref.kind) {
        case PropertyKind::Ordinal:
        case PropertyKind::Enumeration:
            *this = TVarValue(typInteger);
            integer_ = qor::readOrdinal(ref);
            break;
        case PropertyKind::Float:
            *this = TVarValue(typFloat);
            float_ = qor::readFloat(ref);
            break;
        case PropertyKind::String:
            string_ = qor::readString(ref);
            break;
        default:
            break;  // an empty string
    }
}

// The property's kind picks the conversion, and this value keeps its own type and contents. A kind
// not named in the switch is left unwritten, without an error.
void TVarValue::SetProperty(QObject* instance, const QString& path) const {
    const qor::PropertyRef ref = qor::findProperty(instance, path);
    switch (ref.kind) {
        case PropertyKind::Enumeration:
            if (type_ == typString) {
                qor::writeEnumName(ref, string_);
                break;
            }
            // Only a value that is not a string arrives here from the case above: an integer 2 is
            // written as ordinal 2.
            [[fallthrough]];
        case PropertyKind::Ordinal:
            qor::writeOrdinal(ref, RAsInteger());
            break;
        case PropertyKind::Float:
            qor::writeFloat(ref, RAsFloat());
            break;
        case PropertyKind::String:
            qor::writeString(ref, RAsString());
            break;
        default:
            break;
    }
}

void TVarValue::GetProperty(QObject* instance, const QString& path) {
    const qor::PropertyRef ref = qor::findProperty(instance, path);
    switch (ref.kind) {
        case PropertyKind::Enumeration:
            // The type held before the read chooses the form: a string takes the enumeration's
            // name, another type its number.
            if (type_ == typString) {
                WAsString(qor::readEnumName(ref));
                break;
            }
            [[fallthrough]];
        case PropertyKind::Ordinal:
            WAsInteger(qor::readOrdinal(ref));
            break;
        case PropertyKind::Float:
            WAsFloat(qor::readFloat(ref));
            break;
        case PropertyKind::String:
            WAsString(qor::readString(ref));
            break;
        // The old contents stay, where the constructor would give an empty string.
        default:
            break;
    }
}
