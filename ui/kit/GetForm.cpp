#include "ui/kit/GetForm.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>

namespace {

const char* const kGreyed = "talvGreyed";
const char* const kSavedPalette = "talvSavedPalette";
const QColor kGreyedColour(0xC0, 0xC0, 0xC0);

// The controls on which Enter and the arrows move on. Memo boxes are not among them.
bool navigates(const QObject* o) {
    if (const auto* combo = qobject_cast<const QComboBox*>(o))
        return !combo->view()->isVisible();  // an open list keeps its arrows
    return qobject_cast<const QLineEdit*>(o) || qobject_cast<const QAbstractButton*>(o) ||
           qobject_cast<const QAbstractSpinBox*>(o);
}

}  // namespace

TGetForm::TGetForm(QWidget* parent) : THelpBtnForm(parent) {}

void TGetForm::showEvent(QShowEvent* event) {
    PrepareForm();
    watchControls();
    THelpBtnForm::showEvent(event);
}

void TGetForm::watchControls() {
    for (QWidget* w : findChildren<QWidget*>())
        if (navigates(w) || qobject_cast<QComboBox*>(w))
            w->installEventFilter(this);
}

bool TGetForm::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && navigates(watched)) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
        const int k = key->key();
        if (mods == Qt::NoModifier && (k == Qt::Key_Return || k == Qt::Key_Enter || k == Qt::Key_Down ||
                                       k == Qt::Key_Up)) {
            if (OnBeforeMove)
                OnBeforeMove(this);
            MoveFocus(k != Qt::Key_Up);
            return true;
        }
    }
    return THelpBtnForm::eventFilter(watched, event);
}

bool TGetForm::stopsHere(QWidget* w) const {
    return w->window() == this && w->isEnabled() && w->isVisibleTo(this) && !w->focusProxy() &&
           (w->focusPolicy() & Qt::TabFocus) && !IsGreyed(w);
}

bool TGetForm::MoveFocus(bool forward) {
    QWidget* start = focusWidget() ? focusWidget() : this;
    for (QWidget* w = forward ? start->nextInFocusChain() : start->previousInFocusChain(); w && w != start;
         w = forward ? w->nextInFocusChain() : w->previousInFocusChain()) {
        if (stopsHere(w)) {
            w->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
    }
    return false;
}

bool TGetForm::IsGreyed(const QWidget* control) {
    return control && control->property(kGreyed).toBool();
}

void TGetForm::DisableControl(QWidget* control) {
    if (!control || IsGreyed(control))
        return;
    control->setProperty(kSavedPalette, control->palette());
    QPalette p = control->palette();
    p.setColor(QPalette::Base, kGreyedColour);
    p.setColor(QPalette::Button, kGreyedColour);
    p.setColor(QPalette::Window, kGreyedColour);
    control->setPalette(p);
    control->setAutoFillBackground(true);
    control->setProperty(kGreyed, true);
    if (control->hasFocus() || focusWidget() == control)
        MoveFocus(true);
}

void TGetForm::EnableControl(QWidget* control) {
    if (!control || !IsGreyed(control))
        return;
    control->setPalette(control->property(kSavedPalette).value<QPalette>());
    control->setProperty(kGreyed, false);
    control->setProperty(kSavedPalette, QVariant());
}
