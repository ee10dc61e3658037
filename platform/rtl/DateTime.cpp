/*
 * Converts between day numbers, calendar fields, serials and text. A DateTime is one double, so
 * dates are encoded into its whole part and times into its fraction, and the two are added.
 * Calendar arithmetic is left to the xbase date functions, by way of Julian days. For output,
 * DateWriter decodes the value once and walks the format string, calling itself for formats that
 * name another. For input, Scanner moves one position through the text, and a result counts when
 * the scan reaches the end. The try functions report failure as false, and their counterparts
 * throw ConvertError.
 */
#include "platform/rtl/DateTime.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/TextCompare.h"
#include "platform/xbase/dbf/Dates.h"

#include <QDateTime>

#include <cmath>

namespace rtl {

namespace {

constexpr int64_t kMsecsPerDay = 86400000;

QString pad(int v, int width) {
    return QString::number(v).rightJustified(width, u'0');
}

}  // namespace

bool isLeapYear(int year) {
    return xbase::isLeapYear(year);
}

int daysInMonth(int year, int month) {
    return month >= 1 && month <= 12 ? xbase::daysInMonth(year, month) : 0;
}

// On failure date keeps its old value, so the result must be tested before date is used.
bool tryEncodeDate(int year, int month, int day, DateTime& date) {
    const xbase::Ymd ymd{year, month, day};
    if (!xbase::isValidYmd(ymd))
        return false;
    // Goes from calendar date to Julian day to program day; decodeDate takes the same two steps
    // backward.
    date = DateTime(xbase::programDayFromJulian(xbase::julianFromYmd(ymd)));
    return true;
}

DateTime encodeDate(int year, int month, int day) {
    DateTime d = 0;
    if (!tryEncodeDate(year, month, day, d))
        throw ConvertError(QStringLiteral("Invalid argument to date encode"));
    return d;
}

void decodeDate(DateTime date, int& year, int& month, int& day) {
    const double whole = std::trunc(date);
    // The negated comparison also catches NaN, for which a plain test for less than 1 would be
    // false. The upper bound keeps the cast to int64_t in range.
    if (!(whole >= 1) || whole > 1e9) {
        year = month = day = 0;
        return;
    }
    const xbase::Ymd ymd = xbase::ymdFromJulian(xbase::julianFromProgramDay(int64_t(whole)));
    year = ymd.year;
    month = ymd.month;
    day = ymd.day;
}

bool tryEncodeTime(int hour, int minute, int second, int msec, DateTime& time) {
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || msec < 0 ||
        msec > 999)
        return false;
    // The largest count, 86399999, fits an int. The cast makes the division floating: 6:00 is
    // 21600000 / 86400000 = 0.25.
    time = double(((hour * 60 + minute) * 60 + second) * 1000 + msec) / kMsecsPerDay;
    return true;
}

DateTime encodeTime(int hour, int minute, int second, int msec) {
    DateTime t = 0;
    if (!tryEncodeTime(hour, minute, second, msec, t))
        throw ConvertError(QStringLiteral("Invalid argument to time encode"));
    return t;
}

void decodeTime(DateTime time, int& hour, int& minute, int& second, int& msec) {
    double whole = 0;
    const double frac = std::fabs(std::modf(time, &whole));
    int64_t ms = std::llround(frac * kMsecsPerDay);
    // Rounding can reach a full day: a fraction of 0.999999999 is 86399999.91 ms and rounds to
    // 86400000. It is capped at 23:59:59.999 because decodeDate truncates and would not move on to
    // the next day.
    if (ms >= kMsecsPerDay)
        ms = kMsecsPerDay - 1;
    msec = int(ms % 1000);
    second = int(ms / 1000 % 60);
    minute = int(ms / 60000 % 60);
    hour = int(ms / 3600000);
}

int dayOfWeek(DateTime date) {
    // Day 1, 1 January of year 1, was a Monday.
    const int64_t d = int64_t(std::trunc(date));
    // The remainder of a negative day is negative in C++, hence the second reduction. Day 729390
    // leaves 4 and gives 5, a Thursday.
    return int(((d % 7) + 7) % 7) + 1;
}

DateTime serialToDateTime(double serial) {
    const double days = std::trunc(serial);
    // -1.25 splits into -1 and 0.25 and gives 693593.25. Serials between -1 and 0 have the whole
    // part 0, so -0.25 and 0.25 both give 693594.25.
    return kSerialDayZero + days + std::fabs(serial - days);
}

