/*
 * Builds the one-line texts of rate items, copies items, names their currency and creates them by
 * payment kind. Each DisplayText scales the rates by the multiplier and formats them through
 * ratePart; duties and excise share mainAndPlusText and differ in how they append the limit.
 * Whether a part is shown depends on its scaled rate being non-zero, not on the item's flags.
 */
#include "refdata/tariff/RateItems.h"

#include "platform/rtl/FloatText.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// Rates are shown with seven significant digits and a decimal point whatever the locale.
QString shown(double v) {
    // fs is a local copy, so forcing the point leaves the program-wide format settings alone.
    rtl::FormatSettings fs = rtl::formatSettings();
    fs.decimalSeparator = u'.';
    return rtl::floatToStrF(v, rtl::FloatFormat::General, 7, 0, fs);
}

QString ratePart(double v, const TRateSign& sign) {
    return shown(v) + u' ' + sign.Name;
}

const QString kNotCharged = u" Не облагается"_s;

}  // namespace

void TNsiItem::SetFlag(uint8_t flag, bool on) {
    // The bit operators work on int, hence the casts back. Other bits stay as they are: Flags 5
    // (nfBase and nfPlus) with nfPlus cleared becomes 1.
    Flags = on ? uint8_t(Flags | flag) : uint8_t(Flags & ~flag);
}

bool TNsiItem::Applies(const TRateItemContext&) const {
    return true;
}

QString TBaseItem::CurrencyCode(const QString& defaultCode) const {
    return defaultCode;
}

// Copies field by field, so a field added to TNsiItem or TBaseItem must be added here too or
// copies will lose it.
void TBaseItem::Assign(const TBaseItem& source) {
    Flags = source.Flags;
    Rate = source.Rate;
    Description = source.Description;
    RateSign = source.RateSign;
    PreferenceCode = source.PreferenceCode;
    PlusRate = source.PlusRate;
    PlusSign = source.PlusSign;
    LimitNote = source.LimitNote;
    LimitRate = source.LimitRate;
    LimitSign = source.LimitSign;
    LimitIsUpper = source.LimitIsUpper;
    LimitMark = source.LimitMark;
    PaymentCode = source.PaymentCode;
    Order = source.Order;
}

QString TBaseItem::mainAndPlusText(double multiplier) const {
    const double main = Rate * multiplier;
    // A zero main rate does not end the text: Rate 0 with PlusRate 2 and multiplier 1 gives the
    // not-charged wording followed by " + 2" and the plus sign's name.
    QString text = main != 0 ? ratePart(main, RateSign) : kNotCharged;
    if (const double plus = PlusRate * multiplier; plus != 0)
        text += u" + "_s + ratePart(plus, PlusSign);
    return text;
}

QString TTaxItemInfo::DisplayText(const TRateItemContext&, double multiplier) const {
    QString text = u' ' + mainAndPlusText(multiplier);
    if (const double limit = LimitRate * multiplier; limit != 0)
        text += u" но не "_s + (LimitIsUpper ? u"более"_s : u"менее"_s) + u' ' + ratePart(limit, LimitSign);
    return text;
}

QString TTaxItemInfo::CurrencyCode(const QString& defaultCode) const {
    // Only "000" falls back to the default; an empty currency, as in the record of an unknown
    // sign, is returned empty.
    return RateSign.Currency == u"000"_s ? defaultCode : RateSign.Currency;
}

QString TAkcizItemInfo::DisplayText(const TRateItemContext&, double multiplier) const {
    QString text = u' ' + mainAndPlusText(multiplier);
    // LimitNote is ready-made text, so the multiplier decides only whether it appears and does not
    // scale it.
    if (LimitRate * multiplier != 0)
        text += u' ' + LimitNote;
    return text;
}

QString TAkcizItemInfo::CurrencyCode(const QString& defaultCode) const {
    // Unlike the duty, the excise answers with letter codes, and a currency other than these three
    // gives the default.
    if (RateSign.Currency == u"000"_s)
        return u"РУБ"_s;
    if (RateSign.Currency == u"978"_s)
        return u"XEU"_s;
    if (RateSign.Currency == u"840"_s)
        return u"USD"_s;
    return defaultCode;
}

void TAkcizItemInfo::Assign(const TBaseItem& source) {
    TBaseItem::Assign(source);
    // The cast gives null for an item of another class; this item then keeps its own marks.
    if (const auto* excise = dynamic_cast<const TAkcizItemInfo*>(&source)) {
        SpecialMarks = excise->SpecialMarks;
        Multiplier = excise->Multiplier;
    }
}

QString TNdsItemInfo::DisplayText(const TRateItemContext& context, double multiplier) const {
    const double main = Rate * multiplier;
    // On export the rate is ignored. kNotCharged brings its own leading space, so both outcomes
    // begin with one.
    return main != 0 && context.Import ? u' ' + ratePart(main, RateSign) : kNotCharged;
}

QString TGetsItemInfo::DisplayText(const TRateItemContext&, double multiplier) const {
    const double main = Rate * multiplier;
    return main != 0 ? u' ' + ratePart(main, RateSign) : kNotCharged;
}

std::unique_ptr<TBaseItem> NewRateItem(int kind) {
    switch (kind) {
        case 0:
        case 1:
            return std::make_unique<TGetsItemInfo>();
        case 7:
            return std::make_unique<TAkcizItemInfo>();
        case 8:
            return std::make_unique<TNdsItemInfo>();
        case 2:
        case 3:
        case 4:
        case 5:
        case 6:
        case 9:
        case 10:
        case 11:
        case 12:
            return std::make_unique<TTaxItemInfo>();
        default:
            return nullptr;
    }
}
