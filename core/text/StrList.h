// A string list whose items may carry a second string, their data: name to code pairs of the reference
// books. The list owns the data and frees it with the item.
#pragma once

#include "platform/rtl/StringList.h"

class TStrList : public rtl::StringList {
  public:
    TStrList() = default;
    TStrList(const TStrList&) = delete;
    TStrList& operator=(const TStrList&) = delete;
    ~TStrList() override { clear(); }

    // Adds text with data and answers the index, or -1 when the list refuses the text (a duplicate in a
    // sorted list, which here is refused also when the list ignores duplicates). Never raises for a
    // refused add; the duplicates setting is the same afterwards.
    int AddPair(const QString& text, const QString& data);
    // The item's data; empty when it has none.
    QString GetData(int index) const;
    // The first item whose data equals data exactly; items without data have the empty data.
    int IndexOfData(const QString& data) const;
    void Delete(int index) { removeAt(index); }
    void Clear() { clear(); }

  protected:
    void releaseObject(rtl::Object* obj) override;
};
