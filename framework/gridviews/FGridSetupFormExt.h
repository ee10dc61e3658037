// The extended grid setup dialog "Настройка отображения таблицы": the grid's columns with a visibility
// check each, and, with groups in use, gathered under their bands as group rows that can be named,
// shown or hidden, added, deleted and ordered. Rows move by the toolbar's four moves or by dragging, into
// another group too. Every change goes to the grid at once.
#pragma once

#include <QDialog>
#include <QPointer>

class QAction;
class QMenu;
class QToolBar;
class QTreeWidgetItem;
class TdxDBGrid;
class TGridSetupTree;

enum TMoveNodesMode { mnmTop, mnmUp, mnmDown, mnmBottom };

class TGridSetupFormExt : public QDialog {
    Q_OBJECT
  public:
    explicit TGridSetupFormExt(QWidget* parent = nullptr);

    void SetGrid(TdxDBGrid* grid);
    // The tree again from the grid, with or without groups as the grid shows its bands.
    void Synchronize();
    // Commits a pending group rename.
    void Post();
    QList<QTreeWidgetItem*> SortSelectedNodes() const;
    void MoveNodes(TMoveNodesMode mode);
    // Runs the dialog modally over the grid.
    static void Execute(TdxDBGrid& grid, QWidget* parent = nullptr);

    // The toolbar's commands.
    void UseGroupsClick();
    void AddGroupClick();
    void DeleteGroupClick();
    // Fills the drop-down list of groups; choosing entry k moves the selected columns to group k.
    void FillGroupList();
    void AddToGroup(int group);
    // A drop of the selected rows onto a row: whether it is taken, and what it does.
    bool TreeDragOver(QTreeWidgetItem* target) const;
    void TreeDragDrop(QTreeWidgetItem* target);

    TGridSetupTree* TreeList;
    QToolBar* ToolBar;
    QAction* TopBtn;
    QAction* UpBtn;
    QAction* DownBtn;
    QAction* BottomBtn;
    QAction* UseGroupsBtn;
    QAction* AddGroupBtn;
    QAction* DeleteGroupBtn;
    QAction* AddToGroupBtn;
    QMenu* GroupMenu;
    QAction* CloseBtn;

  private:
    bool groups() const;
    bool isGroup(const QTreeWidgetItem* row) const;
    void fill();
    void setGroupButtons();
    void focusMoved(QTreeWidgetItem* row);
    void rowChanged(QTreeWidgetItem* row, int column);
    // A moved row's column or band takes the row's place (and a column its group's band).
    void takePlace(QTreeWidgetItem* row);
    void moveColumnsUnder(const QList<QTreeWidgetItem*>& rows, QTreeWidgetItem* group);

    QPointer<TdxDBGrid> grid_;
    bool filling_ = false;
};
