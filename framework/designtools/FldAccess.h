// The property accessors of the property inspector and its windows: reads that answer "" or 0 for a
// property the field lacks, writes that either touch only an existing property or create it. Whatever
// the field layer raises (a text that does not convert, say) is dropped: an edit the field cannot take
// leaves it as it was, and the user sees the field unchanged.
#pragma once

#include "framework/document/Udocfld.h"

#include <QString>

namespace qor {

QString GetSProperty(const TDocFld* Fld, const QString& Name);
int GetIProperty(const TDocFld* Fld, const QString& Name);
// Into an existing property only.
void SetSProperty(TDocFld* Fld, const QString& Name, const QString& Value);
void SetIProperty(TDocFld* Fld, const QString& Name, int Value);
// Created when absent, else overwritten.
void AppendSProperty(TDocFld* Fld, const QString& Name, const QString& Value);
void AppendIProperty(TDocFld* Fld, const QString& Name, int Value);
// Created with the type when absent, then given the text.
void AppendProperty(TDocFld* Fld, const QString& Name, TVarType Type, const QString& Value);
void DeleteProperty(TDocFld* Fld, const QString& Name);

// The field kind by the low byte of "Type" (0 caption, 1 text, 2 shape, 3 picture, 4 child, 5 outside
// object); -1 for a field without one.
int FldKind(const TDocFld& Fld);

}  // namespace qor
