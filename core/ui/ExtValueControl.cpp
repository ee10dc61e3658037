/*
 * Passes the enabled and visible states on to the companion button while one exists, and repaints
 * after a colour change.
 */
#include "core/ui/ExtValueControl.h"

void TExtValueControl::SetEnabled(bool on) {
    setEnabled(on);
    if (addButton_)
        addButton_->setEnabled(on);
    update();
}

void TExtValueControl::SetVisible(bool on) {
    setVisible(on);
    if (addButton_)
        addButton_->setVisible(on);
}

void TExtValueControl::SetColor(const QColor& color) {
    color_ = color;
    update();
}
