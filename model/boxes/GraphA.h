// Box A of the cargo declaration: the declarant's rouble and currency bank accounts, the licence and
// the telephone. The fields are fixed; the accounts are marked rouble ("R") and currency ("V") whatever
// a record holds.
#pragma once

#include "model/boxes/RefBoxFamily.h"

#include <QStringList>

class TSchet;

class TGraphA : public TRefBox {
  public:
    // The field names given are not used: box A's fields are its own.
    TGraphA(const QString& name, TGraphParent* parent, const QStringList& fieldNames = {});

    // Then the accounts' marks again.
    void LoadValues(int16_t workArea, int16_t descWorkArea, int mode) override;

    TSchet* DeclRub() const { return declRub_; }
    TSchet* DeclVal() const { return declVal_; }
    TSpravPart* DLicen() const { return dLicen_; }
    TSpravPart* Telefon() const { return telefon_; }

  private:
    void markAccounts();

    TSchet* declRub_;
    TSchet* declVal_;
    TSpravPart* dLicen_;
    TSpravPart* telefon_;
};
