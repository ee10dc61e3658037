// The back side and the seventh table of a saved document go into the archive in place: the archive's
// records of the document are reused one by one, so that the archive tables do not grow with each save,
// and what is left over of the document's old rows is deleted.
#include "ui/docwindow/DocSaveMerge.h"

#include "core/base/ArchList.h"
#include "core/base/DocKinds.h"
#include "core/data/LTable.h"
#include "core/data/RecordFields.h"
#include "model/boxes/BackSideKinds.h"
#include "model/documents/ArcDocument.h"
#include "platform/rtl/Exceptions.h"
#include "platform/xbase/DeletedScope.h"
#include "platform/xbase/Sx.h"

using namespace Qt::Literals::StringLiterals;

namespace {

bool mergedBackKind(TLTable& table) {
    const QString code = table.GetText(u"PR_GR"_s) + table.GetText(u"D_GR"_s);
    return BackSideKindCodes().contains(u'|' + code + u'|');
}

// Deleted records visible while the leftover rows of the scope are deleted.
void deleteRest(TLTable& table, const std::function<bool(TLTable&)>& drop) {
    const DeletedVisible visible;
    for (; !table.Eof(); table.Skip())
        if (!table.IsDeleted() && drop(table) && table.LockRecord(table.RecNo())) {
            table.Delete();
            table.Commit();
        }
}

// Every walk below stays within the document's rows: without its index the scope would take in every
// other document's rows, which the merge would overwrite and delete.
void scopeToDocument(TLTable& table, const QString& key, const QString& tag) {
    if (tag.isEmpty() || !table.SetScope(key, key))
        throw rtl::Exception(u"Нет индекса "_s + (tag.isEmpty() ? u"NOM_P"_s : tag) +
                             u" для отбора записей документа в таблице "_s + table.GetNormalName());
    table.GoTop();
}

}  // namespace

bool MergeBackSideRows(TLTable* working, TLTable* archive, int kind, int number, int goodsCount) {
    if (!working || !archive || !working->GetActive() || !archive->GetActive())
        return true;
    working->SetOrder(0);
    const int order = archive->IndexOrd();
    struct RestoreOrder {
        TLTable* table;
        int order;
        ~RestoreOrder() {
            table->SetScope(QString(), QString());
            table->SetOrder(order);
        }
    } restore{archive, order};
    const QString keyField = DocKeyFieldName(uint8_t(kind));
    working->GoTop();
    if (number == 0 && !working->Eof())
        number = working->GetTrimText(keyField).toInt();
    const QString key = ArchKey(number);
    archive->SetOrder(archive->TagArea(u"NOM_P"_s));
    scopeToDocument(*archive, key, u"NOM_P"_s);
    for (; !working->Eof(); working->Skip()) {
        if (working->GetInteger(u"N_TOV"_s) > goodsCount)
            continue;
        if (!working->LockRecord(working->RecNo()))
            return false;
        working->PutFieldText(keyField, key);
        working->Commit();
        if (!mergedBackKind(*working))
            continue;
        std::unique_ptr<TRecordFieldList> fields;
        ReadRecordFields(nullptr, working->WorkArea(), fields);
        // The archive record to overwrite: the next one of a merged kind or beyond the goods.
        while (!archive->Eof() && archive->GetInteger(u"N_TOV"_s) <= goodsCount && !mergedBackKind(*archive))
            archive->Skip();
        if (archive->Eof()) {
            archive->AppendBlank();
        } else if (!archive->LockRecord(archive->RecNo())) {
            return false;
        }
        WriteRecordFieldsAndFree(nullptr, archive->WorkArea(), fields);
        archive->PutFieldText(keyField, key);
        archive->Commit();
        archive->Skip();
    }
    deleteRest(*archive, [goodsCount](TLTable& t) { return mergedBackKind(t) || t.GetInteger(u"N_TOV"_s) > goodsCount; });
    return true;
}

bool CopySeventhTableRows(TLTable* working, TLTable* archive, int kind, int number) {
    if (!working || !archive || !working->GetActive() || !archive->GetActive())
        return true;
    const QString keyField = DocCodeFieldName(kind);
    working->GoTop();
    if (number == 0 && !working->Eof())
        number = working->GetTrimText(keyField).toInt();
    const QString key = ArchKey(number);
    struct RestoreScope {
        TLTable* table;
        ~RestoreScope() { table->SetScope(QString(), QString()); }
    } restore{archive};
    const DeletedVisible visible;
    scopeToDocument(*archive, key, archive->TagName(archive->IndexOrd()));
    for (; !working->Eof(); working->Skip()) {
        std::unique_ptr<TRecordFieldList> fields;
        ReadRecordFields(nullptr, working->WorkArea(), fields);
        if (archive->Eof()) {
            archive->AppendBlank();
        } else {
            if (!archive->LockRecord(archive->RecNo()))
                return false;
            if (archive->IsDeleted())
                archive->Recall(true);
        }
        WriteRecordFieldsAndFree(nullptr, archive->WorkArea(), fields);
        archive->PutFieldText(keyField, key);
        archive->Commit();
        archive->Skip();
    }
    deleteRest(*archive, [](TLTable&) { return true; });
    return true;
}
