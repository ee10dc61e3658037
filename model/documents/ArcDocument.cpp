/*
 * Holds a whole document in memory and moves it between the archive tables, the working tables and
 * a bound form. LoadDocument reads the keys and can refill the working copy, LoadHeaderAndItems
 * fills the header nodes and rebuilds the goods items, and SaveDocument writes both back under
 * record locks. The shared state_ ties this together: outside dsIdle a changed child does not mark
 * the document modified, so long operations set the state and restore it on leaving. Item
 * positions count from 1. A document set owns its documents and makes them as they are selected.
 */
#include "model/documents/ArcDocument.h"

#include "core/base/CommonErrors.h"
#include "core/base/DocKinds.h"
#include "core/base/LongProcess.h"
#include "core/base/ProgramPaths.h"
#include "core/data/AdminModule.h"
#include "core/data/Catalogues.h"
#include "core/data/EngineText.h"
#include "core/data/Souz.h"
#include "core/settings/SetGroupsDecl.h"
#include "core/settings/Settings.h"
#include "model/documents/ArcAddition.h"
#include "model/documents/DocumentFactory.h"
#include "model/documents/RateDate.h"
#include "model/tree/ArchiveField.h"
#include "model/tree/AreaSelection.h"
#include "model/tree/Binding.h"
#include "model/tree/DocShowFormLink.h"
#include "model/tree/GraphTable.h"
#include "model/tree/RecordLock.h"
#include "model/tree/Value.h"
#include "platform/rtl/Questions.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Field.h"
#include "platform/widgets/DrawGrid.h"
#include "platform/win/StoredPath.h"
#include "platform/xbase/DeletedScope.h"
#include "platform/xbase/Environment.h"
#include "platform/xbase/Sx.h"
#include "platform/xbase/SxExpr.h"
#include "platform/xbase/SxIndex.h"

#include <QComboBox>
#include <QDateTime>
#include <QFile>
#include <QWidget>

#include <algorithm>
#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace {

// The date and time of the header take the stamp of a change without telling anyone.
class TStampValue : public TValue {
  public:
    using TValue::TValue;
    void Put(const QString& text) { PutText(text); }
};

// The stamp texts of the current second. Every change of a value stamps its document, and the local
// time costs a look at the time-zone file each time it is asked for; within one second of the clock the
// texts cannot differ, so they are made again only when the second changes.
struct TNowTexts {
    // The current time never gives -1, so the first call in a thread always fills the texts.
    qint64 second = -1;
    QString date;
    QString time;
};

const TNowTexts& nowTexts() {
    // Each thread has its own texts and needs no lock, but a later call may change what an earlier
    // returned reference shows.
    thread_local TNowTexts texts;
    const qint64 second = QDateTime::currentSecsSinceEpoch();
    // The test is for a different second, not a later one, so the texts are also renewed when the
    // clock is set back.
    if (second != texts.second) {
        const rtl::DateTime now = rtl::now();
        texts.date = rtl::formatDateTime(u"dd.mm.yyyy"_s, now);
        texts.time = rtl::formatDateTime(u"hh:nn:ss"_s, now);
        texts.second = second;
    }
    return texts;
}

QString nowDateText() {
    return nowTexts().date;
}

QString nowTimeText() {
    return nowTexts().time;
}

bool isBlankText(const QString& text) {
    return text.trimmed().isEmpty() || text == kEmptyDateText;
}

// Kinds whose goods live elsewhere: the save writes no table-2 records for them.
bool writesNoItems(uint8_t kind) {
    return kind == 112 || kind == 168 || kind == 175 || kind == 210;
}

// An area ordered by a tag and limited to a key range while a walk lasts.
class ScopedRange {
  public:
    ScopedRange(int16_t area, const QString& tag, const QString& low, const QString& high) : area_(area) {
        sx_Select(area);
        // The order is noted before anything changes, so both the failure path and the destructor
        // can bring it back.
        previousOrder_ = sx_IndexOrd();
        // An empty or unknown tag leaves the area's present order in place, and the scope is then
        // tried on that order.
        if (!tag.isEmpty() && sx_TagArea(ToEngineText(tag)) > 0)
            sx_SetOrder(sx_TagArea(ToEngineText(tag)));
        if (!sx_SetScope(ToEngineText(low), ToEngineText(high))) {
            // A constructor that raises never reaches its destructor, so the order has to be
            // restored by hand here.
            sx_SetOrder(previousOrder_);
            throw rtl::Exception(u"Нет индекса "_s + tag + u" для отбора записей документа"_s);
        }
        sx_GoTop();
    }
    ~ScopedRange() {
        // The walk may have left another area selected, so the own one is selected again before
        // its scope is lifted.
        sx_Select(area_);
        sx_SetScope({}, {});
        sx_SetOrder(previousOrder_);
    }
    // A copy would lift the scope in its own destructor while the original is still walking the
    // range.
    ScopedRange(const ScopedRange&) = delete;
    ScopedRange& operator=(const ScopedRange&) = delete;

    // The record numbers of the range, in its order.
    std::vector<uint32_t> Records() const {
        std::vector<uint32_t> records;
        sx_Select(area_);
        for (sx_GoTop(); !sx_Eof() && sx_RecNo() <= sx_RecCount(); sx_Skip(1))
            records.push_back(sx_RecNo());
        return records;
    }

  private:
    int16_t area_;
    int previousOrder_ = 0;
};

// A record lock the user gave up on after table 1 was written.
class PartialSave {};

}  // namespace

// Number 42 gives 000042. SaveDocument reads the first six characters of a key as the archive
// number, and LoadHeaderAndItems reads the three after them as the item number, so both rely on
// this width.
QString ArchKey(int archNumber) {
    return u"%1"_s.arg(archNumber, 6, 10, QChar(u'0'));
}

// --- TArcDocSetOrOne ---------------------------------------------------------------------------------

TArcDocSetOrOne::TArcDocSetOrOne(uint8_t kind, const QString& className)
    : TGraphParent(className, 1, nullptr) {
    const uint8_t before = state_;
    state_ = dsCreating;
    kind_ = kind;
    state_ = before;
}

// --- TArcDocument: creation and destruction ----------------------------------------------------------

