/*
 * Wraps one engine work area as a table object. The engine acts on whichever area is selected, so
 * the methods select the table's own area through a scope object and give the caller's area back
 * on return. SetActive opens and closes; workArea_ holds the area number, 0 while closed. On a
 * closed table most navigation and search methods do nothing or return 0, false or empty text,
 * while reading and writing fields and records goes through Use, which raises an error. A new file
 * is built separately in creationArea_, by CreateNew, then CreateField for the fields, then
 * CreateExec.
 */
#include "core/data/LTable.h"

#include "core/data/AreaAccess.h"
#include "core/data/EngineText.h"
#include "core/data/OpenRetry.h"
#include "core/data/TableErrors.h"
#include "core/data/TableFiles.h"
#include "core/text/NumberText.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/FloatText.h"
#include "platform/xbase/Environment.h"
#include "platform/xbase/Sx.h"
#include "platform/xbase/SxExpr.h"
#include "platform/xbase/SxIndex.h"

#include <cstdlib>

// Selects the table's area for one call and the area selected before afterwards (unless that was none
// or the table's own). A local per call, so a call made inside another restores only its own step.
class TLTable::AreaScope {
  public:
    // An area number of 0 or less selects nothing; the current area is then only remembered.
    explicit AreaScope(int area) : own_(area) { previous_ = own_ > 0 ? sx_Select(own_) : sx_WorkArea({}); }
    ~AreaScope() {
        // When the table's own area was the selected one there is nothing to go back to. After a
        // close this also avoids selecting the area that has just been closed.
        if (previous_ > 0 && previous_ != own_)
            sx_Select(previous_);
    }
    AreaScope(const AreaScope&) = delete;
    AreaScope& operator=(const AreaScope&) = delete;

  private:
    int own_;
    int previous_ = 0;
};

namespace {

constexpr char kCreationAlias[] = "XXXXXXXXXX";

std::string fieldKey(const QString& field) {
    return ToEngineText(field);
}

}  // namespace

TLTable::TLTable(QObject* owner) : QObject(owner) {}

// The caller must keep the result in a local variable: a discarded scope ends at once and selects
// the earlier area before the engine call is made.
TLTable::AreaScope TLTable::Use() {
    if (!GetActive())
        throw xbase::EngineError(xbase::kErrNoTable,
                                 "Таблица \"" + GetNormalName().toStdString() + "\" не открыта",
                                 GetNormalName().toStdString());
    // The scope cannot be copied; it is constructed directly in the caller's variable, so its
    // destructor runs once, at the end of the caller's block.
    return AreaScope(workArea_);
}

TLTable::~TLTable() {
    try {
        Close();
    } catch (...) {
        // A destructor must not throw; a failed final write has been reported by the engine's own close.
    }
}

// ---------------------------------------------------------------------------------------------------
// Open and close

void TLTable::SetActive(bool on) {
    if (!on) {
        if (workArea_ > 0) {
            AreaScope scope(workArea_);
            // Cleared before the close, so that an error raised by sx_Close leaves the object
            // closed and the destructor does not close the area a second time. The scope has its
            // own copy of the number.
            workArea_ = 0;
            sx_Close();
        }
        return;
    }
    // Switching on a table that is already open does not open it again; it only applies the
    // translation, date format and password settings anew.
    const bool opening = workArea_ == 0;
    if (opening) {
        int area = 0;
        // Success needs both the result 1 and a positive area number; anything else raises
        // ETableError with workArea_ still 0.
        if (OpenTableArea(GetNormalName(), OpenMode, xbase::kDriverCdx, area) != 1 || area <= 0)
            throw ETableError(QStringLiteral("Недоступна база ") + GetNormalName());
        workArea_ = static_cast<int16_t>(area);
    }
    // Opening leaves the new area selected; settings of an open table keep the caller's area.
    const auto apply = [&] {
        sx_SetTranslate(NeedTranslate);
        sx_SetDateFormat(4);
        // Trimming serves only the test for a blank password. The password itself is passed on
        // with its spaces, since they may belong to it.
        if (crypted_ && !Password.trimmed().isEmpty())
            sx_SetPassword(ToEngineText(Password));
    };
    try {
        if (opening) {
            apply();
        } else {
            AreaScope scope(workArea_);
            apply();
        }
    } catch (...) {
        // A table that cannot be set up (a wrong password) is not left half open.
        if (opening) {
            // The new area is still the selected one here, so it can be closed without a scope.
            sx_Close();
            workArea_ = 0;
        }
        throw;
    }
}