double dateTimeToSerial(DateTime dt) {
    const double days = std::floor(dt) - kSerialDayZero;
    const double time = dt - std::floor(dt);
    // The reverse of serialToDateTime: 693593.25 has days -1 and time 0.25, and subtracting the
    // time gives -1.25 again.
    return days < 0 ? days - time : days + time;
}

DateTime now() {
    // The clock is read once, so that date and time belong to the same instant even around
    // midnight.
    const QDateTime t = QDateTime::currentDateTime();
    const QDate d = t.date();
    return encodeDate(d.year(), d.month(), d.day()) + double(t.time().msecsSinceStartOfDay()) / kMsecsPerDay;
}

DateTime currentDate() {
    return std::trunc(now());
}

namespace {

// Holds the decoded fields of one value and gathers the text in result. The settings are kept by
// reference and must outlive the writer.
class DateWriter {
  public:
    DateWriter(DateTime dt, const FormatSettings& fs) : fs_(fs) {
        decodeDate(dt, year_, month_, day_);
        decodeTime(dt, hour_, minute_, second_, msec_);
        // 0 marks a value without a date; the day names are then left out.
        dow_ = year_ ? dayOfWeek(dt) : 0;
    }

    void append(const QString& format, int depth);
    QString result;

  private:
    bool hasTime() const { return hour_ || minute_ || second_ || msec_; }

    const FormatSettings& fs_;
    int year_, month_, day_, hour_, minute_, second_, msec_, dow_;
};

void DateWriter::append(const QString& format, int depth) {
    // A format that names another (ddddd, c, t) goes one level deeper; deeper than that is plain text.
    if (depth > 2) {
        // Levels 0 to 2 are interpreted. Without this cut a short date format that itself contains
        // c or ddddd would recurse without end.
        result += format;
        return;
    }
    QChar last;
    const qsizetype n = format.size();
    for (qsizetype i = 0; i < n;) {
        const QChar starter = format[i];
        QChar token = QChar(upperCase(QString(starter))[0]);
        if (token.unicode() >= u'A' && token.unicode() <= u'Z') {
            // An M means minutes when the letter token before it was H: in hh:mm the colon is no
            // letter and leaves last at H. It is then recorded as N, so a further M is a month
            // again.
            if (token == u'M' && last == u'H')
                token = u'N';
            last = token;
        }
        qsizetype count = 1;
        // Extends count over a run of the same letter in either case, so Yy counts as two. The
        // tokens c, / and : do not call it and are taken one character at a time.
        auto takeCount = [&] {
            while (i + count < n && format[i + count].toUpper() == starter.toUpper())
                ++count;
        };
        switch (token.unicode()) {
            case u'Y':
                takeCount();
                // One or two letters write 1998 as 98, three or more as 1998.
                result += count <= 2 ? pad(year_ % 100, 2) : pad(year_, 4);
                break;
            case u'M':
                takeCount();
                // A value without a date has month 0; the branch for names skips it, as it would
                // index the names with -1.
                if (count == 1)
                    result += QString::number(month_);
                else if (count == 2)
                    result += pad(month_, 2);
                else if (month_ >= 1)
                    result += count == 3 ? fs_.shortMonthNames[month_ - 1] : fs_.longMonthNames[month_ - 1];
                break;
            case u'D':
                takeCount();
                if (count == 1)
                    result += QString::number(day_);
                else if (count == 2)
                    result += pad(day_, 2);
                else if (count == 3)
                    result += dow_ ? fs_.shortDayNames[dow_ - 1] : QString();
                else if (count == 4)
                    result += dow_ ? fs_.longDayNames[dow_ - 1] : QString();
                else if (count == 5)
                    append(fs_.shortDateFormat, depth + 1);
                else
                    append(fs_.longDateFormat, depth + 1);
                break;
            case u'H':
                takeCount();
                result += count == 1 ? QString::number(hour_) : pad(hour_, 2);
                break;
            case u'N':
                takeCount();
                result += count == 1 ? QString::number(minute_) : pad(minute_, 2);
                break;
            case u'S':
                takeCount();
                result += count == 1 ? QString::number(second_) : pad(second_, 2);
                break;
            case u'Z':
                takeCount();
                // Two letters already pad to three digits: 7 ms is 7 for z and 007 for zz.
                result += count == 1 ? QString::number(msec_) : pad(msec_, 3);
                break;
            case u'T':
                takeCount();
                append(count == 1 ? fs_.shortTimeFormat : fs_.longTimeFormat, depth + 1);
                break;
            case u'C':
                append(fs_.shortDateFormat, depth + 1);
                // A value at exactly midnight is written as a date alone.
                if (hasTime()) {
                    result += u' ';
                    append(fs_.longTimeFormat, depth + 1);
                }
                break;
            case u'/':
                result += fs_.dateSeparator;
                break;
            case u':':
                result += fs_.timeSeparator;
                break;
            case u'\'':
            case u'"': {
                // The text runs to the next quote of the same kind, so the other kind can stand
                // inside it. For 'at' at position 0, end is 3, two characters are copied and count
                // is 4.
                qsizetype end = format.indexOf(starter, i + 1);
                if (end < 0)
                    end = n;
                result += format.mid(i + 1, end - i - 1);
                // With no closing quote end is n, and the minimum makes i land exactly on n.
                count = std::min(end, n - 1) - i + 1;
                break;
            }
            default:
                result += starter;
                break;
        }
        i += count;
    }
}

// Reading dates and times: numbers and separators with blanks allowed before each.
class Scanner {
  public:
    // Text and settings are held by reference and must outlive the scanner.
    Scanner(const QString& s, const FormatSettings& fs) : s_(s), fs_(fs) {}

