// A source of rate records over a table: open and close it, walk it, read a record as a rate and append
// one. The download knows the archive only through these operations.
#pragma once

#include <QString>

#include <memory>

class TCurrencyRec;

class DbWorker {
  public:
    virtual ~DbWorker() = default;

    // A new record of the current row; none while closed.
    virtual std::unique_ptr<TCurrencyRec> ReadRecord() = 0;
    // False while closed.
    virtual bool AppendRecord(const TCurrencyRec& rec) = 0;
    virtual void Open() = 0;
    virtual void Close() = 0;
    virtual void First() = 0;
    virtual void Next() = 0;
    virtual void Prior() = 0;
    virtual void Last() = 0;
    // The record reached; -1 while closed or for a negative number.
    virtual int GoTo(int recNo) = 0;
    virtual bool Eof() = 0;
    virtual bool Bof() = 0;
    // Limits the visible records to an xBase condition: 1, and their number becomes the count; -1
    // while closed.
    virtual int Query(const QString& expression) = 0;
    // Makes the table ready for Open; false while it is open.
    virtual bool Prepare() = 0;

    bool IsOpen() const { return open_; }
    const QString& Folder() const { return folder_; }
    // The number of records; -1 while not counted.
    int RecordCount() const { return count_; }
    int CurrentRecord() const { return current_; }

  protected:
    bool open_ = false;
    QString folder_;
    int count_ = -1;
    int current_ = 0;
};
