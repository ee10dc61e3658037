// The button editor of a table box: one combo edit per table in a raised frame, made on the table's
// editor window on first use and kept until the table goes. It opens on a cell under the column's mask
// and the cell's text. On entering it widens leftwards to show its text, but not over the grid's fixed
// columns; its button (or F4) runs the table's CellButtonClick for the cell's column; on leaving a
// modified text goes into the cell through its row, AfterExit runs, the editor hides, the cell is
// forgotten and the grid redrawn.
#pragma once

#include <QPointer>
#include <QString>

#include <functional>

class TGraphTable;

namespace vcl {
class ComboEdit;
}

class TTableButtonEditor {
  public:
    explicit TTableButtonEditor(TGraphTable* table) : table_(table) {}
    ~TTableButtonEditor();
    TTableButtonEditor(const TTableButtonEditor&) = delete;
    TTableButtonEditor& operator=(const TTableButtonEditor&) = delete;

    // The editor opened on the cell, remembered; nullptr without an editor window.
    vcl::ComboEdit* Open(int column, int row, const QString& mask, const QString& text);
    // nullptr before the first Open.
    vcl::ComboEdit* Editor() const;
    // The editor while it is open on the column; nullptr otherwise.
    vcl::ComboEdit* EditorOn(int column) const;
    // A code chosen through the button goes into the editor, which then counts as modified; an empty
    // one (nothing chosen) changes nothing.
    void PutChosen(const QString& code);
    // -1 and 0 while no cell is being edited.
    int Column() const { return column_; }
    int Row() const { return row_; }

    // Widens the editor to its text; the entering step.
    void Enter();
    // The leaving step.
    void Exit();

    // On leaving a cell (column, row), after a modified text went into it, before the editor hides.
    std::function<void(int column, int row)> AfterExit;

  private:
    TGraphTable* table_;
    QPointer<vcl::ComboEdit> editor_;
    int column_ = -1;
    int row_ = 0;
    bool exiting_ = false;
};
