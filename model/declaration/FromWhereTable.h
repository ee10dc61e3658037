// Back-sheet tables that show one row at a time on the form: a counter value names the row shown, and
// the form's row navigation of the box (delete button, "of N" label, up-down control) follows the table.
// The sources of purchase of box 31 are such a table: each row holds one source, whose values travel in
// the row's NAME=VALUE pairs rather than in fields of the goods record.
#pragma once

#include "model/boxes/BackTable.h"

class TFromWhere;
class TValue;

class TBackTableWithCounter : public TBackTable {
  public:
    // As a back-sheet table; the counter "tzCurrRow" is stored in the table's field name + "_I", shown
    // read-only and starts at 1.
    TBackTableWithCounter(const QString& name, const QString& addonTitle, int archiveIndex,
                          TGraphParent* parent, const QStringList& storedFieldNames, const QString& boxNo,
                          const QString& letter);

    TValue* tzCurrRow;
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
    // The grid, the counter and the current source, then the row navigation of the box when the form
    // has it.
    void BindControls(QObject* form) override;
    // The rows; with a description work area row 1's source reads the descriptions and every further
    // row (the blank one too) takes them over, each setting its states by its kind.
    void LoadFromArchive(int16_t workArea, int16_t descWorkArea, int mode) override;
    // The counter, the current source, then as any table.
    TGraphMain* FindValue(const QString& key, int kind) override;
    // A source row that takes the field descriptions of the last filled row's source.
    TRowObject* CreateRow() override;

    // The source of row n, the blank row (RowCount + 1) included; nullptr outside the rows.
    TFromWhere* SourceOfRow(int n) const;
    // The source of the row the counter names, else of row 1.
    TFromWhere* CurrentSource() const;
};
