// The cargo declaration's goods item (kinds 0, 14 and 35): boxes 31 to 47 of one line of the additional
// sheet with the back-side tables, the payment lines of box 47 per payment kind, the box 47 table and the
// totals. A new commodity code pulls the classifier's unit into the additional unit and the tariff's units
// into the description; the payments are filled from the rates chosen in the item's tariff ranges.
#pragma once

#include "model/boxes/Declaration.h"
#include "model/documents/ArcAddition.h"
#include "refdata/tariff/RateListOwner.h"

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <utility>

class TBack31Car;
class TBack40Table;
class TBack44Table;
class TBackMemValue;
class TBackTable;
class TBooleanValue;
class TCorrect;
class TCountry;
class TCustomPrice;
class TEdIzm;
class TFromWhereTable;
class TGoodData;
class TGoodsDescription;
class TGr47Table;
class TInfoDoc;
class TInfoLine;
class TLineSumma;
class TPenalty;
class TPrefer;
class TProcs;
class TQuote;
class TRanges;
class TValue;
class TValute;

inline constexpr int GoodsPaymentKindFirst = 2;
inline constexpr int GoodsPaymentKindLast = 12;

// The name of payment kind 0 to 12 ("gb_Tax" for kind 2).
QString PaymentKindName(int kind);
// The seventeen stored field names of a goods item's payment line of kind 2 to 12; blank names where
// the kind stores nothing.
QStringList GoodsPaymentFieldNames(int kind);

// The program-wide default payment method, "БН" until the editor replaces it for the rest of the run.
QString& DefaultPaymentMethod();
// A payment amount rounded to 2 decimals as box B rounds its amounts, with its setting.
double RoundBoxBAmount(double amount);

// What a goods item of another document kind hands the cargo declaration's goods item when it is
// converted into one. The item classes of those kinds implement it beside their item base; a member
// the kind lacks answers empty.
class TConvertSourceItem {
  public:
    virtual ~TConvertSourceItem() = default;

    virtual QString CommodityCode() const = 0;
    virtual QString GrossWeight() const = 0;
    // The whole description of the goods.
    virtual QString DescriptionText() const { return {}; }
    // The procedure text; its first three letters fill the three parts of box 37.
    virtual QString ProcedureText() const { return {}; }
    // The invoice price and its currency; nullptr when the kind has none.
    virtual TLineSumma* PriceBox() const { return nullptr; }
    // The cost lines 17A, 17B, 17C and 20 (index 0 to 3); nullptr when the kind has none.
    virtual TLineSumma* CostLine(int /*index*/) const { return nullptr; }
    // The additional unit of measure; nullptr when the kind has none.
    virtual TEdIzm* AdditionalUnit() const { return nullptr; }
    virtual QString ContainerNumbers() const { return {}; }
};

class TAdditionList : public TArcAddition, public TDeclarationItem, public TRateListOwner {
  public:
    explicit TAdditionList(TArcDocument* document,
                           const QString& className = QStringLiteral("TAdditionList"));
    ~TAdditionList() override;

    // Its box 47 rows in table 4 go with it.
    int ItemRowsTable() const override { return 4; }

    void Assign(TGraphParent* source) override;
    void ChildChanged(TGraphParent* changed) override;
    TGraphMain* FindValue(const QString& key, int kind) override;
    void SaveItem(const TWorkAreaSet& areas) override;
    void LoadItem(const TWorkAreaSet& areas, int16_t descArea, int mode) override;
    void ClearItem() override;
    void SetItemNumber(const TConvertRequest& request, int position) override;
    void ConvertItemFromKind21(const TConvertRequest& request, int position) override;
    void ConvertItemReserved(const TConvertRequest& request, int position) override;
    void ConvertItemFromKind63(const TConvertRequest& request, int position) override;
    void ConvertItemFromKind70(const TConvertRequest& request, int position) override;
    void ConvertItemFromKind56(const TConvertRequest& request, int position) override;
    void ConvertItemFromKind49(const TConvertRequest& request, int position) override;
    void ConvertItemFromKind182(const TConvertRequest& request, int position) override;

