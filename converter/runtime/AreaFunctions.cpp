// The dialect's work-area functions. They act on the selected area (ALIAS->(...) selects another for
// the time it runs); an error of the engine goes to the run time's handler, whose answer is the result.
#include <cstdio>

#include "converter/runtime/AreaContext.h"
#include "converter/runtime/Args.h"
#include "converter/runtime/Runtime.h"
#include "platform/xbase/Environment.h"
#include "platform/xbase/Sx.h"
#include "platform/xbase/SxIndex.h"
#include "platform/xbase/dbf/Dates.h"
#include "platform/xbase/expr/FieldDecode.h"

namespace converter {
namespace {

using xbase::FunctionCall;
using xbase::Value;
using xbase::ValueType;

// Gives nullptr for an area without a table where current() throws, so EOF, BOF, FOUND and the
// like can answer without an error.
xbase::WorkArea* selectedArea() {
    return xbase::workAreas().find(xbase::workAreas().selected());
}

// The field of number n (from 1) of the selected area; nullopt when it has none.
std::optional<xbase::FieldInfo> fieldNumber(AreaContext& ctx, int n) {
    if (n < 1 || n > ctx.area().table().fieldCount())
        return std::nullopt;
    // Callers count fields from 1 and the table from 0, so n = 1 reads field(0); the lookup by
    // name then gives the description that decoding needs.
    return ctx.findField(ctx.area().table().field(n - 1).name);
}

AreaContext& current() {
    xbase::WorkArea& area = xbase::workAreas().current();  // throws for an area without a table
    return areaContext(area);
}

void fieldGet(FunctionCall& c) {
    AreaContext& ctx = current();
    const auto f = fieldNumber(ctx, c.integer(0));
    // A number outside the table's fields answers NIL and raises no error.
    if (!f) {
        c.result.setNil();
        return;
    }
    xbase::decodeField(ctx, *f, c.result);
}

void fieldPut(FunctionCall& c) {
    AreaContext& ctx = current();
    const auto f = fieldNumber(ctx, c.integer(0));
    if (!f) {
        c.result.setNil();
        return;
    }
    putFieldValue(f->index, c.arg(1));
    // The answer is the argument as passed, not the field read back, so it does not show how the
    // value was stored.
    c.result = c.arg(1);
}

void dbSeek(FunctionCall& c) {
    xbase::Environment& env = xbase::environment();
    const bool soft = env.softSeek;
    // The soft seek setting belongs to the shared environment: the second argument replaces it for
    // this one seek, and without that argument the current setting applies.
    if (given(c, 1))
        env.softSeek = c.logical(1);
    bool found = false;
    try {
        found = sx_Seek(seekText(c.arg(0)));
    } catch (...) {
        // The setting must be restored on failure too, because add() below catches engine errors
        // and the run can go on; later seeks would otherwise inherit this call's choice.
        env.softSeek = soft;
        throw;
    }
    env.softSeek = soft;
    c.result.setLogical(found);
}

}  // namespace

std::string seekText(const Value& key) {
    switch (key.type) {
        case ValueType::Character:
            return key.text;
        case ValueType::Numeric: {
            char buf[64];
            // Fifteen significant digits without trailing zeros: 12.0 gives "12" and 0.5 gives
            // "0.5", but from 1e15 on the text turns to exponent form, "1e+15".
            std::snprintf(buf, sizeof buf, "%.15g", key.number);
            return buf;
        }
        case ValueType::Date:
            // An empty date becomes eight spaces, the same width as a filled date's year, month
            // and day digits.
            return key.julian ? xbase::dtosFromJulian(key.julian) : std::string(8, ' ');
        case ValueType::Logical:
            return key.logical ? "T" : "F";
        default:
            return std::string();
    }
}

void registerAreaFunctions(Runtime& rt) {
    xbase::FunctionTable& t = rt.functions();
    // Each function's engine errors go to the handler, under the function's name.
    const auto add = [&](const char* name, int minArgs, int maxArgs, xbase::FunctionImpl impl, char type) {
        // The wrapper keeps the name as a pointer and the run time by reference, so names must be
        // literals or live as long as the table, and the run time must outlive it.
        t.add(name, minArgs, maxArgs, [&rt, name, impl = std::move(impl)](FunctionCall& c) {
            try {
                impl(c);
            } catch (const xbase::EngineError& e) {
                // The handler receives the result to fill, so the calling expression continues
                // with its answer; exceptions other than engine errors pass through.
                rt.engineFailed(e, name, c.result);
            }
        }, type);
    };
    add("FIELDGET", 1, 1, fieldGet, '*');
    add("FIELDPUT", 2, 2, fieldPut, '*');
    add("FIELDPOS", 1, 1, [](FunctionCall& c) {
        xbase::WorkArea* a = selectedArea();
        // Adding 1 turns the index from 0 into a field number that FIELDGET and FIELDPUT accept;
        // without a table the answer is 0, which they treat as no field.
        c.result.setNumeric(a ? a->table().fieldIndex(c.text(0)) + 1 : 0);
    }, 'N');
    add("DBSEEK", 1, 3, dbSeek, 'L');
    add("DBSKIP", 0, 1, [](FunctionCall& c) {
        sx_Skip(given(c, 0) ? c.integer(0) : 1);
        c.result.setNil();
    }, '*');
    // An area without a table is at both EOF and BOF and has found nothing, so a loop that runs
    // until EOF() ends at once.
    add("EOF", 0, 0, [](FunctionCall& c) {
        xbase::WorkArea* a = selectedArea();
        c.result.setLogical(!a || a->eof());
    }, 'L');
    add("BOF", 0, 0, [](FunctionCall& c) {
        xbase::WorkArea* a = selectedArea();
        c.result.setLogical(!a || a->bof());
    }, 'L');
    add("FOUND", 0, 0, [](FunctionCall& c) {
        xbase::WorkArea* a = selectedArea();
        c.result.setLogical(a && a->found());
    }, 'L');
    // Only reports an area number, of the given alias or of the selected area; it does not change
    // the selection.
    add("SELECT", 0, 1, [](FunctionCall& c) {
        if (given(c, 0))
            c.result.setNumeric(xbase::workAreas().areaOf(c.text(0)));
        else
            c.result.setNumeric(xbase::workAreas().selected());
    }, 'N');
    add("ALIAS", 0, 1, [](FunctionCall& c) {
        xbase::WorkArea* a = given(c, 0) ? xbase::workAreas().find(c.integer(0)) : selectedArea();
        c.result.setCharacter(a ? a->alias() : std::string());
    }, 'C');
}

}  // namespace converter
