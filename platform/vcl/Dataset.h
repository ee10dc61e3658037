// The table dataset: a DBF table of the engine in a work area of its own, seen the way the class library
// sees a dataset. It has a state (inactive, browse, edit, insert), opens and closes with four events,
// walks its records with scroll events, edits the current record under the record lock (Edit, Post,
// Cancel), appends a record that reaches the table only when posted, deletes, refreshes, and tells its
// data sources of every change unless controls are disabled. The active order, its key and tags, the
// scope, the filter, searches, expression evaluation, raw records, pack and zap are the engine's, reached
// with this dataset's area selected; the area selected before is selected again after every call.
//
// Errors: a table file that cannot be opened raises FileOpenError; the engine's own failures come as
// xbase::EngineError with the engine's code (11011 a busy file, 10245 a locked record); the dataset's
// own refusals (no such field, not in edit state) raise DatabaseError.
#pragma once

#include "platform/vcl/CustomDataset.h"
#include "platform/vcl/Field.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

namespace vcl {

// The table file could not be opened at all (missing, no access).
class FileOpenError : public std::runtime_error {
  public:
    explicit FileOpenError(const QString& message) : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromUtf8(what()); }
};

// Cdx: FoxPro tables with their structural compound index; Ntx: Clipper tables with separate index
// files; None: the table alone, its structural index (when it has one) closed at open.
enum class TableType { Cdx, Ntx, None };

// Options of a locate by field values.
enum LocateOption : unsigned { loCaseInsensitive = 0x1, loPartialKey = 0x2 };
using LocateOptions = unsigned;

// A place in the dataset to come back to: the record it was taken on (0: none, the dataset was empty).
struct Bookmark {
    uint32_t recNo = 0;
    bool valid() const { return recNo != 0; }
    bool operator==(const Bookmark&) const = default;
};

class TableDataset;
using DatasetEvents = BasicDatasetEvents<TableDataset>;
using DatasetEvent = DatasetEvents::Event;

class TableDataset : public CustomDataset {
    Q_OBJECT
  public:
    explicit TableDataset(QObject* owner = nullptr);
    ~TableDataset() override;

    // The table file: its folder and name (the name may carry the folder itself).
    QString databaseName() const { return folder_; }
    void setDatabaseName(const QString& folder);
    QString tableName() const { return table_; }
    void setTableName(const QString& name);
    // Folder and name joined; what the dataset opens, through the path resolver.
    QString filePath() const;

    TableType tableType() const { return type_; }
    void setTableType(TableType t);
    // The engine always reads ahead; kept as the setting the forms give.
    bool readAhead() const { return readAhead_; }
    void setReadAhead(bool on) { readAhead_ = on; }
    bool exclusive() const { return exclusive_; }
    void setExclusive(bool on);
    bool readOnly() const { return readOnly_; }
    void setReadOnly(bool on);
    // OEM translation of the table's text; applied at once when open.
    bool translate() const { return translate_; }
    void setTranslate(bool on);
    // The table password, handed to the engine with applyPassword.
    QString password() const { return password_; }
    void setPassword(const QString& password) { password_ = password; }
    void applyPassword();
    bool isEncrypted() const;
    // Index files opened after the table's own.
    QStringList& extraIndexes() { return extraIndexes_; }

    // Open and close.
    void open() override;
    void close() override;
    void setActive(bool on) { on ? open() : close(); }
    int workArea() const { return area_; }

    // Fields, in display order; valid while the dataset is open.
    int fieldCount() const { return static_cast<int>(fields_.size()); }
    Field* field(int index) const;
    Field* findField(const QString& name) const;
    // As findField, but raises DatabaseError for a name that is no field.
    Field& fieldByName(const QString& name) const;
    void moveField(Field* f, int index);
    int indexOf(const Field* f) const;
    QStringList fieldNames() const override;
    // Texts for C and M fields, doubles for numbers, QDate for D, bool for L; null when blank.
    QVariant fieldValue(const QString& name) const override;
    void setFieldValue(const QString& name, const QVariant& value) override;

    // Position.
    void first() override;
    void last() override;
    void next() override;
    void prior() override;
    void moveBy(int64_t count);
    void go(uint32_t recNo);
    bool eof() const override;
    bool bof() const override;
    bool isEmpty() const override;
    uint32_t recNo() const;
    uint32_t recordCount() const;   // records in the file
    uint32_t visibleCount() const;  // records through the scope and the filter
    uint32_t visibleCountUpTo(uint32_t limit) const;  // the same, a walk stopping at the limit
    bool showsNone() const;         // no record through them: one seek, not a count
    uint32_t queryCount() const;    // records through the filter, the scope ignored

    // Editing. Edit takes the record lock (xbase::EngineError 10245 when another user holds it).
    void edit() override;
    void append() override;
    void post() override;
    void cancel() override;
    // Marks the current record deleted.
    void deleteRecord() override;
    // Reads the current record again from the file.
    void refresh();
    bool modified() const { return modified_; }
    // Posts a pending edit or insert when something was changed, otherwise cancels it.
    void checkBrowseMode();

