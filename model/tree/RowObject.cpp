/*
 * Gives a row its place in its table and carries its changes upwards. The base SetCellText leads
 * to RowChanged, which may grow the table and then, for a New row, tells the parent. The row
 * stores no position but asks the table each time, so moving rows needs no update here.
 */
#include "model/tree/RowObject.h"

#include "model/tree/DocumentRoot.h"
#include "model/tree/GraphTable.h"

using namespace Qt::Literals::StringLiterals;

TRowObject::TRowObject(const QString& name, TGraphTable* table) : TGraphParent(name, table) {}

QString TRowObject::GetPath() const {
    const TGraphTable* table = Table();
    const QString above = Parent() ? Parent()->GetPath() : QString();
    return above + u'[' + QString::number(table ? table->IndexOfRow(this) : 0) + u']';
}

QString TRowObject::GetCellText(int /*column*/) const {
    return {};
}

void TRowObject::SetCellText(int /*column*/, const QString& /*text*/) {
    RowChanged();
}

void TRowObject::RowChanged() {
    TGraphTable* table = Table();
    // RowCount leaves out the blank row: with 3 filled rows the blank one stands at 4. A change
    // that leaves it empty adds nothing.
    if (table && table->IndexOfRow(this) == table->RowCount() + 1 && !IsEmptyRow()) {
        table->AddBlankRow();
        New = true;
        const TDocumentRoot* doc = GetDocument();
        if (doc && doc->IsIdle() && doc->GetBoundForm())
            table->BindControls(doc->GetBoundForm());
    }
    if (New)
        NotifyTable();
}

void TRowObject::NotifyTable() {
    if (Parent())
        Parent()->ChildChanged(this);
}

void TRowObject::LoadRow(int16_t workArea, int16_t /*descWorkArea*/, int /*mode*/) {
    LogAreaMismatch(*this, workArea);
}

bool TRowObject::IsEmptyRow() const {
    return false;
}

TGraphTable* TRowObject::Table() const {
    return dynamic_cast<TGraphTable*>(Parent());
}

int TRowObject::RowNumber() const {
    const TGraphTable* table = Table();
    if (!table)
        return -1;
    const int at = table->IndexOfRow(this);
    return at >= 1 && at <= table->RowCount() ? at : -1;
}
