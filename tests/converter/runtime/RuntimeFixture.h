// The converter's run time over three small tables in a temp folder, as the descriptions meet them:
// Src1 (three records), Src2 (two) and an empty Dst1, opened exclusively and untranslated, so their
// text is the CP866 the texts are written in.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "converter/runtime/Runtime.h"
#include "platform/win/CodePage.h"
#include "platform/xbase/Sx.h"
#include "platform/xbase/WorkArea.h"
#include "support/DbfTables.h"
#include "support/TempDir.h"

namespace convtest {

inline std::string oem(const std::string& utf8) {
    return win::fromUtf8(utf8, win::CodePage::Cp866);
}

// A value as a test compares it: type letter, ":" and the value (texts back in UTF-8).
inline std::string shown(const xbase::Value& v) {
    char buf[64];
    switch (v.type) {
        case xbase::ValueType::Character:
            return "C:" + win::toUtf8(v.text, win::CodePage::Cp866);
        case xbase::ValueType::Numeric:
            std::snprintf(buf, sizeof buf, "N:%.10g", v.number);
            return buf;
        case xbase::ValueType::Logical:
            return v.logical ? "L:T" : "L:F";
        case xbase::ValueType::Date:
            return "D:" + std::to_string(v.julian);
        case xbase::ValueType::Array:
            return "A:" + std::to_string(v.array ? v.array->items.size() : 0);
        case xbase::ValueType::Block:
            return "B";
        case xbase::ValueType::Nil:
            break;
    }
    return "U";
}

class RuntimeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        using testsupport::makeDbfTable;
        makeDbfTable(file("SRC1"), {{"NAME", 'C', 12}, {"SUMMA", 'N', 8, 2}, {"G32", 'N', 5}},
                     {{"Первый", "10.50", "1"}, {"Второй", "20", "2"}, {"Третий", "30", "3"}});
        makeDbfTable(file("SRC2"), {{"CODE", 'C', 5}, {"KOL", 'N', 4}},
                     {{"A1", "7"}, {"B2", "8"}});
        makeDbfTable(file("DST1"),
                     {{"G32", 'N', 5}, {"TXT", 'C', 10}, {"DAT", 'D', 8}, {"FLAG", 'L', 1}});
        for (const char* name : {"DST1", "SRC2", "SRC1"})
            open(name);
    }
    void TearDown() override { xbase::workAreas().closeAll(); }

    std::string file(const std::string& name) const { return dir.path() + "/" + name + ".DBF"; }

    int open(const std::string& name, int mode = xbase::kOpenExclusive) {
        return rt.openTable(file(name), name, mode, xbase::kDriverCdx);
    }

    // Compiles and runs a text given in UTF-8 on the selected area.
    std::string eval(const std::string& text) {
        xbase::Expression e = rt.compile(oem(text));
        return shown(rt.run(e));
    }

    testsupport::TempDir dir;
    converter::Runtime rt;
};

// A text and the value it gives, for tables of cases over RuntimeTest.
struct TextCase {
    const char* text;
    const char* shown;
};

inline void PrintTo(const TextCase& c, std::ostream* os) {
    *os << c.text;
}

// Each file gives its own table (INSTANTIATE_TEST_SUITE_P); MacroTextTest.cpp holds the test.
class TextCases : public RuntimeTest, public ::testing::WithParamInterface<TextCase> {};

}  // namespace convtest
