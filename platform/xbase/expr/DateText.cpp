/*
 * Converts between Julian day numbers and date text, with layoutOf() as the one source of part
 * order and separator. dateToText() prints by that layout, while textToDate() uses its order but
 * accepts other separators. Both take the century or epoch rule from the settings passed in;
 * todayJulian() reads the clock alone.
 */
#include "platform/xbase/expr/DateText.h"

#include <ctime>

#include "platform/xbase/dbf/Dates.h"

namespace xbase {
namespace {

enum class Order { Dmy, Mdy, Ymd };

struct Layout {
    Order order;
    char separator;
};

Layout layoutOf(DateFormat f) {
    switch (f) {
        case DateFormat::American:
            return {Order::Mdy, '/'};
        case DateFormat::Ansi:
            return {Order::Ymd, '.'};
        case DateFormat::British:
        case DateFormat::French:
        case DateFormat::Spanish:
            return {Order::Dmy, '/'};
        case DateFormat::German:
            return {Order::Dmy, '.'};
        case DateFormat::Italian:
            return {Order::Dmy, '-'};
    }
    return {Order::Dmy, '.'};
}

// Fills from the right, so short numbers get leading zeros (7 in two digits is "07"); a blank part
// keeps the same width in spaces.
void appendNumber(std::string& s, int value, int digits, bool blank) {
    std::string part(digits, ' ');
    if (!blank) {
        for (int i = digits - 1; i >= 0; --i, value /= 10)
            part[i] = static_cast<char>('0' + value % 10);
    }
    s += part;
}

}  // namespace

std::string dateToText(int64_t julian, const ExprSettings& settings) {
    const Layout l = layoutOf(settings.dateFormat);
    const bool blank = julian <= 0;
    // A day number of 0 or less is never handed to the calendar conversion; the text keeps its
    // separators and its full length.
    const Ymd d = blank ? Ymd{} : ymdFromJulian(julian);
    const int yearDigits = settings.century ? 4 : 2;
    const int year = settings.century ? d.year : d.year % 100;
    std::string s;
    s.reserve(10);
    const int first = l.order == Order::Dmy ? d.day : l.order == Order::Mdy ? d.month : year;
    const int second = l.order == Order::Dmy ? d.month : l.order == Order::Mdy ? d.day : d.month;
    const int third = l.order == Order::Ymd ? d.day : year;
    appendNumber(s, first, l.order == Order::Ymd ? yearDigits : 2, blank);
    s += l.separator;
    appendNumber(s, second, 2, blank);
    s += l.separator;
    appendNumber(s, third, l.order == Order::Ymd ? 2 : yearDigits, blank);
    return s;
}

int64_t textToDate(std::string_view text, const ExprSettings& settings) {
    int part[3] = {0, 0, 0};
    int digits[3] = {0, 0, 0};
    int n = 0;
    size_t i = 0;
    while (i < text.size() && n < 3) {
        if (text[i] >= '0' && text[i] <= '9') {
            while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
                // Digits past the sixth are counted but not added, which keeps the number from
                // overflowing; the count later rejects the date.
                if (digits[n] < 6)
                    part[n] = part[n] * 10 + (text[i] - '0');
                ++digits[n];
                ++i;
            }
            ++n;
        } else {
            ++i;
        }
    }
    // Text without separators, such as "01022003", is a single group and so gives no date.
    // Anything after the third group is ignored.
    if (n < 3)
        return 0;
    const Layout l = layoutOf(settings.dateFormat);
    int yi = 2, mi = 1, di = 0;
    if (l.order == Order::Mdy) {
        mi = 0;
        di = 1;
    } else if (l.order == Order::Ymd) {
        yi = 0;
        di = 2;
    }
    int year = part[yi];
    // The number of digits decides, not the value: "0005" stays year 5. With epoch 1960 the
    // century is 1900, so "60" gives 1960, while "59" gives 1959, which lies before the epoch and
    // becomes 2059.
    if (digits[yi] <= 2) {
        const int century = settings.epoch / 100 * 100;
        year += century;
        if (year < settings.epoch)
            year += 100;
    }
    const Ymd d{year, part[mi], part[di]};
    if (digits[yi] > 4 || digits[mi] > 2 || digits[di] > 2 || !isValidYmd(d))
        return 0;
    return julianFromYmd(d);
}

int64_t todayJulian() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm_year counts from 1900 and tm_mon from 0, hence the two corrections.
    return julianFromYmd(Ymd{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday});
}

}  // namespace xbase
