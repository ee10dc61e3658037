/*
 * Translates between field types and their two spellings through two tables indexed by the enum's
 * ordinal. Going from type to text is a direct lookup, and going from identifier to type is a
 * search through the identifier table.
 */
#include "platform/vcl/FieldType.h"

#include <array>

namespace vcl {

namespace {

// Both tables must follow the order of TFieldType: entry 3 is "Integer" because ftInteger is 3.
// The fixed size rejects an extra entry, but a missing one compiles and leaves a null pointer at
// the end.
constexpr std::array<const char*, kFieldTypeCount> kNames = {
    "Unknown",    "String",    "SmallInt",  "Integer",    "Word",      "Boolean",     "Float",   "Currency",
    "BCD",        "Date",      "Time",      "DateTime",   "Bytes",     "VarBytes",    "AutoInc", "Blob",
    "Memo",       "Graphic",   "FmtMemo",   "ParadoxOle", "dBaseOle",  "TypedBinary", "Cursor",  "FixedChar",
    "WideString", "Largeint",  "ADT",       "Array",      "Reference", "DataSet",     "OraBlob", "OraClob",
    "Variant",    "Interface", "IDispatch", "Guid"};

// The identifiers differ from the names only in letter case here and there ("ftSmallint", "ftDBaseOle").
constexpr std::array<const char*, kFieldTypeCount> kIdents = {
    "ftUnknown",    "ftString",     "ftSmallint", "ftInteger",     "ftWord",      "ftBoolean",
    "ftFloat",      "ftCurrency",   "ftBCD",      "ftDate",        "ftTime",      "ftDateTime",
    "ftBytes",      "ftVarBytes",   "ftAutoInc",  "ftBlob",        "ftMemo",      "ftGraphic",
    "ftFmtMemo",    "ftParadoxOle", "ftDBaseOle", "ftTypedBinary", "ftCursor",    "ftFixedChar",
    "ftWideString", "ftLargeint",   "ftADT",      "ftArray",       "ftReference", "ftDataSet",
    "ftOraBlob",    "ftOraClob",    "ftVariant",  "ftInterface",   "ftIDispatch", "ftGuid"};

// A cast can put any number in a TFieldType, so this must come before indexing.
bool valid(TFieldType type) {
    return type >= 0 && type < kFieldTypeCount;
}

}  // namespace

QString fieldTypeIdent(TFieldType type) {
    return valid(type) ? QString::fromLatin1(kIdents[size_t(type)]) : QString();
}

QString fieldTypeName(TFieldType type) {
    return valid(type) ? QString::fromLatin1(kNames[size_t(type)]) : QString();
}

// The "ft" prefix is part of the match: "ftstring" is found, "String" is not.
std::optional<TFieldType> fieldTypeFromIdent(const QString& ident) {
    for (int i = 0; i < kFieldTypeCount; ++i)
        if (ident.compare(QLatin1String(kIdents[size_t(i)]), Qt::CaseInsensitive) == 0)
            return TFieldType(i);
    return std::nullopt;
}

}  // namespace vcl
