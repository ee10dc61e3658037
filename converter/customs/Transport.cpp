// Transport and equipment (TRANSOBOR): one group of text-block records (the selected table, from its
// current record to the one marked FIELD_LAST) is written into the result table's current record, a
// record being appended when it stands on none. The transports of boxes 18 and 21 are numbered in the
// ZRN edition and registered in the TransList of the extra parameters, where box 33's goods (and an
// item's transport, box 00 kind 1) find the number of the transport they name.
#include <set>

#include "converter/customs/Customs.h"
#include "converter/customs/TextBlocks.h"
#include "converter/lib/Dict.h"
#include "converter/lib/Strings.h"
#include "converter/lib/Texts.h"
#include "converter/runtime/Args.h"
#include "converter/runtime/ErrorObject.h"
#include "platform/xbase/Sx.h"

namespace converter {
namespace {

using xbase::FunctionCall;
using xbase::Value;
using xbase::ValueType;

bool zrnEdition(Library& lib) {
    const Value* product = lib.runtime().memvars().find("PRODUCT");
    return product && product->type == ValueType::Character &&
           upperAscii(product->text).find("ZRN") != std::string::npos;
}

// The conversion's document type: Id of the current [DOC<n>] section of the task.
std::string documentType(Library& lib) {
    const Value* job = lib.runtime().memvars().find("AJOBINI");
    const Value id = job ? getDict(*job, Value::character("ID"), Value()) : Value();
    return id.type == ValueType::Character ? trimmed(id.text) : std::string();
}

// A running number of the extra parameters, moved on by one.
int nextCounter(Library& lib, const std::string& key) {
    const Value v = extraParam(lib, key);
    const int n = (v.type == ValueType::Numeric ? static_cast<int>(v.number) : 0) + 1;
    setExtraParam(lib, key, Value::numeric(n));
    return n;
}

Value transList(Library& lib) {
    Value list = extraParam(lib, "TransList");
    if (list.type != ValueType::Array) {
        list = newList();
        setExtraParam(lib, "TransList", list);
    }
    return list;
}

struct Transport {
    std::string ntrans, g531, ngr;
};

void storeBlock(Library& lib, const std::string& box, const std::string& kind, const TextBlock& block) {
    const bool ownsTransport = box == "18" || box == "21";
    const bool namesTransport = box == "33" || (box == "00" && kind == "1");
    const bool numbered = ownsTransport && zrnEdition(lib);
    Transport t;
    std::string numberedTransport;
    RowFields fields;
    const std::string data = block.data.size() > 10 ? block.data.substr(10) : std::string();
    for (auto [key, value] : blockLines(data, block.separator())) {
        key = trimmed(key);
        if (key == "DMODIFY" || trimmed(value).empty())
            continue;
        if (ownsTransport || namesTransport) {
            if (key == "NTRANS")
                t.ntrans = trimmed(value);
            else if (key == "G531")
                t.g531 = trimmed(value);
            else if (key == "NGR")
                t.ngr = trimmed(value);
        }
        if (numbered && key == "NTRANS") {
            value = zeroPadded(std::to_string(nextCounter(lib, "_NTRANS_PP_" + box)), 4) + "-" + trimmed(value);
            numberedTransport = value;
        }
        if (box == "31" && key == "KODMRK") {
            value = trimmed(value);
            if (value.size() < 3)
                value.insert(0, 3 - value.size(), ' ');
        }
        fields.emplace_back(key, Value::character(value));
    }
    putRowFields(lib, fields);
    if (ownsTransport && !t.ntrans.empty()) {
        const Value shown = Value::character(numberedTransport.empty() ? t.ntrans : numberedTransport);
        Value list = transList(lib);
        addDict(list, Value::character(box + "|" + t.ntrans + "|" + t.g531), shown);
        addDict(list, Value::character(box + "|" + t.ntrans + "|"), shown);
    } else if (namesTransport && !t.ntrans.empty()) {
        const Value list = transList(lib);
        Value found = getDict(list, Value::character(t.ngr + "|" + t.ntrans + "|" + t.g531), Value());
        if (found.type != ValueType::Character)
            found = getDict(list, Value::character(t.ngr + "|" + t.ntrans + "|"), Value());
        if (found.type == ValueType::Character)
            putRowFields(lib, {{"NTRANS", found}});
    }
}

bool transport(Library& lib) {
    bool added = true;
    if (!resultAtRecord(lib))
        added = appendRow(lib, documentNumber());
    std::string firstBox, firstKind;
    for (bool first = true; !sx_Eof(); sx_Skip(1), first = false) {
        const std::string box = trimmed(fieldValue("PR_GR").text), kind = trimmed(fieldValue("D_GR").text);
        if (first) {
            firstBox = box;
            firstKind = kind;
        }
        const TextBlock block = textBlock(Value());
        if (block.keyed())
            storeBlock(lib, box, kind, block);
        else if (!block.name.empty() && block.name != "DMODIFY" && !trimmed(block.data).empty())
            putRowFields(lib, {{block.name, Value::character(block.data)}});
        const Value last = fieldValue("FIELD_LAST");
        if (last.type == ValueType::Logical && last.logical)
            break;
    }
    putRowFields(lib, {{"NUMREC", Value::numeric(nextCounter(lib, firstBox + firstKind + " NUMREC"))}});
    if (documentType(lib) == "182" && rowField(lib, "G4401").number == 4 && rowField(lib, "G4402").number == 1)
        putRowFields(lib, {{"G4401", Value::numeric(6)}, {"G4402", Value::numeric(0)}});
    return added;
}

}  // namespace

void registerTransportFunctions(Library& lib) {
    // TRANSOBOR: leaves the text-block table on the group's last record, so that the next record begins
    // the next group.
    lib.runtime().functions().add("TRANSOBOR", 0, 0, [&lib](FunctionCall& c) { c.result.setLogical(transport(lib)); },
                                  'L');
}

}  // namespace converter
