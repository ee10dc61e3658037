// REAL_GR: a box's code as the form wants it. Without OTD_JOV.DBF beside the converter, box 14 is
// built from its parts and other boxes keep their code; with it, the taxpayer and warehouse codes are
// replaced by their registered ones (OKPO_U -> OKPO_R, SVH_U -> SVH_R, by two NTX indexes built beside
// the table when missing).
#include <filesystem>

#include "converter/customs/Customs.h"
#include "converter/runtime/SelectedArea.h"
#include "converter/lib/Files.h"
#include "converter/lib/Strings.h"
#include "converter/lib/Texts.h"
#include "converter/runtime/Args.h"
#include "platform/win/CodePage.h"
#include "platform/win/PathResolver.h"
#include "platform/xbase/Sx.h"
#include "platform/xbase/SxIndex.h"
#include "platform/xbase/WorkArea.h"
#include "platform/xbase/expr/DateText.h"

namespace converter {
namespace {

using xbase::FunctionCall;
using xbase::Value;
using xbase::ValueType;

std::string argText(const FunctionCall& c, int i) {
    if (!given(c, i))
        return std::string();
    const Value& v = c.arg(i);
    if (v.type == ValueType::Numeric)
        return lstrim0(v.number);
    if (v.type == ValueType::Date)
        return xbase::dateToText(v.julian, c.settings);
    return trimmed(v.text);
}

// "_x" counts as empty; "x_..." is cut at its first "_".
std::string codeOf(std::string code) {
    code = trimmed(code);
    if (!code.empty() && code[0] == '_')
        return std::string();
    const size_t underscore = code.find('_');
    if (underscore != std::string::npos && !code.empty() && code.back() == '_')
        code.resize(underscore);
    return code;
}

// Box 14's reference from its parts (code, 3 .. 8).
std::string box14(const std::string& code, const FunctionCall& c, const std::string& part4) {
    std::string ref;
    if (!argText(c, 7).empty())
        ref = argText(c, 5) + "-" + argText(c, 6) + "/" + argText(c, 7);
    else if (!argText(c, 4).empty())
        ref = argText(c, 4);
    else
        ref = code + "-" + argText(c, 2) + "/" + part4;
    if (ref.find_first_not_of(" -/_") == std::string::npos)
        return std::string();
    std::string out;
    for (char ch : ref) {
        if (ch == ' ')
            continue;
        out += ch == '_' ? ' ' : ch;
    }
    return out;
}

// The registered code of `key` by the index of `tag`; nullopt when not found.
std::optional<std::string> registered(int area, int order, const std::string& key, const char* field) {
    SelectedArea selected(area);
    sx_SetOrder(order);
    if (!sx_Seek(key))
        return std::nullopt;
    return trimmed(sx_GetString(field));
}

}  // namespace

void registerRealGrFunctions(Library& lib) {
    lib.runtime().functions().add("REAL_GR", 2, 8, [&lib](FunctionCall& c) {
        const std::string box = argText(c, 0);
        const std::string code = codeOf(argText(c, 1));
        const Value* net = lib.runtime().memvars().find("TALVNET");
        const std::string folder =
            net && net->type == ValueType::Character ? win::toUtf8(net->text, win::CodePage::Cp866) : std::string(".");
        const std::string table = win::resolvePath(folder + "\\OTD_JOV.DBF");
        if (!fileExists(table)) {
            c.result.setCharacter(box == "14" ? box14(code, c, argText(c, 3)) : code);
            return;
        }
        int area = xbase::workAreas().areaOf("OTD_JOV");
        if (area == 0) {
            const int before = xbase::workAreas().selected();
            area = lib.runtime().openTable(table, "OTD_JOV", xbase::kOpenExclusive, xbase::kDriverNtx);
            if (area == 0) {
                c.result.setCharacter(code);
                return;
            }
            const std::string base = table.substr(0, table.rfind('/') + 1);
            for (const auto& [file, key] : {std::pair{"OTD_JOV1.NTX", "OKPO_U"}, std::pair{"OTD_JOV2.NTX", "SVH_U"}}) {
                const std::string index = win::resolvePath(base + file);
                if (fileExists(index))
                    sx_IndexOpen(index);
                else
                    sx_IndexTag(index, key, key, 0, false, "");
            }
            xbase::workAreas().select(before);
        }
        std::string out = code;
        if (box == "2" || box == "8" || box == "9") {
            if (code.size() >= 16) {
                if (const auto r = registered(area, 1, code.substr(8, 8), "OKPO_R"))
                    out = code.substr(0, 8) + *r + code.substr(16);
            }
        } else if (box == "14") {
            const auto r = registered(area, 1, argText(c, 3), "OKPO_R");
            out = r ? box14(code, c, *r) : box14(code, c, argText(c, 3));
        } else if (box == "30") {
            std::string key = code;
            key.resize(16, ' ');
            if (const auto r = registered(area, 2, key, "SVH_R"))
                out = *r;
        }
        c.result.setCharacter(out);
    }, 'C');
}

}  // namespace converter
