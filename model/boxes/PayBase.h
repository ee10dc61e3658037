// The base of a payment rate: a value (the base amount or quantity) with a currency box for the base's
// currency, of which only the code is stored. Loading, saving, clearing, copying and finding take the
// currency along.
#pragma once

#include "model/documents/Valute.h"
#include "model/tree/Value.h"

#include <QStringList>

class TPayBase : public TValue {
  public:
    // Field names: [0] the value, [1] not bound, [2] the currency code.
    TPayBase(const QString& name, TGraphParent* parent, const QStringList& fieldNames);

    void Assign(TGraphParent* source) override;
    void SaveToArchive(int16_t workArea) override;
    void Clear() override;
    TGraphMain* FindValue(const QString& key, int kind) override;
    void LoadValue(int16_t workArea, int16_t descWorkArea, int mode, const QString& defaultText) override;

    TValute* BaseValute() const { return baseValute_; }

  private:
    TValute* baseValute_;
};
