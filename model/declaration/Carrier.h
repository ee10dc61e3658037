// The principal of a transit declaration (box 50): an organisation block with the principal's rouble and
// currency accounts, the delivery date, the fees, the time limit, a note and the customs office of
// destination.
#pragma once

#include "model/declaration/FirmLabel.h"

class TCustom;
class TMemValue;
class TSchet;

class TCarrier : public TFirmLabel {
  public:
    // Field names C0 .. C10: INN, name, address, rouble account, currency account, delivery date,
    // licence, fees, registration base, KPP and the base of the block's own fields.
    TCarrier(const QString& name, TGraphParent* parent, const QStringList& fieldNames);

    void Assign(TGraphParent* source) override;
    // The organisation; once it is stored, each account silently into the accounts book under its INN.
    bool StoreInReference(int mode) override;
    void LoadFromArchive(int16_t workArea, int16_t descWorkArea, int mode) override;
    void SaveToArchive(int16_t workArea) override;
    void Clear() override;
    TGraphMain* FindItem(const QString& key, int kind) override;
    bool IsEmpty() const override;

    TSchet* Rub = nullptr;
    TSchet* Val = nullptr;
    TValue* DateDost = nullptr;
    TValue* Sbory = nullptr;
    TValue* Srok50 = nullptr;
    TMemValue* Prim50 = nullptr;
    TCustom* TPP50 = nullptr;

  private:
    // The marks that tell the accounts apart in the accounts book; no data of the principal, so no load
    // or clear may leave them blank.
    void markAccounts();
};
