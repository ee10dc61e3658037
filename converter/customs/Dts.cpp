// The customs value declaration's sheets: the currency totals of the sheet's rows (SUMPODVDTS, kept in
// the PODVAL list of the extra parameters), the sheet's currency rows of an item (PODVALCNV) and the rows
// of its supplement (MKSBRDDTC). A row's fields are FS<row>KV (currency), FS<row>S (sum), FS<row>K
// (rate), FS<row>KK (coefficient) and FS<row>K__R (the rate already multiplied).
#include <map>

#include "converter/customs/Customs.h"
#include "converter/customs/KeptPosition.h"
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

struct SheetRow {
    const char* key;     // as the sheet shows it (UTF-8)
    const char* fields;  // in the field names
};

// In the order of the sheet.
constexpr SheetRow kRows[] = {{"13А", "13A"}, {"13Б", "13B"}, {"14А", "14A"}, {"14Б", "14B"}, {"13В", "13C"},
                              {"13Г", "13D"}, {"15", "15"},   {"16", "16"},   {"17А", "17A"}, {"17Б", "17B"},
                              {"17В", "17C"}, {"20", "20"},   {"19", "19"},   {"21", "21"}};

struct Amount {
    std::string currency;
    double sum = 0;
    double rate = 0;
};

// The row's foreign-currency amount; an empty currency when it has none (no sum, or national money).
Amount rowAmount(Library& lib, const std::string& row) {
    const std::string f = std::string("FS") + row;
    Amount a{trimmed(fieldValue(f + "KV").text), fieldValue(f + "S").number, fieldValue(f + "K").number};
    if (a.sum == 0 || isNationalCurrency(a.currency, true)) {
        a.currency.clear();
        return a;
    }
    if (runFlag(lib, "ISVALKOEF")) {
        const double ready = fieldValue(f + "K__R").number;
        const double coefficient = fieldValue(f + "KK").number;
        a.rate = ready != 0 ? ready : a.rate * (coefficient != 0 ? coefficient : 1);
    }
    return a;
}

// The goods number of a DTS record: NUMTOV where the table has it, else FS32.
Value goodsNumber() {
    return fieldValue(sx_FieldNum("NUMTOV") ? "NUMTOV" : "FS32");
}

// The records of the current item: the selected table limited to the key NOM_P, or its current record
// when there is no such key.
void forEachItemRecord(Library& lib, const std::function<void()>& step) {
    const Value item = extraParam(lib, "NOM_P");
    if (item.type != ValueType::Character || item.text.empty()) {
        step();
        return;
    }
    KeptPosition kept(xbase::workAreas().selected());
    for (kept.limitTo(item.text); !sx_Eof(); sx_Skip(1))
        step();
}

void sheetTotals(Library& lib, int page) {
    Value list = extraParam(lib, "PODVAL");
    if (page == 1 || list.type != ValueType::Array) {
        list = newList();
        setExtraParam(lib, "PODVAL", list);
    }
    auto& entries = list.array->items;
    const bool oncePerRow = runFlag(lib, "ISSD");
    for (const SheetRow& row : kRows) {
        const Amount a = rowAmount(lib, row.fields);
        if (a.currency.empty())
            continue;
        const std::string key = oemText(row.key);
        Value* entry = nullptr;
        if (oncePerRow) {
            for (Value& e : entries) {
                if (e.array->items[0].text == key)
                    entry = &e;
            }
        }
        if (!entry) {
            Value e = newList();
            e.array->items = {Value::character(key), Value::numeric(0, 2), Value::character(a.currency),
                              Value::numeric(a.rate, 4)};
            entries.push_back(e);
            entry = &entries.back();
        }
        Value& sum = entry->array->items[1];
        sum.setNumeric(sum.number + a.sum, 2);
    }
}

bool sheetRows(Library& lib, bool detailed) {
    bool all = true;
    const auto add = [&](const Value& position, const Amount& a) {
        RowFields fields = documentNumber();
        fields.insert(fields.end(), {{"G32", goodsNumber()},
                                     {"NPOZ", position},
                                     {"VALSUM", Value::numeric(a.sum, 2)},
                                     {"VALKOD", Value::character(a.currency)},
                                     {"VALKURS", Value::numeric(a.rate, 4)}});
        all = appendRow(lib, fields) && all;
    };
    forEachItemRecord(lib, [&] {
        for (const SheetRow& row : kRows) {
            const Amount a = rowAmount(lib, row.fields);
            if (!a.currency.empty())
                add(Value::character(oemText(row.key)), a);
        }
        if (!detailed)
            return;
        // The detailed amounts: each LSSV<x> with its currency LSVC<x> and rate LSVK<x>.
        for (int i = 1; i <= sx_FieldCount(); ++i) {
            const std::string name = sx_FieldName(i);
            if (upperAscii(name).rfind("LSSV", 0) != 0)
                continue;
            const std::string x = name.substr(4);
            Amount a{trimmed(fieldValue("LSVC" + x).text), fieldValue(name).number, fieldValue("LSVK" + x).number};
            if (a.sum != 0 && !isNationalCurrency(a.currency, true))
                add(Value::character(x), a);
        }
    });
    return all;
}

bool supplementRows(Library& lib) {
    bool all = true;
    std::map<std::string, int> numbers;
    forEachItemRecord(lib, [&] {
        const Value goods = goodsNumber(), position = fieldValue("NPOZ");
        const std::string key = valueText(goods) + "_" + valueText(position);
        RowFields fields = documentNumber();
        fields.insert(fields.end(), {{"G32", goods},
                                     {"NPOZ", position},
                                     {"NUMREC", Value::numeric(++numbers[key])},
                                     {"TEXT1", fieldValue("TEXT1")}});
        all = appendRow(lib, fields) && all;
    });
    return all;
}

}  // namespace

void registerDtsFunctions(Library& lib) {
    xbase::FunctionTable& t = lib.runtime().functions();
    // SUMPODVDTS(page): the current record's sheet totals added to PODVAL; page 1 starts the list anew.
    t.add("SUMPODVDTS", 0, 1, [&lib](FunctionCall& c) {
        sheetTotals(lib, intArg(c, 0, 1));
        c.result.setNil();
    });
    t.add("PODVALCNV", 0, 1, [&lib](FunctionCall& c) {
        c.result.setLogical(sheetRows(lib, given(c, 0) && c.logical(0)));
    }, 'L');
    t.add("MKSBRDDTC", 0, 0, [&lib](FunctionCall& c) { c.result.setLogical(supplementRows(lib)); }, 'L');
}

}  // namespace converter
