// The cargo declaration's goods item in and out of the archive: its record of table 2, its back-side rows
// of table 3 and its box 47 rows of table 4, in the order the boxes depend on one another (the goods
// data before the boxes that read its ranges, the payment lines before the box 47 rows filled from
// them); and the copy, the search and the clearing over the same members.
#include "model/declaration/AdditionList.h"

#include "core/data/LTable.h"
#include "core/data/MyGlobalValues.h"
#include "core/text/NumberText.h"
#include "core/text/PathText.h"
#include "model/boxes/Back40Table.h"
#include "model/boxes/Back44Table.h"
#include "model/boxes/BackTable.h"
#include "model/boxes/BackTransport.h"
#include "model/boxes/Box47Table.h"
#include "model/boxes/Country.h"
#include "model/boxes/GoodData.h"
#include "model/boxes/GoodsDescription.h"
#include "model/boxes/PaymentLines.h"
#include "model/boxes/Procs.h"
#include "model/boxes/Quota.h"
#include "model/boxes/RefBoxes.h"
#include "model/declaration/FromWhere.h"
#include "model/declaration/FromWhereTable.h"
#include "model/declaration/InfoDoc.h"
#include "model/declaration/InfoLine.h"
#include "model/documents/AmountValue.h"
#include "model/documents/ArcDocument.h"
#include "model/documents/BackMemValue.h"
#include "model/documents/Valute.h"
#include "model/tree/ArchiveField.h"
#include "model/tree/Value.h"
#include "platform/rtl/Exceptions.h"

#include <QDateTime>

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace {

// The order in which the value lines load, save and are searched: S17A, S17C, S20, S17B, S99.
constexpr std::array<int, 5> kCostLineOrder = {0, 2, 3, 1, 4};

}  // namespace

QString TAdditionList::DocNumberText() const {
    if (TArcDocument* doc = Document(); doc && Declaration())
        if (TValue* number = doc->DocNumberValue())
            return number->GetText();
    return QString(20, u' ');
}

std::pair<bool, QString> TAdditionList::CountryAndImport() const {
    return {IsImport(), gr34_->Code()->GetText()};
}

// Callers use GetBoundForm() without a null test after a true answer, so the form check has to
// stay part of this condition.
bool TAdditionList::isEditorItem() const {
    const TArcDocument* doc = Document();
    return doc && doc->CurrentItem() == this && doc->GetBoundForm();
}

// Only an amount that rounding changes is rewritten: 12 ends at the whole-number test, 12.30 at
// the comparison, and 12.3456 reaches SetAsFloat. The flag makes a call that comes in while
// SetAsFloat runs return at once, so rounding does not start itself again.
void TAdditionList::RoundPriceInput(TValue* value) {
    if (!value || rounding_)
        return;
    const double amount = value->GetAsFloat();
    if (amount == std::trunc(amount))
        return;
    // An amount with two decimals or fewer keeps the text as typed ("12.30" stays).
    const double rounded = RoundDecimals(2, false, amount);
    if (rounded == amount)
        return;
    rounding_ = true;
    value->SetAsFloat(rounded);
    rounding_ = false;
    if (isEditorItem())
        value->BindControls(Document()->GetBoundForm());
}

// Highlight 0 goes with the flag set, 1 with it cleared. The payment lines and the table get it
// before the editor test, so an item that is not on screen carries it too.
void TAdditionList::countedChanged() {
    const uint8_t kind = counted_->GetAsBoolean() ? 0 : 1;
    for (int k = GoodsPaymentKindFirst; k <= GoodsPaymentKindLast; ++k)
        payments_[size_t(k)]->SetHighlight(kind);
    gr47Table_->SetHighlight(kind);
    if (!isEditorItem())
        return;
    QObject* form = Document()->GetBoundForm();
    for (int k = GoodsPaymentKindFirst; k <= GoodsPaymentKindLast; ++k)
        payments_[size_t(k)]->BindControls(form);
    // Being the document's current item is enough to bind the payment lines; the table is bound
    // only when the form is a TDocItemHolder showing this very item. For any other form the cast
    // gives null and the table is left alone.
    if (const auto* editor = dynamic_cast<const TDocItemHolder*>(form);
        editor && editor->CurrentGoodsItem() == this)
        gr47Table_->BindControls(form);
}

