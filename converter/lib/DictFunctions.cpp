// The dictionary and list routines and the INI-like reader, for the descriptions.
#include <algorithm>

#include "converter/lib/Dict.h"
#include "converter/lib/Files.h"
#include "converter/lib/IniDict.h"
#include "converter/lib/Texts.h"
#include "converter/lib/Library.h"
#include "converter/lib/Strings.h"
#include "converter/runtime/Args.h"
#include "converter/runtime/ErrorObject.h"
#include "platform/win/FileOps.h"
#include "platform/win/PathResolver.h"

namespace converter {
namespace {

using xbase::FunctionCall;
using xbase::Value;
using xbase::ValueType;

// Decides whether a line may hold a key. The two upper ranges leave out the box-drawing block
// 0xB0-0xDF that CP866 places between its letters. A line starting with a digit, "_" or ";" fails
// here, so the reader skips it.
bool isLetter(unsigned char c) {
    // Latin, and the Cyrillic letters of CP866.
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= 0x80 && c <= 0xAF) ||
           (c >= 0xE0 && c <= 0xF1);
}

// The value of a text that asks to be evaluated; the text itself when it does not compile or run.
Value evaluated(Runtime& rt, const std::string& expression, const std::string& original) {
    Runtime::Quiet quiet(rt);
    try {
        xbase::Expression e = rt.compile(expression);
        return rt.run(e);
    } catch (const xbase::ExprError&) {
        // Only ExprError becomes text; any other exception goes on to the caller. Callers pass the
        // text with its "&" as `original`, so a failed "&x" stays "&x".
        return Value::character(original);
    }
}

}  // namespace

Value iniToDict(Library& lib, const std::string& file, bool evaluateAll, bool reportMissing) {
    const std::string path = win::resolvePath(file);
    std::optional<std::string> bytes;
    int osError = 0;
    try {
        bytes = win::readFileIfExists(path);
        if (!bytes)
            osError = kOsFileNotFound;
    } catch (const std::exception&) {
        // Whatever the reader threw is reported under this one code; `bytes` stays unset, which
        // leads to the empty list below.
        osError = kOsAccessDenied;
    }
    Value dict = newList();
    // An existing file of zero length also ends here, with osError still 0, so subCode tells it
    // from a missing one. If the handler returns, the caller still gets a usable empty dictionary.
    if (!bytes || bytes->empty()) {
        if (reportMissing) {
            ErrorObject e;
            e.severity = kSeverityError;
            e.description = "FOpen";
            e.subSystem = "DICT2";
            e.genCode = 100;
            e.fileName = file;
            e.subCode = osError;
            e.operation = oemText("сбой при открытии ") + file;
            lib.runtime().handleError(e);
        }
        return dict;
    }
    Value section;  // the dictionary of the section being read; NIL outside any
    size_t at = 0;
    // `<=` allows one last pass at the very end, and `at = end + 1` then stops the loop. "\r\n"
    // yields an extra empty line, which the key test drops: "A=1\r\n" is read as "A=1", "", "".
    while (at <= bytes->size()) {
        size_t end = bytes->find_first_of("\r\n", at);
        if (end == std::string::npos)
            end = bytes->size();
        const std::string line = trimmed(std::string_view(*bytes).substr(at, end - at));
        at = end + 1;
        // "[]" is too short to name a section; it falls through to the key test, fails it, and the
        // current section goes on.
        if (line.size() > 2 && line.front() == '[' && line.back() == ']') {
            const Value name = Value::character(line.substr(1, line.size() - 2));
            section = getDict(dict, name, Value());
            if (section.type != ValueType::Array) {
                section = newList();
                // The section is added while still empty. Its array is shared, so keys put into
                // `section` later appear in `dict` without adding it again.
                dict = addDict(dict, name, section);
            }
            continue;
        }
        const size_t eq = line.find('=');
        // Keys before the first section header are dropped. The first "=" divides the line, so
        // "A=B=C" gives key A with the value "B=C".
        if (section.type != ValueType::Array || line.empty() || !isLetter(static_cast<unsigned char>(line[0])) ||
            eq == std::string::npos)
            continue;
        const std::string text = trimmed(std::string_view(line).substr(eq + 1));
        Value value;
        if (!text.empty()) {
            if (text[0] == '&')
                value = evaluated(lib.runtime(), text.substr(1), text);
            else if (evaluateAll)
                value = evaluated(lib.runtime(), text, text);
            else
                value = Value::character(text);
        }
        // `value` is still NIL when nothing follows the "=". addDict would remove the key in that
        // case, so putDict is needed here.
        section = putDict(section, Value::character(line.substr(0, eq)), value);
    }
    return dict;
}

