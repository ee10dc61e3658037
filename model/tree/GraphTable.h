// Table boxes: a field node whose content is a list of rows (payments, back-sheet tables, wagons,
// documents, seals). The table keeps one blank row at the end for the user to type into, binds itself to
// the draw grid "dbe" + its field name, and maps its rows onto the records of its archive table whose key
// starts with the document's archive number (six digits, then KeyFrom to KeyTo), in the order of an index
// tag. Saving reuses the records of that range row by row under record locks, recalling deleted ones,
// appends what is missing and deletes the surplus. Concrete tables supply the columns and the row class.
#pragma once

#include "model/tree/GraphMain.h"
#include "model/tree/RowObject.h"
#include "platform/rtl/Exceptions.h"

#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

class QWidget;
class TDrawGrid;

// The user stopped a table box's save at a busy record: what was written so far stays written, the rest
// of the box is not saved. The document tells the user and stays modified.
class ETableSaveIncomplete : public rtl::Exception {
  public:
    ETableSaveIncomplete(const QString& message, TGraphTable* table)
        : rtl::Exception(message), Table(table) {}
    TGraphTable* Table;
};

class TGraphTable : public TGraphMain, public TRowHolder {
  public:
    TGraphTable(const QString& name, TGraphParent* parent, const QStringList& storedFieldNames);
    TGraphTable(const QString& name, int archiveIndex, TGraphParent* parent,
                const QStringList& storedFieldNames);
    ~TGraphTable() override;

    // From a table of the same class: the other's filled rows, each into a new row before the blank one.
    void Assign(TGraphParent* source) override;
    void BindControls(QObject* form) override;
    // Adds the range's rows to those present: callers clear the rows first.
    void LoadFromArchive(int16_t workArea, int16_t descWorkArea, int mode) override;
    // Raises ETableSaveIncomplete when the user gives up on a busy record.
    void SaveToArchive(int16_t workArea) override;
    // Kinds 1, 2, 4: the table's mode code; 0, 3, 5: its field name; else the current row answers.
    TGraphMain* FindValue(const QString& key, int kind) override;
    bool GetEditable() const override;
    bool IsEmpty() const override;

    // After those of every field node:
    virtual bool CanEditCell(int column, int row) const;
    virtual QString GetColumnTitle(int column) const = 0;
    virtual int GetColumnMaxLength(int column) const = 0;
    // A picture-field data type.
    virtual int GetColumnDataType(int column) const = 0;
    virtual QString GetColumnMask(int column) const = 0;
    virtual Qt::Alignment GetColumnAlignment(int column) const = 0;
    virtual void CellButtonClick(int column) = 0;
    // After every change of the row list.
    virtual void RowsChanged();
    virtual uint8_t GetCellHighlight(int column, int row) const;
    virtual void SetCellHighlight(int column, int row, uint8_t kind);
    // Before each row writes itself into its record.
    virtual void PrepareRowRecord();
    // A new empty row of the table's row class, child of the table.
    virtual TRowObject* CreateRow() = 0;
    // The window's cell editor; nullptr without an editor window.
    virtual QWidget* GetCellEditor() const;
    // The editor of a cell, opened on it: the window's cell editor unless the table has editors of its
    // own; nullptr when the cell may not be edited, and after a choice that ran at once in its place.
    virtual QWidget* GetCellEditor(int column, int row);
    virtual int ColumnCount() const;
    virtual int FixedColumnCount() const;
    // Whether the current record of the work area belongs to this table.
    virtual bool AcceptRecord(int16_t workArea);

    // Filled rows (the blank row not counted).
    int RowCount() const;
    // Row n (1-based; RowCount + 1 is the blank row), which becomes current; nullptr outside the list.
    TRowObject* Row(int n);
    // 1-based; 0 when the row is not in the table.
    int IndexOfRow(const TGraphParent* row) const;
    // A row at the blank row's place goes before it; elsewhere it replaces row n. None removes row n
    // (never the blank row).
    void PutRow(int n, TRowObject* row);
    void InsertRow(int n, TRowObject* row);
    // False unless both places are filled rows.
    bool MoveRow(int from, int to);
    void ClearRows();
    void AddBlankRow();

    uint8_t Highlight() const { return highlight_; }
    // Rebinds on a change: inside a goods item only while the window shows that goods item.
    void SetHighlight(uint8_t kind);
    void RefreshGrid();
    // The owning document's kind; 0 outside documents.
    int DocumentKind() const;
    // False after a save the user stopped at a busy record, until the next save.
    bool SaveComplete() const { return saveComplete_; }

    // 1-based; the first row when it lies outside the list.
    int CurrentRow = 0;
    bool NewlyBuilt = true;
    QString KeyFrom;
    QString KeyTo;
    // Orders the range; "NOM_P" for saving when empty.
    QString IndexTag;

    int RowPosition(const TGraphParent* row) const override { return IndexOfRow(row); }
    TGraphParent* RowAtPosition(int position) const override;

  private:
    // The rows, made on first use: the blank row comes from CreateRow, which a constructor cannot call.
    std::vector<TRowObject*>& rows() const;
    void freeRow(TRowObject* row);
    // The grid "dbe" + field name on the form; nullptr when none.
    TDrawGrid* gridOn(QObject* form) const;
    // The number the range starts with; nullopt outside documents.
    std::optional<int> scopeNumber() const;

    mutable std::vector<TRowObject*> rows_;
    mutable bool rowsMade_ = false;
    uint8_t highlight_ = 0;
    bool saveComplete_ = true;
};

// While the goods-assortment storage loads its rows, it names the document number that table boxes read
// their ranges under; nullopt the rest of the time.
using TAssortmentLoadingNumber = std::function<std::optional<int>()>;
void SetAssortmentLoadingNumber(TAssortmentLoadingNumber source);
// Whether one is installed (the program's wiring check reads it).
bool AssortmentLoadingNumberInstalled();