TArcDocument::TArcDocument(uint8_t kind, const QString& className) : TArcDocSetOrOne(kind, className) {
    // The document stays in dsCreating until the end of the constructor, so the values made below
    // cannot mark it modified.
    state_ = dsCreating;
    module_ = std::make_unique<TArchivModule>();
    module_->SetExclusive(true);
    // The working tables may be made after the document; one still missing when they are opened is
    // told to the user then, not left out now.
    module_->WarnMissing = false;
    module_->SetArchive(WorkDir, kind, anWorking);

    kodArc_ = new TValue(u"tzFKOD_ARC"_s, this, {u"FKOD_ARC"_s});
    status_ = new TValue(u"tzFSTATUS"_s, this, {u"FSTATUS"_s});
    mesto_ = new TValue(u"tzFMESTO"_s, this, {u"FMESTO"_s});
    kodOkp_ = new TValue(u"tzFKOD_OKP"_s, this, {u"FKOD_OKP"_s});
    slkt_ = new TValue(u"tzFSLKT"_s, this, {u"FSLKT"_s});
    const QString keyField = DocKeyFieldName(kind);
    // Kinds whose key field is FKOD_ARC, or which have none, use one value in both roles. Code
    // that handles the key and the archive number in turn must compare the pointers first.
    if (!keyField.isEmpty() && keyField.compare(u"FKOD_ARC"_s, Qt::CaseInsensitive) != 0)
        keyValue_ = new TValue(u"tz"_s + keyField, this, {keyField});
    else
        keyValue_ = kodArc_;
    nd_ = new TValue(u"tzFND"_s, this, {u"FND"_s});
    dateOp_ = new TStampValue(u"tzDateOp"_s, this, {u"FDATEOP"_s});
    timeOp_ = new TStampValue(u"tzTimeOp"_s, this, {u"FTIMEOP"_s});

    SetModified(false);
    // Only the field name is kept here; the value itself is made by CreateRateDateValue or picked
    // up among the header values in LoadDocument.
    rateDateField_ = DocRateDateFieldName(kind);
    state_ = dsIdle;
}

TArcDocument::~TArcDocument() {
    // The member is emptied before the call, so a call back into the document finds no bound
    // report.
    if (TCheckReportBinding* report = std::exchange(boundReport_, nullptr))
        report->BindDocument(nullptr);
    while (!items_.empty()) {
        // The item leaves the list before it is deleted, so whatever runs in its destructor or in
        // the message processing below meets only living items.
        TArcAddition* item = items_.back();
        items_.pop_back();
        delete item;
        vcl::processMessages();
    }
    ClearDeletedItems();
    // The module is a member and still exists while this body runs, so an autosaved header can get
    // its date and time at the last moment.
    if (dateStampPending_)
        stampModuleHeader();
}

void TArcDocument::CreateRateDateValue() {
    if (!rateDate_ && !rateDateField_.isEmpty())
        rateDate_ = new TValue(u"tz"_s + rateDateField_, this, {rateDateField_});
}

// The date and time of an autosave go into the module's header record, which the autosave left blank.
void TArcDocument::stampModuleHeader() {
    TLTable* table = module_ ? module_->Table(1) : nullptr;
    if (!table)
        return;
    const bool wasOpen = table->GetActive();
    // A table that cannot be opened leaves dateStampPending_ set, so a later call can try again.
    if (!wasOpen && table->OpenWithRetry() != orDone)
        return;
    auto* date = static_cast<TStampValue*>(dateOp_);
    auto* time = static_cast<TStampValue*>(timeOp_);
    // When either text is blank both are replaced, so the date and the time belong to the same
    // stamp.
    if (isBlankText(date->GetText()) || isBlankText(time->GetText())) {
        date->Put(nowDateText());
        time->Put(nowTimeText());
    }
    if (!table->Eof()) {
        WriteArchiveField(table->WorkArea(), date->StoredFieldName(), date->GetText(), false);
        WriteArchiveField(table->WorkArea(), time->StoredFieldName(), time->GetText(), false);
        table->Commit();
    }
    dateStampPending_ = false;
    // The table is closed only if it was opened here; one that was already open stays with its
    // user.
    if (!wasOpen)
        table->Close();
}

// --- state, items, header ----------------------------------------------------------------------------

void StampDateTime(TArcDocument& document) {
    // The casts hold because the constructor makes both values as TStampValue.
    static_cast<TStampValue*>(document.DateValue())->Put(nowDateText());
    static_cast<TStampValue*>(document.TimeValue())->Put(nowTimeText());
}

void TArcDocument::SetModified(bool on) {
    modified_ = on;
    // The stamp is renewed only in dsIdle; while loading, saving or converting, the flag changes
    // but the date and time stay as they are.
    if (on && state_ == dsIdle) {
        StampDateTime(*this);
        untouched_ = false;
    }
}

void TArcDocument::SetUntouched(bool on) {
    untouched_ = on;
    // Switching the mark off touches the document alone; the items keep their own flags until
    // something in them changes.
    if (on)
        for (TArcAddition* item : items_)
            item->Untouched = true;
}

uint8_t TArcDocument::GetStatus() const {
    return StrToArchStatus(status_->GetText());
}

void TArcDocument::SetStatus(uint8_t flags) {
    // The value gets its former Locked flag back after the write, so a status that was locked
    // before stays locked.
    const bool was = status_->Locked;
    status_->Locked = true;
    status_->SetText(ArchStatusToStr(flags));
    status_->Locked = was;
}

int TArcDocument::ReadTypeCode(int16_t area) {
    // Without a table the type code comes from the value in memory; a table that lacks the field
    // gives 0.
    if (area == 0)
        return slkt_->GetAsInteger();
    TAreaSelection selection(area);
    return sx_FieldNum("FSLKT") > 0 ? sx_GetInteger("FSLKT") : 0;
}

TArcAddition* TArcDocument::Item(int n) const {
    // Kinds 42 and 84 answer null whatever the list holds, so callers must test the result even
    // for a position within the count.
    if (kind_ == 42 || kind_ == 84 || n <= 0 || n > ItemCount())
        return nullptr;
    return items_[size_t(n - 1)];
}

int TArcDocument::IndexOfItem(const TArcAddition* item) const {
    const auto it = std::find(items_.begin(), items_.end(), item);
    // The result counts from 1, and 0 means the item is not in the list; Item answers 0 with null.
    return it == items_.end() ? 0 : int(it - items_.begin()) + 1;
}