// On an open table this does nothing, unlike SetActive(true), which would apply the settings
// again.
void TLTable::Open() {
    if (!GetActive())
        SetActive(true);
}

void TLTable::Close() {
    if (GetActive())
        SetActive(false);
}

// Turns the outcome of Open into a result code. The message is filled only for an engine error
// other than a busy file; for the other results it stays empty. A missing file is found before the
// engine is asked, so it does not come back as a database error.
int TLTable::TryOpen(QString& message) {
    message.clear();
    if (!TableFileExists(GetNormalName()))
        return orNotFound;
    try {
        Open();
        return orDone;
    } catch (const xbase::EngineError& e) {
        if (e.code() == xbase::kErrFileBusy)
            return orBusy;
        message = EngineMessage(e);
        return orDatabaseError;
    } catch (const std::exception&) {
        return orOtherError;
    }
}

int TLTable::OpenWithRetry() {
    // The protocol receives TryOpen as a callable, so it works with result codes and a message
    // text instead of exceptions from Open.
    return RunOpenProtocol(
        this, [this](QString& message) { return TryOpen(message); }, true);
}

// ---------------------------------------------------------------------------------------------------
// Navigation and search

void TLTable::GoTop() {
    if (!GetActive())
        return;
    AreaScope scope(workArea_);
    sx_GoTop();
}

void TLTable::GoBottom() {
    if (!GetActive())
        return;
    AreaScope scope(workArea_);
    sx_GoBottom();
}

void TLTable::Go(uint32_t recNo) {
    if (!GetActive())
        return;
    AreaScope scope(workArea_);
    sx_Go(recNo);
}

void TLTable::Skip(int64_t count) {
    if (!GetActive())
        return;
    AreaScope scope(workArea_);
    sx_Skip(count);
}

// A closed table gives false, and GoTop and Skip do nothing on it, so a loop that runs until Eof
// needs an open table.
bool TLTable::Eof() {
    if (!GetActive())
        return false;
    AreaScope scope(workArea_);
    // A position past the last record counts as the end even when the engine's flag is not set:
    // with 5 records, record number 6 is the end.
    return sx_Eof() || sx_RecNo() > sx_RecCount();
}

uint32_t TLTable::RecNo() {
    if (!GetActive())
        return 0;
    AreaScope scope(workArea_);
    return sx_RecNo();
}

uint32_t TLTable::RecCount() {
    if (!GetActive())
        return 0;
    AreaScope scope(workArea_);
    return sx_RecCount();
}

uint32_t TLTable::Count() {
    if (!GetActive())
        return 0;
    AreaScope scope(workArea_);
    return sx_Count();
}

uint32_t TLTable::QueryRecCount() {
    if (!GetActive())
        return 0;
    AreaScope scope(workArea_);
    return sx_QueryRecCount();
}

// A closed table counts as empty as well, because RecCount gives 0 for it.
bool TLTable::GetIsEmpty() {
    return RecCount() == 0;
}

// Returns the number of the record found, or 0. A new search starts from the top, or from the
// bottom when going backward; a continued one starts from the current record.
uint32_t TLTable::Locate(const QString& condition, bool backward, bool continueSearch) {
    if (!GetActive())
        return 0;
    AreaScope scope(workArea_);
    const uint32_t start = sx_RecNo();
    if (!continueSearch) {
        if (backward)
            sx_GoBottom();
        else
            sx_GoTop();
    }
    const uint32_t found = sx_Locate(ToEngineText(condition), backward, continueSearch);
    // A failed search leaves the table where it was: started on record 12 without a match, it is
    // on record 12 again, although the search first moved to the top or bottom.
    if (found == 0)
        sx_Go(start);
    return found;
}

void TLTable::Query(const QString& condition) {
    if (!GetActive())
        return;
    AreaScope scope(workArea_);
    sx_Query(ToEngineText(condition));
}

