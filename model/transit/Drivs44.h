// The drivers table of the transit declaration: one row per driver with the driver's identity document.
// It edits the document kind code and the issue date in the editors of the previous-documents table; the
// code's picker over DOCUM.DBF fills the code, the abbreviation and the document's name at once.
#pragma once

#include "model/transit/P8DocTable.h"

class TDrivs44Item : public TBackDataItem {
  public:
    explicit TDrivs44Item(TBackTable* table);

    // The pair named by the column; empty without one.
    QString GetCellText(int column) const override;
    void SetCellText(int column, const QString& text) override;
    // The driver's name is blank.
    bool IsEmptyRow() const override;
};

class TDrivs44 : public TP8DocTable {
  public:
    TDrivs44(const QString& name, const QString& addonTitle, int archiveIndex, TGraphParent* parent,
             const QStringList& storedFieldNames, const QString& boxNo, const QString& letter);

    // Column 0 always, column 2 never, the others in a row with a driver's name.
    bool CanEditCell(int column, int row) const override;
    QString GetColumnTitle(int column) const override;
    int GetColumnMaxLength(int column) const override;
    int GetColumnDataType(int column) const override;
    QString GetColumnMask(int column) const override;
    Qt::Alignment GetColumnAlignment(int column) const override;
    // The document kind picker over DOCUM.DBF while column 1 is edited.
    void CellButtonClick(int column) override;
    TRowObject* CreateRow() override;
    // Column 1 the code editor, column 6 the date editor, the others the window's cell editor.
    QWidget* GetCellEditor(int column, int row) override;
    int ColumnCount() const override { return 8; }
    int FixedColumnCount() const override { return 0; }
};
