// The menu set-up window "Настройка меню": a layout's items as a tree, edited with the item dialog,
// moved with Ctrl and the arrows or by dragging, saved as a user layout, and applied as the main
// window's menu. One window serves the whole run.
#pragma once

#include "ui/shell/SetupMenu.h"

#include "ui/kit/HelpBtnForm.h"

#include <QTreeWidget>

class QAction;
class QLineEdit;
class QPushButton;

// The tree of the window: keys and drops become the window's commands.
class TMenuTree : public QTreeWidget {
    Q_OBJECT
  public:
    explicit TMenuTree(QWidget* parent = nullptr);
    std::function<bool(QKeyEvent*)> OnKey;  // true: the key was a command
    std::function<void(QTreeWidgetItem* moved, QTreeWidgetItem* target)> OnDrop;

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void dropEvent(QDropEvent* event) override;
};

class TfrmMenuSetup : public THelpBtnForm {
    Q_OBJECT
  public:
    explicit TfrmMenuSetup(QWidget* parent = nullptr);
    // Writes mnu.ini anew.
    ~TfrmMenuSetup() override;

    TSetupMenu Layout;
    // The user layout the window saves to (its number; 0 none).
    int LayoutNumber = 0;
    TUserMenuHost Host;
    QStringList* ExtraPrograms = nullptr;

    TMenuTree* Tree() const { return tree_; }
    QAction* Command(const QString& name) const;
    // Shows the layout's items in the tree.
    void LoadTree();
    // Puts the records in the tree's order, their Level from their parents, and the registry name of a
    // standard action whose bName is empty.
    void SyncItemsWithOutline();

    // The commands.
    bool Save();
    bool SaveAs();
    void Exit();
    void Ok();
    void Cancel();
    void Apply();
    void ImportMenu();
    void NewItem(bool subItem);
    void EditItem();
    void DeleteItem();
    // Ctrl with an arrow key: moves the selected item.
    void MoveSelected(int key);
    // Moves the item before the target (a drop).
    void MoveBefore(QTreeWidgetItem* item, QTreeWidgetItem* target);
    void MergeAddFile();
    void OpenLayout();
    void DeleteLayout();
    void ToggleService();
    void ShowNewLayoutPanel();
    void WriteNewLayout();

    QWidget* ServicePanel() const { return service_; }
    QWidget* NewLayoutPanel() const { return newLayout_; }
    QLineEdit* NewLayoutName() const { return newName_; }
    QLineEdit* NewLayoutFile() const { return newFile_; }

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    QAction* addCommand(QMenu* menu, const char* name, const QString& caption, const QString& hint,
                        std::function<void()> run);
    bool editRecord(QTreeWidgetItem* node);
    int recordOf(const QTreeWidgetItem* node) const;
    bool writeLayout();

    TMenuTree* tree_ = nullptr;
    QWidget* service_ = nullptr;
    QWidget* newLayout_ = nullptr;
    QLineEdit* newName_ = nullptr;
    QLineEdit* newFile_ = nullptr;
    QHash<QString, QAction*> commands_;
};

// The one set-up window of the run, made on first use; nullptr before.
TfrmMenuSetup* MenuSetupWindow();
// Ends the window (at the end of the run).
void DestroyMenuSetupWindow();

// Shows layout N > 0 in the set-up window modally for editing (ApplyUserMenu with N > 0).
void RunMenuSetup(const TUserMenuHost& host, int layout, QStringList& extraPrograms);