QString TLTable::FilterText() {
    if (!GetActive())
        return {};
    AreaScope scope(workArea_);
    return FromEngineText(sx_DBFilter());
}

bool TLTable::Seek(const QString& key) {
    if (!GetActive())
        return false;
    AreaScope scope(workArea_);
    return sx_Seek(ToEngineText(key));
}

bool TLTable::Found() {
    if (!GetActive())
        return false;
    AreaScope scope(workArea_);
    return sx_Found();
}

int TLTable::SetOrder(int order) {
    if (!GetActive())
        return 0;
    AreaScope scope(workArea_);
    return sx_SetOrder(order);
}

int TLTable::IndexOrd() {
    if (!GetActive())
        return 0;
    AreaScope scope(workArea_);
    return sx_IndexOrd();
}

int TLTable::TagArea(const QString& tagName) {
    if (!GetActive())
        return 0;
    AreaScope scope(workArea_);
    return sx_TagArea(ToEngineText(tagName));
}

QString TLTable::TagName(int tagNumber) {
    if (!GetActive())
        return {};
    AreaScope scope(workArea_);
    return FromEngineText(sx_TagName(tagNumber));
}

QString TLTable::IndexKey() {
    if (!GetActive())
        return {};
    AreaScope scope(workArea_);
    return FromEngineText(sx_IndexKey());
}

QString TLTable::KeyData() {
    if (!GetActive())
        return {};
    AreaScope scope(workArea_);
    return FromEngineText(sx_KeyData());
}

bool TLTable::SetScope(const QString& low, const QString& high) {
    if (!GetActive())
        return false;
    AreaScope scope(workArea_);
    return sx_SetScope(ToEngineText(low), ToEngineText(high));
}

QString TLTable::GetScope(int which) {
    if (!GetActive())
        return {};
    AreaScope scope(workArea_);
    return FromEngineText(sx_GetScope(which));
}

int TLTable::IndexTag(const QString& indexFile, const QString& tagName, const QString& keyExpression,
                      int option, bool descending, const QString& condition) {
    // Building a tag on a closed table raises an error, unlike the search methods around it, which
    // return quietly.
    AreaScope scope = Use();
    return sx_IndexTag(EngineName(indexFile), ToEngineText(tagName), ToEngineText(keyExpression), option,
                       descending, ToEngineText(condition));
}

void TLTable::CloseIndexes() {
    if (!GetActive())
        return;
    AreaScope scope(workArea_);
    sx_CloseIndexes();
}

// ---------------------------------------------------------------------------------------------------
// Fields and records

int TLTable::FieldCount() {
    AreaScope scope = Use();
    return sx_FieldCount();
}

QString TLTable::FieldName(int number) {
    AreaScope scope = Use();
    return FromEngineText(sx_FieldName(number));
}

// Gives 0 for a closed table and for any error, so it can be used to ask whether a field exists
// without handling exceptions.
int TLTable::FieldNum(const QString& name) {
    try {
        if (!GetActive())
            return 0;
        AreaScope scope(workArea_);
        return sx_FieldNum(fieldKey(name));
    } catch (...) {
        return 0;
    }
}

QString TLTable::FieldType(const QString& name) {
    AreaScope scope = Use();
    return FromEngineText(sx_FieldType(fieldKey(name)));
}

int TLTable::FieldWidth(const QString& name) {
    AreaScope scope = Use();
    return sx_FieldWidth(fieldKey(name));
}

int TLTable::FieldOffset(const QString& name) {
    AreaScope scope = Use();
    return sx_FieldOffset(fieldKey(name));
}

int TLTable::RecSize() {
    AreaScope scope = Use();
    return sx_RecSize();
}

namespace {

// A memo read whole through the engine's buffer; none gives empty text.
QString memoText(const std::string& field) {
    char* buffer = sx_GetMemo(field, 0);
    if (!buffer)
        return {};
    // The text is converted into a QString before the engine's buffer is released; in the other
    // order it would be read from freed memory.
    const QString text = FromEngineText(buffer);
    sx_MemDealloc(buffer);
    return text;
}

}  // namespace