namespace {

// ARRAY2STR's text of one item: nested lists recursively, separators stripped at both ends, trimmed.
std::string itemText(const Value& v, const std::string& sep, bool skipEmpty, const xbase::ExprSettings& settings);

// Joins the items of a list, calling itemText for each, which calls back here for nested lists.
// The caller must pass a value whose array is set.
std::string joined(const Value& list, const std::string& sep, bool skipEmpty, const xbase::ExprSettings& settings) {
    std::string out;
    bool first = true;
    for (const Value& item : list.array->items) {
        const std::string t = itemText(item, sep, skipEmpty, settings);
        if (t.empty() && skipEmpty)
            continue;
        // `first` is used rather than out.empty(), because with skipEmpty off an empty leading
        // item still needs its separator: {"", "a"} with ";" gives ";a".
        if (!first)
            out += sep;
        out += t;
        first = false;
    }
    return out;
}

// Separators go before blanks: with ",", the item ", a," becomes " a" and then "a". A nested list
// is joined first and stripped as a whole, so its own leading or trailing empty items leave no
// separators.
std::string itemText(const Value& v, const std::string& sep, bool skipEmpty, const xbase::ExprSettings& settings) {
    std::string t = v.type == ValueType::Array && v.array ? joined(v, sep, skipEmpty, settings)
                                                          : anyText(v, settings);
    // An empty separator would match at every position and erase nothing, so the loops below would
    // never end.
    if (!sep.empty()) {
        while (t.size() >= sep.size() && t.compare(0, sep.size(), sep) == 0)
            t.erase(0, sep.size());
        while (t.size() >= sep.size() && t.compare(t.size() - sep.size(), sep.size(), sep) == 0)
            t.erase(t.size() - sep.size());
    }
    return trimmed(t);
}

// Equality for ARADD and AEXACTSCAN: a number never equals a text, and texts are compared byte for
// byte, so "a" and "a " differ.
bool exactlyEqual(const Value& a, const Value& b) {
    if (a.type != b.type)
        return false;
    if (a.type == ValueType::Character)
        return a.text == b.text;
    return xbase::compareValues(a, b, true) == 0;
}

// Empties nested lists before the list that holds them. The arrays are shared, so every other
// holder of one of them sees it empty too.
void clearAll(const Value& list) {
    if (list.type != ValueType::Array || !list.array)
        return;
    for (const Value& item : list.array->items)
        clearAll(item);
    list.array->items.clear();
}

// Takes a zero-based index but names the argument from 1 in the message. The reference leads into
// the caller's own array, so a change through it is seen by the caller.
xbase::ArrayData& listArg(const FunctionCall& c, int i) {
    if (c.arg(i).type != ValueType::Array || !c.arg(i).array)
        throw xbase::FunctionError(xbase::ExprErrorKind::TypeMismatch,
                                   "аргумент " + std::to_string(i + 1) + " функции " + std::string(c.name) +
                                       " должен быть массивом");
    return *c.arg(i).array;
}

}  // namespace

