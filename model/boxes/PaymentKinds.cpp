#include "model/boxes/PaymentKinds.h"

#include "core/data/OpenRetry.h"
#include "core/data/Souz.h"
#include "core/settings/SetGroupsDecl.h"
#include "core/settings/SetGroupsDocs.h"
#include "core/settings/Settings.h"
#include "core/text/TextEdit.h"
#include "model/tree/GraphTable.h"
#include "model/tree/SpravValue.h"
#include "platform/vcl/Field.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <utility>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace {

struct KindGroups {
    bool loaded = false;
    std::array<std::bitset<256>, 13> sets;
};

KindGroups& groups() {
    static KindGroups g;
    return g;
}

bool hasLogicalField(TSouz& table, const QString& name) {
    const vcl::Field* f = table.findField(name);
    return f && f->dataType() == 'L';
}

QString fieldText(TSouz& table, const QString& name, int width) {
    return table.FieldAsTrimString(name).left(width);
}

double fieldNumber(TSouz& table, const QString& name) {
    return table.findField(name) ? table.FieldAsFloat(name) : 0.0;
}

void readGroups(KindGroups& g) {
    TSouz table;
    if (!OpenPaymentKindBook(table))
        return;
    for (table.first(); !table.eof(); table.next()) {
        bool ok = false;
        const int row = table.FieldAsTrimString(u"STROKA"_s).toInt(&ok);
        const int code = table.FieldAsTrimString(u"KOD"_s).toInt(&ok);
        if (row < 1 || row > 13 || code < 0 || code > 255)
            continue;
        g.sets[size_t(row - 1)].set(size_t(code));
    }
    g.loaded = true;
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
    const QString filter =
        TariffEditionFilter([&](const QString& f) { return hasLogicalField(table, f); }, {});
    if (!filter.isEmpty())
        table.setFilter(filter);
    return true;
}

int PaymentKindGroup(int code) {
    KindGroups& g = groups();
    if (!g.loaded)
        readGroups(g);
    if (code < 0 || code > 255)
        return NoPaymentKindGroup;
    for (int i = 0; i < 13; ++i)
        if (g.sets[size_t(i)].test(size_t(code)))
            return i;
    return NoPaymentKindGroup;
}

void ResetPaymentKindGroups() {
    groups() = KindGroups{};
}

namespace {

// Seeks the code in the book's KOD order; the seek is soft, so only an exact key counts.
bool seekKind(TSouz& table, const QString& code) {
    try {
        table.setIndexName(u"KOD"_s);
    } catch (const std::exception&) {
        return false;
    }
    const vcl::Field* f = table.findField(u"KOD"_s);
    const int width = f ? f->size() : int(code.size());
    return table.seek(PadRight(code, width, u' '));
}

}  // namespace

std::optional<QString> PaymentFeatureOf(const QString& code) {
    TSouz table;
    if (!OpenPaymentKindBook(table) || !seekKind(table, code))
        return std::nullopt;
    return table.FieldAsString(u"PR_PLAT"_s);
}

QString PaymentKindNameOf(const QString& code) {
    TSouz table;
    if (!OpenPaymentKindBook(table))
        return u"Error"_s;
    if (!seekKind(table, code))
        return u"???"_s;
    return table.FieldAsTrimString(u"KRNAIM"_s);
}

bool ReadRateSign(TSouz& table, const QString& code, TRateSign& sign) {
    const QString key = code.trimmed().isEmpty() ? u"%"_s : code;
    const vcl::Field* kod = table.findField(u"KOD"_s);
    if (!table.active() || !table.seek(PadRight(key, kod ? kod->size() : 1, u' ')))
        return false;
    const int stavType = Settings() ? Settings()->SetGr47->StavType->GetAsInteger() : 2;
    const bool upper = Settings() && Settings()->Documents->UpperCase->Value;
    sign.Code = fieldText(table, u"KOD"_s, 1);
    sign.Name = fieldText(table,
                          stavType == 1   ? u"NAME"_s
                          : stavType == 3 ? u"NAME_KRAT"_s
                                          : u"NAME_POLN"_s,
                          25);
    sign.Val = fieldText(table, u"VAL"_s, 3);
    sign.KolVal = fieldNumber(table, u"KOLVAL"_s);
    sign.EdIzm = fieldText(table, u"EDIZM"_s, 3);
    sign.KolEd = fieldNumber(table, u"KOLED"_s);
    sign.VisEd = fieldText(table, u"VISED"_s, 3);
    sign.VisKol = int(fieldNumber(table, u"VISKOL"_s));
    sign.NameOsn = fieldText(table, u"NAMEOSN"_s, 10);
    if (upper)
        sign.NameOsn = sign.NameOsn.toUpper();
    sign.Brutto = table.findField(u"BRUTTO"_s) && table.FieldAsBool(u"BRUTTO"_s);
    // A rate quoted "per" inverts its quantity: the currency's when it is not 1, else the unit's.
    if (table.findField(u"ZNAK"_s) && table.FieldAsTrimString(u"ZNAK"_s) == u"/"_s) {
        // A zero quantity has no reciprocal and stays 0.
        if (sign.KolVal != 1) {
            if (sign.KolVal != 0)
                sign.KolVal = 1 / sign.KolVal;
        } else if (sign.KolEd != 1 && sign.KolEd != 0) {
            sign.KolEd = 1 / sign.KolEd;
        }
    }
    return true;
}

void SortRowsByKey(TGraphTable& table, const std::function<QString(int row)>& key) {
    std::vector<std::pair<QString, TRowObject*>> keyed;
    for (int n = 1; n <= table.RowCount(); ++n)
        keyed.emplace_back(key(n).toUpper(), static_cast<TRowObject*>(table.RowAtPosition(n)));
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (int target = 1; target <= int(keyed.size()); ++target) {
        const int from = table.IndexOfRow(keyed[size_t(target - 1)].second);
        if (from != target)
            table.MoveRow(from, target);
    }
}
