// The dataset as the class library's data-aware parts see it, whatever holds the records: a state, fields
// read and written by name, moves and the ends of the data, appending, posting and deleting, and the
// notices to its data sources. The table dataset (a DBF table of the engine) and the in-memory table are
// its two kinds, so that code that only moves records and exchanges values serves both.
//
// Each kind has its events (before and after open, close, scroll, edit, insert, post, cancel, delete),
// fired in the class library's order and handed the dataset of its own kind.
#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <stdexcept>

namespace vcl {

class DataSource;
class Field;

enum class DatasetState { Inactive, Browse, Edit, Insert };

// The dataset's own errors, as the class library's database errors.
class DatabaseError : public std::runtime_error {
  public:
    explicit DatabaseError(const QString& message) : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromUtf8(what()); }
};

// The events of a dataset of kind D, in the order the class library fires them:
//   open:    beforeOpen, (open), afterOpen, afterScroll when the data has a record
//   close:   beforeClose, (close), afterClose
//   scroll:  beforeScroll, (move), afterScroll
//   edit:    beforeEdit, (lock), afterEdit
//   append:  beforeInsert, beforeScroll, (new record), onNewRecord, afterInsert, afterScroll
//   post:    beforePost, (write), afterPost;   cancel: beforeCancel, (drop), afterCancel
//   delete:  beforeDelete, beforeScroll, (delete), afterDelete, afterScroll
//   refresh: beforeRefresh, (read again), afterRefresh
template <class D>
struct BasicDatasetEvents {
    using Event = std::function<void(D&)>;
    Event beforeOpen, afterOpen, beforeClose, afterClose;
    Event beforeScroll, afterScroll;
    Event beforeEdit, afterEdit, beforeInsert, onNewRecord, afterInsert;
    Event beforePost, afterPost, beforeCancel, afterCancel;
    Event beforeDelete, afterDelete, beforeRefresh, afterRefresh;
};

class CustomDataset : public QObject {
    Q_OBJECT
  public:
    explicit CustomDataset(QObject* owner = nullptr);
    ~CustomDataset() override;

    virtual void open() = 0;
    virtual void close() = 0;
    bool active() const { return state_ != DatasetState::Inactive; }
    DatasetState state() const { return state_; }

    // Field names in field order; valid while open.
    virtual QStringList fieldNames() const = 0;
    // Names compare ignoring case.
    bool hasField(const QString& name) const;
    // The current record's value of a field: a string, a number, a Boolean or a QDate; a null QVariant for
    // a blank field. A name that is no field raises DatabaseError.
    virtual QVariant fieldValue(const QString& name) const = 0;
    // Sets a field of the current record from a value of the same kinds (a null QVariant blanks it). A
    // name that is no field, or a value the field cannot take, raises DatabaseError.
    virtual void setFieldValue(const QString& name, const QVariant& value) = 0;

    virtual void first() = 0;
    virtual void last() = 0;
    virtual void next() = 0;
    virtual void prior() = 0;
    virtual bool eof() const = 0;
    virtual bool bof() const = 0;
    virtual bool isEmpty() const = 0;
    // The current record's place in the data (1-based, 0 without one), a move to a place (a scroll, with
    // its events) and the number of records, for views that show the data row by row. A dataset whose
    // records have no place of their own (the engine's tables, walked through their orders) answers 0
    // and does not move.
    virtual int sequenceNo() const { return 0; }
    virtual void setSequenceNo(int /*place*/) {}
    virtual int sequenceCount() const { return 0; }

    virtual void edit() = 0;
    virtual void append() = 0;
    virtual void post() = 0;
    virtual void cancel() = 0;
    virtual void deleteRecord() = 0;

    // While disabled (counted), data sources hear nothing; the last enable tells them the data changed.
    void disableControls();
    void enableControls();
    bool controlsDisabled() const { return disabled_ > 0; }

  protected:
    // A new state is told to every data source.
    void setState(DatasetState s);
    // A change of the data (changed: the field, nullptr for the record or the whole data) is told to every
    // data source unless controls are disabled.
    void dataEvent(Field* changed);
    // Forgets the data sources without telling them anything more (a dataset being destroyed).
    void detachSources();

  private:
    friend class DataSource;
    void attach(DataSource* s);
    void detach(DataSource* s);

    DatasetState state_ = DatasetState::Inactive;
    int disabled_ = 0;
    bool changedWhileDisabled_ = false;
    QList<QPointer<DataSource>> sources_;
};

}  // namespace vcl
