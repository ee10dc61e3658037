// The banded data grid the document base shows its tables in: the columns of a dataset's fields, each
// with its caption, width and visibility, gathered in bands, column groups under a band header row. A
// band shows its visible columns in column order, and the bands stand in band order; band headers can be
// hidden, the bands then still order the columns. The rows are the table grid's: it shows the dataset's
// table without loading it, walks it in its order and switches the order by a click on a column title.
#pragma once

#include "core/ui/ApolloGrid.h"
#include "platform/vcl/DataSource.h"
#include "platform/vcl/Dataset.h"

#include <QPointer>
#include <QWidget>

#include <memory>
#include <vector>

class TdxDBGrid;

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
    // The dataset's field of the column's name, or none.
    vcl::Field* Field() const;

  private:
    friend class TdxDBGrid;
    TdxDBGrid& grid_;
    QString fieldName_;
    QString caption_;
    int width_ = 64;
    bool visible_ = true;
    TdxGridBand* band_ = nullptr;
};

// The table grid under the band headers: it tells the banded grid when the user sizes a column or moves
// to another one.
class TdxGridView : public TApolloGrid {
    Q_OBJECT
  public:
    explicit TdxGridView(TdxDBGrid& owner);

  protected:
    void ColumnSized() override;
    bool SelectCell(int col, int row) override;

  private:
    TdxDBGrid& owner_;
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

    TdxGridView* View() const { return view_; }
    QWidget* BandHeader() const { return header_; }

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
    int indexOf(const TdxGridBand* band) const;
    int indexOf(const TdxDBGridColumn* column) const;
    void moveColumn(TdxDBGridColumn* column, int index);
    void moveBand(TdxGridBand* band, int index);
    void columnSizedInView();
    void cellSelected(int col);

    QPointer<vcl::DataSource> source_;
    QPointer<vcl::TableDataset> shownDataset_;
    std::vector<std::unique_ptr<TdxGridBand>> bands_;
    std::vector<std::unique_ptr<TdxDBGridColumn>> columns_;
    std::vector<TdxDBGridColumn*> shown_;
    bool showBands_ = false;
    int updating_ = 0;
    bool pending_ = false;
    QWidget* header_ = nullptr;
    TdxGridView* view_ = nullptr;
};
