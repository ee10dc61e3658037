// The banded data grid the document base shows its tables in: the columns of a dataset's fields, each
// with its caption, width and visibility, gathered in bands, column groups under a band header row. A
// band shows its visible columns in column order, and the bands stand in band order; band headers can be
// hidden, the bands then still order the columns. The rows are the table grid's: it shows the dataset's
// table without loading it, walks it in its order and switches the order by a click on a column title.
// Any other dataset (an in-memory table) is shown through the dataset face, one row per record, and
// edited in place; what only a DBF table has (orders, engine record numbers, marks, filters) is then
// simply absent. Such a dataset is read whole again on each change of its data, walking it with its
// controls disabled (its scroll events fire), as editors' small tables are.
#pragma once

#include "platform/vcl/DataSource.h"
#include "platform/vcl/Dataset.h"
#include "platform/widgets/ApolloGrid.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class TdxDBGrid;

// What a cell offers beside typing: a list of texts to pick from (other texts are taken too), a look-up
// (the field holds a key of another dataset; the cell shows and offers that dataset's name for it), or a
// check box over a Boolean field. A DBF table's rows are shown and edited by the table grid as texts.
enum class TdxColumnKind { Text, PickList, LookUp, CheckBox };

class TdxGridBand {
  public:
    explicit TdxGridBand(TdxDBGrid& grid) : grid_(grid) {}
    QString Caption() const { return caption_; }
    void SetCaption(const QString& caption);
    bool Visible() const { return visible_; }
    void SetVisible(bool visible);
    // The place among the grid's bands.
    int Index() const;
    void SetIndex(int index);

  private:
    TdxDBGrid& grid_;
    QString caption_;
    bool visible_ = true;
};

class TdxDBGridColumn {
  public:
    TdxDBGridColumn(TdxDBGrid& grid, const QString& fieldName);

    QString FieldName() const { return fieldName_; }
    QString Caption() const { return caption_; }
    void SetCaption(const QString& caption);
    int Width() const { return width_; }
    void SetWidth(int width);
    bool Visible() const { return visible_; }
    void SetVisible(bool visible);
    TdxGridBand* Band() const { return band_; }
    // The band's place; a place with no band is refused (DatabaseError).
    int BandIndex() const;
    void SetBandIndex(int index);
    // The place among all the grid's columns.
    int Index() const;
    void SetIndex(int index);
    // The place among the columns of its band.
    int ColIndex() const;
    void SetColIndex(int index);
    // The dataset's field of the column's name, or none (a dataset that is no table has no fields
    // objects).
    vcl::Field* Field() const;

    TdxColumnKind Kind() const { return kind_; }
    void SetKind(TdxColumnKind kind);
    QStringList PickList() const { return pickList_; }
    void SetPickList(const QStringList& items) { pickList_ = items; }
    // A look-up column: its field holds a keyField value of the dataset, shown as that record's
    // resultField.
    void SetLookup(vcl::CustomDataset* dataset, const QString& keyField, const QString& resultField);
    vcl::CustomDataset* LookupDataSet() const { return lookup_; }
    QString LookupKeyField() const { return lookupKey_; }
    QString LookupResultField() const { return lookupResult_; }
    // The texts the cell's editor offers: the pick list, or the look-up dataset's names in its order.
    QStringList Choices() const;

  private:
    friend class TdxDBGrid;
    friend class TdxGridView;
    // The current record's value as the cell shows it ("1" or "0" for a check box).
    QString shownText() const;
    // What the field takes for a text entered into the cell.
    QVariant enteredValue(const QString& text) const;
    TdxDBGrid& grid_;
    QString fieldName_;
    QString caption_;
    int width_ = 64;
    bool visible_ = true;
    TdxGridBand* band_ = nullptr;
    TdxColumnKind kind_ = TdxColumnKind::Text;
    QStringList pickList_;
    QPointer<vcl::CustomDataset> lookup_;
    QString lookupKey_, lookupResult_;
};

// The table grid under the band headers: it tells the banded grid when the user sizes a column or moves
// to another one. Over a dataset that is no table it shows the records itself, read through the dataset
// face, with the columns' in-place editors; with goEditing the user edits them.
class TdxGridView : public TApolloGrid {
    Q_OBJECT
  public:
    explicit TdxGridView(TdxDBGrid& owner);
    ~TdxGridView() override;

  protected:
    void ColumnSized() override;
    bool SelectCell(int col, int row) override;
    void DrawCell(int col, int row, const QRect& rect, TGridDrawState state, QPainter& painter) override;
    void CustomCellColors(int col, int row, TGridDrawState state, QColor& background, QColor& text) override;
    void KeyDown(int& key, Qt::KeyboardModifiers shift) override;
    void KeyPress(QChar& key) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    friend class TdxDBGrid;
    // Shows the dataset record by record (nullptr: back to the table view).
    void showRecords(vcl::CustomDataset* dataset);
    bool showsRecords() const { return records_ != nullptr; }
    // Reads the rows again: all of them in browse state, only the current one while it is edited (a
    // move would post it).
    void reloadRows();
    TdxDBGridColumn* columnAt(int col) const;
    bool canEdit() const;
    // Opens the editor on the current cell, its text replaced by a typed one when given.
    bool openEditor(const QString& typed = {});
    void closeEditor(bool accept);
    // The text into the current record's field of the column, as the user enters it.
    bool enter(int col, const QString& text);
    void toggleCheck();

