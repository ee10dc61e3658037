// Marks and the mark list. Lines leave out their end point, so an outline toggles each corner once; the
// grid dots on the edges are toggled too, each pixel once, so a second drawing takes them off again.
#include "framework/render/page/Umark.h"

#include <QPoint>
#include <QSet>

#include <algorithm>

namespace qor {

// Left and Top belong to the anchor X, Y and need not be the smaller ends. A positive size puts
// the box one pixel outside the covered area, so X 10 and W 5 give 9 and 15. A size of zero or
// below runs the other way, so X 10 and W -5 give 11 and 3.
void TMark::Extent(int& Left, int& Top, int& Right, int& Bottom) const {
    if (W > 0) {
        Left = X - 1;
        Right = X + W;
    } else {
        Left = X + 1;
        Right = X + W - 2;
    }
    if (H > 0) {
        Top = Y - 1;
        Bottom = Y + H;
    } else {
        Top = Y + 1;
        Bottom = Y + H - 2;
    }
}

void TMark::Draw(vcl::Canvas& Canvas, int HDots, int VDots, int& MinX, int& MinY, int& MaxX,
                 int& MaxY) const {
    int left = 0, top = 0, right = 0, bottom = 0;
    Extent(left, top, right, bottom);
    // With a negative size the ends come in reverse order, so both go into each minimum and
    // maximum.
    MinX = std::min({MinX, left, right});
    MaxX = std::max({MaxX, left, right});
    MinY = std::min({MinY, top, bottom});
    MaxY = std::max({MaxY, top, bottom});
    // Only a colour above 0 counts: 0 leaves the list's colour in place just as -1 does.
    if (PenColor > 0)
        Canvas.setPenColor(PenColor);
    if (BrushColor > 0)
        Canvas.setBrushColor(BrushColor);
    if (Filled) {
        Canvas.rectangle(left, top, right + 1, bottom + 1);
        return;
    }
    Canvas.moveTo(left, top);
    Canvas.lineTo(right, top);
    Canvas.lineTo(right, bottom);
    Canvas.lineTo(left, bottom);
    Canvas.lineTo(left, top);
    // In XOR the lines have toggled these pixels once, so toggling them again with the same colour
    // brings the page back there: ends 9 and 15 leave gaps at 10, 12 and 14. The set holds a
    // corner once even when both loops reach it, since two toggles would cancel out.
    QSet<std::pair<int, int>> dots;
    const auto even = [](int v) { return v % 2 == 0; };
    if (HDots > 1)
        for (int x = std::min(left, right); x <= std::max(left, right); ++x)
            if (even(x)) {
                dots.insert({x, top});
                dots.insert({x, bottom});
            }
    if (VDots > 1)
        for (int y = std::min(top, bottom); y <= std::max(top, bottom); ++y)
            if (even(y)) {
                dots.insert({left, y});
                dots.insert({right, y});
            }
    const vcl::Color colour = Canvas.pen().color;
    for (const auto& [x, y] : dots) {
        const vcl::Color under = Canvas.pixel(x, y);
        if (under >= 0)
            Canvas.setPixel(x, y, (under ^ colour) & 0xFFFFFF);
    }
}

TMarkList::TMarkList() {
    Pen.mode = vcl::pmXor;
}

void TMarkList::CreateMark(const QString& Name, bool Filled, vcl::Color PenColor, vcl::Color BrushColor,
                           int X, int Y, int W, int H) {
    if (indexOf(Name) >= 0)
        return;
    addObject(Name, std::make_unique<TMark>(Filled, PenColor, BrushColor, X, Y, W, H));
}

void TMarkList::UpdateMark(const QString& Name, bool Filled, int X, int Y, int W, int H) {
    if (TMark* mark = GetMark(Name)) {
        mark->Filled = Filled;
        mark->X = X;
        mark->Y = Y;
        mark->W = W;
        mark->H = H;
    }
}

void TMarkList::DestroyMark(const QString& Name) {
    const int index = indexOf(Name);
    if (index >= 0)
        removeAt(index);
}

TMark* TMarkList::GetMarks(int Index) const {
    return Index >= 0 && Index < count() ? static_cast<TMark*>(object(Index)) : nullptr;
}

// An unknown name gives index -1, which GetMarks turns into a null pointer.
TMark* TMarkList::GetMark(const QString& Name) const {
    return GetMarks(indexOf(Name));
}

// Changes the numbers only. Marks that are on the page have to be taken off before this and drawn
// again after it, because XOR erases only at the same place and size.
void TMarkList::SetPosition(int DX, int DY) {
    for (int i = 0; i < count(); ++i) {
        GetMarks(i)->X += DX;
        GetMarks(i)->Y += DY;
    }
}

void TMarkList::SetSize(int DW, int DH) {
    for (int i = 0; i < count(); ++i) {
        GetMarks(i)->W += DW;
        GetMarks(i)->H += DH;
    }
}

void TMarkList::Draw(vcl::Canvas& Canvas, int HDots, int VDots, int Width, int Height) const {
    const vcl::Pen savedPen = Canvas.pen();
    const vcl::Brush savedBrush = Canvas.brush();
    vcl::Pen pen = Pen;
    // XOR with the inverted colour shows the wanted one on white: 0x0000FF becomes 0xFFFF00, and
    // 0xFFFFFF ^ 0xFFFF00 is 0x0000FF again.
    pen.color = (pen.color ^ 0xFFFFFF) & 0xFFFFFF;
    vcl::Brush brush = Brush;
    brush.color = (brush.color ^ 0xFFFFFF) & 0xFFFFFF;
    Canvas.setCopyMode(vcl::cmSrcInvert);
    // The bounds start inside out so that the first mark within the page replaces them. With no
    // marks they stay so, and each aim line is then drawn twice over its full length and cancels
    // itself.
    int minX = Width, minY = Height, maxX = 0, maxY = 0;
    for (int i = 0; i < count(); ++i) {
        // A mark's own colours hold for that mark only.
        Canvas.setPen(pen);
        Canvas.setBrush(brush);
        GetMarks(i)->Draw(Canvas, HDots, VDots, minX, minY, maxX, maxY);
    }
    if (Aim) {
        Canvas.setPen(pen);
        const auto line = [&](int x1, int y1, int x2, int y2) {
            Canvas.moveTo(x1, y1);
            Canvas.lineTo(x2, y2);
        };
        line(minX, 0, minX, minY);
        line(minX, maxY, minX, Height);
        line(maxX, 0, maxX, minY);
        line(maxX, maxY, maxX, Height);
        line(0, minY, minX, minY);
        line(maxX, minY, Width, minY);
        line(0, maxY, minX, maxY);
        line(maxX, maxY, Width, maxY);
    }
    Canvas.setCopyMode(vcl::cmSrcCopy);
    Canvas.setPen(savedPen);
    Canvas.setBrush(savedBrush);
}

}  // namespace qor
