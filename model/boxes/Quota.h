// The quota box of a goods item: a quota is an amount given either in a unit of measure or in a
// currency, never in both. The unit part is a unit-of-measure box; the currency box sits beside it, and
// the states of both follow the amount and whichever of the two has been filled.
#pragma once

#include "model/boxes/Units.h"

class TValute;

class TQuote : public TEdIzm {
  public:
    // Field names: amount, unit code, unit name, then the currency's name, code, letter code, rate and
    // coefficient.
    TQuote(const QString& name, TGraphParent* parent, const QStringList& fieldNames);

    void Assign(TGraphParent* source) override;
    // The states first, then the values as every node binds them.
    void BindControls(QObject* form) override;
    void Clear() override;

    // The unit part, then the currency box.
    void LoadValues(int16_t workArea, int16_t descWorkArea, int mode);
    void SaveValues(int16_t workArea);
    // Without an amount nothing can be filled; with one, the unit only while no currency is chosen and
    // the currency only while no unit code is given.
    void UpdateStates();
    void ValueChanged() { UpdateStates(); }

    TValute* Valute;
};
