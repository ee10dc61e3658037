// Back-sheet tables: boxes whose content does not fit the form go on to the back side and to additional
// sheets as tables of free rows. Each row is a list of NAME=VALUE pairs kept in one record of the kind's
// back-sheet archive table (the pairs as "NAME;VALUE" lines of the memo FIELD_DATA), found through the
// tag "OBTYPE" by archive number, owner number, box number and letter. Every table enters itself into the
// back-sheet list of its goods item, or of its document outside goods items, under box number + letter;
// the additional-sheet numbers count the tables with rows over those lists. The declaration and its goods
// items hold those lists (TBackSheetOwner); a table under any other node is listed nowhere.
#pragma once

#include "model/tree/GraphTable.h"
#include "model/tree/RowObject.h"
#include "platform/rtl/Exceptions.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class TBackTable;

// A descriptor the grid asks for is missing: the class library's abstract error.
class EAbstractError : public rtl::Exception {
  public:
    EAbstractError() : rtl::Exception(QStringLiteral("Abstract Error")) {}
};

// The value correction form (kind 14) keeps its back-sheet fields under names starting with "K".
QString BackFieldName(const TGraphParent* node, const QString& name);

// The rule of the memo lines: the first "=" of a pair becomes ";" on the way into FIELD_DATA when it
// stands after the first character, and a stored line whose first separator is ";" gets its "=" back.
QString BackLineToStored(const QString& line);
QString BackLineFromStored(const QString& line);

// The back-side kinds' rule: code that names a box 44 field by its "G" name reads the correction form's
// box 44 kind (11) under the same name with a "K" first.
QString BackFieldPrefix(int kind, const QString& name);

// The value of a name's line in a row record's block ("NAME;VALUE" lines); a match counts only at the
// start of a line, and case matters. Empty for a blank name or no such line.
QString ExtractLineValue(const QString& block, const QString& name);
// The block with the name's line (name trimmed and upper-cased) set to the value, removed for an empty
// value, appended when missing; every line ends with CR LF. A blank name changes nothing.
QString SetLineValue(const QString& block, const QString& name, const QString& value);

// The back-sheet list a goods item or a document holds: its tables in key order (box number + letter),
// a second table under a taken key left out, as a sorted string list does. The holder outlives the
// tables' listing: when it goes first, its tables forget it.
class TBackSheetOwner {
  public:
    TBackSheetOwner() = default;
    virtual ~TBackSheetOwner();
    TBackSheetOwner(const TBackSheetOwner&) = delete;
    TBackSheetOwner& operator=(const TBackSheetOwner&) = delete;

    QList<TBackTable*> BackSheets() const;
    // The table listed under the key; nullptr when none.
    TBackTable* FindBackSheet(const QString& key) const;

  private:
    friend class TBackTable;
    struct Entry {
        QString key;
        TBackTable* table;
    };
    bool enter(const QString& key, TBackTable* table);
    void leave(const TBackTable* table);

    std::vector<Entry> backSheets_;
};

// The back-sheet list of a goods item or a document; empty for a node that holds none.
QList<TBackTable*> BackSheetTables(const TGraphParent* owner);
// The table listed under the key; nullptr when none.
TBackTable* FindBackSheetTable(const TGraphParent* owner, const QString& key);

class TBackDataItem : public TRowObject {
  public:
    TBackDataItem(const QString& name, TBackTable* table);
    ~TBackDataItem() override;

    // The pairs and the skip-print flag of another row.
    void Assign(TGraphParent* source) override;
    // Each pair binds as a value of its own name, made for the binding and freed after it.
    void BindControls(QObject* form) override;
    void SaveToArchive(int16_t workArea) override;
    // The pair named by the column's field name; a column without one raises EAbstractError.
    QString GetCellText(int column) const override;
    void SetCellText(int column, const QString& text) override;
    void LoadRow(int16_t workArea, int16_t descWorkArea, int mode) override;
    // No named pair.
    bool IsEmptyRow() const override;

    // After those of every row:
    virtual void ClearFields();
    // False without another row; true when every pair of either row outside the comma-separated list has,
    // blanks around removed, the same value in the other.
    virtual bool SameFields(const TBackDataItem* other, const QString& excludedNames) const;

