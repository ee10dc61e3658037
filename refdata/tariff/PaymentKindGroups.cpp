/*
 * Maps a payment code to its kind through one bitset of codes per kind, held in a function static
 * that lookups fill and the reset empties. A lookup that finds every bitset empty opens the book,
 * walks its filtered rows once and sets one bit per usable row; later lookups only test bits.
 */
#include "refdata/tariff/PaymentKindGroups.h"

#include "core/data/OpenRetry.h"
#include "core/data/Souz.h"
#include "model/tree/SpravValue.h"
#include "platform/vcl/Field.h"

#include <algorithm>
#include <array>
#include <bitset>

using namespace Qt::Literals::StringLiterals;

namespace {

using KindGroups = std::array<std::bitset<256>, NoPaymentKindGroup>;

KindGroups& groups() {
    static KindGroups g;
    return g;
}

bool hasLogicalField(TSouz& table, const QString& name) {
    const vcl::Field* f = table.findField(name);
    return f && f->dataType() == 'L';
}

void readGroups(KindGroups& g) {
    TSouz table;
    if (!OpenPaymentKindBook(table))
        return;
    for (table.first(); !table.eof(); table.next()) {
        bool rowOk = false, codeOk = false;
        // Box rows count from 1 and kinds from 0, so STROKA 13 gives kind 12; rowOk catches a text
        // that is no number.
        const int kind = table.FieldAsTrimString(u"STROKA"_s).trimmed().toInt(&rowOk) - 1;
        const int code = table.FieldAsTrimString(u"KOD"_s).trimmed().toInt(&codeOk);
        if (rowOk && codeOk && kind >= 0 && kind < NoPaymentKindGroup && code >= 0 && code <= 255)
            g[size_t(kind)].set(size_t(code));
    }
}

}  // namespace

bool OpenPaymentKindBook(TSouz& table) {
    table.setExclusive(false);
    table.setReadOnly(true);
    table.setTableType(vcl::TableType::Cdx);
    table.SetNormalName(SpravTablePath(u' ', u"KOD_PLAT.DBF"_s));
    QString message;
    if (table.TryOpen(message) != orDone)
        return false;
    // Built after the open, since the callback looks for logical columns among the table's own
    // fields.
    const QString filter =
        TariffEditionFilter([&](const QString& f) { return hasLogicalField(table, f); }, {});
    if (!filter.isEmpty())
        table.setFilter(filter);
    return true;
}

int PaymentKindGroup(int code) {
    KindGroups& g = groups();
    if (std::all_of(g.begin(), g.end(), [](const std::bitset<256>& s) { return s.none(); }))
        readGroups(g);
    if (code < 0 || code > 255)
        return NoPaymentKindGroup;
    // A code set in two groups gets the lower kind.
    for (int i = 0; i < NoPaymentKindGroup; ++i)
        if (g[size_t(i)].test(size_t(code)))
            return i;
    return NoPaymentKindGroup;
}

void ResetPaymentKindGroups() {
    groups() = KindGroups{};
}
