// A bank account of a declarant, payer or carrier: the account number, the bank's name, address and
// code, the customs office the account belongs to, and two texts its owner sets (the holder's taxpayer
// number and a mark of the holder). The account can store itself in the shared accounts book
// SHET_ORG.DBF, so that it can be picked later; saving the box does so silently when the settings ask.
#pragma once

#include "model/boxes/Custom.h"
#include "model/boxes/RefBoxFamily.h"

#include <QStringList>

class TSchet : public TRefBox {
  public:
    // Field names: [0] bank, [1] bank address, [2] account, [3] the office code, [4] bank code. The
    // holder's number and mark, the office's name and address are not stored.
    TSchet(const QString& name, TGraphParent* parent, const QStringList& fieldNames);

    // The holder's number, the account, then the others in order and the office.
    void Assign(TGraphParent* source) override;
    // Writes the account into the accounts book; true when a record was written. Mode 0 asks first, 1
    // is silent (and never overwrites), any other writes without the first question.
    bool StoreInReference(int mode) override;

    // With the setting SaveInDict on, first a silent store into the accounts book.
    void SaveValues(int16_t workArea) override;
    // Everything but the holder's number.
    void ClearValues() override;
    // The six values and the office's three values all blank; the holder's number counts too.
    bool IsEmpty() const;

    TSpravPart* Schet() const { return schet_; }
    TSpravPart* INN() const { return inn_; }
    TSpravPart* OKPOB() const { return okpob_; }
    TSpravPart* Bank() const { return bank_; }
    TSpravPart* AdrB() const { return adrB_; }
    TSpravPart* Prizr() const { return prizr_; }
    TCustom* Custom() const { return custom_; }

  private:
    TSpravPart* schet_;
    TSpravPart* inn_;
    TSpravPart* okpob_;
    TSpravPart* bank_;
    TSpravPart* adrB_;
    TSpravPart* prizr_;
    TCustom* custom_;
};

// The accounts book's file name.
inline const QString ShetOrgFileName = QStringLiteral("SHET_ORG.DBF");