    // The value without its trailing blanks; empty when there is no such pair.
    QString GetField(const QString& name) const;
    // The value as it stands, blanks included.
    QString FieldValue(const QString& name) const;
    // An empty value removes the pair; the row reports the change either way.
    void SetField(const QString& name, const QString& value);
    // Name of pair i (from 0); empty out of range or for a line without "=".
    QString FieldName(int i) const;
    int FieldCount() const { return int(pairs_.size()); }
    // The pairs as lines, each ended by CR LF.
    QString GetTextStr() const;
    const QStringList& Pairs() const { return pairs_; }
    // Replaces the pairs without reporting a change.
    void SetPairs(const QStringList& pairs) { pairs_ = pairs; }
    // Without kept names, Assign; otherwise the row keeps only its own pairs named in the comma-separated
    // list and takes every pair of the source named outside it.
    void CopyFields(const TBackDataItem* source, const QString& keptNames);
    // Every pair has an empty name or one of the comma-separated list.
    bool HasOnlyFields(const QString& names) const;
    TBackTable* BackTable() const;

    // FIELD_NAME of the record: "---" for a table row.
    QString RecordName = QStringLiteral("---");
    // Not printed on the additional sheet.
    bool SkipPrint = false;
    // Whatever an owner keeps with the row; freed with it.
    std::unique_ptr<QObject> Auxiliary;

  private:
    int indexOfName(const QString& name) const;
    QString columnName(int column) const;

    QStringList pairs_;
};

class TBackTable : public TGraphTable {
  public:
    TBackTable(const QString& name, const QString& addonTitle, int archiveIndex, TGraphParent* parent,
               const QStringList& storedFieldNames, const QString& boxNo, const QString& letter);
    ~TBackTable() override;

    // The rows of any back-sheet table, one by one.
    void Assign(TGraphParent* source) override;
    void LoadFromArchive(int16_t workArea, int16_t descWorkArea, int mode) override;
    void SaveToArchive(int16_t workArea) override;
    QString GetColumnTitle(int column) const override;
    int GetColumnMaxLength(int column) const override;
    int GetColumnDataType(int column) const override;
    QString GetColumnMask(int column) const override;
    Qt::Alignment GetColumnAlignment(int column) const override;
    // Tables that use the cell button override it.
    void CellButtonClick(int column) override;
    // PR_GR, D_GR and N_TOV into the record being filled.
    void PrepareRowRecord() override;
    TRowObject* CreateRow() override;
    int ColumnCount() const override { return ColCount; }
    // True without a work area or a filter; otherwise the record's pairs must match every condition.
    bool AcceptRecord(int16_t workArea) override;

    // After those of every table:
    // The goods item's number (0 outside goods items); under a row whose first member is a value, that
    // value as an integer.
    virtual int OwnerNumber() const;

    // Row n as a back-sheet row; nullptr outside the list.
    TBackDataItem* DataItem(int n);
    // A new row before the blank row, filled by CopyFields from the given one.
    TBackDataItem* AddRowFrom(const TBackDataItem* row, const QString& keptNames);
    // One row per record of the work area from its first record on: every field but SKIP_PRT as a pair of
    // its trimmed text, SKIP_PRT as the skip-print flag.
    void LoadFromTable(int16_t workArea);
    // The place of this table among the tables with rows of its document and of its goods items (the
    // document's list first, then item by item from item 1); 0 without rows or outside a document.
    int AddonSheetNumber() const;
    // Box number and letter: the key of the table in its back-sheet list.
    QString ListKey() const { return BoxNo + BoxLetter; }

    QString BoxNo;      // 2 characters
    QString BoxLetter;  // 1 character
    // Set by the document models for the back-side editor.
    std::function<void(TBackTable*)> OnEdit;
    QObject* EditObject = nullptr;
    int EditTag1 = 0;
    int EditTag2 = 0;
    QString AddonTitle;
    // "|"-separated, one field per grid column.
    QString ColumnTitles;
    QString ColumnLengths;
    QString ColumnMasks;
    QString ColumnFields;
    // One letter per grid column.
    QString ColumnTypes;
    QString ColumnAlignments;
    int ColCount = 0;
    // "|"-separated NAME=VALUE conditions.
    QString RecordFilter;

  private:
    friend class TBackSheetOwner;
    void setScope();

    // The goods item or document whose back-sheet list holds the table; nullptr when none.
    TBackSheetOwner* listOwner_ = nullptr;
};
