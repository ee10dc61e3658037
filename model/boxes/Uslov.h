// Box 20, the delivery terms: numeric and letter terms code, the place, and the two reference-bound
// codes of the form of settlement with the foreign partner (only their codes are stored). The box also
// keeps the kind of deal, which it works out again whenever the declaration reports a change of the
// regime (box 1) or of the nature of the deal (box 24).
#pragma once

#include "model/tree/GraphParent.h"
#include "model/tree/SpravValue.h"
#include "model/tree/Value.h"

#include <QStringList>

class TUslov : public TGraphParent {
  public:
    // Field names [0] numeric code, [1] letter code, [2] place, [3] and [4] the settlement codes.
    TUslov(const QString& name, TGraphParent* parent, const QStringList& fieldNames);

    // The five values and the two deal-kind texts of another delivery-terms box.
    void Assign(TGraphParent* source) override;
    // Box 1 or 24 changed: the deal kinds from the entries "tzGR24", "CExport" and "ReOrImport". Unless
    // the numeric code is not editable, the settlement codes become editable in any case.
    void AdjustToDocument(int conditionSet, const TDocConditions& conditions, int lastIndex) override;

    void LoadValues(int16_t workArea, int16_t descWorkArea, int mode);
    void SaveValues(int16_t workArea);
    // The five values and both deal kinds.
    void ClearValues();

    TValue* CodeNum() const { return codeNum_; }
    TValue* CodeAlf() const { return codeAlf_; }
    TValue* Punkt() const { return punkt_; }
    TSpravValue* CodeVal() const { return codeVal_; }
    TSpravValue* CodeForm() const { return codeForm_; }

    // "Export", "Import", "Barter" or empty; at most 11 characters.
    QString DealKind;
    // "Imp_Exp", "Barter" or empty; at most 11 characters.
    QString DealKind2;

  private:
    TValue* codeNum_;
    TValue* codeAlf_;
    TValue* punkt_;
    TSpravValue* codeVal_;
    TSpravValue* codeForm_;
};

// The deal kinds (DealKind, DealKind2) of a declaration by its export and import flags and the text of
// its nature of the deal.
struct TDealKinds {
    QString Kind;
    QString Kind2;
};
TDealKinds DealKindsFor(bool exportFlag, bool importFlag, const QString& natureOfDeal);
