// Day numbers of the engine. Files and index keys count days as Julian day numbers; the program counts
// them from 1 January of year 1 (day 1) in the proleptic Gregorian calendar. Both are converted here
// and nowhere else. Day 0 of either count means "no date".
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace xbase {

struct Ymd {
    int year = 0;
    int month = 0;
    int day = 0;
};

// Julian day number of 1 January of year 1, minus one: program day = Julian day - kJulianOffset.
inline constexpr int64_t kJulianOffset = 1721425;

inline constexpr int64_t julianFromProgramDay(int64_t day) {
    return day == 0 ? 0 : day + kJulianOffset;
}
inline constexpr int64_t programDayFromJulian(int64_t jd) {
    return jd == 0 ? 0 : jd - kJulianOffset;
}

inline constexpr bool isLeapYear(int y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

inline constexpr int daysInMonth(int y, int m) {
    constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && isLeapYear(y) ? 29 : days[m - 1];
}

inline constexpr bool isValidYmd(const Ymd& d) {
    return d.year >= 1 && d.year <= 9999 && d.month >= 1 && d.month <= 12 && d.day >= 1 &&
           d.day <= daysInMonth(d.year, d.month);
}

// Julian day number of a Gregorian date (valid dates only).
inline constexpr int64_t julianFromYmd(const Ymd& d) {
    const int64_t a = (14 - d.month) / 12;
    const int64_t y = d.year + 4800 - a;
    const int64_t m = d.month + 12 * a - 3;
    return d.day + (153 * m + 2) / 5 + 365 * y + y / 4 - y / 100 + y / 400 - 32045;
}

inline constexpr Ymd ymdFromJulian(int64_t jd) {
    const int64_t a = jd + 32044;
    const int64_t b = (4 * a + 3) / 146097;
    const int64_t c = a - 146097 * b / 4;
    const int64_t d = (4 * c + 3) / 1461;
    const int64_t e = c - 1461 * d / 4;
    const int64_t m = (5 * e + 2) / 153;
    return Ymd{static_cast<int>(100 * b + d - 4800 + m / 10), static_cast<int>(m + 3 - 12 * (m / 10)),
               static_cast<int>(e - (153 * m + 2) / 5 + 1)};
}

// "YYYYMMDD" as stored in a D field; 0 for blanks or anything that is no valid date.
inline int64_t julianFromDtos(std::string_view s) {
    if (s.size() != 8)
        return 0;
    int v[3] = {0, 0, 0};
    const int len[3] = {4, 2, 2};
    size_t pos = 0;
    for (int i = 0; i < 3; ++i) {
        for (int k = 0; k < len[i]; ++k, ++pos) {
            const char ch = s[pos];
            if (ch < '0' || ch > '9')
                return 0;
            v[i] = v[i] * 10 + (ch - '0');
        }
    }
    const Ymd d{v[0], v[1], v[2]};
    return isValidYmd(d) ? julianFromYmd(d) : 0;
}

// The stored "YYYYMMDD" form; eight blanks for no date.
inline std::string dtosFromJulian(int64_t jd) {
    if (jd <= 0)
        return std::string(8, ' ');
    const Ymd d = ymdFromJulian(jd);
    std::string s(8, '0');
    int y = d.year, m = d.month, dd = d.day;
    for (int i = 3; i >= 0; --i, y /= 10)
        s[i] = static_cast<char>('0' + y % 10);
    s[4] = static_cast<char>('0' + m / 10);
    s[5] = static_cast<char>('0' + m % 10);
    s[6] = static_cast<char>('0' + dd / 10);
    s[7] = static_cast<char>('0' + dd % 10);
    return s;
}

static_assert(julianFromYmd(Ymd{1998, 1, 1}) - kJulianOffset == 729390);
static_assert(julianFromYmd(Ymd{1, 1, 1}) - kJulianOffset == 1);

}  // namespace xbase
