/*
 * Keeps one value as text and converts it again at each typed read. The typed setters format their
 * value and pass it to SetText, where check accepts or refuses it by data type before Change
 * notifies the owner. Numbers are read through readNumber and dates through parseDateTime. Storing
 * and parsing take the run time's settings at the moment of the call, while format_ shapes the
 * shown dates and adds its own separators to those accepted on input.
 */
#include "core/data/DataConverter.h"

#include "core/text/NumberText.h"
#include "platform/rtl/Exceptions.h"

#include <cmath>

namespace {

bool isDateType(TDataType type) {
    return type == dtDateTime || type == dtDate || type == dtTime;
}

// A number with "," or "." as its decimal separator, whatever the settings say.
bool readNumber(const QString& text, double& value) {
    // The settings are copied, so the change stays local. A comma is a decimal separator here and
    // not a thousands one: "1,234" reads as 1.234.
    rtl::FormatSettings fs = rtl::formatSettings();
    fs.decimalSeparator = u'.';
    QString s = text.trimmed();
    s.replace(u',', u'.');
    return rtl::tryStrToFloat(s, value, fs);
}

// Accepts ASCII digits alone, where QChar::isDigit would also pass the digits of other scripts.
bool isDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

}  // namespace

// The settings are copied once, at construction; a later change of them does not reach a converter
// that already exists.
TDateTimeFormat::TDateTimeFormat() {
    const rtl::FormatSettings& fs = rtl::formatSettings();
    DateFormat = fs.shortDateFormat;
    TimeFormat = fs.longTimeFormat;
    DateTimeFormat = DateFormat + u' ' + TimeFormat;
    DateSeparator = fs.dateSeparator;
    TimeSeparator = fs.timeSeparator;
}

TDATAConverter::TDATAConverter(QObject* owner) : QObject(owner) {}

TDATAConverter::~TDATAConverter() = default;

void TDATAConverter::Change() {
    if (OnChange)
        OnChange(*this);
}

// An integer is checked as a floating number, so "2.5" passes under dtInteger and is converted to
// a whole number on reading. The string, boolean and dtPChar types accept any text.
void TDATAConverter::check(const QString& text, TDataType type) const {
    if (type == dtInteger || type == dtFloat) {
        double value = 0;
        if (!readNumber(text, value))
            rtl::throwNotValid(text, type == dtInteger ? "integer value" : "floating point value");
    } else if (isDateType(type)) {
        rtl::DateTime value = 0;
        if (!parseDateTime(text, value))
            rtl::throwNotValid(text, "date and time");
    }
}

void TDATAConverter::SetText(const QString& text) {
    const QString previous = text_;
    text_ = text;
    try {
        check(text_, dataType_);
    } catch (const rtl::ConvertError&) {
        text_ = previous;
        if (RaiseOnError)
            throw;
        return;
    }
    // Reached for accepted text alone, so a refused text causes no notification; storing the same
    // text again does notify.
    Change();
}

void TDATAConverter::SetDataType(TDataType type) {
    if (type == dataType_)
        return;
    dataType_ = type;
    try {
        check(text_, dataType_);
    } catch (const rtl::ConvertError&) {
        // Unlike in SetText, the value has changed even on failure: the new type stays and the
        // text is gone. The notification therefore goes out before the error is raised again.
        text_.clear();
        Change();
        if (RaiseOnError)
            throw;
        return;
    }
    Change();
}

// The text's separators are made the program's own before it is read with the program's formats, so
// "05/03/2007 10-30" reads as well as "05.03.2007 10:30".
bool TDATAConverter::parseDateTime(const QString& text, rtl::DateTime& value) const {
    const rtl::FormatSettings& fs = rtl::formatSettings();
    QString s = text.trimmed();
    for (QChar& c : s) {
        // The fixed characters are tested along with the converter's own separator. When its date
        // and time separators are the same character, that character is ambiguous and only the
        // fixed ones are replaced.
        if (c == u'.' || c == u'/' || (c == format_.DateSeparator && c != format_.TimeSeparator))
            c = fs.dateSeparator;
        else if (c == u'-' || c == u':' || (c == format_.TimeSeparator && c != format_.DateSeparator))
            c = fs.timeSeparator;
    }
    return !s.isEmpty() && rtl::tryStrToDateTime(s, value, fs);
}