// Copies box by box into the objects this item already holds, so the boxes themselves are not
// replaced. A source that is null or not a TAdditionList changes nothing, the base part included.
void TAdditionList::Assign(TGraphParent* source) {
    auto* other = dynamic_cast<TAdditionList*>(source);
    if (!other)
        return;
    TArcAddition::Assign(source);
    gr31_->Assign(other->gr31_);
    backDInfo_->Assign(other->backDInfo_);
    sources_->Assign(other->sources_);
    gr31Prod_->Assign(other->gr31Prod_);
    carBack_->Assign(other->carBack_);
    carMemo_->Assign(other->carMemo_);
    good_->Assign(other->good_);
    gr34_->Assign(other->gr34_);
    gr35_->Assign(other->gr35_);
    gr38_->Assign(other->gr38_);
    gr42_->Assign(other->gr42_);
    gr42Val_->Assign(other->gr42Val_);
    gr36_->Assign(other->gr36_);
    gr37_->Assign(other->gr37_);
    gr39_->Assign(other->gr39_);
    gr40_->Assign(other->gr40_);
    gr40Table_->Assign(other->gr40Table_);
    gr43_->Assign(other->gr43_);
    gr44_->Assign(other->gr44_);
    gr44Memo_->Assign(other->gr44Memo_);
    gr44Back_->Assign(other->gr44Back_);
    gr45_->Assign(other->gr45_);
    gr46_->Assign(other->gr46_);
    gr46Val_->Assign(other->gr46Val_);
    for (int k = GoodsPaymentKindFirst; k <= GoodsPaymentKindLast; ++k)
        payments_[size_t(k)]->Assign(other->payments_[size_t(k)]);
    gr47Table_->Assign(other->gr47Table_);
    gr47Cnv_->Assign(other->gr47Cnv_);
    total47_->Assign(other->total47_);
    totalB_->Assign(other->totalB_);
    for (size_t i = 0; i < fiscal_.size(); ++i)
        fiscal_[i]->Assign(other->fiscal_[i]);
    blank_->Assign(other->blank_);
    for (const int i : kCostLineOrder)
        costLines_[size_t(i)]->Assign(other->costLines_[size_t(i)]);
    counted_->Assign(other->counted_);
    for (size_t i = 0; i < overdue_.size(); ++i)
        overdue_[i]->Assign(other->overdue_[i]);
    // A percent sign with blanks around it, such as " % ", becomes the bare sign; other texts stay
    // as copied.
    if (gr36_->Tax->GetText().trimmed() == u"%"_s)
        gr36_->Tax->SetText(u"%"_s);
    // These three are emptied instead of copied, so the target keeps neither its own earlier
    // contents nor the source's.
    goodChanges_->Clear();
    dutyChanges_->Clear();
    pakNdsChanges_->Clear();
}

// Searches a flat list of members and returns the first hit, so the order of the list decides
// which one wins if two answer to the same key. A member of this class is reached here only if it
// is on the list.
TGraphMain* TAdditionList::FindValue(const QString& key, int kind) {
    std::vector<TGraphParent*> members = {
        gr31_,     backDInfo_, carBack_, carMemo_,   NumberValue(), gr31Prod_, gr44_,
        gr44Memo_, gr44Back_,  good_,    gr34_,      gr35_,         gr36_,     gr37_,
        gr38_,     gr39_,      gr40_,    gr40Table_, gr42_,         gr42Val_,  gr43_,
        gr45_,     gr46_,      gr46Val_, gr47Table_, gr47Cnv_,      total47_,  totalB_};
    members.insert(members.end(), fiscal_.begin(), fiscal_.end());
    members.insert(members.end(), {blank_, goodChanges_, dutyChanges_, pakNdsChanges_, counted_});
    for (const int i : kCostLineOrder)
        members.push_back(costLines_[size_t(i)]);
    for (TGraphParent* member : members) {
        // The document lines search their own items, not the tree below them.
        TGraphMain* found = member == gr40_   ? gr40_->FindItem(key, kind)
                            : member == gr44_ ? gr44_->FindItem(key, kind)
                                              : member->FindValue(key, kind);
        if (found)
            return found;
    }
    return nullptr;
}

