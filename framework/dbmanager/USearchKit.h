// A small search layer over table datasets: the searcher holds field conditions (a field and the text
// its value must begin with, letters compared without regard to case), says whether the current record
// meets them all, serves as a record filter, and counts the steps of a walk for a progress notice. Its
// record operator moves through the table; the tablo operator gives a field's value as the text the
// conditions are compared with. The engine side supplies both operators.
#pragma once

#include "platform/vcl/Dataset.h"

#include <QString>

#include <functional>
#include <memory>
#include <vector>

class TDSSearcher;

namespace vcl {
class Field;
}

class TDBOperator {
  public:
    explicit TDBOperator(TDSSearcher& searcher) : Searcher(searcher) {}
    virtual ~TDBOperator() = default;
    TDBOperator(const TDBOperator&) = delete;
    TDBOperator& operator=(const TDBOperator&) = delete;

    virtual void BeginSearch() = 0;
    virtual void EndSearch(bool found) = 0;
    virtual bool FindFirst() = 0;
    virtual bool FindLast() = 0;
    virtual bool FindNext() = 0;
    virtual bool FindPrior() = 0;
    virtual void Filter() = 0;
    virtual void RefreshFilter() = 0;
    virtual int Total() = 0;

  protected:
    TDSSearcher& Searcher;
};

class TTabloDBOperator {
  public:
    virtual ~TTabloDBOperator() = default;
    virtual QString GetFieldStr(const vcl::Field& field) const = 0;
};

class TDSSearcher {
  public:
    struct Condition {
        QString FieldName;
        QString Text;
    };
    using StepEvent = std::function<void(int steps)>;

    // The typed text at the start of the value, letters compared without regard to case; an empty text
    // matches every value.
    static bool IsEq(const QString& value, const QString& typed);

    vcl::TableDataset* DataSet = nullptr;  // none: nothing to search
    std::vector<Condition> Conditions;
    std::unique_ptr<TTabloDBOperator> Tablo;
    // Down: the searcher filters the table (see TDBOperator::Filter).
    bool FilterDown = false;
    // The table's own record filter while the searcher's stands in its place.
    vcl::TableDataset::FilterRecordHandler StoredFilter;
    StepEvent OnStep;

    // True when the current record meets every condition; a field the table lacks fails its condition.
    bool CheckDataSet(vcl::TableDataset& dataset) const;
    // The record filter: the stored filter's answer, and the conditions.
    void FilterDataSet(vcl::TableDataset& dataset, bool& accept) const;
    vcl::TableDataset::FilterRecordHandler FilterHandler() const;
    void Step();
    int Steps() const { return steps_; }
    void ResetSteps() { steps_ = 0; }

  private:
    int steps_ = 0;
};