    // Reloads the number, the description, box 46, the commodity code, box 45, the box 47 rows and the
    // overdue values, and empties the additional-information rows.
    void LoadCoreBoxes(const TWorkAreaSet& areas, int16_t descArea, int mode);
    // Change handler of the box 45 amounts: a typed amount keeps two decimals.
    void RoundPriceInput(TValue* value);

    // What the payment boxes read of their goods item.
    TPenalty* ItemPayment(int kind) const override;
    TGr47Table* Box47() const override { return gr47Table_; }
    double CustomsValue() const override;
    TValute* CustomsValueCurrency() const override;
    int ItemNumber() const override { return Number(); }
    double GrossWeight() const override;
    double NetWeight() const override;
    std::vector<TEdIzm*> DescriptionUnits() const override;

    // What the item's tariff ranges read of it and its declaration.
    int RateDocumentKind() const override;
    bool RateDocumentIsExport() const override;
    QString RateBox16Country() const override;
    QChar RateBox17Prefer() const override;
    QString RateBox34Country() const override;
    std::vector<TBox47RateRow> RateBox47Rows(int kind) const override;
    QChar RateBox36Letter(int kind) const override;
    QString RateProcedureCode() const override;

    bool IsImport() const;
    bool IsExport() const;
    // The declaration's document number; 20 blanks outside a cargo declaration.
    QString DocNumberText() const;
    // The import flag and the box 34 country code.
    std::pair<bool, QString> CountryAndImport() const;
    bool AllowsConditionalPayment() const;
    bool IsProcedure41() const;
    // An item of a kind 35 document whose first payment rate is not zero.
    bool IsSpecialTemporary() const;
    // "УН", or what the declaration's own rule counts as not paid.
    bool IsUnpaidMethod(const QString& way) const;
    // The declaration the item belongs to; nullptr outside a cargo declaration.
    TDeclaration* Declaration() const;

    // The box 47 rows summed into the box 47 total and, leaving out the unpaid rows, the box B total.
    void RecalcTotals();
    // Units of measure from the tariff's chosen rates and the classifier unit.
    void ApplyTariff(const QString& classifierUnit, QObject* form);
    // Refreshes the tariff ranges for the code, the countries and the import flag, looking up the
    // dual-use list.
    void RefreshRanges();

    // Payments (GoodsPayments.cpp).
    // Fills the payment lines from the chosen rates; the base box holds the payment currency and the
    // currency of value bases, the second box the euro and the first the US dollar.
    virtual void CalculatePayments(TValute* firstBox, TValute* secondBox, TValute* baseBox);
    // The first amount of box 45, converted into the box's currency when one is given.
    virtual double GetCostIn(const TValute* box) const;
    // The base of part 0 to 2 of the kind's chosen rate, with its unit name and code.
    double PaymentBase(const TValute* box, int kind, int part, QString& unitName, QString& unitCode) const;
    double ExciseBase(const TValute* box, int part, QString& unitName, QString& unitCode) const;
    void SetLineMethod(TPenalty* line, int mode);
    bool ApplyLineRules(int kind);
    bool ApplyExciseRules();
    bool NeedsRegControl() const;
    bool NeedsConversionFee() const;
    // The rate-choice window over the item's tariff ranges; true when the choice changed or was
    // confirmed. resultCode, when given, receives the window's modal result.
    bool ChooseRates(QObject* form, bool forced, int mode, int* resultCode = nullptr);
    // Compares box 36 with the chosen rates; messages unless silent or in a batch.
    void CheckPreferences(bool silent);

