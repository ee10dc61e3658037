// The in-memory table: records held in memory with a current record, as the pack's in-memory tables
// give them to editor grids and to code that exchanges lines with them. Fields are text unless added
// with a type; closing empties the table, and opening it again gives an empty table of the same fields.
// A new table is open. Values may be set on the current record in any open state (the table needs no
// edit call to take them); edit, post and cancel move the state and fire the events, and cancelling an
// insert drops the appended record, cancelling an edit brings the record back as it was.
#pragma once

#include "platform/vcl/CustomDataset.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <vector>

enum class MemFieldType { String, Integer, Float, Boolean, Date };

class TMemTable : public vcl::CustomDataset {
    Q_OBJECT
  public:
    using Events = vcl::BasicDatasetEvents<TMemTable>;

    explicit TMemTable(QObject* owner = nullptr);

    // Text fields by name in field order; a new structure empties the table.
    void SetStructure(const QStringList& fieldNames);
    // One more field at the end; records held so far get it blank.
    void AddField(const QString& name, MemFieldType type = MemFieldType::String);
    const QStringList& FieldNames() const { return fields_; }
    int FieldCount() const { return int(fields_.size()); }
    int FieldIndex(const QString& name) const;
    MemFieldType FieldType(int index) const { return types_.value(index, MemFieldType::String); }

    void Open() { open(); }
    void Close() { close(); }
    bool Active() const { return active(); }

    int RecordCount() const { return int(rows_.size()); }
    bool IsEmpty() const { return rows_.empty(); }
    // 1-based; 0 when there is no current record.
    int RecNo() const { return current_; }
    bool Eof() const { return current_ == 0 || current_ > RecordCount(); }
    void First() { first(); }
    void Next() { next(); }
    void Go(int recNo);
    // A blank record at the end, which becomes current.
    void Append() { append(); }
    // Removes the current record; the one after it becomes current (the last one at the end).
    void Delete() { deleteRecord(); }
    // Orders the records by a field read as a number (blank as 0), equal ones keeping their order; the
    // record that was current stays current.
    void SortByNumber(const QString& name);

    // The current record's text of a field; empty for a name that is no field or without a record.
    QString FieldText(const QString& name) const;
    QString FieldText(int index) const;
    // Sets a field from its text: a typed field takes the value the text converts to, blank when it does
    // not convert.
    void SetFieldText(const QString& name, const QString& text);
    void SetFieldText(int index, const QString& text);

    // The dataset face.
    void open() override;
    void close() override;
    QStringList fieldNames() const override { return fields_; }
    QVariant fieldValue(const QString& name) const override;
    void setFieldValue(const QString& name, const QVariant& value) override;
    void first() override;
    void last() override;
    void next() override;
    void prior() override;
    bool eof() const override { return Eof(); }
    bool bof() const override { return bof_ || rows_.empty(); }
    bool isEmpty() const override { return rows_.empty(); }
    int sequenceNo() const override { return RecNo(); }
    void setSequenceNo(int place) override { Go(place); }
    int sequenceCount() const override { return RecordCount(); }
    void edit() override;
    void append() override;
    void post() override;
    void cancel() override;
    void deleteRecord() override;

    Events& events() { return events_; }

  private:
    void fire(const Events::Event& e) {
        if (e)
            e(*this);
    }
    void requireActive() const;
    int requireField(const QString& name) const;
    // The value a field of that type holds for a given one; null when it does not convert.
    QVariant converted(int index, const QVariant& value, bool* ok) const;
    // A pending edit or insert is posted before the table moves.
    void checkBrowseMode();
    void scrollTo(int recNo, bool bof);

    QStringList fields_;
    QList<MemFieldType> types_;
    std::vector<QVariantList> rows_;
    int current_ = 0;
    bool bof_ = true;
    QVariantList editCopy_;
    Events events_;
};
