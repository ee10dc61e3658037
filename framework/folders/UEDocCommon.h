// What the folder editors share: how a sub-folder is shown, the descriptions of the sub-folders a folder
// may have, and the text form of typed document values with the markers that stand for an empty integer,
// float or date-time (a typed value cannot be empty, so a marker takes its place and reads as "").
#pragma once

#include "framework/values/Uvar.h"
#include "platform/vcl/FieldType.h"

#include <QString>

#include <memory>
#include <vector>

namespace qor {

enum TQorColViewType { ecvGridCard, ecvGrid, ecvEmbedCol };

// Where a sub-folder is known: in the template and the store, only in the store, only in the template.
enum TQorSubLocInfo { sliStorTempl, sliStor, sliTempl };

struct TQorSubInfo {
    QString Name;
    QString Caption;  // given to the folder when it is made
    QString Template;
    TQorColViewType ViewType = ecvGridCard;
    TQorSubLocInfo LocInfo = sliTempl;
    QString EmColFld;
    bool Popup = false;
    QString PopupField;
    int PopupHeight = 0;
    int PopupWidth = 0;
};

struct TQorSubsInfo {
    std::vector<TQorSubInfo> Items;
    int Count() const { return int(Items.size()); }
    const TQorSubInfo* getSubs(int index) const;
    // Ignoring case; nullptr when absent.
    const TQorSubInfo* getSubInfo(const QString& name) const;
};

// The markers of an empty typed value.
constexpr int32_t kEmptyInteger = -2147483647;
constexpr double kEmptyFloat = -2147483647.0;
constexpr double kEmptyDateTime = 0;

bool IsEmptyDocValue(const TVarValue& value);

// The database layer's field types; document values map onto some of them.
using vcl::TFieldType;
using enum vcl::TFieldType;

TVarType VarTypeByFieldType(TFieldType type);
TFieldType FieldTypeByVarType(TVarType type);

// A typed value takes the converted text, or its marker for an empty text or one that does not convert;
// other values take the text as it is. Nothing for a nil value.
void SetStringToDocValue(TVarValue* value, const QString& text);
std::unique_ptr<TVarValue> CreateDocValueFromString(TVarType type, const QString& text);
// The value's text; "" for a marker and for a nil value.
QString GetStringFromDocValue(const TVarValue* value);

}  // namespace qor
