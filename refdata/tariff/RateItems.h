// Rate items: one applicable rate of one payment kind for a goods item. A main rate, an optional plus
// rate added to it and an optional limit rate that bounds the amount from below or above, each with its
// rate sign, together with the preference code, the payment-kind code, a description and the order the
// rate rests on. The tariff lookup builds them, the goods item's record keeps them as a "|"-separated
// text, the rate-choice window shows them as one line, and the rate calculation turns them into amounts.
#pragma once

#include "refdata/tariff/OrderRef.h"
#include "refdata/tariff/RateSign.h"

#include <QChar>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <vector>

// What an item is shown and applied for: the goods item's direction and the country box the caller
// chose, with the country table's PREFER and DEVELOP letters.
struct TRateItemContext {
    bool Import = true;
    QString CountryCode;
    QChar Prefer;
    QChar Develop;
};

// Flags of an item, one bit each.
enum TNsiFlag : uint8_t {
    nfBase = 1 << 0,     // the main row of a range, or a non-zero stored rate
    nfLimit = 1 << 1,    // a limit rate applies
    nfPlus = 1 << 2,     // a plus rate applies
    nfVariant = 1 << 3,  // a further variant or a constructed item
    nfUser = 1 << 4,     // a rate the user typed
};

// The base of every tariff and measure item.
class TNsiItem {
  public:
    virtual ~TNsiItem() = default;

    uint8_t Flags = nfBase;
    QString Description;
    TOrderRef Order;

    bool HasFlag(uint8_t flag) const { return (Flags & flag) != 0; }
    void SetFlag(uint8_t flag, bool on);

    virtual bool Applies(const TRateItemContext& context) const;
    // The item as one line of the rate-choice window; every rate shown is multiplied by multiplier.
    virtual QString DisplayText(const TRateItemContext& context, double multiplier) const = 0;
};

class TBaseItem : public TNsiItem {
  public:
    double Rate = 0;
    TRateSign RateSign;
    QString PreferenceCode;  // 4; its first letter is the kind's box 36 letter
    double PlusRate = 0;
    TRateSign PlusSign;
    QString LimitNote;  // 50, the limit as the excise shows it
    double LimitRate = 0;
    TRateSign LimitSign;
    bool LimitIsUpper = false;  // true: "но не более", false: "но не менее"
    QString LimitMark;          // 1, the tariff row's PREDEL
    QString PaymentCode;        // 2, the tariff row's PLAT

    // The currency the item's amounts are in; the base gives the default.
    virtual QString CurrencyCode(const QString& defaultCode) const;
    // The text the goods item's record keeps, and back. Reading opens the rate-sign table for the signs
    // and leaves the selected work area as it found it.
    virtual void FromText(const QString& text);
    virtual QString ToText() const;
    // Every field of the other item; an excise item copies its marks from another excise item too.
    virtual void Assign(const TBaseItem& source);

    bool IsZero() const { return Rate == 0 && PlusRate == 0 && LimitRate == 0; }
    bool HasLimit() const { return HasFlag(nfLimit); }
    bool HasPlus() const { return HasFlag(nfPlus); }
    bool IsUserRate() const { return HasFlag(nfUser); }

  protected:
    // The fields after the payment code, which a derived item reads on.
    QStringList readText(const QString& text, int trailingFields);
    QString baseText() const;
    // The main part, then the plus part: what the duty and the excise show alike.
    QString mainAndPlusText(double multiplier) const;
};

// Duties and fees: kinds 2 to 6 and 9 to 12.
class TTaxItemInfo : public TBaseItem {
  public:
    QString DisplayText(const TRateItemContext& context, double multiplier) const override;
    QString CurrencyCode(const QString& defaultCode) const override;
};

// Excise: kind 7, with the row's marks.
class TAkcizItemInfo : public TBaseItem {
  public:
    bool SpecialMarks = false;  // SPETCMAR
    bool Multiplier = false;    // MULT

    QString DisplayText(const TRateItemContext& context, double multiplier) const override;
    QString CurrencyCode(const QString& defaultCode) const override;
    void FromText(const QString& text) override;
    QString ToText() const override;
    void Assign(const TBaseItem& source) override;
};

// VAT: kind 8; it is charged on import only.
class TNdsItemInfo : public TBaseItem {
  public:
    QString DisplayText(const TRateItemContext& context, double multiplier) const override;
};

// Security: kinds 0 and 1.
class TGetsItemInfo : public TBaseItem {
  public:
    QString DisplayText(const TRateItemContext& context, double multiplier) const override;
};

using TRateItems = std::vector<std::unique_ptr<TBaseItem>>;

// A new item of the payment kind's class with an empty payment code; none for a kind outside 0 to 12.
std::unique_ptr<TBaseItem> NewRateItem(int kind);
