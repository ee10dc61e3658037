// The dialect's standard functions of values, texts and arrays beyond the engine's library.
#include <algorithm>
#include <cmath>
#include <ctime>

#include "converter/runtime/Args.h"
#include "converter/runtime/Runtime.h"
#include "converter/runtime/Transform.h"
#include "platform/xbase/expr/CaseMap.h"

namespace converter {
namespace {

using xbase::FunctionCall;
using xbase::FunctionError;
using xbase::Value;
using xbase::ValueType;

// The index counts from 0, the message from 1. An array value without data is refused like any
// other type, so callers can use the reference unchecked. It refers to the argument's own data,
// which is how AADD and ASIZE change the array in place.
xbase::ArrayData& arrayArg(const FunctionCall& c, int i) {
    if (!c.has(i) || c.arg(i).type != ValueType::Array || !c.arg(i).array) {
        throw FunctionError(xbase::ExprErrorKind::TypeMismatch,
                            "аргумент " + std::to_string(i + 1) + " функции " + std::string(c.name) +
                                " должен быть массивом");
    }
    return *c.arg(i).array;
}

// Recurses into nested arrays, so the clone gets its own ArrayData at every depth.
Value cloneValue(const Value& v) {
    if (v.type != ValueType::Array || !v.array)
        return v;
    auto copy = std::make_shared<xbase::ArrayData>();
    copy->items.reserve(v.array->items.size());
    for (const Value& item : v.array->items)
        copy->items.push_back(cloneValue(item));
    Value r;
    r.setArray(std::move(copy));
    return r;
}

// STRTRAN(s, search, [replace], [first occurrence to replace], [how many]).
void strTran(FunctionCall& c) {
    // STRTRAN("aXbXc", "X", "-", 2) copies the first "X" back unchanged, replaces the second and
    // gives "aXb-c".
    const std::string& s = c.text(0);
    const std::string& search = c.text(1);
    const std::string replace = given(c, 2) ? c.text(2) : std::string();
    const int first = std::max(intArg(c, 3, 1), 1);
    // -1 stands for no limit; a count of 0 replaces nothing.
    const int count = intArg(c, 4, -1);
    // An empty search would be found at the same position again and again, and the loop would
    // never end.
    if (search.empty()) {
        c.result.setCharacter(s);
        return;
    }
    std::string out;
    int seen = 0, done = 0;
    size_t at = 0;
    for (;;) {
        const size_t p = s.find(search, at);
        if (p == std::string::npos || (count >= 0 && done >= count))
            break;
        ++seen;
        out.append(s, at, p - at);
        if (seen >= first) {
            out += replace;
            ++done;
        } else {
            out += search;
        }
        // The search goes on in the source behind the match, so replaced text is never searched
        // again.
        at = p + search.size();
        if (out.size() > xbase::kMaxTextLength)
            throw FunctionError(xbase::ExprErrorKind::Runtime, "слишком длинная строка");
    }
    out.append(s, at, std::string::npos);
    c.result.setCharacter(out);
}

void stuff(FunctionCall& c) {
    // STUFF("abcdef", 2, 3, "XY") keeps "a", adds "XY", skips three bytes and gives "aXYef".
    const std::string& s = c.text(0);
    // The start is held within 1 and length + 1; the latter appends the new text.
    const size_t start = static_cast<size_t>(std::clamp(c.integer(1), 1, static_cast<int>(s.size()) + 1)) - 1;
    const size_t remove = static_cast<size_t>(std::max(c.integer(2), 0));
    std::string out = s.substr(0, start);
    out += c.text(3);
    if (start + remove < s.size())
        out.append(s, start + remove, std::string::npos);
    c.result.setCharacter(out);
}

// ASCAN(a, value or block, [start], [count]): the first position found, 0 for none.
void aScan(FunctionCall& c) {
    auto& items = arrayArg(c, 0).items;
    const Value& wanted = c.arg(1);
    const int size = static_cast<int>(items.size());
    const int start = std::max(intArg(c, 2, 1), 1);
    // Start 3 with count 2 ends at 4. A count of 0 puts the end before the start, so nothing is
    // looked at and the answer is 0.
    const int last = given(c, 3) ? std::min(size, start + c.integer(3) - 1) : size;
    for (int i = start; i <= last; ++i) {
        const Value& item = items[static_cast<size_t>(i) - 1];
        bool hit;
        if (wanted.type == ValueType::Block) {
            Value args[2] = {item, Value::numeric(i)};
            Value r;
            xbase::callBlock(wanted, args, 2, c.context, r);
            // A block that answers anything but a logical counts as no match.
            hit = r.type == ValueType::Logical && r.logical;
        } else {
            // The type test comes first, so compareValues sees only values of one type and a
            // number never matches a text.
            hit = item.type == wanted.type && xbase::compareValues(item, wanted, c.settings.exact) == 0;
        }
        if (hit) {
            c.result.setNumeric(i);
            return;
        }
    }
    c.result.setNumeric(0);
}

// AEVAL(a, block, [start], [count]): the block with each item and its position; answers the array.
void aEval(FunctionCall& c) {
    auto& items = arrayArg(c, 0).items;
    const int start = std::max(intArg(c, 2, 1), 1);
    const int count = intArg(c, 3, static_cast<int>(items.size()));
    Value r;
    // The size is read anew each time, so the loop ends early if the block shrinks the array. With
    // the default count and a start above 1, this bound ends the loop.
    for (int i = start; i < start + count && i <= static_cast<int>(items.size()); ++i) {
        Value args[2] = {items[static_cast<size_t>(i) - 1], Value::numeric(i)};
        // What the block answers is dropped; it is called for its effects.
        xbase::callBlock(c.arg(1), args, 2, c.context, r);
    }
    c.result = c.arg(0);
}

}  // namespace

// Needs the engine's library in the table beforehand, since LEN is looked up there without a
// check.
void registerValueFunctions(Runtime& rt) {
    xbase::FunctionTable& t = rt.functions();
    // Copied before the new LEN is added, so the wrapper can pass on everything but arrays to the
    // engine's own version.
    const xbase::FunctionImpl textLen = t.find("LEN")->impl;
    t.add("LEN", 1, 1, [textLen](FunctionCall& c) {
        if (c.arg(0).type == ValueType::Array) {
            c.result.setNumeric(c.arg(0).array ? static_cast<double>(c.arg(0).array->items.size()) : 0);
            return;
        }
        textLen(c);
    }, 'N');
    t.add("STRTRAN", 2, 5, strTran, 'C');
    t.add("STUFF", 4, 4, stuff, 'C');
    t.add("TRANSFORM", 2, 2, [](FunctionCall& c) { c.result.setCharacter(transform(c.arg(0), c.text(1), c)); },
          'C');
    t.add("VALTYPE", 1, 1, [](FunctionCall& c) { c.result.setCharacter(std::string(1, typeLetter(c.arg(0).type))); },
          'C');
    // The text is really run, not just compiled, so its side effects happen. A syntax error gives
    // "UE", another ExprError "U". The lambda holds rt by reference, so the runtime must live as
    // long as the function can be called.
    t.add("TYPE", 1, 1, [&rt](FunctionCall& c) {
        // The type of what a text gives, without the handler ever hearing of a text that fails.
        Runtime::Quiet quiet(rt);
        std::string letter = "U";
        try {
            xbase::Expression e = rt.compile(c.text(0));
            letter = std::string(1, typeLetter(rt.run(e).type));
        } catch (const xbase::ExprError& e) {
            letter = e.kind() == xbase::ExprErrorKind::Syntax ? "UE" : "U";
        }
        c.result.setCharacter(letter);
    }, 'C');
    t.add("AADD", 2, 2, [](FunctionCall& c) {
        arrayArg(c, 0).items.push_back(c.arg(1));
        c.result = c.arg(1);
    });
    t.add("ASIZE", 2, 2, [](FunctionCall& c) {
        // A negative size counts as 0. Growing adds default values at the end, shrinking drops the
        // last items.
        arrayArg(c, 0).items.resize(static_cast<size_t>(std::max(c.integer(1), 0)));
        c.result = c.arg(0);
    });
    t.add("ACLONE", 1, 1, [](FunctionCall& c) {
        // Called only for its check: cloneValue would pass a value that is no array straight
        // through.
        arrayArg(c, 0);
        c.result = cloneValue(c.arg(0));
    });
    t.add("ASCAN", 2, 4, aScan, 'N');
    t.add("AEVAL", 2, 4, aEval);
    t.add("EVAL", 1, -1, [](FunctionCall& c) {
        std::vector<Value> args;
        // Argument 0 is the block itself, so its parameters start at 1.
        for (int i = 1; i < c.count; ++i)
            args.push_back(c.arg(i));
        Value r;
        xbase::callBlock(c.arg(0), args.data(), static_cast<int>(args.size()), c.context, r);
        c.result = r;
    });
    t.add("TIME", 0, 0, [](FunctionCall& c) {
        const std::time_t now = std::time(nullptr);
        std::tm tm{};
        // Local time, not UTC.
        localtime_r(&now, &tm);
        char buf[16];
        std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", tm.tm_hour, tm.tm_min, tm.tm_sec);
        c.result.setCharacter(buf);
    }, 'C');
}

}  // namespace converter
