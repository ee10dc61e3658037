#include "ui/docwindow/DocGridBox.h"

#include "model/documents/ArcDocument.h"
#include "model/tree/GraphTable.h"
#include "model/tree/RowObject.h"

int TDocGridBox::RowCount() const {
    return table_->RowCount();
}

int TDocGridBox::ColumnCount() const {
    return table_->ColumnCount();
}

QString TDocGridBox::ColumnTitle(int column) const {
    return table_->GetColumnTitle(column);
}

int TDocGridBox::ColumnMaxLength(int column) const {
    return table_->GetColumnMaxLength(column);
}

int TDocGridBox::ColumnDataType(int column) const {
    return table_->GetColumnDataType(column);
}

QString TDocGridBox::ColumnMask(int column) const {
    return table_->GetColumnMask(column);
}

Qt::Alignment TDocGridBox::ColumnAlignment(int column) const {
    return table_->GetColumnAlignment(column);
}

QString TDocGridBox::CellText(int column, int row) const {
    // Drawing must not move the table's current row, which the box's commands work on.
    const auto* line = dynamic_cast<const TRowObject*>(table_->RowAtPosition(row));
    return line ? line->GetCellText(column) : QString();
}

void TDocGridBox::SetCellText(int column, int row, const QString& text) {
    if (TRowObject* line = table_->Row(row))
        line->SetCellText(column, text);
}

bool TDocGridBox::IsCellEditable(int column, int row) const {
    return table_->CanEditCell(column, row);
}

uint8_t TDocGridBox::CellHighlight(int column, int row) const {
    return table_->GetCellHighlight(column, row);
}

int TDocGridBox::ModeCode() const {
    return table_->GetModeCode();
}

bool TDocGridBox::Editable() const {
    return table_->GetEditable();
}

bool TDocGridBox::IsRowEmpty(int row) const {
    const auto* line = dynamic_cast<const TRowObject*>(table_->RowAtPosition(row));
    return !line || line->IsEmptyRow();
}

void TDocGridBox::RemoveRow(int row) {
    if (row >= 1 && row <= table_->RowCount())
        table_->PutRow(row, nullptr);
}

void TDocGridBox::InsertNewRow(int row) {
    if (row >= 1 && row <= table_->RowCount() + 1)
        table_->InsertRow(row, table_->CreateRow());
}

bool TDocGridBox::MoveRow(int from, int to) {
    return table_->MoveRow(from, to);
}

void TDocGridBox::Rebind() {
    if (QObject* form = table_->GetForm())
        table_->BindControls(form);
}

QWidget* TDocGridBox::CellEditor(int column, int row) {
    if (!table_->CanEditCell(column, row))
        return nullptr;
    table_->Row(row);
    return table_->GetCellEditor(column, row);
}

void TDocGridBox::MarkDocumentModified() {
    if (auto* document = dynamic_cast<TArcDocument*>(table_->GetDocument()))
        document->SetModified(true);
}
