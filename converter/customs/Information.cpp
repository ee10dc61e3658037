// The additional-information rows of the electronic copy: first the rows of the document's text blocks
// (MKNEWDINFO, table SRC4), then, for each position the blocks did not give, the rows the declaration's
// own fields make (MKSBRDINFO). Every row carries the declaration's number (G071..G073 of DST1), its
// position NPOZ and NUMREC, the running number within the position.
#include <algorithm>
#include <map>
#include <set>

#include "converter/customs/Customs.h"
#include "converter/customs/KeptPosition.h"
#include "converter/customs/TextBlocks.h"
#include "converter/lib/Dict.h"
#include "converter/lib/Strings.h"
#include "converter/lib/Texts.h"
#include "converter/runtime/Args.h"
#include "converter/runtime/ErrorObject.h"
#include "platform/xbase/Sx.h"
#include "platform/xbase/WorkArea.h"

namespace converter {
namespace {

using xbase::FunctionCall;
using xbase::Value;
using xbase::ValueType;

bool isSet(const Value& v) {
    switch (v.type) {
        case ValueType::Character:
            return !trimmed(v.text).empty();
        case ValueType::Numeric:
            return v.number != 0;
        case ValueType::Date:
            return v.julian != 0;
        case ValueType::Logical:
            return v.logical;
        default:
            return false;
    }
}

// The running numbers of the rows, by a key of their own; kept in a dictionary the caller may pass.
class Counters {
  public:
    explicit Counters(Value dict) : dict_(dict.type == ValueType::Array ? dict : newList()) {}
    int next(const std::string& key) {
        const int n = static_cast<int>(getDict(dict_, Value::character(key), Value::numeric(0)).number) + 1;
        addDict(dict_, Value::character(key), Value::numeric(n));
        return n;
    }

  private:
    Value dict_;
};

struct Rows {
    Library& lib;
    Counters counters;
    bool all = true;

