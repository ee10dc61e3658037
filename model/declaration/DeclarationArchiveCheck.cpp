// Whether the archived copy of a main cargo declaration differs from the document: read from the kind's
// archive tables in the archive folder through a module of its own, by box 53's numbers and then by the
// goods items' blank numbers and first box 44 documents.
#include "model/declaration/DclMainInternal.h"

#include "core/base/ProgramPaths.h"
#include "model/boxes/Custom.h"
#include "model/declaration/AdditionList.h"
#include "model/declaration/InfoDoc.h"
#include "model/declaration/InfoLine.h"
#include "model/tree/AreaSelection.h"
#include "model/tree/SpravValue.h"
#include "model/tree/Value.h"

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace {

// The value's text and the record's field compared, trimmed and without regard to case, when at least
// one of them is not blank; nothing when both are.
std::optional<bool> archiveTextDiffers(const TValue* value, TLTable& table) {
    const QString mine = value->GetText().trimmed();
    const QString stored = table.GetTrimText(value->StoredFieldName());
    if (mine.isEmpty() && stored.isEmpty())
        return std::nullopt;
    return mine.compare(stored, Qt::CaseInsensitive) != 0;
}

// The filter of an archive number's records, the number as a literal.
QString archiveNumberFilter(int archNumber) {
    return u"FKOD_ARC="_s + XbaseLiteralText(ArchKey(archNumber));
}

}  // namespace

bool TDclMainInternal::CheckArchiveCopy() {
    const TAreaSelection selection;
    const int savedItem = CurrentItemIndex();
    const struct RestoreItem {
        TDclMainInternal* doc;
        int item;
        ~RestoreItem() {
            if (item > 0 && item <= doc->ItemCount())
                doc->SetCurrentItem(item);
        }
    } restoreItem{this, savedItem};

    TArchivModule archive;
    // A table missing from the archive folder is put to the user when it is opened.
    archive.WarnMissing = false;
    archive.SetArchive(ArchiveFolderPath, kind_, anArchive);
    archive.OpenAll();
    TLTable* header = archive.Table(1);
    if (header && !header->GetActive()) {
        archive.CloseAll();
        archive.OpenAll();
    }
    if (!header || !header->GetActive())
        return false;

    const int number = KeyValue()->GetAsInteger();
    header->SetOrder(header->TagArea(u"NOM_P"_s));
    header->Query(archiveNumberFilter(number));
    header->GoBottom();
    if (header->Eof())
        return true;
    bool boxDiffers = false;
    for (const TValue* value : {tzGR53->DKDNumber, tzGR53->DocNumber})
        boxDiffers = boxDiffers || archiveTextDiffers(value, *header).value_or(false);
    if (!boxDiffers)
        return false;

    TLTable* goods = archive.Table(2);
    if (!goods || !goods->GetActive())
        return true;
    bool differs = true;
    for (int i = 1; i <= ItemCount(); ++i) {
        SetCurrentItem(i);
        auto* item = dynamic_cast<TAdditionList*>(CurrentItem());
        goods->Query(archiveNumberFilter(number) + u" .and. FV32="_s + u"%1"_s.arg(i, 3, 10, QChar(u'0')));
        goods->GoBottom();
        if (!item || goods->Eof())
            return true;
        if (i == 1 || i % 3 == 2) {
            if (const auto blank = archiveTextDiffers(item->BlankNumber(), *goods)) {
                differs = *blank;
                if (!differs)
                    return false;
            }
        }
        const TInfoLine* line = item->Docs44()->Line1;
        if (const auto lineNumber = archiveTextDiffers(line->Number, *goods))
            differs = *lineNumber;
        if (!differs)
            differs = std::floor(line->DateFrom->GetAsDate()) != goods->GetDate(line->DateFrom->StoredFieldName());
        if (!differs)
            return false;
    }
    return true;
}
