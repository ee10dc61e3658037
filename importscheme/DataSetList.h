// Owning lists of datasets: the schemed datasets of a scheme's tables, and the sheets of a workbook,
// found by their names without regard to case.
#pragma once

#include "importscheme/TextDataSet.h"

#include <memory>
#include <vector>

class TDataSetList {
  public:
    TDataSetList() = default;
    TDataSetList(const TDataSetList&) = delete;
    TDataSetList& operator=(const TDataSetList&) = delete;
    virtual ~TDataSetList() = default;

    int Count() const { return int(items_.size()); }
    TTextDataSet* Items(int index) const { return items_.at(size_t(index)).get(); }
    TTextDataSet* Add(std::unique_ptr<TTextDataSet> dataset);
    void Clear() { items_.clear(); }
    void OpenAll();
    void CloseAll();

  private:
    std::vector<std::unique_ptr<TTextDataSet>> items_;
};

class TSheetDataSet;

// The sheets of a workbook, in the workbook's order.
class TADODataSetList : public TDataSetList {
  public:
    TSheetDataSet* Sheets(int index) const;
    TSheetDataSet* AddDataSet(std::unique_ptr<TSheetDataSet> sheet);
    // The first sheet of that name, without regard to case; null for none.
    TSheetDataSet* FindByName(const QString& name) const;
};
