/*
 * Supplies the stand-alone behaviour of a field handler: it paints its own icon once, at
 * construction, and draws the field as a hatched rectangle from the position and size in the draw
 * object's data. Hit tests and switching on and off are passed to the draw object's FldDraw,
 * editing is reported as done at once, and the remaining steps do nothing.
 */
#include "framework/document/handlers/ExternalHandler.h"

namespace qor {

namespace {

// Red goes into the lowest byte, so Rgb(128, 128, 192) is 0xC08080. Each part must lie within 0 to
// 255 or it spills into its neighbour.
constexpr vcl::Color Rgb(int r, int g, int b) {
    return vcl::Color(r | g << 8 | b << 16);
}

}  // namespace

TExternalHandler::TExternalHandler() : bitmap_(std::make_unique<vcl::Bitmap>(32, 32)) {
    vcl::Canvas& c = bitmap_->canvas();
    c.setBrush({Rgb(224, 224, 224), vcl::bsSolid});
    c.fillRect({0, 0, 32, 32});
    c.setBrush({vcl::clWhite, vcl::bsSolid});
    for (int a = 4; a <= 16; ++a) {
        // The remainder keeps each part within a byte: a = 4 gives 195, 196, 208, while at a = 16
        // green and blue reach 256 and wrap to 0.
        c.setPen({Rgb((a * a / 5 + 192) % 256, (a * a / 4 + 192) % 256, (4 * a + 192) % 256), 2});
        c.ellipse(a, a, 32 - a, 32 - a);
    }
    c.setBrush({vcl::clWhite, vcl::bsClear});
    vcl::Font font;
    font.name = QStringLiteral("Times New Roman");
    font.setSize(24);
    font.style = vcl::fsBold | vcl::fsItalic;
    font.color = Rgb(128, 128, 192);
    c.setFont(font);
    c.setBackMode(vcl::TRANSPARENT);
    c.textOut(1, 2, QStringLiteral("M"));
    c.release();
}

TExternalHandler::~TExternalHandler() = default;

void TExternalHandler::InitFld(TDocFld*) {}

void TExternalHandler::DrawFld(TAbstractDocDraw* Draw) {
    const TFOData& d = Draw->Data();
    vcl::Canvas& c = *d.Printer->DrawCanvas();
    c.setBrush({Rgb(224, 224, 224), vcl::bsBDiagonal});
    c.setPenColor(vcl::clWhite);
    c.rectangle(d.Left, d.Top, d.Left + d.Width, d.Top + d.Height);
}

void TExternalHandler::DemoFld(TAbstractDocDraw* Draw) {
    // DrawFld is virtual, so a handler that overrides only DrawFld gets a matching demo picture.
    Draw->FldDraw().DemoBackGround();
    DrawFld(Draw);
}

void TExternalHandler::EditFld(TAbstractDocDraw* Draw) {
    Draw->Data().EditDone = true;
}

void TExternalHandler::PostFld(TAbstractDocDraw*) {}

void TExternalHandler::RecalcFld(TAbstractDocDraw*) {}

void TExternalHandler::LocateFld(TAbstractDocDraw* Draw) {
    Draw->FldDraw().PointInsidePosition();
}

void TExternalHandler::CrossFld(TAbstractDocDraw* Draw) {
    Draw->FldDraw().RectCrossPosition();
}

void TExternalHandler::TurnOnFld(TAbstractDocDraw* Draw) {
    Draw->FldDraw().GeneralTurnOn();
}

void TExternalHandler::TurnOffFld(TAbstractDocDraw* Draw) {
    Draw->FldDraw().GeneralTurnOff();
}

}  // namespace qor
