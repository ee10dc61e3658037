/*
 * Draws a triangular push button pointing in one of four directions and calls OnClick when the
 * left button is pressed and released on it. The setters request a repaint only on a real change.
 * The mouse handlers keep pressed_, from which DrawEdges picks the colours that make the triangle
 * look raised or sunken.
 */
#include "core/ui/ArrowButton.h"

#include <QMouseEvent>
#include <QPainter>

TArrowButton::TArrowButton(QWidget* parent) : QWidget(parent) {
    resize(33, 33);
}

void TArrowButton::SetDirection(TButtonDirection direction) {
    if (direction == direction_)
        return;
    direction_ = direction;
    update();
}

void TArrowButton::SetButtonColor(const QColor& color) {
    if (color == buttonColor_)
        return;
    buttonColor_ = color;
    update();
}

QPolygon TArrowButton::OuterTriangle() const {
    const int w = width(), h = height();
    switch (direction_) {
        case arwUP:
            return QPolygon({{w / 2, 3}, {w - 3, h - 3}, {3, h - 3}});
        case arwRIGHT:
            return QPolygon({{3, 3}, {w - 3, h / 2}, {3, h - 3}});
        case arwDOWN:
            return QPolygon({{w - 3, 3}, {w / 2, h - 3}, {3, 3}});
        case arwLEFT:
            break;
    }
    // The left arrow is built after the switch, so the function returns a polygon for every value.
    return QPolygon({{w - 3, 3}, {w - 3, h - 3}, {3, h / 2}});
}

QPolygon TArrowButton::InnerTriangle() const {
    const int w = width(), h = height();
    switch (direction_) {
        case arwUP:
            // DrawEdges relies on the order of the points: the side from the first to the last is
            // the one drawn light. At 33 by 33 these are (16,6), (26,28) and (6,28).
            return QPolygon({{w / 2, 6}, {w - 7, h - 5}, {6, h - 5}});
        case arwRIGHT:
            return QPolygon({{5, 6}, {w - 6, h / 2}, {5, h - 6}});
        case arwDOWN:
            return QPolygon({{w - 6, 5}, {w / 2, h - 6}, {5, 5}});
        case arwLEFT:
            break;
    }
    return QPolygon({{w - 5, 6}, {w - 5, h - 5}, {6, h / 2}});
}

void TArrowButton::paintEvent(QPaintEvent* /*e*/) {
    QPainter p(this);
    p.setPen(QPen(Qt::black, 2));
    p.setBrush(Qt::NoBrush);
    p.drawPolygon(OuterTriangle());
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(buttonColor_);
    p.drawPolygon(InnerTriangle());
    // Has to come last, since it paints over the black outline just drawn.
    DrawEdges(p);
}

void TArrowButton::DrawEdges(QPainter& p) {
    const QPolygon t = InnerTriangle();
    // While pressed, two sides take the fill colour and vanish and the third turns black;
    // released, those two are black and the third white.
    const QColor edge = pressed_ ? buttonColor_ : QColor(Qt::black);
    p.setPen(QPen(edge, 1));
    p.drawLine(t[0], t[1]);
    p.drawLine(t[1], t[2]);
    p.setPen(QPen(pressed_ ? QColor(Qt::black) : QColor(Qt::white), 1));
    p.drawLine(t[0], t[2]);
}

void TArrowButton::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton)
        return;
    pressed_ = true;
    repaint();
}

void TArrowButton::mouseReleaseEvent(QMouseEvent* e) {
    // A release counts only after a press that began here.
    if (e->button() != Qt::LeftButton || !pressed_)
        return;
    pressed_ = false;
    // Repainted at once, so the button already looks released while the handler runs.
    repaint();
    // Let go away from the button is no click, as with any push button.
    if (rect().contains(e->position().toPoint()) && OnClick)
        OnClick(this);
}