    // A row of the position with the fields given; NUMREC counts per position.
    void add(const std::string& position, RowFields fields, const std::string& counter = {}) {
        RowFields row = documentNumber();
        row.insert(row.end(), {{"NPOZ", Value::character(position)},
                               {"NUMREC", Value::numeric(counters.next(counter.empty() ? position : counter))}});
        row.insert(row.end(), fields.begin(), fields.end());
        all = appendRow(lib, row) && all;
    }
    // A row of a code, a number and a date field when the number is set.
    void document(const std::string& position, const char* code, const char* number, const char* date) {
        const Value n = fieldValue(number);
        if (isSet(n))
            add(position, {{"DINF01", fieldValue(code)}, {"DINF02", n}, {"DINF03", fieldValue(date)}});
    }
    // One TEXT1 row per field of the names that the table has and that is not empty.
    void texts(const std::string& position, const std::vector<std::string>& names) {
        for (const std::string& name : names) {
            if (!sx_FieldNum(name))
                continue;
            const Value v = fieldValue(name);
            if (isSet(v))
                add(position, {{"TEXT1", v}});
        }
    }
};

// The names prefix + one letter of `first` + one letter of `second`, in order.
std::vector<std::string> lettered(const std::string& prefix, const std::string& first, const std::string& second) {
    std::vector<std::string> names;
    for (char a : first) {
        for (char b : second)
            names.push_back(prefix + a + (b == ' ' ? std::string() : std::string(1, b)));
    }
    return names;
}

// A line cut into pieces of at most 250 characters, each ending after its last blank, "," or ";".
std::vector<std::string> pieces(std::string line) {
    constexpr size_t kWidth = 250;
    std::vector<std::string> out;
    while (line.size() > kWidth) {
        const size_t at = line.substr(0, kWidth).find_last_of(" ,;");
        const size_t cut = at == std::string::npos ? kWidth : at + 1;
        out.push_back(rtrimmed(line.substr(0, cut)));
        line.erase(0, cut);
    }
    out.push_back(rtrimmed(line));
    out.erase(std::remove_if(out.begin(), out.end(), [](const std::string& s) { return trimmed(s).empty(); }),
              out.end());
    return out;
}

// The text blocks' rows; answers the positions they gave.
std::set<std::string> blockRows(Rows& rows, FunctionCall& c) {
    std::set<std::string> positions;
    const int blocks = xbase::workAreas().areaOf("SRC4");
    if (blocks == 0)
        return positions;
    const Value said = extraParam(rows.lib, "SRC4.FOUND()");
    const bool found = said.type == ValueType::Logical ? said.logical : xbase::workAreas().find(blocks)->found();
    if (!found)
        return positions;
    KeptPosition kept(blocks);
    const std::string document = trimmed(fieldValue("FKOD_ARC").text);
    struct Block {
        TextBlock text;
        Value box, goods;
    };
    std::vector<Block> list;
    for (; !sx_Eof() && trimmed(fieldValue("FKOD_ARC").text) == document; sx_Skip(1)) {
        if (trimmed(fieldValue("D_GR").text) != "*")
            continue;
        TextBlock b = textBlock(Value());
        if (b.keyed())
            list.push_back({std::move(b), fieldValue("PR_GR"), fieldValue("N_TOV")});
    }
    const auto hasPosition = [](const Block& b) {
        for (const auto& line : blockLines(b.text.data, b.text.separator())) {
            if (line.first == "NPOZ")
                return true;
        }
        return false;
    };
    const bool onlyPositioned = std::any_of(list.begin(), list.end(), hasPosition);
    for (const Block& b : list) {
        if (onlyPositioned && !hasPosition(b))
            continue;
        const auto value = [&](const char* key, const char* type) {
            return blockValue(b.text.data, key, b.text.separator(), type, c.settings);
        };
        Value position = value("NPOZ", "C");
        if (position.type != ValueType::Character) {
            const std::string box = trimmed(b.box.text);
            position = !box.empty() && box.find_first_not_of("0123456789") == std::string::npos
                           ? Value::numeric(xbase::parseNumber(box))
                           : Value::character(box);
        }
        const Value code = value("DOC_CODE", "C"), number = value("DOC_NUM", "C"), date = value("DOC_DATE", "D"),
                    text = value("TEXT1", "C");
        if (!isSet(code) && !isSet(number) && !isSet(date) && !isSet(text))
            continue;
        const std::string key = valueText(position);
        rows.add(key,
                 {{"NPOZ", position}, {"G32", b.goods}, {"DINF01", code}, {"DINF02", number}, {"DINF03", date},
                  {"TEXT1", text}},
                 key + "_" + valueText(b.goods));
        positions.insert(key);
    }
    return positions;
}

// The rows of the declaration's own fields for the positions the blocks did not give.
void fieldRows(Rows& rows, bool detailed, const std::set<std::string>& given) {
    const auto wanted = [&](const char* position) { return !given.count(position); };
    if (wanted("4"))
        rows.document("4", "FS4_44", "FS4", "FS4D");
    if (!detailed) {
        if (wanted("5"))
            rows.document("5", "D05_44", "D05", "D05D");
        if (wanted("6")) {
            rows.document("6", "D06_1_44", "D06_1", "D06_1D");
            rows.document("6", "D06_2_44", "D06_2", "D06_2D");
        }
        if (wanted("7"))
            rows.texts("7", lettered("FS7", "BC", "CDE"));
        if (wanted("8"))
            rows.texts("8", lettered("FS8", "B", "CDE"));
        if (wanted("9"))
            rows.texts("9", lettered("FS9", "B", "CDE"));
        return;
    }
    if (wanted("5")) {
        for (const char* f : {"FS5A", "FS5B"}) {
            const Value v = fieldValue(f);
            if (isSet(v))
                rows.add("5", {{"DINF02", v}, {"DINF03", fieldValue(std::string(f) + "DF")}});
        }
    }
    if (wanted("7"))
        rows.texts("7", lettered("FS7", "ABCDEFGHIJKLMNOPQRSTUVWXYZ", " "));
    if (wanted("8")) {
        for (int n = 1; n <= 26 && sx_FieldNum("G8_DOC" + std::to_string(n)); ++n) {
            const std::string f = "G8_DOC" + std::to_string(n);
            const Value v = fieldValue(f);
            if (!isSet(v))
                continue;
            const std::string text = std::string("FS8") + static_cast<char>('A' + n - 1);
            rows.add("8", {{"DINF01", fieldValue(f + "_44")},
                           {"DINF02", v},
                           {"DINF03", fieldValue(f + "DF")},
                           {"TEXT1", sx_FieldNum(text) ? fieldValue(text) : Value()}});
        }
    }
    if (wanted("12")) {
        forEachGoodsLine([&] {
            const Value goods = fieldValue(sx_FieldNum("NUMTOV") ? "NUMTOV" : "FS32");
            std::string memo = fieldValue("M6G12").text;
            std::replace(memo.begin(), memo.end(), '\r', '\n');
            for (const std::string& line : splitText(memo, "\n")) {
                for (const std::string& piece : pieces(line))
                    rows.add("12", {{"G32", goods}, {"TEXT1", Value::character(piece)}}, "12_" + valueText(goods));
            }
        });
    }
}

}  // namespace

void registerInformationFunctions(Library& lib) {
    xbase::FunctionTable& t = lib.runtime().functions();
    // MKNEWDINFO(detail, counters): the text blocks' rows; answers the list of the positions they gave.
    t.add("MKNEWDINFO", 0, 2, [&lib](FunctionCall& c) {
        Rows rows{lib, Counters(given(c, 1) ? c.arg(1) : Value())};
        std::vector<std::string> positions;
        for (const std::string& p : blockRows(rows, c))
            positions.push_back(p);
        c.result = textList(positions);
    });
    t.add("MKSBRDINFO", 0, 1, [&lib](FunctionCall& c) {
        Rows rows{lib, Counters(Value())};
        const std::set<std::string> fromBlocks = blockRows(rows, c);
        fieldRows(rows, given(c, 0) && c.logical(0), fromBlocks);
        c.result.setLogical(rows.all);
    }, 'L');
}

}  // namespace converter