    TGoodsDescription* Description() const { return gr31_; }
    TGoodData* Good() const { return good_; }
    TRanges& Ranges() const;
    TCountry* Country34() const { return gr34_; }
    TValue* Gross() const { return gr35_; }
    TValue* Net() const { return gr38_; }
    TPrefer* Prefer() const { return gr36_; }
    TValue* Price42() const { return gr42_; }
    TValute* Price42Val() const { return gr42Val_; }
    TBack44Table* Back44() const { return gr44Back_; }
    TCustomPrice* CustomsPrice() const { return gr45_; }
    TValue* Stat46() const { return gr46_; }
    TValute* Stat46Val() const { return gr46Val_; }
    TBooleanValue* ConversionSwitch() const { return gr47Cnv_; }
    TValue* Total47() const { return total47_; }
    TValue* TotalB() const { return totalB_; }
    TValue* PAkNdsChanges() const { return pakNdsChanges_; }
    TValue* Counted() const { return counted_; }
    TBackTable* BackDInfo() const { return backDInfo_; }
    TFromWhereTable* Sources() const { return sources_; }
    TCustomPrice* ProductionPrice() const { return gr31Prod_; }
    TBack31Car* CarBackSide() const { return carBack_; }
    TBackMemValue* CarBackMemo() const { return carMemo_; }
    TBackMemValue* Memo44() const { return gr44Memo_; }
    TProcs* Procs37() const { return gr37_; }
    TQuote* Quote39() const { return gr39_; }
    TInfoLine* Line40() const { return gr40_; }
    TBack40Table* Back40() const { return gr40Table_; }
    TInfoDoc* Docs44() const { return gr44_; }
    TCorrect* Correct43() const { return gr43_; }
    // FisPosh, FisAk, FisNds, FisSp (0 to 3).
    TValue* FiscalMark(int i) const { return fiscal_.at(size_t(i)); }
    TValue* BlankNumber() const { return blank_; }
    // TFV_OTSR, TFV_PROSR, TFV_SHTRAF (0 to 2).
    TValue* Overdue(int i) const { return overdue_.at(size_t(i)); }
    TValue* GoodChanges() const { return goodChanges_; }
    TValue* DutyChanges() const { return dutyChanges_; }
    // tzGRS17A, tzGRS17B, tzGRS17C, tzGRS20, tzGRS99 (0 to 4).
    TLineSumma* CostLine(int i) const { return costLines_.at(size_t(i)); }

  private:
    // The collecting mode's copy of the additional-information rows into the assortment folder.
    void collectInfoRows();
    // The counted mark's handler: the payment lines and the box 47 table show whether they are counted.
    void countedChanged();
    bool isEditorItem() const;
    // The item of the request's source at the position; nullptr when it is not a convertible item.
    static TArcAddition* sourceItem(const TConvertRequest& request, int position);
    void convertFromAnnex(const TConvertRequest& request, int position);

    // The members in their declared order; the child list keeps the order of creation instead.
    TGoodsDescription* gr31_;
    TBackTable* backDInfo_;
    TFromWhereTable* sources_;
    TCustomPrice* gr31Prod_;
    TBack31Car* carBack_;
    TBackMemValue* carMemo_;
    TInfoDoc* gr44_;
    TBackMemValue* gr44Memo_;
    TBack44Table* gr44Back_;
    TGoodData* good_;
    TCountry* gr34_;
    TValue* gr35_;
    TPrefer* gr36_;
    TProcs* gr37_;
    TValue* gr38_;
    TQuote* gr39_;
    TInfoLine* gr40_;
    TBack40Table* gr40Table_;
    TValue* gr42_;
    TValute* gr42Val_;
    TCorrect* gr43_;
    TCustomPrice* gr45_;
    TValue* gr46_;
    TValute* gr46Val_;
    std::array<TPenalty*, 13> payments_{};
    TGr47Table* gr47Table_;
    TBooleanValue* gr47Cnv_;
    TValue* total47_;
    TValue* totalB_;
    std::array<TValue*, 4> fiscal_{};
    TValue* blank_;
    std::array<TValue*, 3> overdue_{};
    TValue* goodChanges_;
    TValue* dutyChanges_;
    TValue* pakNdsChanges_;
    std::array<TLineSumma*, 5> costLines_{};
    TValue* counted_;
    bool rounding_ = false;
};
