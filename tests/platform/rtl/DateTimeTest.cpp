/*
 * Checks dates and times held in one number, whose whole part counts days and whose fraction is
 * the time of day. The tests go from encoding and decoding through formatting and parsing to the
 * conversion to and from serial numbers. Formats are passed in explicitly, mostly from
 * programSettings(). Where a year is missing or has two digits, the expected result depends on the
 * current date.
 */
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exceptions.h"

#include <QDate>

#include <gtest/gtest.h>

using namespace rtl;

namespace {

// The program's locale: short "dd.mm.yy", long "dd.mm.yyyy", two-digit years in the current century.
FormatSettings programSettings() {
    FormatSettings fs;
    fs.decimalSeparator = u'.';
    fs.dateSeparator = u'.';
    fs.shortDateFormat = "dd.mm.yy";
    fs.longDateFormat = "dd.mm.yyyy";
    fs.longTimeFormat = "hh:nn:ss";
    fs.twoDigitYearCenturyWindow = 0;
    return fs;
}

}  // namespace

TEST(DateTime, DayNumbersCountFromFirstJanuaryOfYearOne) {
    EXPECT_EQ(encodeDate(1, 1, 1), 1);
    EXPECT_EQ(encodeDate(1998, 1, 1), 729390);
    // 29 February is one day on, 1 March two, 5 March six.
    EXPECT_EQ(encodeDate(2004, 3, 5) - encodeDate(2004, 2, 28), 6);  // a leap year
    int y, m, d;
    // The fraction .75 is the time of day and does not move the date.
    decodeDate(729390.75, y, m, d);
    EXPECT_EQ(QDate(y, m, d), QDate(1998, 1, 1));
    // Day 0 stands for no date and decodes to zeros, not to a day before year one.
    decodeDate(0, y, m, d);
    EXPECT_EQ(y + m + d, 0);
    EXPECT_THROW(encodeDate(2005, 2, 29), ConvertError);
    DateTime dt = 0;
    EXPECT_FALSE(tryEncodeDate(0, 1, 1, dt));
    // Days are counted from Sunday as 1, so Friday is 6.
    EXPECT_EQ(dayOfWeek(encodeDate(2004, 3, 5)), 6);  // a Friday
    EXPECT_EQ(dayOfWeek(encodeDate(2024, 6, 2)), 1);  // a Sunday
}

TEST(DateTime, TimeIsTheFractionOfTheDay) {
    const DateTime t = encodeTime(18, 30, 15, 250);
    int h, n, s, ms;
    decodeTime(encodeDate(2004, 3, 5) + t, h, n, s, ms);
    // Packs the four parts into one number, so a single comparison checks them all: 18, 30, 15 and
    // 250 give 183015250. It also shows that the milliseconds survive being added to a large day
    // number.
    EXPECT_EQ(h * 10000000 + n * 100000 + s * 1000 + ms, 183015250);
    EXPECT_DOUBLE_EQ(encodeTime(12, 0, 0, 0), 0.5);
    EXPECT_THROW(encodeTime(24, 0, 0, 0), ConvertError);
}

