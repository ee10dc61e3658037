/*
 * Converts between a field's normal form and the texts, numbers, logicals and dates that callers
 * use, choosing by the type letter. A Field holds no value itself: readers fetch a FieldValue from
 * the dataset, and setters build a new one and hand it to writeValue. Setters check first and
 * write last, so a refused value throws before the dataset is touched. Several setters for C and M
 * fields pass through setAsString, which applies the width.
 */
#include "platform/vcl/Field.h"

#include "platform/rtl/FloatText.h"
#include "platform/vcl/Dataset.h"
#include "platform/vcl/PictureMask.h"
#include "platform/xbase/dbf/Dates.h"
#include "platform/xbase/dbf/FieldCodec.h"

#include <QRegularExpression>

#include <cmath>
#include <limits>
#include <string>

namespace vcl {

namespace {

QString dtos(int64_t day) {
    return QString::fromLatin1(xbase::dtosFromJulian(xbase::julianFromProgramDay(day)));
}

// "dd.mm.yyyy", "dd.mm.yy" (the year placed by the engine's epoch) or the stored "YYYYMMDD"; 0 when the
// text is none of them or no valid date.
int64_t dayFromText(const QString& text) {
    // The separators need not match each other, and the year has two or four digits, so "1/2-24"
    // passes and "1.2.024" does not.
    static const QRegularExpression dotted(QStringLiteral("^(\\d{1,2})[./-](\\d{1,2})[./-](\\d{2}|\\d{4})$"));
    const QString t = text.trimmed();
    // Eight plain digits can only be the stored form, as the dotted pattern needs separators.
    if (t.size() == 8 && std::all_of(t.begin(), t.end(), [](QChar c) { return c.isDigit(); }))
        return xbase::programDayFromJulian(xbase::julianFromDtos(t.toStdString()));
    const QRegularExpressionMatch m = dotted.match(t);
    if (!m.hasMatch())
        return 0;
    int year = m.captured(3).toInt();
    if (m.captured(3).size() == 2)
        year = PictureMask::yearFromTwoDigits(year, dateEpoch());
    const xbase::Ymd ymd{year, m.captured(2).toInt(), m.captured(1).toInt()};
    // The parts are checked before conversion, so "31.02.2024" gives 0 and not a day in March.
    return xbase::isValidYmd(ymd) ? xbase::programDayFromJulian(xbase::julianFromYmd(ymd)) : 0;
}

// What an unfilled date mask leaves, such as "  .  .    ", counts as blank, and so does an empty
// text. setAsString then clears the field where it would otherwise refuse the text.
bool blankDateText(const QString& text) {
    for (QChar c : text) {
        if (c != u' ' && c != u'.')
            return false;
    }
    return true;
}

// Has three outcomes: a value, nullopt with known true for an empty text (a blank logical), and
// nullopt with known false for a word in neither list. Callers must test known first. Case and
// outer blanks do not matter, so " да " is true.
std::optional<bool> logicalOf(const QString& text, bool& known) {
    static const QStringList yes{"T", ".T.", "Y", "TRUE", "YES", "Д", "ДА"};
    static const QStringList no{"F", ".F.", "N", "FALSE", "NO", "Н", "НЕТ"};
    const QString t = text.trimmed().toUpper();
    known = true;
    if (t.isEmpty())
        return std::nullopt;
    if (yes.contains(t))
        return true;
    if (no.contains(t))
        return false;
    known = false;
    return std::nullopt;
}

}  // namespace

Field::Field(TableDataset& dataset, int fieldNo, const QString& name, char type, int width, int decimals)
    : dataset_(dataset), fieldNo_(fieldNo), name_(name), type_(type), width_(width), decimals_(decimals) {
    // asString gives a date as ten characters, "dd.mm.yyyy", whatever width the table states.
    if (type == 'D')
        displayWidth_ = 10;
}

bool Field::isNumeric() const {
    return type_ == 'N' || type_ == 'F' || type_ == 'B' || type_ == 'I' || type_ == 'Y';
}

// The place is kept by the dataset's own list and not here, so moving one field can change the
// index of others.
int Field::index() const {
    return dataset_.indexOf(this);
}

void Field::setIndex(int index) {
    dataset_.moveField(this, index);
}

FieldValue Field::value() const {
    return dataset_.readValue(*this);
}

QString Field::text() const {
    const FieldValue v = value();
    if (isNumeric()) {
        if (v.blank)
            return QString(width_, u' ');
        std::string out(size_t(width_), ' ');
        // A number that does not fit its width is shown as a full row of asterisks, so the result
        // keeps its length.
        if (!xbase::formatNumber(v.number, width_, decimals_, out.data()))
            out.assign(size_t(width_), '*');
        return QString::fromLatin1(out);
    }
    switch (type_) {
        case 'D':
            return v.blank ? QString(8, u' ') : v.text;
        case 'L':
            return v.blank ? QStringLiteral(" ") : QString(v.logical ? u'T' : u'F');
        case 'C':
            // The last argument also cuts longer text, so the result is exactly width_ characters:
            // "AB" in a width of 4 gives "AB" and two blanks.
            return v.text.leftJustified(width_, u' ', true);
        default:
            return v.text;
    }
}

QString Field::asString() const {
    const FieldValue v = value();
    if (isNumeric())
        return v.blank ? QString() : rtl::floatToStr(v.number);
    switch (type_) {
        case 'C': {
            // Only trailing blanks go; leading ones belong to the value.
            QString s = v.text;
            while (s.endsWith(u' '))
                s.chop(1);
            return s;
        }
        case 'D':
            // "20240315" is taken apart as 15, 03 and 2024 and gives "15.03.2024".
            return v.blank ? QString() : v.text.mid(6, 2) + u'.' + v.text.mid(4, 2) + u'.' + v.text.left(4);
        case 'L':
            return v.blank ? QString() : v.logical ? QStringLiteral("True") : QStringLiteral("False");
        default:
            return v.text;
    }
}

double Field::asFloat() const {
    const FieldValue v = value();
    if (isNumeric())
        return v.number;
    if (type_ == 'C' || type_ == 'M')
        return xbase::parseNumber(v.text.toStdString());
    if (type_ == 'L')
        return v.logical ? 1 : 0;
    return 0;
}

int Field::asInteger() const {
    const double d = asFloat();
    // Written as a negated range test so that NaN, which fails both comparisons, gives 0 too.
    if (!(d > std::numeric_limits<int>::min() - 1.0 && d < std::numeric_limits<int>::max() + 1.0))
        return 0;
    // Halves round away from zero: 2.5 gives 3 and -2.5 gives -3.
    return static_cast<int>(std::lround(d));
}

bool Field::asBoolean() const {
    const FieldValue v = value();
    if (type_ == 'L')
        return !v.blank && v.logical;
    if (isNumeric())
        return v.number != 0;
    const QString t = v.text.trimmed();
    // For the other types only the first character after trimming counts, so "Yes" and "true" are
    // both true, and an empty text is false.
    return !t.isEmpty() && QStringLiteral("TtYy").contains(t[0]);
}

// A C field is read through dayFromText and so accepts the dotted and the stored form. Types other
// than D and C give 0.
int64_t Field::asDate() const {
    const FieldValue v = value();
    if (type_ == 'D')
        return v.blank ? 0 : xbase::programDayFromJulian(xbase::julianFromDtos(v.text.toStdString()));
    if (type_ == 'C')
        return dayFromText(v.text);
    return 0;
}

QString Field::displayText() const {
    QString s = asString();
    // The hook takes a non-const Field, hence the cast. It gets the asString text and may replace
    // it in place.
    if (onGetText_)
        onGetText_(const_cast<Field&>(*this), s, true);
    return s;
}

// Does not return, so callers need no else after it. The two-argument arg fills both places at
// once, so a "%2" inside the user's text stays as typed.
void Field::refuse(const QString& text) const {
    throw DatabaseError(QStringLiteral("'%1' - недопустимое значение для поля '%2'").arg(text, name_));
}

// Only N and F are limited by width and decimals here. The number is formatted into a scratch
// buffer with the same call text() uses, so what passes can also be shown.
void Field::checkFits(double value) const {
    if (type_ != 'N' && type_ != 'F')
        return;
    std::string out(size_t(width_), ' ');
    if (!xbase::formatNumber(value, width_, decimals_, out.data()))
        refuse(rtl::floatToStr(value));
}

// v starts out blank, so a branch that fills in nothing clears the field.
void Field::setAsString(const QString& text) {
    FieldValue v;
    if (isNumeric()) {
        QString t = text.trimmed();
        // A comma counts as the decimal separator, never as a thousands mark: "1,5" is read as 1.5
        // and "1,234" as 1.234.
        t.replace(u',', u'.');
        if (!t.isEmpty()) {
            double d = 0;
            if (!xbase::parseNumberStrict(t.toStdString(), d))
                refuse(text);
            checkFits(d);
            v.number = d;
            v.blank = false;
        } else if (type_ != 'N' && type_ != 'F') {
            v.blank = false;  // binary numbers have no blank: an empty text is 0
        }
    } else {
        switch (type_) {
            case 'C':
                // Text that is too long is cut, not refused as a number would be: "ABCD" in a
                // width of 3 is kept as "ABC".
                v.text = text.left(width_);
                v.blank = v.text.trimmed().isEmpty();
                break;
            case 'D':
                if (!blankDateText(text)) {
                    const int64_t day = dayFromText(text);
                    // dayFromText uses 0 for "no date", so it cannot stand for a real day here.
                    if (day == 0)
                        refuse(text);
                    v.text = dtos(day);
                    v.blank = false;
                }
                break;
            case 'L': {
                bool known = false;
                const std::optional<bool> b = logicalOf(text, known);
                if (!known)
                    refuse(text);
                // An empty text arrives as known without a value and makes the logical blank.
                v.blank = !b;
                v.logical = b.value_or(false);
                break;
            }
            default:
                // Not cut to the width, and blank only when there are no characters at all; unlike
                // in a C field, spaces alone count as content.
                v.text = text;
                v.blank = text.isEmpty();
                break;
        }
    }
    dataset_.writeValue(*this, v);
}

// C and M fields take the number as text. Dates, logicals and other types refuse it.
void Field::setAsFloat(double value) {
    if (isNumeric()) {
        checkFits(value);
        FieldValue v;
        v.number = value;
        v.blank = false;
        return dataset_.writeValue(*this, v);
    }
    if (type_ == 'C' || type_ == 'M')
        return setAsString(rtl::floatToStr(value));
    refuse(rtl::floatToStr(value));
}

void Field::setAsBoolean(bool value) {
    if (type_ == 'L') {
        FieldValue v;
        v.logical = value;
        v.blank = false;
        return dataset_.writeValue(*this, v);
    }
    // Goes through setAsFloat, so the 1 or 0 gets the same width check as any number.
    if (isNumeric())
        return setAsFloat(value ? 1 : 0);
    if (type_ == 'C')
        return setAsString(value ? QStringLiteral("T") : QStringLiteral("F"));
    refuse(value ? QStringLiteral("True") : QStringLiteral("False"));
}

void Field::setAsDate(int64_t day) {
    if (type_ == 'D') {
        FieldValue v;
        // Zero and negative days mean no date and leave v blank, which clears the field.
        if (day > 0) {
            v.text = dtos(day);
            v.blank = false;
        }
        return dataset_.writeValue(*this, v);
    }
    if (type_ == 'C') {
        const QString d = dtos(day);
        // A C field gets the dotted text that asDate can read back. It takes ten characters, and
        // setAsString cuts whatever exceeds the width.
        return setAsString(day > 0 ? d.mid(6, 2) + u'.' + d.mid(4, 2) + u'.' + d.left(4) : QString());
    }
    refuse(QString::number(day));
}

void Field::clear() {
    FieldValue v;
    // Binary numbers have no blank form, so clearing them writes 0 as a real value and isNull need
    // not be true afterwards.
    if (type_ == 'B' || type_ == 'I' || type_ == 'Y')
        v.blank = false;
    dataset_.writeValue(*this, v);
}

}  // namespace vcl
