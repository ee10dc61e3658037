// The library's date texts of the customs documents: a date in a format of the caller's (CUSTDTOC) and
// back (CUSTCTOD), the declaration number from its parts (CONSTRUCND), the order of two date and time
// stamps (COMPTIME).
#include <cstdio>

#include "converter/lib/Library.h"
#include "converter/lib/Strings.h"
#include "converter/runtime/Args.h"
#include "platform/xbase/dbf/Dates.h"

namespace converter {
namespace {

using xbase::FunctionCall;
using xbase::ValueType;

// The declaration number's date part: day, month and two-digit year.
constexpr const char* kDeclarationFormat = "DDMMYY";

// The pieces of a format: "YYYY", "YY", "MM" and "DD" (any case) stand for the date's parts, anything
// else for itself.
enum class Piece { Year4, Year2, Month, Day, Literal };

Piece pieceAt(const std::string& format, size_t at, size_t& length) {
    const std::string rest = upperAscii(format.substr(at, 4));
    if (rest.rfind("YYYY", 0) == 0)
        return length = 4, Piece::Year4;
    if (rest.rfind("YY", 0) == 0)
        return length = 2, Piece::Year2;
    if (rest.rfind("MM", 0) == 0)
        return length = 2, Piece::Month;
    if (rest.rfind("DD", 0) == 0)
        return length = 2, Piece::Day;
    return length = 1, Piece::Literal;
}

// CUSTDTOC: the date in the format; blanks of the format's width for an empty date.
std::string custDtoc(int64_t julian, const std::string& format) {
    std::string out;
    const xbase::Ymd d = xbase::ymdFromJulian(julian);
    for (size_t at = 0, length = 0; at < format.size(); at += length) {
        const Piece p = pieceAt(format, at, length);
        char buf[8];
        switch (p) {
            case Piece::Year4: std::snprintf(buf, sizeof buf, "%04d", d.year % 10000); break;
            case Piece::Year2: std::snprintf(buf, sizeof buf, "%02d", d.year % 100); break;
            case Piece::Month: std::snprintf(buf, sizeof buf, "%02d", d.month); break;
            case Piece::Day: std::snprintf(buf, sizeof buf, "%02d", d.day); break;
            case Piece::Literal: buf[0] = format[at], buf[1] = 0; break;
        }
        out += julian && p != Piece::Literal ? std::string(buf) : std::string(length, p == Piece::Literal ? format[at] : ' ');
    }
    return out;
}

// CUSTCTOD: the date the text gives in the format, 0 when it gives none; two-digit years fall in the
// century window starting at `epoch`.
int64_t custCtod(const std::string& text, const std::string& format, int epoch) {
    xbase::Ymd d{0, 0, 0};
    bool twoDigitYear = false;
    for (size_t at = 0, length = 0; at < format.size(); at += length) {
        const Piece p = pieceAt(format, at, length);
        if (p == Piece::Literal)
            continue;
        if (at + length > text.size())
            return 0;
        int n = 0;
        for (size_t i = at; i < at + length; ++i) {
            if (text[i] < '0' || text[i] > '9')
                return 0;
            n = n * 10 + (text[i] - '0');
        }
        switch (p) {
            case Piece::Year4: d.year = n; break;
            case Piece::Year2: d.year = n, twoDigitYear = true; break;
            case Piece::Month: d.month = n; break;
            case Piece::Day: d.day = n; break;
            case Piece::Literal: break;
        }
    }
    if (twoDigitYear) {
        d.year += epoch / 100 * 100;
        if (d.year < epoch)
            d.year += 100;
    }
    return xbase::isValidYmd(d) ? xbase::julianFromYmd(d) : 0;
}

// The date part of a declaration number "code/DDMMYY/number", or the text itself when it has no "/".
std::string declarationDatePart(const std::string& text) {
    const size_t first = text.find('/');
    if (first == std::string::npos)
        return trimmed(text);
    const size_t second = text.find('/', first + 1);
    return trimmed(text.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1));
}

// A time "hh:mm:ss" (or shorter) as seconds of the day.
int secondsOf(const std::string& time) {
    int parts[3] = {0, 0, 0};
    size_t at = 0;
    for (int& part : parts) {
        while (at < time.size() && time[at] >= '0' && time[at] <= '9')
            part = part * 10 + (time[at++] - '0');
        if (at < time.size() && time[at] == ':')
            ++at;
        else
            break;
    }
    return parts[0] * 3600 + parts[1] * 60 + parts[2];
}

}  // namespace

void registerDateFunctions(Library& lib) {
    xbase::FunctionTable& t = lib.runtime().functions();
    t.add("CUSTDTOC", 1, 2, [](FunctionCall& c) {
        c.result.setCharacter(custDtoc(c.date(0), given(c, 1) ? c.text(1) : std::string(kDeclarationFormat)));
    }, 'C');
    // Without a format the text is a declaration number or its date part: DDMMYY, or of 8 characters
    // DDMMYYYY, else YYYYMMDD (no date reads both ways).
    t.add("CUSTCTOD", 1, 2, [](FunctionCall& c) {
        if (given(c, 1)) {
            c.result.setDate(custCtod(trimmed(c.text(0)), c.text(1), c.settings.epoch));
            return;
        }
        const std::string part = declarationDatePart(c.text(0));
        int64_t julian = custCtod(part, part.size() == 8 ? "DDMMYYYY" : kDeclarationFormat, c.settings.epoch);
        if (!julian && part.size() == 8)
            julian = custCtod(part, "YYYYMMDD", c.settings.epoch);
        c.result.setDate(julian);
    }, 'D');
    // CONSTRUCND(customs code, date, number): "code/DDMMYY/number", the number padded to 7 with zeros.
    t.add("CONSTRUCND", 3, 3, [](FunctionCall& c) {
        std::string number = c.arg(2).type == ValueType::Numeric ? std::to_string(c.integer(2)) : trimmed(c.text(2));
        if (number.size() < 7)
            number.insert(0, 7 - number.size(), '0');
        const std::string date = c.arg(1).type == ValueType::Date ? custDtoc(c.date(1), kDeclarationFormat)
                                                                  : trimmed(c.text(1));
        c.result.setCharacter(trimmed(c.text(0)) + "/" + date + "/" + number);
    }, 'C');
    // COMPTIME(date1, time1, date2, time2): -1, 0 or 1 as the first stamp is earlier, the same or later.
    t.add("COMPTIME", 4, 4, [](FunctionCall& c) {
        const auto stamp = [&c](int i) { return c.date(i) * 86400 + secondsOf(trimmed(c.text(i + 1))); };
        const int64_t a = stamp(0), b = stamp(2);
        c.result.setNumeric(a < b ? -1 : a > b ? 1 : 0);
    }, 'N');
}

}  // namespace converter
