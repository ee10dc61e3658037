/*
 * Turns mouse events into a move or resize of the label. With no button held, mouseMoveEvent picks
 * a cursor by the strip under the mouse; mousePressEvent reads that cursor back to choose the
 * operation, records the starting rectangle and shows the rubber band. Further moves change only
 * target_ and the band, and mouseReleaseEvent applies target_ to the label once. Enter and leave
 * events drive the hover shadow and their callbacks while the label is enabled.
 */
#include "core/ui/ExtRxLabel.h"

#include <QMouseEvent>
#include <QPainter>
#include <QRubberBand>
#include <QStyle>

TExtRxLabel::TExtRxLabel(QWidget* parent) : QLabel(parent) {
    // Without tracking, move events come only while a button is down, and the resize cursors that
    // a press depends on would not be set.
    setMouseTracking(true);
}

void TExtRxLabel::SetShadowSize(int size) {
    if (size == shadowSize_)
        return;
    shadowSize_ = size;
    update();
}

void TExtRxLabel::paintEvent(QPaintEvent* e) {
    // The shifted copy goes first so that the normal text is painted over it.
    if (shadowSize_ > 0) {
        QPainter p(this);
        style()->drawItemText(&p, contentsRect().translated(shadowSize_, shadowSize_), int(alignment()),
                              palette(), isEnabled(), text(), QPalette::Light);
    }
    QLabel::paintEvent(e);
}

// The smallest size a resize may leave: one blank of the label's font.
QSize TExtRxLabel::blank() const {
    const QFontMetrics fm(font());
    return {fm.horizontalAdvance(u' '), fm.height()};
}

// The cursor set here decides what a press does. With a width of 100 and a MouseZone of 4, x from
// 96 on is the right strip.
void TExtRxLabel::chooseCursor(QPoint at) {
    const bool right = at.x() >= width() - MouseZone;
    const bool bottom = at.y() >= height() - MouseZone;
    if (right && ResizeX)
        setCursor(Qt::SizeHorCursor);
    if (bottom && ResizeY)
        setCursor(right && ResizeX ? Qt::SizeFDiagCursor : Qt::SizeVerCursor);
    if (!right && !bottom)
        unsetCursor();
}

void TExtRxLabel::mouseMoveEvent(QMouseEvent* e) {
    QLabel::mouseMoveEvent(e);
    if (!active())
        return;
    if (operation_ == Operation::None) {
        chooseCursor(e->position().toPoint());
        return;
    }
    const QPoint delta = mapToParent(e->position().toPoint()) - start_;
    if (operation_ == Operation::Move) {
        const QPoint to = startRect_.topLeft() + delta;
        // A step past the parent's left or top edge is ignored whole, so target_ keeps its last
        // accepted place.
        if (to.x() < 0 || to.y() < 0)
            return;
        target_.moveTopLeft(to);
        if (band_)
            band_->setGeometry(target_);
        if (OnDragging)
            OnDragging(this);
        return;
    }
    const QSize least = blank();
    QSize size = target_.size();
    // ResizeBoth passes through both blocks. If either measure falls below the blank, the return
    // comes before target_ is touched, so neither changes.
    if (operation_ != Operation::ResizeHeight) {
        const int w = startRect_.width() + delta.x();
        if (w < least.width())
            return;
        size.setWidth(w);
    }
    if (operation_ != Operation::ResizeWidth) {
        const int h = startRect_.height() + delta.y();
        if (h < least.height())
            return;
        size.setHeight(h);
    }
    target_.setSize(size);
    if (band_)
        band_->setGeometry(target_);
    if (OnResizing)
        OnResizing(this);
}

void TExtRxLabel::mousePressEvent(QMouseEvent* e) {
    QLabel::mousePressEvent(e);
    if (!active() || e->button() != Qt::LeftButton || !parentWidget())
        return;
    // Without WA_SetCursor, cursor() gives the cursor inherited from the parent, which could be
    // mistaken for a resize shape.
    const Qt::CursorShape shape = testAttribute(Qt::WA_SetCursor) ? cursor().shape() : Qt::ArrowCursor;
    switch (shape) {
        case Qt::SizeHorCursor:
            operation_ = Operation::ResizeWidth;
            break;
        case Qt::SizeFDiagCursor:
            operation_ = Operation::ResizeBoth;
            break;
        case Qt::SizeVerCursor:
            operation_ = Operation::ResizeHeight;
            break;
        default:
            if (!AllowDrag)
                return;
            operation_ = Operation::Move;
    }
    start_ = mapToParent(e->position().toPoint());
    startRect_ = target_ = geometry();
    band_ = new QRubberBand(QRubberBand::Rectangle, parentWidget());
    band_->setGeometry(target_);
    band_->show();
}

void TExtRxLabel::mouseReleaseEvent(QMouseEvent* e) {
    QLabel::mouseReleaseEvent(e);
    if (operation_ == Operation::None || e->button() != Qt::LeftButton)
        return;
    // Cleared before the callbacks run, so that CurrentOperation already answers None in them.
    const Operation done = std::exchange(operation_, Operation::None);
    delete band_;
    if (done == Operation::Move) {
        if (target_.topLeft() != startRect_.topLeft()) {
            move(target_.topLeft());
            if (OnPositionChanged)
                OnPositionChanged(this);
        }
    } else if (target_.size() != startRect_.size()) {
        resize(target_.size());
        if (OnSizeChanged)
            OnSizeChanged(this);
    }
}

void TExtRxLabel::enterEvent(QEnterEvent* e) {
    QLabel::enterEvent(e);
    if (!isEnabled())
        return;
    if (PopUp)
        SetShadowSize(1);
    if (OnMouseEnter)
        OnMouseEnter(this);
}

void TExtRxLabel::leaveEvent(QEvent* e) {
    QLabel::leaveEvent(e);
    if (!isEnabled())
        return;
    if (PopUp)
        SetShadowSize(0);
    if (OnMouseLeave)
        OnMouseLeave(this);
    // A running drag keeps its cursor even when the mouse leaves the label.
    if (operation_ == Operation::None)
        unsetCursor();
}