bool TDATAConverter::AsBoolean() const {
    // Cut to 15 characters because the display texts are cut to the same length; a longer text
    // could not equal displayTrue_ otherwise.
    const QString s = text_.left(15);
    if (s.isEmpty())
        return false;
    const QChar first = s.front();
    if (first == u'T' || first == u'Y' || first == u't' || first == u'y')
        return true;
    return s == displayTrue_;
}

rtl::DateTime TDATAConverter::AsDateTime() const {
    rtl::DateTime value = 0;
    return parseDateTime(text_, value) ? value : 0;
}

rtl::DateTime TDATAConverter::AsDate() const {
    // The whole part counts days and the fraction is the time of day: 39146.75 splits into day
    // 39146 and 0.75, which is 18:00.
    return std::trunc(AsDateTime());
}

rtl::DateTime TDATAConverter::AsTime() const {
    const rtl::DateTime value = AsDateTime();
    return value - std::trunc(value);
}

double TDATAConverter::AsFloat() const {
    // For the date types the number is the day value itself, so AsInteger, which goes through
    // here, works on dates too.
    switch (dataType_) {
        case dtDateTime:
            return AsDateTime();
        case dtDate:
            return AsDate();
        case dtTime:
            return AsTime();
        default: {
            double value = 0;
            return readNumber(text_, value) ? value : 0;
        }
    }
}

int TDATAConverter::AsInteger() const {
    return RoundToInt(AsFloat());
}

QString TDATAConverter::AsString() const {
    switch (dataType_) {
        case dtString:
            return text_;
        case dtInteger:
            return QString::number(AsInteger());
        case dtFloat:
            return rtl::floatToStrF(AsFloat(), FloatFormat, Precision, Digits);
        case dtDateTime:
            return rtl::formatDateTime(format_.DateTimeFormat, AsDateTime());
        case dtDate:
            return rtl::formatDateTime(format_.DateFormat, AsDate());
        case dtTime:
            return rtl::formatDateTime(format_.TimeFormat, AsTime());
        case dtBoolean:
            return AsBoolean() ? displayTrue_ : displayFalse_;
        case dtPChar:
            break;
    }
    return {};
}

void TDATAConverter::SetAsBoolean(bool value) {
    SetText(value ? displayTrue_ : displayFalse_);
}

// Dates are stored with the four-digit year whatever the short date format says, so that a copy never
// changes a date's century.
void TDATAConverter::storeDateTime(rtl::DateTime value) {
    rtl::FormatSettings fs = rtl::formatSettings();
    fs.shortDateFormat = QStringLiteral("dd.mm.yyyy");
    QString text;
    try {
        text = rtl::dateTimeToStr(value, fs);
    } catch (const rtl::Exception&) {
        // A value that cannot be formatted becomes empty text. SetText refuses that under a date
        // type, so the previous value stays, but stores it under dtString.
        text.clear();
    }
    SetText(text);
}

void TDATAConverter::SetAsDateTime(rtl::DateTime value) {
    storeDateTime(value);
}

// The time part is stored as well; AsDate and AsTime drop the other part on reading.
void TDATAConverter::SetAsDate(rtl::DateTime value) {
    storeDateTime(value);
}

void TDATAConverter::SetAsTime(rtl::DateTime value) {
    storeDateTime(value);
}

void TDATAConverter::SetAsFloat(double value) {
    if (isDateType(dataType_))
        storeDateTime(value);
    else
        SetText(rtl::floatToStr(value));
}

void TDATAConverter::SetAsInteger(int value) {
    // Under a date type the integer goes on to SetAsFloat and is stored as a day number.
    if (dataType_ == dtInteger)
        SetText(QString::number(value));
    else
        SetAsFloat(value);
}

// Judges a character without its place: each character of "1-2" passes, and only SetText refuses
// the whole. A float accepts just the settings' decimal separator here, though readNumber takes
// both.
bool TDATAConverter::IsValidChar(QChar c) const {
    switch (dataType_) {
        case dtInteger:
            return c == u'+' || c == u'-' || isDigit(c);
        case dtFloat:
            return c == u'+' || c == u'-' || isDigit(c) || c == u'E' || c == u'e' ||
                   c == rtl::formatSettings().decimalSeparator;
        case dtPChar:
            return false;
        default:
            return true;
    }
}
