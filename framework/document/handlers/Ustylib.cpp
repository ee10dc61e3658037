/*
 * Keeps two name-to-style lists and moves them between memory, printed documents and the drawing
 * surface. Lookups, additions and removals all go through three small templates, so both lists
 * follow the same rules on names. Loading clears the lists and rebuilds them from marked fields,
 * saving writes one field a style, and the two must agree on the attribute names. While a page is
 * drawn, StyleFld looks up the style a field names and puts it on the printer's canvas, taking the
 * document's defaults for the parts the style leaves off.
 */
#include "framework/document/handlers/Ustylib.h"

#include "framework/document/FldAttributes.h"

#include "platform/rtl/Exceptions.h"

#include <cstdlib>

namespace qor {

namespace {

// A linear scan in which the first match wins. The pointer belongs to the list: it survives
// additions, because the styles are held by unique_ptr, but not the style's removal or Clear.
template <class T>
T* Find(const TStyleLibrary::Styles<T>& styles, const QString& name) {
    for (const auto& [n, style] : styles)
        if (n.compare(name, Qt::CaseInsensitive) == 0)
            return style.get();
    return nullptr;
}

// A match keeps its place and the spelling it was first added with: adding "TITLE" after "Title"
// returns the existing style.
template <class T>
T& FindOrAdd(TStyleLibrary::Styles<T>& styles, const QString& name) {
    if (T* style = Find(styles, name))
        return *style;
    styles.emplace_back(name, std::make_unique<T>());
    return *styles.back().second;
}

// Takes out one entry at most and does nothing for an unknown name. The loop ends at once because
// erase invalidates the iterator.
template <class T>
void Remove(TStyleLibrary::Styles<T>& styles, const QString& name) {
    for (auto it = styles.begin(); it != styles.end(); ++it)
        if (it->first.compare(name, Qt::CaseInsensitive) == 0) {
            styles.erase(it);
            return;
        }
}

const QString kStyleName = QStringLiteral("StyleName");
const QString kFrame = QStringLiteral("Frame");

}  // namespace

void TStyleLibrary::Clear() {
    TextStyles.clear();
    GraphStyles.clear();
}

void TStyleLibrary::LoadFromFile(const QString& FileName) {
    TDoc doc;
    doc.cmdLoad(FileName);
    LoadFromDoc(doc);
}

void TStyleLibrary::SaveToFile(const QString& FileName) const {
    TDoc doc;
    SaveToDoc(doc);
    doc.cmdSave(FileName);
}

// The old styles go even when the document holds none. A field without "Kind" counts as a text
// style, and of two fields of one kind and name the later overwrites the earlier.
void TStyleLibrary::LoadFromDoc(const TDoc& Doc) {
    Clear();
    for (int i = 0; i < Doc.cmdDFC(); ++i) {
        const TDocFld& f = *Doc.GetDocFlds(i);
        const QString name = f.GetString(kStyleName, QString());
        if (name.isEmpty())
            continue;
        switch (f.GetInteger("Kind", 0)) {
            case 0:
                AddTextStyle(name, f);
                break;
            case 1:
                AddGraphStyle(name, f);
                break;
            default:
                break;
        }
    }
}

void TStyleLibrary::SaveToDoc(TDoc& Doc) const {
    // Deleting from the last index down keeps the indexes still to be visited valid.
    for (int i = Doc.cmdDFC() - 1; i >= 0; --i)
        if (!Doc.GetDocFlds(i)->GetString(kStyleName, QString()).isEmpty())
            Doc.cmdHDDF(i);
    for (const auto& [name, s] : TextStyles) {
        TDocFld& f = *Doc.GetDocFlds(Doc.cmdCDF(name, QString()));
        f.CreateString(kStyleName, name);
        f.CreateInteger("Kind", 0);
        // Each part is written even when its flag is 0, so a part switched off keeps its settings
        // through a save and load.
        f.CreateInteger("Font", s->UseFont ? 1 : 0);
        Font2Fld(s->Font, f, QString());
        f.CreateInteger("Back", s->UseBack ? 1 : 0);
        Back2Fld(s->Back, f, QString());
        f.CreateInteger("Align", s->UseAlign ? 1 : 0);
        HVAlign2Fld(s->Align, f, QString());
        f.CreateInteger("Frame", s->UseFrame ? 1 : 0);
        // kFrame keeps the frame's pen and brush apart from the unprefixed attributes;
        // AddTextStyle has to read them with the same argument.
        Pen2Fld(s->Pen, f, kFrame);
        Brush2Fld(s->Brush, f, kFrame);
    }
    for (const auto& [name, s] : GraphStyles) {
        TDocFld& f = *Doc.GetDocFlds(Doc.cmdCDF(name, QString()));
        f.CreateString(kStyleName, name);
        f.CreateInteger("Kind", 1);
        f.CreateInteger("Pen", s->UsePen ? 1 : 0);
        Pen2Fld(s->Pen, f, QString());
        f.CreateInteger("Brush", s->UseBrush ? 1 : 0);
        Brush2Fld(s->Brush, f, QString());
    }
}

// Refills an existing style in place, so pointers to it stay good. A part is on only when its flag
// is exactly 1; a missing flag means off.
void TStyleLibrary::AddTextStyle(const QString& Name, const TDocFld& Fld) {
    TTextStyle& s = FindOrAdd(TextStyles, Name);
    s.UseFont = Fld.GetInteger("Font", 0) == 1;
    Fld2Font(Fld, s.Font, nullptr, QString());
    s.UseBack = Fld.GetInteger("Back", 0) == 1;
    Fld2Back(Fld, s.Back, nullptr, QString());
    s.UseAlign = Fld.GetInteger("Align", 0) == 1;
    Fld2HVAlign(Fld, s.Align, nullptr, QString());
    s.UseFrame = Fld.GetInteger("Frame", 0) == 1;
    Fld2Pen(Fld, s.Pen, nullptr, kFrame);
    Fld2Brush(Fld, s.Brush, nullptr, kFrame);
}

void TStyleLibrary::AddGraphStyle(const QString& Name, const TDocFld& Fld) {
    TGraphStyle& s = FindOrAdd(GraphStyles, Name);
    s.UsePen = Fld.GetInteger("Pen", 0) == 1;
    Fld2Pen(Fld, s.Pen, nullptr, QString());
    s.UseBrush = Fld.GetInteger("Brush", 0) == 1;
    Fld2Brush(Fld, s.Brush, nullptr, QString());
}

void TStyleLibrary::RemoveTextStyle(const QString& Name) {
    Remove(TextStyles, Name);
}

void TStyleLibrary::RemoveGraphStyle(const QString& Name) {
    Remove(GraphStyles, Name);
}

TTextStyle* TStyleLibrary::GetTextStyle(const QString& Name) const {
    return Find(TextStyles, Name);
}

TGraphStyle* TStyleLibrary::GetGraphStyle(const QString& Name) const {
    return Find(GraphStyles, Name);
}

int TStyleLibrary::GetTextStyleHeight(int Index) const {
    if (Index < 0 || Index >= int(TextStyles.size()))
        rtl::throwStringListIndexError(Index);
    // The size may be negative, hence the absolute value: -12 and 12 both give 24.
    return 2 * std::abs(TextStyles[size_t(Index)].second->Font.size());
}

void TStyleLibrary::StyleFld(TAbstractDocDraw* FDocDraw) {
    const TDocFld* fld = FDocDraw->FldDraw().Fld;
    TFOData& d = FDocDraw->Data();
    if (!fld || !d.Printer)
        return;
    // Only the low seven bits hold the type: 130 & 0x7F gives 2.
    const int type = fld->GetInteger("Type", 0) & 0x7F;
    const QString name = fld->GetString("Style", QString());
    vcl::Canvas& canvas = *d.Printer->DrawCanvas();
    if (type == ftCaption || type == ftText) {
        const TTextStyle* s = GetTextStyle(name);
        // An unknown style name leaves the canvas and the field data as they were.
        if (!s)
            return;
        // A part the style does not use is set from the document's default rather than skipped, so
        // the look of a field drawn earlier does not carry over.
        canvas.setFont(s->UseFont ? s->Font : d.DocFont);
        d.Printer->Back().Assign(s->UseBack ? s->Back : d.DocBack);
        d.Printer->HVAlign().Assign(s->UseAlign ? s->Align : d.DocAlign);
        if (s->UseFrame) {
            d.FrameOn = true;
            d.FramePen = s->Pen;
            d.FrameBrush = s->Brush;
        }
    } else if (type == ftShape) {
        const TGraphStyle* s = GetGraphStyle(name);
        if (!s)
            return;
        canvas.setPen(s->UsePen ? s->Pen : d.DocPen);
        canvas.setBrush(s->UseBrush ? s->Brush : d.DocBrush);
    }
}

}  // namespace qor
