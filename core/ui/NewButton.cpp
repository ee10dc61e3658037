/*
 * Keeps three flags from the mouse events and paints the whole button from them. hot_ means the
 * mouse is over it, pressed_ that it is held down, and pressedLook_ that it is held with the mouse
 * still over it, so dragging off drops the sunken look but not the press. Outlines, LedOrigin,
 * LedColor and CaptionColor work out the look from these flags, and paintEvent draws what they
 * return.
 */
#include "core/ui/NewButton.h"

#include <QMouseEvent>
#include <QPainter>

TNewButton::TNewButton(QWidget* parent) : QPushButton(QStringLiteral("Button"), parent) {
    resize(100, 25);
    // Qt no longer clears the background, so paintEvent has to fill the whole rectangle itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
}

void TNewButton::setColor(QColor& field, const QColor& c) {
    if (field == c)
        return;
    field = c;
    update();
}

void TNewButton::setSize(int& field, int value) {
    if (field == value)
        return;
    field = value;
    update();
}

// There are three outlines in each state. Unlit, all take the face colour and vanish; pressed,
// just the one shifted by a pixel shows; raised, the border is drawn over a shadow one pixel down
// and right.
QList<TNewButton::Outline> TNewButton::Outlines() const {
    const int w = width(), h = height();
    const QColor face = palette().color(QPalette::Button);
    if (!lit())
        return {{0, 0, w - 1, h - 1, face}, {1, 1, w, h, face}, {2, 2, w - 1, h - 1, face}};
    if (pressed_)
        return {{0, 0, w - 1, h - 1, face}, {1, 1, w, h, borderColor_}, {2, 2, w - 1, h - 1, face}};
    return {{1, 1, w, h, shadowColor_}, {0, 0, w - 1, h - 1, borderColor_}, {1, 1, w - 2, h - 2, face}};
}

// With height 25 and position 10 the flat lamp sits at (10, 9). Raised it moves to (9, 8), and
// pressing brings it back to (10, 9).
QPoint TNewButton::LedOrigin() const {
    const int shift = pressedLook_ ? 1 : 0;
    const int lift = lit() ? 1 : 0;
    return {ledPosition_ + shift - lift, (height() - 7) / 2 + shift - lift};
}

QColor TNewButton::LedColor() const {
    if (pressed_)
        return ledDownColor_;
    return lit() ? ledOnColor_ : ledOffColor_;
}

QColor TNewButton::CaptionColor() const {
    // The Active group is named so that the caption keeps its colour when the window is inactive.
    return isEnabled() ? palette().color(QPalette::Active, QPalette::ButtonText) : QColor(128, 128, 128);
}

void TNewButton::paintEvent(QPaintEvent* /*e*/) {
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Button));
    p.setBrush(Qt::NoBrush);
    for (const Outline& o : Outlines()) {
        p.setPen(QPen(o.color, 1));
        // The old rectangles left out their right and bottom edges; the painter's include them.
        p.drawRoundedRect(QRect(o.left, o.top, o.right - o.left - 1, o.bottom - o.top - 1), roundSize_ / 2.0,
                          roundSize_ / 2.0);
    }
    const QPoint led = LedOrigin();
    const QColor shadow = palette().color(QPalette::Dark);
    const QColor light = palette().color(QPalette::Light);
    const QColor lamp = LedColor();
    for (int row = 0; row < 7; ++row) {
        for (int col = 0; col < 7; ++col) {
            const char c = kLed[row][col];
            if (c == '.')
                continue;
            p.fillRect(led.x() + col, led.y() + row, 1, 1, c == 'S' ? shadow : c == 'H' ? light : lamp);
        }
    }
    // The caption moves with the lamp: one pixel up and left while raised, back when flat or
    // pressed.
    const int o = lit() && !pressed_ ? 0 : 1;
    const QFontMetrics fm(font());
    const QSize text = fm.size(Qt::TextShowMnemonic, this->text());
    p.setPen(CaptionColor());
    p.drawText(QRect((width() - text.width()) / 2 + space_ + o, (height() - text.height()) / 2 + o, text.width(),
                     text.height()),
               Qt::TextShowMnemonic, this->text());
}

void TNewButton::enterEvent(QEnterEvent* e) {
    QPushButton::enterEvent(e);
    if (!isEnabled())
        return;
    hot_ = true;
    // Coming back with the button still held restores the sunken look.
    pressedLook_ = pressed_;
    repaint();
    if (OnMouseEnter)
        OnMouseEnter(this);
}

void TNewButton::leaveEvent(QEvent* e) {
    QPushButton::leaveEvent(e);
    if (!isEnabled())
        return;
    hot_ = false;
    pressedLook_ = false;
    repaint();
    if (OnMouseLeave)
        OnMouseLeave(this);
}

void TNewButton::mouseMoveEvent(QMouseEvent* e) {
    QPushButton::mouseMoveEvent(e);
    // A button enabled while the mouse was already over it ignored the enter event, so the first
    // move lights it. The rectangle test is needed because moves keep arriving from outside during
    // a drag.
    if (isEnabled() && !hot_ && rect().contains(e->position().toPoint())) {
        hot_ = true;
        repaint();
    }
}

void TNewButton::mousePressEvent(QMouseEvent* e) {
    pressed_ = false;
    if (!isEnabled())
        return;
    QPushButton::mousePressEvent(e);
    hot_ = pressed_ = pressedLook_ = true;
    repaint();
}

void TNewButton::mouseReleaseEvent(QMouseEvent* e) {
    // Cleared and painted before the base handler, which emits clicked: a slot that runs long then
    // finds the button already drawn as released.
    pressed_ = pressedLook_ = false;
    repaint();
    QPushButton::mouseReleaseEvent(e);
}

// A button disabled under the mouse goes dark at once rather than at the next move.
void TNewButton::changeEvent(QEvent* e) {
    if (e->type() == QEvent::EnabledChange && !isEnabled()) {
        // leaveEvent ignores a disabled button, so flags left set here would still be set when it
        // is enabled again.
        hot_ = pressed_ = pressedLook_ = false;
        update();
    }
    QPushButton::changeEvent(e);
}
