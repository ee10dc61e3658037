/*
 * Keeps one goods line of a document in step with its record in archive table 2. On the way out,
 * SaveItemRecord puts the document into the saving state, has PrepareItemRecord find or append a
 * record, and then calls the virtual SaveItem, which writes the document's keys beside the item's
 * own values. On the way back, LoadFromRecord seeks the key and hands over to LoadItem. The
 * document is reached through the parent node by a cast; without one, state changes and moves of
 * the current item do nothing.
 */
#include "model/documents/ArcAddition.h"

#include "core/base/CommonErrors.h"
#include "core/base/DocKinds.h"
#include "core/data/EngineText.h"
#include "model/documents/ArcDocument.h"
#include "model/tree/AreaSelection.h"
#include "model/tree/RecordLock.h"
#include "model/tree/Value.h"
#include "platform/rtl/Questions.h"
#include "platform/xbase/Sx.h"
#include "platform/xbase/SxIndex.h"

using namespace Qt::Literals::StringLiterals;

// Item 7 of archive number 42 gives 000042007. The zero padding makes the text order of the keys
// the same as their number order.
QString ItemKey(int archNumber, int itemNumber) {
    return ArchKey(archNumber) + u"%1"_s.arg(itemNumber, 3, 10, QChar(u'0'));
}

TArcAddition::TArcAddition(TArcDocument* document, const QString& className)
    : TGraphParent(className + u"[i]"_s, 2, document) {
    const uint8_t before = document ? document->GetState() : dsIdle;
    // The document's ChildChanged reacts only in dsIdle, so a change reported while the status
    // value is being made cannot mark the document modified.
    if (document)
        document->SetState(dsCreating);
    status_ = new TValue(u"tzFSTATUS"_s, this, {u"FSTATUS"_s});
    if (document)
        document->SetState(before);
}

TArcAddition::~TArcAddition() = default;

TArcDocument* TArcAddition::Document() const {
    return dynamic_cast<TArcDocument*>(Parent());
}

// The bound value wins over number_, so a change made directly in that value is seen here; number_
// serves only while no value is set.
int TArcAddition::Number() const {
    return numberValue_ ? numberValue_->GetAsInteger() : number_;
}

void TArcAddition::SetNumber(int number) {
    number_ = number;
    // An equal number is not written again, so renumbering an item that keeps its place leaves its
    // value alone.
    if (numberValue_ && numberValue_->GetAsInteger() != number)
        numberValue_->SetAsInteger(number);
}

void TArcAddition::Assign(TGraphParent* source) {
    if (auto* other = dynamic_cast<TArcAddition*>(source))
        status_->SetText(other->status_->GetText());
}

uint8_t TArcAddition::GetStatus() const {
    return StrToArchStatus(status_->GetText());
}

void TArcAddition::SetStatus(uint8_t flags) {
    status_->SetText(ArchStatusToStr(flags));
}

// Kind 0 is also a real kind, so a result of 0 alone does not prove that the item has no document.
int TArcAddition::GetDocKind() const {
    const TArcDocument* doc = Document();
    return doc ? doc->Kind() : 0;
}

int TArcAddition::DocModeCode() const {
    TArcDocument* doc = Document();
    return doc ? doc->ModeCode() : 0;
}

void TArcAddition::SetDocState(uint8_t state) {
    if (auto* doc = dynamic_cast<TArcDocSetOrOne*>(Parent()))
        doc->SetState(state);
}

uint8_t TArcAddition::GetDocState() const {
    const auto* doc = dynamic_cast<const TArcDocSetOrOne*>(Parent());
    return doc ? doc->GetState() : 0;
}

void TArcAddition::BecomeCurrent(int position) {
    if (TArcDocument* doc = Document())
        doc->SetCurrentItem(position);
}

// --- the virtual operations -------------------------------------------------------------------------

void TArcAddition::SaveItem(const TWorkAreaSet& areas) {
    // Tables are numbered from 1 but the set is indexed from 0, so index 1 is table 2.
    const int16_t area = areas[1];
    TArcDocument* doc = Document();
    if (doc) {
        doc->ArchNumber()->SaveToArchive(area);
        // For some kinds the key and the archive number are one and the same object; the pointer
        // test keeps it from being written twice.
        if (doc->KeyValue() != doc->ArchNumber())
            doc->KeyValue()->SaveToArchive(area);
        doc->PlaceValue()->SaveToArchive(area);
    }
    if (numberValue_)
        numberValue_->SaveToArchive(area);
    status_->SaveToArchive(area);
    if (doc) {
        doc->DateValue()->SaveToArchive(area);
        doc->TimeValue()->SaveToArchive(area);
    }
}

void TArcAddition::LoadItem(const TWorkAreaSet& areas, int16_t descArea, int mode) {
    if (numberValue_)
        numberValue_->LoadFromArchive(areas[1], descArea, mode);
    status_->LoadFromArchive(areas[1], descArea, mode);
}

void TArcAddition::ClearItem() {
    status_->Clear();
    // IndexOfItem gives 0 for an item that is not in the document's list, and the number then
    // becomes 0.
    if (TArcDocument* doc = Document())
        SetNumber(doc->IndexOfItem(this));
    // The number is left out of this sweep because clearing it would undo the SetNumber just
    // above.
    for (TGraphParent* child : ChildrenExcept({status_, numberValue_}))
        child->Clear();
}

