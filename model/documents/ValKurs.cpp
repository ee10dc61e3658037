/*
 * Finds, converts and stores currency rates kept in VALUTA.DBF, with a cache keyed by currency
 * code and date. A lookup first checks whether the table file has changed, then asks the cache,
 * and only then opens the table and seeks the rate in force. Opens are counted, so nested calls
 * share one table. SetKurs drops the cached entries of its currency and DeleteDate the whole
 * cache, because an entry may rest on a record of an earlier date.
 */
#include "model/documents/ValKurs.h"

#include "core/base/CommonRoutines.h"
#include "core/base/ProgramPaths.h"
#include "core/data/OpenRetry.h"
#include "core/data/Souz.h"
#include "core/data/TableFiles.h"
#include "core/settings/SetGroupsHooks.h"
#include "model/tree/SpravValue.h"
#include "platform/vcl/Field.h"
#include "platform/win/StoredPath.h"
#include "platform/xbase/SxIndex.h"

#include <QFileInfo>

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace {

// The longest time cached rates are used before the table file's time is looked at again.
constexpr qint64 kCheckIntervalMs = 10'000;

bool isNational(const QString& code) {
    return code == NationalCurrencyCode();
}

// The national rate: rate 1 for one unit.
const TKurs kNationalRate;

}  // namespace

// A rate may be quoted for several units: 25 for 100 units is 0.25 per unit. Zero units give 0
// instead of a division by zero.
void TKurs::SetRate(int units, double rate) {
    Units = units;
    Rate = rate;
    RatePerUnit = units == 0 ? 0 : rate / units;
}

// Zero padding makes text order the same as date order, which the search for the preceding rate
// relies on; 5 March 2004 gives "20040305".
QString RateKeyDate(rtl::DateTime date) {
    int y = 0, m = 0, d = 0;
    rtl::decodeDate(date, y, m, d);
    return u"%1%2%3"_s.arg(y, 4, 10, QChar(u'0')).arg(m, 2, 10, QChar(u'0')).arg(d, 2, 10, QChar(u'0'));
}

TValKurs::TValKurs() = default;
TValKurs::~TValKurs() = default;

QString TValKurs::TablePath() {
    return SharedFolderPath + u"VALUTA.DBF"_s;
}

QDateTime TValKurs::fileTime() const {
    return QFileInfo(RealPath(TablePath())).lastModified();
}

// Each call that answers true needs one CloseTable; a failed one leaves the count at 0 and no
// table behind.
bool TValKurs::OpenTable() {
    if (openCount_ > 0) {
        ++openCount_;
        return true;
    }
    table_ = std::make_unique<TSouz>();
    table_->setTableType(vcl::TableType::Ntx);
    table_->setExclusive(false);
    table_->SetNormalName(TablePath());
    const QString index = RealPath(SharedFolderPath + u"VALUTA.NTX"_s);
    // The index is checked before the table is opened, as rates are found only through it.
    if (!QFileInfo(index).isFile()) {
        table_.reset();
        return false;
    }
    table_->GetExtraIndexes() << index;
    if (table_->OpenWithRetry() != orDone) {
        table_.reset();
        return false;
    }
    // Rates are found by the step back from a soft seek.
    sx_SetSoftSeek(true);
    table_->setActiveOrder(1);
    ++openCount_;
    return true;
}

void TValKurs::CloseTable() {
    if (openCount_ == 0)
        return;
    if (--openCount_ == 0) {
        table_->close();
        table_.reset();
    }
}

rtl::DateTime TValKurs::GetDefaultDate() const {
    return RateDate == 0 ? rtl::currentDate() : RateDate;
}

void TValKurs::ClearCache() {
    cache_.clear();
}

