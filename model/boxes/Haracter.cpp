/*
 * Loads the value the plain way and only then raises the flag, so it ends up set whatever text
 * arrived.
 */
#include "model/boxes/Haracter.h"

THaracter::THaracter(const QString& name, TGraphParent* parent, const QStringList& fieldNames)
    : TValue(name, parent, fieldNames) {}

void THaracter::LoadValue(int16_t workArea, int16_t descWorkArea, int mode, const QString& defaultText) {
    TValue::LoadValue(workArea, descWorkArea, mode, defaultText);
    HaracterFlag = true;
}
