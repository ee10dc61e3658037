// The program's one currency-rate cache over the rates table VALUTA.DBF (with its NTX index on the code
// followed by the date) in the common-files folder. Every rate found or missed is cached by code and asked
// date; the table's file time is looked at no more than once in 10 seconds unless a write forces it, so
// converting many amounts does not reopen the table. The national currency "000" is never stored.
#pragma once

#include "platform/rtl/DateTime.h"

#include <QDateTime>
#include <QString>

#include <map>
#include <memory>
#include <optional>

class TSouz;

// One rate: the rate quoted for a number of units and the rate for one unit.
struct TKurs {
    double Rate = 1;
    int Units = 1;
    double RatePerUnit = 1;
    // False for the rate 1 a currency without any rate in force at the date is answered with.
    bool Found = true;
    // The rate per unit is rate / units, 0 for 0 units.
    void SetRate(int units, double rate);
};

class TValKurs {
  public:
    TValKurs();
    ~TValKurs();
    TValKurs(const TValKurs&) = delete;
    TValKurs& operator=(const TValKurs&) = delete;

    // Opened once and counted: true when the table (and its index) is open.
    bool OpenTable();
    void CloseTable();
    // The rate date in use, or today when it is 0.
    rtl::DateTime GetDefaultDate() const;
    // The rate in force at the date: the newest of the code dated on or before it; a currency without
    // any rate there has rate 1 with Found false. None when the table cannot be opened and nothing is cached: no rate.
    std::optional<TKurs> GetKurs(const QString& code, rtl::DateTime date);
    // The amount in the target currency; an empty code is the national one, a zero date the default date.
    // 0 when a rate is missing.
    double Convert(const QString& fromCode, const QString& toCode, double amount, rtl::DateTime date);
    // Stores the rate quoted for the number of units at the date (the units are written only when not 0)
    // and forgets every cached rate of the code. False when the table cannot be written.
    bool SetKurs(const QString& code, int units, rtl::DateTime date, double rate);
    // The date of the "840" rate in force at the date; 0 when none.
    rtl::DateTime GetUsdDate(rtl::DateTime date);
    rtl::DateTime GetLatestUsdDate();
    // Deletes every rate of a "DD.MM.YYYY" date; false when the text is no date or anything fails.
    bool DeleteDate(const QString& dateText);
    // Seeks a key text in the open table; true when found.
    bool SeekKey(const QString& key);
    void ClearCache();
    // Empties the cache when the table's file time changed; at most every 10 seconds unless forced.
    void CheckCache(bool forced);

    // The table's stored file name.
    static QString TablePath();
    int CachedCount() const { return int(cache_.size()); }

    rtl::DateTime RateDate = 0;

  private:
    bool seekRate(const QString& code, const QString& key);
    QDateTime fileTime() const;

    std::map<QString, TKurs> cache_;
    std::unique_ptr<TSouz> table_;
    int openCount_ = 0;
    QDateTime lastCheck_;
    QDateTime knownTableTime_;
};

// The program's rate cache; made on first use, which also lets the settings empty it when the
// common-files folder changes.
TValKurs& ValKurs();

// "YYYYMMDD" of a date.
QString RateKeyDate(rtl::DateTime date);
