// The two tables of the inspection act: the documents presented (kind code, name, number, date; archive
// table 4) and the customs seals applied (row number, transport, seal type, seal numbers; table 5). Both
// have four left-aligned columns with a fixed first one, and each stored row carries the act's number
// (its first 23 characters) in NACT. The seals are numbered 1..n whenever the list of rows changes. The
// documents' name column is edited in the table's own editor, whose button (or F4) picks the kind from
// T_DOC.DBF.
#pragma once

#include "model/tree/GraphTable.h"
#include "model/tree/RowObject.h"
#include "model/tree/TableButtonEditor.h"

#include <QString>

#include <array>
#include <memory>

class TSpravValue;
class TValue;

// Today as the act's dates are written: "DD.MM.YYYY".
QString AktToday();

// One column of an act table: title ("|" breaks it in the grid), width in characters, picture-field data
// type (0 text, 6 integer, 14 date) and mask.
struct TAktColumn {
    QString Title;
    int Width = 0;
    int DataType = 0;
    QString Mask;
};

// A row of an act table: its values and the act number it is stored with.
class TAktRow : public TRowObject {
  public:
    TAktRow(const QString& name, TGraphTable* table);

    // The row's values, then NACT := the act number its table was given for the store.
    void SaveToArchive(int16_t workArea) override;
    // What the row adds to the act's checksum text.
    virtual QString ChecksumDigits() const = 0;

  protected:
    // The stored values in the order they are written.
    virtual std::vector<TValue*> StoredValues() const = 0;

  private:
    TValue* actNumber_;
};

class TAktRowsTable : public TGraphTable {
  public:
    TAktRowsTable(const QString& name, int archiveIndex, TGraphParent* parent, const QString& field,
                  const std::array<TAktColumn, 4>& columns);

    // Never the fixed first column.
    bool CanEditCell(int column, int row) const override;
    QString GetColumnTitle(int column) const override;
    int GetColumnMaxLength(int column) const override;
    int GetColumnDataType(int column) const override;
    QString GetColumnMask(int column) const override;
    Qt::Alignment GetColumnAlignment(int column) const override;
    void CellButtonClick(int column) override;
    int ColumnCount() const override { return 4; }
    int FixedColumnCount() const override { return 1; }

    // The filled rows' share of the checksum text, in row order.
    QString ChecksumDigits();

    // Given by the act for the length of a store: what the rows write into NACT.
    QString ActNumber;

  private:
    std::array<TAktColumn, 4> columns_;
};

class TAktDoc : public TAktRow {
  public:
    // A new row is dated today.
    explicit TAktDoc(TGraphTable* table);

    void Assign(TGraphParent* source) override;
    // Columns 0 to 2 the trimmed code, name and number; 3 the date "DD.MM.YYYY".
    QString GetCellText(int column) const override;
    // The trimmed text; a date that is no "DD.MM.YYYY" leaves the row's date as it is.
    void SetCellText(int column, const QString& text) override;
    // A date that cannot be read (an empty one among them) becomes today.
    void LoadRow(int16_t workArea, int16_t descWorkArea, int mode) override;
    // Code, name and number blank; the date does not count.
    bool IsEmptyRow() const override;
    // The code's and the number's digits, then the date as YYYYMMDD.
    QString ChecksumDigits() const override;

    TValue* Code;
    TValue* DocName;
    TValue* Number;
    TValue* Date;

  protected:
    std::vector<TValue*> StoredValues() const override;
};

class TObesp : public TAktRow {
  public:
    explicit TObesp(TGraphTable* table);

    void Assign(TGraphParent* source) override;
    // Column 0 the row number, empty for 0; 1 to 3 the texts.
    QString GetCellText(int column) const override;
    // Column 0 takes the digits (blanks removed; empty is 0), 1 to 3 the trimmed text.
    void SetCellText(int column, const QString& text) override;
    // A row number that is no integer reads as 0.
    void LoadRow(int16_t workArea, int16_t descWorkArea, int mode) override;
    // The three texts blank; the number does not count.
    bool IsEmptyRow() const override;
    // The seal type's, the seal numbers' and the row number's digits.
    QString ChecksumDigits() const override;

    int RowNo() const;
    // Without telling anybody: the numbering follows the rows.
    void SetRowNo(int number);

    TValue* Num;
    TValue* Transport;
    TValue* SealType;
    TValue* SealNumbers;

  protected:
    std::vector<TValue*> StoredValues() const override;
};

class TAktDocs : public TAktRowsTable {
  public:
    TAktDocs(const QString& name, int archiveIndex, TGraphParent* parent, const QString& field);
    ~TAktDocs() override;

    // The kind picker of the name column: the book T_DOC.DBF offered on the row's code; a choice gives
    // the row the code and the name and the editor the name; without one the editor is as it was.
    void CellButtonClick(int column) override;
    TRowObject* CreateRow() override;
    using TGraphTable::GetCellEditor;
    // The name column is edited in the table's own editor, the others in the window's.
    QWidget* GetCellEditor(int column, int row) override;

    TTableButtonEditor& KindEditor() { return kindEditor_; }
    TSpravValue* FSpravValue() const { return sprav_.get(); }

  private:
    // Leaving the own editor: a changed cell marks the act modified.
    void KindEditorExit(int column, int row);

    TTableButtonEditor kindEditor_;
    std::unique_ptr<TSpravValue> sprav_;
    QString openedText_;
};

class TObesps : public TAktRowsTable {
  public:
    TObesps(const QString& name, int archiveIndex, TGraphParent* parent, const QString& field);

    // Filled row i is numbered i, the blank row 0.
    void RowsChanged() override;
    TRowObject* CreateRow() override;
};