    TdxDBGrid& owner_;
    QPointer<vcl::CustomDataset> records_;
    std::vector<QStringList> rows_;
    bool loading_ = false;
    QPointer<QWidget> editor_;
    int editorCol_ = 0;
    bool closing_ = false;
};

class TdxDBGrid : public QWidget {
    Q_OBJECT
  public:
    // One band to begin with, as a new grid has.
    explicit TdxDBGrid(QWidget* parent = nullptr);
    ~TdxDBGrid() override;

    vcl::DataSource* DataSource() const { return source_; }
    // The grid follows the source's dataset: it shows it while it is open, and makes a column for each of
    // its fields when it opens and the grid has none.
    void SetDataSource(vcl::DataSource* source);
    vcl::TableDataset* DataSet() const;
    // The source's dataset of either kind; DataSet() answers it only when it is a table.
    vcl::CustomDataset* CustomDataSet() const;

    int BandCount() const { return int(bands_.size()); }
    TdxGridBand* Bands(int index) const;
    TdxGridBand* AddBand();
    // Its columns go to the first band left.
    void DeleteBand(TdxGridBand* band);
    bool ShowBands() const { return showBands_; }
    void SetShowBands(bool show);

    int ColumnCount() const { return int(columns_.size()); }
    TdxDBGridColumn* Columns(int index) const;
    TdxDBGridColumn* ColumnByFieldName(const QString& fieldName) const;
    // A new column at the end, in the first band.
    TdxDBGridColumn* CreateColumn(const QString& fieldName);
    void DestroyColumns();
    // One column per field of the dataset, in field order, captioned with the fields' labels.
    void CreateDefaultColumns();
    // The visible columns of the visible bands, as they stand on screen.
    std::vector<TdxDBGridColumn*> ShownColumns() const { return shown_; }

    TdxDBGridColumn* FocusedColumn() const;
    void SetFocusedColumn(TdxDBGridColumn* column);
    // Focuses the shown column of that field; false when none shows it.
    bool SetFocusedField(const QString& fieldName);
    // The marked rows as bookmarks, in record order.
    QList<vcl::Bookmark> SelectedBookmarks() const;

    // Changes between the two are shown once, at the end.
    void BeginUpdate();
    void EndUpdate();
    // Shows the dataset's rows again from the table.
    void RefreshData();

    // Over a dataset that is no table: the rows shown (one per record), a cell's text (row from 0, col
    // among ShownColumns; a check box "1" or "0"), a text entered into a cell as the user enters it (the
    // cell focused first; a look-up takes the name, a check box "1" or "0"), and the in-place editor
    // opened on the focused cell.
    int RecordRowCount() const;
    QString CellText(int row, int col) const;
    void SetCellText(int row, int col, const QString& text);
    bool ShowEditor();
    QWidget* InplaceEditor() const;

    TdxGridView* View() const { return view_; }
    QWidget* BandHeader() const { return header_; }

    // Asked for each data cell once its colours are chosen: the column, the row's place among the grid's
    // rows (0 the first), whether the row is the focused one and the cell the focused cell.
    std::function<void(TdxDBGridColumn* column, int row, bool focusedRow, bool focusedCell, QColor& background,
                       QColor& text)>
        OnCustomDrawCell;

  signals:
    void focusedColumnChanged(TdxDBGridColumn* column);
    void layoutChanged();

  private:
    friend class TdxGridBand;
    friend class TdxDBGridColumn;
    friend class TdxGridView;
    class Header;

    void changed();
    void layoutColumns();
    void datasetStateChanged();
    void datasetChanged();
    int indexOf(const TdxGridBand* band) const;
    int indexOf(const TdxDBGridColumn* column) const;
    void moveColumn(TdxDBGridColumn* column, int index);
    void moveBand(TdxGridBand* band, int index);
    void columnSizedInView();
    void cellSelected(int col);

    QPointer<vcl::DataSource> source_;
    QPointer<vcl::CustomDataset> shownDataset_;
    std::vector<std::unique_ptr<TdxGridBand>> bands_;
    std::vector<std::unique_ptr<TdxDBGridColumn>> columns_;
    std::vector<TdxDBGridColumn*> shown_;
    bool showBands_ = false;
    int updating_ = 0;
    bool pending_ = false;
    QWidget* header_ = nullptr;
    TdxGridView* view_ = nullptr;
};
