#include "core/text/StrList.h"

#include <memory>

namespace {

// The data of an item, kept in its object slot.
struct TStrData : rtl::Object {
    explicit TStrData(const QString& s) : data(s) {}
    QString data;
};

const TStrData* dataOf(rtl::Object* obj) {
    return dynamic_cast<const TStrData*>(obj);
}

}  // namespace

int TStrList::AddPair(const QString& text, const QString& data) {
    const rtl::Duplicates before = duplicates();
    if (before == rtl::dupIgnore)
        setDuplicates(rtl::dupError);
    int index = -1;
    try {
        // A refused add frees the data through releaseObject.
        index = addObject(text, std::make_unique<TStrData>(data).release());
    } catch (const std::exception&) {
        index = -1;
    }
    setDuplicates(before);
    return index;
}

QString TStrList::GetData(int index) const {
    const TStrData* d = dataOf(object(index));
    return d ? d->data : QString();
}

int TStrList::IndexOfData(const QString& data) const {
    for (int i = 0; i < count(); ++i)
        if (GetData(i) == data)
            return i;
    return -1;
}

void TStrList::releaseObject(rtl::Object* obj) {
    // Only the data is the list's own; other objects belong to whoever put them there.
    if (dataOf(obj))
        std::unique_ptr<rtl::Object> gone(obj);
}
