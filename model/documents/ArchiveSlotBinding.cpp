/*
 * Points table components at the files of a document kind and opens them with an index order
 * selected. Binding closes a table and sets its name; opening follows, and the order comes last
 * because its tag is looked up in the open table. In a set, table i of kind K belongs to slot K +
 * i - 1. Tables go by NOM_P, the seventh as a rule by the kind's code field. A slot name with
 * nothing before the dot means no file and is passed over, except for the first working table,
 * which must exist.
 */
#include "model/documents/ArchiveSlotBinding.h"

#include "core/base/ArchList.h"
#include "core/base/ProgramPaths.h"
#include "core/data/ArchiveSlots.h"
#include "core/data/LTable.h"
#include "core/data/RecordFields.h"
#include "core/data/Souz.h"
#include "core/data/TableFiles.h"
#include "model/tree/SpravValue.h"
#include "platform/rtl/Questions.h"
#include "platform/win/StoredPath.h"
#include "platform/xbase/Sx.h"

#include <QDir>
#include <QHash>

using namespace Qt::Literals::StringLiterals;

namespace {

// The field-description table of a kind with its folder; empty for a kind without one.
QString fieldDescFile(int kind) {
    // The list holds bare names only; the folder is joined at each call, so a later change of
    // DbfDir is followed.
    static const QHash<int, QString> names = {
        {7, u"VARDKD.DBF"_s},     {14, u"VARKTS.DBF"_s},   {21, u"VARDTS.DBF"_s},  {28, u"VARDTS2.DBF"_s},
        {42, u"VARKAR.DBF"_s},    {49, u"VARTIR6.DBF"_s},  {56, u"VARTIR.DBF"_s},  {63, u"VARPRIL6.DBF"_s},
        {70, u"VARPRIL8.DBF"_s},  {84, u"VARPAS.DBF"_s},   {91, u"VARDK.DBF"_s},   {98, u"VARPLT.DBF"_s},
        {112, u"VAROP.DBF"_s},    {126, u"VARCMR.DBF"_s},  {133, u"VARTSD.DBF"_s}, {147, u"VARSF.DBF"_s},
        {168, u"VAR_RF.DBF"_s},   {175, u"VARSMGS.DBF"_s}, {182, u"VARZUV.DBF"_s}, {189, u"VARAKT.DBF"_s},
        {203, u"VARCON.DBF"_s},   {210, u"VARKALTR.DBF"_s},
    };
    // Kind 0 depends on the tariff edition set at the time of the call, so it cannot stand in the
    // fixed list.
    if (kind == 0)
        return DbfDir + (TariffEdition2004 ? u"VAR2004.DBF"_s : u"VAR.DBF"_s);
    if (kind == 35)
        return SharedFolderPath + u"USERVGTD.DBF"_s;
    if (kind == 154)
        return SharedFolderPath + u"USERSTF.DBF"_s;
    return names.contains(kind) ? DbfDir + names.value(kind) : QString();
}

QString archiveName(int kind, int index) {
    TArchSlot slot;
    // The index counts from 1: kind 168 with index 3 is slot 170.
    ArchiveSlots().GetSlot(kind + index - 1, slot);
    return slot.ArchiveTable;
}

bool hasFile(const QString& name) {
    return !name.section(u'.', 0, 0).trimmed().isEmpty();
}

// Kinds whose seventh table is keyed by the document's number like the others.
bool numberKeyedKind(int kind) {
    return kind == 168 || kind == 175;
}

// The table must be open. A tag it lacks gives order 0, which leaves the rows in file order
// instead of raising a failure.
void selectOrder(TSouz& table, const QString& tag) {
    table.setActiveOrder(table.tagOrder(tag));
}

}  // namespace

void BindArchiveSlotIn(TSouz& table, int kind, int index, const QString& folder) {
    table.close();
    table.setTableType(vcl::TableType::Cdx);
    // An index name left from an earlier binding would belong to another file.
    table.setIndexName(QString());
    table.SetCreateIfNotExist(false);
    table.SetNormalName(folder + archiveName(kind, index));
}

void BindArchiveSlot(TSouz& table, int kind, int index) {
    BindArchiveSlotIn(table, kind, index, ArchiveFolderPath);
}

void BindFieldDescTable(TSouz& table, int kind) {
    table.close();
    table.setTableType(vcl::TableType::Cdx);
    table.SetNormalName(fieldDescFile(kind));
    table.setExclusive(false);
    table.setReadOnly(true);
    // The order is taken once the table is open: a table without its tag opens in file order.
    table.setIndexName(QString());
}

void BindFieldDescTable(TLTable& table, int kind) {
    table.Close();
    table.SetNormalName(fieldDescFile(kind));
    table.OpenMode = 1;
}

