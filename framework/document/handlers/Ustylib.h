// The style library: named text styles (font, background, alignment, frame) for caption and text fields
// and graphic styles (pen, brush) for shapes, which fields name in their "Style" so that many share one
// look. A library is stored as fields of a printed document, one a style, marked by a "StyleName".
#pragma once

#include "framework/render/page/FldHandlers.h"

#include <QString>

#include <memory>
#include <utility>
#include <vector>

namespace qor {

struct TTextStyle {
    bool UseFont = false;
    vcl::Font Font;
    bool UseBack = false;
    TBack Back;
    bool UseAlign = false;
    THVAlign Align;
    bool UseFrame = false;
    vcl::Pen Pen;
    vcl::Brush Brush;
};

struct TGraphStyle {
    bool UsePen = false;
    vcl::Pen Pen;
    bool UseBrush = false;
    vcl::Brush Brush;
};

class TStyleLibrary : public TStyleHandler {
  public:
    template <class T>
    using Styles = std::vector<std::pair<QString, std::unique_ptr<T>>>;

    Styles<TTextStyle> TextStyles;
    Styles<TGraphStyle> GraphStyles;

    void Clear();
    // The file is read whole first: one that cannot be read leaves the library as it was.
    void LoadFromFile(const QString& FileName);
    void SaveToFile(const QString& FileName) const;
    void LoadFromDoc(const TDoc& Doc);
    // Replaces the document's style fields; its other fields stay.
    void SaveToDoc(TDoc& Doc) const;
    void AddTextStyle(const QString& Name, const TDocFld& Fld);
    void AddGraphStyle(const QString& Name, const TDocFld& Fld);
    void RemoveTextStyle(const QString& Name);
    void RemoveGraphStyle(const QString& Name);
    // nullptr when absent; names compare without regard to case.
    TTextStyle* GetTextStyle(const QString& Name) const;
    TGraphStyle* GetGraphStyle(const QString& Name) const;
    // Twice the font size of the text style at the index; the list's index error outside it.
    int GetTextStyleHeight(int Index) const;

    void StyleFld(TAbstractDocDraw* FDocDraw) override;
};

}  // namespace qor
