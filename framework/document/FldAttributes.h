// A field keeps its pen, brush, font, text background and alignment as families of plain properties
// ("PenColor", "PenWidth", ...), with a prefix in front of each name where a field has several of a kind
// (its frame's pen is "FramePenColor"). For each kind: a writer that creates or overwrites the family, a
// reader that takes each missing property from a default tool (nullptr: the target itself, so what is
// missing stays), and a remover.
#pragma once

#include "framework/document/Udocfld.h"
#include "framework/render/Uprint.h"

#include "platform/vcl/GraphicTools.h"

#include <QString>

namespace qor {

void Pen2Fld(const vcl::Pen& Pen, TDocFld& Fld, const QString& Prefix);
void Brush2Fld(const vcl::Brush& Brush, TDocFld& Fld, const QString& Prefix);
void Font2Fld(const vcl::Font& Font, TDocFld& Fld, const QString& Prefix);
void Back2Fld(const TBack& Back, TDocFld& Fld, const QString& Prefix);
void HVAlign2Fld(const THVAlign& Align, TDocFld& Fld, const QString& Prefix);

void Fld2Pen(const TDocFld& Fld, vcl::Pen& Pen, const vcl::Pen* Default, const QString& Prefix);
void Fld2Brush(const TDocFld& Fld, vcl::Brush& Brush, const vcl::Brush* Default, const QString& Prefix);
// A style flag is set when the low byte of its property is not zero; a missing one is the default's.
void Fld2Font(const TDocFld& Fld, vcl::Font& Font, const vcl::Font* Default, const QString& Prefix);
void Fld2Back(const TDocFld& Fld, TBack& Back, const TBack* Default, const QString& Prefix);
void Fld2HVAlign(const TDocFld& Fld, THVAlign& Align, const THVAlign* Default, const QString& Prefix);

void RemFldPen(TDocFld& Fld, const QString& Prefix);
void RemFldBrush(TDocFld& Fld, const QString& Prefix);
void RemFldFont(TDocFld& Fld, const QString& Prefix);
void RemFldBack(TDocFld& Fld, const QString& Prefix);
void RemFldHVAlign(TDocFld& Fld, const QString& Prefix);

}  // namespace qor