// "mm" means the month, but the minutes when it follows the hours: the same specifier gives 03 in
// "dd.mm.yyyy" and 07 in "hh:mm:ss.zzz". The slash is replaced by the date separator, and quoted
// text is copied as it stands.
TEST(DateTime, FormatDateTime_Specifiers) {
    const FormatSettings fs = programSettings();
    const DateTime dt = encodeDate(2004, 3, 5) + encodeTime(9, 7, 3, 45);
    const struct {
        const char* fmt;
        const char* text;
    } cases[] = {
        {"dd.mm.yyyy", "05.03.2004"},
        {"d.m.yy", "5.3.04"},
        {"YYYYMM", "200403"},
        {"yyyymmdd", "20040305"},
        {"hh:mm:ss.zzz", "09:07:03.045"},
        {"h:n:s", "9:7:3"},
        {"ddddd", "05.03.04"},
        {"dddddd", "05.03.2004"},
        {"c", "05.03.04 09:07:03"},
        {"dd mmmm", "05 Март"},
        {"ddd, dddd", "Пт, пятница"},
        {"mmm", "мар"},
        {"dd/mm 'at' hh\"h\"", "05.03 at 09h"},
        {"tt", "09:07:03"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(formatDateTime(c.fmt, dt, fs), c.text) << c.fmt;
    // At midnight "c" leaves the time out.
    EXPECT_EQ(formatDateTime("c", encodeDate(2004, 3, 5), fs), "05.03.04");
    EXPECT_EQ(dateToStr(dt, fs), "05.03.04");
    EXPECT_EQ(timeToStr(dt, fs), "09:07:03");
}

// With a window of 0 a two-digit year falls into the current century, so 99 becomes 2099, while
// "1.1.100" is taken as the year 100. A missing year is the current one. A trailing separator is
// accepted after a full date but not after day and month.
TEST(DateTime, StrToDate_ReadsInTheShortFormatsOrder) {
    const FormatSettings fs = programSettings();
    const int thisYear = QDate::currentDate().year();
    const struct {
        const char* text;
        QDate date;
    } good[] = {
        {"05.03.04", {2004, 3, 5}},  {"5.3.2004", {2004, 3, 5}},   {" 05 . 03 . 2004 ", {2004, 3, 5}},
        {"29.02.20", {2020, 2, 29}}, {"31.12.99", {2099, 12, 31}}, {"05.03.2004.", {2004, 3, 5}},
        {"05.03", {thisYear, 3, 5}}, {"01.01.0001", {1, 1, 1}},    {"1.1.100", {100, 1, 1}},
    };
    for (const auto& c : good) {
        int y, m, d;
        decodeDate(strToDate(c.text, fs), y, m, d);
        EXPECT_EQ(QDate(y, m, d), c.date) << c.text;
    }
    for (const char* bad : {"", "  .  .  ", "31.02.05", "29.02.2005", "05", "05-03-04", "05.03.", "05.03.04x",
                            "5.13.04", "00.01.04", "01.01.0000"}) {
        // The value set beforehand shows that a failed try leaves its output alone.
        DateTime d = -1;
        EXPECT_FALSE(tryStrToDate(bad, d, fs)) << bad;
        EXPECT_EQ(d, -1);
    }
    try {
        strToDate("31.02.05", fs);
        FAIL();
    } catch (const ConvertError& e) {
        EXPECT_EQ(e.message(), "'31.02.05' is not a valid date");
    }
    // The order of the parts follows the short format, so the year is read first here.
    FormatSettings ymd = fs;
    ymd.shortDateFormat = "yyyy/mm/dd";
    ymd.dateSeparator = u'/';
    EXPECT_EQ(strToDate("2004/03/05", ymd), encodeDate(2004, 3, 5));
}

TEST(DateTime, TwoDigitYearWindow) {
    FormatSettings fs = programSettings();
    fs.twoDigitYearCenturyWindow = 50;
    // The window starts 50 years back. If the current year were 2030, the start would be 1980: 80
    // stays 1980, and 79, which would fall before it, becomes 2079.
    const int base = QDate::currentDate().year() - 50;
    // A year that falls before the window's start moves to the next century.
    const int yy = base % 100;
    const int expectSame = base / 100 * 100 + yy;
    // When the start year ends in 00, the two digits before it are 99, which already lie ahead in
    // the same century, so no hundred is added.
    const int expectNext = base / 100 * 100 + (yy + 99) % 100 + (yy == 0 ? 0 : 100);
    int y, m, d;
    decodeDate(strToDate(QStringLiteral("01.01.%1").arg(yy, 2, 10, QChar(u'0')), fs), y, m, d);
    EXPECT_EQ(y, expectSame);
    decodeDate(strToDate(QStringLiteral("01.01.%1").arg((yy + 99) % 100, 2, 10, QChar(u'0')), fs), y, m, d);
    EXPECT_EQ(y, expectNext);
}

TEST(DateTime, StrToTimeAndDateTime) {
    FormatSettings fs = programSettings();
    EXPECT_DOUBLE_EQ(strToTime("12:00", fs), 0.5);
    // A lone number is the hour, so 6 is a quarter of the day.
    EXPECT_DOUBLE_EQ(strToTime("6", fs), 0.25);
    EXPECT_DOUBLE_EQ(strToTime("18:30:15.250", fs), encodeTime(18, 30, 15, 250));
    EXPECT_DOUBLE_EQ(strToTime("6:00 PM", fs), 0.75);
    EXPECT_THROW(strToTime("25:00", fs), ConvertError);
    EXPECT_THROW(strToTime("12:", fs), ConvertError);
    EXPECT_DOUBLE_EQ(strToDateTime("05.03.2004 12:00", fs), encodeDate(2004, 3, 5) + 0.5);
    EXPECT_DOUBLE_EQ(strToDateTime("05.03.2004", fs), encodeDate(2004, 3, 5));
    // A time without a date is accepted and leaves the day part 0.
    EXPECT_DOUBLE_EQ(strToDateTime("06:00", fs), 0.25);
    EXPECT_THROW(strToDateTime("05.03.2004 x", fs), ConvertError);
}

// The two counts differ by a fixed number of days: serial 35796 and day number 729390 are both 1
// January 1998, so serial 0 is day 693594. The way back need not give the same number: -0.5 and
// 0.5 both mean noon of day 0, and 0.5 is returned.
TEST(DateTime, SerialCountsFromThirtiethDecember1899) {
    const struct {
        double serial;
        int year, month, day, hour;
        double back;
    } cases[] = {
        {0, 1899, 12, 30, 0, 0},
        {37622.5, 2003, 1, 1, 12, 37622.5},
        {-1.25, 1899, 12, 29, 6, -1.25},  // the whole days count back, the time forward
        {-0.5, 1899, 12, 30, 12, 0.5},    // day 0 at noon either way
    };
    for (const auto& c : cases) {
        const DateTime dt = serialToDateTime(c.serial);
        int y, m, d, h, n, s, ms;
        decodeDate(dt, y, m, d);
        decodeTime(dt, h, n, s, ms);
        EXPECT_EQ(QDate(y, m, d), QDate(c.year, c.month, c.day)) << c.serial;
        EXPECT_EQ(h, c.hour) << c.serial;
        EXPECT_DOUBLE_EQ(dateTimeToSerial(dt), c.back) << c.serial;
    }
    EXPECT_DOUBLE_EQ(serialToDateTime(35796), encodeDate(1998, 1, 1));
}
