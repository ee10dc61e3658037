// Dates and times of the run time. A date is the program's day number (1 January of year 1 is day 1,
// 1 January 1998 is day 729390); a date-time is a double, the day number plus the fraction of the day.
// Texts follow the format settings: StrToDate reads the numbers in the order of the short date format,
// FormatDateTime writes the class library's format specifiers (d, m, y, h, n, s, z ...).
#pragma once

#include "platform/rtl/FormatSettings.h"

#include <QString>

namespace rtl {

using DateTime = double;

bool tryEncodeDate(int year, int month, int day, DateTime& date);
// ConvertError for a date that does not exist.
DateTime encodeDate(int year, int month, int day);
// Year, month and day 0 for a day number below 1.
void decodeDate(DateTime date, int& year, int& month, int& day);
bool tryEncodeTime(int hour, int minute, int second, int msec, DateTime& time);
DateTime encodeTime(int hour, int minute, int second, int msec);
void decodeTime(DateTime time, int& hour, int& minute, int& second, int& msec);
// 1 for Sunday to 7 for Saturday.
int dayOfWeek(DateTime date);
bool isLeapYear(int year);
int daysInMonth(int year, int month);

// The class library's date-time serial counts days from 30 December 1899 (day kSerialDayZero here), the
// fraction being the time of day. Before that day the whole days count backward while the fraction still
// counts forward from midnight: -1.25 is 29 December 1899, 6:00.
constexpr double kSerialDayZero = 693594;
DateTime serialToDateTime(double serial);
double dateTimeToSerial(DateTime dt);

DateTime now();
DateTime currentDate();

QString formatDateTime(const QString& format, DateTime dt, const FormatSettings& fs = formatSettings());
QString dateToStr(DateTime d, const FormatSettings& fs = formatSettings());
QString timeToStr(DateTime t, const FormatSettings& fs = formatSettings());
QString dateTimeToStr(DateTime dt, const FormatSettings& fs = formatSettings());

// ConvertError "'text' is not a valid date" (time, date and time) for a text that is none.
DateTime strToDate(const QString& s, const FormatSettings& fs = formatSettings());
bool tryStrToDate(const QString& s, DateTime& date, const FormatSettings& fs = formatSettings());
DateTime strToTime(const QString& s, const FormatSettings& fs = formatSettings());
bool tryStrToTime(const QString& s, DateTime& time, const FormatSettings& fs = formatSettings());
DateTime strToDateTime(const QString& s, const FormatSettings& fs = formatSettings());
bool tryStrToDateTime(const QString& s, DateTime& dt, const FormatSettings& fs = formatSettings());

}  // namespace rtl
