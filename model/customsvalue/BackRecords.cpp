/*
 * Keeps the per-goods back-side data in step with goods items that were removed or added. Removal
 * works on table records: those of the removed goods are deleted and the later ones get lower
 * numbers, in an area that is already open or in a table opened for the call. Addition works in
 * memory, copying tables and texts from one goods item to the next.
 */
#include "model/customsvalue/BackRecords.h"

#include "core/base/CommonErrors.h"
#include "core/data/EngineText.h"
#include "core/data/LTable.h"
#include "core/data/OpenRetry.h"
#include "model/boxes/BackTable.h"
#include "model/documents/ArcAddition.h"
#include "model/documents/ArcDocument.h"
#include "model/documents/BackMemValue.h"
#include "model/tree/AreaSelection.h"
#include "model/tree/ArchiveField.h"
#include "model/tree/RecordLock.h"
#include "platform/xbase/Sx.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {

// Table numbers count from one, so the array of open areas is indexed with this number less one.
constexpr int kBackSideTable = 3;

bool backRecordsSkipped(const QString& boxNo) {
    return boxNo == u"40"_s || boxNo == u"44"_s;
}

// Expects the old goods numbers. With 2 and 4 removed, a record of goods 1 stays, those of 2 and 4
// are deleted, 3 becomes 2 and 5 becomes 3, each number dropping by the count of removed numbers
// below it.
void renumberBackRecords(int16_t area, const QString& archNumber, const std::vector<int>& numbers) {
    TAreaSelection selection(area);
    // Record numbers first: a changed goods number moves the record in the table's order.
    std::vector<uint32_t> records;
    for (uint32_t r = 1; r <= sx_RecCount(); ++r) {
        sx_Go(r);
        if (!sx_Deleted() && FromEngineText(sx_GetTrimString("FKOD_ARC")).trimmed() == archNumber)
            records.push_back(r);
    }
    for (uint32_t r : records) {
        sx_Go(r);
        const int n = FromEngineText(sx_GetTrimString("N_TOV")).trimmed().toInt();
        // A blank, non-numeric or non-positive goods number belongs to no goods item, so the
        // record is left alone.
        if (n <= 0)
            continue;
        const bool removed = std::find(numbers.begin(), numbers.end(), n) != numbers.end();
        const auto below = std::count_if(numbers.begin(), numbers.end(), [n](int m) { return m < n; });
        if (!removed && below == 0)
            continue;
        // Each record is locked, committed and unlocked by itself; if a lock fails, the records
        // handled before it keep their changes.
        if (!LockRecordWithRetry(r))
            throw ELockFailed();
        if (removed)
            sx_Delete();
        else
            WriteArchiveField(area, u"N_TOV"_s, QString::number(n - int(below)), false);
        sx_Commit();
        sx_Unlock(r);
    }
}

}  // namespace

void DeleteBackRecords(TArcDocument& doc, const std::vector<int>& numbers) {
    if (numbers.empty() || !doc.ArchNumber())
        return;
    const QString archNumber = doc.ArchNumber()->GetText().trimmed();
    const int16_t area = doc.GetCurrArchiv()[size_t(kBackSideTable - 1)];
    if (area != 0) {
        TAreaSelection selection(area);
        // The table is in use by the document, so its current record is remembered and selected
        // again after the scan has moved it.
        const uint32_t recNo = sx_RecNo();
        renumberBackRecords(area, archNumber, numbers);
        sx_Select(area);
        sx_Go(recNo);
        return;
    }
    TLTable* table = doc.ArchivModule() ? doc.ArchivModule()->Table(kBackSideTable) : nullptr;
    QString message;
    if (!table || table->TryOpen(message) != orDone)
        return;
    // Closes the table opened for this call even when a failed lock throws out of the renumbering.
    struct CloseAfter {
        TLTable* table;
        ~CloseAfter() { table->Close(); }
    } closeAfter{table};
    renumberBackRecords(table->WorkArea(), archNumber, numbers);
}

bool CopyBackRecords(TArcDocument& doc, int n) {
    TArcAddition* from = doc.Item(n);
    TArcAddition* to = doc.Item(n + 1);
    if (!from || !to)
        return false;
    // Tables are matched by their list key; one that has no counterpart in the next item is passed
    // over.
    for (TBackTable* source : BackSheetTables(from))
        if (!backRecordsSkipped(source->BoxNo))
            if (TBackTable* target = FindBackSheetTable(to, source->ListKey()))
                target->Assign(source);
    for (int i = 0; i < from->ChildCount(); ++i) {
        auto* source = dynamic_cast<TBackMemValue*>(from->Child(i));
        if (!source || backRecordsSkipped(source->BoxNo))
            continue;
        // Texts are matched by node name, and the first match ends the search.
        for (int j = 0; j < to->ChildCount(); ++j)
            if (auto* target = dynamic_cast<TBackMemValue*>(to->Child(j)); target && target->Name() == source->Name()) {
                target->SetText(source->GetText());
                break;
            }
    }
    return true;
}
