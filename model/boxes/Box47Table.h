// Box 47 of a goods item, the calculation of payments: one row per payment with its base, rate, sum,
// currency and method, and an alternative base, rate and sum for combined rates (the value correction
// form adds the previous sum, the change and the payment document). The rows are filled from the goods
// item's fixed payment lines and the declaration's own lines, kept in order of payment-kind group, and
// a changed base, rate or sum recalculates the row; a changed sum or method makes the declaration
// recalculate its payments.
#pragma once

#include "model/boxes/PaymentKinds.h"
#include "model/boxes/PaymentLines.h"
#include "model/tree/GraphTable.h"
#include "model/tree/RowObject.h"
#include "model/tree/TableButtonEditor.h"

#include <QString>

#include <cstdint>
#include <functional>

class TPenalty;
class TValute;

// The sum of base × rate: a "%" rate takes the hundredth part; any other sign's amount is converted
// into the line's currency and multiplied by the sign's currency quantity when that is not 0. Unrounded.
double Box47Amount(double base, double rate, const QString& signCode, double amountVal,
                   const std::function<double(double)>& convert);

class TGr47Table;

class TGr47Row : public TRowObject {
  public:
    explicit TGr47Row(TGraphTable* table);

    void Assign(TGraphParent* source) override;
    void SaveToArchive(int16_t workArea) override;
    QString GetCellText(int column) const override;
    void SetCellText(int column, const QString& text) override;
    void LoadRow(int16_t workArea, int16_t descWorkArea, int mode) override;
    bool IsEmptyRow() const override;

    // Copies a payment line into the row's line and fills the cached name.
    void AssignFromLine(TLinePenalty* line);
    // Recalculates from a grid column; nothing while already running for the row.
    void RecalcFrom(int column);
    int RowKind() const;
    // The kind code of the owning document; 0 outside documents.
    int DocKind() const;

    TLinePenalty* Line() const { return line_; }
    const QString& CachedName() const { return cachedName_; }
    TRateSign RateSign;

  private:
    void fillName();

    TLinePenalty* line_;
    QString cachedName_;
    bool recalculating_ = false;
};

class TGr47Table : public TGraphTable {
  public:
    TGr47Table(const QString& name, int archiveIndex, TGraphParent* parent, const QString& fieldPrefix);

    void ChildChanged(TGraphParent* changed) override;
    // In the blank row only the code; elsewhere every column but the base units.
    bool CanEditCell(int column, int row) const override;
    QString GetColumnTitle(int column) const override;
    int GetColumnMaxLength(int column) const override;
    int GetColumnDataType(int column) const override;
    QString GetColumnMask(int column) const override;
    Qt::Alignment GetColumnAlignment(int column) const override;
    // The button of the editor: the payment kind book (column 1) or the budget classes (2); a chosen
    // code goes into the editor.
    void CellButtonClick(int column) override;
    using TGraphTable::GetCellEditor;
    // Not before the row has a payment code ("Сначала надо указать вид платежа!"); by logical column:
    // the button editor for 1 and 2; at once, without an editor, the rate sign book for 6, the currency
    // book for 8 and the payment method for 9; none for 4; the window's cell editor for the others.
    QWidget* GetCellEditor(int column, int row) override;
    TTableButtonEditor& ButtonEditor() { return buttonEditor_; }
    TRowObject* CreateRow() override;
    int ColumnCount() const override;
    int FixedColumnCount() const override { return 1; }

    // Grid columns above 7 map to the logical column c - 5; 8 to 12 show the alternative side.
    static int LogicalColumn(int column) { return column > 7 ? column - 5 : column; }
    static bool IsAlternativeColumn(int column) { return column >= 8 && column <= 12; }

    // The goods item's number, 0 outside a goods item.
    int ItemNumber() const;
    // A goods item's rows are its own: the range of its number under the document's (N_TOV beside the
    // archive number in the order NOM_P); outside a goods item the document's whole range.
    void LoadFromArchive(int16_t workArea, int16_t descWorkArea, int mode) override;
    void SaveToArchive(int16_t workArea) override;

    TGr47Row* RowAt(int n) const;
    TLinePenalty* RowLine(int n) const;
    int RowKind(int n) const;
    int FindKindRow(int group, int startRow) const;
    int FindCodeRow(int code, int startRow) const;
    void DeleteGroup(int group);
    void DeletePaymentCode(int code);
    // Bit n of the set stands for group n.
    void DeleteGroupRows(uint16_t groups);
    // 0 the groups 0 and 1, 1 the groups 2 to 12, 2 all of them; another type deletes nothing.
    void DeleteRowsOfType(int fillType);
    void FillFromPayments(int fillType, bool merge);
    void SortByKind();
    // A rate sign chosen for row n in grid column 6 (main) or 11 (alternative): the row's sign record
    // is read from the rate-sign book, the sign takes it, an empty base is filled from the goods item,
    // and the row recalculates.
    void ApplyRateSign(int n, int column, const QString& code);
    // A row's sum or method changed, or a row told the table: the declaration recalculates.
    void OnLineChange(TGraphParent* changed);

  private:
    void scopeToItem();

    TTableButtonEditor buttonEditor_;
};

// Rebuilds the goods item's box 47 rows of a payment whose line changed: only in an idle cargo
// declaration that does not hold its rows, in state 6 for the time of the rebuild.
void SyncBox47Rows(TPenalty* payment);