// The base part is written first, then each box goes into the area of its table: areas[1] is table
// 2, areas[2] table 3 and areas[3] table 4. LoadItem reads the boxes from the same areas, so a box
// moved to another area has to move in both methods.
void TAdditionList::SaveItem(const TWorkAreaSet& areas) {
    TArcAddition::SaveItem(areas);
    const int16_t t2 = areas[1];
    const int16_t t3 = areas[2];
    good_->SaveValues(t2);
    gr31_->SaveValues(t2);
    // The rows of the boxes' back side go with the item, or an edited vehicle list would be lost.
    backDInfo_->SaveToArchive(t3);
    sources_->SaveToArchive(t3);
    // Hidden values would write their texts; a price the mode does not show is stored empty.
    const bool prodHidden = !gr31Prod_->Current()->SummaVal()->IsVisible();
    if (prodHidden)
        SetStateAll(gr31Prod_, fsNotApplicable);
    gr31Prod_->SaveValues(t2);
    // The hidden state is put back as soon as the values are written; otherwise a save would leave
    // the whole box in the not applicable state.
    if (prodHidden)
        SetStateAll(gr31Prod_, fsHidden);
    carBack_->SaveToArchive(t3);
    carMemo_->SaveToArchive(t3);
    gr44_->WriteFields(t2);
    // The memo is written for document kinds 0 and 35 alone. LoadItem does not test the kind, so a
    // change here does not alter what it tries to read.
    const int kind = GetDocKind();
    if (kind == 0 || kind == 35)
        gr44Memo_->SaveToArchive(t3);
    gr44Back_->SaveToArchive(t3);
    gr34_->SaveToArchive(t2);
    gr35_->SaveToArchive(t2);
    gr36_->SaveValues(t2);
    gr37_->SaveValues(t2);
    gr38_->SaveToArchive(t2);
    gr39_->SaveValues(t2);
    gr40_->WriteFields(t2);
    gr40Table_->SaveToArchive(t3);
    gr42_->SaveToArchive(t2);
    gr42Val_->SaveToArchive(t2);
    gr43_->SaveValues(t2);
    gr45_->SaveValues(t2);
    gr46_->SaveToArchive(t2);
    gr46Val_->SaveToArchive(t2);
    for (int k = GoodsPaymentKindFirst; k <= GoodsPaymentKindLast; ++k)
        payments_[size_t(k)]->SaveValues(t2);
    gr47Table_->SaveToArchive(areas[3]);
    for (TValue* v : {static_cast<TValue*>(gr47Cnv_), total47_, totalB_})
        v->SaveToArchive(t2);
    for (TValue* v : fiscal_)
        v->SaveToArchive(t2);
    for (TValue* v : {blank_, goodChanges_, dutyChanges_, pakNdsChanges_})
        v->SaveToArchive(t2);
    for (const int i : kCostLineOrder)
        costLines_[size_t(i)]->SaveToArchive(t2);
    counted_->SaveToArchive(t2);
    for (TValue* v : overdue_)
        v->SaveToArchive(t2);
}

// Appends one record to USERBACK.DBF for each row of backDInfo_, under the archive code and goods
// number held in the global values. The rows come from memory, so LoadItem calls this only after
// it has read them. Without rows the table is still opened and its fields checked.
void TAdditionList::collectInfoRows() {
    const TMyGlobalValues& storage = MyGlobal();
    TLTable table;
    table.SetNormalName(JoinPath(storage.Folder, u"USERBACK.DBF"_s));
    table.OpenMode = 2;
    try {
        table.Open();
        // The time is taken once, so all records added by one call carry the same date and time.
        const QDateTime now = QDateTime::currentDateTime();
        const QStringList dateTime = {now.toString(u"dd.MM.yyyy"_s), now.toString(u"HH:mm:ss"_s)};
        // Names and values are paired by index, nine of each, so a field added or moved here needs
        // the same change in the list of values below.
        const QStringList fields = {u"FKOD_ARC"_s,   u"N_TOV"_s,      u"PR_GR"_s,
                                    u"D_GR"_s,       u"FIELD_NAME"_s, u"FSTATUS"_s,
                                    u"FIELD_DATA"_s, u"FDATEOP"_s,    u"FTIMEOP"_s};
        // A table without one of the fields takes no row at all rather than rows half filled.
        for (const QString& field : fields)
            if (table.FieldNum(field) == 0)
                throw rtl::Exception(u"В таблице \"%1\" нет поля %2"_s.arg(table.GetNormalName(), field));
        for (int n = 1; n <= backDInfo_->RowCount(); ++n) {
            QStringList lines;
            for (const QString& pair : backDInfo_->DataItem(n)->Pairs())
                lines << BackLineToStored(pair);
            const QStringList values = {
                storage.ArchiveCode, storage.GoodNumber,    u"31"_s,     u"3"_s,     u"---"_s,
                u"DESC"_s,           lines.join(u"\r\n"_s), dateTime[0], dateTime[1]};
            table.AppendBlank();
            for (qsizetype i = 0; i < fields.size(); ++i)
                table.PutFieldText(fields[i], values[i]);
        }
        table.Commit();
        table.Close();
    } catch (...) {
        // The first failure is the one to report; a close that fails as well adds nothing to it.
        try {
            table.Close();
        } catch (...) {
        }
        // The bare throw stands after the inner handler has ended, so it passes on the exception
        // that brought control here and not one raised by Close().
        throw;
    }
}

