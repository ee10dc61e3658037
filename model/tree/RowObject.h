// A row of a table box: a group of values that the box shows as one line of its grid. Rows are children
// of their table; the table keeps them in its own order, with a blank row at the end for the user to
// type into. A blank row that receives data becomes New and makes the table grow a new blank row.
#pragma once

#include "model/tree/GraphParent.h"

#include <QString>

#include <cstdint>

class TGraphTable;

class TRowObject : public TGraphParent {
  public:
    TRowObject(const QString& name, TGraphTable* table);

    // The table's path and "[n]", n the row's place in the table.
    QString GetPath() const override;

    // After the fourteen of every node:
    virtual QString GetCellText(int column) const;
    // Base: RowChanged only.
    virtual void SetCellText(int column, const QString& text);
    // The blank row that got data grows the table by a new blank row and becomes New; a New row tells
    // its table.
    virtual void RowChanged();
    virtual void NotifyTable();
    // Base: only the line of loadin.log when the work area is not the document's; rows read their fields.
    virtual void LoadRow(int16_t workArea, int16_t descWorkArea, int mode);
    virtual bool IsEmptyRow() const;

    // The table the row is in; nullptr when its parent is none.
    TGraphTable* Table() const;
    // The row's place among the table's filled rows; -1 when it is none of them.
    int RowNumber() const;

    // The row was the table's blank row and has received data.
    bool New = false;
    // Marked in its grid (the grid's row marks live with the rows, so that they follow moves and deletes).
    bool Marked = false;
};
