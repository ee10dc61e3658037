// The renderer's text output: captions, laid-out multi-line texts and their height, fixed-pitch output
// with one advance per character, and the text background of a field.
#include "framework/render/TextLayout.h"
#include "framework/render/Uprint.h"

#include <algorithm>

void TPPUPrinter::SetBack() {
    savedBrush_ = drawCanvas_->brush();
    drawCanvas_->setBackColor(back_.Color);
    // Mode 0 is no mode: the page view's default background leaves the canvas's own.
    if (back_.Mode == vcl::TRANSPARENT || back_.Mode == vcl::OPAQUE)
        drawCanvas_->setBackMode(back_.Mode);
}

void TPPUPrinter::RestoreBack() {
    drawCanvas_->setBrush(savedBrush_);
}

unsigned TPPUPrinter::GetDrawTextAlign() const {
    unsigned flags = hvAlign_.HAlign == thaCenter  ? vcl::DT_CENTER
                     : hvAlign_.HAlign == thaRight ? vcl::DT_RIGHT
                                                   : vcl::DT_LEFT;
    if (hvAlign_.VAlign == tvaBaseLine)
        flags |= vcl::DT_VCENTER;
    else if (hvAlign_.VAlign == tvaBottom)
        flags |= vcl::DT_BOTTOM;
    return flags;
}

void TPPUPrinter::GetTextSizes(const QString& Text, int& Width, int& Height) {
    const QSize size = drawCanvas_->textExtent(Text);
    Width = size.width();
    Height = size.height();
}

void TPPUPrinter::CreateFixedTextOut(int Count, int CharWidth) {
    spacing_.assign(size_t(std::max(Count, 0)), CharWidth);
}

void TPPUPrinter::DestroyFixedTextOut() {
    spacing_.clear();
}

void TPPUPrinter::FixedTextOut(int X, int Y, unsigned Options, const vcl::Rect& Rect, const QString& Text) {
    drawCanvas_->extTextOut(X, Y, Options, &Rect, Text, &spacing_);
}

void TPPUPrinter::ProperTextOut(const vcl::Rect& Rect, bool WordWrap, const QString& Text) {
    vcl::Rect r = Rect;
    drawCanvas_->drawText(
        r, Text, GetDrawTextAlign() | vcl::DT_NOPREFIX | (WordWrap ? vcl::DT_WORDBREAK : vcl::DT_SINGLELINE));
}

void TPPUPrinter::PasteFixed(const vcl::Rect& Rect, int CharWidth, const QString& Text) {
    const int width = CharWidth * int(Text.size());
    int w = 0, h = 0;
    GetTextSizes(Text, w, h);
    int x = Rect.left, y = Rect.top;
    if (hvAlign_.HAlign == thaCenter)
        x = Rect.left + (Rect.right - Rect.left - width + 1) / 2;
    else if (hvAlign_.HAlign == thaRight)
        x = Rect.right - width;
    if (hvAlign_.VAlign == tvaBaseLine)
        y = (Rect.top + Rect.bottom) / 2 - h / 2;
    else if (hvAlign_.VAlign == tvaBottom)
        y = Rect.bottom - h;
    // A text laid out by DrawText uses the spacing array made for its longest line.
    const bool own = spacing_.size() < size_t(Text.size());
    if (own)
        CreateFixedTextOut(int(Text.size()), CharWidth);
    FixedTextOut(x, y, vcl::ETO_CLIPPED, Rect, Text);
    if (own)
        DestroyFixedTextOut();
}

void TPPUPrinter::PasteString(const vcl::Rect& Rect, int CharWidth, bool Fixed, bool WordWrap,
                              const QString& Text) {
    if (Fixed)
        PasteFixed(Rect, CharWidth, Text);
    else
        ProperTextOut(Rect, WordWrap, Text);
}

void TPPUPrinter::DrawCaption(int X1, int Y1, int X2, int Y2, int CharWidth, bool Fixed, bool WordWrap,
                              const QString& Text) {
    SetBack();
    PasteString({X1, Y1, X2 + 1, Y2 + 1}, CharWidth, Fixed, WordWrap, Text);
    RestoreBack();
}

// A fixed line is placed in its rectangle as a caption is, from its own width, so that centred and
// right-aligned lines land where proportional ones do rather than starting at the box's middle or edge.
void TPPUPrinter::DrawTxtLine(int X1, int Y, int X2, int Y2, int CharWidth, bool Fixed, const QString& Text) {
    PasteString({X1, Y, X2, Y2}, CharWidth, Fixed, false, Text);
}

namespace {

std::vector<TTxtLine> layoutOf(vcl::Canvas& canvas, int X1, int X2, int CharWidth, int LineHeight, bool Fixed,
                               const QString& Delimiters, const QStringList& Lines) {
    const std::function<int(const QString&)> width = [&](const QString& s) {
        return Fixed ? (int(s.size()) + 1) * CharWidth : canvas.textWidth(s);
    };
    return LayoutTxt(Lines, X2 - X1 + 1, LineHeight, Delimiters, width);
}

qsizetype longest(const QStringList& lines) {
    qsizetype n = 0;
    for (const QString& l : lines)
        n = std::max(n, l.size());
    return n;
}

}  // namespace

void TPPUPrinter::DrawText(int X1, int Y1, int X2, int Y2, int CharWidth, int LineHeight, int Angle,
                           bool Fixed, const QString& Delimiters, const QStringList& Lines) {
    SetBack();
    // A turned copy of the font for this text alone.
    const vcl::Font font = drawCanvas_->font();
    if (Angle != 0) {
        vcl::Font turned = font;
        turned.escapement = Angle * 10;
        drawCanvas_->setFont(turned);
    }
    if (LineHeight < 0) {
        vcl::Rect r{X1, Y1, X2, Y2};
        drawCanvas_->drawText(r, Lines.join(u'\n'), vcl::DT_WORDBREAK | vcl::DT_NOPREFIX | vcl::DT_NOCLIP);
    } else {
        if (Fixed)
            CreateFixedTextOut(int(longest(Lines)), CharWidth);
        for (const TTxtLine& line :
             layoutOf(*drawCanvas_, X1, X2, CharWidth, LineHeight, Fixed, Delimiters, Lines))
            if (Y1 + line.Y + LineHeight < Y2)
                DrawTxtLine(X1, Y1 + line.Y, X2, Y2, CharWidth, Fixed, line.Text);
        if (Fixed)
            DestroyFixedTextOut();
    }
    if (Angle != 0)
        drawCanvas_->setFont(font);
    RestoreBack();
}

int TPPUPrinter::TextHeight(int X1, int /*Y1*/, int X2, int /*Y2*/, int CharWidth, int LineHeight, bool Fixed,
                            const QString& Delimiters, const QStringList& Lines) {
    return LineHeight *
           int(layoutOf(*drawCanvas_, X1, X2, CharWidth, LineHeight, Fixed, Delimiters, Lines).size());
}
