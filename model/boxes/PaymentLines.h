// Payment lines of box 47: one customs payment (kind code, base, rate and rate sign, sum, method,
// currency, budget code) with its alternative rate side, the goods item's payment of a kind (a line and
// its second line Add), and the rate sign of a line. The goods item's payment calculation hands a line
// the pair of rates it worked out; the line keeps whichever sum the comparison mode applies.
#pragma once

#include "model/boxes/RefBoxFamily.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <vector>

class TEdIzm;
class TPayBase;
class TValute;

// One rate of a pair: the sign block of the calculation.
struct TRateSignBlock {
    QString Code;      // 1 character
    QString Name;      // up to 25 characters
    QString Currency;  // the sign's currency code
};

// What the goods item's payment calculation hands a line.
struct TRatePair {
    double Base = 0;
    double AltBase = 0;
    double Rate = 0;
    double AltRate = 0;
    TRateSignBlock Sign;
    TRateSignBlock AltSign;
    double Summa = 0;
    double AltSumma = 0;
};

// One side of a pair as a line takes it.
struct TRateSide {
    double Base = 0;
    double Rate = 0;
    TRateSignBlock Sign;
    double Summa = 0;
};

// Which side applies: mode 0 applies the larger sum, any other mode the smaller; equal sums keep the
// main rate. Applied.Summa is rounded to 2 decimals, Other.Summa is not.
struct TRatePairChoice {
    QString CmpSign;    // "<" for mode 0, ">" otherwise
    QString CmpResult;  // "1" the main rate applies, "0" the alternative
    TRateSide Applied;
    TRateSide Other;
};
TRatePairChoice ChooseRatePair(const TRatePair& pair, uint8_t comparisonMode);

// The rate sign of a line: the code of the rate's unit with its name and the currency and unit it implies.
class TSPriznak : public TRefBox {
  public:
    TSPriznak(const QString& name, TGraphParent* parent, const QStringList& fieldNames);

    void Assign(TGraphParent* source) override;
    void ChildChanged(TGraphParent* changed) override;
    TGraphMain* FindValue(const QString& key, int kind) override;

    void SetHighlight(uint8_t kind);
    void SetEditable(bool on);
    // Fills the name, quantity, currency and unit of the code from the rate-sign book; true when found or
    // blank. A code the book lacks leaves the rest as it was.
    bool Lookup();

    TSpravPart* Code() const { return code_; }
    TSpravPart* NameValue() const { return name_; }
    TSpravPart* AmountVal() const { return amountVal_; }
    TValute* Valute() const { return valute_; }
    TEdIzm* EdIzm() const { return edIzm_; }

  private:
    TSpravPart* code_;
    TSpravPart* name_;
    TSpravPart* amountVal_;
    TValute* valute_;
    TEdIzm* edIzm_;
};

class TLinePenalty : public TRefBox {
  public:
    // Seventeen field names [0] to [16]; the values' fields are derived from them by kind.
    TLinePenalty(const QString& name, TGraphParent* parent, int docKind, bool nationalCurrency,
                 const QStringList& fieldNames);

    void Assign(TGraphParent* source) override;
    // A changed kind fills the budget code and the payment feature, unless the document loads.
    void ChildChanged(TGraphParent* changed) override;
    TGraphMain* FindValue(const QString& key, int kind) override;

    // Every value but the comparison sign and result; the bases without their currency.
    void SetHighlight(uint8_t kind);
    void SetLineEditable(bool on);
    uint8_t Highlight() const { return highlight_; }
    // Takes the rate the comparison mode applies and the other one; the goods item's currency goes into
    // the line and the bases.
    void ApplyRatePair(const TRatePair& pair, uint8_t comparisonMode, const TValute* itemCurrency);

    const QStringList& FieldNames() const { return fieldNames_; }
    TSpravPart* Vid() const { return vid_; }
    TSpravPart* Pr_Plat() const { return prPlat_; }
    TSpravPart* KodDoh() const { return kodDoh_; }
    TPayBase* Base() const { return base_; }
    TSpravPart* Stavka() const { return stavka_; }
    TSPriznak* StavPriznak() const { return stavPriznak_; }
    TSpravPart* Summa() const { return summa_; }
    TPayBase* AltBase() const { return altBase_; }
    TSpravPart* AltStavka() const { return altStavka_; }
    TSPriznak* AltStavPriznak() const { return altStavPriznak_; }
    TSpravPart* AltSumma() const { return altSumma_; }
    TSpravPart* AltVesKoef() const { return altVesKoef_; }
    TSpravPart* CmpSign() const { return cmpSign_; }
    TSpravPart* CmpResult() const { return cmpResult_; }
    TSpravPart* Way() const { return way_; }
    TValute* Valute() const { return valute_; }
    TSpravPart* OldSumma() const { return oldSumma_; }
    TSpravPart* Modify() const { return modify_; }
    TSpravPart* PaymentOrd() const { return paymentOrd_; }
    TSpravPart* VesKoef() const { return vesKoef_; }

  private:
    // What SetHighlight and SetLineEditable reach: every member but the comparison sign and result, each
    // with its kind (one of the three set), found once when the line is made.
    struct TMarkedMember {
        TSPriznak* Sign = nullptr;
        TValute* Box = nullptr;
        TValue* Value = nullptr;  // a base without its currency, or a plain value
    };

    QStringList fieldNames_;
    std::vector<TMarkedMember> marked_;
    uint8_t highlight_ = 0;
    TSpravPart* vid_;
    TSpravPart* prPlat_;
    TSpravPart* kodDoh_;
    TPayBase* base_;
    TSpravPart* stavka_;
    TSPriznak* stavPriznak_;
    TSpravPart* summa_;
    TPayBase* altBase_;
    TSpravPart* altStavka_;
    TSPriznak* altStavPriznak_;
    TSpravPart* altSumma_;
    TSpravPart* altVesKoef_;
    TSpravPart* cmpSign_;
    TSpravPart* cmpResult_;
    TSpravPart* way_;
    TValute* valute_;
    TSpravPart* oldSumma_;
    TSpravPart* modify_;
    TSpravPart* paymentOrd_;
    TSpravPart* vesKoef_;
};

// A goods item's payment of one kind: the main line and its second line "Add" with derived names.
class TPenalty : public TLinePenalty {
  public:
    TPenalty(const QString& name, TGraphParent* parent, int docKind, bool nationalCurrency,
             const QStringList& fieldNames);

    void Assign(TGraphParent* source) override;
    // Rebuilds the goods item's box 47 rows of this payment, then the line's own rule.
    void ChildChanged(TGraphParent* changed) override;

    // The main line's operation, then Add's.
    void LoadValues(int16_t workArea, int16_t descWorkArea, int mode) override;
    void SaveValues(int16_t workArea) override;
    void ClearValues() override;
    TGraphMain* FindValue(const QString& key, int kind) override;
    // A zero main rate clears both lines; a zero Add rate clears Add and stops its editing.
    void ClearUnratedLines();

    TLinePenalty* Add() const { return add_; }

  private:
    TLinePenalty* add_;
};