QString TLTable::GetText(const QString& field) {
    AreaScope scope = Use();
    const std::string key = fieldKey(field);
    // Memo fields take their own way through memoText, because their text comes in a buffer that
    // has to be released.
    if (sx_FieldType(key) == "M")
        return memoText(key);
    return FromEngineText(sx_GetString(key));
}

// Only fields other than memos are trimmed; a memo comes back whole, with any trailing spaces.
QString TLTable::GetTrimText(const QString& field) {
    AreaScope scope = Use();
    const std::string key = fieldKey(field);
    if (sx_FieldType(key) == "M")
        return memoText(key);
    return FromEngineText(sx_GetTrimString(key));
}

int TLTable::GetInteger(const QString& field) {
    AreaScope scope = Use();
    return sx_GetInteger(fieldKey(field));
}

int64_t TLTable::GetLong(const QString& field) {
    AreaScope scope = Use();
    return sx_GetLong(fieldKey(field));
}

double TLTable::GetDouble(const QString& field) {
    AreaScope scope = Use();
    return sx_GetDouble(fieldKey(field));
}

bool TLTable::GetLogical(const QString& field) {
    AreaScope scope = Use();
    return sx_GetLogical(fieldKey(field));
}

QString TLTable::GetDateString(const QString& field) {
    AreaScope scope = Use();
    return FromEngineText(sx_GetDateString(fieldKey(field)));
}

double TLTable::GetDate(const QString& field) {
    // The text is read by position as YYYYMMDD: "20240315" gives year 2024, month 3, day 15. A
    // blank field fails the number conversion and "20240230" fails the date check, and both give
    // 0.
    const QString text = GetText(field);
    bool okYear = false, okMonth = false, okDay = false;
    const int year = text.mid(0, 4).toInt(&okYear);
    const int month = text.mid(4, 2).toInt(&okMonth);
    const int day = text.mid(6, 2).toInt(&okDay);
    rtl::DateTime date = 0;
    if (!(okYear && okMonth && okDay) || !rtl::tryEncodeDate(year, month, day, date))
        return 0;
    return date;
}

bool TLTable::FieldIsEmpty(const QString& field) {
    AreaScope scope = Use();
    return sx_Empty(fieldKey(field));
}

// Hands out the engine's own buffer, which the caller must release with EngineMemFree. It can be
// null, as memoText allows for, so test it before reading.
char* TLTable::GetMemo(const QString& field, int lineWidth) {
    AreaScope scope = Use();
    return sx_GetMemo(fieldKey(field), lineWidth);
}

// The buffer was allocated by the engine and must go back to it, not to free or delete. The table
// argument is not used.
void EngineMemFree(TLTable&, char* buffer) {
    sx_MemDealloc(buffer);
}

QString TLTable::EvalString(const QString& expression) {
    AreaScope scope = Use();
    return FromEngineText(sx_EvalString(ToEngineText(expression)));
}

void TLTable::Replace(const QString& field, int dataType, const TFieldValue& value) {
    AreaScope scope = Use();
    const std::string key = fieldKey(field);
    if (const auto* text = std::get_if<QString>(&value)) {
        // The engine call gets only a view of these bytes, so they are kept in a local variable
        // until it returns.
        const std::string bytes = ToEngineText(*text);
        sx_Replace(key, dataType, std::string_view(bytes));
        return;
    }
    // Only a double written as kReplaceDouble is fitted to the field's decimals: with 2 decimals,
    // 3.14159 is written as 3.14. With another data type the value is passed on as it is.
    if (const auto* d = std::get_if<double>(&value); d && dataType == xbase::kReplaceDouble) {
        sx_Replace(key, dataType, RoundDecimals(sx_FieldDecimals(key), false, *d));
        return;
    }
    std::visit(
        [&](const auto& v) {
            // The visitor is compiled for the QString alternative too, and this condition leaves
            // the call out there. Text has already been written and returned above.
            if constexpr (!std::is_same_v<std::decay_t<decltype(v)>, QString>)
                sx_Replace(key, dataType, v);
        },
        value);
}

