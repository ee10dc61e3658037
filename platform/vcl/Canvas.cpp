/*
 * Turns drawing calls that use a stored pen, brush, font and copy mode into QPainter calls, on a
 * painter that is either borrowed or begun at first use. Lines, shapes and pictures are mapped to
 * whole device pixels and drawn while a DeviceScope holds the transform at identity; text keeps
 * the painter's own transform. Line, shape, fill and text calls first take up the brush, which may
 * replace the background colour and mode that hatches and text cells use. Pen and copy modes
 * become composition modes through tables, and count only where the paint engine offers raster
 * operations. Whatever depends on the mapping, such as the pen's device width, has to be worked
 * out before a DeviceScope is made.
 */
#include "platform/vcl/Canvas.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <utility>

namespace vcl {

namespace {

// Shapes, pictures and lines are placed in device pixels, as the platform does: the logical points are
// mapped and rounded first, then drawn without the painter's transform.
class DeviceScope {
  public:
    // The mapping is copied before it is reset, so map() and scale() still use it while the
    // painter itself draws in device pixels.
    explicit DeviceScope(QPainter& p) : p_(p), saved_(p.worldTransform()) {
        p_.setWorldTransform(QTransform());
    }
    // Runs on early returns as well, so a caller may leave at any point without losing the
    // painter's mapping.
    ~DeviceScope() { p_.setWorldTransform(saved_); }
    const QTransform& mapping() const { return saved_; }
    QPoint map(int x, int y) const {
        // lround takes halves away from zero: at scale 1.5 the logical x 3 maps to 4.5 and becomes
        // 5, and -3 becomes -5.
        const QPointF d = saved_.map(QPointF(x, y));
        return {int(std::lround(d.x())), int(std::lround(d.y()))};
    }
    // The device rectangle of a logical one, whichever corner comes first.
    QRect map(int x1, int y1, int x2, int y2) const {
        // Each corner is rounded by itself, so boxes that share a logical edge also share the
        // device edge. A QRect made from two points includes both, hence the -1: corners at 10 and
        // 20 cover pixels 10 to 19, and equal corners give an empty rectangle, which callers test
        // for.
        const QPoint a = map(x1, y1), b = map(x2, y2);
        return QRect(QPoint(std::min(a.x(), b.x()), std::min(a.y(), b.y())),
                     QPoint(std::max(a.x(), b.x()) - 1, std::max(a.y(), b.y()) - 1));
    }
    double scale() const { return std::abs(saved_.m11()); }

