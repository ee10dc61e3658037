/*
 * Puts an event filter on a form and hands the form's events to the virtual HandleMessage. hook
 * and unhook do nothing when already in the wanted state, so Hooked and Unhooked run once per real
 * change.
 */
#include "ui/kit/oxBaseSubClass.h"

#include <QEvent>

namespace {
QWidget* formOf(QObject* owner) {
    auto* w = qobject_cast<QWidget*>(owner);
    if (!w || !w->isWindow())
        throw ENotOwnerError(QStringLiteral("A Form MUST be the owner"));
    return w;
}
}  // namespace

ToxBaseSubClass::ToxBaseSubClass(QObject* owner) : QObject(formOf(owner)), form_(static_cast<QWidget*>(owner)) {}

ToxBaseSubClass::~ToxBaseSubClass() {
    if (enabled_ && form_)
        form_->removeEventFilter(this);
}

void ToxBaseSubClass::hook() {
    if (enabled_ || !form_)
        return;
    form_->installEventFilter(this);
    // Set before Hooked, so an override that asks Enabled() already sees the hook as on.
    enabled_ = true;
    Hooked();
}

void ToxBaseSubClass::unhook() {
    if (!enabled_)
        return;
    if (form_)
        form_->removeEventFilter(this);
    enabled_ = false;
    Unhooked();
}

void ToxBaseSubClass::SetEnabled(bool on) {
    if (on)
        hook();
    else
        unhook();
    RefreshFrame();
}

void ToxBaseSubClass::Reattach() {
    // unhook clears enabled_, so the state is taken first; a hook that was off stays off.
    const bool was = enabled_;
    unhook();
    if (was)
        hook();
}

bool ToxBaseSubClass::HandleMessage(QEvent*) {
    return false;
}

bool ToxBaseSubClass::eventFilter(QObject* watched, QEvent* event) {
    if (enabled_ && watched == form_)
        return HandleMessage(event);
    return false;
}
