/*
 * Opens the terms table read-only and shared for each call, either to fill a picker or to search
 * it by letters. Both functions go through openBook and give up with 0 or an empty string when it
 * fails.
 */
#include "ui/kit/DeliveryTerms.h"

#include "core/base/ProgramPaths.h"
#include "core/data/OpenRetry.h"
#include "core/data/Souz.h"
#include "ui/kit/RecordPicker.h"

using namespace Qt::Literals::StringLiterals;

namespace {

bool openBook(TSouz& table) {
    table.setReadOnly(true);
    table.setExclusive(false);
    table.setTableType(vcl::TableType::Cdx);
    table.SetNormalName(DbfDir + u"USL_POST.DBF"_s);
    return table.OpenWithRetry() == orDone;
}

}  // namespace

int SelectDeliveryTerms(const QString& numericCode, QString& chosenCode, QString& chosenLetters) {
    TSouz table;
    if (!openBook(table))
        return 0;
    TRecordPicker picker(u"Классификатор условий поставки"_s,
                         {{u"KOD"_s, u"Код"_s}, {u"KODR"_s, u"Условие"_s}, {u"NAME"_s, u"Наименование"_s}});
    picker.setObjectName(u"frmUslPost"_s);
    picker.Fill(table);
    // The table is closed before the picker runs, so it is not held open while the user chooses.
    table.close();
    picker.Locate(numericCode);
    const QStringList chosen = picker.Run();
    if (chosen.isEmpty())
        return 0;
    // The entries follow the picker's column order, KOD then KODR.
    chosenCode = chosen[0].left(2);
    chosenLetters = chosen[1].left(3);
    return 1;
}

QString DeliveryTermsCode(const QString& letters) {
    TSouz table;
    const QString wanted = letters.trimmed();
    if (wanted.isEmpty() || !openBook(table))
        return QString();
    // The first matching record wins.
    for (table.first(); !table.eof(); table.next())
        if (table.FieldAsTrimString(u"KODR"_s).compare(wanted, Qt::CaseInsensitive) == 0)
            return table.FieldAsTrimString(u"KOD"_s);
    return QString();
}
