// Rows the descriptions append to the current result table (CCURRDST) through CNVADDREC: containers
// (CONTNUMOBOR) and box 44's row (WR44ZUV); and the cells of the DTS sheet totals (PODVAL).
#include "converter/customs/Customs.h"
#include "converter/runtime/SelectedArea.h"
#include "converter/lib/Dict.h"
#include "converter/lib/Strings.h"
#include "converter/lib/Texts.h"
#include "converter/runtime/Args.h"
#include "platform/xbase/Sx.h"
#include "platform/xbase/WorkArea.h"

namespace converter {
namespace {

using xbase::FunctionCall;
using xbase::Value;
using xbase::ValueType;

// The result table's alias, from CCURRDST.
std::string resultAlias(Library& lib) {
    // The alias is looked up on each call, so a change of CCURRDST takes effect at the next row or
    // field access. A missing, non-text or blank variable throws instead of returning an empty
    // alias.
    const Value* v = lib.runtime().memvars().find("CCURRDST");
    if (!v || v->type != ValueType::Character || trimmed(v->text).empty())
        throw xbase::FunctionError(xbase::ExprErrorKind::UnknownVariable, "нет результирующей таблицы CCURRDST");
    return trimmed(v->text);
}

// A value in the type of the field it goes to: texts read as the field's type, numbers shown as texts.
Value fittedToField(const std::string& name, const Value& value) {
    // The type is asked of the selected area, so the result table has to be selected before this
    // is called, as putRowFields does. Only text going to a non-text field and a number going to a
    // C or M field are converted; other values pass unchanged.
    const std::string type = sx_FieldType(name);
    const bool textField = type == "C" || type == "M";
    if (value.type == ValueType::Character && !textField)
        return textAs(value.text, type, xbase::ExprSettings{});
    if (value.type == ValueType::Numeric && textField)
        return Value::character(lstrim0(value.number));
    return value;
}

}  // namespace

bool appendRow(Library& lib, const RowFields& fields) {
    // The fields are written to the table's current record, so this relies on cnvAddRec leaving
    // the new record current. When it fails nothing is written, which keeps the values from
    // landing in an older row.
    if (!cnvAddRec(lib, xbase::workAreas().areaOf(resultAlias(lib))))
        return false;
    putRowFields(lib, fields);
    return true;
}

void putRowFields(Library& lib, const RowFields& fields) {
    // The caller has already read the values, so selecting the result table here does not change
    // which area they come from.
    SelectedArea selected(xbase::workAreas().areaOf(resultAlias(lib)));
    for (const auto& [name, value] : fields) {
        // A name the table does not have gives 0 and is skipped silently, so one list can serve
        // tables of different structure. Field numbers count from 1 here but from 0 in
        // putFieldValue: field 1 is written as 0.
        const int n = sx_FieldNum(name);
        if (n && value.type != ValueType::Nil)  // NIL leaves the field as it is
            putFieldValue(n - 1, fittedToField(name, value));
    }
}

xbase::Value rowField(Library& lib, std::string_view name) {
    return fieldValue(Value::character(resultAlias(lib)), name);
}

bool resultAtRecord(Library& lib) {
    SelectedArea selected(xbase::workAreas().areaOf(resultAlias(lib)));
    // In an empty table the count is 0, so no record number passes, not even 1.
    return !sx_Eof() && sx_RecNo() >= 1 && sx_RecNo() <= sx_RecCount();
}

RowFields documentNumber() {
    return {{"G071", fieldValue(Value::character("DST1"), "G071")},
            {"G072", fieldValue(Value::character("DST1"), "G072")},
            {"G073", fieldValue(Value::character("DST1"), "G073")}};
}

void registerRowFunctions(Library& lib) {
    xbase::FunctionTable& t = lib.runtime().functions();
    // CONTNUMOBOR: one row per container number of the current CONTNUMB record.
    t.add("CONTNUMOBOR", 0, 0, [&lib](FunctionCall& c) {
        // The goods number is padded to at least three digits: text "7" becomes "007", an empty
        // text "000", and "1234" stays as it is.
        const Value goods = fieldValue("N_TOV");
        std::string number = goods.type == ValueType::Numeric ? lstrim0(goods.number) : trimmed(goods.text);
        if (number.size() < 3)
            number.insert(0, 3 - number.size(), '0');
        // Line breaks and semicolons become commas so that one split handles every separator.
        // "A\r\nB;C" turns into "A,,B,C"; the empty piece is dropped below.
        std::string data = fieldValue("FIELD_DATA").text;
        for (char& ch : data) {
            if (ch == '\r' || ch == '\n' || ch == ';')
                ch = ',';
        }
        bool all = true;
        for (const std::string& item : splitText(data, ",")) {
            const std::string container = trimmed(item);
            // appendRow stands before "&& all" so that the remaining containers are still tried
            // after one fails; the other order would skip them. The result is true only if each
            // append succeeded, and also when there are no containers.
            if (!container.empty())
                all = appendRow(lib, {{"NTRANS", Value::character(number + "-" + container)},
                                         {"NGR", Value::character("31")}}) && all;
        }
        c.result.setLogical(all);
    }, 'L');
    t.add("WR44ZUV", 0, 0, [&lib](FunctionCall& c) {
        auto fields = documentNumber();
        // The SRC2 values are read while the list is built, before appendRow adds the record.
        fields.insert(fields.end(), {{"G32", Value::numeric(0)},
                                     {"G4401", Value::numeric(9)},
                                     {"G4402", Value::numeric(0)},
                                     {"G442", fieldValue(Value::character("SRC2"), "FV449A")},
                                     {"G447", fieldValue(Value::character("SRC2"), "FV449B")}});
        c.result.setLogical(appendRow(lib, fields));
    }, 'L');
    // PODVAL(row, column): a cell of the PODVAL list of the extra parameters as trimmed text.
    t.add("PODVAL", 2, 2, [&lib](FunctionCall& c) {
        // The NIL fallback matters: getDict stores any other fallback under a missing text key, so
        // this lookup leaves the parameters unchanged. Without the variable or the list the cell
        // is empty.
        const Value* pars = lib.runtime().memvars().find("AEXTRAPARS");
        const Value list = pars ? getDict(*pars, Value::character("PODVAL"), Value()) : Value();
        const int row = c.integer(0), column = c.integer(1);
        std::string text;
        // Row and column count from 1 and are checked before 1 is subtracted, since 0 would wrap
        // to a huge index. A cell outside the list gives an empty text.
        if (list.type == ValueType::Array && row >= 1 && row <= static_cast<int>(list.array->items.size())) {
            const Value& line = list.array->items[static_cast<size_t>(row) - 1];
            if (line.type == ValueType::Array && column >= 1 && column <= static_cast<int>(line.array->items.size()))
                text = trimmed(anyText(line.array->items[static_cast<size_t>(column) - 1], c.settings, false));
        }
        c.result.setCharacter(text == "NIL" ? std::string() : text);
    }, 'C');
    t.add("GRAF_2_8_DOP", 1, 1, [](FunctionCall& c) {
        // Box 2 reads FV2B, FV2F, FV2D and FV2E in that order. Empty parts leave no stray comma:
        // with only B and D filled the result is "B text, D text".
        const std::string box = "FV" + lstrim0(c.number(0));
        std::string out;
        for (const char* part : {"B", "F", "D", "E"}) {
            const std::string text = fieldText(box + part);
            if (!text.empty())
                out += (out.empty() ? "" : ", ") + text;
        }
        c.result.setCharacter(out);
    }, 'C');
}

}  // namespace converter
