/*
 * Two tables whose rows each hold a small tree of values: the sources of a goods item and lines of
 * a number and a date. In the archive a row is a set of name=text pairs; saving gathers them from
 * the tree, loading spreads them over it and empties the row's pairs. The base with the counter
 * decides which row the window's controls and searches reach. Field descriptions are read once
 * into row 1 and copied to the others, so loading must fill the rows before it hands out
 * descriptions.
 */
#include "model/declaration/FromWhereTable.h"

#include "model/declaration/FromWhere.h"
#include "model/declaration/InfoLine.h"
#include "model/documents/ArcDocument.h"
#include "model/tree/Binding.h"
#include "model/tree/DocumentRoot.h"
#include "model/tree/Value.h"
#include "platform/rtl/TextCompare.h"

#include <algorithm>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace {

// Every value below the node, at any depth, that is bound to a field.
void collectFieldValues(TGraphParent* node, std::vector<TValue*>& values) {
    for (int i = 0; i < node->ChildCount(); ++i) {
        TGraphParent* child = node->Child(i);
        // A value is also searched for children of its own, since the call below runs for every
        // child.
        if (auto* value = dynamic_cast<TValue*>(child); value && !value->StoredFieldName().isEmpty())
            values.push_back(value);
        collectFieldValues(child, values);
    }
}

// Holds the document in the binding state for the scope, so that moving a control is not an edit.
class BindingState {
  public:
    // A root of another class leaves document_ null, and both ends of the scope then do nothing.
    explicit BindingState(TDocumentRoot* root) : document_(dynamic_cast<TArcDocSetOrOne*>(root)) {
        if (document_) {
            previous_ = document_->GetState();
            document_->SetState(dsBinding);
        }
    }
    // Puts back the state found at the start rather than idle, so scopes may be nested.
    ~BindingState() {
        if (document_)
            document_->SetState(previous_);
    }
    BindingState(const BindingState&) = delete;
    BindingState& operator=(const BindingState&) = delete;

  private:
    TArcDocSetOrOne* document_;
    uint8_t previous_ = dsIdle;
};

// A field name without its leading digits: the pairs of a row keep the names apart from the window's
// table fields only while they are values.
QString withoutLeadingDigits(const QString& name) {
    // "0G21D" becomes "G21D"; a name without leading digits comes back unchanged.
    qsizetype at = 0;
    while (at < name.size() && name[at].isDigit())
        ++at;
    return name.mid(at);
}

// The pairs of every value below the node that has a field name, is not empty and is not marked not
// applicable, the names without their leading digits when asked.
QStringList pairsOf(TGraphParent* node, bool dropDigits) {
    std::vector<TValue*> values;
    collectFieldValues(node, values);
    QStringList pairs;
    // Values left out here are simply absent from the stored row, so after loading nothing
    // overwrites them.
    for (const TValue* value : values)
        if (!value->IsEmpty() && value->GetState() != fsNotApplicable) {
            const QString name = value->StoredFieldName();
            pairs << (dropDigits ? withoutLeadingDigits(name) : name) + u'=' + value->GetText();
        }
    return pairs;
}

// Each pair of the row goes silently into the value below the node whose field name is the prefix and
// the pair's name; a pair that names no value is dropped with the rest.
void pairsInto(TBackDataItem& row, TGraphParent* node, const QString& prefix) {
    std::vector<TValue*> values;
    collectFieldValues(node, values);
    for (int i = 0; i < row.FieldCount(); ++i) {
        const QString name = row.FieldName(i);
        if (name.isEmpty())
            continue;
        // The prefix restores what pairsOf dropped: with "0" the pair G21D finds the value bound
        // to 0G21D.
        const QString field = prefix + name;
        const auto target = std::find_if(values.begin(), values.end(), [&field](const TValue* value) {
            return rtl::sameText(value->StoredFieldName(), field);
        });
        if (target != values.end())
            SetValueTextSilently(*target, row.FieldValue(name));
    }
    // Only after the loop, which still reads the pairs. From here the texts live in the values
    // alone, and the next save builds the pairs anew.
    row.SetPairs({});
}

}  // namespace

