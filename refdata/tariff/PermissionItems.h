// Non-tariff measure items: one measure that a goods item may be subject to (a tariff preference, a
// licence, a safety certificate, a confirmation of the commodity code, a certificate of origin, an
// examination by the customs laboratory, a customs value control or a ban), with whether it is required
// and the texts the rate-choice window shows for it: a status, an issuing authority and a note. The goods
// item's record keeps one "T"/"F" flag per measure tab.
#pragma once

#include "refdata/tariff/RateItems.h"

#include <QChar>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

// The issuing authority's name, kept in two parts as the issuer table has it.
class TNameBur {
  public:
    QString Name1;
    QString Name2;

    void SetName(const QString& text);
    // Both parts joined: a word broken over them by "-" is joined again, else a blank lies between.
    QString Text() const;
};

// Every measure applies unless its class says otherwise.
class TPermissionItem : public TNsiItem {
  public:
    bool Required = false;  // the measure is required; for a ban: the goods are banned

    // Appends "T" or "F" by Required, then "|".
    virtual void AppendText(QString& text) const;
    virtual bool IsRequired(const TRateItemContext& context) const;
    virtual QString IssuerText() const;
    virtual QString SecondText() const;
    virtual QString NoteText(const TRateItemContext& context) const;

    // Cuts the next "|" field from the text. A blank field gives false and leaves Required as it was;
    // otherwise Required is whether the field begins with "T", "Y", "t" or "y".
    bool FromText(QString& text);

  protected:
    // " Требуется " when Required on import, else " Не требуется".
    QString requiredOnImportText(const TRateItemContext& context) const;
};

// Tab 0: the base duty; Required means it applies without preference.
class TBPoshItemInfo : public TPermissionItem {
  public:
    QString DisplayText(const TRateItemContext& context, double multiplier) const override;
};

// Tabs 1 and 7: a licence, for the listed countries only when a list is given.
class TLcnItemInfo : public TPermissionItem {
  public:
    QStringList Countries;
    bool DualUse = false;
    QString PermitText;  // 70
    QString IssuerCode;  // 3
    TNameBur Issuer;

    bool Applies(const TRateItemContext& context) const override;
    QString DisplayText(const TRateItemContext& context, double multiplier) const override;
    bool IsRequired(const TRateItemContext& context) const override;
    QString IssuerText() const override;
    QString NoteText(const TRateItemContext& context) const override;
};

// Tab 2: a safety certificate.
class TSafetyItemInfo : public TPermissionItem {
  public:
    QString DisplayText(const TRateItemContext& context, double multiplier) const override;
};

// The certificates whose note names who classifies the goods.
class TSertifItem : public TPermissionItem {
  public:
    QChar Authority = u' ';

    QString NoteText(const TRateItemContext& context) const override;
};

// Tab 3: a confirmation of the commodity code.
class TCodesItemInfo : public TSertifItem {
  public:
    QString DisplayText(const TRateItemContext& context, double multiplier) const override;
    bool IsRequired(const TRateItemContext& context) const override;
};

// Tab 4: a certificate of origin, required by the country's development letter.
class TNativeItemInfo : public TSertifItem {
  public:
    QString CountryLetters;  // 2

    QString DisplayText(const TRateItemContext& context, double multiplier) const override;
    // Required for a country whose DEVELOP letter (its PREFER letter when that is blank) is among
    // CountryLetters; the opposite for any other country.
    bool IsRequired(const TRateItemContext& context) const override;
};

// Tab 5: an examination by the customs laboratory.
class TTamLabItemInfo : public TPermissionItem {
  public:
    QString DisplayText(const TRateItemContext& context, double multiplier) const override;
};

// What a value-control row says of its thresholds, kept with the item when it is read.
struct TValueThresholds {
    double Porog = 0;
    double UslOc = 0;
    double Lev1High = 0;
    double Lev1Low = 0;
    double Lev2Low = 0;
    double Lev2High = 0;
    double LevGtk = 0;
    QString Currency;  // p_Val: "U" dollars, else euro
    QString UnitCode;  // EdIzm
    QString UnitName;  // its short name in the units table; empty when unknown
};

// Tab 6: customs value control.
class TValKontrItemInfo : public TPermissionItem {
  public:
    // 1 price threshold, 2 conditional valuation price, 3 distribution of powers, 100 a row without
    // thresholds.
    int Mode = 0;
    TValueThresholds Thresholds;

    QString DisplayText(const TRateItemContext& context, double multiplier) const override;
    QString NoteText(const TRateItemContext& context) const override;
};

// Tab 8: an import or export ban, for every country ("ALL"), the listed ones or, with "~" first, all
// but the listed ones.
class TZapretItemInfo : public TPermissionItem {
  public:
    QString Countries;

    QString DisplayText(const TRateItemContext& context, double multiplier) const override;
    bool IsRequired(const TRateItemContext& context) const override;
    QString NoteText(const TRateItemContext& context) const override;
};

using TPermissionItems = std::vector<std::unique_ptr<TPermissionItem>>;

inline constexpr int PermissionTabCount = 9;

// A new item of the measure tab's class (0 to 8); none for a tab outside them.
std::unique_ptr<TPermissionItem> NewPermissionItem(int tab);
