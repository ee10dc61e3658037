// Rate lists: the rate items of one payment kind of one goods item, found in a tariff table for the
// commodity code (and additional code) on the tariff date and for the goods item's country. The tables
// of the duties, the excise, the VAT and the fees lay their columns out differently, so a list is made
// with column specs (column names or constants separated by ";") and one fill serves them all. Tariff
// rows cover code ranges OT..DO and are ordered by DO: the lookup soft-seeks the code and checks the
// range of the row it lands on.
#pragma once

#include "refdata/tariff/RateItems.h"
#include "refdata/tariff/RateListOwner.h"

#include <QString>

#include <array>
#include <memory>

class TSouz;

inline constexpr int RateListColumnCount = 28;
inline constexpr int RateListColumnWidth = 10;

class TBaseList {
  public:
    // Row specs: the main row (Columns[4..11]), the preferential item (Columns[12..19]) and the further
    // rows (Columns[20..27]), each naming rate, rate sign, plus rate, plus sign, limit rate, limit sign,
    // order-code column and preference-code column. The caption spec gives Caption and Columns[0..3]:
    // the description column, the limit-note column, the limit-direction column and one the lookup does
    // not read. The owner may be none (a list outside any goods item).
    TBaseList(TRateListOwner* owner, const QString& mainRowSpec, const QString& preferentialRowSpec,
              const QString& furtherRowSpec, const QString& captionSpec);
    virtual ~TBaseList();
    TBaseList(const TBaseList&) = delete;
    TBaseList& operator=(const TBaseList&) = delete;

    // The items of the kind (0 to 12) for the code in the table (none, or a closed one: the items of the
    // spec constants), rate signs from the sign table. The list is emptied first and is never left empty:
    // a code no row takes gives the base item. The table's filter and scope are replaced. The engine's
    // errors pass to the caller, the list keeping the items added so far (the base item when none).
    virtual void Fill(int kind, TSouz* table, TSouz& signTable, const QString& country, const QString& code);
    // The same for the code and the additional code, against OT+OT_ADD..DO+DO_ADD.
    virtual void FillWithAddCodes(int kind, TSouz* table, TSouz& signTable, const QString& country,
                                  const QString& addCode, const QString& code);
    // Called for every item built from a row (group 0 main, 1 preferential, 2 further); table is none
    // when there is no table.
    virtual void AfterItemRead(int group, TBaseItem& item, TSouz* table);

    TRateListOwner* Owner() const { return owner_; }

    QString Caption;
    std::array<QString, RateListColumnCount> Columns;
    bool Stored = false;  // the item was read back from the goods item's record, not found in the tariff
    TRateItems Items;

  private:
    struct TLookup;
    void fill(TLookup& lookup);
    bool seekRow(TLookup& lookup, bool& matched);
    void search(TLookup& lookup);
    void addMainItem(TLookup& lookup, bool matched);
    void addPreferentialItem(TLookup& lookup);
    void addFurtherItem(TLookup& lookup);
    void addCustomsUnionItems(TLookup& lookup);
    void addBaseItem(TLookup& lookup);

    TRateListOwner* owner_;
};

class TTaxList : public TBaseList {
  public:
    using TBaseList::TBaseList;
};

class TSpecTaxList : public TTaxList {
  public:
    using TTaxList::TTaxList;
};

class TNdsList : public TBaseList {
  public:
    using TBaseList::TBaseList;
};

// The excise list reads two marks of each row besides the rates.
class TAkcizList : public TBaseList {
  public:
    // The extra spec names the Multiplier column and the SpecialMarks column.
    TAkcizList(TRateListOwner* owner, const QString& mainRowSpec, const QString& preferentialRowSpec,
               const QString& furtherRowSpec, const QString& captionSpec, const QString& extraSpec);

    // The item's Multiplier and SpecialMarks from the logical columns (false when a column is absent).
    void AfterItemRead(int group, TBaseItem& item, TSouz* table) override;

    QString MultiplierColumn;
    QString SpecialMarksColumn;
};

// The list of a payment kind with the column specs of its tariff table; none for kind 1 and for a kind
// outside 0 to 12.
std::unique_ptr<TBaseList> NewRateList(int kind, TRateListOwner* owner);
