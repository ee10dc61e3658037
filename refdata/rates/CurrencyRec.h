// One official rate as the rate server sends it and the rate archive keeps it, and the owning list of
// them that the download reads, sorts and searches by the server's letter code.
#pragma once

#include "platform/rtl/DateTime.h"

#include <QString>

#include <memory>
#include <vector>

class TCurrencyRec {
  public:
    QString Name;       // currency name
    QString AlphaCode;  // the server's three-letter code
    QString Code;       // the program's three-character code (KOD)
    int Units = 0;      // the number of units the rate is for
    double Rate = 0;    // the rate for that many units
    rtl::DateTime Date = 0;

    // "dd.mm.yyyy" of the date.
    QString DateText() const;
    // Reads a "dd.mm.yyyy" text; rtl::ConvertError when it is no date. The program's date formats are
    // not touched: every caller reads the same fixed form whatever the locale says.
    void SetDateText(const QString& text);
};

// "dd.mm.yyyy" of a date, and the date of such a text (false when it is none).
QString RateDateText(rtl::DateTime date);
bool TryReadRateDate(const QString& text, rtl::DateTime& date);

class TCurrencyArray {
  public:
    void Add(std::unique_ptr<TCurrencyRec> rec) { items_.push_back(std::move(rec)); }
    // Takes the record out of the list and hands it back; none outside the range.
    std::unique_ptr<TCurrencyRec> Delete(int index);
    TCurrencyRec* Item(int index) const;
    int Count() const { return int(items_.size()); }
    // The first record whose trimmed letter code equals the trimmed text, letter case significant.
    TCurrencyRec* FindByAlphaCode(const QString& alphaCode) const;
    // By date; records of one date in the order of their positions read as text ("10" before "2"), as
    // the sorted keys give them.
    void SortByDate();

  private:
    std::vector<std::unique_ptr<TCurrencyRec>> items_;
};
