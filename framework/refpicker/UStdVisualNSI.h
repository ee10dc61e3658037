// The standard picker of the reference-book manager: the table shown in TSpravForm with the base's quick
// search, its sort orders and the user's view of the grid, kept per table in a view file of the grid
// setup folder ("<folder>\<table>.ini": the grid's sections and "Search" with the search field, the sort
// order and the window's size). Choosing copies the current record into the result segment.
#pragma once

#include "framework/refpicker/UVisualNSI.h"

#include <QPointer>
#include <QString>

#include <vector>

class TdxDBGrid;
class TIndexDefObj;
class TQorIndex;
class TQorTable;
class TSpravForm;

class TSTDVisualNSI : public TVisualNSI {
    Q_OBJECT
  public:
    Q_INVOKABLE TSTDVisualNSI() = default;
    ~TSTDVisualNSI() override;

    bool Select(const QString& tableName, TVarSegment* locate, TVarSegment* result, TVarSegment* params) override;

    // The grid's columns anew, one per field of the table, then the view file over them.
    void PrepareGrid(TdxDBGrid& grid, TQorTable& table);
    // "GridSetupDir" of the settings' "Visual", by default the program's folder and "ppdnsi", through the
    // aliases. A folder that cannot be made or written to gives way to "ppdnsi" in the user's config folder.
    QString GetGridSetupDir() const;
    void PrepareGridSetupDir();
    // The view file of the table.
    QString ViewFile(const QString& tableName) const;
    // Each field's display label from the captions of the table's profile.
    void LoadFieldCaptions(TQorTable& table);
    // The plain column setup on the shown grid, then the view saved.
    void SetupGrid();
    // The table's indexes marked for sorting, in index order, and their captions.
    void LoadSortOrders();
    QStringList GetSortOrdersList() const;
    // Makes that sort order the table's index; another index changes nothing.
    void SetOrderEvent(int index);

  private:
    // The grid's view into the table's file, with the window's "Search" when it is given.
    void saveView(const TSpravForm* form = nullptr);
    // Filter off, quick search let go, the selection's references forgotten: after every selection.
    void finish(TSpravForm& form);

    QPointer<TdxDBGrid> grid_;
    TQorTable* table_ = nullptr;
    std::vector<TQorIndex*> sortOrders_;
    QString gridSetupDir_;
};
