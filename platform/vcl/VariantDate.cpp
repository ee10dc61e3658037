/*
 * Turns a variant into a date-time by its stored type: dates directly, numbers as serials, and
 * text only when the caller allows it. A type outside these gives nullopt.
 */
#include "platform/vcl/VariantDate.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

namespace vcl {

bool isNumberVariant(const QVariant& v) {
    switch (v.typeId()) {
        case QMetaType::Double:
        case QMetaType::Float:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Short:
        case QMetaType::UShort:
            return true;
        default:
            return false;
    }
}

QDate toQDate(rtl::DateTime date) {
    int y = 0, m = 0, d = 0;
    rtl::decodeDate(date, y, m, d);
    return QDate(y, m, d);
}

rtl::DateTime fromQDate(const QDate& date) {
    return rtl::encodeDate(date.year(), date.month(), date.day());
}

std::optional<rtl::DateTime> variantDate(const QVariant& v, bool textToo) {
    if (v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime) {
        const QDateTime dt = v.toDateTime();
        const QDate d = v.toDate();
        // Checked before the conversion, so an invalid or null date gives nullopt and never
        // reaches encodeDate.
        if (!d.isValid())
            return std::nullopt;
        rtl::DateTime result = fromQDate(d);
        // The time becomes a fraction of the day's 86,400,000 milliseconds: noon is 43,200,000 of
        // them and adds 0.5.
        if (v.typeId() == QMetaType::QDateTime)
            result += dt.time().msecsSinceStartOfDay() / 86400000.0;
        return result;
    }
    if (isNumberVariant(v))
        return rtl::serialToDateTime(v.toDouble());
    if (textToo && v.typeId() == QMetaType::QString) {
        rtl::DateTime d = 0;
        // Text that does not parse falls through to nullopt, as the types not handled here do.
        if (rtl::tryStrToDate(v.toString().trimmed(), d))
            return d;
    }
    return std::nullopt;
}

}  // namespace vcl
