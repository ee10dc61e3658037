// A table box of the window's document as the draw grids' events see it: its columns, the cell texts
// of its rows, its own cell editors and the row commands. The window keeps one per table it was asked
// for; a box holds nothing but its table.
#pragma once

#include "core/ui/DrawGridEvents.h"

class TGraphTable;

class TDocGridBox : public TGridBox {
  public:
    explicit TDocGridBox(TGraphTable* table) : table_(table) {}

    TGraphTable* Table() const { return table_; }

    int RowCount() const override;
    int ColumnCount() const override;
    QString ColumnTitle(int column) const override;
    int ColumnMaxLength(int column) const override;
    int ColumnDataType(int column) const override;
    QString ColumnMask(int column) const override;
    Qt::Alignment ColumnAlignment(int column) const override;
    // Empty outside the rows; the blank row's texts as it gives them.
    QString CellText(int column, int row) const override;
    // Into the row, which becomes the table's current one; the blank row too (it adds a new blank row).
    void SetCellText(int column, int row, const QString& text) override;
    bool IsCellEditable(int column, int row) const override;
    uint8_t CellHighlight(int column, int row) const override;
    int ModeCode() const override;
    bool Editable() const override;
    bool IsRowEmpty(int row) const override;
    void RemoveRow(int row) override;
    void InsertNewRow(int row) override;
    bool MoveRow(int from, int to) override;
    void Rebind() override;
    // The table's editor of the cell, asked only for a cell the table lets be edited.
    QWidget* CellEditor(int column, int row) override;
    void MarkDocumentModified() override;

  private:
    TGraphTable* table_;
};