// --- TBackTableWithCounter --------------------------------------------------------------------------

TBackTableWithCounter::TBackTableWithCounter(const QString& name, const QString& addonTitle, int archiveIndex,
                                             TGraphParent* parent, const QStringList& storedFieldNames,
                                             const QString& boxNo, const QString& letter)
    : TBackTable(name, addonTitle, archiveIndex, parent, storedFieldNames, boxNo, letter) {
    // A table field G31 gives the counter field G31_I. The counter starts at 1 so that the first
    // row is the current one, and it is set silently because this is no edit.
    tzCurrRow = new TValue(u"tzCurrRow"_s, this, {(StoredFieldName() + u"_I"_s).left(11)});
    tzCurrRow->SetState(fsReadOnly);
    SetValueTextSilently(tzCurrRow, u"1"_s);
}

// --- TFromWhereItem ---------------------------------------------------------------------------------

TFromWhereItem::TFromWhereItem(const QString& name, TFromWhereTable* table) : TBackDataItem(name, table) {
    // Without a table the base is empty and the fields are plain C1, A2 and so on.
    oFromWhere = new TFromWhere(u"FromWhere"_s, this, table ? table->StoredFieldName() : QString());
}

void TFromWhereItem::Assign(TGraphParent* source) {
    TBackDataItem::Assign(source);
    if (auto* other = dynamic_cast<TFromWhereItem*>(source); other && other != this)
        oFromWhere->Assign(other->oFromWhere);
}

void TFromWhereItem::SaveToArchive(int16_t workArea) {
    // The pairs must be fresh before the base class saves the row, since edits go into the values
    // and not into the pairs.
    SetPairs(pairsOf(oFromWhere, false));
    TBackDataItem::SaveToArchive(workArea);
}

void TFromWhereItem::LoadRow(int16_t workArea, int16_t descWorkArea, int mode) {
    TBackDataItem::LoadRow(workArea, descWorkArea, mode);
    // The base class has to load the pairs first. They can fill the kind code silently, which is
    // why the group states are set explicitly afterwards, except for work area 0, where only
    // descriptions are read.
    pairsInto(*this, oFromWhere, QString());
    if (workArea != 0)
        oFromWhere->UpdateStates();
}

void TFromWhereItem::ChildChanged(TGraphParent* changed) {
    // The base reaction comes first; RowChanged follows for a row without a document or with an
    // idle one, so the binding state used for the navigation is kept out too.
    TBackDataItem::ChildChanged(changed);
    // Only an edit fills the row: a load makes its rows itself.
    if (const TDocumentRoot* doc = GetDocument(); !doc || doc->IsIdle())
        RowChanged();
}

bool TFromWhereItem::IsEmptyRow() const {
    return oFromWhere->IsEmpty();
}

void TFromWhereItem::ClearFields() {
    oFromWhere->Clear();
    TBackDataItem::ClearFields();
}

// --- TFromWhereTable --------------------------------------------------------------------------------

TRowObject* TFromWhereTable::CreateRow() {
    auto* row = new TFromWhereItem(u"FromWhereItem"_s, this);
    // The blank row made with the table finds no rows yet.
    if (const int last = RowCount(); last > 0)
        CopyFieldInfo(row->oFromWhere, SourceOfRow(last));
    return row;
}

TGraphParent* TFromWhereTable::RowMember(int n) const {
    const auto* row = dynamic_cast<const TFromWhereItem*>(RowAtPosition(n));
    return row ? row->oFromWhere : nullptr;
}

TFromWhere* TFromWhereTable::SourceOfRow(int n) const {
    // The cast relies on RowMember, which hands out this table's own sources or nullptr; the null
    // passes through unchanged.
    return static_cast<TFromWhere*>(RowMember(n));
}

TFromWhere* TFromWhereTable::CurrentSource() const {
    return static_cast<TFromWhere*>(CurrentMember());
}

