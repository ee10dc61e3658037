// A read-only dataset of text fields whose records are computed when the cursor comes to them: a kind
// says how many records there are and what text a field has in a record, the base moves the cursor, keeps
// the current record's texts and answers the dataset face (a grid shows it as it shows a table). Writes do
// nothing. Records are counted from 0 inside; record numbers and sequence numbers from 1.
#pragma once

#include "platform/vcl/CustomDataset.h"

#include <QString>
#include <QStringList>

class TTextDataSet : public vcl::CustomDataset {
    Q_OBJECT
  public:
    using vcl::CustomDataset::CustomDataset;

    void Open() { open(); }
    void Close() { close(); }
    bool Active() const { return active(); }

    // Asked anew every time.
    virtual int RecordCount() const = 0;
    int FieldCount() const { return int(names_.size()); }
    const QString& FieldName(int index) const { return names_.at(index); }
    QString DisplayLabel(int index) const { return labels_.value(index); }
    // The current record's text of a field; empty without a current record.
    QString FieldText(int index) const { return record_.value(index); }

    // 1-based: the current index + 1, and 1 before the first record of a non-empty dataset.
    int RecNo() const;
    // n in 1..RecordCount makes record n current; other values are ignored.
    void SetRecNo(int recNo);
    // Bookmarks are record indexes; one outside the records raises "Bookmark not found".
    int GetBookmark() const { return index_; }
    void GotoBookmark(int bookmark);

    // The dataset face.
    void open() override;
    void close() override;
    QStringList fieldNames() const override { return names_; }
    QVariant fieldValue(const QString& name) const override;
    void setFieldValue(const QString&, const QVariant&) override {}
    void first() override;
    void last() override;
    void next() override;
    void prior() override;
    bool eof() const override { return eof_; }
    bool bof() const override { return bof_; }
    bool isEmpty() const override { return RecordCount() == 0; }
    int sequenceNo() const override { return active() && index_ >= 0 ? index_ + 1 : 0; }
    void setSequenceNo(int place) override { SetRecNo(place); }
    int sequenceCount() const override { return active() ? RecordCount() : 0; }
    void edit() override {}
    void append() override {}
    void post() override {}
    void cancel() override {}
    void deleteRecord() override {}

  protected:
    // Called while opening: whether the dataset can open; and the field names and labels.
    virtual bool Prepare(QStringList& names, QStringList& labels) = 0;
    virtual QString ComputeText(int field, int record) const = 0;
    virtual void Closed() {}

  private:
    void moveTo(int index);

    QStringList names_;
    QStringList labels_;
    QStringList record_;
    int index_ = -1;
    bool eof_ = true;
    bool bof_ = true;
};
