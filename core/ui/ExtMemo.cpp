/*
 * Holds a list of lines and paints them, joined by line breaks, over a filled background. SetLines
 * stores and notifies at once, but its layout and repaint wait while a BeginUpdate is open; nested
 * calls are counted and the last EndUpdate catches up.
 */
#include "core/ui/ExtMemo.h"

#include "core/ui/PaintedText.h"

#include <QPainter>

TExtMemo::TExtMemo(QWidget* parent) : TExtValueControl(parent) {}

void TExtMemo::SetLines(const QStringList& lines) {
    lines_ = lines;
    // Both handlers run on every call, even for equal lines, and before the layout.
    if (OnHaveChanged)
        OnHaveChanged(this);
    if (OnChange)
        OnChange(this);
    if (updating_ == 0)
        relayout();
}

void TExtMemo::EndUpdate() {
    // An EndUpdate without a BeginUpdate does nothing, so the count never drops below zero.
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

void TExtMemo::SetWordWrap(bool on) {
    wordWrap_ = on;
    update();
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
    // Three lines at a spacing of 15 give 3 x 15 + 4 = 49; an empty list counts as one line.
    return {width + 6, fm.lineSpacing() * int(std::max<qsizetype>(lines_.size(), 1)) + 4};
}

void TExtMemo::paintEvent(QPaintEvent* /*event*/) {
    QPainter p(this);
    const QColor back =
        parentColor_ && parentWidget() ? parentWidget()->palette().color(QPalette::Window) : Color();
    p.fillRect(rect(), back);
    // Enabled or not, the lines keep the window-text colour; an ampersand is just a character here.
    p.setPen(palette().color(QPalette::Active, QPalette::WindowText));
    const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextExpandTabs | (wordWrap_ ? Qt::TextWordWrap : 0);
    p.drawText(rect(), flags, PaintedLines(lines_.join(u'\n')));
}
