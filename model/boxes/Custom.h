// Customs-office boxes: the office itself (name, code, address), which completes its name and address
// from the user table of customs offices when its code changes, and the boxes that hold one beside
// values of their own: the transit offices, the office of destination with its document, and the cargo
// operations.
#pragma once

#include "model/boxes/RefBoxFamily.h"

class TCustom : public TRefBox {
  public:
    // Field names: name, code, address.
    TCustom(const QString& name, TGraphParent* parent, const QStringList& fieldNames);

    // Loads the three values; with a description work area the code's width then follows the version of
    // the inspector's check program.
    void LoadValues(int16_t workArea, int16_t descWorkArea, int mode) override;
    // Only a change of the code counts: erased by the user in an idle document it clears the office,
    // otherwise the office is looked up.
    void ChildChanged(TGraphParent* changed) override;

    // Fills name and address from USERCUST.DBF by the code; nothing when disabled. Whether the code was
    // found.
    bool Lookup(bool enabled);

    TSpravPart* NameValue() const { return name_; }
    TSpravPart* Code() const { return code_; }
    TSpravPart* Adress() const { return adress_; }

  private:
    TSpravPart* name_;
    TSpravPart* code_;
    TSpravPart* adress_;
};

// Width of a customs-office code: 3 when the check program's version dates from 23.06.2010 on, else 8.
int CustomCodeWidth();

// Transit offices: three codes and the guarantee letters of box 51.
class TInterCustom : public TRefBox {
  public:
    // Field names: the three codes and the base of the two guarantee-letter fields (+ "1A", + "2A").
    TInterCustom(const QString& name, TGraphParent* parent, const QStringList& fieldNames);

    TSpravPart* Code1;
    TSpravPart* Code2;
    TSpravPart* Code3;
    TSpravPart* GarLetterN;
    TSpravPart* GarLetterD;
};

// The office of destination with the document that names it.
class TCustCountry : public TRefBox {
  public:
    // Field names: the document's three values, the office code and name, then DKDNo and SmObor; the
    // office's address is not stored.
    TCustCountry(const QString& name, TGraphParent* parent, const QStringList& fieldNames);

    TSpravPart* DKDNumber;
    TSpravPart* DocNumber;
    TSpravPart* DocDate;
    TCustom* Custom;
    TSpravPart* DKDNo;
    TSpravPart* SmObor;
};

// Cargo operations: the place and the customs office.
class TCargoOp : public TRefBox {
  public:
    // Field names: place, office code, office name; the office's address is not stored.
    TCargoOp(const QString& name, TGraphParent* parent, const QStringList& fieldNames);

    TSpravPart* Place;
    TCustom* Custom;
};
