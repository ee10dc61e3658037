#include "core/ui/ExtMemo.h"

#include <QPainter>

TExtMemo::TExtMemo(QWidget* parent) : TExtValueControl(parent) {}

void TExtMemo::SetLines(const QStringList& lines) {
    lines_ = lines;
    if (OnHaveChanged)
        OnHaveChanged(this);
    if (OnChange)
        OnChange(this);
    if (updating_ == 0)
        relayout();
}

void TExtMemo::EndUpdate() {
    if (updating_ > 0 && --updating_ == 0)
        relayout();
}

void TExtMemo::relayout() {
    updateGeometry();
    update();
}

void TExtMemo::SetColor(const QColor& color) {
    TExtValueControl::SetColor(color);
    parentColor_ = false;
}

void TExtMemo::SetParentColor(bool on) {
    parentColor_ = on;
    update();
}

QSize TExtMemo::sizeHint() const {
    const QFontMetrics fm(font());
    int width = fm.averageCharWidth() * 10;
    for (const QString& line : lines_)
        width = std::max(width, fm.horizontalAdvance(line));
    return {width + 6, fm.lineSpacing() * int(std::max<qsizetype>(lines_.size(), 1)) + 4};
}

void TExtMemo::paintEvent(QPaintEvent* /*event*/) {
    QPainter p(this);
    const QColor back =
        parentColor_ && parentWidget() ? parentWidget()->palette().color(QPalette::Window) : Color();
    p.fillRect(rect(), back);
    p.setPen(palette().color(QPalette::Mid));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    p.setPen(palette().color(QPalette::WindowText));
    const QFontMetrics fm(font());
    int y = 2 + fm.ascent();
    for (const QString& line : lines_) {
        p.drawText(3, y, line);
        y += fm.lineSpacing();
    }
}
