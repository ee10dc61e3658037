#include "core/data/DocStatus.h"

#include "core/base/ArchStatus.h"
#include "core/data/ArchBases.h"
#include "core/data/EngineText.h"
#include "core/data/RecordFields.h"
#include "platform/xbase/Sx.h"
#include "platform/xbase/SxExpr.h"
#include "platform/xbase/SxIndex.h"
#include "platform/xbase/WorkArea.h"
#include "platform/xbase/dbf/Table.h"

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr std::string_view statusField = "FSTATUS";

bool hasRecord() {
    return sx_FieldNum(statusField) != 0 && !sx_Eof() && sx_RecNo() >= 1;
}

// The selected area's current record locked for as long as the scope lasts; a lock the area held
// before is its own and stays.
class CurrentRecordLock {
  public:
    CurrentRecordLock() : recNo_(sx_RecNo()) {
        const xbase::Table& table = xbase::workAreas().current().table();
        if (table.fileLocked() || table.recordLocked(recNo_))
            held_ = true;
        else
            taken_ = held_ = sx_Rlock(recNo_);
    }
    ~CurrentRecordLock() {
        if (taken_)
            sx_Unlock(recNo_);
    }
    CurrentRecordLock(const CurrentRecordLock&) = delete;
    CurrentRecordLock& operator=(const CurrentRecordLock&) = delete;
    bool held() const { return held_; }

  private:
    uint32_t recNo_;
    bool held_ = false;
    bool taken_ = false;
};

uint8_t readStatus() {
    return hasRecord() ? StrToArchStatus(FromEngineText(sx_GetString(statusField))) : 0;
}

void writeStatus(uint8_t status) {
    sx_Replace(statusField, xbase::kReplaceText, ToEngineText(ArchStatusToStr(status)));
    sx_Commit();
}

uint8_t addFlag(int flag) {
    if (!hasRecord())
        return 0;
    CurrentRecordLock lock;
    if (!lock.held())
        return 0;
    const uint8_t bit = flag >= 0 && flag <= 5 ? uint8_t(1u << flag) : 0;  // a set holds flags 0 to 5
    const uint8_t status = readStatus() | bit;
    writeStatus(status);
    return status;
}

bool selectKeyOrder() {
    const int order = sx_TagArea("NOM_P");
    if (order == 0)
        return false;
    sx_SetOrder(order);
    return true;
}

// Opens the document's base, selected, on the record of the number and item; false when there is none.
bool seekDocRecord(int slot, int nameKind, const QString& number, int item) {
    int area = 0;
    if (OpenArchBase(slot, nameKind, item, xbase::kOpenShared, xbase::kDriverCdx, area) != 1 ||
        !selectKeyOrder())
        return false;
    // A goods table's key is longer than the number: the item number follows it.
    const size_t width = sx_EvalString(sx_IndexKey()).size();
    QString key = number;
    if (size_t(key.size()) < width)
        key += u"%1"_s.arg(item, 3, 10, QChar(u'0'));
    return sx_Seek(ToEngineText(key)) && hasRecord();
}

// Runs a status call with the selected area kept; an engine error counts as nothing read or written,
// as a table that does not open: marking a status never stops the command that marks it.
template <class Call>
uint8_t keepingArea(Call call) {
    TSelectedArea keep(sx_WorkArea({}));
    try {
        return call();
    } catch (const std::exception&) {
        return 0;
    }
}

}  // namespace

uint8_t ReadArchStatus(int workArea) {
    TSelectedArea keep(workArea);
    return readStatus();
}

uint8_t WriteArchStatus(int workArea, uint8_t status) {
    TSelectedArea keep(workArea);
    if (!hasRecord())
        return 0;
    CurrentRecordLock lock;
    if (!lock.held())
        return 0;
    status &= 0x3F;
    writeStatus(status);
    return status;
}

uint8_t SetArchStatusFlag(int workArea, int flag) {
    TSelectedArea keep(workArea);
    return addFlag(flag);
}

uint8_t ReadDocStatus(int slot, int nameKind, const QString& number, int item) {
    return keepingArea(
        [&]() -> uint8_t { return seekDocRecord(slot, nameKind, number, item) ? readStatus() : 0; });
}

uint8_t WriteDocStatus(int slot, int nameKind, const QString& number, uint8_t status, int item) {
    return keepingArea([&]() -> uint8_t {
        return seekDocRecord(slot, nameKind, number, item) ? WriteArchStatus(sx_WorkArea({}), status) : 0;
    });
}

uint8_t SetDocStatusFlag(int slot, int nameKind, const QString& number, int item, int flag) {
    return keepingArea(
        [&]() -> uint8_t { return seekDocRecord(slot, nameKind, number, item) ? addFlag(flag) : 0; });
}

void SetDocStatusFlagAll(int slot, int nameKind, const QString& number, int flag) {
    keepingArea([&]() -> uint8_t {
        int area = 0;
        if (OpenArchBase(slot, nameKind, 0, xbase::kOpenShared, xbase::kDriverCdx, area) != 1)
            return 0;
        const std::string key = ToEngineText(number);
        if (selectKeyOrder() && sx_Seek(key))
            addFlag(flag);
        if (OpenArchBase(slot, nameKind, 1, xbase::kOpenShared, xbase::kDriverCdx, area) != 1 ||
            !selectKeyOrder())
            return 0;
        sx_SetScope(key, key);
        sx_GoTop();
        // Each row is locked, marked and let go in turn, so no lock outlives its row.
        while (!sx_Eof() && sx_RecNo() <= sx_RecCount()) {
            addFlag(flag);
            sx_Skip(1);
        }
        sx_SetScope({}, {});
        return 0;
    });
}