void TArcAddition::SetItemNumber(const TConvertRequest&, int position) {
    // Of the base conversions only this one sets the number; the others just move the document's
    // current item.
    SetNumber(position);
    BecomeCurrent(position);
}
void TArcAddition::ConvertItemFromKind7(const TConvertRequest&, int position) {
    BecomeCurrent(position);
}
void TArcAddition::ConvertItemFromKind21(const TConvertRequest&, int position) {
    BecomeCurrent(position);
}
void TArcAddition::ConvertItemReserved(const TConvertRequest&, int position) {
    BecomeCurrent(position);
}
void TArcAddition::ConvertItemFromKind63(const TConvertRequest&, int position) {
    BecomeCurrent(position);
}
void TArcAddition::ConvertItemFromKind70(const TConvertRequest&, int position) {
    BecomeCurrent(position);
}
void TArcAddition::ConvertItemFromKind56(const TConvertRequest&, int position) {
    BecomeCurrent(position);
}
void TArcAddition::ConvertItemFromKind49(const TConvertRequest&, int position) {
    BecomeCurrent(position);
}
void TArcAddition::ConvertItemFromKind182(const TConvertRequest&, int position) {
    BecomeCurrent(position);
}
void TArcAddition::ItemNotify() {}

void TArcAddition::ConvertItem(const TConvertRequest& request, int position) {
    // A missing source is turned into 255, which has no case, so it raises the same exception as
    // an unknown kind.
    switch (request.Source ? request.Source->Kind() : 255) {
        case 0:
            SetItemNumber(request, position);
            break;
        case 7:
            ConvertItemFromKind7(request, position);
            break;
        case 21:
        case 28:
            ConvertItemFromKind21(request, position);
            break;
        case 63:
            ConvertItemFromKind63(request, position);
            break;
        case 70:
            ConvertItemFromKind70(request, position);
            break;
        case 56:
            ConvertItemFromKind56(request, position);
            break;
        case 49:
            ConvertItemFromKind49(request, position);
            break;
        case 182:
            ConvertItemFromKind182(request, position);
            break;
        default:
            throw EInvalidConversion();
    }
}

// --- the record -------------------------------------------------------------------------------------

bool TArcAddition::SeekItemRecord(int16_t area, const QString& archNumber, const QString& itemNumber) {
    TAreaSelection selection(area);
    // Both texts go through numbers, so "42" and " 000042" lead to the same key; text that is not
    // a number counts as 0.
    const QString key =
        ArchKey(archNumber.trimmed().toInt()) + u"%1"_s.arg(itemNumber.trimmed().toInt(), 3, 10, QChar(u'0'));
    // The seek runs in whatever order the area has at the moment, so the caller must have one
    // active that is keyed by archive and item number.
    sx_Seek(ToEngineText(key));
    return sx_Found();
}

bool TArcAddition::SeekOwnRecord(int16_t area) {
    TArcDocument* doc = Document();
    return SeekItemRecord(area, doc ? doc->KeyValue()->GetText() : QString(), QString::number(Number()));
}

bool TArcAddition::LockRecord(uint32_t recNo) {
    return LockRecordWithRetry(recNo);
}

bool TArcAddition::PrepareItemRecord(int16_t area, bool reuse, bool bySeek) {
    TAreaSelection selection(area);
    bool counts = false;
    if (reuse) {
        // Without a seek the record the caller left the area on is reused, but only if it really
        // exists; at the end of the table a new one is appended instead.
        if (bySeek)
            counts = SeekOwnRecord(area);
        else
            counts = !sx_Eof() && sx_RecNo() <= sx_RecCount();
    }
    sx_Select(area);
    if (counts) {
        if (!LockRecord(sx_RecNo()))
            return false;
        // A reused record may be marked deleted; without the recall the item would be written into
        // a record that stays deleted.
        if (sx_Deleted())
            sx_Recall();
        return true;
    }
    sx_AppendBlank();
    return true;
}

void TArcAddition::SaveItemRecord(const TWorkAreaSet& areas, bool reuse, bool bySeek) {
    const int16_t area = areas[1];
    if (area == 0)
        return;
    const uint8_t state = GetDocState();
    SetDocState(dsSaving);
    TAreaSelection selection(area);
    // The guard puts the document's state back even when the lock is refused or a write raises.
    struct Restore {
        TArcAddition* item;
        uint8_t state;
        ~Restore() { item->SetDocState(state); }
    } restore{this, state};
    if (!PrepareItemRecord(area, reuse, bySeek))
        throw ELockFailed();
    SaveItem(areas);
    // Committed here, not on the way out: a record that cannot be written is an error the caller hears.
    sx_Select(area);
    sx_Commit();
}

bool TArcAddition::LoadFromRecord(const TWorkAreaSet& areas, int16_t descArea, int archNumber, int itemNumber,
                                  int mode) {
    TAreaSelection selection;
    bool found = false;
    if (areas[1] != 0)
        found = SeekItemRecord(areas[1], QString::number(archNumber), QString::number(itemNumber));
    if (found) {
        LoadItem(areas, descArea, mode);
        // Only a record that was found clears the flag; an item filled with defaults keeps the
        // flag it had.
        Untouched = false;
    } else {
        LoadItem(TWorkAreaSet{}, descArea, mode);
    }
    // LoadItem has just overwritten the number value, so the number asked for is set after it.
    SetNumber(itemNumber);
    return found;
}

QString TArcAddition::GoodsDescription() {
    const QString field = GoodsDescFieldName(uint8_t(GetDocKind()));
    if (field.isEmpty())
        return {};
    auto* value = dynamic_cast<TValue*>(FindValue(field, 3));
    return value ? value->GetText() : QString();
}
