// The customs value correction form (kind 14): the cargo declaration's boxes with a box 1 of its own
// (stage, reasons, kind of correction, the source's regime and direction), box 12 with the declared and
// the corrected total, and the source declaration's fill-rules code and archive number. Each goods item
// keeps its number in the source declaration and box 45's previous value in Last beside the corrected
// one in Current; the corrected total follows the items' values unless the user types it.
#pragma once

#include "model/declaration/AdditionList.h"
#include "model/declaration/DclTypeDocument.h"

#include <array>

class TValute;

// Box 1 of the correction form.
class TKtsHeader : public TGraphParent {
  public:
    TKtsHeader(const QString& name, TGraphParent* parent);

    TValue* Stage;
    std::array<TValue*, 4> Reason{};
    // 1 after a temporary (conditional) valuation, 2 after the final one.
    TValue* KtsType;
    TValue* Rejim;
    TValue* IsExport;
};

// Box 12 of the correction form.
class TTotalCost : public TGraphParent {
  public:
    TTotalCost(const QString& name, TGraphParent* parent);

    TValue* GtdCost;
    TValue* CorrectCost;
    TValute* Valute;
};

class TKtsMainInternal : public TDclTypeDocument {
  public:
    explicit TKtsMainInternal(const QString& className = QStringLiteral("TKtsMainInternal"));

    void ChildChanged(TGraphParent* changed) override;
    // The declaration's header twice (without tables first, to settle the boxes' modes), the source's
    // fill-rules code between, box 14's licence number split into its parts, then box 1, box 12 and the
    // form's own values.
    void LoadHeader(const TWorkAreaSet& areas, int16_t descArea, int mode) override;
    TGraphMain* FindHeaderValue(const QString& key, int keyKind) override;
    void SaveHeader(const TWorkAreaSet& areas) override;
    // The stored code; 1 when it is 0.
    int DetermineFillRules(int16_t area, bool force) override;
    // By the form's fill-rules code: 1 and 2 are export corrections.
    bool IsImport() override { return !IsExport(); }
    bool IsExport() override;
    bool IsTransit() override { return false; }
    // From a cargo declaration: the kind asked, the copied, cleared and composed boxes.
    void ConvertFromKind0(const TConvertRequest& request) override;
    // The goods items' additional information into the form's back-side table.
    void AfterConvert(const TConvertRequest& request) override;
    TArcAddition* CreateItem() override;
    // The declared total in previous mode, else the corrected one.
    double CustomsValueTotal() const override;
    double CustomsValueTotalIn(const TValute* box) const override;
    bool IsDeferredWay(const QString& way) const override;
    // The rules that ask for the fill-rules code read the source declaration's (FSLKT_GTD): the form's
    // own code only tells direction and kind of correction.
    bool AllowsConditionalPayment() const override;
    bool IsProcedure41() const override;
    // Box 47 of the current item through the declaration's calculation, then each payment line keeps
    // both payments, on the corrected value in Summa and on the previous value in OldSumma (in previous
    // mode the fresh payment goes to OldSumma and Summa keeps what it held), with their difference in
    // box 12's currency in Modify; the rows are refilled from the lines. Nothing while a calculation
    // runs or when the declaration's calculation fails.
    bool CalcItemPayments(QObject* form, TValute* usd, TValute* eur, TValute* national) override;

    // The corrected total of box 12 from the declared total and the items' two values.
    void RecountCorrectCost();
    // The current item's tax change over its box 47 rows that are paid now.
    void RecountTaxChanges();
    // Box 14's licence number "A/B-C" or "A/B/C" without a second part becomes its three parts when B
    // (and C) are whole numbers; set without notices, as a load does.
    void SplitLicenceNumber();

    TKtsHeader* KtsHeader;
    TTotalCost* TotalCost;
    TValue* tzSLKT_GTD;
    TValue* NBlankP;
    // The source declaration's archive number and the form's own number (its archive key).
    TValue* tzFKOD_ARC() const { return ArchNumber(); }
    TValue* tzFNOMP() const { return KeyValue(); }

    bool PreviousMode = false;
    bool EditingTotal = false;
};

// A goods item of the correction form.
class TKtsAdditionList : public TAdditionList {
  public:
    explicit TKtsAdditionList(TArcDocument* document,
                              const QString& className = QStringLiteral("TKtsAdditionList"));

    void Assign(TGraphParent* source) override;
    TGraphMain* FindValue(const QString& key, int kind) override;
    void SaveItem(const TWorkAreaSet& areas) override;
    void LoadItem(const TWorkAreaSet& areas, int16_t descArea, int mode) override;
    void ClearItem() override;
    // The source declaration's item, then the form's own: no box 44 documents, no blank number, the
    // item's number in the source, the source's corrected value as the previous one, and the payments as
    // the previous payments.
    void SetItemNumber(const TConvertRequest& request, int position) override;
    // Box 45's previous value in previous mode, else the corrected one.
    double GetCostIn(const TValute* box) const override;
    // The item's number in the source declaration that its box 47 rows are written with: GtdNumTov when
    // set, else the item's own number.
    int SourceGoodsNumber() const override;

    TValue* GtdNumTov;
};
