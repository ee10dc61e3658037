// The permits of a deal passport of instruction 117-I: a back-sheet table of number, date, sum and expiry,
// one row a permit. A permit without a number takes no date, sum or expiry; a cell empty by its column's
// rule (a blank number, no date or the zero date, a sum that is zero or no number) reads and is stored as
// empty. The date columns are edited in a date editor of the table's own (F4 or its button opens the date
// window), the others in the window's cell editor.
#pragma once

#include "model/boxes/BackTable.h"
#include "platform/vcl/ComboEdit.h"

#include <QPointer>

class TPermitRow : public TBackDataItem {
  public:
    TPermitRow(const QString& name, TBackTable* table);

    QString GetCellText(int column) const override;
    // Columns 1 to 3 only once the permit has a number.
    void SetCellText(int column, const QString& text) override;
    // All four cells empty.
    bool IsEmptyRow() const override;

    // The text of a column as its rule reads it: empty when empty by the rule.
    static QString CellTextOf(int column, const QString& stored);
};

class TPermitsTable : public TBackTable {
  public:
    TPermitsTable(const QString& name, TGraphParent* parent);
    ~TPermitsTable() override;

    // The number always; the others once the row has a number.
    bool CanEditCell(int column, int row) const override;
    QString GetColumnTitle(int column) const override;
    int GetColumnMaxLength(int column) const override;
    // 0 text, 14 date, 11 number.
    int GetColumnDataType(int column) const override;
    QString GetColumnMask(int column) const override;
    Qt::Alignment GetColumnAlignment(int column) const override;
    TRowObject* CreateRow() override;
    int ColumnCount() const override { return 4; }
    int FixedColumnCount() const override { return 0; }

    using TGraphTable::GetCellEditor;
    // The date editor for columns 1 and 3, opened on the cell's date; the window's cell editor for the
    // others; nullptr when the cell may not be edited or there is no editor window.
    QWidget* GetCellEditor(int column, int row) override;

    // The date editor shows: it grows to hold its text and button.
    void DateEditorEnter();
    // A changed text goes into the cell; a cell whose stored text changed marks the document modified.
    void DateEditorExit();
    // The button or F4: the date window, started from the editor's date.
    void DateEditorClick();

    vcl::ComboEdit* DateEditor() const { return dateEditor_; }

  private:
    vcl::ComboEdit* dateEditor();

    QPointer<vcl::ComboEdit> dateEditor_;
    int editRow_ = 0;
    int editColumn_ = -1;
};