    bool atEnd() const { return pos_ >= s_.size(); }
    void blanks() {
        while (pos_ < s_.size() && s_[pos_] == u' ')
            ++pos_;
    }
    // digits includes leading zeros, so 05 gives value 5 and digits 2; date() uses it to tell a
    // short year from a full one. On failure value and digits are unchanged, but blanks have been
    // skipped.
    bool number(int& value, int& digits) {
        blanks();
        qsizetype i = pos_;
        int v = 0;
        // Stops once v reaches 1000, which keeps it below 10000 and clear of overflow: 12345 gives
        // 1234 and leaves the 5 unread.
        while (i < s_.size() && s_[i].unicode() >= u'0' && s_[i].unicode() <= u'9' && v < 1000)
            v = v * 10 + (s_[i++].unicode() - u'0');
        if (i == pos_)
            return false;
        digits = int(i - pos_);
        pos_ = i;
        value = v;
        return true;
    }
    bool character(QChar c) {
        blanks();
        if (pos_ < s_.size() && s_[pos_] == c) {
            ++pos_;
            return true;
        }
        return false;
    }
    bool word(const QString& w) {
        blanks();
        // An empty setting would match at any position without moving on, so it counts as no
        // match.
        if (w.isEmpty() || !sameText(s_.mid(pos_, w.size()), w))
            return false;
        pos_ += w.size();
        return true;
    }

    bool date(DateTime& date);
    bool time(DateTime& time);

  private:
    const QString& s_;
    const FormatSettings& fs_;
    qsizetype pos_ = 0;
};

enum class DateOrder { DMY, MDY, YMD };

// The first d, m or y in the format decides, whatever follows it. A format with none of them
// counts as day first.
DateOrder dateOrder(const QString& shortFormat) {
    for (QChar c : shortFormat) {
        const char16_t u = upperCase(QString(c))[0].unicode();
        if (u == u'D')
            return DateOrder::DMY;
        if (u == u'M')
            return DateOrder::MDY;
        if (u == u'Y')
            return DateOrder::YMD;
    }
    return DateOrder::DMY;
}

// Reads two numbers and an optional third, then assigns them to year, month and day by the order
// of the short date format. Whether the date exists is left to tryEncodeDate.
bool Scanner::date(DateTime& date) {
    int n1 = 0, n2 = 0, n3 = 0, l1 = 0, l2 = 0, l3 = 0;
    int y = 0, m = 0, d = 0;
    const DateOrder order = dateOrder(fs_.shortDateFormat);
    if (!(number(n1, l1) && character(fs_.dateSeparator) && number(n2, l2)))
        return false;
    if (character(fs_.dateSeparator)) {
        if (!number(n3, l3))
            return false;
        int yearDigits = 0;
        switch (order) {
            case DateOrder::MDY:
                y = n3, yearDigits = l3, m = n1, d = n2;
                break;
            case DateOrder::DMY:
                y = n3, yearDigits = l3, m = n2, d = n1;
                break;
            case DateOrder::YMD:
                y = n1, yearDigits = l1, m = n2, d = n3;
                break;
        }
        if (yearDigits <= 2) {
            // A year of one or two digits is placed in the hundred years starting at the current
            // year less the window. In 2024 with a window of 50 the base is 1974: 80 gives 1980,
            // while 30 gives 1930, which is below the base and becomes 2030. A window of 0 keeps
            // the current century.
            const int centuryBase = QDate::currentDate().year() - fs_.twoDigitYearCenturyWindow;
            y += centuryBase / 100 * 100;
            if (fs_.twoDigitYearCenturyWindow > 0 && y < centuryBase)
                y += 100;
        }
    } else {
        // Two numbers mean the current year; a year-first order reads them as month and day.
        y = QDate::currentDate().year();
        if (order == DateOrder::DMY)
            d = n1, m = n2;
        else
            m = n1, d = n2;
    }
    // Allows one separator after a date of three numbers. The blanks are skipped so that the
    // caller finds either a time or the end.
    character(fs_.dateSeparator);
    blanks();
    return tryEncodeDate(y, m, d, date);
}

bool Scanner::time(DateTime& time) {
    // baseHour is -1 without a marker, 0 for AM and 12 for PM. The marker may stand before or
    // after the time; the second place is tried when the first had none.
    int baseHour = -1, digits = 0;
    auto amPm = [&] {
        if (word(fs_.timeAmString) || word(QStringLiteral("AM")))
            baseHour = 0;
        else if (word(fs_.timePmString) || word(QStringLiteral("PM")))
            baseHour = 12;
    };
    amPm();
    int hour = 0, minute = 0, second = 0, msec = 0;
    if (!number(hour, digits))
        return false;
    // Minutes and seconds may be absent, so 7 reads as 7:00.
    if (character(fs_.timeSeparator)) {
        if (!number(minute, digits))
            return false;
        if (character(fs_.timeSeparator)) {
            if (!number(second, digits))
                return false;
            // The digits here are a number of milliseconds, not a decimal fraction: 5 after the
            // separator is 5 ms.
            if (character(fs_.decimalSeparator) && !number(msec, digits))
                return false;
        }
    }
    if (baseHour < 0)
        amPm();
    if (baseHour >= 0) {
        // With a marker the hour must be 1 to 12. The remainder turns 12 AM into 0 and keeps 12 PM
        // at 12, and 1 PM becomes 13.
        if (hour == 0 || hour > 12)
            return false;
        hour = hour % 12 + baseHour;
    }
    blanks();
    return tryEncodeTime(hour, minute, second, msec, time);
}

}  // namespace