  private:
    QPainter& p_;
    QTransform saved_;
};

// The dash patterns of one-pixel pens, in pixels: on, off, on, off ...
const std::vector<int>& dashPattern(PenStyle s) {
    // Each pattern has an even number of entries, so even indices are runs and odd ones gaps. An
    // empty pattern stands for an unbroken line. The vectors are static because callers get a
    // reference.
    static const std::vector<int> none, dash{18, 6}, dot{3, 3}, dashDot{9, 6, 3, 6},
        dashDotDot{9, 3, 3, 3, 3, 3};
    switch (s) {
        case psDash:
            return dash;
        case psDot:
            return dot;
        case psDashDot:
            return dashDot;
        case psDashDotDot:
            return dashDotDot;
        default:
            return none;
    }
}

// The pen modes' raster operations, by mode.
constexpr QPainter::CompositionMode kPenRops[] = {
    QPainter::RasterOp_ClearDestination,       QPainter::RasterOp_SetDestination,
    QPainter::CompositionMode_Destination,     QPainter::RasterOp_NotDestination,
    QPainter::CompositionMode_SourceOver,      QPainter::RasterOp_NotSource,
    QPainter::RasterOp_SourceOrNotDestination, QPainter::RasterOp_SourceAndNotDestination,
    QPainter::RasterOp_NotSourceOrDestination, QPainter::RasterOp_NotSourceAndDestination,
    QPainter::RasterOp_SourceOrDestination,    QPainter::RasterOp_NotSourceAndNotDestination,
    QPainter::RasterOp_SourceAndDestination,   QPainter::RasterOp_NotSourceOrNotDestination,
    QPainter::RasterOp_SourceXorDestination,   QPainter::RasterOp_NotSourceXorDestination,
};

// The mode is the table index, so the order of the entries matters: 4 gives SourceOver and 14 the
// exclusive-or. A value outside the table paints normally.
QPainter::CompositionMode penRop(int mode) {
    return mode >= 0 && mode < int(std::size(kPenRops)) ? kPenRops[mode]
                                                        : QPainter::CompositionMode_SourceOver;
}

// The copy modes that have a raster operation; the brush's modes have none and copy.
constexpr std::pair<std::uint32_t, QPainter::CompositionMode> kCopyRops[] = {
    {cmSrcPaint, QPainter::RasterOp_SourceOrDestination},
    {cmSrcAnd, QPainter::RasterOp_SourceAndDestination},
    {cmSrcInvert, QPainter::RasterOp_SourceXorDestination},
    {cmSrcErase, QPainter::RasterOp_SourceAndNotDestination},
    {cmNotSrcCopy, QPainter::RasterOp_NotSource},
    {cmNotSrcErase, QPainter::RasterOp_NotSourceAndNotDestination},
    {cmMergePaint, QPainter::RasterOp_NotSourceOrDestination},
    {cmDstInvert, QPainter::RasterOp_NotDestination},
    {cmBlackness, QPainter::RasterOp_ClearDestination},
    {cmWhiteness, QPainter::RasterOp_SetDestination},
};

// Plain source copy is not in the table either; like the modes that need a brush, it falls through
// to SourceOver.
QPainter::CompositionMode copyRop(std::uint32_t mode) {
    for (const auto& [code, rop] : kCopyRops)
        if (code == mode)
            return rop;
    return QPainter::CompositionMode_SourceOver;
}

// Qt's brush and pen styles, by the class library's ordinals.
constexpr Qt::BrushStyle kBrushStyles[] = {Qt::SolidPattern, Qt::NoBrush,         Qt::HorPattern,
                                           Qt::VerPattern,   Qt::FDiagPattern,    Qt::BDiagPattern,
                                           Qt::CrossPattern, Qt::DiagCrossPattern};
constexpr Qt::PenStyle kPenStyles[] = {Qt::SolidLine,      Qt::DashLine, Qt::DotLine,  Qt::DashDotLine,
                                       Qt::DashDotDotLine, Qt::NoPen,    Qt::SolidLine};

// The ordinal is checked against the table before it is used as an index; a value outside it gives
// a solid brush.
Qt::BrushStyle qtBrushStyle(BrushStyle s) {
    return s >= 0 && s < int(std::size(kBrushStyles)) ? kBrushStyles[s] : Qt::SolidPattern;
}

Qt::PenStyle qtPenStyle(PenStyle s) {
    return s >= 0 && s < int(std::size(kPenStyles)) ? kPenStyles[s] : Qt::SolidLine;
}

}  // namespace

Canvas::Canvas(QPaintDevice* device) : device_(device) {}

// own_ stays empty here, which is how release() knows to leave a borrowed painter alone.
Canvas::Canvas(QPainter* painter) : device_(painter->device()), painter_(painter) {}

// Destroying own_ ends a painter begun here, so the device has to outlive the canvas. A borrowed
// painter is not touched.
Canvas::~Canvas() = default;

void Canvas::setPen(const Pen& p) {
    pen_ = p;
}

void Canvas::setPenColor(Color c) {
    pen_.color = c;
}

void Canvas::setBrush(const Brush& b) {
    brush_ = b;
    // The background follows only when a later call takes the brush up; until then backColor() and
    // backMode() return the old values.
    brushTaken_ = false;
}

void Canvas::setBrushColor(Color c) {
    brush_.color = c;
    brushTaken_ = false;
}

void Canvas::setFont(const Font& f) {
    font_ = f;
}

void Canvas::setFontColor(Color c) {
    font_.color = c;
}

QPainter& Canvas::painter() {
    if (!painter_) {
        own_ = std::make_unique<QPainter>(device_);
        painter_ = own_.get();
    }
    return *painter_;
}

// Pen, brush, font and pen position are members and survive, but mapping and clip go with the
// painter. The saved backgrounds are dropped because the painter states they pair with are gone: a
// later restore() would otherwise pop a state the new painter never saved.
void Canvas::release() {
    if (own_) {
        own_.reset();
        painter_ = nullptr;
        savedBack_.clear();
    }
}

// Without a device the result is the invalid default QSize, not a size of zero.
QSize Canvas::deviceSize() const {
    return device_ ? QSize(device_->width(), device_->height()) : QSize();
}

// Asking begins the canvas's own painter if there is none yet, since only an active painter has an
// engine to ask.
bool Canvas::rasterOps() {
    QPaintEngine* engine = painter().paintEngine();
    return engine && engine->hasFeature(QPaintEngine::RasterOpModes);
}

QTransform Canvas::transform() {
    return painter().worldTransform();
}

void Canvas::setTransform(const QTransform& t) {
    painter().setWorldTransform(t);
}

void Canvas::save() {
    painter().save();
    // The painter knows nothing of these two members, so they go on a stack that grows and shrinks
    // in step with its own. Pen, brush, font, copy mode and pen position are not saved.
    savedBack_.emplace_back(backColor_, backMode_);
}

void Canvas::restore() {
    // A restore without a matching save does nothing, so states that the owner of a borrowed
    // painter saved are not popped from here.
    if (savedBack_.empty())
        return;
    painter().restore();
    std::tie(backColor_, backMode_) = savedBack_.back();
    savedBack_.pop_back();
}

Rect Canvas::clipRect() {
    QPainter& p = painter();
    // With no clip, the surface's device rectangle is carried back through the inverse mapping, to
    // match the logical coordinates of clipBoundingRect.
    QRectF box = p.hasClipping()
                     ? p.clipBoundingRect()
                     : p.worldTransform().inverted().mapRect(QRectF(QPointF(0, 0), QSizeF(deviceSize())));
    // Rounds outwards to whole units, but lets the 1e-9 absorb floating-point noise: a right edge
    // of 100.0000000001 gives 100, not 101.
    return {int(std::floor(box.left() + 1e-9)), int(std::floor(box.top() + 1e-9)),
            int(std::ceil(box.right() - 1e-9)), int(std::ceil(box.bottom() - 1e-9))};
}

// An empty region and no value differ: the first clips everything away, the second means there is
// no clipping.
std::optional<QRegion> Canvas::deviceClip() {
    QPainter& p = painter();
    if (!p.hasClipping())
        return std::nullopt;
    return p.worldTransform().map(p.clipRegion());
}

void Canvas::setDeviceClip(const std::optional<QRegion>& clip) {
    QPainter& p = painter();
    // Under the identity transform the region is taken as device pixels, so a clip from
    // deviceClip() can be put back after the mapping has changed.
    DeviceScope device(p);
    if (clip)
        p.setClipRegion(*clip);
    else
        p.setClipping(false);
}

void Canvas::intersectClipRect(const Rect& r) {
    QPainter& p = painter();
    DeviceScope device(p);
    // The first rectangle becomes the clip, and later ones can only narrow it.
    p.setClipRect(device.map(r.left, r.top, r.right, r.bottom),
                  p.hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
}

// Works once for each brush set, so a background chosen afterwards lasts. After setBrush with a
// solid brush, setBackMode(TRANSPARENT) takes the brush up first and then changes the mode; a
// following textOut finds the flag set and keeps it transparent.
void Canvas::takeUpBrush() {
    if (brushTaken_)
        return;
    // Text after a solid brush sits on the brush's colour; after any other brush on nothing.
    backColor_ = brush_.color;
    backMode_ = brush_.style == bsSolid ? OPAQUE : TRANSPARENT;
    brushTaken_ = true;
}

QBrush Canvas::qbrush() const {
    return QBrush(toQColor(brush_.color), qtBrushStyle(brush_.style));
}

void Canvas::setRop(QPainter& p, int penMode) {
    p.setCompositionMode(rasterOps() ? penRop(penMode) : QPainter::CompositionMode_SourceOver);
}

void Canvas::setCopyRop(QPainter& p) {
    p.setCompositionMode(rasterOps() ? copyRop(copyMode_) : QPainter::CompositionMode_SourceOver);
}

void Canvas::moveTo(int x, int y) {
    penPos_ = {x, y};
}

namespace {

// The pixels of a one-pixel line from a towards b, b itself left out.
void linePixels(QPoint a, QPoint b, std::vector<QPoint>& out) {
    // Bresenham's algorithm, with dy kept negative so that one error term serves both axes. From
    // (0,0) to (3,1) it starts with err 2 and yields (0,0), (1,0) and (2,1). Equal points yield
    // nothing.
    int dx = std::abs(b.x() - a.x()), dy = -std::abs(b.y() - a.y());
    const int sx = a.x() < b.x() ? 1 : -1, sy = a.y() < b.y() ? 1 : -1;
    int err = dx + dy;
    QPoint p = a;
    while (p != b) {
        out.push_back(p);
        // Both tests use the error from before the step, so a diagonal move can change x and y in
        // the same round.
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            p.rx() += sx;
        }
        if (e2 <= dx) {
            err += dx;
            p.ry() += sy;
        }
    }
}

// A one-pixel polyline: pixels of the pattern's "on" runs in the pen, those of its gaps in the
// background when that is opaque.
void drawThinPolyline(QPainter& p, const std::vector<QPoint>& points, const QColor& pen,
                      const std::vector<int>& pattern, const QColor* gap) {
    std::vector<QPoint> pixels;
    // Each segment leaves out its end and the next one supplies it, so joints are painted once.
    // That matters for modes such as exclusive-or, where a second painting would undo the first.
    for (size_t i = 1; i < points.size(); ++i)
        linePixels(points[i - 1], points[i], pixels);
    QPolygon on, off;
    if (pattern.empty()) {
        on = QPolygon(QList<QPoint>(pixels.begin(), pixels.end()));
    } else {
        // The pattern counts pixels over the whole polyline, so dashes run on round corners. With
        // {3, 3}, pixels 0 to 2 are on, 3 to 5 off, and 6 is on again.
        size_t part = 0;
        int left = pattern[0];
        for (const QPoint& px : pixels) {
            (part % 2 == 0 ? on : off) << px;
            if (--left == 0) {
                part = (part + 1) % pattern.size();
                left = pattern[part];
            }
        }
    }
    p.setBrush(Qt::NoBrush);
    // Width 0 is Qt's cosmetic pen, one device pixel whatever the transform.
    QPen dot(pen, 0);
    p.setPen(dot);
    p.drawPoints(on);
    if (gap && !off.isEmpty()) {
        dot.setColor(*gap);
        p.setPen(dot);
        p.drawPoints(off);
    }
}

}  // namespace

QPen Canvas::qpen(double& deviceWidth) {
    // Reads the painter's current mapping, so this has to run before the caller makes a
    // DeviceScope; after that the scale would be 1.
    const double scale = std::abs(painter().worldTransform().m11());
    // The device width never falls below one pixel, and callers use it to choose between
    // drawThinPolyline and Qt's own stroking.
    deviceWidth = pen_.width <= 0 ? 1 : std::max(1, nearest(pen_.width * scale));
    // A wide pen is solid whatever its style, as the platform makes it.
    const Qt::PenStyle style =
        pen_.width > 1 && pen_.style != psClear ? Qt::SolidLine : qtPenStyle(pen_.style);
    QPen q(toQColor(pen_.color), deviceWidth, style, Qt::FlatCap, Qt::MiterJoin);
    // Qt measures dashes in pen widths, so the scaled lengths are divided by the device width. A
    // dashed pen of width 1 at scale 4 is 4 pixels wide, and its 18-unit dash becomes 18 * 4 / 4 =
    // 18 widths, or 72 pixels. Thin lines take their pattern from dashPattern directly, in
    // unscaled device pixels.
    if (style != Qt::SolidLine && style != Qt::NoPen) {
        QList<qreal> dashes;
        for (int length : dashPattern(pen_.style))
            dashes << length * scale / deviceWidth;
        q.setDashPattern(dashes);
    }
    return q;
}

void Canvas::lineTo(int x, int y) {
    QPainter& p = painter();
    takeUpBrush();
    const QPoint from = penPos_;
    // Set before the early returns, so an invisible pen still moves the position.
    penPos_ = {x, y};
    if (pen_.style == psClear)
        return;
    double width = 1;
    QPen q = qpen(width);
    setRop(p, pen_.mode);
    DeviceScope device(p);
    const QPoint a = device.map(from.x(), from.y()), b = device.map(x, y);
    if (a == b)
        return;
    if (width <= 1) {
        const QColor back = toQColor(backColor_);
        drawThinPolyline(p, {a, b}, q.color(), dashPattern(pen_.style),
                         backMode_ == OPAQUE ? &back : nullptr);
    } else {
        // Through the pixel centres, started a little early and ended a little short, so the start
        // pixel is always in and the end pixel out.
        const QPointF ac = QPointF(a) + QPointF(0.5, 0.5), bc = QPointF(b) + QPointF(0.5, 0.5);
        // The points differ here, so the length divided by is not zero. For a line from x 10 to 20
        // the centres 10.5 and 20.5 move back to 10.25 and 20.25; with flat caps that covers the
        // centre of pixel 10 but not that of pixel 20.
        const QPointF d = bc - ac;
        const QPointF u = d / std::hypot(d.x(), d.y());
        p.setPen(q);
        p.drawLine(ac - u * 0.25, bc - u * 0.25);
    }
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

void Canvas::rectangle(int x1, int y1, int x2, int y2) {
    shape(x1, y1, x2, y2, 0, 0, 0);
}

void Canvas::ellipse(int x1, int y1, int x2, int y2) {
    shape(x1, y1, x2, y2, 1, 0, 0);
}

void Canvas::roundRect(int x1, int y1, int x2, int y2, int cornerWidth, int cornerHeight) {
    shape(x1, y1, x2, y2, 2, cornerWidth, cornerHeight);
}

// The kind is 0 for a rectangle, 1 for an ellipse and 2 for a rounded rectangle; only the last
// uses cw and ch, the full width and height of the corner ellipse.
void Canvas::shape(int x1, int y1, int x2, int y2, int kind, int cw, int ch) {
    QPainter& p = painter();
    takeUpBrush();
    double width = 1;
    QPen q = qpen(width);
    const bool outline = pen_.style != psClear;
    // Without an outline nothing is inset, and the fill reaches the edges of the box.
    const double w = outline ? width : 0;
    setRop(p, pen_.mode);
    // Qt paints the gaps of a hatch in the background colour only in opaque mode, so both are
    // handed over after the brush has been taken up.
    p.setBackgroundMode(backMode_ == OPAQUE ? Qt::OpaqueMode : Qt::TransparentMode);
    p.setBackground(toQColor(backColor_));
    DeviceScope device(p);
    const QRect box = device.map(x1, y1, x2, y2);  // the pixels the shape may cover
    if (box.isEmpty())
        return;
    const double scale = device.scale();
    const QRectF outer(box.left(), box.top(), box.width(), box.height());
    // Qt centres a stroke on its path, so the path lies half a pen width inside the box. With a
    // box from 10 to 20 and a pen of 2, the path runs from 11 to 19, the stroke covers 10 to 20,
    // and a rectangle's fill is left 12 to 18.
    const QRectF stroke = outer.adjusted(w / 2, w / 2, -w / 2, -w / 2);
    const double rx = cw * scale / 2, ry = ch * scale / 2;
    if (kind == 0) {
        // The outline keeps to the box; the brush fills what it leaves, so no pixel is painted twice.
        const QBrush fill = qbrush();
        if (fill.style() != Qt::NoBrush) {
            const QRectF inner = outer.adjusted(w, w, -w, -w);
            if (!inner.isEmpty())
                p.fillRect(inner, fill);
        }
        if (outline) {
            if (width <= 1) {
                const QColor back = toQColor(backColor_);
                // QRect's right and bottom are the last pixels inside, so the ring runs on the
                // box's own border pixels.
                const int l = box.left(), t = box.top(), r = box.right(), b = box.bottom();
                std::vector<QPoint> ring{{l, t}, {r, t}, {r, b}, {l, b}, {l, t}};
                // In a box one pixel wide or high the ring would run out and back over the same
                // pixels. A single line is used instead, ended one pixel further because its end
                // is left out: rows 2 to 4 need a line from 2 to 5.
                if (r == l)
                    ring = {{l, t}, {l, b + 1}};
                else if (b == t)
                    ring = {{l, t}, {r + 1, t}};
                drawThinPolyline(p, ring, q.color(), dashPattern(pen_.style),
                                 backMode_ == OPAQUE ? &back : nullptr);
            } else {
                p.setPen(q);
                p.setBrush(Qt::NoBrush);
                p.drawRect(stroke);
            }
        }
    } else {
        QPainterPath path;
        if (kind == 1)
            path.addEllipse(outline ? stroke : outer);
        else
            path.addRoundedRect(outline ? stroke : outer, rx, ry);
        p.setPen(outline ? q : QPen(Qt::NoPen));
        p.setBrush(qbrush());
        p.drawPath(path);
    }
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

void Canvas::fillRect(const Rect& r) {
    QPainter& p = painter();
    takeUpBrush();
    const QBrush fill = qbrush();
    if (fill.style() == Qt::NoBrush)
        return;
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    p.setBackgroundMode(backMode_ == OPAQUE ? Qt::OpaqueMode : Qt::TransparentMode);
    p.setBackground(toQColor(backColor_));
    DeviceScope device(p);
    const QRect box = device.map(r.left, r.top, r.right, r.bottom);
    // The logical sides are tested as well because the mapping sorts corners: a reversed rectangle
    // paints nothing here, while the shapes accept either corner first.
    if (r.right > r.left && r.bottom > r.top && !box.isEmpty())
        p.fillRect(box, fill);
}

Color Canvas::pixel(int x, int y) {
    QPainter& p = painter();
    // This check is what makes the cast to QImage below valid; other devices give -1, as does a
    // point outside the image.
    if (!device_ || device_->devType() != QInternal::Image)
        return -1;
    const QPointF d = p.worldTransform().map(QPointF(x, y));
    const auto* image = static_cast<const QImage*>(device_);
    const QPoint at(int(std::lround(d.x())), int(std::lround(d.y())));
    if (!image->rect().contains(at))
        return -1;
    return fromQColor(image->pixelColor(at));
}

void Canvas::setPixel(int x, int y, Color c) {
    QPainter& p = painter();
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    DeviceScope device(p);
    // Fills exactly one device pixel, whatever the scale.
    p.fillRect(QRect(device.map(x, y), QSize(1, 1)), toQColor(c));
}

void Canvas::fillTextBack(const QRectF& r) {
    painter().fillRect(r, toQColor(backColor_));
}

void Canvas::textOut(int x, int y, const QString& text) {
    QPainter& p = painter();
    takeUpBrush();
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    p.setFont(font_.toQFont());
    const QFontMetricsF m = p.fontMetrics();
    // This saves the painter's state only, to undo the shift, rotation, pen and background mode;
    // the canvas's saved backgrounds are not involved.
    p.save();
    p.translate(x, y);
    // The escapement is in tenths of a degree counter-clockwise while Qt turns clockwise, hence
    // the sign: 900 becomes -90 and the text runs upwards.
    if (font_.escapement != 0)
        p.rotate(-font_.escapement / 10.0);
    if (backMode_ == OPAQUE)
        fillTextBack(QRectF(0, 0, m.horizontalAdvance(text), m.height()));
    // The back is filled above when asked for: a mode a shape left on the painter must not box the text.
    p.setBackgroundMode(Qt::TransparentMode);
    p.setPen(toQColor(font_.color));
    // Qt places text by its baseline; adding the ascent makes y the top of the cell.
    p.drawText(QPointF(0, m.ascent()), text);
    p.restore();
}

// The size is in logical units and ignores the font's escapement. Fractions round up, with the
// 1e-9 keeping noise from adding a unit.
QSize Canvas::textExtent(const QString& text) {
    QPainter& p = painter();
    p.setFont(font_.toQFont());
    const QFontMetricsF m = p.fontMetrics();
    return QSize(int(std::ceil(m.horizontalAdvance(text) - 1e-9)), int(std::ceil(m.height() - 1e-9)));
}

int Canvas::drawText(Rect& rect, const QString& text, unsigned flags) {
    QPainter& p = painter();
    takeUpBrush();
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    p.setFont(font_.toQFont());
    int qt = 0;
    // Centring wins when both DT_CENTER and DT_RIGHT are given. DT_LEFT and DT_TOP are zero and
    // cannot be tested for, so they are what remains when no other flag applies.
    qt |= (flags & DT_CENTER) ? Qt::AlignHCenter : (flags & DT_RIGHT) ? Qt::AlignRight : Qt::AlignLeft;
    // The platform centres or lowers only single lines.
    if (flags & DT_SINGLELINE)
        qt |= Qt::TextSingleLine | ((flags & DT_VCENTER)  ? Qt::AlignVCenter
                                    : (flags & DT_BOTTOM) ? Qt::AlignBottom
                                                          : Qt::AlignTop);
    else
        qt |= Qt::AlignTop;
    if (flags & DT_WORDBREAK)
        qt |= Qt::TextWordWrap;
    if (flags & DT_EXPANDTABS)
        qt |= Qt::TextExpandTabs;
    // Unless told otherwise, an ampersand marks the next character for underlining and is not
    // itself shown.
    if (!(flags & DT_NOPREFIX))
        qt |= Qt::TextShowMnemonic;
    // Qt cuts text to the box unless told otherwise; the platform only when asked to.
    if (flags & DT_NOCLIP)
        qt |= Qt::TextDontClip;
    const QRectF box(rect.left, rect.top, rect.width(), rect.height());
    const QRectF used = p.boundingRect(box, qt, text);
    // Measuring returns before anything is painted and moves only the right and bottom edges, so
    // the top-left corner stays as the caller set it.
    if (flags & DT_CALCRECT) {
        rect.right = rect.left + int(std::ceil(used.width() - 1e-9));
        rect.bottom = rect.top + int(std::ceil(used.height() - 1e-9));
        return rect.height();
    }
    p.save();
    if (flags & DT_RTLREADING)
        p.setLayoutDirection(Qt::RightToLeft);
    // An escaped font turns the text, and the box with it, about the box's top-left corner.
    QRectF at = box, usedAt = used;
    if (font_.escapement != 0) {
        p.translate(box.topLeft());
        p.rotate(-font_.escapement / 10.0);
        // The painter's origin now lies on the box's corner, so both rectangles move to it;
        // otherwise the offset would count twice. The clip is set after the rotation and so turns
        // with the text.
        at.translate(-box.topLeft());
        usedAt.translate(-box.topLeft());
    }
    if (!(flags & DT_NOCLIP))
        p.setClipRect(at, p.hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
    if (backMode_ == OPAQUE)
        fillTextBack(usedAt);
    p.setPen(toQColor(font_.color));
    p.drawText(at, qt, text);
    p.restore();
    return int(std::ceil(used.height() - 1e-9));
}

void Canvas::extTextOut(int x, int y, unsigned options, const Rect* rect, const QString& text,
                        const std::vector<int>* advances) {
    QPainter& p = painter();
    takeUpBrush();
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    p.setFont(font_.toQFont());
    const QFontMetricsF m = p.fontMetrics();
    p.save();
    // An escaped font turns the text, and its rectangle with it, about the start point.
    QRectF box = rect ? QRectF(rect->left, rect->top, rect->width(), rect->height()) : QRectF();
    if (font_.escapement != 0) {
        p.translate(x, y);
        p.rotate(-font_.escapement / 10.0);
        // The rectangle is made relative to the start point before x and y are zeroed, as the
        // painter's origin has just moved there.
        box.translate(-x, -y);
        x = y = 0;
    }
    if (rect && (options & ETO_CLIPPED))
        p.setClipRect(box, p.hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
    if (rect && (options & ETO_OPAQUE))
        fillTextBack(box);
    p.setPen(toQColor(font_.color));
    // Kept as a double so that fractional font advances add up without rounding at each character.
    double at = x;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QString c = text.mid(i, 1);
        // A list shorter than the text leaves the rest to the font's own widths. Starting at x 5
        // with advances 10 and 12, the characters stand at 5, 15 and 27.
        const double advance =
            advances && size_t(i) < advances->size() ? (*advances)[size_t(i)] : m.horizontalAdvance(c);
        if (backMode_ == OPAQUE)
            fillTextBack(QRectF(at, y, advance, m.height()));
        p.drawText(QPointF(at, y + m.ascent()), c);
        at += advance;
    }
    p.restore();
}

void Canvas::copyRect(const Rect& dest, const QImage& picture, const Rect& src) {
    QPainter& p = painter();
    setCopyRop(p);
    DeviceScope device(p);
    // Corners are sorted by the mapping, so a reversed destination does not mirror the picture. An
    // empty source or destination draws nothing.
    const QRect to = device.map(dest.left, dest.top, dest.right, dest.bottom);
    if (!to.isEmpty() && src.width() > 0 && src.height() > 0)
        p.drawImage(QRectF(to.left(), to.top(), to.width(), to.height()), picture,
                    QRectF(src.left, src.top, src.width(), src.height()));
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

void Canvas::drawTransparent(const Rect& dest, const QImage& picture, const Rect& src, Color transparent) {
    if (src.width() <= 0 || src.height() <= 0)
        return;
    // The colour is removed before stretching, so the comparison sees the picture's own pixels.
    // Drawing is then plain SourceOver whatever the copy mode, which leaves the surface as it was
    // under the cleared pixels.
    const QImage part = withoutColor(picture.copy(src.left, src.top, src.width(), src.height()), transparent);
    QPainter& p = painter();
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    DeviceScope device(p);
    const QRect to = device.map(dest.left, dest.top, dest.right, dest.bottom);
    if (!to.isEmpty())
        p.drawImage(QRectF(to.left(), to.top(), to.width(), to.height()), part);
}

QImage withoutColor(const QImage& picture, Color c) {
    // Converting gives one 32-bit value per pixel, which the cast below relies on, and leaves the
    // caller's picture unchanged.
    QImage image = picture.convertToFormat(QImage::Format_ARGB32);
    // Alpha is masked off on both sides, so a pixel matches by red, green and blue alone.
    const QRgb key = toQColor(c).rgb() & 0xFFFFFF;
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if ((line[x] & 0xFFFFFF) == key)
                line[x] = 0;
    }
    return image;
}

}  // namespace vcl
