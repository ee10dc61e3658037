// RECONVOBR: the text blocks of a document made again from tables of the result's shape (Src3 .. Src8,
// boxes 40, 44, the item's transport, 31, 33 and 50), limited to the key SCOPE of the extra parameters.
// Each source record becomes one "---" block of its non-empty fields ("NAME;value" lines, in the
// Windows code page the blocks are kept in); the containers of box 31 become one CONTNUMB record per
// goods number.
#include <map>

#include "converter/customs/Customs.h"
#include "converter/customs/KeptPosition.h"
#include "converter/lib/Strings.h"
#include "converter/lib/Texts.h"
#include "converter/runtime/Args.h"
#include "platform/win/CodePage.h"
#include "platform/xbase/Sx.h"
#include "platform/xbase/WorkArea.h"
#include "platform/xbase/expr/DateText.h"

namespace converter {
namespace {

using xbase::FunctionCall;
using xbase::Value;
using xbase::ValueType;

struct Source {
    const char* alias;
    const char* box;
    const char* kind;
};

constexpr Source kSources[] = {{"SRC3", "40", "*"}, {"SRC4", "44", "*"}, {"SRC5", "00", "1"},
                               {"SRC6", "31", "*"}, {"SRC7", "33", "*"}, {"SRC8", "50", "*"}};
constexpr const char* kContainers = "SRC6";

// A field's value as a block line shows it; empty for an empty value.
std::string lineValue(const Value& v, const xbase::ExprSettings& settings) {
    switch (v.type) {
        case ValueType::Character:
            return trimmed(v.text);
        case ValueType::Numeric:
            return v.number == 0 ? std::string() : lstrim0(v.number);
        case ValueType::Date:
            return v.julian ? xbase::dateToText(v.julian, settings) : std::string();
        case ValueType::Logical:
            return v.logical ? "T" : std::string();
        default:
            return std::string();
    }
}

std::string ansi(const std::string& oem) {
    return win::recode(oem, win::CodePage::Cp866, win::CodePage::Cp1251);
}

Value goodsOf() {
    return sx_FieldNum("G32") ? fieldValue("G32") : Value::numeric(0);
}

bool rebuild(Library& lib, FunctionCall& c) {
    const Value document = extraParam(lib, "DclId");
    const Value scope = extraParam(lib, "SCOPE");
    const std::string key = scope.type == ValueType::Character ? scope.text : std::string();
    bool all = true;
    std::map<double, std::string> containers;
    for (const Source& source : kSources) {
        const int area = xbase::workAreas().areaOf(source.alias);
        if (area == 0)
            continue;  // a source the document does not have
        KeptPosition kept(area);
        for (kept.limitTo(key); !sx_Eof(); sx_Skip(1)) {
            std::string data;
            for (int i = 1; i <= sx_FieldCount(); ++i) {
                const std::string name = sx_FieldName(i);
                const std::string value = lineValue(fieldValue(name), c.settings);
                if (!value.empty())
                    data += (data.empty() ? "" : "\r\n") + name + ";" + value;
            }
            const Value goods = goodsOf();
            if (source.alias == std::string(kContainers) && sx_FieldNum("NTRANS")) {
                // "007-ABCU1234567": the goods number, "-" and the container.
                std::string number = trimmed(fieldValue("NTRANS").text);
                const size_t dash = number.find('-');
                if (dash != std::string::npos && number.find_first_not_of("0123456789") == dash)
                    number.erase(0, dash + 1);
                if (!number.empty()) {
                    std::string& list = containers[goods.number];
                    list += (list.empty() ? "" : ", ") + number;
                }
            }
            all = appendRow(lib, {{"FKOD_ARC", document},
                                  {"PR_GR", Value::character(source.box)},
                                  {"D_GR", Value::character(source.kind)},
                                  {"N_TOV", goods},
                                  {"FIELD_NAME", Value::character("---")},
                                  {"FIELD_DATA", Value::character(ansi(data))},
                                  {"FIELD_LAST", Value::boolean(true)}}) &&
                  all;
        }
    }
    for (const auto& [goods, list] : containers) {
        all = appendRow(lib, {{"FKOD_ARC", document},
                              {"PR_GR", Value::character("31")},
                              {"D_GR", Value::character("*")},
                              {"N_TOV", Value::numeric(goods)},
                              {"FIELD_NAME", Value::character("CONTNUMB")},
                              {"FIELD_DATA", Value::character(ansi(list))},
                              {"FIELD_LAST", Value::boolean(true)}}) &&
              all;
    }
    return all;
}

}  // namespace

void registerRebuildFunctions(Library& lib) {
    lib.runtime().functions().add("RECONVOBR", 0, 0, [&lib](FunctionCall& c) { c.result.setLogical(rebuild(lib, c)); },
                                  'L');
}

}  // namespace converter
