/*
 * Walks a table dataset to find, count or filter the records that Searcher accepts, while the
 * bound controls and scroll handlers are kept quiet. TApolloWalk remembers the starting record and
 * the handlers and gives the handlers back when it ends. A search keeps its walk open from
 * BeginSearch to EndSearch, with the Find methods moving in between; Filter and RefreshFilter use
 * a walk of their own. Apart from BeginSearch and EndSearch, the operator's methods need
 * Searcher.DataSet to be set.
 */
#include "framework/dbmanager/UComplexSearchApollo.h"

#include "platform/rtl/FloatText.h"
#include "platform/vcl/Field.h"
#include "platform/xbase/Sx.h"

#include <exception>

namespace {

// The engine reads the dataset's work area; the area selected before is given back.
class AreaSelection {
  public:
    // The select call returns the area that was current, which the destructor selects again; zero
    // or less means there is none to go back to.
    explicit AreaSelection(int area) : previous_(::sx_Select(area)) {}
    ~AreaSelection() {
        if (previous_ > 0)
            ::sx_Select(previous_);
    }
    AreaSelection(const AreaSelection&) = delete;
    AreaSelection& operator=(const AreaSelection&) = delete;

  private:
    int previous_;
};

}  // namespace

// Numbers and dates are read straight from the engine's current record, so the dataset's area must
// be selected for the whole call. Other types use the field's own text.
QString ApolloFieldText(const vcl::Field& field) {
    const AreaSelection area(field.dataset().workArea());
    const std::string name = field.fieldName().toStdString();
    switch (field.dataType()) {
        case 'I':
            return QString::number(::sx_GetLong(name));
        case 'N':
            // Without decimals the value is read as a whole number, so it prints with no fraction.
            if (field.decimals() == 0)
                return QString::number(::sx_GetLong(name));
            return rtl::floatToStr(::sx_GetDouble(name));
        case 'F':
        case 'B':
        case 'Y':
            return rtl::floatToStr(::sx_GetDouble(name));
        case 'D':
        case 'T':
            return QString::fromStdString(::sx_GetDateString(name));
        default:
            return field.asString();
    }
}

TApolloWalk::TApolloWalk(vcl::TableDataset& dataset)
    : dataset_(dataset),
      start_(dataset.recNo()),
      before_(dataset.events().beforeScroll),
      after_(dataset.events().afterScroll) {
    // Every disableControls needs one enableControls, which release supplies, also when an
    // exception ends the walk early.
    dataset_.disableControls();
    dataset_.events().beforeScroll = nullptr;
    dataset_.events().afterScroll = nullptr;
}

TApolloWalk::~TApolloWalk() {
    release();
}

void TApolloWalk::release() {
    // Finish and the destructor both come here; the flag keeps the controls from being enabled
    // twice for one disable.
    if (released_)
        return;
    released_ = true;
    dataset_.events().beforeScroll = before_;
    dataset_.events().afterScroll = after_;
    dataset_.enableControls();
}

// The starting record may be gone by now; a failed move is swallowed and the search still ends in
// order.
void TApolloWalk::TryGoStart() {
    try {
        dataset_.go(start_);
    } catch (const std::exception&) {
    }
}

// Returns to the starting record if it still passes the filter in force, else goes to the first
// record. A failed move and a start number of zero also end at the first.
void TApolloWalk::GoStart() {
    try {
        if (start_ > 0) {
            dataset_.go(start_);
            // Going to a record the filter now hides does not count as getting there.
            bool accept = true;
            if (dataset_.filtered() && dataset_.onFilterRecord())
                dataset_.onFilterRecord()(dataset_, accept);
            if (accept)
                return;
        }
    } catch (const std::exception&) {
    }
    dataset_.first();
}

void TApolloWalk::Finish() {
    // Comes first so that the handlers below run with controls enabled and events restored. They
    // run once for the whole walk, not once per record passed.
    release();
    if (before_)
        before_(dataset_);
    if (after_)
        after_(dataset_);
}

void TApolloDBOperator::BeginSearch() {
    if (Searcher.DataSet)
        walk_ = std::make_unique<TApolloWalk>(*Searcher.DataSet);
}

void TApolloDBOperator::EndSearch(bool found) {
    if (!Searcher.DataSet || !walk_)
        return;
    // A hit leaves the dataset on the found record; a miss goes back to where the search began.
    if (!found)
        walk_->TryGoStart();
    walk_->Finish();
    walk_.reset();
}

// Tests the current record before moving, so FindNext steps once first; otherwise it would stop on
// the record it started from.
bool TApolloDBOperator::forward() {
    vcl::TableDataset& ds = *Searcher.DataSet;
    while (!ds.eof()) {
        if (Searcher.CheckDataSet(ds))
            return true;
        ds.next();
        Searcher.Step();
    }
    return false;
}

bool TApolloDBOperator::backward() {
    vcl::TableDataset& ds = *Searcher.DataSet;
    while (!ds.bof()) {
        if (Searcher.CheckDataSet(ds))
            return true;
        ds.prior();
        Searcher.Step();
    }
    // At the beginning the first record has not been looked at yet.
    return !ds.isEmpty() && Searcher.CheckDataSet(ds);
}

bool TApolloDBOperator::FindFirst() {
    Searcher.DataSet->first();
    return forward();
}

bool TApolloDBOperator::FindLast() {
    Searcher.DataSet->last();
    return backward();
}

bool TApolloDBOperator::FindNext() {
    Searcher.DataSet->next();
    return forward();
}

bool TApolloDBOperator::FindPrior() {
    Searcher.DataSet->prior();
    return backward();
}

void TApolloDBOperator::Filter() {
    vcl::TableDataset& ds = *Searcher.DataSet;
    TApolloWalk walk(ds);
    if (Searcher.FilterDown) {
        // The handler in place is kept before it is replaced, so that a later call with FilterDown
        // off can put it back.
        Searcher.StoredFilter = ds.onFilterRecord();
        ds.setOnFilterRecord(Searcher.FilterHandler());
    } else {
        ds.setOnFilterRecord(Searcher.StoredFilter);
    }
    walk.GoStart();
    walk.Finish();
}

void TApolloDBOperator::RefreshFilter() {
    vcl::TableDataset& ds = *Searcher.DataSet;
    TApolloWalk walk(ds);
    ds.setOnFilterRecord(Searcher.StoredFilter);
    ds.setOnFilterRecord(Searcher.FilterHandler());
    // The walk ends here without Finish: its destructor restores handlers and controls, but the
    // scroll handlers are not called.
    walk.GoStart();
}

// Counts from the first record and leaves the dataset at its end; inside an open search,
// EndSearch(false) tries to bring it back.
int TApolloDBOperator::Total() {
    vcl::TableDataset& ds = *Searcher.DataSet;
    int count = 0;
    for (ds.first(); !ds.eof(); ds.next()) {
        if (Searcher.CheckDataSet(ds))
            ++count;
        Searcher.Step();
    }
    return count;
}
