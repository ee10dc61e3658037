// The plain grid setup dialog "Настройка отображения грида": the grid's columns as a list with a
// visibility check each; a check shows or hides its column, and rows dragged to another place move their
// columns there. Every change goes to the grid at once.
#pragma once

#include <QDialog>
#include <QPointer>

class QPushButton;
class QTreeWidgetItem;
class TdxDBGrid;
class TGridSetupTree;

class TGridSetupForm : public QDialog {
    Q_OBJECT
  public:
    explicit TGridSetupForm(QWidget* parent = nullptr);

    void SetGrid(TdxDBGrid* grid);
    // The list again from the grid.
    void Synchronize();
    // Runs the dialog modally over the grid.
    static void Execute(TdxDBGrid& grid, QWidget* parent = nullptr);

    // The drop of the selected rows onto a row.
    void ListDragDrop(QTreeWidgetItem* target);

    TGridSetupTree* List;
    QPushButton* CloseBtn;

  private:
    void rowChanged(QTreeWidgetItem* row, int column);

    QPointer<TdxDBGrid> grid_;
    bool filling_ = false;
};