std::vector<TValue*> TArcDocument::HeaderValues() const {
    // The rate date may be null and the key may be the same object as the archive number, so a
    // walk over this list must test for null and can meet one value twice.
    return {kodArc_, mesto_, status_, kodOkp_, slkt_, keyValue_, nd_, rateDate_, dateOp_, timeOp_};
}

TArrGraphParent TArcDocument::HeaderNodes() const {
    TArrGraphParent nodes;
    for (TGraphParent* child : ChildrenExcept({}))
        if (!dynamic_cast<TArcAddition*>(child))
            nodes.push_back(child);
    return nodes;
}

int16_t TArcDocument::AreaOf(const TGraphParent* node, const TWorkAreaSet& areas) {
    const int slot = node->GetArchiveIndex();
    // A node with archive index 3 gets areas[2]; an index outside 1 to 7 gets 0, which stands for
    // no table.
    return slot >= 1 && slot <= 7 ? areas[size_t(slot - 1)] : int16_t(0);
}

void TArcDocument::ChildChanged(TGraphParent* changed) {
    if (state_ != dsIdle)
        return;
    SetModified(true);
    // The walk begins at the changed node itself, so it finds the goods item whether the item
    // changed or something nested deep below it.
    for (TGraphParent* n = changed; n && n != this; n = n->Parent())
        if (auto* item = dynamic_cast<TArcAddition*>(n))
            item->Untouched = false;
}

void TArcDocument::BindControls(QObject* form) {
    if (!form)
        return;
    const uint8_t before = state_;
    state_ = dsBinding;
    boundForm_ = form;
    bound_.clear();
    {
        const TBindingPass pass(form);
        for (TGraphParent* node : HeaderNodes())
            node->BindControls(form);
    }
    if (auto* window = dynamic_cast<TDocItemHolder*>(form))
        window->FillGoodsCombo();
    state_ = before;
}

void TArcDocument::BindCurrentItem(QObject* form) {
    const uint8_t before = state_;
    state_ = dsBinding;
    if (form) {
        // The combo counts from 0, so position 1 becomes index 0, and position 0 becomes -1, which
        // clears the selection.
        if (auto* combo = form->findChild<QComboBox*>(u"dbe"_s + GoodsNumberFieldName(kind_)))
            combo->setCurrentIndex(currentItem_ - 1);
        TArcAddition* item = CurrentItem();
        if (item) {
            const TBindingPass pass(form);
            item->BindControls(form);
        }
        // The form is told even when there is no item, so it does not go on holding the one it
        // showed before.
        if (auto* window = dynamic_cast<TDocItemHolder*>(form))
            window->SetCurrentGoodsItem(item);
    }
    state_ = before;
}

TGraphMain* TArcDocument::FindValue(const QString& key, int kind) {
    const TArcAddition* current = CurrentItem();
    for (TGraphParent* child : ChildrenExcept({})) {
        // Items of one document carry the same field names, so only the current item is searched
        // and the others are passed over.
        if (auto* item = dynamic_cast<TArcAddition*>(child); item && item != current)
            continue;
        if (TGraphMain* found = child->FindValue(key, kind))
            return found;
    }
    return nullptr;
}

void TArcDocument::RegisterBound(QObject* object) {
    if (std::find(bound_.begin(), bound_.end(), object) == bound_.end())
        bound_.push_back(object);
}

TGraphMain* TArcDocument::FindHeaderValue(const QString& key, int keyKind) {
    for (TValue* value : HeaderValues())
        if (value)
            if (TGraphMain* found = value->FindValue(key, keyKind))
                return found;
    return nullptr;
}

void TArcDocument::SetStateByName(const QString& name, uint8_t state) {
    TValue* handled = nullptr;
    // The control is bound again only when the state really changes and a form is there to show
    // it.
    const auto apply = [this](TValue* value, uint8_t newState) {
        if (value->GetState() == newState)
            return;
        value->SetState(newState);
        if (boundForm_)
            value->BindControls(boundForm_);
    };
    if (TArcAddition* current = CurrentItem()) {
        if (auto* value = dynamic_cast<TValue*>(current->FindValue(name, 3))) {
            handled = value;
            for (TArcAddition* item : items_)
                if (auto* v = dynamic_cast<TValue*>(item->FindValue(name, 3))) {
                    // The state goes to the same field in every item, but only the current item's
                    // value is on the form, so only that one is bound again.
                    if (v == value)
                        apply(v, state);
                    else
                        v->SetState(state);
                }
        }
    }
    // The comparison with handled keeps a value already dealt with through the current item from
    // being treated a second time.
    if (auto* value = dynamic_cast<TValue*>(FindHeaderValue(name, 3)); value && value != handled)
        apply(value, state);
}

// --- virtual operations with base behaviour ---------------------------------------------------------

TGraphParent* TArcDocument::ApplyCorrection(int, const QString&, const QString&, int, const QString&) {
    // CorrectField catches this exception and tells the user to correct the data by hand, so a
    // document without its own override ends there.
    throw TCorrectDocumErr(QString());
}
TGraphParent* TArcDocument::OwnFirm() {
    return nullptr;
}
TFirmLabel* TArcDocument::GetAccountFirm() {
    return nullptr;
}
TGraphParent* TArcDocument::PartnerFirm() {
    return nullptr;
}
TValue* TArcDocument::DocNumberValue() {
    return nullptr;
}
int TArcDocument::ModeCode() {
    return slkt_->GetAsInteger();
}
TValue* TArcDocument::RegistrationValue() {
    return nullptr;
}
TArcAddition* TArcDocument::CreateItem() {
    // Callers take null as "no goods items here": loading stops its loop and InsertItem returns
    // without a change.
    return nullptr;
}
bool TArcDocument::LoadNewItem(TArcAddition*, const TWorkAreaSet&, int16_t, int) {
    return false;
}
void TArcDocument::SetDocNumber(const QString&) {}
void TArcDocument::SetCurrentItem(int index) {
    currentItem_ = index;
}
int TArcDocument::TypeCodeOf(int16_t area) {
    return ReadTypeCode(area);
}
// The base refuses every source kind; a derived document overrides the conversions it supports,
// and the rest end in this exception.
void TArcDocument::ConvertFromKind0(const TConvertRequest&) {
    throw EInvalidConversion();
}
void TArcDocument::ConvertFromKind7(const TConvertRequest&) {
    throw EInvalidConversion();
}
void TArcDocument::ConvertFromKind21(const TConvertRequest&) {
    throw EInvalidConversion();
}
void TArcDocument::ConvertReserved(const TConvertRequest&) {
    throw EInvalidConversion();
}
void TArcDocument::ConvertFromKind63(const TConvertRequest&) {
    throw EInvalidConversion();
}
void TArcDocument::ConvertFromKind56(const TConvertRequest&) {
    throw EInvalidConversion();
}
void TArcDocument::ConvertFromKind49(const TConvertRequest&) {
    throw EInvalidConversion();
}
void TArcDocument::ConvertFromKind182(const TConvertRequest&) {
    throw EInvalidConversion();
}
void TArcDocument::AfterConvert(const TConvertRequest&) {}
bool TArcDocument::DiffersFromArchive() {
    return false;
}
void TArcDocument::NotifyItems() {
    // The walk goes over a copy, so it stays valid when a notice adds or removes items in the
    // list.
    for (TArcAddition* item : std::vector<TArcAddition*>(items_))
        item->ItemNotify();
}
QString TArcDocument::LookupText(const QString&) {
    return {};
}
bool TArcDocument::ValueCalcAllowed() {
    return true;
}
void TArcDocument::RefreshReferences() {}

