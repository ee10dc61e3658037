// The collection dialog of a collection page: the item template, the grid's columns (property, caption,
// width) in their order, and the look of the collection's grid set up on a sample grid: header rows, the
// header's colour and text colour, and column widths dragged by hand.
#pragma once

#include "framework/templateeditor/TemplTableForms.h"

#include "platform/vcl/Colors.h"

#include <functional>

class QComboBox;
class QPushButton;
class QSpinBox;
class QTableWidget;

namespace qor {

class TSetUpColGridForm : public TTemplEditDialog {
    Q_OBJECT
  public:
    TSetUpColGridForm();
    int HeaderRows() const;
    void SetHeaderRows(int rows);
    vcl::Color HeaderColor() const { return headerColor_; }
    void SetHeaderColor(vcl::Color color);
    vcl::Color HeaderFontColor() const { return headerFontColor_; }
    void SetHeaderFontColor(vcl::Color color);
    // The sample grid's columns anew: captions and widths in order.
    void SetColumns(const QStringList& captions, const QList<int>& widths);
    QList<int> ColumnWidths() const;

    QSpinBox* HeaderRowsEd;
    QPushButton* HeaderFontColorBtn;
    QPushButton* HeaderColorBtn;
    QTableWidget* SampleGrid;

  private:
    void showHeader();
    void chooseColor(bool font);

    vcl::Color headerColor_ = 0;
    vcl::Color headerFontColor_ = 0;
};

class TTemplColInfoEditForm : public TTemplTableForm {
    Q_OBJECT
  public:
    TTemplColInfoEditForm();
    // The item-type combo's items and text, without the change handler.
    void SetColItems(const QStringList& names, const QString& text);
    // "Добавить поля грида" and "Настройка отображения грида коллекции".
    void AddGridPrpCaptClick();
    void PreviewBtnClick();

    QComboBox* ColItemEd;
    TMemTable GridPrpsTbl;
    QPushButton* AddGridPrpCapt;
    QPushButton* PreviewBtn;
    std::unique_ptr<TSelCardFldForm> SelCardFld;
    std::unique_ptr<TSetUpColGridForm> SetUpColGrid;
    // Told when the user chooses another item type, before the grid's columns are dropped.
    std::function<void()> OnColItemChange;

  private:
    void colItemChanged();
    bool filling_ = false;
};

}  // namespace qor
