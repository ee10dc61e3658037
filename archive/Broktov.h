// "Разбивка начисления по товарам": one charge of the broker's book of operations (deferral, delay, fine)
// or the statistical value, shown per goods item beside its customs value; a changed total is spread over
// the items by their customs values, and the column the user keeps is written into the items.
#pragma once

#include "ui/kit/GetForm.h"

#include <vector>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;
class TAdditionList;
class TValue;

class TfrmDivTov : public TGetForm {
    Q_OBJECT
  public:
    explicit TfrmDivTov(QWidget* parent = nullptr);

    QLabel* lblSum = nullptr;
    QTableWidget* grdTov = nullptr;
    QPlainTextEdit* mDesc = nullptr;
    QPushButton* btnWrite = nullptr;
    QPushButton* btnExit = nullptr;

    // The charge: 1 deferral, 2 delay, 3 fine, 4 statistical value; 0 shows no third column.
    int Tag = 0;
    std::vector<TAdditionList*> Items;
    double Total = 0;

    // The grid of the items, the question whether a changed charge total is spread, then modal. Total is
    // the column's sum after "&Записать", the one given otherwise.
    int Execute(int tag, std::vector<TAdditionList*> items, double total);
    // The total spread over the third column by the items' customs values.
    void SpreadTotal();
    // The third column's sum.
    double ColumnSum() const;
    // The third column into the items (its non-empty cells); the window's total becomes its sum. A cell
    // that is no number raises the conversion error and writes nothing.
    void WriteColumn();

  private:
    // The item's value the third column shows.
    TValue* chargeOf(TAdditionList* item) const;
    double customsValueOf(TAdditionList* item) const;
    void fillGrid();
    void rowSelected(int row);
};

// The split window the application has, else a new one; the caller frees it.
TfrmDivTov* GetDivTovForm();