rtl::DateTime TArcDocument::RateDate() {
    // The leading colons call the free function; without them the name would mean this method, and
    // it would call itself.
    return rateDate_ ? rateDate_->GetAsDate() : ::RateDate();
}

QString TArcDocument::ErrorFieldName(const QString&, const QString&) {
    return QString();
}

void TArcDocument::TakeRegNumber(const QString&) {}

void TArcDocument::DropExtraItems() {
    while (items_.size() > 1) {
        TArcAddition* item = items_.back();
        items_.pop_back();
        delete item;
    }
    // When the current item was among those dropped, the position falls back to the last one left.
    if (currentItem_ > ItemCount())
        currentItem_ = ItemCount();
}

void TArcDocument::RestoreCurrentItem() {
    if (rememberedItem_ > 0)
        SetCurrentItem(rememberedItem_);
}

void TArcDocument::ClearDeletedItems() {
    while (!deletedItems_.empty()) {
        delete deletedItems_.back();
        deletedItems_.pop_back();
    }
}

// --- loading ----------------------------------------------------------------------------------------

int TArcDocument::LoadDocument(TArchivModule* module, int16_t descArea, bool prepareCopy) {
    const TWorkAreaSet areas = module ? module->GetWorkAreas() : TWorkAreaSet{};
    TAreaSelection selection;
    const uint8_t before = state_;
    state_ = dsLoading;
    currArchiv_ = areas;
    struct Restore {
        TArcDocument* doc;
        uint8_t state;
        ~Restore() { doc->state_ = state; }
    } restore{this, before};

    // The type code is read first because each load below takes it as the mode.
    const int mode = ReadTypeCode(areas[0]);
    keyValue_->LoadFromArchive(areas[0], descArea, mode);
    if (kodArc_ != keyValue_)
        kodArc_->LoadFromArchive(areas[0], descArea, mode);

    if (prepareCopy && module) {
        TSouz catalogue;
        catalogue.SetNormalName(DbfDir + u"INDEXES.DBF"_s);
        catalogue.NeedTranslate = true;
        catalogue.setExclusive(false);
        catalogue.setReadOnly(true);
        // The working copy needs the index catalogue to rebuild its tags, so when the catalogue
        // does not open the copy is left out and the load goes on.
        if (catalogue.OpenWithRetry() == orDone) {
            catalogue.setActiveOrder(catalogue.tagOrder(u"DBNAME"_s));
            // Emptying needs no orders: the copies bring their tags from the catalogue.
            if (module_->ZapAll())
                CopyBackSideToWorking(*module, catalogue);
            catalogue.close();
        }
        module_->CloseAll();
    }

    if (!rateDate_ && !rateDateField_.isEmpty())
        rateDate_ = dynamic_cast<TValue*>(FindHeaderValue(rateDateField_, 3));
    descCount_ = 0;
    if (descArea != 0) {
        sx_Select(descArea);
        descCount_ = int(sx_Count());
    }
    // Without a header table the keys have been loaded from area 0, and the document's untouched
    // mark stays as it was.
    if (areas[0] == 0)
        return 0;

    sx_Select(areas[0]);
    headerRecNo_ = int(sx_RecNo());
    const int fields1 = sx_FieldCount();
    int goodsFields = 0;
    if (areas[1] != 0) {
        sx_Select(areas[1]);
        // The progress range counts fields: with 60 header fields and 10 goods records of 40
        // fields the maximum is 60 + 10 * 40 = 460.
        goodsFields = int(sx_RecCount()) * sx_FieldCount();
    }
    LongProcess().StartStepped(u"Ждите..."_s, u"Загрузка документа в память"_s, 0);
    LongProcess().SetMaxValue(fields1 + goodsFields);
    untouched_ = false;
    return headerRecNo_;
}

void TArcDocument::LoadHeader(const TWorkAreaSet& areas, int16_t descArea, int mode) {
    const uint8_t before = state_;
    state_ = dsLoading;
    dateOp_->LoadFromArchive(areas[0], descArea, mode);
    timeOp_->LoadFromArchive(areas[0], descArea, mode);
    if (isBlankText(dateOp_->GetText()) || isBlankText(timeOp_->GetText())) {
        static_cast<TStampValue*>(dateOp_)->Put(nowDateText());
        static_cast<TStampValue*>(timeOp_)->Put(nowTimeText());
    }
    status_->LoadFromArchive(areas[0], descArea, mode);
    state_ = before;
}

