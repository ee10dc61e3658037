/*
 * Draws the page through the base renderer, toggles the selection marks over it, and hands pointer
 * and key events to callbacks set by the owner. The marks share one image with the page and are in
 * XOR, so calls of DrawMarks work in pairs: a full drawing leaves the marks on, the next call
 * takes them off, and a change to the list belongs between two calls.
 */
#include "framework/render/page/Umprint.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace qor {

TMarkPrinter::TMarkPrinter(QWidget* Owner) : TPPUPrinter(Owner) {
    setMouseTracking(true);
}

void TMarkPrinter::Preview() {
    // Going on while busy would toggle the marks once more and so take them off.
    if (Busy())
        return;
    TPPUPrinter::Preview();
    DrawMarks();
}

void TMarkPrinter::Refresh() {
    TPPUPrinter::Refresh();
}

void TMarkPrinter::DrawMarks() {
    EnsurePage();
    marks_.Draw(Canvas(), HDots, VDots, width(), height());
    update();
}

void TMarkPrinter::mousePressEvent(QMouseEvent* event) {
    if (OnMouseDown)
        OnMouseDown(event->button(), event->modifiers(), event->position().toPoint().x(),
                    event->position().toPoint().y());
}

void TMarkPrinter::mouseMoveEvent(QMouseEvent* event) {
    if (OnMouseMove)
        OnMouseMove(event->buttons(), event->modifiers(), event->position().toPoint().x(),
                    event->position().toPoint().y());
}

void TMarkPrinter::mouseReleaseEvent(QMouseEvent* event) {
    if (OnMouseUp)
        OnMouseUp(event->button(), event->modifiers(), event->position().toPoint().x(),
                  event->position().toPoint().y());
}

void TMarkPrinter::keyPressEvent(QKeyEvent* event) {
    int key = event->key();
    // The handler works on a copy of the key; any value but 0 afterwards sends the event on to the
    // base class.
    if (OnKeyDown)
        OnKeyDown(key, event->modifiers());
    if (key == 0)
        event->accept();
    else
        TPPUPrinter::keyPressEvent(event);
}

void TMarkPrinter::keyReleaseEvent(QKeyEvent* event) {
    int key = event->key();
    if (OnKeyUp && !event->isAutoRepeat())
        OnKeyUp(key, event->modifiers());
    if (key == 0)
        event->accept();
    else
        TPPUPrinter::keyReleaseEvent(event);
}

}  // namespace qor