// The first unforced call merely starts the interval. Later ones look at the file once more than
// 10 seconds have passed since the last check; a forced call always does.
void TValKurs::CheckCache(bool forced) {
    const QDateTime now = QDateTime::currentDateTime();
    if (!lastCheck_.isValid())
        lastCheck_ = now;
    if (!forced && lastCheck_.msecsTo(now) <= kCheckIntervalMs)
        return;
    // Any difference counts, not just a newer time, so a table replaced by an older file also
    // empties the cache.
    if (const QDateTime time = fileTime(); time != knownTableTime_) {
        ClearCache();
        knownTableTime_ = time;
    }
    lastCheck_ = now;
}

bool TValKurs::SeekKey(const QString& key) {
    return table_ && table_->active() && table_->seek(key);
}

// The table must be open. With rates for 1 and 10 March, a search for 5 March stops at 10 March
// and steps back to 1 March. With only the one of 10 March, the step back meets another currency
// or the start of the table, and the answer is false.
bool TValKurs::seekRate(const QString& code, const QString& key) {
    if (SeekKey(key))
        return true;
    // The soft seek stopped on the next greater key: the record before it is the newest one dated
    // earlier, when it is of the same currency. At the first record there is no record before.
    const bool atEnd = table_->eof();
    const uint32_t from = table_->recNo();
    table_->prior();
    // An unchanged record number means there was nothing to step back to. After a stop past the
    // last record the test does not apply.
    if (!atEnd && table_->recNo() == from)
        return false;
    if (table_->eof() || table_->isEmpty())
        return false;
    return table_->FieldAsTrimString(u"KOD"_s) == code;
}

// No value means the table did not open; that is not cached, so the next call tries again. A rate
// that does not exist is returned with Found false and is cached like any other.
std::optional<TKurs> TValKurs::GetKurs(const QString& code, rtl::DateTime date) {
    if (isNational(code))
        return kNationalRate;
    CheckCache(false);
    const QString key = code + RateKeyDate(date);
    if (auto it = cache_.find(key); it != cache_.end())
        return it->second;
    if (!OpenTable())
        return std::nullopt;
    TKurs rate;
    if (seekRate(code, key))
        rate.SetRate(int(table_->FieldAsFloat(u"KOL"_s)), table_->FieldAsFloat(u"OKURS"_s));
    else
        rate.Found = false;
    // Stored under the date asked for, which may be later than that of the record found.
    cache_[key] = rate;
    CloseTable();
    return rate;
}

// Goes through the national currency at one date for both rates: 10 units at 30 each, converted to
// a currency at 40, give 7.5. Amounts near zero and equal codes come back unchanged without a
// lookup.
double TValKurs::Convert(const QString& fromCode, const QString& toCode, double amount, rtl::DateTime date) {
    if (std::fabs(amount) < 1e-9 || fromCode == toCode)
        return amount;
    if (date == 0)
        date = GetDefaultDate();
    // An empty code stands for the national currency.
    const auto rateOf = [&](const QString& code) -> std::optional<TKurs> {
        return code.trimmed().isEmpty() ? std::optional<TKurs>(kNationalRate) : GetKurs(code, date);
    };
    const std::optional<TKurs> from = rateOf(fromCode);
    const std::optional<TKurs> to = rateOf(toCode);
    // Zero is the answer when the table did not open or the target's rate is 0 and cannot be
    // divided by.
    if (!from || !to || to->RatePerUnit == 0)
        return 0;
    return amount * from->RatePerUnit / to->RatePerUnit;
}