void TArcDocument::LoadHeaderAndItems(const TWorkAreaSet& areas, int16_t descArea, int mode) {
    TAreaSelection selection;
    const uint8_t before = state_;
    state_ = dsLoading;
    struct Restore {
        TArcDocument* doc;
        uint8_t state;
        ~Restore() {
            doc->state_ = state;
            LongProcess().SetVisible(false);
        }
    } restore{this, before};

    for (TGraphParent* node : HeaderNodes()) {
        // These three are left to LoadHeader below, which also replaces a blank date or time with
        // the present one.
        if (node == dateOp_ || node == timeOp_ || node == status_)
            continue;
        if (dynamic_cast<TGraphTable*>(node))
            node->Clear();
        node->LoadFromArchive(AreaOf(node, areas), descArea, mode);
    }
    LoadHeader(areas, descArea, mode);

    while (!items_.empty()) {
        delete items_.back();
        items_.pop_back();
    }
    currentItem_ = 0;
    // On this way out the document has no goods items and its current position is 0.
    if (areas[1] == 0 || writesNoItems(kind_) || GoodsPerSheet(kind_) == 0)
        return;
    const int number = keyValue_->GetAsInteger();
    std::vector<int> numbers;
    {
        const ScopedRange range(areas[1], u"NOM_P"_s, ArchKey(number), ArchKey(number));
        sx_Select(areas[1]);
        for (sx_GoTop(); !sx_Eof() && sx_RecNo() <= sx_RecCount(); sx_Skip(1))
            if (!sx_Deleted())
                numbers.push_back(FromEngineText(sx_KeyData()).mid(6, 3).toInt());
    }
    for (int n : numbers) {
        TArcAddition* item = CreateItem();
        if (!item)
            break;
        // The item joins the list before it is loaded, so IndexOfItem can already find it during
        // the load.
        items_.push_back(item);
        item->LoadFromRecord(areas, descArea, number, n, mode);
    }
    currentItem_ = items_.empty() ? 0 : 1;
}

// --- saving -----------------------------------------------------------------------------------------

bool TArcDocument::LockArchiveRecord(uint32_t recNo) {
    return LockRecordWithRetry(recNo);
}

// Returns the record number of the header, or -1 when the save failed. saveComplete_ tells the
// failures apart: it turns false only when writing had begun and a record then stayed locked by
// someone else.
int TArcDocument::SaveDocument(const TWorkAreaSet& areas, int archNumber) {
    TAreaSelection selection;
    // Deleted records must be in view during the save, because the reuse of records and the
    // sx_Deleted tests below count on meeting them.
    const DeletedVisible deletedVisible;
    const int savedItem = currentItem_;
    const uint8_t savedState = state_;
    TBoolean* saveInDict = Settings() && Settings()->SetGlobal ? Settings()->SetGlobal->SaveInDict : nullptr;
    const bool savedInDict = saveInDict && saveInDict->Value;
    currArchiv_ = areas;
    // An autosave must not write into the dictionary, so the setting is off for this save and the
    // guard below puts the user's choice back.
    if (AutoSaveMode == 1 && saveInDict)
        saveInDict->Value = false;
    state_ = dsSaving;
    saveComplete_ = true;
    struct Restore {
        TArcDocument* doc;
        int item;
        uint8_t state;
        TBoolean* inDict;
        bool inDictValue;
        ~Restore() {
            doc->SetCurrentItem(item);
            if (inDict)
                inDict->Value = inDictValue;
            doc->state_ = state;
        }
    } restore{this, savedItem, savedState, saveInDict, savedInDict};

    if (areas[0] == 0)
        return -1;
    sx_Select(areas[0]);
    // A negative number asks for the next free one. The last key in the area's order is read:
    // 000041003 gives 41, so the new number is 42. An empty table or an unreadable key gives 1.
    if (archNumber < 0) {
        sx_GoBottom();
        bool ok = false;
        const int last = FromEngineText(sx_KeyData()).left(6).trimmed().toInt(&ok);
        archNumber = (ok ? last : 0) + 1;
    }
    const QString key = ArchKey(archNumber);
    // The key is set before any node is saved, because the header and each goods record take it
    // from this value.
    keyValue_->SetText(key);
    sx_Select(areas[0]);
    bool locked = true;
    // A known key means the existing header is overwritten, and its lock may be retried by the
    // user; a record just appended gets a single try.
    if (sx_Seek(ToEngineText(key))) {
        locked = LockArchiveRecord(sx_RecNo());
    } else {
        sx_AppendBlank();
        locked = sx_Rlock(sx_RecNo());
    }
    // Nothing is written without the header's lock; the document keeps its changes for another try.
    if (!locked)
        return -1;

    try {
        // The inner try turns a refused lock and an incompletely saved table into PartialSave, so
        // one handler outside does the committing, unlocking and warning for both.
        try {
            const int user = dmAdmin().CurrentUserNo();
            // The user number fills the place only while it is still 0, so a later save by someone
            // else does not replace it.
            if (user > 0 && mesto_->GetAsInteger() == 0)
                mesto_->SetAsInteger(user);
            for (TGraphParent* node : HeaderNodes())
                if (node != dateOp_ && node != timeOp_ && node != status_)
                    node->SaveToArchive(AreaOf(node, areas));
            SaveHeader(areas);
            // SaveHeader leaves the state at dsIdle. Without this line a change reported while the
            // goods are written would count as an edit and renew the stamp.
            state_ = dsSaving;

            int highest = 0;
            if (!writesNoItems(kind_) && areas[1] != 0) {
                const ScopedRange range(areas[1], u"NOM_P"_s, key, key);
                // The scope's records by number: items rewrite their keys, which may move a record.
                const std::vector<uint32_t> records = range.Records();
                for (size_t i = 0; i < items_.size(); ++i) {
                    highest = std::max(highest, items_[i]->Number());
                    sx_Select(areas[1]);
                    // Items take over the document's old records in turn. With three items and two
                    // records, the first two are rewritten and the third is appended; with one
                    // item and two records, the second record is deleted by the loop further down.
                    if (i < records.size()) {
                        sx_Go(records[i]);
                    } else {
                        // Stepping past the last record makes PrepareItemRecord see the end of the
                        // table and append, instead of overwriting a record of another document.
                        sx_GoBottom();
                        if (!sx_Eof())
                            sx_Skip(1);
                    }
                    // The record the area stands on is reused without a seek, since its old key
                    // may belong to another item number.
                    items_[i]->SaveItemRecord(areas, true, false);
                }
                for (size_t i = items_.size(); i < records.size(); ++i) {
                    sx_Select(areas[1]);
                    sx_Go(records[i]);
                    // A record that is already deleted needs neither a lock nor a second mark.
                    if (sx_Deleted())
                        continue;
                    if (!LockArchiveRecord(records[i]))
                        throw PartialSave();
                    sx_Delete();
                }
                sx_Select(areas[1]);
                // The commit comes before the unlock, so another user who gets the lock finds
                // finished records.
                sx_Commit();
                sx_Unlock(0);
            }
            // The first item answers for all of them which table holds the items' own rows.
            TArcAddition* first = items_.empty() ? nullptr : items_.front();
            const int rowsTable = first ? first->ItemRowsTable() : 0;
            if (rowsTable >= 1 && rowsTable <= 7 && areas[size_t(rowsTable - 1)] != 0) {
                const int16_t area = areas[size_t(rowsTable - 1)];
                sx_Select(area);
                const QString tag = QString::fromStdString(sx_TagName(sx_IndexOrd()));
                // With document 000042 and highest item 3 the range starts at 000042004 and runs
                // through the remaining keys that begin with 000042, so the rows of items that are
                // gone get deleted.
                const ScopedRange range(area, tag.isEmpty() ? u"NOM_P"_s : tag,
                                        key + u"%1"_s.arg(highest + 1, 3, 10, QChar(u'0')), key);
                for (uint32_t recNo : range.Records()) {
                    sx_Select(area);
                    sx_Go(recNo);
                    if (sx_Deleted())
                        continue;
                    if (!LockArchiveRecord(recNo))
                        throw PartialSave();
                    sx_Delete();
                }
                sx_Select(area);
                sx_Commit();
                sx_Unlock(0);
            }
        } catch (const ELockFailed&) {
            throw PartialSave();
        } catch (const ETableSaveIncomplete&) {
            throw PartialSave();
        }
    } catch (const PartialSave&) {
        // What was written so far is kept and committed, and modified_ is not cleared, so the
        // document can be saved again.
        saveComplete_ = false;
        for (int16_t area : areas)
            if (area != 0) {
                sx_Select(area);
                sx_Commit();
                sx_Unlock(0);
            }
        rtl::ask(rtl::DlgKind::Warning, QString(),
                 u"Документ сохранён не полностью: запись архива занята другим пользователем."_s, rtl::mbOK,
                 rtl::mrOk);
        return -1;
    }

    sx_Select(areas[0]);
    sx_Commit();
    const int recNo = int(sx_RecNo());
    sx_Unlock(0);
    // An autosave leaves the document modified, because the user's own save is still to come.
    if (AutoSaveMode == 0)
        modified_ = false;
    return recNo;
}