// Besides reading the boxes it completes them: a single source becomes a row of the sources table,
// blank currency codes get a default, and an empty box 47 is filled from the payment lines. While
// collecting, the container lists and boxes 40 and 44 end up empty.
void TAdditionList::LoadItem(const TWorkAreaSet& areas, int16_t descArea, int mode) {
    TArcAddition::LoadItem(areas, descArea, mode);
    const int16_t t2 = areas[1];
    const int16_t t3 = areas[2];
    const bool collecting = MyGlobal().Collecting;
    gr31_->LoadValues(t2, descArea, mode);
    // A table adds the rows it reads to those it holds: every table starts empty, so that an item
    // loaded again does not hold its rows twice.
    backDInfo_->ClearRows();
    backDInfo_->LoadFromArchive(t3, descArea, mode);
    if (collecting) {
        gr31_->Containers()->Clear();
        gr31_->ContNumbers()->Clear();
        collectInfoRows();
    }

    // An item stored before the sources table holds its single source in its own record.
    sources_->ClearRows();
    sources_->LoadFromArchive(t3, descArea, mode);
    if (sources_->RowCount() == 0) {
        // The table has no rows at this point, yet the result is used without a null test:
        // SourceOfRow(1) has to hand out a source even for a row that is not counted yet.
        TFromWhere* single = sources_->SourceOfRow(1);
        // Only a goods table of that older structure has the source's fields. Without them there is no
        // single source to read: its descriptions alone are loaded, and no missing field is logged for
        // each goods item on each load.
        const bool older = ArchiveHasField(t2, single->Code()->StoredFieldName());
        single->LoadFromArchive(older ? t2 : 0, descArea, mode);
        single->UpdateStates();
        // The added row makes the source just read count as row 1; an empty source adds none and
        // the item stays without sources.
        if (!single->IsEmpty())
            sources_->AddBlankRow();
    }

    gr31Prod_->LoadValues(t2, descArea, mode);
    carBack_->ClearRows();
    carBack_->LoadFromArchive(t3, descArea, mode);
    carMemo_->LoadFromArchive(t3, descArea, mode);
    good_->LoadValues(t2, descArea, mode);
    if (collecting) {
        gr44_->ClearFields();
        gr44Memo_->Clear();
        gr44Back_->ClearRows();
    } else {
        gr44_->ReadFields(t2, descArea, mode);
        gr44Memo_->LoadFromArchive(t3, descArea, mode);
        gr44Back_->ClearRows();
        gr44Back_->LoadFromArchive(t3, descArea, mode);
    }

    gr34_->LoadFromArchive(t2, descArea, mode);
    gr35_->LoadFromArchive(t2, descArea, mode);
    gr36_->LoadValues(t2, descArea, mode);
    gr37_->LoadValues(t2, descArea, mode);
    gr38_->LoadFromArchive(t2, descArea, mode);
    gr39_->LoadValues(t2, descArea, mode);
    gr40_->ReadFields(t2, descArea, mode);
    gr40Table_->ClearRows();
    gr40Table_->LoadFromArchive(t3, descArea, mode);
    if (collecting) {
        gr40_->ClearFields();
        gr40Table_->ClearRows();
    }

    gr42_->LoadFromArchive(t2, descArea, mode);
    gr42Val_->LoadFromArchive(t2, descArea, mode);
    // The declaration's invoice currency is copied whole, not only its code. Without a declaration
    // or an invoice currency the box stays blank, unlike gr46Val_ below, which falls back to a
    // fixed code.
    if (gr42Val_->Code()->GetText().trimmed().isEmpty())
        if (const TDeclaration* d = Declaration(); d && d->InvoiceCurrency())
            gr42Val_->Assign(d->InvoiceCurrency());

    gr43_->LoadValues(t2, descArea, mode);
    gr45_->LoadValues(t2, descArea, mode);
    gr46_->LoadFromArchive(t2, descArea, mode);
    gr46Val_->LoadFromArchive(t2, descArea, mode);
    if (gr46Val_->Code()->GetText().trimmed().isEmpty())
        gr46Val_->Code()->SetText(u"840"_s);

    for (int k = GoodsPaymentKindFirst; k <= GoodsPaymentKindLast; ++k)
        payments_[size_t(k)]->LoadValues(t2, descArea, mode);
    gr47Table_->ClearRows();
    gr47Table_->LoadFromArchive(areas[3], descArea, mode);
    gr47Cnv_->LoadFromArchive(t2, descArea, mode);

    // Ranges already loaded are kept. Otherwise only a goods code of exactly nine characters after
    // trimming starts the refresh; a blank or a ten-character code does not.
    if (!Ranges().Loaded && good_->Code()->GetText().trimmed().size() == 9)
        RefreshRanges();
    // This is noted before the fill, because afterwards the row count no longer tells stored rows
    // from made ones, and the end of the method needs to know.
    const bool wasEmpty = gr47Table_->RowCount() == 0;
    if (wasEmpty) {
        // The fill draws on the payment lines loaded just above, so it cannot move before them.
        // Rows made this way get highlight 1, the one countedChanged uses for a cleared flag; if
        // no rows come out, the highlight is not touched.
        gr47Table_->FillFromPayments(2, false);
        if (gr47Table_->RowCount() > 0)
            gr47Table_->SetHighlight(1);
    }

    for (TValue* v : {total47_, totalB_})
        v->LoadFromArchive(t2, descArea, mode);
    for (TValue* v : overdue_)
        v->LoadFromArchive(t2, descArea, mode);
    for (TValue* v : fiscal_)
        v->LoadFromArchive(t2, descArea, mode);
    for (TValue* v : {blank_, goodChanges_, dutyChanges_, pakNdsChanges_})
        v->LoadFromArchive(t2, descArea, mode);
    for (const int i : kCostLineOrder)
        costLines_[size_t(i)]->LoadFromArchive(t2, descArea, mode);
    counted_->LoadFromArchive(t2, descArea, mode);
    // An item that had no stored box 47 rows is marked as not counted, whatever flag the record
    // holds and whether or not the fill made rows. It has to follow the load of counted_, which
    // would otherwise put the stored flag back.
    if (wasEmpty)
        counted_->SetAsBoolean(false);
}

