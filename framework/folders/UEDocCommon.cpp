/*
 * Turns typed document values into text and back, with a marker number standing for an empty
 * integer, float or date-time. SetStringToDocValue writes the markers, CreateDocValueFromString
 * starts from a new value and passes through it, and GetStringFromDocValue reads them back as ""
 * by asking IsEmptyDocValue. The switch that writes and the switch that tests must therefore cover
 * the same types.
 */
#include "framework/folders/UEDocCommon.h"

#include "platform/rtl/Exceptions.h"

namespace qor {

const TQorSubInfo* TQorSubsInfo::getSubs(int index) const {
    return index >= 0 && index < Count() ? &Items[size_t(index)] : nullptr;
}

const TQorSubInfo* TQorSubsInfo::getSubInfo(const QString& name) const {
    for (const TQorSubInfo& sub : Items)
        if (sub.Name.compare(name, Qt::CaseInsensitive) == 0)
            return &sub;
    return nullptr;
}

// A marker cannot be told from a real value equal to it: an integer of -2147483647 or a date-time
// of 0 counts as empty. Types without a marker do not count as empty here, even with an empty
// text.
bool IsEmptyDocValue(const TVarValue& v) {
    switch (v.VarType()) {
        case typInteger:
            return v.RAsInteger() == kEmptyInteger;
        case typFloat:
            return v.RAsFloat() == kEmptyFloat;
        case typDateTime:
            return v.RASDateTime() == kEmptyDateTime;
        default:
            return false;
    }
}

TVarType VarTypeByFieldType(TFieldType type) {
    switch (type) {
        case ftString:
            return typString;
        case ftInteger:
            return typInteger;
        case ftFloat:
            return typFloat;
        case ftDateTime:
            return typDateTime;
        case ftMemo:
            return typMemo;
        case ftBlob:
            return typBinary;
        default:
            return typAnyType;
    }
}

TFieldType FieldTypeByVarType(TVarType type) {
    switch (type) {
        case typString:
            return ftString;
        case typInteger:
            return ftInteger;
        case typFloat:
            return ftFloat;
        case typDateTime:
            return ftDateTime;
        case typMemo:
            return ftMemo;
        case typBinary:
            return ftBlob;
        default:
            return ftUnknown;
    }
}

void SetStringToDocValue(TVarValue* v, const QString& text) {
    if (!v)
        return;
    // Works on a separate value of the same type and assigns it at the end, so *v keeps its old
    // content until the outcome is settled: for an integer, "12" gives 12 and "abc" leaves
    // -2147483647.
    TVarValue typed(v->VarType());
    switch (v->VarType()) {
        case typInteger:
            typed.WAsInteger(kEmptyInteger);
            break;
        case typFloat:
            typed.WAsFloat(kEmptyFloat);
            break;
        case typDateTime:
            typed.WAsDateTime(kEmptyDateTime);
            break;
        default:
            v->WAsString(text);
            return;
    }
    // A text that does not convert leaves the marker in place.
    if (!text.isEmpty()) {
        try {
            typed.WAsString(text);
        } catch (const rtl::ConvertError&) {
        }
    }
    *v = typed;
}

std::unique_ptr<TVarValue> CreateDocValueFromString(TVarType type, const QString& text) {
    auto v = std::make_unique<TVarValue>(type);
    SetStringToDocValue(v.get(), text);
    return v;
}

QString GetStringFromDocValue(const TVarValue* v) {
    if (!v || IsEmptyDocValue(*v))
        return {};
    return v->RAsString();
}

}  // namespace qor
