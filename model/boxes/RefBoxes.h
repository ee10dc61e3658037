// The plain boxes of the reference family: the pages of the declaration, the preferences of a goods item
// (one letter per payment, with the tests that say whether a payment is relieved), the guarantee and the
// customs-value method with its correction.
#pragma once

#include "model/boxes/RefBoxFamily.h"

class TValue;

class TPages : public TRefBox {
  public:
    TPages(const QString& name, TGraphParent* parent, const QStringList& fieldNames);

    TSpravPart* No;
    TSpravPart* Total;
};

class TPrefer : public TRefBox {
  public:
    TPrefer(const QString& name, TGraphParent* parent, const QStringList& fieldNames);

    // A typed letter is upper-cased and a Latin look-alike replaced by its Cyrillic letter.
    void ChildChanged(TGraphParent* changed) override;

    // Character i of the code (padded with "?" to five) becomes the text of the i-th value; "?" leaves
    // that value as it is.
    void SetCodes(const QString& code);
    bool HasProcsPreference() const;
    bool HasTaxPreference() const;
    bool HasAkcizPreference() const;
    bool HasSpecPoshPreference() const;
    bool HasDopTaxPreference() const { return false; }
    bool HasSanitPreference() const { return false; }
    // The value that holds the preference letter of a payment kind of the goods item; nullptr for a kind
    // without one.
    TValue* ValueOfKind(int paymentKind) const;

    TSpravPart* Procs;
    TSpravPart* Tax;
    TSpravPart* Akciz;
    TSpravPart* SpecPosh;
    TSpravPart* FitoSan;
};

class TGarantie : public TRefBox {
  public:
    TGarantie(const QString& name, TGraphParent* parent, const QStringList& fieldNames);

    TSpravPart* Available;
    TSpravPart* MeraCode;
    TSpravPart* RegNo;
    TSpravPart* Date;
};

class TCorrect : public TRefBox {
  public:
    TCorrect(const QString& name, TGraphParent* parent, const QStringList& fieldNames);

    TSpravPart* MethodTS;
    TSpravPart* CorrectTS;
};
