// Box B of the cargo declaration: one row per payment of the declaration (kind, income code, amount,
// currency and rate, kind of security, the payment documents that pay it). Rows live in the kind's
// archive table 5; old documents kept box B as fixed lines of the main record, which load as rows.
#pragma once

#include "model/boxes/BoxesAToD.h"
#include "model/tree/GraphTable.h"
#include "model/tree/RowObject.h"
#include "model/tree/TableButtonEditor.h"

#include <QString>

#include <array>
#include <functional>

class TGrBRow : public TRowObject {
  public:
    explicit TGrBRow(TGraphTable* table);

    void Assign(TGraphParent* source) override;
    void SaveToArchive(int16_t workArea) override;
    QString GetCellText(int column) const override;
    void SetCellText(int column, const QString& text) override;
    void LoadRow(int16_t workArea, int16_t descWorkArea, int mode) override;
    bool IsEmptyRow() const override;

    // A changed currency code or rate in an idle document marks the line and the table not counted.
    void OnLineChange(TGraphParent* changed);
    // Binds the payment documents the numbers name (", "-separated, each maybe followed by " ОТ " and a
    // date) to the row's payment through the declaration's link table, as far as their money goes.
    void BindPaymentDocuments(const QString& previousText);

    TGraphBItem* Line() const { return line_; }
    const QString& CachedName() const { return cachedName_; }

  private:
    void fillName();

    TGraphBItem* line_;
    QString cachedName_;
};

class TGrBTable : public TGraphTable {
  public:
    TGrBTable(const QString& name, int archiveIndex, TGraphParent* parent, const QString& fieldPrefix);

    // In the blank row only the code; the amount opens the currency, security and documents.
    bool CanEditCell(int column, int row) const override;
    QString GetColumnTitle(int column) const override;
    int GetColumnMaxLength(int column) const override;
    int GetColumnDataType(int column) const override;
    QString GetColumnMask(int column) const override;
    Qt::Alignment GetColumnAlignment(int column) const override;
    // The button of the editor: the payment kind book (column 1), the budget classes (2), the currency
    // book (4) or the window's F3 menu item (8); a chosen code goes into the editor.
    void CellButtonClick(int column) override;
    using TGraphTable::GetCellEditor;
    // Not before the row has a payment code ("Сначала надо указать вид платежа!"); the button editor for
    // columns 1, 2 and 4, and for 8 when the window's menu has an F3 item; the security choice at once
    // for 7; none for 5 and 6; the window's cell editor for the others.
    QWidget* GetCellEditor(int column, int row) override;
    TTableButtonEditor& ButtonEditor() { return buttonEditor_; }
    // The larger of the table's and the row line's highlight.
    uint8_t GetCellHighlight(int column, int row) const override;
    TRowObject* CreateRow() override;
    int ColumnCount() const override { return 9; }
    int FixedColumnCount() const override { return 1; }

    void LoadRows(int16_t workArea, int16_t descWorkArea, int mode);
    TGrBRow* RowAt(int n) const;
    TGraphBItem* RowItem(int n) const;
    int RowKind(int n) const;
    // The first row of the group whose sub-code starts with a blank or "1"; -1 when none.
    int FindPaymentRow(int group) const;
    // The first row of exactly the code and, unless empty, the sub-code; -1 when none.
    int FindCodeRow(const QString& code, const QString& subCode) const;
    // The old fixed lines with a code, in order, as rows; then sorted.
    void ConvertLines(const std::array<TGraphBItem*, 13>& lines);
    void SortRows();

    // Asks the kind of security of row n and writes it; closing the question changes nothing.
    void ChooseMaintKind(int n);
    // For a code of group 7, asks the sub-code of row n; closing the question changes nothing.
    void ChooseSubCode(int n);

  private:
    TTableButtonEditor buttonEditor_;
};
