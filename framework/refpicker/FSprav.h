// The picker's window "Выбор из справочника": a title panel instead of a caption bar (dragging it moves
// the window, its close picture closes it), the quick-search bar with the sort list, the table's grid
// with its pop-up "Настроить вид таблицы", and the record count with "Применить" and "Отмена". A double
// click or Enter in the grid chooses the record as "Применить" does.
#pragma once

#include <QDialog>
#include <QPoint>

#include <functional>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QToolBar;
class TdxDBGrid;
class TdxDBGridColumn;
class TqOrSkinImage;

namespace vcl {
class DataSource;
}

class TSpravForm : public QDialog {
    Q_OBJECT
  public:
    explicit TSpravForm(QWidget* parent = nullptr);
    ~TSpravForm() override;

    // The height of a window's caption bar: the window loses it when shown, and the stored heights
    // include it.
    static int CaptionBarHeight();

    void SetRecCount(int count);
    // No captions hide the list.
    void SetSortOrdersList(const QStringList& captions);
    // Selects entry i when there is one.
    void SetupOrder(int i);
    int GetSortOrder() const;

    // The grid's colours: the focused cell, the rest of the focused row, and the rows at odd places.
    void GridCustomDrawCell(TdxDBGridColumn* column, int row, bool focusedRow, bool focusedCell,
                            QColor& background, QColor& text) const;

    std::function<void()> OnSetViewGrid;
    std::function<void(int index)> OnSortOrder;

    QWidget* TopPanel;
    TqOrSkinImage* SkinImage;
    QLabel* TitleLabel;
    TqOrSkinImage* CloseImage;
    QToolBar* SearchBar;
    QComboBox* SortCombo;
    QAction* SortComboAction;
    QAction* btnField;
    QLineEdit* ESearch;
    QAction* btnFirst;
    QAction* btnNext;
    QAction* btnFilter;
    vcl::DataSource* DataSource;
    TdxDBGrid* Grid;
    QMenu* GridMenu;
    QAction* SetupViewItem;
    QLabel* RecCountLabel;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private:
    QPoint dragFrom_;
    bool dragging_ = false;
    bool captionRemoved_ = false;
    bool filling_ = false;
};
