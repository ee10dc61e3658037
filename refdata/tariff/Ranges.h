// The tariff ranges of one goods item: for each of the thirteen payment kinds the rate items that apply
// to the item's commodity code, direction, countries and tariff date, with the one chosen, and the nine
// lists of non-tariff measures with theirs. A refresh reads them from the tariff and measure tables and
// keeps the user's choice; the chosen items are kept in the goods item's record of the working table,
// copied between goods items and turned into box 36 letters.
#pragma once

#include "refdata/tariff/BaseList.h"
#include "refdata/tariff/PermissionItems.h"
#include "refdata/tariff/RateListOwner.h"

#include <QChar>
#include <QString>

#include <array>
#include <cstdint>
#include <memory>

inline constexpr int RatesKindCount = 13;
inline constexpr int MeasureTabCount = PermissionTabCount;

// Payment kinds the ranges treat apart.
inline constexpr int rkSecurity = 0;
inline constexpr int rkDuty = 2;
inline constexpr int rkSpecialDuty = 4;
inline constexpr int rkExcise = 7;
inline constexpr int rkVat = 8;

// The caption of each payment kind's list (empty for kind 1) and the caption text of each measure tab:
// short caption, "|", long caption, "|", header, with "\r" as line break.
const std::array<QString, RatesKindCount>& RateKindCaptions();
extern const std::array<QString, MeasureTabCount> MeasureTabCaptions;

// The remembered choice of one payment kind.
struct TSaveStavPriz {
    double Rate = 0;
    double LimitRate = 0;
    double PlusRate = 0;
    QString RateSign;
    QString RateCurrency;
    QString RateUnit;
    QString LimitSign;
    QString LimitCurrency;
    QString LimitUnit;
    QString PlusSign;
    QString PlusCurrency;
    QString PlusUnit;
    QString PaymentCode;
    QString PaymentMethod;
    QChar Preference = u' ';
    QString Description;

    bool operator==(const TSaveStavPriz&) const = default;
};

// The items of one measure tab.
struct TMeasureList {
    QString Caption;
    TPermissionItems Items;
};

class TRanges {
  public:
    // The lists of every payment kind but kind 1, kind 0 only when the owner lies in a document of kind
    // 35; all choices 0. The owner may be none.
    explicit TRanges(TRateListOwner* owner);
    ~TRanges();
    TRanges(const TRanges&) = delete;
    TRanges& operator=(const TRanges&) = delete;

    // Refills every list from the tables for the code (the rate lists stay empty for a code shorter than
    // 9 characters), the country of origin (the dispatch country for kind 4) and the direction, chooses
    // again what was chosen, and keeps the user rates at the end of their lists. DualUse is looked up
    // only when checkDualUse is set.
    void Refresh(const QString& code, const QString& originCountry, bool checkDualUse, bool import,
                 const QString& dispatchCountry);
    // The same with the additional code for kinds 2, 3 and 7 and the dual-use lookup; the measures are
    // read by the code alone.
    void RefreshWithAddCodes(const QString& code, const QString& addCode, bool checkDualUse, bool import,
                             const QString& dispatchCountry, const QString& originCountry);

    // The chosen item of a kind; none when the kind has no list or its choice lies outside it.
    TBaseItem* CurrentItem(int kind) const;
    // The chosen item of a measure tab; none when the choice lies outside its list.
    TPermissionItem* CurrentMeasure(int tab) const;

    // Every kind 2 to 12 gets one chosen item and every tab one from the current record of the work area
    // (0: nothing is read).
    void LoadFromRecord(int16_t workArea);
    // The chosen items into the current record of the work area (0: nothing is written); fields the
    // table lacks are passed over. A choice outside a non-empty list stops the save before anything is
    // written.
    void SaveToRecord(int16_t workArea);
    // Each kind 2 to 12 and each tab takes a copy of the other's chosen item as its only one.
    void AssignFrom(const TRanges& other);
    // The current choice of every kind.
    void SaveChoices(std::array<TSaveStavPriz, RatesKindCount>& saved) const;
    // The index of the list's item that matches the remembered choice.
    static int FindSavedItem(const TBaseList& list, const TSaveStavPriz& saved);
    // The box 36 letter of every kind.
    void PreferenceLetters(std::array<QChar, RatesKindCount>& letters) const;
    bool HasNoRates() const;
    // The owner's document kind; 0 when it lies in none.
    int DocumentKind() const;
    // Frees every item, clears the Stored flags and sets every choice to 0.
    void ClearAll();

    TRateListOwner* Owner() const { return owner_; }
    TBaseList* List(int kind) const;

    // The record field that keeps the chosen item of a kind; empty for kinds 0 and 1.
    static QString StoredFieldOf(int kind);
    // The record field that keeps the measure choices.
    static QString MeasuresField() { return QStringLiteral("FV47KP"); }

    std::array<std::unique_ptr<TBaseList>, RatesKindCount> Lists;
    std::array<int, RatesKindCount> Chosen{};
    std::array<TMeasureList, MeasureTabCount> Measures;
    std::array<int, MeasureTabCount> MeasureChosen{};
    bool Loaded = false;     // the lists hold items read back or copied, not found in the tables
    bool Refreshed = false;  // the lists have been filled from the tables at least once
    bool DualUse = false;    // the code lies in a range of the dual-use list

  private:
    struct TQuery;
    void refresh(const TQuery& query);
    void fillKind(int kind, const TQuery& query, TSouz& signs);
    void fillMeasures(const TQuery& query, TSouz* signs);
    bool lookUpDualUse(const TQuery& query) const;
    void ensureSecurityList();

    TRateListOwner* owner_;
};