void registerDictFunctions(Library& lib) {
    xbase::FunctionTable& t = lib.runtime().functions();
    Runtime& rt = lib.runtime();
    t.add("GETDICT", 2, 4, [](FunctionCall& c) {
        c.result = getDict(c.arg(0), c.arg(1), c.has(2) ? c.arg(2) : Value(), intArg(c, 3, 1));
    });
    t.add("ADDDICT", 3, 4, [](FunctionCall& c) {
        c.result = addDict(c.arg(0), c.arg(1), c.arg(2), intArg(c, 3, 1));
    });
    t.add("INITODICT", 1, 5, [&lib](FunctionCall& c) {
        // The second argument is evaluateAll and the fifth is reportMissing; both are off unless
        // given.
        c.result = iniToDict(lib, nameFromText(c.text(0)), given(c, 1) && c.logical(1), given(c, 4) && c.logical(4));
    });
    t.add("LSTASARRI", 1, 4, [&rt](FunctionCall& c) {
        const std::string sep = given(c, 1) ? c.text(1) : std::string(";");
        const bool macro = !given(c, 2) || c.logical(2);
        const bool trim = !given(c, 3) || c.logical(3);
        Value list = newList();
        for (const std::string& item : splitText(c.text(0), sep)) {
            // Trimming comes before the "&" test, so " &x" is evaluated by default but stays plain
            // text when trimming is turned off.
            const std::string t = trim ? trimmed(item) : item;
            if (macro && !t.empty() && t[0] == '&')
                list.array->items.push_back(evaluated(rt, t.substr(1), t));
            else
                list.array->items.push_back(Value::character(t));
        }
        c.result = list;
    });
    t.add("ARRAY2STR", 1, 3, [](FunctionCall& c) {
        listArg(c, 0);
        const std::string sep = given(c, 1) ? c.text(1) : std::string(" ");
        // With a blank as the separator empty items are skipped whatever the third argument says;
        // with another separator skipping is only the default.
        const bool skipEmpty = sep == " " || !given(c, 2) || c.logical(2);
        c.result.setCharacter(joined(c.arg(0), sep, skipEmpty, c.settings));
    }, 'C');
    t.add("ARCOPY", 1, 1, [](FunctionCall& c) {
        Value copy = newList();
        // Copies one level only: a nested list belongs to both copies, and a change inside it
        // shows in both.
        copy.array->items = listArg(c, 0).items;
        c.result = copy;
    });
    t.add("ARADD", 2, 2, [](FunctionCall& c) {
        auto& into = listArg(c, 0).items;
        // `item` is a copy, so trimming leaves the second list as it was. The check also sees
        // items just added: {"a"} plus {"b ", "b"} gives {"a", "b"}.
        for (Value item : listArg(c, 1).items) {
            if (item.type == ValueType::Character)
                item.text = trimmed(item.text);
            if (std::none_of(into.begin(), into.end(), [&](const Value& v) { return exactlyEqual(v, item); }))
                into.push_back(item);
        }
        c.result = c.arg(0);
    });
    // Turns a list of pairs into a pair of lists: {{1,2},{3}} gives {{1,3},{2,NIL}}. An item that
    // is no list puts NIL in both, so positions keep matching.
    t.add("ARMIX", 1, 1, [](FunctionCall& c) {
        Value firsts = newList(), seconds = newList();
        for (const Value& pair : listArg(c, 0).items) {
            const bool isPair = pair.type == ValueType::Array && pair.array;
            firsts.array->items.push_back(isPair && !pair.array->items.empty() ? pair.array->items[0] : Value());
            seconds.array->items.push_back(isPair && pair.array->items.size() > 1 ? pair.array->items[1] : Value());
        }
        Value both = newList();
        both.array->items = {firsts, seconds};
        c.result = both;
    });
    t.add("AEXACTSCAN", 2, 2, [](FunctionCall& c) {
        const auto& items = listArg(c, 0).items;
        const auto it = std::find_if(items.begin(), items.end(), [&](const Value& v) { return exactlyEqual(v, c.arg(1)); });
        // The position counts from 1, which leaves 0 free to mean "not found".
        c.result.setNumeric(it == items.end() ? 0 : static_cast<double>(it - items.begin() + 1));
    }, 'N');
    t.add("CLEARARR", 1, 1, [](FunctionCall& c) {
        clearAll(c.arg(0));
        c.result = c.arg(0);
    });
    t.add("LSTASARRAY", 1, 2, [](FunctionCall& c) {
        // Unlike LSTASARRI, this neither trims nor evaluates, and its default separator is a
        // comma.
        c.result = textList(splitText(c.text(0), given(c, 1) ? c.text(1) : std::string(",")));
    });
}

}  // namespace converter
