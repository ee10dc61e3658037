/*
 * Keeps a list of names, each owning a property, on storage that the derived class supplies
 * through Items(). Text forms and "name=value" lookups work on a fresh copy of the names, while
 * changes go to the entries themselves. TqOrVarList runs the document list's operations on the
 * same entries and calls SetChanged afterwards, so a handler finds the change already made.
 * Removal by name or handle ends in Delete, which does the marking.
 */
#include "framework/values100a/UqOrVarList.h"

#include "framework/document/FieldListImpl.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/TextCompare.h"

#include <QStringList>

namespace qor {
// The one instantiation behind the header's extern template; without it the list's members would
// not link.
template class TFieldList<TqOrFldPrp>;
}

namespace {

std::unique_ptr<TqOrFldPrp> untyped() {
    return std::make_unique<TqOrFldPrp>(typAnyType);
}

}  // namespace

void TqOrCustomVarList::SetChanged(bool flag) {
    // Stored before the event, so a handler sees the new flag and may clear it again; clearing
    // fires nothing.
    Changed = flag;
    if (flag && OnChange)
        OnChange(this);
}

void TqOrCustomVarList::checkIndex(int index) const {
    if (!Items().InRange(index))
        throw rtl::StringListError(QStringLiteral("List index out of bounds (%1)").arg(index));
}

// A copy in entry order: an index found in it is valid for Items(), but changes made to it do not
// reach the list.
rtl::StringList TqOrCustomVarList::names() const {
    rtl::StringList list;
    for (const auto& e : Items().Entries())
        list.add(e.Name);
    return list;
}

int TqOrCustomVarList::GetCount() const {
    return Items().Count();
}

TqOrFldPrp* TqOrCustomVarList::GetObjects(int index) const {
    checkIndex(index);
    return Items().At(index);
}

QString TqOrCustomVarList::GetStrings(int index) const {
    checkIndex(index);
    return Items().Name(index);
}

QString TqOrCustomVarList::GetText() const {
    return names().text();
}

QString TqOrCustomVarList::GetValues(const QString& name) const {
    return names().value(name);
}

QString TqOrCustomVarList::GetNames(int index) const {
    checkIndex(index);
    return names().name(index);
}

QString TqOrCustomVarList::GetCommaText() const {
    return names().commaText();
}

void TqOrCustomVarList::SetDuplicates(rtl::Duplicates duplicates) {
    // Entries already present are not checked; the setting matters only when AddObject meets an
    // equal name in a sorted list.
    duplicates_ = duplicates;
    SetChanged(true);
}

void TqOrCustomVarList::SetObjects(int index, std::unique_ptr<TqOrFldPrp> object) {
    checkIndex(index);
    // A null object becomes an untyped property, so the entry is not left without one.
    Items().SetObject(index, object ? std::move(object) : untyped());
    SetChanged(true);
}

void TqOrCustomVarList::SetSorted(bool sorted) {
    if (sorted && !sorted_) {
        // Insertion keeps equal names in their order, as a stable sort does.
        qor::NamedList<TqOrFldPrp>& items = Items();
        // The entries before i are already in order: c, a, b becomes a, c, b and then a, b, c.
        // Turning sorting off later leaves this order as it is.
        for (int i = 1; i < items.Count(); ++i)
            for (int j = i; j > 0 && rtl::compareText(items.Name(j - 1), items.Name(j)) > 0; --j)
                items.Exchange(j - 1, j);
    }
    sorted_ = sorted;
    SetChanged(true);
}

void TqOrCustomVarList::SetStrings(int index, const QString& s) {
    // A new name could break the order. This test comes before the index check, so a sorted list
    // gives this error for a bad index too.
    if (sorted_)
        throw rtl::StringListError(QStringLiteral("Operation not allowed on sorted list"));
    checkIndex(index);
    Items().SetName(index, s);
    SetChanged(true);
}

void TqOrCustomVarList::replaceNames(const QStringList& lines) {
    qor::NamedList<TqOrFldPrp>& items = Items();
    // The storage is cleared directly, not through the list's Clear, so the whole replacement is
    // reported once and not entry by entry.
    items.Clear();
    for (const QString& line : lines)
        items.Add(line, untyped());
    SetChanged(true);
}

void TqOrCustomVarList::SetText(const QString& text) {
    rtl::StringList lines;
    lines.setText(text);
    replaceNames(lines.toStringList());
}

void TqOrCustomVarList::SetCommaText(const QString& text) {
    rtl::StringList lines;
    lines.setCommaText(text);
    replaceNames(lines.toStringList());
}

void TqOrCustomVarList::SetValues(const QString& name, const QString& value) {
    const int index = names().indexOfName(name);
    // An empty value means removal: Delete marks the change, and a name that is absent leaves the
    // list unmarked.
    if (value.isEmpty()) {
        if (index >= 0)
            Delete(index);
        return;
    }
    if (index < 0) {
        // Add marks the change itself, so this path returns before the SetChanged below.
        Add(name + u'=' + value);
        return;
    }
    // Only the entry's text is replaced, and its property stays: "a=1" set to 2 becomes "a=2" in
    // the same place.
    Items().SetName(index, name + u'=' + value);
    SetChanged(true);
}

