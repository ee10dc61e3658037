// The register PRIL6 of goods arriving at the customs of destination (kind 63), also the base of the TIR
// carnets of kinds 56 and 49: the register base with the form number, the carrier, the officials, the
// delivered currency, the vehicle lines, the permission, the warehouse and the volume; its goods items keep
// the goods as delivered, the documents, dates and warehouse of each line and the previous document.
#pragma once

#include "model/transit/PrilInternal.h"

class TCountry;
class TInfoLine;
class TSclad;
class TStrLines;

// Box 18's vehicle description as at most three lines of 60, 100 and 100 characters, each cut back to its
// last blank, comma or semicolon when the rest does not fit (a line without one is cut at its width).
QStringList SplitVehicleLines(const QString& text);

class TPril6Addition : public TPrilAddition {
  public:
    explicit TPril6Addition(TArcDocument* document, const QString& className = QStringLiteral("TPril6Addition"));

    TGraphMain* FindValue(const QString& key, int kind) override;
    void SaveItem(const TWorkAreaSet& areas) override;
    // A blank stored LNP number keeps the one the item had, a receiver 0 becomes 1, an empty registration
    // time takes now when read from a goods table; then the previous document's kind sets the green sheet.
    void LoadItem(const TWorkAreaSet& areas, int16_t descArea, int mode) override;
    void ClearItem() override;
    // From goods item i of a cargo declaration: the delivered goods as declared, the price in the contract
    // currency, the transport document, containers, declaration number, delivery date, office, warehouse.
    void SetItemNumber(const TConvertRequest& request, int position) override;

    // The green sheet number of the previous document may be typed for kinds 49 and 63, for 56 only while
    // the previous document is of kind 3.
    void PrevDocTypeChanged();

    const TValute* ItemCurrency() const override;
    QString FirstDateLine() const override;

    TValue* DeliveCode;
    TValue* DeliveName;
    TValue* PackagesKind;
    TCountry* DeliveCountry;
    TValue* DeliveWeight;
    TValue* Cost;
    TValue* DeliveCost;
    TValute* Val;
    TValute* DeliveVal;
    TValue* DocsNumbers;
    TValue* N_TTH;
    TValue* RN_TTH;
    TValue* ContNumbers;
    TValue* GTDNumber;
    TValue* KUNumber;
    TValue* DocType;
    TStrLines* FileNames;
    TStrLines* Dates;
    TValue* LNPNumber;
    TValue* KODT_PD;
    TSclad* tzScladT;
    TValue* N_Receiver;
    TValue* PrevDocType;
    TValue* PrevDocNumber;
    TValue* PrevDocGreenL;
    TValue* RegTime;

  protected:
    std::vector<TGraphParent*> ownValues() const;
};

class TPril6Internal : public TPrilInternal {
  public:
    // Kind 63, 56 or 49.
    explicit TPril6Internal(uint8_t kind = 63, const QString& className = QStringLiteral("TPril6Internal"));

    // The register base, then for kinds 49 and 63 the warehouse licence of the header goes into every goods
    // item while idle.
    void ChildChanged(TGraphParent* changed) override;
    // Then goods item 1 takes the delivery control's LNP number, also when the load fails.
    void LoadHeader(const TWorkAreaSet& areas, int16_t descArea, int mode) override;
    TArcAddition* CreateItem() override;
    // A new item takes the LNP number (when not blank, else the delivery control's) and the office of the
    // item before it.
    void SetCurrentItem(int index) override;
    void InsertItem(int16_t descArea, int position) override;
    TGraphMain* FindHeaderValue(const QString& key, int keyKind) override;
    // Nothing without a header work area.
    void SaveHeader(const TWorkAreaSet& areas) override;
    // By the first letter of the direction: "Э" 1, "И" 2, "Т" 3, "П" 4, any other 2.
    int TypeCodeOf(int16_t area) override;
    // After the register base: the document number, the official, the vehicle lines, the offices, the
    // warehouse of box 30.
    void ConvertFromKind0(const TConvertRequest& request) override;

    TValue* NBlank;
    TFirmLabel* Transfer;
    TValue* FIOOffice;
    TValue* Inspector;
    TValute* DeliveVal;
    TStrLines* G181_211;
    TInfoLine* Permission;
    TValue* TO_DAT_PD;
    TSclad* tzSclad;
    TValue* tzGR_Volume;

  protected:
    std::vector<TGraphParent*> ownValues() const;

  private:
    void takeFromPrevious(TPril6Addition* added, const TPril6Addition* previous);
};
