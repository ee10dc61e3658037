// Box 47 of the goods items: the payment lines of one column (GRAFA47ALL), the running totals by
// payment kind and page (COUNTSUM, ASUMMALL, SUM3 .. SUM8) and a totals column of a page (COLPODVAL).
// The payments table is the description's third source table, SRC3, keyed by the declaration's key
// and the item number.
#include <algorithm>
#include <cmath>

#include "converter/customs/Customs.h"
#include "converter/customs/KeptPosition.h"
#include "converter/runtime/SelectedArea.h"
#include "converter/lib/Dict.h"
#include "converter/lib/SettingsMirror.h"
#include "converter/lib/Strings.h"
#include "converter/lib/Texts.h"
#include "converter/runtime/Args.h"
#include "converter/runtime/ErrorObject.h"
#include "platform/xbase/Sx.h"
#include "platform/xbase/SxIndex.h"
#include "platform/xbase/WorkArea.h"

namespace converter {
namespace {

using xbase::FunctionCall;
using xbase::Value;
using xbase::ValueType;

constexpr const char* kPayments = "SRC3";

// ASUMMALL entries: {kind, sum, method, page}.
Value& totals(Library& lib) {
    // ASUMMALL lives in the run's memory variables, so it outlasts a call: countSum fills it,
    // column sorts it and COLPODVAL reads it. A value that is not an array is replaced by an empty
    // list.
    Value& list = lib.runtime().memvars().assign("ASUMMALL");
    if (list.type != ValueType::Array)
        list = newList();
    return list;
}

// Item 1 has page 1 to itself and later pages hold three items: 2, 3 and 4 give 6/3, 7/3 and 8/3,
// all page 2, and item 5 gives 9/3 = 3.
int pageOf(int item) {
    return (item + 4) / 3;
}

// A text in sumField names a SUM total by its last character; any other type adds the current
// payment to ASUMMALL. Fields are read from the selected area, so the caller must already stand on
// the right record. Item 1 is not counted.
void countSum(Library& lib, const Value& sumField, int item) {
    if (item <= 1)
        return;
    const int page = pageOf(item);
    const bool unpaid = runFlag(lib, "ISSUMUN");
    if (sumField.type != ValueType::Character) {
        const std::string kind = fieldText("FV47A_");
        const std::string method = fieldText("FV47E_");
        auto& entries = totals(lib).array->items;
        auto it = std::find_if(entries.begin(), entries.end(), [&](const Value& e) {
            return e.array->items[0].text == kind && e.array->items[3].number == page;
        });
        if (it == entries.end()) {
            Value e = newList();
            e.array->items = {Value::character(kind), Value::numeric(0), Value::character(method), Value::numeric(page)};
            entries.push_back(e);
            // The push_back may have moved the items, so the iterator is taken afresh.
            it = entries.end() - 1;
        }
        auto& entry = it->array->items;
        // The entry exists even when its sum is left out, so the kind still gets its line on the
        // page.
        if (!(unpaid && method == oemText("У")))
            entry[1].setNumeric(entry[1].number + fieldValue("FV47D_").number, 2);
        // Payments of differing methods share one entry; its method goes blank and stays blank,
        // whatever methods follow.
        if (entry[2].text != method)
            entry[2].setCharacter("");
        return;
    }
    const std::string name = upperAscii(trimmed(sumField.text));  // LB_47D3 .. LB_47D8
    const std::string n = name.substr(name.size() - 1);
    Value& total = lib.runtime().memvars().assign("SUM" + n);
    // The total restarts at a page's first item, 3 * page - 4: item 2 on page 2, item 5 on page 3.
    // The reset precedes the unpaid test, so a first item that is left out still clears the
    // previous page's sum.
    if (total.type != ValueType::Numeric || item == page + 2 * (page - 2))
        total.setNumeric(0);
    if (unpaid && fieldText("FV47E" + n) == oemText("УН"))
        return;
    double add = fieldValue("FV47D" + n).number;
    if (n == "3")
        add += fieldValue("FV47D3P").number;
    total.setNumeric(total.number + add, 2);
}

std::string shownNumber(double v, int decimals, bool twoDecimals) {
    std::string s = trimmed(xbase::formatNumber(v, 30, std::max(decimals, 0)));
    return twoDecimals ? lstrim0(s, 2) : s;
}

// The lines of one box 47 column for an item.
std::string column(Library& lib, int col, int item, int decimals) {
    static const std::vector<std::vector<const char*>> fields = {
        {"FV47A_"}, {"FV47B_"}, {"FV47C_", "FV47C_A", "FV47C0_"}, {"FV47D_"}, {"FV47E_"}, {"FV47G_"}, {"FV47H_"}, {"FV47I_"}};
    if (col < 1 || col > 8)
        throw xbase::FunctionError(xbase::ExprErrorKind::Runtime, "нет графы 47 номер " + std::to_string(col));
    const bool twoDecimals = (col == 2 || col == 4 || col == 6 || col == 7) && settingYes(mirrorRecord(lib, 147));
    // The declaration's key, from the head's order.
    std::string declaration;
    {
        SelectedArea head(xbase::workAreas().areaOf("SRC1"));
        declaration = sx_KeyData();
    }
    const int payments = xbase::workAreas().areaOf(kPayments);
    if (payments == 0)
        throw xbase::FunctionError(xbase::ExprErrorKind::UnknownAlias,
                                   std::string("нет таблицы платежей ") + kPayments);
    KeptPosition kept(payments);
    sx_GoTop();
    // The top record's key shows how wide the index keys are, and zeros before the item number
    // fill what the declaration's key leaves. With width 13, a declaration of 10 characters and
    // item 7, the number becomes 007.
    const size_t width = sx_KeyData().size();
    std::string number = std::to_string(item);
    if (declaration.size() + number.size() < width)
        number.insert(0, width - declaration.size() - number.size(), '0');
    std::string out;
    for (kept.limitTo(declaration + number); !sx_Eof(); sx_Skip(1)) {
        std::string line;
        for (const char* name : fields[static_cast<size_t>(col) - 1]) {
            const Value v = fieldValue(name);
            line += v.type == ValueType::Numeric ? shownNumber(v.number, decimals, twoDecimals)
                    : twoDecimals && !trimmed(v.text).empty() ? lstrim0(trimmed(v.text), 2) : v.text;
        }
        // Inner blanks go too. A payment with empty fields still gives its line break, so the
        // lines of the different columns stay level.
        line.erase(std::remove(line.begin(), line.end(), ' '), line.end());
        out += line + "\r\n";
        // Only column 4 feeds ASUMMALL, so asking for all eight columns of an item counts a
        // payment once; asking for column 4 again would add the sums a second time.
        if (col == 4)
            countSum(lib, Value(), item);
    }
    auto& entries = totals(lib).array->items;
    // The stable sort by kind alone keeps entries of one kind in the order they were added, and
    // COLPODVAL puts its lines out in this order.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Value& a, const Value& b) { return a.array->items[0].text < b.array->items[0].text; });
    return out;
}

}  // namespace

void registerBox47Functions(Library& lib) {
    xbase::FunctionTable& t = lib.runtime().functions();
    t.add("GRAFA47ALL", 2, 3, [&lib](FunctionCall& c) {
        c.result.setCharacter(column(lib, c.integer(0), c.integer(1), intArg(c, 2, 2)));
    }, 'C');
    t.add("COUNTSUM", 2, 2, [&lib](FunctionCall& c) {
        countSum(lib, c.arg(0), c.integer(1));
        c.result.setNil();
    });
    // COLPODVAL(column, decimals, page): 2 the sums, 3 the methods of the page's entries.
    t.add("COLPODVAL", 3, 3, [&lib](FunctionCall& c) {
        const int col = c.integer(0), decimals = c.integer(1), page = c.integer(2);
        std::string out;
        // Sums and methods walk the same entries, so a sum and its method fall on the same line. A
        // page without entries gives one empty line.
        for (const Value& e : totals(lib).array->items) {
            if (e.array->items[3].number != page)
                continue;
            out += (col == 2 ? trimmed(xbase::formatNumber(e.array->items[1].number, 30, decimals)) : e.array->items[2].text) +
                   "\r\n";
        }
        c.result.setCharacter(out.empty() ? "\r\n" : out);
    }, 'C');
}

}  // namespace converter
