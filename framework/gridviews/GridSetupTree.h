// The row list of the grid setup dialogs: a tree with a check column, several rows selected at once and
// rows dragged within the list. Each row stands for a grid column or, in the extended dialog, a band.
// Rows move within their level by a shift: each selected row, in tree order, goes to its place plus the
// shift, before the row found there, or to the end of its level past the last one.
#pragma once

#include <QTreeWidget>

#include <functional>

class TdxDBGridColumn;
class TdxGridBand;
class QDialog;

class TGridSetupTree : public QTreeWidget {
    Q_OBJECT
  public:
    explicit TGridSetupTree(QWidget* parent = nullptr);

    // A drop is offered only for rows of this list; OnDragOver may refuse it over a row, OnDragDrop
    // does it (the target is the row under the drop, or none).
    std::function<bool(QTreeWidgetItem* target)> OnDragOver;
    std::function<void(QTreeWidgetItem* target)> OnDragDrop;
    bool Dragging() const { return dragging_; }

    // Ends an open name editor, its text taken.
    void Post();
    // The selected rows in tree order.
    QList<QTreeWidgetItem*> SortSelectedNodes() const;

    static QTreeWidgetItem* AddRow(QTreeWidgetItem* parent, const QString& text, bool checked);
    static void SetColumn(QTreeWidgetItem* row, TdxDBGridColumn* column);
    static void SetBand(QTreeWidgetItem* row, TdxGridBand* band);
    static TdxDBGridColumn* ColumnOf(const QTreeWidgetItem* row);
    static TdxGridBand* BandOf(const QTreeWidgetItem* row);
    static bool Checked(const QTreeWidgetItem* row) { return row->checkState(1) == Qt::Checked; }

    // The row's place in its level, and a move there.
    static int PositionOf(QTreeWidgetItem* row);
    void MoveWithinLevel(QTreeWidgetItem* row, int position);
    // Each row, in the order given, by the shift within its level; moved is told after each move. The
    // rows stay selected.
    void ShiftRows(const QList<QTreeWidgetItem*>& rows, int shift,
                   const std::function<void(QTreeWidgetItem*)>& moved);
    // Takes the row from its level and appends it under the parent row.
    void MoveUnder(QTreeWidgetItem* row, QTreeWidgetItem* parent);
    // Takes the row from its level and puts it before another.
    void MoveBefore(QTreeWidgetItem* row, QTreeWidgetItem* before);

  protected:
    void startDrag(Qt::DropActions supportedActions) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

  private:
    QTreeWidgetItem* levelOf(QTreeWidgetItem* row) const;

    bool dragging_ = false;
};

// Runs a setup dialog modally over its grid; it has one button, "Закрыть".
void ExecuteSetupDialog(QDialog& form);

// The shift of a drop onto a row: from the first selected row's place to the drop row's, one more
// downwards, so that the rows land after it.
int DropShift(int dropPosition, int firstPosition);
