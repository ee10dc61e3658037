// The light table: one DBF file in one of the engine's work areas, read and written row by row without a
// dataset. Every call selects the table's own area and selects the one before again when it is done, so
// callers interleave any number of tables freely; only opening leaves the new area selected. It shares the
// open protocol and result codes of the dataset table, and writes numbers rounded on their decimal text.
#pragma once

#include "core/data/OpenRetry.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>
#include <variant>

// A value for Replace; its kind must suit the data type (1 and 2 integers, 8 double, 128 logical, 1024
// text with dates as "YYYYMMDD", 3072 memo).
using TFieldValue = std::variant<int32_t, int64_t, double, bool, QString>;

class TLTable : public QObject, public TTableFile {
  public:
    explicit TLTable(QObject* owner = nullptr);
    ~TLTable() override;

    // Plain settings, read at the next open.
    QString Password;  // given to the engine after every open when Crypted is on
    bool NeedTranslate = true;
    uint16_t OpenMode = 0;  // 0 shared, 1 read-only, 2 exclusive
    bool Crypted() const { return crypted_; }
    void SetCrypted(bool on) { crypted_ = on; }
    int16_t WorkArea() const { return workArea_; }

    // Open and close. SetActive(true) raises ETableError "Недоступна база ..." when the file cannot be
    // opened and passes engine errors on.
    bool GetActive() const { return workArea_ > 0; }
    void SetActive(bool on);
    void Open();
    void Close();
    int TryOpen(QString& message);
    int OpenWithRetry();

    // Navigation; nothing (0, false) while closed.
    void GoTop();
    void GoBottom();
    void Go(uint32_t recNo);
    void Skip(int64_t count = 1);
    bool Eof();
    uint32_t RecNo();
    uint32_t RecCount();
    uint32_t Count();
    uint32_t QueryRecCount();
    bool GetIsEmpty();
    // The record number found, 0 when none (and the record it started from is current again).
    uint32_t Locate(const QString& condition, bool backward, bool continueSearch);
    void Query(const QString& condition);
    QString FilterText();

    // Orders, seek and scope.
    bool Seek(const QString& key);
    bool Found();
    int SetOrder(int order);
    int IndexOrd();
    int TagArea(const QString& tagName);
    QString TagName(int tagNumber);
    QString IndexKey();
    QString KeyData();
    bool SetScope(const QString& low, const QString& high);
    QString GetScope(int which);
    int IndexTag(const QString& indexFile, const QString& tagName, const QString& keyExpression, int option,
                 bool descending, const QString& condition);
    void CloseIndexes();

    // Fields, by name.
    int FieldCount();
    QString FieldName(int number);
    int FieldNum(const QString& name);  // 0 when absent or on any failure; never raises
    QString FieldType(const QString& name);
    int FieldWidth(const QString& name);
    int FieldOffset(const QString& name);
    int RecSize();

    QString GetText(const QString& field);
    QString GetTrimText(const QString& field);
    int GetInteger(const QString& field);
    int64_t GetLong(const QString& field);
    double GetDouble(const QString& field);
    bool GetLogical(const QString& field);
    QString GetDateString(const QString& field);
    double GetDate(const QString& field);  // the program's day number, 0 when no valid date
    bool FieldIsEmpty(const QString& field);
    // The memo as an engine buffer (CP1251, NUL-terminated; nullptr for none), freed with EngineMemFree.
    char* GetMemo(const QString& field, int lineWidth);
    QString EvalString(const QString& expression);

    void Replace(const QString& field, int dataType, const TFieldValue& value);
    void PutFieldText(const QString& field, const QString& text);
    QByteArray GetRecordBuffer();
    void PutRecordBuffer(const QByteArray& record);
    void BlankRecord();
    void AppendBlank();
    void Delete();
    bool IsDeleted();
    void Recall(bool rewrite);
    void Commit();
    void Pack();
    void Zap();
    bool LockRecord(uint32_t recNo);
    bool LockFile();
    void SetTranslate(bool on);
    void SetPassword(const QString& password);
    bool Encrypt();

    // A new table file: CreateNew, its fields, CreateExec. The table itself stays closed.
    bool CreateNew(const QString& fileName, int driver, int fieldCount);
    bool CreateField(const QString& name, const QString& type, int width, int decimals);
    bool CreateExec();

  private:
    class AreaScope;
    // The scope of a call that needs the table open; a closed table raises an engine error.
    AreaScope Use();

    bool crypted_ = false;
    int16_t workArea_ = 0;
    int creationArea_ = 0;
};

// Gives an engine buffer (GetMemo) back to the engine.
void EngineMemFree(TLTable& table, char* buffer);