// A short load of a few boxes. It skips the base class load, the ranges, the currency defaults and
// the filling of box 47, so an empty table stays empty, and boxes it does not name keep what they
// held.
void TAdditionList::LoadCoreBoxes(const TWorkAreaSet& areas, int16_t descArea, int mode) {
    const int16_t t2 = areas[1];
    NumberValue()->LoadFromArchive(t2, descArea, mode);
    gr31_->LoadValues(t2, descArea, mode);
    gr46_->LoadFromArchive(t2, descArea, mode);
    good_->Code()->LoadFromArchive(t2, descArea, mode);
    gr45_->LoadValues(t2, descArea, mode);
    gr47Table_->ClearRows();
    gr47Table_->LoadFromArchive(areas[3], descArea, mode);
    for (TValue* v : overdue_)
        v->LoadFromArchive(t2, descArea, mode);
    // These rows are not read here, so those of an earlier load are dropped and cannot stand
    // beside the newly read boxes.
    backDInfo_->ClearRows();
}

void TAdditionList::ClearItem() {
    gr31_->ClearValues();
    backDInfo_->ClearRows();
    sources_->ClearRows();
    gr31Prod_->ClearValues();
    carBack_->ClearRows();
    carMemo_->Clear();
    good_->ClearValues();
    gr34_->ClearValues();
    gr35_->Clear();
    gr38_->Clear();
    gr42_->Clear();
    gr42Val_->Clear();
    gr36_->ClearValues();
    gr37_->ClearValues();
    gr39_->Clear();
    gr40_->ClearFields();
    gr40Table_->ClearRows();
    gr43_->ClearValues();
    gr44_->ClearFields();
    gr44Memo_->Clear();
    gr44Back_->ClearRows();
    gr45_->ClearValues();
    gr46_->Clear();
    gr46Val_->Clear();
    for (int k = GoodsPaymentKindFirst; k <= GoodsPaymentKindLast; ++k)
        payments_[size_t(k)]->ClearValues();
    gr47Table_->ClearRows();
    gr47Cnv_->SetAsBoolean(false);
    TArcAddition::ClearItem();
}
