// The customs value declaration, form 1 (kind 21, the transaction value method) and form 2 (kind 28, the
// other methods): the parties, the delivery terms, the invoice and contract, the questions of boxes 6 to
// 9, the signer, the contract currency, the number of additional sheets and the link to a cargo
// declaration, and the goods items with their sections, declared customs value and currency conversion
// table. Amounts in national currency follow the foreign amounts and rates; form 2 totals itself on every
// change, form 1 when its window or the split asks.
#pragma once

#include "model/declaration/AdditionList.h"
#include "model/declaration/ConversionSources.h"
#include "model/documents/ArcAddition.h"
#include "model/documents/ArcDocument.h"

#include <array>

class TCheckLines;
class TDclTypeDocument;
class TDtsBottom;
class TDtsGraphA;
class TDtsGraphB;
class TDtsGraphV;
class TDts2GraphB;
class TDts2GraphV;
class TBoolValue;
class TFirmLabel;
class TGtdRegistr;
class TInfoLine;
class TLineSumma;
class TStrLines;
class TUslov;
class TValute;
class TCostSplitView;

class TDtsMainInternal;

class TDts1Addition : public TArcAddition, public TConvertSourceItem {
  public:
    explicit TDts1Addition(TDtsMainInternal* document);

    // Built from the cargo declaration's goods item of the number: codes, gross weight, the price (box
    // 42, else box 45's value in box 42's currency), form 1's costs 17a, 17b, 17v and 20 with its totals and
    // customs value and the declaration's customs value for comparison, form 2's lines 16 to 18 and 23.
    void SetItemNumber(const TConvertRequest& request, int position) override;

    // What a cargo declaration built from the value declaration takes of the goods item.
    QString CommodityCode() const override;
    QString GrossWeight() const override;
    TLineSumma* PriceBox() const override;
    TLineSumma* CostLine(int index) const override;

    TGraphMain* FindValue(const QString& key, int kind) override;
    void SaveItem(const TWorkAreaSet& areas) override;
    void LoadItem(const TWorkAreaSet& areas, int16_t descArea, int mode) override;

    // Form 1: box 23 from the rounded totals of sections A and B less V, in the contract currency through
    // its rate (cleared without one). Without force only while the document is idle or converting.
    void RecalcCustomsValue(bool force);
    // Form 2: the totals that follow a changed national amount of the item's lines.
    void RecalcForm2Totals(TGraphParent* changed);
    bool IsForm1() const { return form1_; }

    TValue* GoodNumber;
    TValue* GoodCode;
    TValue* GoodCodeAdd;
    TValue* VesBrutto;
    TDtsGraphA* tzGRA;
    TDtsGraphB* tzGRB = nullptr;        // form 1
    TDtsGraphV* tzGRV = nullptr;        // form 1
    TLineSumma* tzGR23FromGTD = nullptr;  // form 1
    TDts2GraphB* tzGRB2 = nullptr;      // form 2
    TDts2GraphV* tzGRV2 = nullptr;      // form 2
    TValue* tzNResh = nullptr;          // form 2
    TValue* tzDResh = nullptr;          // form 2
    TLineSumma* tzGR23;
    TDtsBottom* tzBottom;
    TValue* GtdNumTov;

  private:
    // The boxes in creation order, the ones that store into the goods table.
    std::vector<TGraphParent*> boxes() const;

    bool form1_;
};

class TDtsMainInternal : public TArcDocument, public TValueDeclSource {
  public:
    // Kind 21 or 28.
    explicit TDtsMainInternal(uint8_t kind);

