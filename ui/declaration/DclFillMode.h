// The fill mode of the cargo declaration (kind 0): chosen in the regime book, it sets the direction and
// regime of box 1, the procedure of box 37 of the main sheet and the goods items, and the defaults of
// boxes 20 and 24 that the mode implies; and the box 24 and box 20 commands that depend on the mode.
#pragma once

#include <QString>

class QObject;
class TFormDclView;

// What the regime book gave for the chosen line: the first two characters of Info are the mode number,
// a third "a" marks the special processing variant.
struct TFillModeChoice {
    QString Info, Imex, Rej1, Rej2, Rej3, G13;
};

// The regime book "Выбор таможенного режима" on CUSTREJ.DBF; on OK the choice is applied.
void ChooseFillModeGtd(TFormDclView& form, QObject* sender);
// Applies a chosen line: box 1, box 37, the mode's own rules, the mode itself, the tariff on a new
// direction and the domestic party's default country.
void ApplyFillModeGtd(TFormDclView& form, const TFillModeChoice& choice);

void InstallFillModeHandlers(TFormDclView& form);
