/*
 * Keeps datasets in the order they were added and owns them; the raw pointers handed out stay
 * valid until Clear() or the list's destruction.
 */
#include "importscheme/DataSetList.h"

#include "importscheme/RawData.h"

TTextDataSet* TDataSetList::Add(std::unique_ptr<TTextDataSet> dataset) {
    items_.push_back(std::move(dataset));
    return items_.back().get();
}

void TDataSetList::OpenAll() {
    for (const auto& d : items_)
        d->Open();
}

void TDataSetList::CloseAll() {
    for (const auto& d : items_)
        d->Close();
}

TSheetDataSet* TADODataSetList::Sheets(int index) const {
    // The cast is unchecked, so a workbook's list must be filled through AddDataSet(), not the
    // inherited Add().
    return static_cast<TSheetDataSet*>(Items(index));
}

TSheetDataSet* TADODataSetList::AddDataSet(std::unique_ptr<TSheetDataSet> sheet) {
    return static_cast<TSheetDataSet*>(Add(std::move(sheet)));
}

TSheetDataSet* TADODataSetList::FindByName(const QString& name) const {
    for (int i = 0; i < Count(); ++i)
        if (Sheets(i)->Name().compare(name, Qt::CaseInsensitive) == 0)
            return Sheets(i);
    return nullptr;
}
