// The field drawer's operations: which fields an operation reaches, the outside handler's modes, the
// attribute steps, the frame and demonstration background, and the position and box tests.
#include "framework/render/page/Uflddraw.h"

#include "framework/document/FldAttributes.h"

#include <algorithm>
#include <climits>

namespace qor {

namespace {

// The platform's rectangle intersection: a rectangle whose right or bottom is not beyond its left or top
// is empty and meets nothing.
bool Meets(const vcl::Rect& a, const vcl::Rect& b) {
    if (a.right <= a.left || a.bottom <= a.top || b.right <= b.left || b.bottom <= b.top)
        return false;
    // Strict comparison, so rectangles that only touch do not meet: 0 to 10 and 10 to 20 share
    // nothing.
    return std::max(a.left, b.left) < std::min(a.right, b.right) &&
           std::max(a.top, b.top) < std::min(a.bottom, b.bottom);
}

vcl::Rect Box(int l, int t, int r, int b) {
    return vcl::Rect{l, t, r, b};
}

}  // namespace

// The field drawer keeps a plain pointer to the record, so data_ has to be declared before
// fldDraw_ in the class: it is then built first and destroyed last.
TAbstractDocDraw::TAbstractDocDraw()
    : data_(std::make_unique<TFOData>()), fldDraw_(std::make_unique<TFldDraw>(this, data_.get())) {}

TAbstractDocDraw::~TAbstractDocDraw() = default;

int TFldDraw::Int(const char* name, int def) const {
    return Fld->GetInteger(FABC(QString::fromLatin1(name)), def);
}

// Copies the field's box into the shared record, where the operations and handlers read it. A
// missing Left or Top becomes INT_MAX and a missing size 0. The result is true only when all four
// properties exist; Locate and Cross stop on false, while the other callers go on.
bool TFldDraw::GetPosition() {
    TFOData& d = *Data;
    d.Left = Int("Left", INT_MAX);
    d.Top = Int("Top", INT_MAX);
    d.Width = Int("Width", 0);
    d.Height = Int("Height", 0);
    d.PositionValid = Fld->GetFldPrp(FABC("Left")) && Fld->GetFldPrp(FABC("Top")) &&
                      Fld->GetFldPrp(FABC("Width")) && Fld->GetFldPrp(FABC("Height"));
    return d.PositionValid;
}

// The reverse of GetPosition: stores the record's box in the field, creating the properties where
// needed.
void TFldDraw::SetPosition() {
    Fld->CreateInteger(FABC("Left"), Data->Left);
    Fld->CreateInteger(FABC("Top"), Data->Top);
    Fld->CreateInteger(FABC("Width"), Data->Width);
    Fld->CreateInteger(FABC("Height"), Data->Height);
}

void TFldDraw::Draw() {
    if (Int("Enable", 0) != 1)
        return;
    GetPosition();
    const TFOData& d = *Data;
    vcl::Rect clip = d.Printer->DrawCanvas()->clipRect();
    // Widened by one on each side because a frame is drawn one unit outside the field's box, so a
    // field just beyond the clip may still have a visible edge.
    clip = Box(clip.left - 1, clip.top - 1, clip.right + 1, clip.bottom + 1);
    const int l = d.Left, t = d.Top, r = d.Left + d.Width, b = d.Top + d.Height;
    // Meets treats an unordered rectangle as empty, so all four corner orders are tried for fields
    // of negative size. With Left 50 and Width -20 the box 50 to 30 meets nothing, but 30 to 50
    // can. A field with zero width or height fails all four and is not drawn.
    if (!Meets(Box(l, t, r, b), clip) && !Meets(Box(r, t, l, b), clip) && !Meets(Box(l, b, r, t), clip) &&
        !Meets(Box(r, b, l, t), clip))
        return;
    InternalOperation(foDraw, "OutsideDraw", OutsideHandlers[foDraw]);
}

// Needs the "Refresh" flag as well as "Enable", then runs the same foDraw operation as Draw, so an
// outside draw handler takes part here too.
void TFldDraw::Refresh() {
    if (Int("Enable", 0) != 1 || Int("Refresh", 0) != 1)
        return;
    GetPosition();
    const TFOData& d = *Data;
    if (!Meets(Box(d.Left, d.Top, d.Left + d.Width, d.Top + d.Height), d.Printer->DrawCanvas()->clipRect()))
        return;
    InternalOperation(foDraw, "OutsideDraw", OutsideHandlers[foDraw]);
}

// Skips the "Enable" and clip tests on purpose of the operation: disabled fields are shown as
// well, and DemoBackGround gives them their own brush.
void TFldDraw::Demo() {
    GetPosition();
    InternalOperation(foDemo, "OutsideDemo", OutsideHandlers[foDemo]);
}

void TFldDraw::Recalc() {
    GetPosition();
    // The stored name is misspelt, and documents hold it so.
    InternalOperation(foRecalc, "OutsideReclac", OutsideHandlers[foRecalc]);
}

// A read-only field counts as finished at once. Otherwise EditDone is cleared first, so that a
// result left from an earlier edit is not returned. The position is not read here, so the caller
// must have loaded this field's box into the record.
bool TFldDraw::Edit() {
    if (Int("ReadOnly", 0) != 0)
        return true;
    Data->EditDone = false;
    InternalOperation(foEdit, "OutsideEdit", OutsideHandlers[foEdit]);
    return Data->EditDone;
}

void TFldDraw::Post() {
    if (Int("ReadOnly", 0) != 0)
        return;
    GetPosition();
    InternalOperation(foPost, "OutsidePost", OutsideHandlers[foPost]);
}

bool TFldDraw::Locate() {
    // When only focusable fields are wanted, a field qualifies by "Focus" being 1 or by having a
    // "Link" property of any value.
    if (Data->LocateFocusable && Int("Focus", 0) != 1 && !Fld->GetFldPrp(FABC("Link")))
        return false;
    if (!GetPosition())
        return false;
    // Cleared first, so a field whose operation runs no test, such as one with no "Type", is
    // reported as not hit. Cross does the same with Crossed.
    Data->Inside = false;
    InternalOperation(foLocate, "OutsideLocate", OutsideHandlers[foLocate]);
    return Data->Inside;
}

bool TFldDraw::Cross() {
    if (!GetPosition())
        return false;
    Data->Crossed = false;
    InternalOperation(foCross, "OutsideCross", OutsideHandlers[foCross]);
    return Data->Crossed;
}

void TFldDraw::TurnOn() {
    GetPosition();
    InternalOperation(foTurnOn, "OutsideTurnOn", OutsideHandlers[foTurnOn]);
}

// Acts only on a field whose "Turn" is 1, the value GeneralTurnOn stores, so switching off twice
// calls no handler the second time.
void TFldDraw::TurnOff() {
    if (Int("Turn", 0) != 1)
        return;
    GetPosition();
    InternalOperation(foTurnOff, "OutsideTurnOff", OutsideHandlers[foTurnOff]);
}

// The field's own property chooses who does the work: 0 or absent means the built-in code, 1 the
// outside handler alone, 2 the built-in code and then the handler, 3 the handler first. Other
// values do nothing, and mode 1 with no handler bound does nothing either. Operation is stored
// first because both sides read it from the record.
void TFldDraw::InternalOperation(TFldOperation Operation, const QString& OutsideName,
                                 const TFldOperationEvent& Handler) {
    Data->Operation = Operation;
    const auto outside = [&] {
        if (Handler)
            Handler(DocDraw);
    };
    switch (Fld->GetInteger(FABC(OutsideName), 0)) {
        case 0:
            OperateTypicaly();
            break;
        case 1:
            outside();
            break;
        case 2:
            OperateTypicaly();
            outside();
            break;
        case 3:
            outside();
            OperateTypicaly();
            break;
        default:
            break;
    }
}

void TFldDraw::CaptionAndTextAttributes() {
    // A named style replaces all four settings, the frame included, so FrameOn stays false unless
    // the style handler sets it.
    if (!Fld->GetString(FABC("Style"), QString()).isEmpty()) {
        OperateStyleSettings();
        return;
    }
    OperateFontSettings();
    OperateBackSettings();
    OperateHVAlignSettings();
    OperateFrameSettings();
}

void TFldDraw::OperateTypicaly() {
    Data->FrameOn = false;
    if (!Fld->GetFldPrp(FABC("Type")))
        return;
    const int op = Data->Operation;
    const bool drawing = op == foDraw || op == foDemo;
    const auto frame = [&] {
        if (drawing && Data->FrameOn)
            OperateFrame();
    };
    // Only the low seven bits select the kind, so 0x81 is treated as 1, ftText.
    switch (Int("Type", 0) & 0x7F) {
        case ftCaption:
            if (drawing || op == foEdit) {
                CaptionAndTextAttributes();
                frame();
            }
            OperateCaption();
            break;
        case ftText:
            // Measuring needs the attributes too, since the line height defaults to the height of
            // the font on the canvas. The frame comes before the text so that its filled rectangle
            // does not cover it.
            if (drawing || op == foRecalc || op == foEdit) {
                CaptionAndTextAttributes();
                frame();
            }
            OperateText();
            break;
        case ftShape:
            if (drawing) {
                OperateFrameSettings();
                frame();
                if (!Fld->GetString(FABC("Style"), QString()).isEmpty()) {
                    OperateStyleSettings();
                } else {
                    OperatePenSettings();
                    OperateBrushSettings();
                }
            }
            OperateShape();
            break;
        case ftBitmap:
        case ftChild:
        case ftExternal: {
            const int kind = Int("Type", 0) & 0x7F;
            OperateFrameSettings();
            frame();
            if (kind == ftBitmap)
                OperateBitmap();
            else if (kind == ftChild)
                OperateChild();
            else
                OperateExternal();
            break;
        }
        default:
            break;
    }
}

void TFldDraw::OperateFrameSettings() {
    TFOData& d = *Data;
    // Pen and brush are kept in the record rather than set on the canvas; OperateFrame applies
    // them only while it draws.
    if (Int("Frame", 0) == 1) {
        d.FrameOn = true;
        Fld2Pen(*Fld, d.FramePen, &d.DocFramePen, FABC("Frame"));
        Fld2Brush(*Fld, d.FrameBrush, &d.DocFrameBrush, FABC("Frame"));
    } else {
        d.FrameOn = false;
    }
}

void TFldDraw::OperateStyleSettings() {
    if (StyleHandler)
        StyleHandler(DocDraw);
}

// Starts from the document's font and lets the field change it only when its "Font" flag is 1. The
// canvas is set in either case, so the font of the field drawn before does not carry over. The
// brush, pen, background and alignment steps work the same way.
void TFldDraw::OperateFontSettings() {
    vcl::Font font = Data->DocFont;
    if (Int("Font", 0) == 1)
        Fld2Font(*Fld, font, &Data->DocFont, QString());
    Data->Printer->DrawCanvas()->setFont(font);
}

void TFldDraw::OperateBrushSettings() {
    vcl::Brush brush = Data->DocBrush;
    if (Int("Brush", 0) == 1)
        Fld2Brush(*Fld, brush, &Data->DocBrush, QString());
    Data->Printer->DrawCanvas()->setBrush(brush);
}

void TFldDraw::OperatePenSettings() {
    vcl::Pen pen = Data->DocPen;
    if (Int("Pen", 0) == 1)
        Fld2Pen(*Fld, pen, &Data->DocPen, QString());
    Data->Printer->DrawCanvas()->setPen(pen);
}

void TFldDraw::OperateBackSettings() {
    TBack back = Data->DocBack;
    if (Int("Back", 0) == 1)
        Fld2Back(*Fld, back, &Data->DocBack, QString());
    Data->Printer->Back().Assign(back);
}

void TFldDraw::OperateHVAlignSettings() {
    THVAlign align = Data->DocAlign;
    if (Int("Align", 0) == 1)
        Fld2HVAlign(*Fld, align, &Data->DocAlign, QString());
    Data->Printer->HVAlign().Assign(align);
}

void TFldDraw::OperateFrame() {
    const TFOData& d = *Data;
    vcl::Canvas& canvas = *d.Printer->DrawCanvas();
    const vcl::Pen pen = canvas.pen();
    const vcl::Brush brush = canvas.brush();
    canvas.setPen(d.FramePen);
    canvas.setBrush(d.FrameBrush);
    // One unit outside the content on every side: Left 10 and Width 100 give a frame from 9 to 110
    // around content from 10 to 109. The canvas pen and brush are put back afterwards for the
    // drawing that follows.
    d.Printer->DrawRect(d.Left - 1, d.Top - 1, d.Left + d.Width, d.Top + d.Height);
    canvas.setPen(pen);
    canvas.setBrush(brush);
}

void TFldDraw::DemoBackGround() {
    const TFOData& d = *Data;
    vcl::Canvas& canvas = *d.Printer->DrawCanvas();
    const vcl::Pen pen = canvas.pen();
    const vcl::Brush brush = canvas.brush();
    canvas.setPen(d.DemoFramePen);
    canvas.setBrush(Int("Enable", 0) == 1 ? d.EnabledBrush : d.DisabledBrush);
    d.Printer->DrawRect(d.Left - 1, d.Top - 1, d.Left + d.Width, d.Top + d.Height);
    canvas.setPen(pen);
    canvas.setBrush(brush);
}

void TFldDraw::PointInsidePosition() {
    TFOData& d = *Data;
    d.Inside = false;
    if (d.Width == 0 || d.Height == 0)
        return;
    // A negative size extends to the left or upwards, so the ends are swapped. Left 10 with Width
    // 5 gives 10 and 14 and accepts 10 to 13; Width -5 gives 4 and 10 and accepts 4 to 9.
    const int x1 = d.Width > 0 ? d.Left : d.Left + d.Width - 1,
              x2 = d.Width > 0 ? d.Left + d.Width - 1 : d.Left;
    const int y1 = d.Height > 0 ? d.Top : d.Top + d.Height - 1,
              y2 = d.Height > 0 ? d.Top + d.Height - 1 : d.Top;
    // The right and bottom edges are left out, as the platform's point-in-rectangle test does.
    d.Inside = d.PointX >= x1 && d.PointX < x2 && d.PointY >= y1 && d.PointY < y2;
}

void TFldDraw::RectCrossPosition() {
    TFOData& d = *Data;
    // Ordered first, as drawing orders them: a field of negative size is drawn and located, and a band
    // over it must find it too.
    const int l = std::min(d.Left, d.Left + d.Width), r = std::max(d.Left, d.Left + d.Width);
    const int t = std::min(d.Top, d.Top + d.Height), b = std::max(d.Top, d.Top + d.Height);
    // A field or band without width or height crosses nothing, since Meets takes it as empty.
    d.Crossed = Meets(Box(l, t, r, b), d.CrossRect);
}

// The field's own property wins, and the handler is asked only when there is none. The result may
// be null, and posting writes through it, so an edited value can land in a property the handler
// supplied.
TFldPrp* TFldDraw::GetPublicPrp(const QString& Name) {
    if (TFldPrp* own = Fld->GetFldPrp(FABC(Name)))
        return own;
    return OnGetPrp ? OnGetPrp(Fld, Name, Data) : nullptr;
}

void TFldDraw::GeneralTurnOn() {
    Fld->CreateInteger(FABC("Turn"), 1);
}

void TFldDraw::GeneralTurnOff() {
    Fld->CreateInteger(FABC("Turn"), 0);
}

void TFldDraw::Unknown(const char* kind) const {
    throw EFldOperation(QStringLiteral("TFLDDRAW> Unknown %1 operation %2")
                            .arg(QString::fromLatin1(kind))
                            .arg(int(Data->Operation)));
}

}  // namespace qor