bool OpenFieldDescTable(TSouz& table, int kind) {
    BindFieldDescTable(table, kind);
    // A kind without a description table has an empty name and ends here, before an open is tried.
    if (table.GetNormalName().isEmpty() || table.OpenWithRetry() != orDone)
        return false;
    selectOrder(table, u"FIELD"_s);
    return true;
}

// On false the tables opened so far stay open, and closing them is left to the caller. Without
// checkTags no order is selected at all.
bool OpenArchiveSlots(const TSlotTables& tables, int kind, const QString& folder, bool checkTags,
                      bool translate) {
    for (int i = 1; i <= 7; ++i) {
        TSouz& table = *tables[size_t(i - 1)];
        BindArchiveSlotIn(table, kind, i, folder);
        // With translate off, NeedTranslate keeps the value it had; it is not switched off.
        if (translate)
            table.NeedTranslate = i != 3 || numberKeyedKind(kind);
        if (!hasFile(table.FileName()))
            continue;
        // Tables 4 to 6 may be missing from older archives; the others must be there.
        const bool essential = i <= 3 || i == 7;
        QString message;
        // An essential table goes through the retry dialogs and ends the call if it stays closed.
        // For tables 4 to 6 the open is tried once, its message is dropped and the loop moves on.
        if ((essential ? table.OpenWithRetry() : table.TryOpen(message)) != orDone) {
            if (essential)
                return false;
            continue;
        }
        if (!checkTags)
            continue;
        const QString tag = i == 7 && !numberKeyedKind(kind) ? DocCodeFieldName(kind) : u"NOM_P"_s;
        // The user may choose to go on without the tag, and the table is then read in file order;
        // any other answer ends the call.
        if (table.tagOrder(tag) == 0 &&
            rtl::ask(rtl::DlgKind::Warning, QString(),
                     u"Нет индекса '"_s + tag + u"' для базы "_s + table.GetNormalName() +
                         u"\rПопробуйте периндексировать архив"_s,
                     rtl::mbCancel | rtl::mbIgnore) != rtl::mrIgnore)
            return false;
        selectOrder(table, tag);
    }
    return true;
}

bool OpenArchiveSlotsCreating(const TSlotTables& tables, const TSlotTables& sources, int kind,
                              const QString& folder) {
    QDir().mkpath(RealPath(folder));
    for (int i = 1; i <= 7; ++i) {
        TSouz& table = *tables[size_t(i - 1)];
        BindArchiveSlotIn(table, kind, i, folder);
        if (!hasFile(table.FileName()))
            continue;
        QString message;
        // Only a file that is not there leads to a new table. One that fails to open for another
        // reason goes on to the retry below, so an existing file is not replaced.
        if (table.TryOpen(message) == orNotFound) {
            TSouz& source = *sources[size_t(i - 1)];
            BindArchiveSlot(source, kind, i);
            // If the source does not open either, nothing is created and the retry below deals
            // with the table still missing.
            if (source.TryOpen(message) == orDone) {
                {
                    // The inner block ends the selection before the source is closed, while its
                    // work area still exists.
                    TSelectedArea select(source.workArea());
                    sx_CopyStructure(EngineName(table.GetNormalName()));
                }
                source.close();
            }
        }
        if (!table.active() && table.OpenWithRetry() != orDone)
            return false;
        selectOrder(table, i == 7 ? DocCodeFieldName(kind) : u"NOM_P"_s);
    }
    return true;
}

// Fills components 1, 2, 3 and 7 of the set and leaves 4 to 6 as they are. The first failure ends
// the call with the earlier tables still open.
bool OpenWorkingTables(const TSlotTables& tables, int kind) {
    const auto open = [](TSouz& table, const QString& tag) {
        table.GetExtraIndexes().clear();
        table.setIndexName(QString());  // an order of an earlier binding is no tag of this table
        // No file counts as success here, which is why the first table's name is checked
        // separately below.
        if (!hasFile(table.FileName()))
            return true;
        if (table.OpenWithRetry() != orDone)
            return false;
        selectOrder(table, tag);
        return true;
    };
    TSouz& first = *tables[0];
    PrepareArchiveTable(first, kind);
    if (!hasFile(first.FileName()) || !open(first, u"NOM_P"_s))
        return false;
    PrepareArchiveTable2(*tables[1], kind);
    if (!open(*tables[1], u"NOM_P"_s))
        return false;
    PrepareArchiveTable3(*tables[2], kind);
    if (!open(*tables[2], u"NOM_P"_s))
        return false;
    // The seventh component takes the seventh working table, so the work areas handed on stay in slot
    // order.
    PrepareArchiveTable(*tables[6], kind + 6);
    return open(*tables[6], DocCodeFieldName(kind));
}