    void ChildChanged(TGraphParent* changed) override;
    TGraphParent* OwnFirm() override;
    int LoadDocument(TArchivModule* module, int16_t descArea, bool prepareCopy) override;
    void LoadHeader(const TWorkAreaSet& areas, int16_t descArea, int mode) override;
    void SaveHeader(const TWorkAreaSet& areas) override;
    TArcAddition* CreateItem() override;
    TGraphMain* FindHeaderValue(const QString& key, int keyKind) override;
    // Past the end one new goods item is appended.
    void SetCurrentItem(int index) override;
    void DeleteItem(int position, bool free) override;
    void InsertItem(int16_t descArea, int position) override;
    bool IsImport() override { return !IsExport(); }
    bool IsExport() override;
    bool IsTransit() override { return false; }
    // Built from a cargo declaration: the parties (asked which box gives the seller or buyer, a head
    // organisation taking the place of a branch), terms, currency, the invoices of box 44, the contract
    // (form 1), boxes 6 to 9 reset, the signer from box 50 or 54 (asked), the costs and the link.
    void ConvertFromKind0(const TConvertRequest& request) override;
    void AfterConvert(const TConvertRequest&) override {}
    // The signer's date, the date of the declaration.
    rtl::DateTime RateDate() override;

    // FSLKT of the record in the work area (0: of the document), 1 when it reads 0.
    int DetermineFillRules(int16_t area);
    // The additional sheets: three goods items a sheet after the first three.
    void UpdateSheetCount();
    // Every currency box looked up again at the rates date, the amounts converted at the new rates, then
    // form 1's section totals and customs values, form 2's totals.
    void RefreshRates();

    bool IsForm1() const { return kind_ == 21; }
    TDts1Addition* Goods(int n) const { return dynamic_cast<TDts1Addition*>(Item(n)); }

    // What a cargo declaration built from the value declaration reads of it.
    int ValueDeclFillRules() const override;
    TFirmLabel* ValueDeclSender() const override { return Seller; }
    TFirmLabel* ValueDeclReceiver() const override { return Byer; }
    TFirmLabel* ValueDeclDeclarant() const override { return Decler; }
    TUslov* ValueDeclDeliveryTerms() const override { return tzGR03; }
    TGtdRegistr* ValueDeclRegistration() const override { return tzGR10b; }
    QString ValueDeclGoodsCount() const override { return QString::number(ItemCount()); }
    const TValute* ValueDeclSheetCurrency() const override { return tzValKontr; }
    TLineSumma* ValueDeclCostAmount(int index) const override { return Costs.at(size_t(index)); }

    TFirmLabel* Seller;
    TFirmLabel* Byer;
    TFirmLabel* Decler;
    TUslov* tzGR03;
    TValute* tzValKontr;
    TValue* tzGR23Date;
    TValue* tzRegNom;
    std::array<TValue*, 3> tzGR07Parts{};
    TInfoLine* tzGR04;
    TInfoLine* tzGR05;
    TStrLines* tzGR06Lines = nullptr;   // form 1
    TCheckLines* tzGR06Methods = nullptr;  // form 2
    std::array<TInfoLine*, 3> tzgr06New{};
    TBoolValue* tzGR07a = nullptr;
    TBoolValue* tzGR07b = nullptr;
    TStrLines* tzGR07bPrim;
    TBoolValue* tzGR07c = nullptr;
    TStrLines* tzGR07cPrim = nullptr;
    TBoolValue* tzGR08a = nullptr;
    TBoolValue* tzGR08b = nullptr;
    TStrLines* tzGR08Prim;
    TBoolValue* tzGR09a = nullptr;
    TBoolValue* tzGR09b = nullptr;
    TStrLines* tzGR09Prim = nullptr;
    TValue* tzGR10a;
    TGtdRegistr* tzGR10b;
    TValue* tzGR10b_mode = nullptr;
    // The shipment-wide costs 17A, 17B, 17V (held in 17C) and 20.
    std::array<TLineSumma*, 4> Costs{};

  private:
    std::vector<TGraphParent*> headerBoxes() const;
    void carryOldBox6();
    bool recalculating_ = false;
};

// The split of a value declaration: silently (calculated and written at once) or through the view's
// dialog (written when it closes with OK). Whether results were written.
bool RunDtsCostSplit(TDtsMainInternal& doc, TCostSplitView* view, const QString& caption, bool silent);

// The value declarations' models (kinds 21 and 28) join the document factory.
void RegisterValueDeclarationModels();