// The national currency's rate is fixed, so setting it succeeds without storing anything.
bool TValKurs::SetKurs(const QString& code, int units, rtl::DateTime date, double rate) {
    if (isNational(code))
        return true;
    CheckCache(true);
    // Later dates may have found the old rate as the one in force: none of the code's entries holds.
    for (auto it = cache_.lower_bound(code); it != cache_.end() && it->first.startsWith(code);)
        it = cache_.erase(it);
    if (!OpenTable())
        return false;
    bool done = false;
    try {
        const QString key = code + RateKeyDate(date);
        // An existing record for the code and date is edited in place; otherwise one is appended,
        // and only then are its date and code filled in.
        if (SeekKey(key)) {
            if (table_->EditWithRetry() != orDone) {
                // Leaving here skips the CloseTable below, so the open is given back first.
                CloseTable();
                return false;
            }
        } else {
            table_->append();
            table_->fieldByName(u"DATA"_s).setAsDate(int64_t(date));
            table_->fieldByName(u"KOD"_s).setAsString(code);
        }
        table_->fieldByName(u"OKURS"_s).setAsFloat(rate);
        // Zero units leave KOL as it is.
        if (units != 0)
            table_->fieldByName(u"KOL"_s).setAsInteger(units);
        table_->post();
        done = true;
    } catch (const std::exception&) {
        // Drops the half-made edit or new record before the table is closed.
        if (table_->active())
            table_->cancel();
    }
    CloseTable();
    // Taken after closing, so that this write by itself does not make the next CheckCache discard
    // the other currencies' rates.
    knownTableTime_ = fileTime();
    return done;
}

// Gives the date of the dollar record in force, which may be earlier than the one asked for, or 0
// when there is none.
rtl::DateTime TValKurs::GetUsdDate(rtl::DateTime date) {
    if (!OpenTable())
        return 0;
    const QString code = u"840"_s;
    rtl::DateTime found = 0;
    if (seekRate(code, code + RateKeyDate(date)))
        found = rtl::DateTime(table_->fieldByName(u"DATA"_s).asDate());
    CloseTable();
    return found;
}

rtl::DateTime TValKurs::GetLatestUsdDate() {
    rtl::DateTime last = 0;
    // A date beyond any real rate makes the step back end on the newest dollar record.
    rtl::tryEncodeDate(9999, 1, 1, last);
    return GetUsdDate(last);
}

// Expects ten characters with day, month and year at fixed places, as in "05.03.2004"; the
// separators themselves are not checked.
bool TValKurs::DeleteDate(const QString& dateText) {
    rtl::DateTime date = 0;
    const QString t = dateText.trimmed();
    if (t.size() != 10 ||
        !rtl::tryEncodeDate(t.mid(6, 4).toInt(), t.mid(3, 2).toInt(), t.mid(0, 2).toInt(), date))
        return false;
    // DToS yields the same year, month, day text as RateKeyDate. The code is not tested, so the
    // date's rates go for all currencies.
    const QString condition = u".not. Deleted() .and. DToS(DATA)="_s + XbaseLiteralText(RateKeyDate(date));
    TSouz table;
    try {
        table.setTableType(vcl::TableType::Ntx);
        // Packing needs the table exclusively, so a table object of its own is used and not the
        // shared one.
        table.setExclusive(true);
        table.SetNormalName(TablePath());
        table.GetExtraIndexes() << RealPath(SharedFolderPath + u"VALUTA.NTX"_s);
        if (table.OpenWithRetry() != orDone)
            return false;
        // Order 0 walks the records in file order, independent of the index.
        table.setActiveOrder(0);
        table.first();
        while (!table.eof()) {
            const uint32_t rec = table.recNo();
            if (table.evalLogical(condition)) {
                table.deleteRecord();
                // With deleted records hidden the table has moved on by itself.
                if (table.recNo() != rec)
                    continue;
            }
            table.next();
        }
        table.pack();
        table.close();
    } catch (const std::exception&) {
        if (table.active())
            table.close();
        return false;
    }
    ClearCache();
    return true;
}

TValKurs& ValKurs() {
    // The first call creates the single instance and points the ClearRateCache hook at it; being
    // static, the instance outlives the call and needs no capture in the hook.
    static TValKurs* rates = [] {
        static TValKurs instance;
        ClearRateCache = [] { instance.ClearCache(); };
        return &instance;
    }();
    return *rates;
}
