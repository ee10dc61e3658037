// Selection marks: the box drawn around a selected field on top of the rendered page, in pixels of the
// renderer control at its current zoom. Marks are drawn in XOR, so drawing one again takes it off the
// page without drawing the page again; the list draws them all with its pen, brush and aim lines.
#pragma once

#include "platform/rtl/StringList.h"
#include "platform/vcl/Canvas.h"

#include <QString>

#include <cstdint>

namespace qor {

class TMark : public rtl::Object {
  public:
    TMark(bool Filled, vcl::Color PenColor, vcl::Color BrushColor, int X, int Y, int W, int H)
        : X(X), Y(Y), W(W), H(H), Filled(Filled), PenColor(PenColor), BrushColor(BrushColor) {}

    std::int32_t X, Y, W, H;
    bool Filled;
    // Above 0 they replace the list's colours for this mark.
    vcl::Color PenColor, BrushColor;

    // The horizontal and vertical ends of the mark, as drawn.
    void Extent(int& Left, int& Top, int& Right, int& Bottom) const;
    // Draws the mark with the canvas's tools and widens the bounding box.
    void Draw(vcl::Canvas& Canvas, int HDots, int VDots, int& MinX, int& MinY, int& MaxX, int& MaxY) const;
};

class TMarkList : public rtl::OwningStringList {
  public:
    TMarkList();

    vcl::Pen Pen;
    vcl::Brush Brush;
    bool Aim = false;

    // Nothing when the name has a mark already.
    void CreateMark(const QString& Name, bool Filled, vcl::Color PenColor, vcl::Color BrushColor, int X,
                    int Y, int W, int H);
    // The colours stay; a name without a mark is ignored.
    void UpdateMark(const QString& Name, bool Filled, int X, int Y, int W, int H);
    void DestroyMark(const QString& Name);
    TMark* GetMarks(int Index) const;
    TMark* GetMark(const QString& Name) const;
    void SetPosition(int DX, int DY);
    void SetSize(int DW, int DH);
    // Every mark and the aim lines in XOR; a second call leaves every pixel as before.
    void Draw(vcl::Canvas& Canvas, int HDots, int VDots, int Width, int Height) const;
};

}  // namespace qor
