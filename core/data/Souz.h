// The program's table component: a dataset over one DBF file named by its full path, opened with the
// retry protocol (busy files and records are put to the user, each outcome a result code), with field
// access by name that tolerates missing fields, xBase expressions on the current record, visible-field
// descriptions, pack and zap that reopen the table exclusively and put everything back, and the saving of
// the file's header around maintenance.
#pragma once

#include "core/data/LTable.h"
#include "core/data/SavedHeader.h"
#include "platform/rtl/DateTime.h"
#include "platform/vcl/DataSource.h"
#include "platform/vcl/Dataset.h"

#include <QStringList>

#include <variant>

// The value of EvalVariant: nothing, text, number, logical or a date (the program's day number).
struct TDateValue {
    rtl::DateTime day = 0;
    bool operator==(const TDateValue&) const = default;
};
using TEvalVariant = std::variant<std::monostate, QString, double, bool, TDateValue>;

class TSouz : public vcl::TableDataset, public TTableFile {
  public:
    explicit TSouz(QObject* owner = nullptr);
    ~TSouz() override;

    bool NeedTranslate = true;
    bool Crypted = false;
    QString Password() const { return password(); }
    void SetPassword(const QString& value) { setPassword(value); }
    void SetOnDataChange(vcl::DataSource::DataChangeHandler handler);
    const vcl::DataSource::DataChangeHandler& GetOnDataChange() const { return onDataChange_; }
    vcl::DataSource* OwnDataSource() const { return dataSource_; }
    QStringList& GetExtraIndexes() { return extraIndexes(); }
    // Lines "name|label|width|mask|tag" of the visible fields, in display order.
    const QStringList& FieldDescriptions() const { return descriptions_; }
    void SetFieldDescriptions(const QStringList& lines) { descriptions_ = lines; }
    vcl::Field::GetTextHandler OnGetFieldText;

    // Open: one attempt (1, 2, 3, 4, 5 and the message), or the protocol with its questions.
    int TryOpen(QString& message);
    int OpenWithRetry();
    // Edit mode, which locks the record: 1, 3 (held by another user), 4 (another engine error).
    int TryEdit();
    int EditWithRetry();
    bool StartEdit();

    // Fields by name; a name that is no field gives the defaults below.
    double FieldAsFloat(const QString& name);  // else the name read as a number, 0 when none
    bool FieldAsBool(const QString& name);     // else false
    bool FirstFieldAsBool(const QStringList& names);
    QString FieldAsString(const QString& name);      // padded to the width; else the name
    QString FieldAsTrimString(const QString& name);  // else empty
    QByteArray GetRecordBuffer();
    void PutRecordBuffer(const QByteArray& record);
    // Writes through the engine; a double (type 8) is first rounded to the field's decimals on its
    // decimal text, halves away from zero.
    void ReplaceField(const QString& name, int dataType, const TFieldValue& value);

    bool EvalLogical(const QString& expression);
    double EvalNumeric(const QString& expression);
    QString EvalString(const QString& expression);
    void EvalVariant(const QString& expression, TEvalVariant& value);
    bool LocateExpr(const QString& condition, bool backward, bool continueSearch);
    bool SetScopeRange(const QString& low, const QString& high);
    QString CurrentIndexKey();
    QString TagNameOf(int tagNumber);
    void CloseIndexes();
    bool IsEncrypted();
    bool NoRecords();
    void DeleteRecord();

    // Remove deleted records / all records with the table reopened exclusively; never raises.
    bool Pack();
    bool Zap();
    bool PackOrZap(bool zap);

    int SaveHeader() { return header_.Save(GetNormalName()); }
    int RestoreHeader() { return header_.Restore(GetNormalName()); }

  protected:
    void doAfterOpen() override;

  private:
    void applyDescriptions();

    QStringList descriptions_;
    vcl::DataSource* dataSource_ = nullptr;
    vcl::DataSource::DataChangeHandler onDataChange_;
    TSavedHeader header_;
};
