// The export register PRIL8 (kind 70): the register base with the country of destination; each goods item
// holds the export of one line of a declaration with its office of departure, consignment note, amounts
// and the previous documents in the back sheet.
#pragma once

#include "model/transit/PrilInternal.h"

class TCountry;
class TCustom;
class TNdValue;
class TP8DocTable;
class TSpravValue;

class TPril8Addition : public TPrilAddition {
  public:
    explicit TPril8Addition(TArcDocument* document, const QString& className = QStringLiteral("TPril8Addition"));

    // Its previous-documents rows in table 3 go with it.
    int ItemRowsTable() const override { return 3; }

    TGraphMain* FindValue(const QString& key, int kind) override;
    // The previous documents through the back sheet's work area, every other value through the goods table's.
    void SaveItem(const TWorkAreaSet& areas) override;
    void LoadItem(const TWorkAreaSet& areas, int16_t descArea, int mode) override;
    // The return's number and date stay.
    void ClearItem() override;
    // From goods item i of a cargo declaration: procedure, transit declaration, transport, containers,
    // office of departure, weight, price, consignment note and box D's first line.
    void SetItemNumber(const TConvertRequest& request, int position) override;

    // The office of departure fills an empty office of the delivery control.
    void CustomOutChanged();

    TValue* GoodDkd;
    TValue* DocType;
    TValue* ProcCode;
    TNdValue* DkdNo;
    TSpravValue* VidTranspT;
    TValue* TransNumsT;
    TValue* ContNumbers;
    TValue* MdpList;
    TValue* FTeleks;
    TValue* DTeleks;
    TCustom* Custom_Out;
    TValue* Data_Out;
    TValue* N_Lnp_Out;
    TValue* D_LoadReq;
    TValue* N_LoadReq;
    TValue* G35_GTD;
    TValue* G45;
    TValue* ShipName;
    TValue* N_TTN;
    TValue* D_TTN;
    TValue* CUSTOM_LNP;
    TP8DocTable* BDC_OUT;
    TValue* N_RETURN;
    TValue* D_RETURN;

  private:
    std::vector<TGraphParent*> ownValues() const;
};

class TPril8Internal : public TPrilInternal {
  public:
    explicit TPril8Internal(const QString& className = QStringLiteral("TPril8Internal"));

    // The total cost follows the items' amounts, a new office of the registration part fills the items'
    // empty offices of departure; otherwise the register base.
    void ChildChanged(TGraphParent* changed) override;
    void LoadHeader(const TWorkAreaSet& areas, int16_t descArea, int mode) override;
    TArcAddition* CreateItem() override;
    TGraphMain* FindHeaderValue(const QString& key, int keyKind) override;
    // Nothing without a header work area.
    void SaveHeader(const TWorkAreaSet& areas) override;
    // 4 when the export program's version in the settings carries a date, else 1; a stored code that
    // differs marks the document modified.
    int TypeCodeOf(int16_t area) override;
    bool IsImport() override { return false; }
    bool IsExport() override { return true; }
    bool IsTransit() override { return false; }
    // After the register base: destination country, declaration number, form number, post and office.
    void ConvertFromKind0(const TConvertRequest& request) override;

    TCountry* DestCountry;

  private:
    void recountTotalCost();
};
