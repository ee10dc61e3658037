/*
 * Turns two colours and a step count into a table of RGB entries and paints them as vertical
 * bands. A real change empties the table before OnChange is told, and Entry fills it again on the
 * next request, so a listener that repaints at once gets the new colours.
 */
#include "ui/kit/Gradient.h"

#include <QPainter>

void TGradient::SetBeginColor(const QColor& color) {
    if (color == begin_)
        return;
    begin_ = color;
    changed();
}

void TGradient::SetEndColor(const QColor& color) {
    if (color == end_)
        return;
    end_ = color;
    changed();
}

void TGradient::SetSteps(uint8_t steps) {
    if (steps == steps_)
        return;
    steps_ = steps;
    changed();
}

void TGradient::changed() {
    table_.clear();
    if (OnChange)
        OnChange();
}

void TGradient::Rebuild() {
    table_.assign(size_t(steps_), {});
    const int b[3] = {begin_.red(), begin_.green(), begin_.blue()};
    const int e[3] = {end_.red(), end_.green(), end_.blue()};
    // From an end channel of 255 to a begin channel of 0 in 128 steps, entry 0 is 255, entry 1 is
    // 255 - 1 = 254 and entry 127 is 255 - 253 = 2; the begin value is neared, not reached.
    for (int i = 0; i < steps_; ++i)
        for (int c = 0; c < 3; ++c)
            // Truncation toward zero, whichever way the channel runs.
            table_[size_t(i)][size_t(c)] = uint8_t(e[c] - (e[c] - b[c]) * i / steps_);
}

QColor TGradient::Entry(int index) {
    if (index < 0 || index >= steps_)
        throw EInvalidIndex(QStringLiteral("Index out of range"));
    if (table_.empty())
        Rebuild();
    const auto& rgb = table_[size_t(index)];
    return QColor(rgb[0], rgb[1], rgb[2]);
}

void TGradient::Paint(QPainter& painter, const QRect& rect) {
    if (steps_ <= 0)
        return;
    const float step = float(rect.width()) / float(steps_);
    // Each band is one pixel wider than its share, so rounding never leaves a seam between two bands.
    const int bandWidth = int(step + 1);
    for (int i = 0; i < steps_; ++i)
        painter.fillRect(QRect(rect.left() + int(float(i) * step), rect.top(), bandWidth, rect.height()),
                         Entry(i));
}