namespace {

// "DD.MM.YY" becomes "DD.MM.19YY" from 80 on and "DD.MM.20YY" below; the result as "YYYYMMDD", empty when
// it is no date.
QString dbfDateOfText(QString text) {
    // Trailing spaces go first, because the length decides below whether the year has two digits:
    // "05.03.24  " must count as 8 characters.
    while (text.endsWith(u' '))
        text.chop(1);
    // The tens digit of the year, at index 6, decides the century: the 7 in "05.03.79" gives 2079,
    // the 8 in "05.03.80" gives 1980.
    if (text.size() == 8)
        text =
            text.left(6) + (text.at(6) < u'8' ? QStringLiteral("20") : QStringLiteral("19")) + text.mid(6, 2);
    // Works on a copy, so the separator and format set here do not change the program's general
    // settings.
    rtl::FormatSettings fs = rtl::formatSettings();
    fs.dateSeparator = u'.';
    fs.shortDateFormat = QStringLiteral("dd.mm.yyyy");
    rtl::DateTime date = 0;
    if (!rtl::tryStrToDate(text, date, fs))
        return {};
    int year = 0, month = 0, day = 0;
    rtl::decodeDate(date, year, month, day);
    // Zeros fill each part to its fixed width, so 5 March 2024 becomes "20240305" and not
    // "202435".
    return QStringLiteral("%1%2%3")
        .arg(year, 4, 10, QChar(u'0'))
        .arg(month, 2, 10, QChar(u'0'))
        .arg(day, 2, 10, QChar(u'0'));
}

// A numeric text with "." as the decimal point; 0 when it is no number.
double numberOfText(const QString& text) {
    // The point is set on a copy of the settings, so "12.5" is read the same way whatever decimal
    // separator the program uses.
    rtl::FormatSettings fs = rtl::formatSettings();
    fs.decimalSeparator = u'.';
    double value = 0;
    return rtl::tryStrToFloat(text, value, fs) ? value : 0;
}

}  // namespace

// Writes a text into a field of the current record after converting it by the field's type in the
// table. Digits at the start of the field name are not part of it and are dropped, so "12PRICE"
// writes to PRICE.
void TLTable::PutFieldText(const QString& field, const QString& text) {
    qsizetype digits = 0;
    while (digits < field.size() && field.at(digits) >= u'0' && field.at(digits) <= u'9')
        ++digits;
    const QString name = field.mid(digits);
    AreaScope scope = Use();
    const std::string key = fieldKey(name);
    const std::string type = sx_FieldType(key);
    const auto putText = [&](const QString& value, int dataType) {
        const std::string bytes = ToEngineText(value);
        sx_Replace(key, dataType, std::string_view(bytes));
    };
    // An empty type is treated as a space and so reaches the default branch, which leaves the
    // record unchanged without an error.
    switch (type.empty() ? ' ' : type[0]) {
        case 'C':
        case 'L':
            putText(text.trimmed(), xbase::kReplaceText);
            break;
        case 'D':
            // Text that is no date is written as empty text; the write is not skipped.
            putText(dbfDateOfText(text), xbase::kReplaceText);
            break;
        case 'M':
            putText(text.trimmed(), xbase::kReplaceMemo);
            break;
        case 'N': {
            // Text that is no number becomes 0 and is written as 0.
            const double value = numberOfText(text.trimmed());
            const int decimals = sx_FieldDecimals(key);
            // The field's decimals choose the form of the write: "12.7" goes into a field with one
            // decimal as the double 12.7, and into a field without decimals as the whole number
            // 13.
            if (decimals > 0)
                sx_Replace(key, xbase::kReplaceDouble, RoundDecimals(decimals, false, value));
            else
                sx_Replace(key, xbase::kReplaceLong, static_cast<int64_t>(RoundToInt(value)));
            break;
        }
        default:
            break;
    }
}

QByteArray TLTable::GetRecordBuffer() {
    AreaScope scope = Use();
    const std::string record = sx_GetRecord();
    // The size is given explicitly because a record may contain zero bytes, at which a plain C
    // string would end.
    return QByteArray(record.data(), static_cast<qsizetype>(record.size()));
}

// Takes an image as GetRecordBuffer gives it, so it fits only a table with the same record layout.
// The bytes are passed without text conversion.
void TLTable::PutRecordBuffer(const QByteArray& record) {
    AreaScope scope = Use();
    sx_PutRecord(std::string_view(record.constData(), static_cast<size_t>(record.size())));
}

