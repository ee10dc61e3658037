// The currency box of the value tree: the name, code, letter code, rate per unit and unit count of a
// currency. A typed code, name or letter code looks the currency up in the user currency table and takes
// its rate at the document's rate date from the rate cache; the rate and count are never loaded from the
// archive, only worked out again, and saving writes the rate for the count beside the rate field.
#pragma once

#include "model/tree/GraphParent.h"
#include "model/tree/SpravValue.h"

#include <QStringList>

#include <cstdint>

// The first three characters; "890" and "891" become the code the ruble setting selects ("891" when it
// is not 0 and forOwnBox is set, else "890").
QString NormalizeCurrencyCode(const QString& code, bool forOwnBox = true);

class TValute : public TGraphParent {
  public:
    // Lookup modes.
    static constexpr int lmByCode = 0;
    static constexpr int lmByName = 1;
    static constexpr int lmByLetters = 2;
    static constexpr int lmNone = 3;

    // Field names in order: name, code, letter code, rate, coefficient (an empty one binds to no field).
    TValute(const QString& name, TGraphParent* parent, const QStringList& fieldNames, uint8_t tag);

    void Assign(TGraphParent* source) override;
    void ChildChanged(TGraphParent* changed) override;
    // Asks, unless silent (mode not 0), whether to add the rate to the rates table, and stores it; false.
    bool StoreInReference(int mode) override;
    void BindControls(QObject* form) override;
    void LoadFromArchive(int16_t workArea, int16_t descWorkArea, int mode) override;
    void SaveToArchive(int16_t workArea) override;

    // Fills the box from the user currency table and the rate at the rate date; whether the currency is
    // known. A currency without a rate there gets an empty rate and count 1.
    bool LookupCurrency(int mode);
    // The five texts, without notifications, the code normalised.
    void CopyFrom(const TValute* other);
    void SetHighlight(uint8_t kind);
    void SetEditableAll(bool on);
    void SetStateAll(uint8_t state);
    // The rate date of the owning document (not while it is created, is in state 5 or converts), else the
    // cache's date in use.
    rtl::DateTime RateDate() const;

    TSpravPart* NameValue() const { return name_; }
    TSpravPart* Code() const { return code_; }
    TSpravPart* ReducedName() const { return reduced_; }
    TSpravPart* Kurs() const { return kurs_; }
    TSpravPart* Coeff() const { return coeff_; }
    uint8_t Tag() const { return tag_; }
    // The rate for the unit count: count x rate per unit, 4 decimals.
    double AmountRate() const;

  private:
    void setRate(const QString& code, bool known);

    TSpravPart* name_;
    TSpravPart* code_;
    TSpravPart* reduced_;
    TSpravPart* kurs_;
    TSpravPart* coeff_;
    uint8_t tag_;
};

// The box's rate value read as a number.
double GetKursValue(const TValute* box);