void TFromWhereTable::Assign(TGraphParent* source) {
    auto* other = dynamic_cast<TFromWhereTable*>(source);
    if (!other || other == this)
        return;
    // The base class copies the rows first, so the loop runs over the new row count and only adds
    // the field descriptions.
    TBackTableWithCounter::Assign(source);
    for (int i = 1; i <= RowCount(); ++i)
        CopyFieldInfo(SourceOfRow(i), other->SourceOfRow(i));
}

void TFromWhereTable::LoadFromArchive(int16_t workArea, int16_t descWorkArea, int mode) {
    TBackTableWithCounter::LoadFromArchive(workArea, descWorkArea, mode);
    if (RowCount() == 0 || descWorkArea == 0)
        return;
    TFromWhere* first = SourceOfRow(1);
    // Work area 0: the descriptions only, the texts stay.
    first->LoadFromArchive(0, descWorkArea, mode);
    first->UpdateStates();
    // Runs one position past the count to reach the blank row as well: with 3 rows it visits 2, 3
    // and 4. The states follow the copied descriptions and depend on each row's own kind.
    for (int n = 2; n <= RowCount() + 1; ++n) {
        TFromWhere* source = SourceOfRow(n);
        CopyFieldInfo(source, first);
        source->UpdateStates();
    }
}

// A table that does not override this has no members, so searching and binding fall back to what
// the base table does.
TGraphParent* TBackTableWithCounter::RowMember(int /*n*/) const {
    return nullptr;
}

// A separate step because the search differs by member class; TAktOHTable overrides it to use the
// line's own FindItem.
TGraphMain* TBackTableWithCounter::FindInMember(TGraphParent* member, const QString& key, int kind) {
    return member->FindValue(key, kind);
}

// A counter that points at no row falls back to row 1; the result is nullptr only if that has no
// member either.
TGraphParent* TBackTableWithCounter::CurrentMember() const {
    if (TGraphParent* member = RowMember(tzCurrRow->GetAsInteger()))
        return member;
    return RowMember(1);
}

// The counter answers first, then the current row, and the table's own fields last. The same key
// can therefore give a different value once the counter moves.
TGraphMain* TBackTableWithCounter::FindValue(const QString& key, int kind) {
    if (TGraphMain* found = tzCurrRow->FindValue(key, kind))
        return found;
    if (TGraphParent* member = CurrentMember())
        if (TGraphMain* found = FindInMember(member, key, kind))
            return found;
    return TBackTable::FindValue(key, kind);
}

void TBackTableWithCounter::BindControls(QObject* form) {
    TBackTable::BindControls(form);
    if (!form)
        return;
    // The counter is bound before the row it selects, and the navigation last. Without a form only
    // the base class is called.
    tzCurrRow->BindControls(form);
    if (TGraphParent* member = CurrentMember())
        member->BindControls(form);
    bindRowNavigation(form);
}

void TBackTableWithCounter::bindRowNavigation(QObject* form) {
    // The row navigation of the box, on the window that has it.
    const QString counterName = tzCurrRow->StoredFieldName();
    // The controls are found by name: for the counter G31_I these are btnG31_IDelItem, lblG31_I
    // and updnG31_I. A window may have just some of them, so each is tested separately.
    QObject* deleteButton = FindFormControl(form, u"btn"_s + counterName + u"DelItem"_s);
    QObject* countLabel = FindFormControl(form, u"lbl"_s + counterName);
    QObject* upDown = FindFormControl(form, u"updn"_s + counterName);
    if (!deleteButton && !countLabel && !upDown)
        return;
    const int rows = RowCount();
    const int counter = tzCurrRow->GetAsInteger();
    if (deleteButton)
        deleteButton->setProperty("enabled", rows > 0 && counter <= rows);
    if (countLabel)
        countLabel->setProperty("text", rows > 0 ? u"из "_s + QString::number(rows) : QString());
    if (upDown) {
        // Setting the value can set off the control's own change handling, so the document is held
        // in the binding state until the block ends.
        const BindingState binding(GetDocument());
        upDown->setProperty("value", std::max(1, counter));
    }
}