QString formatDateTime(const QString& format, DateTime dt, const FormatSettings& fs) {
    DateWriter w(dt, fs);
    // An empty format stands for c; dateTimeToStr relies on this.
    w.append(format.isEmpty() ? QStringLiteral("C") : format, 0);
    return w.result;
}

QString dateToStr(DateTime d, const FormatSettings& fs) {
    return formatDateTime(fs.shortDateFormat, d, fs);
}
QString timeToStr(DateTime t, const FormatSettings& fs) {
    return formatDateTime(fs.longTimeFormat, t, fs);
}
QString dateTimeToStr(DateTime dt, const FormatSettings& fs) {
    return formatDateTime(QString(), dt, fs);
}

namespace {

// One scan of the whole text; nothing may follow what it reads.
bool scanWhole(const QString& s, const FormatSettings& fs, bool (Scanner::*scan)(DateTime&), DateTime& out) {
    Scanner sc(s, fs);
    DateTime v = 0;
    // Both scans skip trailing blanks themselves, so blanks at the end are accepted. out is
    // written on success alone.
    if (!(sc.*scan)(v) || !sc.atEnd())
        return false;
    out = v;
    return true;
}

}  // namespace

bool tryStrToDate(const QString& s, DateTime& date, const FormatSettings& fs) {
    return scanWhole(s, fs, &Scanner::date, date);
}

DateTime strToDate(const QString& s, const FormatSettings& fs) {
    return convertOrThrow<DateTime>(s, "date", [&](DateTime& d) { return tryStrToDate(s, d, fs); });
}

bool tryStrToTime(const QString& s, DateTime& time, const FormatSettings& fs) {
    return scanWhole(s, fs, &Scanner::time, time);
}

DateTime strToTime(const QString& s, const FormatSettings& fs) {
    return convertOrThrow<DateTime>(s, "time", [&](DateTime& t) { return tryStrToTime(s, t, fs); });
}

bool tryStrToDateTime(const QString& s, DateTime& dt, const FormatSettings& fs) {
    Scanner sc(s, fs);
    DateTime d = 0, t = 0;
    if (sc.date(d) && (sc.atEnd() || (sc.time(t) && sc.atEnd()))) {
        dt = d + t;
        return true;
    }
    // A text that is no date, with or without a time, is tried again from its start as a time.
    // 7:30 then gives a bare fraction with day number 0.
    return tryStrToTime(s, dt, fs);
}

DateTime strToDateTime(const QString& s, const FormatSettings& fs) {
    return convertOrThrow<DateTime>(s, "date and time",
                                    [&](DateTime& dt) { return tryStrToDateTime(s, dt, fs); });
}

}  // namespace rtl
