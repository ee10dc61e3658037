// A firm's customs registration number: the reference-bound registration code with its name, and the
// accreditation certificate, all three stored in fields derived from one stem. The firm box that owns
// it hears of every change it reports.
#pragma once

#include "model/tree/SpravValue.h"
#include "model/tree/Value.h"

// Marks the firm boxes of the document models, which own a registration number under the node name
// "RTN" and take its changes through their own ChildChanged.
class TFirmBoxNode {
  public:
    virtual ~TFirmBoxNode() = default;
};

class TRegTamNo : public TSpravValue {
  public:
    // The code in stem + "4T", the name in stem + "4TN", the certificate in stem + "4U" (each cut to 11
    // characters); an empty stem stores none of them.
    TRegTamNo(const QString& name, TGraphParent* parent, const QString& stem);

    // From any reference-bound value its code and name; from another registration number the
    // certificate too.
    void Assign(TGraphParent* source) override;
    // The pair's own rule, then the owning firm box hears of the change.
    void ChildChanged(TGraphParent* changed) override;
    TGraphMain* FindValue(const QString& key, int kind) override;

    void LoadValues(int16_t workArea, int16_t descWorkArea, int mode);
    void SaveValues(int16_t workArea);
    void ClearValues();

    TValue* AkkredSv() const { return akkredSv_; }

  private:
    TValue* akkredSv_;
};