void TArcDocument::SaveHeader(const TWorkAreaSet& areas) {
    state_ = dsSaving;
    auto* date = static_cast<TStampValue*>(dateOp_);
    auto* time = static_cast<TStampValue*>(timeOp_);
    if (AutoSaveMode == 0) {
        if (isBlankText(date->GetText()) || isBlankText(time->GetText())) {
            date->Put(nowDateText());
            time->Put(nowTimeText());
        }
        date->SaveToArchive(areas[0]);
        time->SaveToArchive(areas[0]);
        TLTable* own = module_ ? module_->Table(1) : nullptr;
        // The working header may still carry the blank stamp of an autosave. It is filled
        // separately unless it is the very table being saved, which has just received the date and
        // time.
        if (own && dateStampPending_ && (!own->GetActive() || own->WorkArea() != areas[0]))
            stampModuleHeader();
        headerSaved_ = true;
    } else if (AutoSaveMode == 1) {
        // An autosave blanks the two fields in the record only; the texts in memory stay, and the
        // pending flag makes stampModuleHeader write them later.
        WriteArchiveField(areas[0], date->StoredFieldName(), QString(), false);
        WriteArchiveField(areas[0], time->StoredFieldName(), QString(), false);
        dateStampPending_ = true;
    }
    status_->SaveToArchive(areas[0]);
    if (areas[0] != 0) {
        TAreaSelection selection(areas[0]);
        // Not every header table has this field, so it is looked up before it is written.
        if (sx_FieldNum("FDOCID") > 0)
            WriteArchiveField(areas[0], u"FDOCID"_s, QString::number(kind_), false);
    }
    state_ = dsIdle;
}

// --- goods items ------------------------------------------------------------------------------------

void TArcDocument::renumberItems() {
    // Numbers follow positions, so after an insertion or a removal they run from 1 to the count
    // without gaps or repeats.
    for (size_t i = 0; i < items_.size(); ++i)
        items_[i]->SetNumber(int(i) + 1);
}

void TArcDocument::InsertItem(int16_t descArea, int position) {
    // With three items, position 10 becomes 4 and appends, and position 0 becomes 1.
    position = std::clamp(position, 1, ItemCount() + 1);
    TArcAddition* previous = nullptr;
    // The nearest item before the position serves as the model for the new one; at position 1
    // there is none and the new item keeps its defaults.
    for (int p = position - 1; p >= 1 && !previous; --p)
        previous = Item(p);
    TArcAddition* item = CreateItem();
    if (!item)
        return;
    items_.insert(items_.begin() + (position - 1), item);
    // The new item is current before it is loaded, so a search through FindValue looks into it and
    // not into its neighbour.
    SetCurrentItem(position);
    LoadNewItem(item, TWorkAreaSet{}, descArea, ModeCode());
    if (previous)
        item->MergeFrom(previous, false);
    item->SetNumber(position);
    renumberItems();
    SetCurrentItem(position);
}

void TArcDocument::DeleteItem(int position, bool free) {
    if (GoodsPerSheet(kind_) == 0)
        return;
    TArcAddition* item = Item(position);
    if (!item)
        return;
    // The last item is emptied and not removed, so this method never leaves a document without
    // goods.
    if (ItemCount() == 1) {
        item->ClearItem();
        return;
    }
    const int oldCurrent = currentItem_;
    // The removed position is made current for the time of the removal; the user's own position is
    // worked out again at the end.
    SetCurrentItem(position);
    if (TDocItemHolder* window = dynamic_cast<TDocItemHolder*>(boundForm_))
        if (window->CurrentGoodsItem() == item)
            window->SetCurrentGoodsItem(nullptr);
    items_.erase(items_.begin() + (position - 1));
    if (free)
        delete item;
    else
        deletedItems_.push_back(item);
    renumberItems();
    // The count is already one lower here. With four items and the fourth current, a removal gives
    // position 3; with the second current, the position stays 2 even if another item has moved
    // into it.
    SetCurrentItem(std::min(oldCurrent == ItemCount() + 1 ? oldCurrent - 1 : oldCurrent, ItemCount()));
    SetModified(true);
}

