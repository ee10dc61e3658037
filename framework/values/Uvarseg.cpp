/*
 * Keeps named values in a vector in order of insertion and finds them by a linear search. Names
 * may repeat: the create calls write into the first match, while the other by-name calls act on
 * the last. Those calls turn the name into an index and pass it on, so an absent name travels as
 * -1 and is refused by the range check. Removing or redefining then reports the list's index
 * error, and fetching a value reports the error of throwNoVariable.
 */
#include "framework/values/Uvarseg.h"

#include "framework/values/CompareNames.h"

#include "platform/rtl/Exceptions.h"

void throwNoVariable() {
    throw rtl::Exception(QStringLiteral("Переменная отсутствует в сегменте"));
}

TVarSegment::~TVarSegment() {
    cmdClearVarSegment();
}

TVarValue* TVarSegment::append(const QString& name, TVarValue value) {
    // The vector may move its entries as it grows, but each value has its own heap block, so
    // pointers handed out earlier stay good.
    entries_.push_back({name, std::make_unique<TVarValue>(std::move(value))});
    return entries_.back().value.get();
}

void TVarSegment::checkIndex(int index) const {
    if (index < 0 || index >= cmdSizeOfVarSegment())
        rtl::throwStringListIndexError(index);
}

int TVarSegment::firstIndexOf(const QString& name) const {
    for (int i = 0; i < cmdSizeOfVarSegment(); ++i)
        if (CompareNames(entries_[size_t(i)].name, name))
            return i;
    return -1;
}

// An existing entry keeps its type, and the type argument counts only for a new one: writing the
// text "5" into an integer entry stores the number 5. A new value is written before it is
// appended, so a conversion error adds no entry.
TVarValue* TVarSegment::createOrWrite(const QString& name, TVarType type,
                                      const std::function<void(TVarValue&)>& write) {
    const int at = firstIndexOf(name);
    if (at >= 0) {
        TVarValue* v = entries_[size_t(at)].value.get();
        write(*v);
        return v;
    }
    TVarValue v(type);
    write(v);
    return append(name, std::move(v));
}

TVarValue* TVarSegment::cmdCreateString(const QString& name, const QString& text) {
    return createOrWrite(name, typString, [&](TVarValue& v) { v.WAsString(text); });
}

TVarValue* TVarSegment::cmdCreateInteger(const QString& name, int32_t value) {
    return createOrWrite(name, typInteger, [&](TVarValue& v) { v.WAsInteger(value); });
}

TVarValue* TVarSegment::cmdVar(const QString& name, TVarType type) {
    return append(name, TVarValue(type));
}

TVarValue* TVarSegment::cmdConst(const QString& name, TVarType type, const TVarValue& value) {
    TVarValue v(type);
    // Converted while still a local, so a ConvertError leaves the segment as it was.
    v.vLet(value);
    return append(name, std::move(v));
}

void TVarSegment::cmdDropVarByIndex(int index) {
    checkIndex(index);
    // Later entries move down by one, so indexes kept from before the call no longer fit them.
    entries_.erase(entries_.begin() + index);
}

void TVarSegment::cmdDropVarByName(const QString& name) {
    cmdDropVarByIndex(cmdVarIndexByName(name));
}

QString TVarSegment::cmdVarNameByIndex(int index) const {
    checkIndex(index);
    return entries_[size_t(index)].name;
}

void TVarSegment::cmdDefineVarByIndex(int index, const QString& newName, TVarType type) {
    checkIndex(index);
    Entry& e = entries_[size_t(index)];
    e.name = newName;
    // Convert works inside the same TVarValue object, so pointers to the value stay valid. It
    // gives an empty value for text that does not parse, and for typAnyType or typBinary only the
    // name changes.
    e.value->Convert(type);
}

void TVarSegment::cmdDefineVarByName(const QString& oldName, const QString& newName, TVarType type) {
    cmdDefineVarByIndex(cmdVarIndexByName(oldName), newName, type);
}

TVarValue* TVarSegment::cmdVarByIndex(int index) const {
    // Checked here and not by checkIndex, because fetching a value reports a different error.
    if (index < 0 || index >= cmdSizeOfVarSegment())
        throwNoVariable();
    return entries_[size_t(index)].value.get();
}

TVarValue* TVarSegment::cmdVarByName(const QString& name) const {
    return cmdVarByIndex(cmdVarIndexByName(name));
}

int TVarSegment::cmdVarIndexByName(const QString& name) const {
    // Searching from the end lets a later entry hide an earlier one of the same name.
    for (int i = cmdSizeOfVarSegment() - 1; i >= 0; --i)
        if (CompareNames(entries_[size_t(i)].name, name))
            return i;
    return -1;
}

void TVarSegment::cmdClearVarSegment() {
    // Clearing the vector alone promises no order of destruction, so the values are freed one by
    // one from the front.
    for (Entry& e : entries_)
        e.value.reset();
    entries_.clear();
}
