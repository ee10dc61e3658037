#include "model/declaration/FromWhereTable.h"

#include "model/declaration/FromWhere.h"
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
        if (auto* value = dynamic_cast<TValue*>(child); value && !value->StoredFieldName().isEmpty())
            values.push_back(value);
        collectFieldValues(child, values);
    }
}

// Holds the document in the binding state for the scope, so that moving a control is not an edit.
class BindingState {
  public:
    explicit BindingState(TDocumentRoot* root) : document_(dynamic_cast<TArcDocSetOrOne*>(root)) {
        if (document_) {
            previous_ = document_->GetState();
            document_->SetState(dsBinding);
        }
    }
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

}  // namespace

// --- TBackTableWithCounter --------------------------------------------------------------------------

TBackTableWithCounter::TBackTableWithCounter(const QString& name, const QString& addonTitle, int archiveIndex,
                                             TGraphParent* parent, const QStringList& storedFieldNames,
                                             const QString& boxNo, const QString& letter)
    : TBackTable(name, addonTitle, archiveIndex, parent, storedFieldNames, boxNo, letter) {
    tzCurrRow = new TValue(u"tzCurrRow"_s, this, {(StoredFieldName() + u"_I"_s).left(11)});
    tzCurrRow->SetState(fsReadOnly);
    SetValueTextSilently(tzCurrRow, u"1"_s);
}

// --- TFromWhereItem ---------------------------------------------------------------------------------

TFromWhereItem::TFromWhereItem(const QString& name, TFromWhereTable* table) : TBackDataItem(name, table) {
    oFromWhere = new TFromWhere(u"FromWhere"_s, this, table ? table->StoredFieldName() : QString());
}

void TFromWhereItem::Assign(TGraphParent* source) {
    TBackDataItem::Assign(source);
    if (auto* other = dynamic_cast<TFromWhereItem*>(source); other && other != this)
        oFromWhere->Assign(other->oFromWhere);
}

void TFromWhereItem::SaveToArchive(int16_t workArea) {
    std::vector<TValue*> values;
    collectFieldValues(oFromWhere, values);
    QStringList pairs;
    for (const TValue* value : values)
        if (!value->IsEmpty() && value->GetState() != fsNotApplicable)
            pairs << value->StoredFieldName() + u'=' + value->GetText();
    SetPairs(pairs);
    TBackDataItem::SaveToArchive(workArea);
}

void TFromWhereItem::LoadRow(int16_t workArea, int16_t descWorkArea, int mode) {
    TBackDataItem::LoadRow(workArea, descWorkArea, mode);
    std::vector<TValue*> values;
    collectFieldValues(oFromWhere, values);
    for (int i = 0; i < FieldCount(); ++i) {
        const QString name = FieldName(i);
        if (name.isEmpty())
            continue;
        const auto target = std::find_if(values.begin(), values.end(), [&name](const TValue* value) {
            return rtl::sameText(value->StoredFieldName(), name);
        });
        if (target != values.end())
            SetValueTextSilently(*target, FieldValue(name));
    }
    SetPairs({});
    if (workArea != 0)
        oFromWhere->UpdateStates();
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

TFromWhere* TFromWhereTable::SourceOfRow(int n) const {
    const auto* row = dynamic_cast<const TFromWhereItem*>(RowAtPosition(n));
    return row ? row->oFromWhere : nullptr;
}

TFromWhere* TFromWhereTable::CurrentSource() const {
    if (TFromWhere* source = SourceOfRow(tzCurrRow->GetAsInteger()))
        return source;
    return SourceOfRow(1);
}

void TFromWhereTable::Assign(TGraphParent* source) {
    auto* other = dynamic_cast<TFromWhereTable*>(source);
    if (!other || other == this)
        return;
    TBackTableWithCounter::Assign(source);
    for (int i = 1; i <= RowCount(); ++i)
        CopyFieldInfo(SourceOfRow(i), other->SourceOfRow(i));
}

TGraphMain* TFromWhereTable::FindValue(const QString& key, int kind) {
    if (TGraphMain* found = tzCurrRow->FindValue(key, kind))
        return found;
    if (TFromWhere* source = CurrentSource())
        if (TGraphMain* found = source->FindValue(key, kind))
            return found;
    return TBackTableWithCounter::FindValue(key, kind);
}

void TFromWhereTable::LoadFromArchive(int16_t workArea, int16_t descWorkArea, int mode) {
    TBackTableWithCounter::LoadFromArchive(workArea, descWorkArea, mode);
    if (RowCount() == 0 || descWorkArea == 0)
        return;
    TFromWhere* first = SourceOfRow(1);
    // Work area 0: the descriptions only, the texts stay.
    first->LoadFromArchive(0, descWorkArea, mode);
    first->UpdateStates();
    for (int n = 2; n <= RowCount() + 1; ++n) {
        TFromWhere* source = SourceOfRow(n);
        CopyFieldInfo(source, first);
        source->UpdateStates();
    }
}

void TFromWhereTable::BindControls(QObject* form) {
    TBackTableWithCounter::BindControls(form);
    if (!form)
        return;
    tzCurrRow->BindControls(form);
    if (TFromWhere* source = CurrentSource())
        source->BindControls(form);

    // The row navigation of the box, on the window that has it.
    const QString counterName = tzCurrRow->StoredFieldName();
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
        const BindingState binding(GetDocument());
        upDown->setProperty("value", std::max(1, counter));
    }
}
