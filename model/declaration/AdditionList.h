// The cargo declaration's goods item (kinds 0, 14 and 35): boxes 31 to 47 of one line of the additional
// sheet with the back-side tables, the payment lines of box 47 per payment kind, the box 47 table and the
// totals. A new commodity code pulls the classifier's unit into the additional unit and the tariff's units
// into the description; the payments are filled from the rates chosen in the item's tariff ranges.
#pragma once

#include "model/boxes/DeclarationStandIn.h"
#include "model/documents/ArcAddition.h"

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>

class TBack44Table;
class TBooleanValue;
class TCargoDeclarationStandIn;
class TCountry;
class TCustomPrice;
class TEdIzm;
class TGoodData;
class TGoodsDescription;
class TGr47Table;
class TPenalty;
class TPrefer;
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

class TAdditionList : public TArcAddition, public TDeclarationItemStandIn {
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

    // What the payment boxes read of their goods item.
    TPenalty* ItemPayment(int kind) const override;
    TGr47Table* Box47() const override { return gr47Table_; }
    double CustomsValue() const override;
    TValute* CustomsValueCurrency() const override;
    int ItemNumber() const override { return Number(); }
    double GrossWeight() const override;
    double NetWeight() const override;
    std::vector<TEdIzm*> DescriptionUnits() const override;

    bool IsImport() const;
    bool IsExport() const;
    bool IsConditionalRelief() const;
    bool IsSpecialProcedure() const;
    // An item of a kind 35 document whose first payment rate is not zero.
    bool IsSpecialTemporary() const;
    // "УН", or what the declaration's own rule counts as not paid.
    bool IsUnpaidMethod(const QString& way) const;
    // The declaration the item belongs to; nullptr outside a cargo declaration.
    TCargoDeclarationStandIn* Declaration() const;

    // The box 47 rows summed into the box 47 total and, leaving out the unpaid rows, the box B total.
    void RecalcTotals();
    // Units of measure from the tariff's chosen rates and the classifier unit.
    void ApplyTariff(const QString& classifierUnit, QObject* form);
    // Refreshes the tariff ranges for the code, the countries and the import flag.
    void RefreshRanges(int mode);

    // Payments (GoodsPayments.cpp).
    // Fills the payment lines from the chosen rates; the base box holds the currency of value bases.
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

  private:
    TGoodsDescription* gr31_;
    TGoodData* good_;
    TCountry* gr34_;
    TValue* gr35_;
    TValue* gr38_;
    TValue* gr42_;
    TValute* gr42Val_;
    TPrefer* gr36_;
    TBack44Table* gr44Back_;
    TCustomPrice* gr45_;
    TValue* gr46_;
    TValute* gr46Val_;
    std::array<TPenalty*, 13> payments_{};
    TGr47Table* gr47Table_;
    TBooleanValue* gr47Cnv_;
    TValue* total47_;
    TValue* totalB_;
    TValue* goodChanges_;
    TValue* dutyChanges_;
    TValue* pakNdsChanges_;
    TValue* counted_;
};