// --- corrections and finding a field ------------------------------------------------------------------

bool TArcDocument::CanCorrect() const {
    return kind_ == 0;
}

bool TArcDocument::CorrectField(int item, const QString& field, const QString& box, int row,
                                const QString& text) {
    if (!CanCorrect()) {
        rtl::ask(rtl::DlgKind::Information, QString(), u"Корректировка не предусмотрена"_s, rtl::mbOK,
                 rtl::mrOk);
        return false;
    }
    const int remembered = currentItem_;
    // Whatever way the correction ends, an exception included, the user's current item comes back.
    struct Restore {
        TArcDocument* doc;
        int item;
        ~Restore() { doc->SetCurrentItem(item); }
    } restore{this, remembered};
    // Item 0 means a field of the header, which needs no change of the current item.
    if (item > 0 && item != currentItem_) {
        if (item > ItemCount()) {
            rtl::ask(rtl::DlgKind::Error, QString(), u"Неверен номер товара\rКорректировка не выполняется"_s,
                     rtl::mbOK, rtl::mrOk);
            return false;
        }
        SetCurrentItem(item);
    }
    try {
        TGraphParent* node = ApplyCorrection(item, field, box, row, text);
        if (node && boundForm_ && (item == 0 || item == currentItem_))
            node->BindControls(boundForm_);
        // A null node means that nothing was corrected, and the caller gets false without a
        // message from here.
        return node != nullptr;
    } catch (const TCorrectDocumErr&) {
        rtl::ask(rtl::DlgKind::Error, QString(),
                 u"Корректировка данных не получилась.\rПридется исправить вручную..."_s, rtl::mbOK,
                 rtl::mrOk);
        return false;
    }
}

void TArcDocument::GoToField(bool focus, const QString& field, int item, int row) {
    if (item > ItemCount())
        return;
    TDocShowFormLink* window = DocShowFormOf(boundForm_);
    if (!window)
        return;
    auto* control = boundForm_->findChild<QWidget*>(u"dbe"_s + field);
    if (control) {
        if (!control->isEnabled()) {
            rtl::ask(
                rtl::DlgKind::Information, QString(),
                u"Поле "_s + field +
                    u" является недоступным для редактирования прямо из формы ГТД. Вам придётся перейти к полю вручную."_s,
                rtl::mbOK, rtl::mrOk);
            return;
        }
        // The open editor is finished before the item changes, while the form still shows the item
        // the text belongs to.
        window->CommitEditor(false);
        if (item > 0 && item != currentItem_) {
            SetCurrentItem(item);
            BindCurrentItem(boundForm_);
        }
        // Any data row of the grid can be asked for: the check lists keep the row of each error.
        if (auto* grid = qobject_cast<TDrawGrid*>(control); grid && row >= 1 && row <= grid->RowCount() - 1)
            grid->SetRow(row);
        if (focus)
            control->setFocus();
        else
            window->RestoreFocus(control);
        return;
    }
    // A field without a control can only be reached by opening its table, so a call that does not
    // ask for focus ends here.
    if (!focus)
        return;
    auto* table = dynamic_cast<TGraphTable*>(FindValue(field, 5));
    // Only tables kept in archive table 3 can be opened this way.
    if (!table || table->GetArchiveIndex() != 3)
        return;
    if (item > 0 && item != currentItem_) {
        SetCurrentItem(item);
        BindCurrentItem(boundForm_);
    }
    if (OnEditBackTable)
        OnEditBackTable(table);
}

// --- conversion -------------------------------------------------------------------------------------

void TArcDocument::dispatchConversion(const TConvertRequest& request) {
    // A missing source becomes 255 and raises like an unknown kind. Kinds 0 and 189 share a
    // conversion, and so do 21 and 28.
    switch (request.Source ? request.Source->Kind() : 255) {
        case 0:
        case 189:
            ConvertFromKind0(request);
            break;
        case 7:
            ConvertFromKind7(request);
            break;
        case 21:
        case 28:
            ConvertFromKind21(request);
            break;
        case 63:
            ConvertFromKind63(request);
            break;
        case 56:
            ConvertFromKind56(request);
            break;
        case 49:
            ConvertFromKind49(request);
            break;
        case 182:
            ConvertFromKind182(request);
            break;
        default:
            throw EInvalidConversion();
    }
}

void TArcDocument::convertHeader(const TConvertRequest& request) {
    // The order matters when the key and the archive number are one value: clearing first lets the
    // source's number survive. When they differ, the key stays empty until SaveDocument sets it.
    keyValue_->Clear();
    kodArc_->SetText(request.Source->ArchNumber()->GetText());
    mesto_->SetText(request.Source->PlaceValue()->GetText());
}

void TArcDocument::ConvertFrom(const TConvertRequest& request) {
    state_ = dsConverting;
    struct Restore {
        TArcDocument* doc;
        // A conversion always ends in dsIdle, also after an exception, whatever the state was
        // before it.
        ~Restore() { doc->state_ = dsIdle; }
    } restore{this};
    module_->ZapAll();
    dispatchConversion(request);
    TArcDocument* source = request.Source;
    // A source of kind 182 gets neither the common header nor the item loop; its own conversion
    // and AfterConvert do all the work.
    if (source->Kind() != 182) {
        convertHeader(request);
        if (DocKindHasGoods(kind_)) {
            const int sourceItem = source->CurrentItemIndex();
            // Converting items may move the source's current item, so the source gets its position
            // back afterwards.
            struct RestoreSource {
                TArcDocument* doc;
                int item;
                ~RestoreSource() { doc->SetCurrentItem(item); }
            } restoreSource{source, sourceItem};
            // A list in the request sets the number of items; without one, each item of the source
            // gives one here.
            const int count = request.Items ? int(request.Items->size()) : source->ItemCount();
            for (int i = 1; i <= count; ++i) {
                SetCurrentItem(i);
                // There may be no item at this position, and then it is passed over.
                if (TArcAddition* item = CurrentItem())
                    item->ConvertItem(request, i);
            }
        }
    }
    AfterConvert(request);
    SetCurrentItem(1);
}

// --- working copy -----------------------------------------------------------------------------------

