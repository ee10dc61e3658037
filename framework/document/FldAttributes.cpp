/*
 * Stores drawing tools in a document field as separate integer and string properties, and builds
 * the tools again from them. Writers go through CreateInteger and CreateString, so a property
 * already present keeps its place and type. Readers first copy the default tool, or the target
 * when none is given, and then take from the field what it has. A writer, its reader and its
 * remover must use the same property names, since nothing but the name links them. No state is
 * kept between calls.
 */
#include "framework/document/FldAttributes.h"

#include <initializer_list>

namespace qor {

namespace {

// Styles are stored in seven bits.
constexpr int kStyleBits = 0x7F;

struct FontFlag {
    const char* name;
    vcl::FontStyle style;
};
// The writer, the reader and the remover of fonts all run over this table, so a style added here
// is handled by the three together.
constexpr FontFlag kFontFlags[] = {
    {"FontBold", vcl::fsBold},
    {"FontItalic", vcl::fsItalic},
    {"FontUnderline", vcl::fsUnderline},
    {"FontStrikeout", vcl::fsStrikeOut},
};

QString nameOf(const QString& prefix, const char* name) {
    return prefix + QLatin1StringView(name);
}

int readInt(const TDocFld& fld, const QString& prefix, const char* name, int def) {
    return fld.GetInteger(nameOf(prefix, name), def);
}

void writeInt(TDocFld& fld, const QString& prefix, const char* name, int value) {
    fld.CreateInteger(nameOf(prefix, name), value);
}

// Names the field lacks are skipped by cmdDFP, so an incomplete family can be removed too.
void removeAll(TDocFld& fld, const QString& prefix, std::initializer_list<const char*> names) {
    for (const char* name : names)
        fld.cmdDFP(nameOf(prefix, name));
}

}  // namespace

// The style is cut to its low seven bits before it is stored: 0x85 would go in as 0x05.
void Pen2Fld(const vcl::Pen& Pen, TDocFld& Fld, const QString& Prefix) {
    writeInt(Fld, Prefix, "PenColor", Pen.color);
    writeInt(Fld, Prefix, "PenWidth", Pen.width);
    writeInt(Fld, Prefix, "PenStyle", Pen.style & kStyleBits);
    writeInt(Fld, Prefix, "PenMode", Pen.mode);
}

void Brush2Fld(const vcl::Brush& Brush, TDocFld& Fld, const QString& Prefix) {
    writeInt(Fld, Prefix, "BrushColor", Brush.color);
    writeInt(Fld, Prefix, "BrushStyle", Brush.style & kStyleBits);
}

// The font's height is not stored, only its size in points, so a height that is no whole number of
// points may come back slightly changed.
void Font2Fld(const vcl::Font& Font, TDocFld& Fld, const QString& Prefix) {
    Fld.CreateString(nameOf(Prefix, "FontName"), Font.name);
    writeInt(Fld, Prefix, "FontSize", Font.size());
    writeInt(Fld, Prefix, "FontColor", Font.color);
    // Each style gets a property even when it is off, so on reading an explicit 0 overrides a
    // default font that has the style.
    for (const FontFlag& f : kFontFlags)
        writeInt(Fld, Prefix, f.name, Font.has(f.style) ? 1 : 0);
}

void Back2Fld(const TBack& Back, TDocFld& Fld, const QString& Prefix) {
    writeInt(Fld, Prefix, "BackColor", Back.Color);
    writeInt(Fld, Prefix, "BackMode", Back.Mode);
}

void HVAlign2Fld(const THVAlign& Align, TDocFld& Fld, const QString& Prefix) {
    writeInt(Fld, Prefix, "HAlign", Align.HAlign);
    writeInt(Fld, Prefix, "VAlign", Align.VAlign);
}

// The default is copied before the first assignment, so it may be the target itself. A field with
// only PenWidth changes the width and takes color, style and mode from the default.
void Fld2Pen(const TDocFld& Fld, vcl::Pen& Pen, const vcl::Pen* Default, const QString& Prefix) {
    const vcl::Pen def = Default ? *Default : Pen;
    Pen.color = readInt(Fld, Prefix, "PenColor", def.color);
    Pen.width = readInt(Fld, Prefix, "PenWidth", def.width);
    // The default's style is masked as Pen2Fld does it, so a missing property gives the same style
    // as a default that had been written to the field.
    Pen.style = vcl::PenStyle(readInt(Fld, Prefix, "PenStyle", def.style & kStyleBits));
    Pen.mode = vcl::PenMode(readInt(Fld, Prefix, "PenMode", def.mode));
}

void Fld2Brush(const TDocFld& Fld, vcl::Brush& Brush, const vcl::Brush* Default, const QString& Prefix) {
    const vcl::Brush def = Default ? *Default : Brush;
    Brush.color = readInt(Fld, Prefix, "BrushColor", def.color);
    Brush.style = vcl::BrushStyle(readInt(Fld, Prefix, "BrushStyle", def.style & kStyleBits));
}

void Fld2Font(const TDocFld& Fld, vcl::Font& Font, const vcl::Font* Default, const QString& Prefix) {
    const vcl::Font def = Default ? *Default : Font;
    Font.name = Fld.GetString(nameOf(Prefix, "FontName"), def.name);
    // The size goes through points only when the field has one, so a missing size keeps the default's
    // height exactly, not as rounded to points.
    const QString size = nameOf(Prefix, "FontSize");
    // Presence has to be tested apart from the value, because no number passed as the default
    // could stand for "keep the height". The 0 given to GetInteger is never returned here, as the
    // property exists.
    if (Fld.GetFldPrp(size))
        Font.setSize(Fld.GetInteger(size, 0));
    else
        Font.height = def.height;
    Font.color = readInt(Fld, Prefix, "FontColor", def.color);
    // Only the low byte counts: 1 and -1 set the style, 256 clears it because its low byte is 0.
    for (const FontFlag& f : kFontFlags)
        Font.set(f.style, (readInt(Fld, Prefix, f.name, def.has(f.style) ? 1 : 0) & 0xFF) != 0);
}

// Back.Mode is taken as a plain integer, without the mask used for pen and brush styles.
void Fld2Back(const TDocFld& Fld, TBack& Back, const TBack* Default, const QString& Prefix) {
    const TBack def = Default ? *Default : Back;
    Back.Color = readInt(Fld, Prefix, "BackColor", def.Color);
    Back.Mode = readInt(Fld, Prefix, "BackMode", def.Mode);
}

void Fld2HVAlign(const TDocFld& Fld, THVAlign& Align, const THVAlign* Default, const QString& Prefix) {
    const THVAlign def = Default ? *Default : Align;
    Align.HAlign = THTextAlign(readInt(Fld, Prefix, "HAlign", def.HAlign));
    Align.VAlign = TVTextAlign(readInt(Fld, Prefix, "VAlign", def.VAlign));
}

void RemFldPen(TDocFld& Fld, const QString& Prefix) {
    removeAll(Fld, Prefix, {"PenColor", "PenWidth", "PenStyle", "PenMode"});
}

void RemFldBrush(TDocFld& Fld, const QString& Prefix) {
    removeAll(Fld, Prefix, {"BrushColor", "BrushStyle"});
}

// The style flags are removed through the table, as their names are not in the list above; both
// parts are needed to clear the whole family.
void RemFldFont(TDocFld& Fld, const QString& Prefix) {
    removeAll(Fld, Prefix, {"FontName", "FontSize", "FontColor"});
    for (const FontFlag& f : kFontFlags)
        Fld.cmdDFP(nameOf(Prefix, f.name));
}

void RemFldBack(TDocFld& Fld, const QString& Prefix) {
    removeAll(Fld, Prefix, {"BackColor", "BackMode"});
}

void RemFldHVAlign(TDocFld& Fld, const QString& Prefix) {
    removeAll(Fld, Prefix, {"HAlign", "VAlign"});
}

}  // namespace qor
