/*
 * Draws progress as a row of boxes and limits how often a step of progress repaints it. Most
 * setters store a value and ask for an ordinary update, while SetProgress goes through
 * repaintProgress, which paints at once or leaves the paint to a timer. paintEvent turns progress
 * into a percentage and that into a number of filled boxes. Size and boxes are tied both ways: the
 * box setters resize the widget, and a resize derives the box count and height again.
 */
#include "core/ui/Win95Gauge.h"

#include "platform/rtl/Questions.h"

#include <QFrame>
#include <QGroupBox>
#include <QPainter>
#include <QPixmap>

TWin95Gauge::TWin95Gauge(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("Win95Gauge"));
    // paintEvent fills the whole widget itself, so Qt need not erase it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    resize(100, 30);
    // A hidden widget gets its resize event later, so the boxes are fitted here: (100 - 4) / 12 =
    // 8 boxes, 30 - 3 = 27 high, in place of the field defaults.
    fitBoxes();
    repaintLater_.setSingleShot(true);
    connect(&repaintLater_, &QTimer::timeout, this, qOverload<>(&QWidget::repaint));
}

bool TWin95Gauge::validSize(int value) const {
    if (value >= 4 && value <= 256)
        return true;
    rtl::ask(rtl::DlgKind::Warning, QString(), QStringLiteral("Valid Range 4 ~ 256."), rtl::mbOK);
    return false;
}

void TWin95Gauge::resizeToBoxes() {
    // The inverse of fitBoxes: 15 boxes of 12 give a width of 184, and (184 - 4) / 12 is 15 again.
    resize(boxes_ * boxWidth_ + 4, boxHeight_ + 3);
    fitBoxes();
    update();
}

void TWin95Gauge::SetBoxes(int boxes) {
    boxes_ = std::clamp(boxes, 1, 255);
    resizeToBoxes();
}

void TWin95Gauge::SetBoxWidth(int width) {
    if (width == boxWidth_ || !validSize(width))
        return;
    boxWidth_ = width;
    resizeToBoxes();
}

void TWin95Gauge::SetBoxHeight(int height) {
    if (height == boxHeight_ || !validSize(height))
        return;
    boxHeight_ = height;
    resizeToBoxes();
}

// The boxes follow the size the gauge is given: as many as the width holds, as high as it is.
void TWin95Gauge::fitBoxes() {
    // A box that would not fit whole is dropped, but one always remains. The height limits 7 and
    // 259 less 3 match the 4 to 256 of validSize.
    boxes_ = std::max(1, (width() - 4) / boxWidth_);
    boxHeight_ = std::clamp(height(), 7, 259) - 3;
}

void TWin95Gauge::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    fitBoxes();
}

void TWin95Gauge::SetBoxColor(const QColor& color) {
    boxColor_ = color;
    update();
}

void TWin95Gauge::SetColor(const QColor& color) {
    color_ = color;
    update();
}

void TWin95Gauge::SetParentColor(bool on) {
    parentColor_ = on;
    update();
}

void TWin95Gauge::SetLeftToRight(bool on) {
    leftToRight_ = on;
    update();
}

void TWin95Gauge::SetMinValue(int value) {
    min_ = value;
    update();
}

void TWin95Gauge::SetMaxValue(int value) {
    max_ = value;
    update();
}

void TWin95Gauge::Sweep() {
    // The direction also chooses the side that is filled. From 95 a step goes to 100, not 105, and
    // turns; the next gives 90.
    if (leftToRight_) {
        SetProgress(std::min(progress_ + 10, 100));
        if (progress_ >= 100)
            SetLeftToRight(false);
    } else {
        SetProgress(std::max(progress_ - 10, 0));
        if (progress_ <= 0)
            SetLeftToRight(true);
    }
}

void TWin95Gauge::SetProgress(int value) {
    if (value == progress_ || value < min_ || value > max_)
        return;
    progress_ = value;
    repaintProgress();
    if (OnChange)
        OnChange(this);
}

void TWin95Gauge::repaintProgress() {
    constexpr qint64 interval = 1000 / kGaugeRepaintsPerSecond;
    // The paint already waiting will show the newest progress_, so nothing more is needed.
    if (repaintLater_.isActive())
        return;
    // Before the first paint there is no clock, and the step is painted at once. Otherwise, 20 ms
    // after a paint, the timer gets the remaining 30 of the 50 ms. repaint() does not wait for the
    // event loop, so progress shows during blocking work.
    const qint64 since = painted_.isValid() ? painted_.elapsed() : interval;
    if (since >= interval)
        repaint();
    else
        repaintLater_.start(int(interval - since));
}

int TWin95Gauge::PercentDone() const {
    if (max_ == min_)
        return 0;
    // 64-bit arithmetic keeps the product from overflowing when the range is wide.
    return int((qint64(progress_) - min_) * 100 / (qint64(max_) - min_));
}

int TWin95Gauge::FilledBoxes() const {
    // Rounds down: 8 boxes at 99 percent fill 7. The clamp is needed because SetMinValue and
    // SetMaxValue may leave progress_ outside the range.
    return std::clamp(int(qint64(boxes_) * PercentDone() / 100), 0, boxes_);
}

void TWin95Gauge::paintEvent(QPaintEvent* /*e*/) {
    // Every paint restarts the clock, also one that Qt asked for, so repaintProgress counts from
    // it.
    painted_.start();
    const int w = boxes_ * boxWidth_ + 4;
    const int h = boxHeight_ + 3;
    QColor back = color_;
    QWidget* parent = parentWidget();
    if (parentColor_ && parent &&
        (parent->isWindow() || qobject_cast<QFrame*>(parent) || qobject_cast<QGroupBox*>(parent)))
        back = parent->palette().color(QPalette::Window);

    QPixmap inner(std::max(w - 2, 1), std::max(h - 2, 1));
    inner.fill(back);
    {
        // The enclosing block ends this painter before the pixmap is copied to the widget.
        QPainter p(&inner);
        const QColor fill = isEnabled() ? boxColor_ : QColor(128, 128, 128);
        const int n = FilledBoxes();
        // With 8 boxes and 3 filled, the right-hand direction fills 5 to 7. Each box is drawn a
        // pixel narrower than its pitch, which leaves the gap.
        const int first = leftToRight_ ? 0 : boxes_ - n;
        for (int i = first; i < first + n; ++i)
            p.fillRect(1 + i * boxWidth_, 1, boxWidth_ - 1, boxHeight_ - 1, fill);
    }
    QPainter p(this);
    p.fillRect(rect(), back);
    p.setPen(QColor(128, 128, 128));
    p.drawLine(0, 0, w - 1, 0);
    p.drawLine(0, 0, 0, h - 1);
    p.setPen(Qt::white);
    p.drawLine(w - 1, 0, w - 1, h - 1);
    p.drawLine(0, h - 1, w - 1, h - 1);
    p.drawPixmap(1, 1, inner);
}
