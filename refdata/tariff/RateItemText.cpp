// The stored text of a rate item: "|" first, then rate, sign (with "U" for a user rate), plus rate and
// sign, limit rate and sign, preference code, an empty field, the limit's direction, description, limit
// mark and payment code, each followed by "|"; the excise item adds its two marks. The order, the limit
// note, the Variant flag and the signs' currencies and units are not stored: the signs are read again
// from the rate-sign book.
#include "refdata/tariff/RateItems.h"

#include "core/text/NumberText.h"
#include "model/tree/AreaSelection.h"
#include "platform/rtl/FloatText.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// The text up to and with the description stays within this; the record's field holds the rest.
constexpr int kTextBeforeLastFields = 244;
// The leading empty field, the nine fields before the description and the description.
constexpr int kDescriptionField = 10;
const QString kUserRate = u"Пользовательская ставка"_s;

QString rateText(double v) {
    return rtl::floatToStr(RoundDecimals(5, false, v), PointNumberSettings());
}

double rateOf(const QString& field) {
    return rtl::strToFloatDef(field.trimmed(), 0, PointNumberSettings());
}

// A blank code is the rate on value, which the book knows as "%".
QString codeText(const TRateSign& sign) {
    return IsPercentSign(sign) ? u"%"_s : sign.Code;
}

QString flagText(bool on) {
    return on ? u"T"_s : u"F"_s;
}

// A description that is the beginning of the user-rate wording, long enough not to be chance.
bool isUserDescription(const QString& description) {
    return description.size() > 9 &&
           description.compare(kUserRate.left(description.size()), Qt::CaseInsensitive) == 0;
}

}  // namespace

QString TBaseItem::baseText() const {
    QString text = u"|"_s;
    for (const QString& field : {rateText(Rate), codeText(RateSign) + (IsUserRate() ? u"U"_s : QString()),
                                 rateText(PlusRate), codeText(PlusSign), rateText(LimitRate),
                                 codeText(LimitSign), PreferenceCode, QString(), flagText(LimitIsUpper)})
        text += field + u'|';
    text += Description;
    if (text.size() > kTextBeforeLastFields - 1)
        text.truncate(kTextBeforeLastFields);
    return text + u'|' + LimitMark + u'|' + PaymentCode + u'|';
}

QString TBaseItem::ToText() const {
    return baseText();
}

QStringList TBaseItem::readText(const QString& text, int trailingFields) {
    TAreaSelection keep;
    QStringList fields = text.split(u'|');
    // A description holding the separator itself keeps it: the fields beyond the expected count are
    // its own.
    const qsizetype expected = kDescriptionField + 1 + 2 + trailingFields + 1;
    if (fields.size() > expected) {
        const qsizetype extra = fields.size() - expected;
        fields[kDescriptionField] = fields.mid(kDescriptionField, extra + 1).join(u'|');
        fields.remove(kDescriptionField + 1, extra);
    }
    Flags = 0;
    Order = TOrderRef{};
    LimitNote.clear();
    auto signAt = [&](int i) { return RateSignOf(fields.value(i).left(1)); };
    Rate = rateOf(fields.value(1));
    SetFlag(nfBase, Rate != 0);
    const QString sign = fields.value(2);
    SetFlag(nfUser, sign.size() > 1 && sign[1] == u'U');
    RateSign = signAt(2);
    PlusRate = rateOf(fields.value(3));
    SetFlag(nfPlus, PlusRate != 0);
    PlusSign = signAt(4);
    LimitRate = rateOf(fields.value(5));
    SetFlag(nfLimit, LimitRate != 0);
    LimitSign = signAt(6);
    PreferenceCode = fields.value(7).left(4);
    LimitIsUpper = TextToBool(fields.value(9));
    Description = fields.value(kDescriptionField);
    if (isUserDescription(Description))
        SetFlag(nfUser, true);
    LimitMark = fields.value(kDescriptionField + 1).left(1);
    PaymentCode = fields.value(kDescriptionField + 2).left(2);
    return fields.mid(kDescriptionField + 3);
}

void TBaseItem::FromText(const QString& text) {
    readText(text, 0);
}

QString TAkcizItemInfo::ToText() const {
    return baseText() + flagText(SpecialMarks) + u'|' + flagText(Multiplier) + u'|';
}

void TAkcizItemInfo::FromText(const QString& text) {
    const QStringList marks = readText(text, 2);
    SpecialMarks = TextToBool(marks.value(0));
    Multiplier = TextToBool(marks.value(1));
}
