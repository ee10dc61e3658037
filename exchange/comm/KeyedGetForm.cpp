/*
 * Gives HandleKey the first chance at a key pressed without modifiers, and passes to TGetForm only
 * what it refuses.
 */
#include "exchange/comm/KeyedGetForm.h"

#include <QKeyEvent>

bool TKeyedGetForm::offer(const QKeyEvent* key) {
    // The keypad flag tells where a key sits and is no shift key, so it is masked out.
    return (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier && HandleKey(key->key());
}

void TKeyedGetForm::HandleNavigationKey(QKeyEvent* key, bool& handled) {
    handled = offer(key);
    if (!handled)
        TGetForm::HandleNavigationKey(key, handled);
}

void TKeyedGetForm::keyPressEvent(QKeyEvent* event) {
    if (!offer(event))
        TGetForm::keyPressEvent(event);
}