    // The raw record as stored (deleted flag first, not translated); a record being inserted gives the
    // blank record.
    QByteArray recordBuffer() const;
    // Writes a raw record over the current one; needs edit state.
    void putRecordBuffer(const QByteArray& record);

    // Orders and scope.
    int activeOrder() const;
    void setActiveOrder(int order);
    QString indexName() const;
    void setIndexName(const QString& tag);
    QString indexKey() const;
    QString tagName(int order) const;
    int tagOrder(const QString& tag) const;
    bool setScope(const QString& low, const QString& high);
    QString scopeTop() const;
    QString scopeBottom() const;
    void clearScope() { setScope(QString(), QString()); }
    void closeIndexes();
    // Opens a further index file (a stored path); answers the number of orders now open.
    int openIndex(const QString& file);

    QString filter() const;
    void setFilter(const QString& condition);

    // Searches for a condition: from the top (the bottom when backward), or onwards from the current
    // record with continueSearch. Found: the dataset moves there (with scroll events) and answers true;
    // not found: it stays where it was.
    bool locate(const QString& condition, bool backward = false, bool continueSearch = false);
    // Seeks a key in the active order.
    bool seek(const QString& key);
    // Searches from the top for the record whose fields (names separated by ";") hold the values: a list
    // of values for several fields, one value for one. Texts compare without trailing blanks, with the
    // options' letter case and prefix rules; numbers, dates (a QDate or a date-time serial) and logicals
    // compare as values; a null value matches a blank field. Found: the dataset moves there with scroll
    // events; not found: it stays. A name that is no field raises DatabaseError.
    bool locateFields(const QString& keyFields, const QVariant& keyValues, LocateOptions options);

    // Bookmarks: the current record, and back to it with scroll events. Going to a record no longer
    // there raises xbase::EngineError; an invalid bookmark changes nothing.
    Bookmark getBookmark() const;
    void gotoBookmark(const Bookmark& bookmark);
    void freeBookmark(Bookmark& bookmark) { bookmark = Bookmark{}; }
    bool bookmarkValid(const Bookmark& bookmark) const;

    // The record filter: while filtered, a record is seen only when the handler accepts it (on top of
    // the condition set with setFilter, which applies whether filtered or not). Navigation, locates and
    // counts all see the same records.
    using FilterRecordHandler = std::function<void(TableDataset& dataset, bool& accept)>;
    bool filtered() const { return filtered_; }
    void setFiltered(bool on);
    void setOnFilterRecord(FilterRecordHandler handler);
    const FilterRecordHandler& onFilterRecord() const { return onFilterRecord_; }

    // Expressions on the current record.
    bool evalLogical(const QString& expression) const;
    double evalNumeric(const QString& expression) const;
    QString evalString(const QString& expression) const;
    int evalType(const QString& expression) const;  // xbase::kEvalText ... kEvalDate, 0 for others

    // Remove deleted records / all records; the table must be open exclusively.
    void pack();
    void zap();

    DatasetEvents& events() { return events_; }

    // Called by Field: the value set for a field of the current record.
    FieldValue readValue(const Field& f) const;
    void writeValue(Field& f, const FieldValue& v);

  protected:
    // After the table is open and on its first record: the after-open event, then the scroll notice when
    // the table is not empty. Derived tables put their own steps before calling it.
    virtual void doAfterOpen();

  private:
    class AreaGuard;

    void fire(const DatasetEvent& e) {
        if (e)
            e(*this);
    }
    void requireActive(const char* what) const;
    void requireEditing() const;
    void scrollBy(const std::function<void()>& move);
    void buildFields();
    void applyValue(const Field& f, const FieldValue& v);
    void releaseLock();
    // Reads the current record again from the file; changes not written are dropped.
    void rereadRecord();
    [[noreturn]] void lockRefused(uint32_t rec) const;
    // Hands the record filter to the area (or takes it away); the reapply also shows the dataset from its
    // top.
    void installRecordFilter();
    void reapplyRecordFilter();
    bool matches(const std::vector<Field*>& fields, const QVariantList& values, LocateOptions options) const;

    QString folder_;
    QString table_;
    TableType type_ = TableType::Cdx;
    bool readAhead_ = true;
    bool exclusive_ = false;
    bool readOnly_ = false;
    bool translate_ = false;
    QString password_;
    QStringList extraIndexes_;
    QString indexName_;
    QString filter_;
    bool filtered_ = false;
    FilterRecordHandler onFilterRecord_;

    int area_ = 0;
    uint32_t lockedRecord_ = 0;
    bool modified_ = false;
    std::vector<std::unique_ptr<Field>> fields_;           // in display order
    std::vector<std::optional<FieldValue>> insertValues_;  // by field number - 1, while inserting
    DatasetEvents events_;
};

}  // namespace vcl
