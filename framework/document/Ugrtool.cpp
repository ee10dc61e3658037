#include "framework/document/Ugrtool.h"

namespace qor::grtool {

void Fld2Pen(const TDocFld& Fld, vcl::Pen& Pen, const QString& Prefix) {
    qor::Fld2Pen(Fld, Pen, nullptr, Prefix);
}

void Fld2Brush(const TDocFld& Fld, vcl::Brush& Brush, const QString& Prefix) {
    qor::Fld2Brush(Fld, Brush, nullptr, Prefix);
}

// Name, size and colour as the font has them; the four styles default to off, not to the font's own.
void Fld2Font(const TDocFld& Fld, vcl::Font& Font, const QString& Prefix) {
    vcl::Font plain = Font;
    plain.style &= ~unsigned(vcl::fsBold | vcl::fsItalic | vcl::fsUnderline | vcl::fsStrikeOut);
    qor::Fld2Font(Fld, Font, &plain, Prefix);
}

}  // namespace qor::grtool