void TArcDocument::CopyBackSideToWorking(TArchivModule& source, TSouz& catalogue) {
    TLTable* header = source.Table(1);
    if (!header || !header->GetActive())
        return;
    const QString keyField = DocKeyFieldName(kind_).isEmpty() ? u"FKOD_ARC"_s : DocKeyFieldName(kind_);
    // The field text is turned into a number and padded again, so " 42" and "000042" select the
    // same rows.
    const QString key = ArchKey(header->GetText(keyField).trimmed().toInt());
    const auto copyTable = [&](int number, bool merge) {
        TLTable* from = source.Table(number);
        TLTable* to = module_->Table(number);
        if (!from || !to || !from->GetActive())
            return;
        // The scope holds the source to this document's rows while they are copied and is lifted
        // again below.
        from->SetScope(key, key);
        from->SetTranslate(false);
        from->GoTop();
        copyDocumentTable(from->WorkArea(), *to, catalogue, merge);
        from->SetScope(QString(), QString());
        from->SetTranslate(from->NeedTranslate);
    };
    // A PRIL8 has no back side but keeps its goods items' previous documents in table 3.
    if (DocKindHasBackSide(kind_) || kind_ == 70)
        copyTable(3, true);
    if (DocKindHasLastTable(kind_))
        copyTable(7, false);
}

void TArcDocument::copyDocumentTable(int16_t sourceArea, TLTable& target, TSouz& catalogue, bool merge) {
    TAreaSelection selection;
    // The table must be closed here, because its file is about to be replaced.
    target.Close();
    sx_Select(sourceArea);
    sx_GoTop();
    const QString stored = target.GetNormalName();
    // Four characters, the dot and the extension, are cut off, so a table X.DBF has its index in
    // X.CDX.
    const QString indexName = stored.left(stored.size() - 4) + u".CDX"_s;
    // The old index describes records that the copy replaces, so it goes first; the tags are built
    // anew at the end.
    if (QFile::exists(RealPath(indexName)))
        QFile::remove(RealPath(indexName));
    // The working table is a copy made again at every load: it is written in place (a memo file goes
    // with its table's name).
    sx_Select(sourceArea);
    if (!sx_CopyFile(RealPath(stored).toStdString()))
        throw rtl::Exception(u"Не удалось скопировать таблицу "_s + target.FileName());
    if (target.OpenWithRetry() != orDone)
        return;

    // Rows that continue one entry are joined into its last row, marked T. Rows A;1 and B;2 before
    // a T row C;3 are deleted, and the T row gets the name --- and the three lines as its data. A
    // T row with nothing before it stays as it is.
    if (merge && target.FieldNum(u"FIELD_LAST"_s) > 0) {
        QStringList lines;
        bool deleted = false;
        for (target.GoTop(); !target.Eof(); target.Skip(1)) {
            vcl::processMessages();
            const QString line = target.GetTrimText(u"FIELD_NAME"_s) + u';' + target.GetText(u"FIELD_DATA"_s);
            if (target.GetTrimText(u"FIELD_LAST"_s) != u"T"_s) {
                lines << line;
                target.Delete();
                deleted = true;
            } else if (!lines.isEmpty()) {
                lines << line;
                target.PutFieldText(u"FIELD_NAME"_s, u"---"_s);
                target.PutFieldText(u"FIELD_DATA"_s, lines.join(u"\r\n"_s));
                target.Replace(u"FIELD_LAST"_s, 128, true);
                lines.clear();
            }
        }
        target.Commit();
        // Deleted rows still take up space in the file until it is packed, and packing before the
        // tags are built spares indexing them.
        if (deleted)
            target.Pack();
    }

    QString base = target.FileName();
    base = base.left(base.lastIndexOf(u'.') < 0 ? base.size() : base.lastIndexOf(u'.'));
    const vcl::Field* dbname = catalogue.findField(u"DBNAME"_s);
    const int width = dbname ? dbname->size() : 0;
    // The name is padded to the width of the catalogue field so that the whole name must match:
    // with width 4, AB becomes "AB  " and does not take in the entries of ABC.
    const QString listed = base.toUpper().leftJustified(std::max(width, int(base.size())), u' ');
    catalogue.SetScopeRange(listed, listed);
    for (catalogue.first(); !catalogue.eof(); catalogue.next()) {
        const QString tag = CatalogText(catalogue, u"TAGNAME"_s);
        const QString keyExpr = CatalogText(catalogue, u"INDEXP"_s);
        const QString condition = CatalogText(catalogue, u"INDFOR"_s);
        const bool unique = CatalogFlag(catalogue, u"INDUNIQUE"_s);
        const bool translate = CatalogFlag(catalogue, u"TRANSLATE"_s);
        // Each tag is built with the translation its catalogue entry asks for, and the table's own
        // setting returns after it.
        target.SetTranslate(translate);
        target.IndexTag(QString(), tag, keyExpr, unique ? 1 : 0, false, condition);
        target.SetTranslate(target.NeedTranslate);
    }
    // The same catalogue may serve the next table, so its range must not stay limited to this one.
    catalogue.SetScopeRange(QString(), QString());
}

// --- document sets ----------------------------------------------------------------------------------

TArcDocSet::TArcDocSet(uint8_t kind, const QString& className) : TArcDocSetOrOne(kind, className) {
    // The set is empty at this point, so selecting position 1 creates the first document.
    SelectDocument(1);
}

TArcDocSet::~TArcDocSet() {
    while (!documents_.empty()) {
        delete documents_.back();
        documents_.pop_back();
    }
}

void TArcDocSet::SetAutoSave(uint8_t mode) {
    // The mode reaches only the documents that exist now; one created later by SelectDocument does
    // not get it from here.
    for (TArcDocument* document : documents_)
        document->SetAutoSave(mode);
}

void TArcDocSet::SelectDocument(int n) {
    if (n >= 1 && n <= DocumentCount()) {
        current_ = n;
    } else if (n == DocumentCount() + 1) {
        documents_.push_back(CreateDocumentModel(kind_));
        current_ = n;
    }
}

TArcDocument* TArcDocSet::Document(int n) const {
    // The position counts from 1, and anything outside the existing documents gives null; unlike
    // SelectDocument, this creates nothing.
    return n >= 1 && n <= DocumentCount() ? documents_[size_t(n - 1)] : nullptr;
}

bool TArcDocSet::AnyModified() const {
    return std::any_of(documents_.begin(), documents_.end(),
                       [](const TArcDocument* d) { return d->Modified(); });
}
