// Amount boxes: an amount in the national currency, the same amount in a foreign currency and that
// currency's box, kept as one node; the customs price of a goods item holds two of them; and the one
// conversion of an amount between two currency boxes through their rates.
#pragma once

#include "model/documents/Valute.h"
#include "model/tree/GraphParent.h"
#include "model/tree/Value.h"

#include <QStringList>

#include <cstdint>
#include <functional>
#include <vector>

// The letter-code field of a currency code field: "_" after its leading digits ("12FV22" gives
// "12_FV22", "G22" gives "_G22"); empty for an empty name.
QString LetterCodeFieldName(const QString& codeField);

class TLineSumma : public TGraphParent {
  public:
    // Field names in order: amount in the national currency, amount in the currency, currency code, rate,
    // currency name, coefficient. The flag is kept for the box's users.
    TLineSumma(const QString& name, TGraphParent* parent, const QStringList& fieldNames, uint8_t currencyTag,
               uint8_t flag);
    // A missing or shared currency box is noted in loadin.log; a shared one stays alive.
    ~TLineSumma() override;

    void Assign(TGraphParent* source) override;
    // An own currency box first, then the two amounts.
    void LoadFromArchive(int16_t workArea, int16_t descWorkArea, int mode) override;

    TValue* SummaRub() const { return summaRub_; }
    TValue* SummaVal() const { return summaVal_; }
    TValute* Valuta() const { return valuta_; }
    bool OwnsValuta() const { return valuta_ && valuta_->Parent() == this; }
    // Puts another box (the document's currency box) in place of the own one, which goes; the amount box
    // neither loads, saves nor frees a box it does not own.
    void ShareValuta(TValute* box);

    uint8_t Flag;
    uint8_t Flag2 = 0;

  private:
    TValue* summaRub_;
    TValue* summaVal_;
    TValute* valuta_;
};

class TCustomPrice : public TGraphParent {
  public:
    // Ten field names: [0], [1] the amounts of Current, [2], [3] of Last, [4] RealTamCost, [5] and [6] the
    // currency codes of Current and Last, [7] and [8] their currency names, [9] RasMetod.
    TCustomPrice(const QString& name, TGraphParent* goodsItem, bool applyNationalCurrency,
                 const QStringList& fieldNames);

    void Assign(TGraphParent* source) override;

    void LoadValues(int16_t workArea, int16_t descWorkArea, int mode);
    void SaveValues(int16_t workArea);
    void ClearValues();
    TGraphMain* FindPriceValue(const QString& key, int kind);
    // In a cargo declaration: Current, Last and the currency of every filled box 47 row of the goods item
    // take the national currency.
    void ApplyNationalCurrency();

    TLineSumma* Current() const { return current_; }
    TLineSumma* Last() const { return last_; }
    TValue* RealTamCost() const { return realTamCost_; }
    TValue* RasMetod() const { return rasMetod_; }
    bool ApplyNational;

  private:
    TLineSumma* current_;
    TLineSumma* last_;
    TValue* realTamCost_;
    TValue* rasMetod_;
};

// What the cargo declaration answers for ApplyNationalCurrency; set by the declaration model. Unset: the
// price belongs to no cargo declaration.
struct TNationalCurrencyHooks {
    std::function<bool(const TCustomPrice&)> InCargoDeclaration;
    // The currency boxes of the filled box 47 rows of the price's goods item.
    std::function<std::vector<TValute*>(const TCustomPrice&)> PaymentRowCurrencies;
};
extern TNationalCurrencyHooks NationalCurrencyHooks;

// The amount converted from one box's currency into another's; none stands for the national currency.
// Never raises: a zero rate gives 0.
double ConvertCurrencyAmount(const TValute* from, const TValute* to, double amount);
void CopyCurrencyCode(TValute* to, const TValute* from);
