/*
 * Keeps the name-to-function table and the checked argument access that function implementations
 * use. Each add stores a definition under its upper-cased name and find upper-cases its query the
 * same way, so lookup ignores ASCII case. During a call, the typed accessors of FunctionCall all
 * go through one check that throws on a mismatch.
 */
#include "platform/xbase/expr/Functions.h"

#include <climits>
#include <cmath>

namespace xbase {
namespace {

[[noreturn]] void wrongType(const FunctionCall& c, int i) {
    throw FunctionError(ExprErrorKind::TypeMismatch, "неверный тип аргумента " + std::to_string(i + 1) +
                                                         " функции " + std::string(c.name));
}

// A missing argument fails like one of the wrong type, so optional ones need has(i) first. Indexes
// start at 0, but the message counts from 1.
const Value& typed(const FunctionCall& c, int i, ValueType t) {
    if (i >= c.count || c.args[i]->type != t)
        wrongType(c, i);
    return *c.args[i];
}

std::string upperAscii(std::string_view s) {
    std::string r(s);
    for (char& ch : r) {
        // Bytes outside a-z stay as they are, so non-ASCII letters match only in the same case.
        if (ch >= 'a' && ch <= 'z')
            ch = static_cast<char>(ch - 32);
    }
    return r;
}

}  // namespace

const std::string& FunctionCall::text(int i) const {
    return typed(*this, i, ValueType::Character).text;
}
double FunctionCall::number(int i) const {
    return typed(*this, i, ValueType::Numeric).number;
}
int64_t FunctionCall::date(int i) const {
    return typed(*this, i, ValueType::Date).julian;
}
bool FunctionCall::logical(int i) const {
    return typed(*this, i, ValueType::Logical).logical;
}

int FunctionCall::integer(int i) const {
    const double n = number(i);
    // NaN and out-of-range values are settled first because casting them to int is undefined. The
    // cast drops the fraction: 2.9 gives 2, -2.9 gives -2, and 1e10 has already become INT_MAX.
    if (std::isnan(n))
        return 0;
    if (n >= static_cast<double>(INT_MAX))
        return INT_MAX;
    if (n <= static_cast<double>(INT_MIN))
        return INT_MIN;
    return static_cast<int>(n);
}

FunctionTable::FunctionTable() {
    registerStandardFunctions(*this);
}

FunctionTable& FunctionTable::global() {
    // Never destroyed: compiled expressions point into it, and the work areas that close at the
    // program's end still compute the keys of their last records.
    static FunctionTable* const table = new FunctionTable;
    return *table;
}

void FunctionTable::add(FunctionDef def) {
    def.name = upperAscii(def.name);
    // A known name is overwritten in place, keeping its address, so pointers handed out by find
    // see the new definition.
    auto it = byName_.find(def.name);
    if (it != byName_.end()) {
        *it->second = std::move(def);
        return;
    }
    // The map must point at the stored element, not at def, which has been moved from.
    defs_.push_back(std::move(def));
    byName_.emplace(defs_.back().name, &defs_.back());
}

void FunctionTable::add(std::string name, int minArgs, int maxArgs, FunctionImpl impl, char resultType,
                        std::string argTypes) {
    FunctionDef d;
    d.name = std::move(name);
    d.minArgs = minArgs;
    d.maxArgs = maxArgs;
    d.impl = std::move(impl);
    d.resultType = resultType;
    d.argTypes = std::move(argTypes);
    add(std::move(d));
}

const FunctionDef* FunctionTable::find(std::string_view name) const {
    auto it = byName_.find(upperAscii(name));
    return it == byName_.end() ? nullptr : it->second;
}

}  // namespace xbase
