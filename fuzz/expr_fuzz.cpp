// libFuzzer target for the expression compiler and evaluator: any input must compile or throw
// ExprError, and evaluate or throw ExprError, on a table with fields of every type. Built apart from
// the normal build by fuzz/build.sh.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/xbase/expr/Expression.h"
#include "platform/xbase/expr/Literal.h"
#include "tests/platform/xbase/expr/MemoryTable.h"

namespace {

xbase::test::MemoryTable& table() {
    static xbase::test::MemoryTable* t = [] {
        auto* m = new xbase::test::MemoryTable({{"NAME", 'C', 20},
                                                {"SUMMA", 'N', 12, 2},
                                                {"DATA", 'D', 8},
                                                {"FLAG", 'L', 1},
                                                {"NOTE", 'M', 10},
                                                {"CNT", 'I', 4},
                                                {"KURS", 'B', 8, 4}},
                                               xbase::TextPage::Cp866);
        m->addRaw({m->bytes("Иванов              "), "      -12.50", "20240315", "T", "memo",
                   std::string("\x01\x02\x00\x80", 4), std::string("\x00\x00\x00\x00\x00\x00\xF0\x3F", 8)});
        m->addAlias("SELF", m);
        return m;
    }();
    return *t;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    auto& t = table();
    try {
        xbase::Expression e = xbase::Expression::compile(text, &t);
        try {
            e.evaluate(&t);
        } catch (const xbase::ExprError&) {
        }
    } catch (const xbase::ExprError&) {
    }
    // Any bytes written as a literal read back as themselves.
    const std::string lit = xbase::xbaseLiteral(text);
    xbase::Expression back = xbase::Expression::compile(lit, nullptr);
    if (back.evaluate(nullptr).text != text)
        __builtin_trap();
    return 0;
}
