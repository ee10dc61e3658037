// The search operators over DBF tables: record walks and the search filter with the engine's own moves,
// and the value texts the searches compare.
#pragma once

#include "framework/dbmanager/USearchKit.h"

#include <cstdint>

// A field's value text as the engine reads it: integers in decimal, floats by floatToStr, dates in the
// engine's date format, everything else as its stored text.
QString ApolloFieldText(const vcl::Field& field);

// The frame of a walk over a table: the start record remembered and the grid detached; while it lasts
// the table's moves tell nobody. Finish gives the scroll handlers back and calls each of them once, so
// that linked details and views follow the place the walk left; a frame not finished gives them back
// without calling them.
class TApolloWalk {
  public:
    explicit TApolloWalk(vcl::TableDataset& dataset);
    ~TApolloWalk();
    TApolloWalk(const TApolloWalk&) = delete;
    TApolloWalk& operator=(const TApolloWalk&) = delete;

    uint32_t StartRecNo() const { return start_; }
    // Back to the start record; to the top when that cannot be done.
    void GoStart();
    // Back to the start record; a failure leaves the table where it is.
    void TryGoStart();
    void Finish();

  private:
    void release();

    vcl::TableDataset& dataset_;
    uint32_t start_;
    vcl::DatasetEvent before_;
    vcl::DatasetEvent after_;
    bool released_ = false;
};

class TApolloDBOperator : public TDBOperator {
  public:
    using TDBOperator::TDBOperator;

    void BeginSearch() override;
    void EndSearch(bool found) override;
    bool FindFirst() override;
    bool FindLast() override;
    bool FindNext() override;
    bool FindPrior() override;
    void Filter() override;
    void RefreshFilter() override;
    int Total() override;

  private:
    bool forward();
    bool backward();

    std::unique_ptr<TApolloWalk> walk_;
};

class TApolloTabloDBOperator : public TTabloDBOperator {
  public:
    QString GetFieldStr(const vcl::Field& field) const override { return ApolloFieldText(field); }
};
