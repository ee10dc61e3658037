// The tables of the payment order links in a test's folder: the payment order archive (kind 98, tags
// KODARC and KODVAL) with a few orders, the link table USERGPL.DBF (tags F000, F016, F027 on STRZERO) with
// old links of document 5, and a box B payment line made in memory.
#pragma once

#include "core/base/ArchList.h"
#include "model/boxes/BoxesAToD.h"
#include "model/documents/Valute.h"
#include "platform/xbase/Sx.h"
#include "support/TreeTestSupport.h"

#include <tuple>
#include <vector>

namespace paymenttest {

struct OrderRow {
    int number;
    const char* k92;
    const char* k93;  // YYYYMMDD
    double k95;
    const char* currency;
    double ostatok;
    const char* inn = "";
};

inline void makeOrders(const treetest::TempDir& dir, const std::vector<OrderRow>& rows) {
    std::vector<QStringList> cells;
    for (const OrderRow& r : rows)
        cells.push_back({QStringLiteral("%1").arg(r.number, 6, 10, QChar(u'0')), QString::fromUtf8(r.k92),
                         QString::fromUtf8(r.k93), QString::number(r.k95), QString::fromUtf8(r.currency),
                         QString::number(r.ostatok), QString::fromUtf8(r.inn), QStringLiteral("01"),
                         QStringLiteral("12345678")});
    const std::string path = dir.file(ArchiveSlotName(98).toStdString().c_str());
    treetest::makeTable(path,
                        {{"FNOM_P", 'C', 6, 0},
                         {"K92", 'C', 10, 0},
                         {"K93", 'D', 8, 0},
                         {"K95", 'N', 12, 2},
                         {"K_VAL", 'C', 3, 0},
                         {"OSTATOK", 'N', 12, 2},
                         {"INN", 'C', 12, 0},
                         {"SP", 'C', 2, 0},
                         {"OKPO", 'C', 10, 0}},
                        cells);
    treetest::openTable(path, "KODARC", "FNOM_P");
    sx_IndexTag({}, "KODVAL", "K_VAL+FNOM_P", 0, false, {});
    sx_Close();
}

// Old links as (order number, amount, payer, payment kind); the table's full name.
inline QString makeLinks(const treetest::TempDir& dir,
                         const std::vector<std::tuple<int, double, const char*, const char*>>& rows = {}) {
    std::vector<QStringList> cells;
    for (const auto& [n, k94, who, fvb] : rows)
        cells.push_back({QStringLiteral("5"), QStringLiteral("0"), QStringLiteral("0"), QString::number(n),
                         QString::fromUtf8(fvb), QString(), QString::fromUtf8(who), QString::number(k94),
                         QStringLiteral("20240101"), QStringLiteral("10:00:00")});
    const QString path = dir.qfile("USERGPL.DBF");
    treetest::makeTable(path.toStdString(),
                        {{"F000", 'N', 6, 0},
                         {"F016", 'N', 6, 0},
                         {"F027", 'N', 6, 0},
                         {"FNOM_PP", 'N', 6, 0},
                         {"FVB", 'C', 2, 0},
                         {"FVB_1", 'C', 1, 0},
                         {"WHO", 'C', 1, 0},
                         {"K94", 'N', 12, 2},
                         {"FDATEOP", 'D', 8, 0},
                         {"FTIMEOP", 'C', 8, 0},
                         {"FMESTO", 'N', 4, 0},
                         {"FNOM_P", 'N', 6, 0}},
                        cells);
    treetest::openTable(path.toStdString(), "F000", "STRZERO(F000,6,0)");
    sx_IndexTag({}, "F016", "STRZERO(F016,6,0)", 0, false, {});
    sx_IndexTag({}, "F027", "STRZERO(F027,6,0)", 0, false, {});
    sx_Close();
    return path;
}

// A box B payment line (or a payment line) of the kind, amount and currency under the parent.
inline TGraphBItem* payLine(TGraphParent* parent, const char* kind, double amount, const char* currency) {
    auto* item = new TGraphBItem(QStringLiteral("B%1").arg(parent->ChildCount()), parent, {});
    item->Shifr()->SetTextDirect(QString::fromUtf8(kind));
    item->Amount()->SetTextDirect(QString::number(amount));
    item->Valuta()->Code()->SetTextDirect(QString::fromUtf8(currency));
    return item;
}

}  // namespace paymenttest
