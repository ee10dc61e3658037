// The five row tables of the railway waybill СМГС: the wagons (boxes 27 to 31), the border stations of box
// 7, the cargo (boxes 9 to 13 and 32), the attached documents and the seals. Each row is a line of cells
// kept in fields of its own archive table, under the waybill's archive number; texts are trimmed, number
// cells refuse texts that are no numbers, and a row of blank or zero cells is never kept. The cargo
// table writes the totals of places and weight in words into boxes 14 and 15 as cells change; the
// border stations number themselves, take the names of typed codes from the railway books and have a
// picker editor of their own on the road and station codes.
#pragma once

#include "model/tree/GraphTable.h"
#include "model/tree/RowObject.h"
#include "model/tree/TableButtonEditor.h"

#include <QString>

#include <memory>
#include <vector>

class TSpravValue;
class TValue;

// The kind of a cell: what it takes and how it shows.
enum class TSMGSCell { Text, Integer, Double };

// A row of cells, each a value on its archive field.
class TSMGSRow : public TRowObject {
  public:
    // Every cell of a row of the same class.
    void Assign(TGraphParent* source) override;
    // Every cell into its field; numbers as their text.
    void SaveToArchive(int16_t workArea) override;
    // A number cell shows blank for 0.
    QString GetCellText(int column) const override;
    // A text is trimmed; a number cell takes a blank text as 0 and keeps its number for a text that is
    // none. A changed cell tells the table, which then knows the column set last.
    void SetCellText(int column, const QString& text) override;
    // Every field as trimmed text; a number field that reads as no number loads 0.
    void LoadRow(int16_t workArea, int16_t descWorkArea, int mode) override;
    // Every cell blank or zero.
    bool IsEmptyRow() const override;

    TValue* Cell(int column) const;
    int CellCount() const { return int(cells_.size()); }

  protected:
    TSMGSRow(const QString& name, TGraphTable* table);
    TValue* addCell(const QString& field, TSMGSCell kind);
    // The cells that make a row filled, the others loaded and saved.
    virtual bool countsForFilling(int column) const;
    // The cells the row load reads.
    virtual bool loadsCell(int column) const;
    // After a changed cell, before the table hears of it.
    virtual void cellChanged(int column);

  private:
    struct CellSlot {
        TValue* value;
        TSMGSCell kind;
    };
    std::vector<CellSlot> cells_;
};

class TWagon : public TSMGSRow {
  public:
    explicit TWagon(TGraphTable* table);
};

class TTransStation : public TSMGSRow {
  public:
    explicit TTransStation(TGraphTable* table);
    // Cells 1 to 4: the number is the table's.
    void Assign(TGraphParent* source) override;

  protected:
    bool countsForFilling(int column) const override;
    bool loadsCell(int column) const override;
    // A typed road or station code takes its name from the book while the document is idle.
    void cellChanged(int column) override;
};

class TSMGSOneGood : public TSMGSRow {
  public:
    explicit TSMGSOneGood(TGraphTable* table);

  protected:
    void cellChanged(int column) override;
};

class TSMGSOneDocum : public TSMGSRow {
  public:
    explicit TSMGSOneDocum(TGraphTable* table);
};

class TSMGSOnePlomb : public TSMGSRow {
  public:
    explicit TSMGSOnePlomb(TGraphTable* table);
};

// A column of a table: title ("|" breaks the line), width in characters, editor data type (0 text, 4 long
// integer, 6 integer, 11 double), mask and alignment.
struct TSMGSColumn {
    QString Title;
    int Width;
    int DataType;
    QString Mask;
    bool RightAligned;
};

// What the five tables share: their columns from one list and no picker of their own.
class TSMGSTable : public TGraphTable {
  public:
    QString GetColumnTitle(int column) const override;
    int GetColumnMaxLength(int column) const override;
    int GetColumnDataType(int column) const override;
    QString GetColumnMask(int column) const override;
    Qt::Alignment GetColumnAlignment(int column) const override;
    void CellButtonClick(int column) override;
    int ColumnCount() const override;

  protected:
    TSMGSTable(const QString& name, int archiveIndex, TGraphParent* parent, const QString& gridName,
               std::vector<TSMGSColumn> columns);

  private:
    const TSMGSColumn* column(int n) const;
    std::vector<TSMGSColumn> columns_;
};

class TWagons : public TSMGSTable {
  public:
    TWagons(const QString& name, int archiveIndex, TGraphParent* parent);
    TRowObject* CreateRow() override;
};

class TTransStations : public TSMGSTable {
  public:
    TTransStations(const QString& name, int archiveIndex, TGraphParent* parent);
    ~TTransStations() override;

    TRowObject* CreateRow() override;
    int FixedColumnCount() const override { return 1; }
    // The filled rows are numbered 1 to n in their order, the blank row 0.
    void RowsChanged() override;
    using TGraphTable::GetCellEditor;
    // The picker editor on the road and station codes (columns 1 and 3); the window's editor elsewhere.
    QWidget* GetCellEditor(int column, int row) override;
    // The picker of the editor's column: the roads for 1, for 3 the stations of the row's road. A choice
    // puts the code into the editor and the name into the next cell; without one the editor keeps what
    // it showed.
    void CellButtonClick(int column) override;

    TTableButtonEditor& ButtonEditor() { return editor_; }
    TSpravValue* Picker() const { return picker_.get(); }

  private:
    TTableButtonEditor editor_{this};
    std::unique_ptr<TSpravValue> picker_;
    QString openedText_;
};

class TSMGSGoods : public TSMGSTable {
  public:
    TSMGSGoods(const QString& name, int archiveIndex, TGraphParent* parent);
    TRowObject* CreateRow() override;
    // A changed row: box 14 follows the places, box 15 the sender's weights (both when the column is not
    // known); the boxes are shown again on the waybill's window.
    void ChildChanged(TGraphParent* changed) override;

    // The sum of the places of the filled rows; of the sender's weights (the integer each begins with).
    int TotalPlaces();
    int TotalWeight();
    // The column set last; -1 when none.
    int ChangedColumn = -1;
    // The words boxes 14 and 15 of the waybill that holds the table; none elsewhere.
    TValue* PlacesWords = nullptr;
    TValue* WeightWords = nullptr;
};

class TDocums : public TSMGSTable {
  public:
    TDocums(const QString& name, int archiveIndex, TGraphParent* parent);
    TRowObject* CreateRow() override;
};

class TPlombs : public TSMGSTable {
  public:
    TPlombs(const QString& name, int archiveIndex, TGraphParent* parent);
    TRowObject* CreateRow() override;
};

// The number in Russian words, neuter for places (gender 2) or masculine for weights and amounts (0);
// empty for 0.
QString SMGSNumberWords(int number, int gender);
