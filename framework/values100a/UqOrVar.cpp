/*
 * Gives the newer values their text forms, logic and property access on top of TVarValue. The text
 * functions are overrides that the base's own code calls: dataBytes, for one, writes a memo
 * through MemoText. The operators change this value in place, and the property functions handle
 * sets and enumerations before leaving the rest to the base.
 */
#include "framework/values100a/UqOrVar.h"

#include "framework/values/PropertyPath.h"

#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exceptions.h"

#include <QStringList>

#include <cstdint>

QString TqOrVMemo::Text() const {
    return toStringList().join(QStringLiteral("\r\n"));
}

QString TqOrVarValue::MemoText(const TVMemo& memo) const {
    return memo.toStringList().join(QStringLiteral("\r\n"));
}

// The fraction of the serial is lost in the text: 2.0 and 2.75 read the same.
QString TqOrVarValue::DateTimeText(double serial) const {
    return rtl::formatDateTime(QStringLiteral("dd/mm/yyyy"), rtl::serialToDateTime(serial));
}

void TqOrVarValue::TextToMemo(const QString& text, TVMemo& memo) const {
    memo.SetText(text);
}

// Logical, not bitwise: 2 and 4 give 1. The other value is only read, while this one changes type
// even when the result is 0.
void TqOrVarValue::vAnd(const TVarValue& other) {
    Convert(typInteger);
    const bool result = RAsInteger() != 0 && other.RAsInteger() != 0;
    WAsInteger(result ? 1 : 0);
}

void TqOrVarValue::vOr(const TVarValue& other) {
    Convert(typInteger);
    const bool result = RAsInteger() != 0 || other.RAsInteger() != 0;
    WAsInteger(result ? 1 : 0);
}

void TqOrVarValue::vNot() {
    Convert(typInteger);
    WAsInteger(RAsInteger() == 0 ? 1 : 0);
}

void TqOrVarValue::vNeg() {
    switch (VarType()) {
        case typInteger:
            // Two's complement, as the machine negates: the least integer stays itself.
            WAsInteger(int32_t(0u - uint32_t(RAsInteger())));
            break;
        case typFloat:
        case typDateTime:
            WAsFloat(-RAsFloat());
            break;
        default:
            throw rtl::Exception(
                QStringLiteral("унарный минус не применим к операнду типа #%1").arg(int(VarType())));
    }
}

using qor::PropertyKind;

TqOrVarValue::TqOrVarValue(QObject* instance, const QString& path) : TVarValue(typString) {
    const qor::PropertyRef ref = qor::findProperty(instance, path);
    // Caught ahead of the base constructor, which would return the enumeration's number. A set has
    // no kind of its own: it is an Ordinal whose property is a flag type.
    if (ref.kind == PropertyKind::Enumeration)
        WAsString(qor::readEnumName(ref));
    else if (ref.kind == PropertyKind::Ordinal && ref.property.isFlagType())
        WAsString(qor::readSetText(ref));
    else
        TVarValue::operator=(TVarValue(instance, path));
}

void TqOrVarValue::SetProperty(QObject* instance, const QString& path) const {
    const qor::PropertyRef ref = qor::findProperty(instance, path);
    // The base would put a set's text through RAsInteger, so names must be caught here; a value of
    // another type still writes the set as an ordinal.
    if (ref.kind == PropertyKind::Ordinal && ref.property.isFlagType() && VarType() == typString)
        qor::writeSetText(ref, RAsString());
    else
        TVarValue::SetProperty(instance, path);
}

void TqOrVarValue::GetProperty(QObject* instance, const QString& path) {
    const qor::PropertyRef ref = qor::findProperty(instance, path);
    // Only a value that is already a string gets the set's text; an integer one takes the ordinal
    // through the base.
    if (ref.kind == PropertyKind::Ordinal && ref.property.isFlagType() && VarType() == typString)
        WAsString(qor::readSetText(ref));
    else
        TVarValue::GetProperty(instance, path);
}
