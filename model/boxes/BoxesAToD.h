// Lettered boxes of the cargo declaration's main sheet that hold plain values: a payment line of box B
// (also the old fixed-line form of box B, kept to convert old documents), box C (text lines, a date and
// the warehouse) and box D (a date, text lines and a free text). Box A with its two bank accounts and box
// B with its payments table have files of their own.
#pragma once

#include "model/boxes/RefBoxFamily.h"

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <functional>

class TMemValue;
class TValute;

// One payment line of box B, made from eleven base names N0 to N10.
class TGraphBItem : public TRefBox {
  public:
    TGraphBItem(const QString& name, TGraphParent* parent, const QStringList& baseNames);

    // A blank sub-code loaded becomes "1".
    void LoadValues(int16_t workArea, int16_t descWorkArea, int mode) override;
    void Assign(TGraphParent* source) override;
    // A changed kind code fills the income code and, unless the document loads, the payment sign; then
    // OnChange hears of every change.
    void ChildChanged(TGraphParent* changed) override;

    virtual uint8_t GetHighlight() const { return highlight_; }
    virtual void SetHighlight(uint8_t kind);

    TSpravPart* Shifr() const { return shifr_; }
    TSpravPart* Pr_Plat() const { return prPlat_; }
    TSpravPart* SubShifr() const { return subShifr_; }
    TSpravPart* KodDoh() const { return kodDoh_; }
    TSpravPart* Amount() const { return amount_; }
    TValute* Valuta() const { return valuta_; }
    TSpravPart* Factor() const { return factor_; }
    TSpravPart* MaintKind() const { return maintKind_; }
    TSpravPart* SumOfDelay() const { return sumOfDelay_; }
    TValute* ValutaAdd() const { return valutaAdd_; }
    TSpravPart* PaymentOrd() const { return paymentOrd_; }
    TSpravPart* ItemChar() const { return itemChar_; }

    std::function<void(TGraphParent*)> OnChange;

  private:
    uint8_t highlight_ = 0;
    TSpravPart* shifr_;
    TSpravPart* prPlat_;
    TSpravPart* subShifr_;
    TSpravPart* kodDoh_;
    TSpravPart* amount_;
    TValute* valuta_;
    TSpravPart* factor_;
    TSpravPart* maintKind_;
    TSpravPart* sumOfDelay_;
    TValute* valutaAdd_;
    TSpravPart* paymentOrd_;
    TSpravPart* itemChar_;
};

// The eleven base names of each of the 13 fixed lines of the old box B layout.
using TOldBoxBLayout = std::array<QStringList, 13>;
const TOldBoxBLayout& OldBoxBLayout();

// Box C: four text lines, a date and the warehouse number and date.
class TGraphC : public TRefBox {
  public:
    // Seven field names: Str1 to Str4, Date, NSclad, DSclad.
    TGraphC(const QString& name, TGraphParent* parent, const QStringList& fieldNames);

    // The lines and the date; off also clears them. The warehouse stays as it is.
    void SetLinesEditable(bool on);

    TSpravPart* Str(int n) const { return str_[size_t(n - 1)]; }
    TSpravPart* Date() const { return date_; }
    TSpravPart* NSclad() const { return nSclad_; }
    TSpravPart* DSclad() const { return dSclad_; }

  private:
    std::array<TSpravPart*, 4> str_{};
    TSpravPart* date_;
    TSpravPart* nSclad_;
    TSpravPart* dSclad_;
};

// Box D: a date, three text lines and a free text.
class TGraphD : public TRefBox {
  public:
    // Five field names: Date, Str1 to Str3, FreeText.
    TGraphD(const QString& name, TGraphParent* parent, const QStringList& fieldNames);

    // Nothing for a blank key.
    TGraphMain* FindValue(const QString& key, int kind) override;

    TSpravPart* Date() const { return date_; }
    TSpravPart* Str(int n) const { return str_[size_t(n - 1)]; }
    TMemValue* FreeText() const { return freeText_; }

  private:
    TSpravPart* date_;
    std::array<TSpravPart*, 3> str_{};
    TMemValue* freeText_;
};
