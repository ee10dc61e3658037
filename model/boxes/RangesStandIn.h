// The tariff ranges of one goods item: for each of the thirteen payment kinds the rate records that apply
// to the item's commodity code with the one chosen, and the nine lists of non-tariff measures with theirs.
// The commodity-code box owns one. Reading the tariff tables belongs to the reference-data code; here the
// lists are filled through one replaceable filler, and the choices are kept across a refresh, read from and
// written to the goods item's archive record, copied between goods items and turned into box 36 letters.
#pragma once

#include "refdata/tariff/PermissionItems.h"
#include "refdata/tariff/RateItems.h"

#include <QChar>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class TGraphParent;
class TDocumentRoot;

inline constexpr int RatesKindCount = 13;
inline constexpr int MeasureTabCount = PermissionTabCount;

// Payment kinds the ranges treat apart.
inline constexpr int rkDuty = 2;
inline constexpr int rkExcise = 7;
inline constexpr int rkVat = 8;

// The rate records of one payment kind and the index of the chosen one (-1: none).
struct TRateList {
    TRateItems Items;
    int Chosen = -1;
    bool ChosenByUser = false;
    bool Stored = false;  // the items were read back from the archive record
};

// The measure items of one tab and the index of the chosen one (-1: none).
struct TMeasureList {
    TPermissionItems Items;
    int Chosen = -1;
    bool ChosenByUser = false;
};

// What a refresh asks for.
struct TRangesQuery {
    QString Code;
    QString AddCode;  // empty for a refresh without additional codes
    QString Country34;
    QString Country15;
    QString Country11;
    bool Import = true;
    int Mode = 0;  // 0 when the item loads, 1 after the code changed
};

class TRangesStandIn {
  public:
    // The commodity-code box that owns the ranges; the document and goods item are found from it.
    explicit TRangesStandIn(TGraphParent* owner);
    ~TRangesStandIn();
    TRangesStandIn(const TRangesStandIn&) = delete;
    TRangesStandIn& operator=(const TRangesStandIn&) = delete;

    // Fills the lists for a query (the lists are empty when it is called); empty fills nothing.
    using TFiller = std::function<void(TRangesStandIn&, const TRangesQuery&)>;
    static void SetFiller(TFiller filler);

    bool ChoicesStored() const { return choicesStored_; }
    // Each payment kind and each measure tab takes a copy of the other's chosen entry as its only one.
    void CopyFrom(const TRangesStandIn& other);
    // The chosen rate record of a payment kind; nullptr when none is chosen.
    TBaseItem* CurrentItem(int kind) const;
    bool HasNoRates() const;
    // The chosen records of kinds 2 to 12 and the measure choices from the current record of the area.
    void LoadChosenRates(int16_t workArea);
    TDocumentRoot* OwnerDocument() const;
    TGraphParent* Owner() const { return owner_; }
    void Refresh(const QString& code, const QString& country34, const QString& country15,
                 const QString& country11, bool import, int mode);
    void RefreshWithAddCodes(const QString& code, const QString& addCode, const QString& country34,
                             const QString& country15, const QString& country11, bool import, int mode);
    // One letter per payment kind for box 36.
    void RequiredPreferences(std::array<QChar, RatesKindCount>& letters) const;
    // The chosen records of kinds 2 to 12 and the measure choices into the current record of the area.
    void StoreChosenRates(int16_t workArea) const;

    TRateList& Rates(int kind) { return rates_.at(size_t(kind)); }
    const TRateList& Rates(int kind) const { return rates_.at(size_t(kind)); }
    TMeasureList& Measures(int tab) { return measures_.at(size_t(tab)); }
    const TMeasureList& Measures(int tab) const { return measures_.at(size_t(tab)); }

    // The archive field that keeps the chosen record of a kind; empty for kinds 0 and 1.
    static QString StoredFieldOf(int kind);
    // The archive field that keeps the measure choices.
    static QString MeasuresField() { return QStringLiteral("FV47KP"); }

  private:
    void refill(const TRangesQuery& query);
    void clearAll();

    TGraphParent* owner_ = nullptr;
    std::array<TRateList, RatesKindCount> rates_;
    std::array<TMeasureList, MeasureTabCount> measures_;
    bool choicesStored_ = false;
};
