// What each kind of field does for an operation: captions and texts drawn, measured, edited and posted;
// shapes drawn and tested by their outline; pictures from the field or from a resource file; nested
// documents and module fields handed to their libraries.
#include "framework/render/page/Uflddraw.h"

#include "framework/values/Uresour.h"

#include <QPolygon>
#include <QRegion>

#include <cmath>
#include <cstdlib>

using vcl::nearest;

namespace qor {

namespace {

// The platform's rectangle as a Qt one: right and bottom lie outside it.
QRect Inner(const vcl::Rect& r) {
    // Qt counts both corner points as part of the rectangle, hence the subtraction: 10 to 20
    // becomes 10 to 19, still 10 wide.
    return QRect(QPoint(r.left, r.top), QPoint(r.right - 1, r.bottom - 1));
}

}  // namespace

// Steps Length along the line from the tip to the base, then HalfWidth to each side at a right
// angle. For a start tip at (0, 0) with W 30, H 40, Length 10 and HalfWidth 5, the line is 50
// long, the base is (6, 8) and the barbs end at (10, 5) and (2, 11). Head is left untouched when
// the result is false.
bool ArrowAt(int X, int Y, int W, int H, int Length, int HalfWidth, bool AtStart, ArrowHead& Head) {
    // Squared as doubles, so large sizes do not overflow an int.
    const int len = nearest(std::sqrt(double(W) * W + double(H) * H));
    // A line of no length has no direction to point an arrow along.
    if (len == 0)
        return false;
    // From the start the barbs lie forward along the line, from the end they lie back along it.
    // Being a double, the sign also keeps the divisions below from being cut to whole numbers.
    const double sign = AtStart ? 1 : -1;
    const int bx = nearest(X + sign * Length * W / len), by = nearest(Y + sign * Length * H / len);
    Head.BaseX = bx;
    Head.BaseY = by;
    Head.X1 = nearest(bx + double(HalfWidth) * H / len);
    Head.Y1 = nearest(by - double(HalfWidth) * W / len);
    Head.X2 = nearest(bx - double(HalfWidth) * H / len);
    Head.Y2 = nearest(by + double(HalfWidth) * W / len);
    return true;
}

// Each kind calls this first and returns when it gives true. Numbers from foDraw to foPost give
// false and go on to the kind's own switch; numbers past the last operation throw.
bool TFldDraw::Switching(const char* kind) {
    switch (Data->Operation) {
        case foTurnOn:
            GeneralTurnOn();
            return true;
        case foTurnOff:
            GeneralTurnOff();
            return true;
        default:
            if (Data->Operation >= kFldOperations)
                Unknown(kind);
            return false;
    }
}

// Works on the inclusive corners Left + Width - 1 and Top + Height - 1. Recalculation falls
// through to the default, so a caption keeps its stored size.
void TFldDraw::OperateCaption() {
    if (Switching("Caption"))
        return;
    TFOData& d = *Data;
    switch (d.Operation) {
        case foDemo:
            DemoBackGround();
            [[fallthrough]];
        case foDraw: {
            const TFldPrp* value = GetPublicPrp("Caption");
            if (!value)
                return;
            // Only fixed-pitch output passes a character width, 8 unless "DX" says otherwise; for
            // other text it is 0.
            const bool fixed = Int("Fixed", 0) == 1;
            d.Printer->DrawCaption(d.Left, d.Top, d.Left + d.Width - 1, d.Top + d.Height - 1,
                                   fixed ? Int("DX", 8) : 0, fixed, Int("WordWrap", 0) != 0,
                                   value->RAsString());
            break;
        }
        case foLocate:
            PointInsidePosition();
            break;
        case foCross:
            RectCrossPosition();
            break;
        case foEdit: {
            // Unlike drawing, editing goes on without a caption and opens the editor on an empty
            // string.
            const TFldPrp* value = GetPublicPrp("Caption");
            d.Printer->EditCaption(d.Left, d.Top, d.Left + d.Width - 1, d.Top + d.Height - 1,
                                   d.Printer->DrawCanvas()->brush().color, Int("WordWrap", 0) != 0,
                                   Int("MaxLength", 0), Fld->GetString(FABC("Mask"), QString()),
                                   value ? value->RAsString() : QString());
            break;
        }
        case foPost: {
            // Without an open editor there is nothing to post; reading one would clear the caption.
            if (!d.Printer->IsEdit())
                return;
            QString text;
            d.Printer->PostCaption(text);
            // The property may come from the OnGetPrp handler, and then the text is written there.
            // A "Caption" is created on the field only when neither source has one.
            if (TFldPrp* value = GetPublicPrp("Caption"))
                value->WAsString(text);
            else
                Fld->CreateString(FABC("Caption"), text);
            break;
        }
        default:
            break;
    }
}

void TFldDraw::OperateText() {
    if (Switching("Text"))
        return;
    TFOData& d = *Data;
    // A memo property gives its lines directly; any other kind is read as one string and split
    // into lines by a temporary memo. The value must not be null, so callers test it first.
    const auto lines = [](const TFldPrp* value) {
        if (const TVMemo* memo = value->RASMemo())
            return memo->toStringList();
        TVMemo temporary;
        temporary.SetText(value->RAsString());
        return temporary.toStringList();
    };
    const bool fixed = Int("Fixed", 0) == 1;
    const int charWidth = fixed ? Int("DX", 8) : 0;
    // Evaluated only when drawing or measuring, after OperateTypicaly has set the field's font on
    // the canvas. A negative "DY" or font height is replaced by 16.
    const auto lineHeight = [&] {
        const int dy = Int("DY", d.Printer->DrawCanvas()->font().height);
        return dy < 0 ? 16 : dy;
    };
    const int x2 = d.Left + d.Width - 1, y2 = d.Top + d.Height - 1;
    switch (d.Operation) {
        case foDemo:
            DemoBackGround();
            [[fallthrough]];
        case foDraw: {
            const TFldPrp* value = GetPublicPrp("Caption");
            if (!value)
                return;
            d.Printer->DrawText(d.Left, d.Top, x2, y2, charWidth, lineHeight(), Int("Angle", 0), fixed,
                                Fld->GetString(FABC("Delimiters"), QString()), lines(value));
            break;
        }
        // Fits the height to the text. "FloatHeight" 0 leaves it alone, a negative value sets no
        // limit, and a positive one is the limit to compare with: at 100, a text of 60 gives 62
        // and one of 120 gives 100, while at -1 a text of 120 gives 122. The result goes to the
        // field and not to the record, and group layout reads it from there when it sizes the
        // master.
        case foRecalc: {
            const int floatHeight = Int("FloatHeight", 0);
            const TFldPrp* value = GetPublicPrp("Caption");
            if (floatHeight == 0 || !value)
                return;
            const int h = d.Printer->TextHeight(d.Left, d.Top, x2, y2, charWidth, lineHeight(), fixed,
                                                Fld->GetString(FABC("Delimiters"), QString()), lines(value));
            Fld->CreateInteger(FABC("Height"), floatHeight < 0 || h < floatHeight ? h + 2 : floatHeight);
            break;
        }
        case foLocate:
            PointInsidePosition();
            break;
        case foCross:
            RectCrossPosition();
            break;
        case foEdit: {
            const TFldPrp* value = GetPublicPrp("Caption");
            d.Printer->EditText(d.Left, d.Top, x2, y2, value ? lines(value) : QStringList());
            break;
        }
        case foPost: {
            // As with captions, posting without an open editor would overwrite the stored text.
            if (!d.Printer->IsEdit())
                return;
            QStringList edited;
            d.Printer->PostText(&edited);
            TVMemo memo;
            memo.addStrings(edited);
            TFldPrp* value = GetPublicPrp("Caption");
            // The text goes back in the form it was held in: a memo stays a memo and a string
            // stays a string. A field with no value yet gets a memo.
            if (!value)
                Fld->CreateMemo(FABC("Caption"), memo);
            else if (value->RASMemo())
                value->WAsMemo(memo);
            else
                value->WAsString(memo.Text());
            break;
        }
        default:
            break;
    }
}

void TFldDraw::DrawLineShape() {
    const TFOData& d = *Data;
    const int ex = d.Left + d.Width - 1, ey = d.Top + d.Height - 1;
    d.Printer->DrawLine(d.Left, d.Top, ex, ey);
    ArrowHead head{};
    // An arrow needs a non-zero low byte in its property and a line with some length. Each head is
    // two strokes from the tip to the barbs, 8 long and 4 to each side by default.
    if (Fld->GetFldPrp(FABC("FromArrow")) && (Int("FromArrow", 0) & 0xFF) != 0 &&
        ArrowAt(d.Left, d.Top, d.Width, d.Height, Int("FromLenArrow", 8), Int("FromOpenArrow", 4), true,
                head)) {
        d.Printer->DrawLine(d.Left, d.Top, head.X1, head.Y1);
        d.Printer->DrawLine(d.Left, d.Top, head.X2, head.Y2);
    }
    if (Fld->GetFldPrp(FABC("ToArrow")) && (Int("ToArrow", 0) & 0xFF) != 0 &&
        ArrowAt(ex, ey, d.Width, d.Height, Int("ToLenArrow", 8), Int("ToOpenArrow", 4), false, head)) {
        d.Printer->DrawLine(ex, ey, head.X1, head.Y1);
        d.Printer->DrawLine(ex, ey, head.X2, head.Y2);
    }
}

// Tests the line as a narrow polygon, because a bare line has no area to hit. Fills Inside for
// foLocate and Crossed for any other operation, so only those two may lead here.
void TFldDraw::LineTests() {
    TFOData& d = *Data;
    const int L = d.Left, T = d.Top, W = d.Width, H = d.Height;
    if (d.Operation == foLocate) {
        int x[4], y[4];
        // A steep line is widened sideways and a flat one up and down, by two units each way, and
        // both reach two units past their ends. With L 10, T 10, W 5 and H 40 the line ends at
        // (14, 49) and the corners are (8, 8), (12, 8), (16, 51) and (12, 51). The second row of
        // each table serves zero or negative sizes.
        if (std::abs(W) < std::abs(H)) {
            const int xs[2][4] = {{L - 2, L + 2, L + W + 1, L + W - 3}, {L + 2, L - 2, L + W - 3, L + W + 1}};
            const int ys[2][4] = {{T - 2, T - 2, T + H + 1, T + H + 1}, {T + 2, T + 2, T + H - 3, T + H - 3}};
            std::copy(xs[W > 0 ? 0 : 1], xs[W > 0 ? 0 : 1] + 4, x);
            std::copy(ys[H > 0 ? 0 : 1], ys[H > 0 ? 0 : 1] + 4, y);
        } else {
            const int xs[2][4] = {{L - 2, L - 2, L + W + 1, L + W + 1}, {L + 2, L + 2, L + W - 3, L + W - 3}};
            const int ys[2][4] = {{T - 2, T + 2, T + H + 1, T + H - 3}, {T + 2, T - 2, T + H - 3, T + H + 1}};
            std::copy(xs[W > 0 ? 0 : 1], xs[W > 0 ? 0 : 1] + 4, x);
            std::copy(ys[H > 0 ? 0 : 1], ys[H > 0 ? 0 : 1] + 4, y);
        }
        const QPolygon band({QPoint(x[0], y[0]), QPoint(x[1], y[1]), QPoint(x[2], y[2]), QPoint(x[3], y[3])});
        d.Inside = QRegion(band, Qt::WindingFill).contains(QPoint(d.PointX, d.PointY));
    } else {
        // A thinner band than for a point, just enough to give the line an area that can intersect
        // the rectangle.
        const QPolygon band(
            {QPoint(L - 1, T), QPoint(L, T - 1), QPoint(L + W + 1, T + H), QPoint(L + W, T + H + 1)});
        d.Crossed = QRegion(band, Qt::WindingFill).intersects(Inner(d.CrossRect));
    }
}

void TFldDraw::OperateShape() {
    if (Switching("Shape"))
        return;
    TFOData& d = *Data;
    // The low byte picks the outline: 0 is a line, 1 a rectangle, 2 an ellipse. Other values draw
    // nothing, yet are still located and crossed by their box.
    const int shape = Int("Shape", 0) & 0xFF;
    switch (d.Operation) {
        case foDraw:
        case foDemo:
            if (shape == 1) {
                // One value serves both directions of the corner rounding, and 0 gives square
                // corners.
                const int round = Int("Round", 0);
                if (round != 0)
                    d.Printer->DrawRoundRect(d.Left, d.Top, d.Left + d.Width - 1, d.Top + d.Height - 1, round,
                                             round);
                else
                    d.Printer->DrawRect(d.Left, d.Top, d.Left + d.Width - 1, d.Top + d.Height - 1);
            } else if (shape == 2) {
                d.Printer->DrawCircle(d.Left, d.Top, d.Left + d.Width - 1, d.Top + d.Height - 1);
            } else if (shape == 0) {
                DrawLineShape();
            }
            break;
        case foLocate:
        case foCross:
            if (shape == 0) {
                LineTests();
            } else if (shape == 2) {
                // Normalized because a negative size puts the corners in reverse order. Testing
                // the ellipse itself means that a point in a corner of the box, outside the curve,
                // does not hit the field.
                const QRegion ellipse(
                    QRect(QPoint(d.Left, d.Top), QPoint(d.Left + d.Width - 1, d.Top + d.Height - 1))
                        .normalized(),
                    QRegion::Ellipse);
                if (d.Operation == foLocate)
                    d.Inside = ellipse.contains(QPoint(d.PointX, d.PointY));
                else
                    d.Crossed = ellipse.intersects(Inner(d.CrossRect));
            } else if (d.Operation == foLocate) {
                PointInsidePosition();
            } else {
                RectCrossPosition();
            }
            break;
        default:
            break;
    }
}

void TFldDraw::DrawPicture() {
    const TFOData& d = *Data;
    const int x2 = d.Left + d.Width - 1, y2 = d.Top + d.Height - 1;
    const int offsetX = Int("BitmapLeft", 0), offsetY = Int("BitmapTop", 0);
    // The mode passes through a signed integer property, so the default is cast to int and the
    // result back to unsigned, which keeps its bits.
    const auto copyMode = std::uint32_t(Int("CopyMode", int(vcl::cmSrcCopy)));
    const bool crop = Int("Crop", 0) != 0;
    const vcl::Color transparent = Int("Transparent", int(TPPUPrinter::NoTransparentColor));
    const int format = Int("Format", 0);
    // Picture data held in the field takes precedence over a "Bitmap" file. "Bitmap" then serves
    // only as the name passed along, with the record's FieldName as its default, so the record
    // must name the current field by then. With neither property nothing is drawn.
    if (TFldPrp* data = Fld->GetFldPrp(FABC("Data"))) {
        d.Printer->DrawStreamBitmap(d.Left, d.Top, x2, y2, offsetX, offsetY, copyMode, crop, transparent,
                                    data->RAsBinary(), format, Fld->GetString(FABC("Bitmap"), d.FieldName));
    } else if (Fld->GetFldPrp(FABC("Bitmap"))) {
        const QString file = GetResource(Fld->GetString(FABC("Bitmap"), QString()));
        d.Printer->DrawFileBitmap(d.Left, d.Top, x2, y2, offsetX, offsetY, copyMode, crop, transparent,
                                  format, file);
    }
}

void TFldDraw::OperateBitmap() {
    if (Switching("Bitmap"))
        return;
    switch (Data->Operation) {
        case foDraw:
        case foDemo:
            DrawPicture();
            break;
        case foLocate:
            PointInsidePosition();
            break;
        case foCross:
            RectCrossPosition();
            break;
        default:
            break;
    }
}

void TFldDraw::OperateChild() {
    if (Switching("Child"))
        return;
    // Switching has already taken the two switch operations and thrown on unknown numbers, so the
    // index is at most foPost and fits the shorter array. An unbound handler is skipped.
    if (const TFldOperationEvent& handler = ChildHandlers[size_t(Data->Operation)])
        handler(DocDraw);
}

// Does not go through Switching: a module receives the two switches as well, and its array has a
// slot for every operation. "Turn" is therefore not stored here, and since TurnOff passes by a
// field whose "Turn" is not 1, the module's handler has to store it if it wants to be switched off
// later.
void TFldDraw::OperateExternal() {
    const int op = Data->Operation;
    if (op >= kFldOperations)
        Unknown("External");
    if (ModuleHandlers[size_t(op)])
        ModuleHandlers[size_t(op)](DocDraw);
}

}  // namespace qor
