// The template editor's grids over in-memory tables: one row per record, the table's current record the
// grid's current row. Text columns are typed into; pick-list columns offer a list of texts; look-up
// columns hold a key of another table and show and choose that table's name of it; check columns tick a
// Boolean. The navigator moves through the table and inserts, deletes, edits, posts and cancels records.
// A table error (a record that fails to post) is shown and leaves the grid on the record it was on.
#pragma once

#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QWidget>

#include <vector>

class QToolButton;
class TMemTable;

namespace vcl {
class DataSource;
}

namespace qor {

enum class TMemColumnKind { Text, PickList, LookUp, Check };

struct TMemGridColumn {
    QString FieldName;
    QString Caption;
    TMemColumnKind Kind = TMemColumnKind::Text;
    QStringList PickList;
    // Look-up: the field's value is a LookupKey of LookupTable; the cell shows that record's LookupResult.
    TMemTable* LookupTable = nullptr;
    QString LookupKey, LookupResult;
};

class TMemGrid : public QTableWidget {
    Q_OBJECT
  public:
    explicit TMemGrid(QWidget* parent = nullptr);
    ~TMemGrid() override;

    // Not owned; the grid follows the table's moves and changes.
    void SetTable(TMemTable* table);
    TMemTable* Table() const { return table_; }
    TMemGridColumn& AddColumn(const QString& fieldName, const QString& caption,
                              TMemColumnKind kind = TMemColumnKind::Text);
    TMemGridColumn& Columns(int index) { return columns_[size_t(index)]; }
    int ColumnIndex(const QString& fieldName) const;
    // The texts the editor of a pick-list or look-up column offers.
    QStringList Choices(int col) const;

    // The rows from the table again.
    void Reload();
    // As the user enters a cell: a look-up column takes the name to choose, a check column "1" or "0".
    void SetCellText(int row, int col, const QString& text);
    QString CellText(int row, int col) const;

  private:
    void itemEdited(QTableWidgetItem* item);
    void currentMoved(int row, int prevRow);
    void fillRow(int row);
    // The record's value of a column as the cell shows it.
    QString shown(int col) const;
    // The look-up table's value of take on the first record whose match reads as value; null for none.
    QVariant lookUp(const TMemGridColumn& c, const QString& match, const QString& value,
                    const QString& take) const;

    TMemTable* table_ = nullptr;
    vcl::DataSource* source_ = nullptr;
    std::vector<TMemGridColumn> columns_;
    bool loading_ = false;
};

// The combo box editor of pick-list and look-up cells.
class TMemGridDelegate : public QStyledItemDelegate {
  public:
    explicit TMemGridDelegate(TMemGrid& grid) : QStyledItemDelegate(&grid), grid_(grid) {}
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

  private:
    TMemGrid& grid_;
};

enum TNavigateBtn { nbFirst, nbPrior, nbNext, nbLast, nbInsert, nbDelete, nbEdit, nbPost, nbCancel };

class TMemNavigator : public QWidget {
    Q_OBJECT
  public:
    // The buttons shown, in the navigator's order.
    TMemNavigator(QWidget* parent, std::initializer_list<TNavigateBtn> shown);
    void SetTable(TMemTable* table) { table_ = table; }
    // nullptr for a button not shown.
    QToolButton* Button(TNavigateBtn which) const { return buttons_[which]; }
    void BtnClick(TNavigateBtn which);

  private:
    TMemTable* table_ = nullptr;
    QToolButton* buttons_[nbCancel + 1] = {};
};

// Moves the current record one place up (delta -1) or down (+1), its values and those of its neighbour
// exchanged; nothing at the ends or in an empty table. The moved record stays current.
void MoveRecord(TMemTable& table, int delta);

}  // namespace qor
