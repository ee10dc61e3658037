/*
 * Points table components at working tables in the work folder and reads a document's date and
 * number from a table's current record. The four binding routines differ only in the offset they
 * add to the slot and share one helper. They leave the table closed, so the caller opens it; the
 * two readers need it open and on the wanted record.
 */
#include "core/data/ArchiveSlots.h"

#include "core/base/ArchList.h"
#include "core/base/DocKinds.h"
#include "core/base/ProgramPaths.h"

namespace {

void bindWorkingTable(TSouz& table, int slot) {
    TArchSlot s;
    ArchiveSlots().GetSlot(slot, s);
    if (table.active())
        table.close();
    table.setTableType(vcl::TableType::Cdx);
    table.setReadOnly(false);
    table.setExclusive(true);
    table.SetCreateIfNotExist(false);
    table.SetNormalName(WorkDir + s.WorkTable);
}

}  // namespace

void PrepareArchiveTable(TSouz& table, int slot) {
    bindWorkingTable(table, slot);
}

void PrepareArchiveTable2(TSouz& table, int slot) {
    bindWorkingTable(table, slot + 1);
}

void PrepareArchiveTable3(TSouz& table, int slot) {
    bindWorkingTable(table, slot + 2);
}

void PrepareArchiveTable4(TSouz& table, int slot) {
    bindWorkingTable(table, slot + 3);
}

rtl::DateTime DocDateFromTable(TLTable& table, int kind) {
    if (kind == 14) {
        const QString field =
            table.FieldIsEmpty(QStringLiteral("FV7_2")) ? QStringLiteral("FV54A") : QStringLiteral("FV7_2");
        return table.GetDate(field);
    }
    // The range check comes before the narrowing to uint8_t: without it kind 256 would wrap to 0
    // and take the date field of kind 0.
    const QString field = kind >= 0 && kind <= 255 ? DocRateDateFieldName(uint8_t(kind)) : QString();
    return field.isEmpty() ? 0 : table.GetDate(field);
}

QString DocNumberFromTable(TLTable& table, bool suppress) {
    if (suppress || table.FieldIsEmpty(QStringLiteral("FV7")))
        return QString();
    return table.GetText(QStringLiteral("FV7")).trimmed();
}
