/*
 * Loads and saves memo lines kept as rows of a back-sheet table. Both directions go through
 * backSheetRow, which builds the index key from the document number, goods item, box and letter,
 * narrows the table to that key and looks for the row with the value's field name. Loading then
 * reads the row's memo, while saving locks, revives or appends the row and writes it. The area's
 * order, scope and deleted-records setting are changed on the way and put back by RowWalkState.
 */
#include "model/documents/BackMemValue.h"

#include "core/base/CommonErrors.h"
#include "core/data/EngineText.h"
#include "model/documents/ArcAddition.h"
#include "model/documents/ArcDocument.h"
#include "model/tree/ArchiveField.h"
#include "model/tree/AreaSelection.h"
#include "model/tree/RecordLock.h"
#include "platform/xbase/Environment.h"
#include "platform/xbase/Sx.h"
#include "platform/xbase/SxIndex.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// Works on whichever area is selected, so the caller has to select its own first.
void putField(const QString& name, const QString& text) {
    const std::string field = ToEngineText(name);
    if (sx_FieldNum(field) <= 0)
        return;
    WriteArchiveField(int16_t(sx_WorkArea({})), name, text, false);
}

// Puts back the area's order, scope and the deleted-records setting when the walk ends.
class RowWalkState {
  public:
    explicit RowWalkState(int area)
        : selection_(area),
          hide_(xbase::environment().hideDeleted),
          order_(sx_IndexOrd()),
          top_(sx_GetScope(xbase::kScopeTop)),
          bottom_(sx_GetScope(xbase::kScopeBottom)) {}
    ~RowWalkState() {
        // The order comes back before the scope, because the saved bounds are keys of that order.
        sx_SetOrder(order_);
        if (!top_.empty() || !bottom_.empty())
            sx_SetScope(top_, bottom_);
        sx_SetDeleted(hide_);
    }
    RowWalkState(const RowWalkState&) = delete;
    RowWalkState& operator=(const RowWalkState&) = delete;

  private:
    // Declared first, so that the area is selected before the order and scope are read from it,
    // and is released only after the destructor's body has put them back.
    TAreaSelection selection_;
    bool hide_;
    int order_;
    std::string top_;
    std::string bottom_;
};

}  // namespace

void WriteBackRowKeys(int16_t workArea, const QString& boxNo, const QString& letter,
                      const TArcDocument& document, int itemNumber) {
    TAreaSelection selection(workArea);
    if (TValue* arch = document.ArchNumber())
        putField(arch->StoredFieldName(), arch->GetText());
    // One value may serve as both archive number and key; it is then written once.
    if (TValue* key = document.KeyValue(); key && key != document.ArchNumber())
        putField(key->StoredFieldName(), key->GetText());
    if (TValue* place = document.PlaceValue())
        putField(u"FMESTO"_s, place->GetText());
    putField(u"FNZ"_s, u"0"_s);
    putField(u"PR_GR"_s, boxNo);
    putField(u"D_GR"_s, letter);
    putField(u"N_TOV"_s, QString::number(itemNumber));
    if (TValue* date = document.DateValue())
        putField(u"FDATEOP"_s, date->GetText());
    if (TValue* time = document.TimeValue())
        putField(u"FTIMEOP"_s, time->GetText());
}

TBackMemValue::TBackMemValue(const QString& name, const QString& addonTitle, int archiveIndex,
                             TGraphParent* parent, const QString& boxNo, const QString& letter,
                             const QStringList& storedFieldNames)
    : TMemValue(name, archiveIndex, parent, storedFieldNames),
      BoxNo(boxNo.left(2)),
      BoxLetter(letter.left(1)),
      AddonTitle(addonTitle) {}

void TBackMemValue::LoadValue(int16_t workArea, int16_t descWorkArea, int mode, const QString& defaultText) {
    if (workArea != 0)
        backSheetRow(workArea, false, defaultText);
    // The base class gets 0 for the work area, so it is handed only the description table; the
    // lines come from backSheetRow.
    if (descWorkArea != 0)
        TMemValue::LoadValue(0, descWorkArea, mode, defaultText);
}

void TBackMemValue::SaveToArchive(int16_t workArea) {
    backSheetRow(workArea, true, QString());
}

// When loading, a missing row gives the default text, while a row found without a memo leaves the
// lines empty. Without a work area or a document nothing is touched, not even the lines.
void TBackMemValue::backSheetRow(int16_t workArea, bool saving, const QString& defaultText) {
    auto* document = dynamic_cast<TArcDocument*>(GetDocument());
    if (workArea == 0 || !document)
        return;
    auto* item = dynamic_cast<TArcAddition*>(GetAddition());
    const int itemNumber = item ? item->Number() : 0;
    const QString archNumber =
        document->ArchNumber() ? document->ArchNumber()->GetText().trimmed() : QString();

    const RowWalkState walk(workArea);
    // Deleted rows must be visible when saving, so that one with the same key and name can be used
    // again instead of adding another.
    if (saving)
        sx_SetDeleted(false);
    else
        Lines().clear();
    // The number is padded to 6 digits and the item to 3: number "123", item 2, box "44" and
    // letter "A" give "00012300244A". A document-level memo has item "000".
    const QString key =
        archNumber.rightJustified(6, u'0') + u"%1"_s.arg(itemNumber, 3, 10, QChar(u'0')) + BoxNo + BoxLetter;
    const std::string keyBytes = ToEngineText(key);
    sx_SetOrder(sx_TagArea("OBTYPE"));
    // Equal bounds limit the walk to the rows of this one key; several memos may share it, so the
    // loop tells them apart by FIELD_NAME.
    sx_SetScope(keyBytes, keyBytes);
    sx_GoTop();
    // The stripped name is both searched for and written to FIELD_NAME below, so a saved row is
    // found again.
    const QString field = StripFieldDigits(StoredFieldName());
    bool found = false;
    for (; !sx_Eof(); sx_Skip(1))
        if (FromEngineText(sx_GetTrimString("FIELD_NAME")).trimmed().compare(field, Qt::CaseInsensitive) ==
            0) {
            found = true;
            break;
        }

    if (!saving) {
        if (!found) {
            Lines() = SplitTextLines(defaultText);
        } else if (char* buffer = sx_GetMemo("FIELD_DATA", 0)) {
            Lines() = SplitTextLines(FromEngineText(buffer));
            sx_MemDealloc(buffer);
        }
        return;
    }

    if (found) {
        if (!LockRecordWithRetry(sx_RecNo()))
            throw ELockFailed();
        // A revived row is blanked whole, so that nothing of its former content shows through, and
        // then needs its keys again. A live row keeps the keys it was found by.
        if (sx_Deleted()) {
            sx_Recall();
            const std::string blank(sx_GetRecord().size(), ' ');
            sx_PutRecord(blank);
            WriteBackRowKeys(workArea, BoxNo, BoxLetter, *document, itemNumber);
        }
    } else {
        sx_AppendBlank();
        WriteBackRowKeys(workArea, BoxNo, BoxLetter, *document, itemNumber);
    }
    putField(u"FIELD_LAST"_s, u"T"_s);
    putField(u"FIELD_NAME"_s, field);
    // The bytes need a named string, since the view passed on does not own them.
    const std::string data = ToEngineText(GetText());
    sx_Replace("FIELD_DATA", xbase::kReplaceMemo, std::string_view(data));
    putField(u"ADDON_TIT"_s, AddonTitle);
    // The row is committed before its lock is released, so that the next holder of the lock finds
    // it written.
    sx_Commit();
    sx_Unlock(sx_RecNo());
}
