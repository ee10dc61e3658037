// The scheme designer's main window: the workbook's sheets in a grid on which cell blocks are marked, the
// scheme's tables, fields and ranges in a tree, and below them the records the scheme gives. It works on
// one scheme file and one workbook file, whose names its opener sets before and reads after an OK close.
#pragma once

#include "importscheme/ImportSchema.h"
#include "importscheme/RawData.h"
#include "importscheme/SchemedData.h"

#include <QDialog>
#include <QIcon>

#include <vector>

class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QSplitter;
class QStatusBar;
class QTabBar;
class QToolBar;
class QToolButton;
class QTreeWidgetItem;
class TdxDBGrid;
class TSchemaTree;
class TSheetGrid;

namespace vcl {
class DataSource;
}

class TfrmEditImportSchema : public QDialog {
    Q_OBJECT
  public:
    explicit TfrmEditImportSchema(QWidget* parent = nullptr);
    ~TfrmEditImportSchema() override;

    const QString& SchemaFileName() const { return schemaFileName_; }
    void SetSchemaFileName(const QString& name) { schemaFileName_ = name; }
    const QString& OriginFileName() const { return originFileName_; }
    void SetOriginFileName(const QString& name) { originFileName_ = name; }

    TImportSchema& Schema() { return schema_; }
    TRawData& RawData() { return raw_; }
    TSchemedDataBase& DataBase() { return db_; }
    TSheetGrid* Grid() const { return grMain_; }
    TSchemaTree* Tree() const { return tvSchema_; }
    TdxDBGrid* ResultGrid() const { return grResult_; }
    QTabBar* SheetTabs() const { return tsGrid_; }
    QTabBar* DataSetTabs() const { return tsDataSet_; }
    QMenu* SelectRangeMenu() const { return pmSelectRange_; }
    QLabel* StatusPanel(int index) const;
    vcl::DataSource* DS() const { return ds_; }
    QAction* Action(const QString& name) const;

    bool ExpertMode() const { return expertMode_; }
    bool Changed() const { return changed_; }
    const QString& CurrentSheet() const { return currentSheet_; }
    TSchemaItem* SelectedItem() const;

    // The start of the run, once, by the opener once the window shows: the workbook and then the scheme,
    // under the wait cursor.
    void Activate();
    // The enabling of the actions that follow the selection, as the idle time evaluates it.
    void UpdateActions();
    void SelectItem(TSchemaItem* item);
    void RebuildTree();
    // What a mouse press on a data cell does: the covering ranges of the current sheet select their node,
    // several offer the chooser menu at the global point.
    void HitTest(int col, int row, const QPoint& globalPos);
    // Paints one cell as the grid does.
    void PaintCell(QPainter& painter, int col, int row, const QRect& rect, bool selected);
    // The problems the close check shows for an OK close.
    QStringList CloseProblems() const;

    // Opens the property dialog of the item; true for OK. A new item's cancel is the caller's.
    bool EditItem(TSchemaItem* item, bool isNew);

  protected:
    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

  private:
    void createActions();
    void createLayout();
    void createMenus();

    void OpenSchemaFile();
    void OpenOrigin(bool fromAction);
    void FillGrid(int tab);
    void LoadSchema();
    void SaveSchema();
    bool SaveSchemaAs();
    void RefreshSheetSizes(bool markChanged);
    void MarkChanged();
    // The preview lets go of its dataset before items go, and shows the scheme's tables again after.
    void DetachPreview();
    void RefreshPreview();
    void RebuildPreviewTabs();
    void ShowPreviewTab(int tab);
    void ClearAll();
    void SwitchExpert(bool on);
    void SwitchPreview(bool on);
    void ShowPreviewWindow();
    void FindResult();
    void ViewCurrentRecord();
    void OpenOriginInSpreadsheet();
    void SetZoom(int index);

    void AddTable();
    void AddField();
    void AddRange(TRangeKind kind);
    void FinishNewItem(TSchemaItem* item, TSchemaItem* previous);
    void EditSelected();
    void DeleteSelected();
    void GroupSelected();
    void UngroupSelected();
    void DropItem(TSchemaItem* dragged, TSchemaItem* target);
    void TreeSelectionChanged();
    void UpdateNode(QTreeWidgetItem* node);
    // Drops the nodes before their items go.
    void ForgetNodes();
    void FillNode(QTreeWidgetItem* node, TSchemaItem* item);
    int PictureOf(const TSchemaItem* item) const;
    bool BlockFitsSheet(const TRange& range) const;
    bool GridKey(QKeyEvent* e);
    void ShowBlock(const TRange& range);
    // true when the window may close with the result
    bool CloseQuery(bool ok);
    // The chosen name, or empty after cancel or a refused name.
    QString ChooseFile(bool save, const QString& filter, const QString& suffix, const QString& initial);
    void SetAddAction(QAction* action);
    static QIcon Picture(int index);

    TRawData raw_;
    TImportSchema schema_;
    TSchemedDataBase db_;
    QString schemaFileName_;
    QString originFileName_;
    QString currentSheet_;
    bool expertMode_ = false;
    bool changed_ = false;
    bool activated_ = false;
    bool rebuildingTree_ = false;
    bool filling_ = false;
    bool closed_ = false;
    std::vector<TRange*> hitRanges_;

    QToolBar* tbrMain_ = nullptr;
    QToolBar* tbrRight_ = nullptr;
    QToolButton* btnAddArea_ = nullptr;
    QComboBox* cbZoom_ = nullptr;
    TSchemaTree* tvSchema_ = nullptr;
    TSheetGrid* grMain_ = nullptr;
    QTabBar* tsGrid_ = nullptr;
    QSplitter* splitter_ = nullptr;
    QWidget* pnlPreview_ = nullptr;
    TdxDBGrid* grResult_ = nullptr;
    vcl::DataSource* ds_ = nullptr;
    QTabBar* tsDataSet_ = nullptr;
    QStatusBar* sbMain_ = nullptr;
    QLabel* panels_[2] = {nullptr, nullptr};
    QMenu* pmGrid_ = nullptr;
    QMenu* pmScemaTree_ = nullptr;
    QMenu* pmAddArea_ = nullptr;
    QMenu* pmSelectRange_ = nullptr;
    int previewTab_ = -1;
};
