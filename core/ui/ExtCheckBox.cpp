/*
 * Lets QCheckBox handle each hover event first, then calls the matching callback if set.
 */
#include "core/ui/ExtCheckBox.h"

void TExtCheckBox::enterEvent(QEnterEvent* e) {
    QCheckBox::enterEvent(e);
    if (isEnabled() && OnMouseEnter)
        OnMouseEnter(this);
}

void TExtCheckBox::leaveEvent(QEvent* e) {
    QCheckBox::leaveEvent(e);
    if (isEnabled() && OnMouseLeave)
        OnMouseLeave(this);
}
