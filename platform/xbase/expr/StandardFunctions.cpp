// The engine's own function library: text, number, date and record functions of the xBase dialect
// that keys, filters and the programs' expressions use.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/xbase/dbf/Dates.h"
#include "platform/xbase/dbf/FieldCodec.h"
#include "platform/xbase/expr/CaseMap.h"
#include "platform/xbase/expr/DateText.h"
#include "platform/xbase/expr/Functions.h"

namespace xbase {
namespace {

// Shared by checkedLength's callers, which reach it before any buffer grows, so an oversized
// request fails without taking the memory.
[[noreturn]] void tooLong() {
    throw FunctionError(ExprErrorKind::Runtime, "слишком длинная строка");
}

// Turns a requested length into a size: zero or less gives 0, more than kMaxTextLength throws. The
// sign is tested first because a negative number cast to uint64_t would look huge and be refused
// instead of giving an empty text.
size_t checkedLength(int64_t n) {
    if (n <= 0)
        return 0;
    if (static_cast<uint64_t>(n) > kMaxTextLength)
        tooLong();
    return static_cast<size_t>(n);
}

// The text a value shows as when a function pads it: numbers as STR gives them without blanks.
std::string shownText(const FunctionCall& c, int i);

// Common part of STR and STRZERO. Without a width the value's own width and decimals apply. Once a
// width is given the decimals are 0 unless asked for, whatever the value carries, so STR(3.14, 6)
// is five blanks and "3".
void strOf(const FunctionCall& c, std::string& out) {
    const Value& v = c.arg(0);
    c.number(0);
    int width = defaultNumberWidth(v);
    int decimals = v.decimals;
    if (c.has(1)) {
        width = c.integer(1);
        decimals = c.has(2) ? c.integer(2) : 0;
    }
    out = formatNumber(v.number, std::min(width, 255), decimals);
}

std::string shownText(const FunctionCall& c, int i) {
    const Value& v = c.arg(i);
    switch (v.type) {
        case ValueType::Character:
            return v.text;
        case ValueType::Numeric: {
            std::string s = numberText(v);
            // numberText right-aligns, so the blanks go first: a computed 7 comes as nine blanks
            // and a digit and leaves as "7". That is why PADL(7, 3, "0") gives "007".
            s.erase(0, s.find_first_not_of(' '));
            return s;
        }
        case ValueType::Date:
            return dateToText(v.julian, c.settings);
        case ValueType::Logical:
            return v.logical ? "T" : "F";
        case ValueType::Array:
        case ValueType::Block:
        case ValueType::Nil:
            break;
    }
    // Arrays, blocks and Nil show as an empty text, so padding one of them yields fill characters
    // only.
    return std::string();
}

std::string_view trimLeft(std::string_view s) {
    while (!s.empty() && s.front() == ' ')
        s.remove_prefix(1);
    return s;
}

void setText(FunctionCall& c, std::string_view s) {
    // `s` may point into an argument, never into the result slot.
    c.result.setCharacter(s);
}

// --- text ---

void fnUpper(FunctionCall& c) {
    const std::string& s = c.text(0);
    // The mapped text goes straight into the result's own buffer instead of through setCharacter,
    // so the type has to be set by hand.
    c.result.type = ValueType::Character;
    upperText(s, c.page, c.result.text);
}

void fnLower(FunctionCall& c) {
    const std::string& s = c.text(0);
    c.result.type = ValueType::Character;
    lowerText(s, c.page, c.result.text);
}

// Positions count from 1. A negative start counts from the end: in a text of 5, -2 becomes 5 - 2 +
// 1 = 4, and -9 becomes -3 and is raised to 1. Start 0 means 1.
void fnSubstr(FunctionCall& c) {
    const std::string& s = c.text(0);
    const int64_t len = static_cast<int64_t>(s.size());
    int64_t start = c.integer(1);
    if (start < 0) {
        start = len + start + 1;
        if (start < 1)
            start = 1;
    } else if (start == 0) {
        start = 1;
    }
    // Also catches the empty text, whose length 0 is below the smallest start of 1. After this,
    // start - 1 is a valid offset for substr.
    if (start > len) {
        setText(c, {});
        return;
    }
    int64_t count = c.has(2) ? c.integer(2) : len - start + 1;
    if (count <= 0) {
        setText(c, {});
        return;
    }
    // From start to the end there are len - start + 1 bytes; a longer count is cut to that.
    count = std::min(count, len - start + 1);
    setText(c, std::string_view(s).substr(static_cast<size_t>(start - 1), static_cast<size_t>(count)));
}

void fnLeft(FunctionCall& c) {
    const std::string& s = c.text(0);
    const int n = c.integer(1);
    setText(c, std::string_view(s).substr(0, n <= 0 ? 0 : static_cast<size_t>(n)));
}

void fnRight(FunctionCall& c) {
    const std::string& s = c.text(0);
    const int n = c.integer(1);
    // Capped at the length because s.size() - k is unsigned and would wrap round for a larger k.
    const size_t k = n <= 0 ? 0 : std::min(static_cast<size_t>(n), s.size());
    setText(c, std::string_view(s).substr(s.size() - k));
}

void fnRtrim(FunctionCall& c) {
    setText(c, withoutTrailingBlanks(c.text(0)));
}
void fnLtrim(FunctionCall& c) {
    setText(c, trimLeft(c.text(0)));
}
void fnAlltrim(FunctionCall& c) {
    setText(c, trimLeft(withoutTrailingBlanks(c.text(0))));
}

enum class PadSide { Left, Right, Center };

// Text that is already wide enough is cut on the right for all three sides, so even PADL("ABCDE",
// 3) gives "ABC". An empty fill argument counts as none and gives blanks; of a longer one only the
// first byte is used.
void pad(FunctionCall& c, PadSide side) {
    const std::string s = shownText(c, 0);
    const size_t width = checkedLength(c.integer(1));
    const char fill = c.has(2) && !c.text(2).empty() ? c.text(2)[0] : ' ';
    if (s.size() >= width) {
        setText(c, std::string_view(s).substr(0, width));
        return;
    }
    const size_t gap = width - s.size();
    // Centring rounds down on the left, so an odd blank goes to the right: "ABC" in 6 has a gap of
    // 3, 1 before and 2 after.
    const size_t before = side == PadSide::Left ? gap : side == PadSide::Center ? gap / 2 : 0;
    std::string& out = c.result.text;
    c.result.type = ValueType::Character;
    out.assign(before, fill);
    out += s;
    out.append(gap - before, fill);
}

void fnPadl(FunctionCall& c) {
    pad(c, PadSide::Left);
}
void fnPadr(FunctionCall& c) {
    pad(c, PadSide::Right);
}
void fnPadc(FunctionCall& c) {
    pad(c, PadSide::Center);
}

void fnSpace(FunctionCall& c) {
    const size_t n = checkedLength(c.integer(0));
    c.result.type = ValueType::Character;
    c.result.text.assign(n, ' ');
}

void fnReplicate(FunctionCall& c) {
    const std::string& s = c.text(0);
    const int n = c.integer(1);
    // Multiplied in 64 bits so that the limit test sees the true product; 3 bytes times 1000000000
    // would overflow an int.
    const size_t total = checkedLength(static_cast<int64_t>(s.size()) * std::max(n, 0));
    std::string& out = c.result.text;
    c.result.type = ValueType::Character;
    out.clear();
    // An empty text would pass the length check with any count, and the loop would then spin n
    // times for nothing.
    if (s.empty())
        return;
    out.reserve(total);
    for (int i = 0; i < n; ++i)
        out += s;
}

void fnAt(FunctionCall& c) {
    const std::string& needle = c.text(0);
    const std::string& hay = c.text(1);
    // An empty needle has to be caught here: find would report it at offset 0 and AT would answer
    // 1 instead of 0.
    const size_t p = needle.empty() ? std::string::npos : hay.find(needle);
    c.result.setNumeric(p == std::string::npos ? 0 : static_cast<double>(p + 1));
}

void fnRat(FunctionCall& c) {
    const std::string& needle = c.text(0);
    const std::string& hay = c.text(1);
    // As in fnAt, an empty needle gives 0; rfind would place it at the end of the text.
    const size_t p = needle.empty() ? std::string::npos : hay.rfind(needle);
    c.result.setNumeric(p == std::string::npos ? 0 : static_cast<double>(p + 1));
}

void fnLen(FunctionCall& c) {
    c.result.setNumeric(static_cast<double>(c.text(0).size()));
}

void fnAsc(FunctionCall& c) {
    const std::string& s = c.text(0);
    // Read as unsigned, otherwise bytes above 127 could come out negative where char is signed.
    c.result.setNumeric(s.empty() ? 0 : static_cast<unsigned char>(s[0]));
}

void fnChr(FunctionCall& c) {
    const int n = c.integer(0);
    // The double remainder brings any number into 0-255, negative ones too: 321 gives 65, -1 gives
    // 255.
    const char ch = static_cast<char>(static_cast<unsigned char>(((n % 256) + 256) % 256));
    c.result.type = ValueType::Character;
    c.result.text.assign(1, ch);
}

// --- numbers ---

void fnStr(FunctionCall& c) {
    c.result.type = ValueType::Character;
    strOf(c, c.result.text);
}

// Works on STR's finished text. The minus is turned into a zero with the blanks and then put back
// in front: -5 in width 5 goes from "   -5" to "00005" to "-0005".
void fnStrzero(FunctionCall& c) {
    c.result.type = ValueType::Character;
    std::string& s = c.result.text;
    strOf(c, s);
    // A row of asterisks means the number did not fit and is returned as it is.
    if (!s.empty() && s[0] == '*')
        return;
    const size_t minus = s.find('-');
    for (char& ch : s) {
        if (ch == ' ' || ch == '-')
            ch = '0';
    }
    if (minus != std::string::npos)
        s[0] = '-';
}

void fnVal(FunctionCall& c) {
    int decimals = 0;
    const double n = parseNumber(c.text(0), &decimals);
    // The decimals written in the text go along with the number, so VAL("1.50") still shows two of
    // them.
    c.result.setNumeric(n, decimals);
}

void fnInt(FunctionCall& c) {
    // Cuts towards zero, so -2.7 gives -2, not -3.
    c.result.setNumeric(std::trunc(c.number(0)));
}

void fnRound(FunctionCall& c) {
    const int places = c.integer(1);
    // Negative places round to tens or hundreds but cannot be shown as decimals, hence the clamp:
    // ROUND(1234.5, -2) is 1200 with 0 decimals.
    c.result.setNumeric(roundDecimal(c.number(0), places), std::clamp(places, 0, 15));
}

void fnAbs(FunctionCall& c) {
    const Value& v = c.arg(0);
    // Width and decimals are carried over, so a field's absolute value shows in the same columns
    // as the field.
    c.result.setNumeric(std::fabs(c.number(0)), v.decimals, v.width);
}

// Both arguments must have one type, since compareValues looks only at the first one's. The
// comparison is exact, so trailing blanks do not count; on a tie MAX returns the first argument
// and MIN the second.
void minMax(FunctionCall& c, bool wantMax) {
    const Value& a = c.arg(0);
    const Value& b = c.arg(1);
    if (a.type != b.type)
        throw FunctionError(ExprErrorKind::TypeMismatch,
                            "несовместимые типы аргументов функции " + std::string(c.name));
    // The types are equal by now, so testing the first argument rules out Nil for both.
    if (a.type == ValueType::Nil) {
        throw FunctionError(ExprErrorKind::TypeMismatch,
                            "неверный тип аргумента 1 функции " + std::string(c.name));
    }
    const int cmp = compareValues(a, b, true);
    c.result = (cmp >= 0) == wantMax ? a : b;
}

void fnMax(FunctionCall& c) {
    minMax(c, true);
}
void fnMin(FunctionCall& c) {
    minMax(c, false);
}

// --- dates ---

void fnDtos(FunctionCall& c) {
    c.result.type = ValueType::Character;
    c.result.text = dtosFromJulian(c.date(0));
}

void fnDtoc(FunctionCall& c) {
    c.result.type = ValueType::Character;
    c.result.text = dateToText(c.date(0), c.settings);
}

void fnCtod(FunctionCall& c) {
    c.result.setDate(textToDate(c.text(0), c.settings));
}

void fnStod(FunctionCall& c) {
    const std::string& s = c.text(0);
    // Only the first eight bytes are read; whatever follows them in the text is ignored.
    c.result.setDate(julianFromDtos(std::string_view(s).substr(0, 8)));
}

void fnDate(FunctionCall& c) {
    c.result.setDate(todayJulian());
}

void datePart(FunctionCall& c, int which) {
    const int64_t jd = c.date(0);
    int part = 0;
    // An empty date is stored as 0 and has no calendar form, so its year, month and day are all 0.
    if (jd > 0) {
        const Ymd d = ymdFromJulian(jd);
        part = which == 0 ? d.year : which == 1 ? d.month : d.day;
    }
    // The fixed widths decide how STR shows the part: a year in 5 columns, a month or day in 3.
    c.result.setNumeric(part, 0, which == 0 ? 5 : 3);
}

void fnYear(FunctionCall& c) {
    datePart(c, 0);
}
void fnMonth(FunctionCall& c) {
    datePart(c, 1);
}
void fnDay(FunctionCall& c) {
    datePart(c, 2);
}

// --- values and records ---

void fnEmpty(FunctionCall& c) {
    c.result.setLogical(isEmptyValue(c.arg(0)));
}

void fnDeleted(FunctionCall& c) {
    // With no record context the answer is false; RECNO and RECCOUNT give 0 in the same case.
    c.result.setLogical(c.context && c.context->deleted());
}

void fnRecno(FunctionCall& c) {
    c.result.setNumeric(c.context ? c.context->recNo() : 0, 0, 7);
}

void fnReccount(FunctionCall& c) {
    c.result.setNumeric(c.context ? c.context->recCount() : 0, 0, 7);
}

}  // namespace

// Each entry gives the fewest and the most arguments, the handler, and type letters for the result
// and the arguments. The counts have to agree with the handler: SUBSTR takes 2 to 3, which is why
// fnSubstr asks has(2) before reading its third.
void registerStandardFunctions(FunctionTable& t) {
    t.add("UPPER", 1, 1, fnUpper, 'C', "C");
    t.add("LOWER", 1, 1, fnLower, 'C', "C");
    t.add("SUBSTR", 2, 3, fnSubstr, 'C', "CNN");
    t.add("LEFT", 2, 2, fnLeft, 'C', "CN");
    t.add("RIGHT", 2, 2, fnRight, 'C', "CN");
    t.add("TRIM", 1, 1, fnRtrim, 'C', "C");
    t.add("RTRIM", 1, 1, fnRtrim, 'C', "C");
    t.add("LTRIM", 1, 1, fnLtrim, 'C', "C");
    t.add("ALLTRIM", 1, 1, fnAlltrim, 'C', "C");
    t.add("PADL", 2, 3, fnPadl, 'C', "*NC");
    t.add("PADR", 2, 3, fnPadr, 'C', "*NC");
    t.add("PADC", 2, 3, fnPadc, 'C', "*NC");
    t.add("SPACE", 1, 1, fnSpace, 'C', "N");
    t.add("REPLICATE", 2, 2, fnReplicate, 'C', "CN");
    t.add("AT", 2, 2, fnAt, 'N', "CC");
    t.add("RAT", 2, 2, fnRat, 'N', "CC");
    t.add("LEN", 1, 1, fnLen, 'N', "C");
    t.add("ASC", 1, 1, fnAsc, 'N', "C");
    t.add("CHR", 1, 1, fnChr, 'C', "N");
    t.add("STR", 1, 3, fnStr, 'C', "NNN");
    t.add("STRZERO", 1, 3, fnStrzero, 'C', "NNN");
    t.add("VAL", 1, 1, fnVal, 'N', "C");
    t.add("INT", 1, 1, fnInt, 'N', "N");
    t.add("ROUND", 2, 2, fnRound, 'N', "NN");
    t.add("ABS", 1, 1, fnAbs, 'N', "N");
    // minMax insists on two arguments of one type and returns one of them, so the result's type
    // follows the arguments.
    t.add("MAX", 2, 2, fnMax, '1', "**");
    t.add("MIN", 2, 2, fnMin, '1', "**");
    t.add("DTOS", 1, 1, fnDtos, 'C', "D");
    t.add("DTOC", 1, 1, fnDtoc, 'C', "D");
    t.add("CTOD", 1, 1, fnCtod, 'D', "C");
    t.add("STOD", 1, 1, fnStod, 'D', "C");
    t.add("DATE", 0, 0, fnDate, 'D');
    t.add("YEAR", 1, 1, fnYear, 'N', "D");
    t.add("MONTH", 1, 1, fnMonth, 'N', "D");
    t.add("DAY", 1, 1, fnDay, 'N', "D");
    t.add("EMPTY", 1, 1, fnEmpty, 'L', "*");
    t.add("DELETED", 0, 0, fnDeleted, 'L');
    t.add("RECNO", 0, 0, fnRecno, 'N');
    t.add("RECCOUNT", 0, 0, fnReccount, 'N');
}

}  // namespace xbase
