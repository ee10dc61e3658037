// The class library's field data types in their own order, with the identifiers that stored files use
// ("ftString") and the names that captions and messages show ("String").
#pragma once

#include <QString>

#include <optional>

namespace vcl {

enum TFieldType {
    ftUnknown,
    ftString,
    ftSmallint,
    ftInteger,
    ftWord,
    ftBoolean,
    ftFloat,
    ftCurrency,
    ftBCD,
    ftDate,
    ftTime,
    ftDateTime,
    ftBytes,
    ftVarBytes,
    ftAutoInc,
    ftBlob,
    ftMemo,
    ftGraphic,
    ftFmtMemo,
    ftParadoxOle,
    ftDBaseOle,
    ftTypedBinary,
    ftCursor,
    ftFixedChar,
    ftWideString,
    ftLargeint,
    ftADT,
    ftArray,
    ftReference,
    ftDataSet,
    ftOraBlob,
    ftOraClob,
    ftVariant,
    ftInterface,
    ftIDispatch,
    ftGuid
};
inline constexpr int kFieldTypeCount = ftGuid + 1;

// "ftString"
QString fieldTypeIdent(TFieldType type);
// "String"
QString fieldTypeName(TFieldType type);
// The type of an identifier, compared without regard to case; nullopt for none.
std::optional<TFieldType> fieldTypeFromIdent(const QString& ident);

}  // namespace vcl
