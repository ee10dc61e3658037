/*
 * Paints a chart field onto a canvas, reading the settings from the field on each call and keeping
 * nothing between calls. DrawChartFld turns the field's position and size into a box and hands it
 * to DrawAxis or DrawGraph. Both map values linearly from a minimum and maximum to the box, then
 * paint element by element, so later elements cover earlier ones. Pen, brush and font stay
 * selected on the canvas, which is why an element selects its own before drawing.
 */
#include "framework/modules/HistDraw.h"

#include "framework/document/Ugrtool.h"
#include "framework/modules/HistSeries.h"

#include "platform/vcl/GraphicTools.h"

#include <QPoint>

#include <algorithm>
#include <limits>
#include <vector>

namespace hist {

namespace {

// Stored limits of exactly these values were written by an editor meaning "none".
constexpr double kNoMin = 2147483647.0, kNoMax = -2147483647.0;

// The canvas's current pen is the starting value passed to Fld2Pen, and the result stays selected
// after the call.
void UsePen(vcl::Canvas& c, const qor::TDocFld& Fld, const char* Group) {
    vcl::Pen pen = c.pen();
    qor::grtool::Fld2Pen(Fld, pen, QString::fromLatin1(Group));
    c.setPen(pen);
}

void UseBrush(vcl::Canvas& c, const qor::TDocFld& Fld, const char* Group) {
    vcl::Brush brush = c.brush();
    qor::grtool::Fld2Brush(Fld, brush, QString::fromLatin1(Group));
    c.setBrush(brush);
}

void UseFont(vcl::Canvas& c, const qor::TDocFld& Fld, const char* Group) {
    vcl::Font font = c.font();
    qor::grtool::Fld2Font(Fld, font, QString::fromLatin1(Group));
    c.setFont(font);
}

void Line(vcl::Canvas& c, int x1, int y1, int x2, int y2) {
    c.moveTo(x1, y1);
    c.lineTo(x2, y2);
}

bool Has(const qor::TDocFld& Fld, const char* Name) {
    return Fld.GetFldPrp(QString::fromLatin1(Name)) != nullptr;
}

double Float(const qor::TDocFld& Fld, const char* Name, double Default) {
    return Fld.GetFloat(QString::fromLatin1(Name), Default);
}

int Int(const qor::TDocFld& Fld, const char* Name, int Default) {
    return Fld.GetInteger(QString::fromLatin1(Name), Default);
}

// A stored limit, or none when absent or holding the value that means none.
bool Limit(const qor::TDocFld& Fld, const char* Name, double NoValue, double& Value) {
    if (!Has(Fld, Name))
        return false;
    // Value is written only on success, so callers preset it with their fallback. A NaN as NoValue
    // never equals the stored number, so then any stored number counts as a limit.
    const double v = Float(Fld, Name, 0);
    if (v == NoValue)
        return false;
    Value = v;
    return true;
}

}  // namespace

// Formats the sample once as a trial and gives up the stored text if that throws. The sample must
// have the same number and types of arguments as the later real calls, or the trial proves nothing
// about them.
QString CheckedFormat(const QString& Format, const QString& Fallback,
                      std::initializer_list<rtl::FormatArg> Sample) {
    try {
        rtl::format(Format, Sample);
        return Format;
    } catch (...) {
        return Fallback;
    }
}

void DrawChartFld(vcl::Canvas& Canvas, const qor::TDocFld& Fld) {
    const int left = Int(Fld, "Left", 0), top = Int(Fld, "Top", 0);
    const Box r{left, top, left + Int(Fld, "Width", 0), top + Int(Fld, "Height", 0)};
    // A field without a sub type yields -1 and draws nothing.
    switch (Int(Fld, "SubType", -1)) {
        case 0:
            DrawAxis(Canvas, Fld, r);
            break;
        case 1:
            DrawGraph(Canvas, Fld, r);
            break;
        default:
            break;
    }
}

void DrawAxis(vcl::Canvas& c, const qor::TDocFld& Fld, const Box& R) {
    const bool vertical = Int(Fld, "Orientation", 0) == 1;
    const double min = Float(Fld, "Min", 0), max = Float(Fld, "Max", 10);
    const int band = Int(Fld, "TextBand", 0);
    const QString format = CheckedFormat(Fld.GetString(QStringLiteral("TextFormat"), QStringLiteral("%.0f")),
                                         QStringLiteral("%.0f"), {0.1});
    const int textX = Int(Fld, "TextXOffset", 2), textY = Int(Fld, "TextYOffset", -1);
    const int trickLen = Int(Fld, "TrickLen", 1);
    const bool hasItems = Has(Fld, "Items");
    const QStringList items = hasItems ? ItemLines(Fld) : QStringList();

    // The band is taken off the left for a vertical axis and off the bottom for a horizontal one:
    // with Bottom 120 and a band of 20, the horizontal line lies at 100.
    const int y0 = R.Bottom - band, x0 = R.Left + band;
    const int farEnd = vertical ? R.Bottom : R.Right;
    // Min is at the top of a vertical axis. For values that grow upwards Min holds the larger
    // number and the steps are negative: over 0 to 100, with Min 10, Max 0 and step -2, the value
    // 8 lands at 20.
    const auto position = [&](double v) {
        return vertical ? vcl::nearest((v - min) / (max - min) * (R.Bottom - R.Top) + R.Top)
                        : vcl::nearest((v - min) / (max - min) * (R.Right - R.Left) + R.Left);
    };
    // Each stepped element walks from Min while its positions lie up to the far end; a step that does
    // not lead from Min towards Max walks nowhere.
    const auto walk = [&](double step, const auto& element) {
        // This also turns away a zero step, which would never advance, and equal limits, which
        // would make position divide by zero.
        if (!((step > 0 && max > min) || (step < 0 && max < min)))
            return;
        double v = min;
        int k = 0;
        int p;
        do {
            p = position(v);
            // The far end itself is included: Min 0, Max 10 and step 2.5 over 0 to 100 give 0, 25,
            // 50, 75 and 100, and the walk stops at 125.
            if (p <= farEnd)
                element(p, v, k);
            v += step;
            ++k;
        } while (p <= farEnd);
    };

    // The grid goes first so that labels, ticks and the axis line lie over it.
    UsePen(c, Fld, "MarkUp");
    walk(Float(Fld, "MarkupDelta", 0),
         [&](int p, double, int) { vertical ? Line(c, x0, p, R.Right, p) : Line(c, p, R.Top, p, y0); });

    UseFont(c, Fld, "Text");
    UseBrush(c, Fld, "Text");
    walk(Float(Fld, "TextDelta", 0), [&](int p, double v, int k) {
        // The labels are taken by step number, not by value. QStringList::value gives an empty
        // string past the end, so a short list leaves the remaining positions blank.
        const QString text = hasItems ? items.value(k) : rtl::format(format, {v});
        const int w = c.textWidth(text), h = c.textHeight(text);
        if (vertical)
            c.textOut(x0 - w - textX, textY < 0 ? p - h / 2 : p - textY - h, text);
        else
            c.textOut(textY < 0 ? p - w / 2 : p + textY, y0 + textX, text);
    });

    UsePen(c, Fld, "Trick");
    // Ticks point from the axis line into the label band; a negative length turns them towards the
    // plot.
    walk(Float(Fld, "TrickDelta", 0), [&](int p, double, int) {
        vertical ? Line(c, x0, p, x0 - trickLen, p) : Line(c, p, y0, p, y0 + trickLen);
    });

    UsePen(c, Fld, "Axe");
    vertical ? Line(c, x0, R.Top, x0, R.Bottom) : Line(c, R.Left, y0, R.Right, y0);
}

void DrawGraph(vcl::Canvas& c, const qor::TDocFld& Fld, const Box& R) {
    const GraphData d = LoadGraphData(Fld);
    const Series& Y = d.Y;
    if (Y.empty())
        return;
    const bool withX = !d.X.empty(), withSigma = !d.Sigma.empty();
    // A shorter X or error series ends the drawing at its end: its missing entries have nothing to show.
    size_t n = Y.size();
    if (withX)
        n = std::min(n, d.X.size());
    if (withSigma)
        n = std::min(n, d.Sigma.size());

    // The extremes cover the whole series, even entries beyond n. A stored limit then replaces
    // them, and values outside it are mapped past the box rather than clamped.
    double minY = *std::min_element(Y.begin(), Y.end()), maxY = *std::max_element(Y.begin(), Y.end());
    Limit(Fld, "Min", kNoMin, minY);
    Limit(Fld, "Max", kNoMax, maxY);
    double minX = 0, maxX = 0;
    if (withX) {
        minX = *std::min_element(d.X.begin(), d.X.end());
        maxX = *std::max_element(d.X.begin(), d.X.end());
        Limit(Fld, "MinX", kNoMin, minX);
        Limit(Fld, "MaxX", kNoMax, maxX);
    }
    const int width = R.Right - R.Left, height = R.Bottom - R.Top;
    // Without X the points are spread by the full length of Y, not by n, so a short error series
    // cuts the curve off instead of stretching it. Five points over a width of 200 lie 50 apart,
    // and a single point sits in the middle.
    const auto xAt = [&](size_t i) {
        if (withX)
            return maxX == minX ? R.Left : vcl::nearest((d.X[i] - minX) / (maxX - minX) * width + R.Left);
        return Y.size() >= 2 ? vcl::nearest(double(i) / double(Y.size() - 1) * width + R.Left)
                             : (R.Left + R.Right) / 2;
    };
    // Screen y grows downwards, hence the subtraction from Bottom. With limits 0 and 10 and a box
    // from 0 to 100, the value 2.5 lands at 75. Equal limits would divide by zero, so a flat
    // series lies on the bottom edge.
    const auto yOf = [&](double v) {
        return maxY == minY ? R.Bottom : vcl::nearest(R.Bottom - (v - minY) / (maxY - minY) * height);
    };
    std::vector<QPoint> points(n);
    for (size_t i = 0; i < n; ++i)
        points[i] = QPoint(xAt(i), yOf(Y[i]));

    if (const int box = Int(Fld, "Box", 0); box != 0) {
        UsePen(c, Fld, "Box");
        UseBrush(c, Fld, "Box");
        // A negative setting divides the room per point: a width of 300 with 30 points and -2
        // gives 5. The result is held to at least 1 so that dense series keep visible columns.
        int w = box;
        if (box < 0)
            w = std::max(1, int(double(width) / double(Y.size()) / double(-box)));
        double level = 0;
        // Columns stand on the stored level when there is one and on the bottom edge otherwise;
        // values below the level reach down from it.
        const int base =
            Limit(Fld, "BoxLevel", std::numeric_limits<double>::quiet_NaN(), level) && maxY != minY
                ? yOf(level)
                : R.Bottom;
        for (const QPoint& p : points)
            c.rectangle(p.x() - w / 2, p.y(), p.x() + w / 2 + 1, base);
    }
    if (Int(Fld, "Line", 0) != 0 && n > 0) {
        UsePen(c, Fld, "Line");
        c.moveTo(points[0].x(), points[0].y());
        for (size_t i = 1; i < n; ++i)
            c.lineTo(points[i].x(), points[i].y());
    }
    if (withSigma) {
        UsePen(c, Fld, "Sigma");
        UseBrush(c, Fld, "Sigma");
        const int a = Int(Fld, "SigmaWidth", 2);
        for (size_t i = 0; i < n; ++i) {
            // Both ends go through yOf, so the bar follows the scale of the curve: with limits 0
            // and 10 over 0 to 100, the value 5 with error 1 spans 40 to 60.
            const int x = points[i].x(), yl = yOf(Y[i] - d.Sigma[i]), yh = yOf(Y[i] + d.Sigma[i]);
            Line(c, x - a, yl, x + a, yl);
            Line(c, x - a, yh, x + a, yh);
            Line(c, x, yl, x, yh);
        }
    }
    // The setting is a radius, so 0 means no dots.
    if (const int r = Int(Fld, "Dot", 0); r != 0) {
        UsePen(c, Fld, "Dot");
        UseBrush(c, Fld, "Dot");
        for (const QPoint& p : points)
            c.ellipse(p.x() - r, p.y() - r, p.x() + r, p.y() + r);
    }
    // The test for a positive number also protects the loop below, which would never advance with
    // a step of 0.
    if (const int every = Int(Fld, "Text", 0); every > 0) {
        UseFont(c, Fld, "Text");
        UseBrush(c, Fld, "Text");
        const QString fallback = withX ? QStringLiteral("(%.2f,%.2f)") : QStringLiteral("%.2f");
        const QString stored = Fld.GetString(QStringLiteral("TextFormat"), fallback);
        // The sample has two numbers with X and one without, matching the format calls in the
        // loop.
        const QString format =
            withX ? CheckedFormat(stored, fallback, {0.1, 0.1}) : CheckedFormat(stored, fallback, {0.1});
        const int gap = Int(Fld, "TextXOffset", 4);
        for (size_t i = 0; i < n; i += size_t(every)) {
            const QString text = withX ? rtl::format(format, {d.X[i], Y[i]}) : rtl::format(format, {Y[i]});
            const int w = c.textWidth(text), h = c.textHeight(text);
            // The label is centred over its point, its lower edge gap above it.
            c.textOut(points[i].x() - w / 2, points[i].y() - h - gap, text);
        }
    }
}

}  // namespace hist
