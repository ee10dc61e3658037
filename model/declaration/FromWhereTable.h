// Back-sheet tables that show one row at a time on the form: a counter value names the row shown, and
// the form's row navigation of the box (delete button, "of N" label, up-down control) follows the table.
// The sources of purchase of box 31 and the transfer acts of box 27 are such tables: each row holds one
// source or one act, whose values travel in the row's NAME=VALUE pairs rather than in fields of a record.
#pragma once

#include "model/boxes/BackTable.h"

class TFromWhere;
class TInfoLine;
class TValue;

class TBackTableWithCounter : public TBackTable {
  public:
    // As a back-sheet table; the counter "tzCurrRow" is stored in the table's field name + "_I", shown
    // read-only and starts at 1.
    TBackTableWithCounter(const QString& name, const QString& addonTitle, int archiveIndex,
                          TGraphParent* parent, const QStringList& storedFieldNames, const QString& boxNo,
                          const QString& letter);

    // The grid, the counter and the current row's member, then the window's row navigation of the box:
    // the delete button, the "из N" label and the up-down control follow the rows; the up-down moves
    // while the document is held in the binding state, so the move is no edit.
    void BindControls(QObject* form) override;
    // The counter, the current row's member, then as any table.
    TGraphMain* FindValue(const QString& key, int kind) override;

    TValue* tzCurrRow;

  protected:
    // What row n holds (the blank row RowCount + 1 included); nullptr outside the rows.
    virtual TGraphParent* RowMember(int n) const;
    virtual TGraphMain* FindInMember(TGraphParent* member, const QString& key, int kind);
    // The member of the row the counter names, else of row 1.
    TGraphParent* CurrentMember() const;

  private:
    void bindRowNavigation(QObject* form);
};

class TFromWhereTable;

class TFromWhereItem : public TBackDataItem {
  public:
    // The source is built on the table's field name.
    TFromWhereItem(const QString& name, TFromWhereTable* table);

    // The pairs and print flag, then the source of another source row.
    void Assign(TGraphParent* source) override;
    // The pairs are rebuilt from the source: each value with a field name that is not empty and not
    // marked not applicable.
    void SaveToArchive(int16_t workArea) override;
    // The pairs go into the values of the same field names, silently, and are dropped; with a work area
    // the source's states follow.
    void LoadRow(int16_t workArea, int16_t descWorkArea, int mode) override;
    // A change inside the source while the document is idle is an edit of the row: a source typed into
    // the blank row fills the row.
    void ChildChanged(TGraphParent* changed) override;
    // The source has neither code nor name.
    bool IsEmptyRow() const override;
    void ClearFields() override;

    TFromWhere* oFromWhere;
};

class TFromWhereTable : public TBackTableWithCounter {
  public:
    using TBackTableWithCounter::TBackTableWithCounter;

    // From another sources table: its rows, then each source takes the field descriptions of the other's
    // source of the same row.
    void Assign(TGraphParent* source) override;
    // The rows; with a description work area row 1's source reads the descriptions and every further
    // row (the blank one too) takes them over, each setting its states by its kind.
    void LoadFromArchive(int16_t workArea, int16_t descWorkArea, int mode) override;
    // A source row that takes the field descriptions of the last filled row's source.
    TRowObject* CreateRow() override;

    // The source of row n, the blank row (RowCount + 1) included; nullptr outside the rows.
    TFromWhere* SourceOfRow(int n) const;
    // The source of the row the counter names, else of row 1.
    TFromWhere* CurrentSource() const;

  protected:
    TGraphParent* RowMember(int n) const override;
};

class TAktOHTable;

// A transfer act: a document line of number and date whose values are stored in the row's pairs under
// their field names without the leading "0" (which keeps them apart from the window's table fields).
class TAktOHItem : public TBackDataItem {
  public:
    TAktOHItem(const QString& name, TAktOHTable* table);

    void Assign(TGraphParent* source) override;
    // The pairs are rebuilt from the line: each value with a field name that is not empty and not marked
    // not applicable.
    void SaveToArchive(int16_t workArea) override;
    // With a description work area the line reads its descriptions first; then the pairs go into the
    // values, silently, and are dropped.
    void LoadRow(int16_t workArea, int16_t descWorkArea, int mode) override;
    // Neither number nor date.
    bool IsEmptyRow() const override;
    void ClearFields() override;

    TInfoLine* oAktOH;
};

class TAktOHTable : public TBackTableWithCounter {
  public:
    using TBackTableWithCounter::TBackTableWithCounter;

    void Assign(TGraphParent* source) override;
    // The rows; with a description work area row 1's line reads the descriptions and every further row
    // (the blank one too) takes them over.
    void LoadFromArchive(int16_t workArea, int16_t descWorkArea, int mode) override;
    // An act row that takes the field descriptions of the first row's line.
    TRowObject* CreateRow() override;

    TInfoLine* LineOfRow(int n) const;
    // The line of the row the counter names, else of row 1.
    TInfoLine* CurrentLine() const;

  protected:
    TGraphParent* RowMember(int n) const override;
    // The line searches its own items.
    TGraphMain* FindInMember(TGraphParent* member, const QString& key, int kind) override;
};
