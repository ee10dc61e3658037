// The library's text, number and date routines, for the descriptions.
#include <cmath>

#include "converter/lib/Dict.h"
#include "converter/lib/Library.h"
#include "converter/lib/Strings.h"
#include "converter/lib/Texts.h"
#include "converter/runtime/Args.h"
#include "converter/runtime/ErrorObject.h"
#include "platform/win/CodePage.h"
#include "platform/xbase/dbf/Dates.h"
#include "platform/xbase/expr/DateText.h"

namespace converter {
namespace {

using xbase::FunctionCall;
using xbase::Value;
using xbase::ValueType;

// Look-alike letters of the two alphabets, Latin first, Cyrillic (CP866) second.
std::string lookAlike(std::string_view s, std::string_view from, std::string_view to) {
    // Both lists hold one byte per letter in CP866, so the place found in `from` is also the place
    // of its twin in `to`, and `to` must be at least as long as `from`. A byte without a twin
    // stays as it is.
    std::string out(s);
    for (char& c : out) {
        const size_t i = from.find(c);
        if (i != std::string_view::npos)
            c = to[i];
    }
    return out;
}

// The first 8 letters are small and the other 12 capital, in the same order as in
// cyrillicLookAlikes. ENG_UP1 cuts both lists at 8, so a letter added here needs its twin at the
// same place there, and a new small letter moves the cut.
const std::string& latinLookAlikes() {
    static const std::string s = "aceko" "pxyABCEHKMOPTXY";
    return s;
}
const std::string& cyrillicLookAlikes() {
    // Converted to CP866 once, on the first call. In UTF-8 each of these letters takes two bytes,
    // and the places would no longer match the Latin list.
    static const std::string s = oemText("асеко" "рхуАВСЕНКМОРТХУ");
    return s;
}

// DOSTND: items "a/YYYYMMDD/c" of a comma list get a YYMMDD middle; empty items go.
std::string dosTnd(std::string_view list) {
    std::string out;
    for (const std::string& raw : splitText(list, ",")) {
        std::string item = trimmed(raw);
        if (item.empty())
            continue;
        std::vector<std::string> parts = splitText(item, "/");
        // Only an item of exactly three parts with an 8-character middle is shortened:
        // "a/20240115/c" becomes "a/240115/c". The outer parts keep their inner blanks, and an
        // item of another shape passes through trimmed but otherwise unchanged.
        if (parts.size() == 3 && trimmed(parts[1]).size() == 8)
            item = parts[0] + "/" + trimmed(parts[1]).substr(2) + "/" + parts[2];
        if (!out.empty())
            out += ',';
        out += item;
    }
    return out;
}

// REMCOMMA: no blank before a separator, one at most after it, no separator twice, none at the ends.
std::string remComma(std::string_view s, char sep) {
    std::string out;
    for (char c : s) {
        if (c == sep) {
            // The blanks before a separator go first, since only then does the last character show
            // whether a separator already stands there. In "a , ,b" the second comma finds "a, ",
            // drops the blank, meets the first comma and is skipped, which leaves "a,b".
            while (!out.empty() && out.back() == ' ')
                out.pop_back();
            if (!out.empty() && out.back() == sep)
                continue;
            out += c;
        } else if (c == ' ' && !out.empty() && out.back() == ' ' &&
                   out.size() >= 2 && out[out.size() - 2] == sep) {
            // Only a second blank straight after a separator is dropped: "a,  b" gives "a, b",
            // while a double blank between two words stays.
            continue;
        } else {
            out += c;
        }
    }
    const std::string ends = std::string(1, sep) + " ";
    const size_t first = out.find_first_not_of(ends);
    // Text made of nothing but separators and blanks comes out empty.
    if (first == std::string::npos)
        return std::string();
    return out.substr(first, out.find_last_not_of(ends) - first + 1);
}

// VYBOR44(text, part, [from], [to]): of "text N number ОТ date", part 1 the number ("б/н" without one),
// part 2 the date, part 3 the text between the words `from` and `to`.
std::string vybor44(const std::string& text, int part, const std::string& from, const std::string& to) {
    // The search runs in capitals and the answer is cut from the original text. This works because
    // rusUp changes bytes one for one, so a position in `up` is the same position in `text`.
    const std::string up = rusUp(text);
    const std::string ot = oemText(" ОТ ");
    const size_t at = up.find(ot);
    // For "ГТД N 123 от 05.01.2024" part 2 is "05.01.2024" and part 1 is "123". The blanks around
    // the word belong to the pattern, so the same letters inside a longer word do not count.
    if (part == 2)
        return at == std::string::npos ? std::string() : trimmed(text.substr(at + ot.size()));
    if (part == 3) {
        // An empty `from` means the start of the text, and one that is not found gives an empty
        // answer. An empty or missing `to` means the end of the text; it is looked for only after
        // `from`, so an earlier occurrence does not matter.
        const size_t a = from.empty() ? 0 : up.find(rusUp(from));
        if (a == std::string::npos)
            return std::string();
        const size_t start = a + from.size();
        const size_t b = to.empty() ? std::string::npos : up.find(rusUp(to), start);
        return trimmed(text.substr(start, b == std::string::npos ? std::string::npos : b - start));
    }
    // Without " ОТ " `at` is npos and the head is the whole text, so a number with no date after
    // it is still found. Any part other than 2 and 3 ends here.
    const std::string head = text.substr(0, at);
    const std::string headUp = up.substr(0, at);
    // The last " N" wins, and the number sign is tried only when there is none. In both cases n +
    // width is the place just past the mark, where the number begins.
    size_t n = headUp.rfind(" N");
    const std::string sign = oemText("№");
    size_t width = 2;
    if (n == std::string::npos) {
        n = headUp.rfind(sign);
        width = sign.size();
        if (n != std::string::npos && n > 0 && headUp[n - 1] == ' ')
            n -= 1, width += 1;
    }
    if (n == std::string::npos)
        return oemText("б/н");
    const std::string number = trimmed(head.substr(n + width));
    return number.empty() ? oemText("б/н") : number;
}

// An empty value of the same type. Text keeps its length, so a blanked 10-character value is still
// 10 characters wide; types not named here, lists among them, give a default Value.
Value blankOf(const Value& v) {
    switch (v.type) {
        case ValueType::Character:
            return Value::character(std::string(v.text.size(), ' '));
        case ValueType::Numeric:
            return Value::numeric(0);
        case ValueType::Date:
            return Value::date(0);
        case ValueType::Logical:
            return Value::boolean(false);
        default:
            return Value();
    }
}

}  // namespace

// Each routine reads its arguments from the call and leaves its answer in c.result. Some names
// share one body (BB_ROUND and ROUND2, RUS_UP and ALLUPPER, RUS_LOW and ALLLOWER), so changing
// that body changes both names.
void registerTextFunctions(Library& lib) {
    xbase::FunctionTable& t = lib.runtime().functions();
    Runtime& rt = lib.runtime();
    t.add("LSTRIM0", 1, 2, [](FunctionCall& c) {
        // Without the second argument `dec` is -1, which tells lstrim0 not to pad.
        const int dec = intArg(c, 1, -1);
        c.result.setCharacter(c.arg(0).type == ValueType::Numeric ? lstrim0(c.arg(0).number, dec)
                                                                  : lstrim0(c.text(0), dec));
    }, 'C');
    const auto round = [](FunctionCall& c) { c.result.setNumeric(bbRound(c.number(0), intArg(c, 1, 0)), intArg(c, 1, 0)); };
    t.add("BB_ROUND", 1, 2, round, 'N');
    t.add("ROUND2", 1, 2, round, 'N');
    // Rounds first and strips after, so the text can be shorter than the places asked for: 2.499
    // to 2 places gives "2.5".
    t.add("MYROUND", 1, 2, [](FunctionCall& c) { c.result.setCharacter(lstrim0(bbRound(c.number(0), intArg(c, 1, 0)))); },
          'C');
    t.add("DATE2RUS", 1, 2, [](FunctionCall& c) { c.result.setCharacter(date2rus(c.date(0), !given(c, 1) || c.logical(1))); },
          'C');
    t.add("DTOC8", 1, 1, [](FunctionCall& c) {
        const xbase::Ymd d = xbase::ymdFromJulian(c.date(0));
        char buf[16];
        std::snprintf(buf, sizeof buf, "%02d.%02d.%02d", d.day, d.month, d.year % 100);
        // An empty date (0) gives blanks between the points, as wide as a real date; DTOC10 does
        // the same at 10 characters.
        c.result.setCharacter(c.date(0) ? buf : "  .  .  ");
    }, 'C');
    t.add("DTOC10", 1, 1, [](FunctionCall& c) {
        const xbase::Ymd d = xbase::ymdFromJulian(c.date(0));
        char buf[16];
        std::snprintf(buf, sizeof buf, "%02d.%02d.%04d", d.day, d.month, d.year);
        c.result.setCharacter(c.date(0) ? buf : "  .  .    ");
    }, 'C');
    t.add("DOSTND", 1, 1, [](FunctionCall& c) { c.result.setCharacter(dosTnd(c.text(0))); }, 'C');
    t.add("REMRIGHTS", 1, 2, [](FunctionCall& c) {
        std::string s = c.text(0);
        const std::string set = given(c, 1) ? c.text(1) : std::string(" ");
        // The second argument is a set of characters, not a suffix: with "0." the text "10.00"
        // loses its zeros, then the point, then one more zero, and ends as "1".
        while (!s.empty() && set.find(s.back()) != std::string::npos)
            s.pop_back();
        c.result.setCharacter(s);
    }, 'C');
    t.add("REMCOMMA", 1, 2, [](FunctionCall& c) {
        const std::string sep = given(c, 1) ? c.text(1) : std::string(",");
        c.result.setCharacter(remComma(c.text(0), sep.empty() ? ',' : sep[0]));
    }, 'C');
    t.add("VYBOR44", 1, 4, [](FunctionCall& c) {
        c.result.setCharacter(vybor44(c.text(0), intArg(c, 1, 1), given(c, 2) ? c.text(2) : std::string(),
                                      given(c, 3) ? c.text(3) : std::string()));
    }, 'C');
    const auto up = [](FunctionCall& c) { c.result.setCharacter(rusUp(c.text(0))); };
    const auto low = [](FunctionCall& c) { c.result.setCharacter(rusLow(c.text(0))); };
    t.add("RUS_UP", 1, 1, up, 'C');
    t.add("ALLUPPER", 1, 1, up, 'C');
    t.add("RUS_LOW", 1, 1, low, 'C');
    t.add("ALLLOWER", 1, 1, low, 'C');
    t.add("RUS_UP1", 1, 1, [](FunctionCall& c) {
        // The look-alikes are replaced before the capitals are made, so small Latin p becomes
        // Cyrillic Р. Small Latin t has no small twin and ends as a Latin T, although a capital T
        // is replaced.
        c.result.setCharacter(rusUp(lookAlike(c.text(0), latinLookAlikes(), cyrillicLookAlikes())));
    }, 'C');
    // RUS_UP2: the Russian letters only; Latin ones stay as they are.
    t.add("RUS_UP2", 1, 1, [](FunctionCall& c) {
        std::string s = c.text(0);
        for (char& ch : s) {
            // In CP866 the Russian letters lie above 0x7F, so this test keeps rusUp away from the
            // Latin ones.
            if (static_cast<unsigned char>(ch) >= 0x80)
                ch = rusUp(std::string_view(&ch, 1))[0];
        }
        c.result.setCharacter(s);
    }, 'C');
    t.add("ENG_UP1", 1, 1, [](FunctionCall& c) {
        // Here the capitals come first, so only the capital part of both lists, from place 8 on,
        // is needed. The temporary strings made by substr live until the call has returned, long
        // enough for the views on them.
        c.result.setCharacter(lookAlike(rusUp(c.text(0)), cyrillicLookAlikes().substr(8), latinLookAlikes().substr(8)));
    }, 'C');
    t.add("ANSI2OEM", 1, 1, [](FunctionCall& c) {
        c.result.setCharacter(win::recode(c.text(0), win::CodePage::Cp1251, win::CodePage::Cp866));
    }, 'C');
    t.add("OEM2ANSI", 1, 1, [](FunctionCall& c) {
        c.result.setCharacter(win::recode(c.text(0), win::CodePage::Cp866, win::CodePage::Cp1251));
    }, 'C');
    t.add("MYXTOC", 1, 2, [](FunctionCall& c) {
        c.result.setCharacter(anyText(c.arg(0), c.settings, !given(c, 1) || c.logical(1)));
    }, 'C');
    t.add("M_CMONTH", 1, 1, [](FunctionCall& c) {
        static const char* const names[12] = {"Январь", "Февраль", "Март",     "Апрель",  "Май",    "Июнь",
                                              "Июль",   "Август",  "Сентябрь", "Октябрь", "Ноябрь", "Декабрь"};
        // Takes a date or a month number. An empty date counts as month 0, and a number outside 1
        // to 12 gives empty text.
        const int month = c.arg(0).type == ValueType::Date
                              ? (c.date(0) ? xbase::ymdFromJulian(c.date(0)).month : 0)
                              : c.integer(0);
        c.result.setCharacter(month >= 1 && month <= 12 ? oemText(names[month - 1]) : std::string());
    }, 'C');
    // MYVAL(text, sample): the text as a value of the sample's type.
    t.add("MYVAL", 2, 2, [](FunctionCall& c) {
        const std::string& s = c.text(0);
        switch (c.arg(1).type) {
            case ValueType::Numeric:
                c.result.setNumeric(xbase::parseNumber(s));
                break;
            case ValueType::Date:
                c.result.setDate(xbase::textToDate(s, c.settings));
                break;
            case ValueType::Logical: {
                const std::string t = trimmed(s);
                // Only a leading T or t makes true; "Y", "1" and empty text are all false.
                c.result.setLogical(!t.empty() && (t[0] == 'T' || t[0] == 't'));
                break;
            }
            default:
                c.result.setCharacter(s);
                break;
        }
    });
    t.add("J_BLANK", 1, 1, [](FunctionCall& c) { c.result = blankOf(c.arg(0)); });
    t.add("BLANKING", 1, 1, [](FunctionCall& c) { c.result = blankOf(c.arg(0)); });
    t.add("GETFERROR", 1, 1, [](FunctionCall& c) { c.result.setCharacter(dosErrorText(c.integer(0))); }, 'C');
    // ADDERRORMSG(subsystem, code, description, file): an error's one line for the messages.
    t.add("ADDERRORMSG", 1, 4, [](FunctionCall& c) {
        const std::string code = given(c, 1) ? (c.arg(1).type == ValueType::Numeric ? std::to_string(c.integer(1)) : c.text(1))
                                             : std::string();
        const std::string file = given(c, 3) ? trimmed(c.text(3)) : std::string();
        // For example "DBF", 1001, "Read error", "a.dbf" gives "DBF/1001 Read error: a.dbf".
        // Without a file the colon goes too, while the slash and the blank stay even when code and
        // description are absent.
        c.result.setCharacter(trimmed(c.text(0)) + "/" + code + " " + (given(c, 2) ? c.text(2) : std::string()) +
                              (file.empty() ? "" : ": " + file));
    }, 'C');
    t.add("STRTOBLOCK", 1, 1, [&rt](FunctionCall& c) {
        // The text is compiled and run at once, and its value is the answer. The routine holds the
        // runtime by reference, so the runtime must outlive the function table's use.
        xbase::Expression e = rt.compile(c.text(0));
        c.result = rt.run(e);
    });
}

}  // namespace converter