void TqOrCustomVarList::Clear() {
    // Backwards, so a removal does not shift the entries still to go. Three entries give four
    // notifications, an empty list one, and a handler sees the list partly emptied on the way.
    for (int i = GetCount() - 1; i >= 0; --i)
        Delete(i);
    SetChanged(true);
}

void TqOrCustomVarList::Delete(int index) {
    // An index out of range returns without an error or a change mark; cmdHDFP relies on this
    // check for its handle.
    if (!Items().InRange(index))
        return;
    Items().Delete(index);
    SetChanged(true);
}

int TqOrCustomVarList::Add(const QString& s) {
    return AddObject(s, nullptr);
}

int TqOrCustomVarList::AddObject(const QString& s, std::unique_ptr<TqOrFldPrp> object) {
    qor::NamedList<TqOrFldPrp>& items = Items();
    int index = items.Count();
    if (sorted_) {
        // Finds the first name not below the new one, so an equal name can only stand at that
        // index: adding b to a, c gives 1.
        index = 0;
        while (index < items.Count() && rtl::compareText(items.Name(index), s) < 0)
            ++index;
        if (index < items.Count() && rtl::compareText(items.Name(index), s) == 0) {
            // The existing entry's index is returned, the object passed in is freed with the
            // parameter, and the list is not marked. With dupAccept the new entry goes in before
            // its equals.
            if (duplicates_ == rtl::dupIgnore)
                return index;
            if (duplicates_ == rtl::dupError)
                throw rtl::StringListError(QStringLiteral("String list does not allow duplicates"));
        }
    }
    items.Insert(index, s, object ? std::move(object) : untyped());
    SetChanged(true);
    return index;
}

int TqOrCustomVarList::IndexOf(const QString& s) const {
    return Items().IndexOf(s);
}

// A null source gives an empty list. The Fields version is called because CopyFromFld here would
// add a change mark to a list just being made.
TqOrVarList::TqOrVarList(const TqOrVarList* source) : TqOrCustomVarList(nullptr) {
    if (source)
        Fields::CopyFromFld(*source);
}

TqOrVarList::TqOrVarList(QIODevice& stream) : TqOrCustomVarList(nullptr) {
    Fields::LoadFromStream(stream);
}

void TqOrVarList::LoadFromStream(QIODevice& stream) {
    Fields::LoadFromStream(stream);
    // Reached only when reading succeeded; an exception from the stream passes this mark by.
    SetChanged(true);
}

void TqOrVarList::CopyFromFld(const TqOrVarList& source) {
    Fields::CopyFromFld(source);
    SetChanged(true);
}

int TqOrVarList::cmdCFP(const QString& name, TVarType type, const TVarValue* value) {
    // The handle is kept because SetChanged runs the handler before the caller receives it; a
    // handler that removes entries can make it stale.
    const int handle = Fields::cmdCFP(name, type, value);
    SetChanged(true);
    return handle;
}

void TqOrVarList::cmdDFP(const QString& name) {
    // No mark here, since the removal ends in Delete and a second one would fire the event twice.
    cmdHDFP(Fields::cmdFPH(name));
}

void TqOrVarList::cmdSFP(const QString& name, const TVarValue& value) {
    Fields::cmdSFP(name, value);
    SetChanged(true);
}

// A handle is the entry's index, so removing entry 0 turns the former handle 2 into 1.
void TqOrVarList::cmdHDFP(int handle) {
    Delete(handle);
}

void TqOrVarList::cmdHSFP(int handle, const TVarValue& value) {
    Fields::cmdHSFP(handle, value);
    SetChanged(true);
}

int TqOrVarList::CreateInteger(const QString& name, int32_t data) {
    const int handle = Fields::CreateInteger(name, data);
    SetChanged(true);
    return handle;
}

int TqOrVarList::CreateString(const QString& name, const QString& data) {
    const int handle = Fields::CreateString(name, data);
    SetChanged(true);
    return handle;
}

int TqOrVarList::CreateFloat(const QString& name, double data) {
    const int handle = Fields::CreateFloat(name, data);
    SetChanged(true);
    return handle;
}

int TqOrVarList::CreateDateTime(const QString& name, double data) {
    const int handle = Fields::CreateDateTime(name, data);
    SetChanged(true);
    return handle;
}

int TqOrVarList::CreateMemo(const QString& name, const TVMemo& data) {
    const int handle = Fields::CreateMemo(name, data);
    SetChanged(true);
    return handle;
}

void TqOrVarList::SetInteger(const QString& name, int32_t data) {
    // The old value is not compared with the new: setting 5 over 5 still marks the list and fires
    // the event.
    Fields::SetInteger(name, data);
    SetChanged(true);
}

void TqOrVarList::SetString(const QString& name, const QString& data) {
    Fields::SetString(name, data);
    SetChanged(true);
}

void TqOrVarList::SetFloat(const QString& name, double data) {
    Fields::SetFloat(name, data);
    SetChanged(true);
}

void TqOrVarList::SetDateTime(const QString& name, double data) {
    Fields::SetDateTime(name, data);
    SetChanged(true);
}

void TqOrVarList::SetMemo(const QString& name, const TVMemo& data) {
    // Stored before the mark, as in the setters above, so a handler that reads the memo does not
    // meet the old text.
    Fields::SetMemo(name, data);
    SetChanged(true);
}
