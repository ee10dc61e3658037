// The designer's tool dialogs and the histogram module read and write a field's pen, brush and font
// families with these three-argument forms. The writers are those of the field's attribute families; the
// readers take no default: what a field lacks keeps the tool's own value, except the four font styles,
// which a field without them clears.
#pragma once

#include "framework/document/FldAttributes.h"

namespace qor::grtool {

using qor::Brush2Fld;
using qor::Font2Fld;
using qor::Pen2Fld;

void Fld2Pen(const TDocFld& Fld, vcl::Pen& Pen, const QString& Prefix);
void Fld2Brush(const TDocFld& Fld, vcl::Brush& Brush, const QString& Prefix);
void Fld2Font(const TDocFld& Fld, vcl::Font& Font, const QString& Prefix);

}  // namespace qor::grtool