void TLTable::BlankRecord() {
    AreaScope scope = Use();
    // Spaces over the full record length are how a DBF record holds empty text, date and number
    // fields.
    sx_PutRecord(std::string(static_cast<size_t>(sx_RecSize()), ' '));
}

void TLTable::AppendBlank() {
    AreaScope scope = Use();
    sx_AppendBlank();
}

void TLTable::Delete() {
    AreaScope scope = Use();
    sx_Delete();
}

bool TLTable::IsDeleted() {
    AreaScope scope = Use();
    return sx_Deleted();
}

// Takes back the deletion mark of the current record. With rewrite set, the contents are then
// overwritten with spaces as in BlankRecord, so the record can be used like a new one and its old
// values are lost.
void TLTable::Recall(bool rewrite) {
    AreaScope scope = Use();
    sx_Recall();
    if (rewrite)
        sx_PutRecord(std::string(static_cast<size_t>(sx_RecSize()), ' '));
}

void TLTable::Commit() {
    AreaScope scope = Use();
    // The property must be set before the commit it is meant for. It is not set back afterwards.
    sx_SysProp(xbase::kPropHardCommit, 1);
    sx_Commit();
}

// Removes the records marked as deleted for good. The remaining ones are renumbered, so record
// numbers saved earlier no longer hold.
void TLTable::Pack() {
    AreaScope scope = Use();
    sx_Pack();
}

// Removes every record, marked as deleted or not, and keeps the table's structure.
void TLTable::Zap() {
    AreaScope scope = Use();
    sx_Zap();
}

// False can mean a closed table as well as a lock that was not obtained; the same holds for
// LockFile.
bool TLTable::LockRecord(uint32_t recNo) {
    if (!GetActive())
        return false;
    AreaScope scope(workArea_);
    return sx_Rlock(recNo);
}

bool TLTable::LockFile() {
    if (!GetActive())
        return false;
    AreaScope scope(workArea_);
    return sx_Flock();
}

// On a closed table nothing changes, NeedTranslate included. To open a table with another setting,
// NeedTranslate itself must be set first, since SetActive applies it.
void TLTable::SetTranslate(bool on) {
    if (!GetActive())
        return;
    AreaScope scope(workArea_);
    sx_SetTranslate(on);
    // The position is not kept: after the switch the table stands on its first record, so a caller
    // that needs its record must save RecNo and go back.
    sx_GoTop();
    // Remembered last, so an engine error above leaves the old value, and a later reopening uses
    // the new one.
    NeedTranslate = on;
}

// Gives the password to the open area only. The Password member stays as it is, and that is what
// SetActive uses when the table is opened again.
void TLTable::SetPassword(const QString& password) {
    AreaScope scope = Use();
    sx_SetPassword(ToEngineText(password));
}

bool TLTable::Encrypt() {
    AreaScope scope = Use();
    return sx_DbfEncrypt();
}

// ---------------------------------------------------------------------------------------------------
// New table files

bool TLTable::CreateNew(const QString& fileName, int driver, int fieldCount) {
    // The creation area is kept apart from workArea_, so a table already open in this object stays
    // assigned to it while a new file is being described.
    creationArea_ = sx_CreateNew(EngineName(fileName), kCreationAlias, driver, fieldCount);
    return creationArea_ != 0;
}

bool TLTable::CreateField(const QString& name, const QString& type, int width, int decimals) {
    AreaScope scope(creationArea_);
    // A name of up to 10 characters, the DBF limit, is passed unchanged; a longer one gets a space
    // at its end, so 11 characters become 12.
    const QString passed = name.size() > 10 ? name + u' ' : name;
    return sx_CreateField(ToEngineText(passed), ToEngineText(type), width, decimals);
}

bool TLTable::CreateExec() {
    // The scope must be built before creationArea_ is cleared, since it takes the area number from
    // it. workArea_ is not set here, so the new file still has to be opened before its records can
    // be used.
    AreaScope scope(creationArea_);
    creationArea_ = 0;  // the engine ends the creation area whether or not the file was written
    return sx_CreateExec();
}