// --- TAktOHItem -------------------------------------------------------------------------------------

TAktOHItem::TAktOHItem(const QString& name, TAktOHTable* table) : TBackDataItem(name, table) {
    // Both names start with a digit that the stored pairs do not have; SaveToArchive drops it and
    // LoadRow puts "0" back in front.
    oAktOH = new TInfoLine(u"AktOH"_s, this, {u"0NTRANS"_s, u"0G21D"_s});
}

void TAktOHItem::Assign(TGraphParent* source) {
    TBackDataItem::Assign(source);
    if (auto* other = dynamic_cast<TAktOHItem*>(source); other && other != this)
        oAktOH->Assign(other->oAktOH);
}

void TAktOHItem::SaveToArchive(int16_t workArea) {
    SetPairs(pairsOf(oAktOH, true));
    TBackDataItem::SaveToArchive(workArea);
}

void TAktOHItem::LoadRow(int16_t workArea, int16_t descWorkArea, int mode) {
    TBackDataItem::LoadRow(workArea, descWorkArea, mode);
    // Work area 0 reads descriptions only; the texts come from the pairs in the next step.
    if (descWorkArea != 0)
        oAktOH->ReadFields(0, descWorkArea, mode);
    pairsInto(*this, oAktOH, u"0"_s);
}

bool TAktOHItem::IsEmptyRow() const {
    // Number and date alone decide; whatever else the line holds does not make the row count as
    // filled.
    return oAktOH->Number->IsEmpty() && oAktOH->DateFrom->IsEmpty();
}

void TAktOHItem::ClearFields() {
    oAktOH->ClearFields();
    TBackDataItem::ClearFields();
}

// --- TAktOHTable ------------------------------------------------------------------------------------

TRowObject* TAktOHTable::CreateRow() {
    auto* row = new TAktOHItem(u"AktOHItem"_s, this);
    // Copied from row 1, which LoadFromArchive gives its descriptions first. While there are no
    // rows there is nothing to copy from.
    if (RowCount() > 0)
        CopyFieldInfo(row->oAktOH, LineOfRow(1));
    return row;
}

TGraphParent* TAktOHTable::RowMember(int n) const {
    const auto* row = dynamic_cast<const TAktOHItem*>(RowAtPosition(n));
    return row ? row->oAktOH : nullptr;
}

TGraphMain* TAktOHTable::FindInMember(TGraphParent* member, const QString& key, int kind) {
    // The cast holds because CurrentMember gets its node from this class's RowMember, which
    // returns lines only.
    return static_cast<TInfoLine*>(member)->FindItem(key, kind);
}

TInfoLine* TAktOHTable::LineOfRow(int n) const {
    return static_cast<TInfoLine*>(RowMember(n));
}

TInfoLine* TAktOHTable::CurrentLine() const {
    return static_cast<TInfoLine*>(CurrentMember());
}

void TAktOHTable::Assign(TGraphParent* source) {
    auto* other = dynamic_cast<TAktOHTable*>(source);
    if (!other || other == this)
        return;
    TBackTableWithCounter::Assign(source);
}

void TAktOHTable::LoadFromArchive(int16_t workArea, int16_t descWorkArea, int mode) {
    TBackTableWithCounter::LoadFromArchive(workArea, descWorkArea, mode);
    // Without rows or a description area there is nothing to hand out, and row 1 must exist for
    // the steps below.
    if (RowCount() == 0 || descWorkArea == 0)
        return;
    TInfoLine* first = LineOfRow(1);
    // Work area 0: the descriptions only, the texts stay.
    first->ReadFields(0, descWorkArea, mode);
    // With a single row this still runs once, for the blank row at position 2.
    for (int n = 2; n <= RowCount() + 1; ++n)
        CopyFieldInfo(LineOfRow(n), first);
}
