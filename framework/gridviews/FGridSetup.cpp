/*
 * Builds a flat list from the grid's columns, each row carrying a pointer to its column, and sends
 * the user's edits back through that pointer. Checks come in by itemChanged and rowChanged, drags
 * by the list's OnDragDrop and ListDragDrop. Synchronize and rowChanged share filling_, so that
 * rows being built do not count as edits. SetGrid has to come before the dialog runs, as in
 * Execute, or the list stays empty.
 */
#include "framework/gridviews/FGridSetup.h"

#include "framework/gridviews/GridSetupTree.h"
#include "framework/gridviews/dxDBGrid.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QVBoxLayout>

TGridSetupForm::TGridSetupForm(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("GridSetupForm"));
    setWindowTitle(QStringLiteral("Настройка отображения грида"));
    setWindowFlags(windowFlags() | Qt::Tool | Qt::WindowStaysOnTopHint);
    List = new TGridSetupTree(this);
    List->setObjectName(QStringLiteral("List"));
    List->setHeaderLabels({QStringLiteral("Столбец"), QStringLiteral("Видимость")});
    CloseBtn = new QPushButton(QStringLiteral("Закрыть"), this);
    CloseBtn->setObjectName(QStringLiteral("CloseBtn"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(List);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(CloseBtn);
    layout->addLayout(buttons);
    connect(CloseBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(List, &QTreeWidget::itemChanged, this, &TGridSetupForm::rowChanged);
    List->OnDragDrop = [this](QTreeWidgetItem* target) { ListDragDrop(target); };
}

void TGridSetupForm::SetGrid(TdxDBGrid* grid) {
    grid_ = grid;
    Synchronize();
}

void TGridSetupForm::Synchronize() {
    // AddRow and SetColumn work on items already in the tree, so itemChanged fires for them too.
    filling_ = true;
    List->clear();
    if (grid_) {
        for (int i = 0; i < grid_->ColumnCount(); ++i) {
            TdxDBGridColumn* c = grid_->Columns(i);
            QTreeWidgetItem* row =
                TGridSetupTree::AddRow(List->invisibleRootItem(), c->Caption(), c->Visible());
            TGridSetupTree::SetColumn(row, c);
        }
    }
    filling_ = false;
}

void TGridSetupForm::rowChanged(QTreeWidgetItem* row, int column) {
    if (filling_ || column != 1)
        return;
    if (TdxDBGridColumn* c = TGridSetupTree::ColumnOf(row))
        c->SetVisible(TGridSetupTree::Checked(row));
}

void TGridSetupForm::ListDragDrop(QTreeWidgetItem* target) {
    const QList<QTreeWidgetItem*> rows = List->SortSelectedNodes();
    if (rows.isEmpty() || !target || target->isSelected())
        return;
    const int shift = DropShift(TGridSetupTree::PositionOf(target), TGridSetupTree::PositionOf(rows.first()));
    // A row's place in this flat list is its column's index. Row 0 dropped on row 2 gets the shift
    // 3, lands after that row, and its column takes index 2.
    List->ShiftRows(rows, shift, [](QTreeWidgetItem* row) {
        if (TdxDBGridColumn* c = TGridSetupTree::ColumnOf(row))
            c->SetIndex(TGridSetupTree::PositionOf(row));
    });
}

void TGridSetupForm::Execute(TdxDBGrid& grid, QWidget* parent) {
    TGridSetupForm form(parent);
    form.SetGrid(&grid);
    ExecuteSetupDialog(form);
}
