// Box 24 of the cargo declaration, the nature of the deal: a plain value with a flag of its own that
// every load sets again. The delivery-terms box reads the value when it works out the kind of deal.
#pragma once

#include "model/tree/Value.h"

class THaracter : public TValue {
  public:
    THaracter(const QString& name, TGraphParent* parent, const QStringList& fieldNames);

    void LoadValue(int16_t workArea, int16_t descWorkArea, int mode, const QString& defaultText) override;

    // Set from creation on and again after every load; nothing here clears it.
    bool HaracterFlag = true;
};
