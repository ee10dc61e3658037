// The goods assortment lines held in memory, as the assortment window and its reserve copies use them:
// a small table of text fields with a current record, emptied by reopening. The assortment structure
// names the fields: three key fields of the storage and the line number, then the line's own fields.
#pragma once

#include <QString>
#include <QStringList>

#include <vector>

class TMemTable {
  public:
    // The field names in field order; a new structure empties the table.
    void SetStructure(const QStringList& fieldNames);
    const QStringList& FieldNames() const { return fields_; }
    int FieldCount() const { return int(fields_.size()); }
    int FieldIndex(const QString& name) const;

    // Closing empties an in-memory table; opening it again gives an empty table of the same fields.
    void Open() { active_ = true; }
    void Close();
    bool Active() const { return active_; }

    int RecordCount() const { return int(rows_.size()); }
    bool IsEmpty() const { return rows_.empty(); }
    // 1-based; 0 when there is no current record.
    int RecNo() const { return current_; }
    bool Eof() const { return current_ == 0 || current_ > RecordCount(); }
    void First() { current_ = rows_.empty() ? 0 : 1; }
    void Next();
    void Go(int recNo);
    // A blank record at the end, which becomes current.
    void Append();
    // Removes the current record; the one after it becomes current (the last one at the end).
    void Delete();
    // Orders the records by a field read as a number (blank as 0), equal ones keeping their order; the
    // record that was current stays current.
    void SortByNumber(const QString& name);

    // The current record's text of a field; empty for a name that is no field or without a record.
    QString FieldText(const QString& name) const;
    QString FieldText(int index) const;
    void SetFieldText(const QString& name, const QString& text);
    void SetFieldText(int index, const QString& text);

  private:
    QStringList fields_;
    std::vector<QStringList> rows_;
    int current_ = 0;
    bool active_ = true;
};

// The assortment line fields, in the order of the assortment storage's lines table: ID, GTD_NUM,
// TOV_NUM, NAME_NUM, then the line's own fields NAME to VAL_K with their code fields, so that a reserve
// copy brings a line back whole.
QStringList AssortmentFieldNames();
// Gives the table the structure of the assortment lines.
void MakeAssortmentStructure(TMemTable& table);
