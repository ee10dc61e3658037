/*
 * Reads the contract types in force out of I117PS4.DBF into one static list and hands out copies
 * of it. ContractTypeList opens the table, read-only and shared, only while that list is empty,
 * filters it by rate date and edition, and gathers one line per record. ForgetContractTypeList
 * empties the list so that the next call reads again.
 */
#include "model/passport/ContractTypes.h"

#include "core/base/ProgramPaths.h"
#include "core/data/OpenRetry.h"
#include "core/data/Souz.h"
#include "core/text/TextTokens.h"
#include "model/documents/RateDate.h"
#include "model/tree/SpravValue.h"
#include "platform/rtl/StringList.h"

using namespace Qt::Literals::StringLiterals;

namespace {

QStringList& contractTypes() {
    static QStringList lines;
    return lines;
}

// The conditions of the types in force: valid at the rate date, in the edition switched on.
QString contractTypeFilter(TSouz& table) {
    const auto has = [&table](const QString& field) { return table.findField(field) != nullptr; };
    rtl::StringList conditions;
    if (has(u"DATABEGIN"_s) && has(u"DATAEND"_s)) {
        // Dates compare as yyyymmdd text, in which alphabetical order is date order; a blank
        // DATAEND means no end.
        const QString day = rtl::formatDateTime(u"yyyymmdd"_s, RateDate());
        conditions.add(u"DTOS(DATABEGIN)<='%1' .and. (EMPTY(DATAEND) .or. DTOS(DATAEND)>='%1')"_s.arg(day));
    }
    // The 2005 condition wins; the older pair counts only when the table has both fields, and
    // otherwise no edition is filtered.
    if (has(u"TK2005"_s) && TariffEdition2005)
        conditions.add(u"TK2005"_s);
    else if (has(u"TK2004"_s) && has(u"TK2003"_s))
        conditions.add(TariffEdition2004 ? u"TK2004"_s : u"TK2003"_s);
    return JoinConditions(conditions);
}

}  // namespace

bool ContractTypeList(QStringList& lines, bool quiet) {
    QStringList& types = contractTypes();
    if (types.isEmpty()) {
        TSouz table;
        table.SetNormalName(SpravTablePath(u' ', u"I117PS4.DBF"_s));
        table.NeedTranslate = true;
        table.setExclusive(false);
        table.setReadOnly(true);
        table.SetSkipIfNotExist(quiet);
        if (table.OpenWithRetry() != orDone)
            return false;
        // Closes the table on every way out from here, an exception included.
        const struct Close {
            TSouz& table;
            ~Close() { table.close(); }
        } close{table};
        if (const QString filter = contractTypeFilter(table); !filter.isEmpty())
            table.setFilter(filter);
        for (table.first(); !table.eof(); table.next())
            types << table.FieldAsTrimString(u"KOD"_s) + u'=' + table.FieldAsTrimString(u"NAME"_s);
    }
    lines = types;
    return true;
}

void ForgetContractTypeList() {
    contractTypes().clear();
}
