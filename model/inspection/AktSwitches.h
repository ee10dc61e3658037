// The two switch values of the inspection act: a one-character code shown by checking one radio button
// of the bound window. The subject of the inspection ("TD_SUBJ": blank for goods, "1" for vehicles)
// checks "dbe" + field or "dbe_" + field; the method the actual weight was found by ("SPOSOB", "1" to
// "4") checks RadioButton11 to RadioButton14.
#pragma once

#include "model/tree/Value.h"

class TMultiSwitchValue : public TValue {
  public:
    using TValue::TValue;

    // A blank or empty text checks "dbe" + field, any other "dbe_" + field; nothing without the button.
    void BindControls(QObject* form) override;
    // As a value; then, for kinds 0, 3 and 5, "_" + field finds it too (the second button's name).
    TGraphMain* FindValue(const QString& key, int kind) override;
};

class T4MultiSwitchValue : public TValue {
  public:
    using TValue::TValue;

    // "1", "2", "3" check RadioButton11 to 13; anything else RadioButton14.
    void BindControls(QObject* form) override;
};
