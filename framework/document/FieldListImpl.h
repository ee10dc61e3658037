// The members of TFieldList, included where a property type's list is instantiated (Udocfld.cpp for the
// printed document's fields), so that the code is compiled once for each and not in every user.
#pragma once

#include "framework/document/DocCompare.h"
#include "framework/document/FieldList.h"
#include "framework/document/ListStream.h"

#include "framework/values/Uppucod.h"

#include <memory>

namespace qor {

namespace fieldlist {

// The four helpers wrap plain data in a typed value, so the Create and Set methods share the one
// conversion path through vLet instead of having one for each data type.
inline TVarValue integerValue(int32_t i) {
    TVarValue v(typInteger);
    v.WAsInteger(i);
    return v;
}
inline TVarValue stringValue(const QString& s) {
    TVarValue v(typString);
    v.WAsString(s);
    return v;
}
// Float and date-time values are both written as a double; only the type passed in, typFloat or
// typDateTime, tells them apart.
inline TVarValue floatValue(TVarType type, double x) {
    TVarValue v(type);
    v.WAsFloat(x);
    return v;
}
inline TVarValue memoValue(const TVMemo& lines) {
    TVarValue v(typMemo);
    v.WAsMemo(lines);
    return v;
}

}  // namespace fieldlist

// Drops the properties with their objects, so handles and pointers got earlier from cmdGFP or
// GetFldPrp no longer hold.
template <class Prop>
void TFieldList<Prop>::Clear() {
    props_.Clear();
}

// Merges rather than replaces: properties that only this field has stay. When the source holds a
// name twice, both entries reach the first match here and the later value wins.
template <class Prop>
void TFieldList<Prop>::CopyFromFld(const TFieldList& source) {
    // Copying a field onto itself would not be neutral with repeated names: with A=1 and A=2 the
    // second entry would be written over the first.
    if (&source == this)
        return;
    for (const auto& e : source.props_.Entries())
        cmdCFP(e.Name, e.Object->VarType(), e.Object.get());
}

// The first loop finds names that are missing here or differ in value, the second finds names that
// only this field has. The order of the properties plays no part.
template <class Prop>
bool TFieldList<Prop>::IsEqual(const TFieldList& other) const {
    for (const auto& e : other.props_.Entries()) {
        const Prop* mine = GetFldPrp(e.Name);
        if (!mine || !mine->IsEqual(*e.Object))
            return false;
    }
    for (const auto& e : props_.Entries())
        if (other.props_.IndexOf(e.Name) < 0)
            return false;
    return true;
}

// For a name already present the type argument is ignored, and a null value changes nothing, so
// the call then only looks up the handle. A new property goes to the end, which leaves existing
// handles valid.
template <class Prop>
int TFieldList<Prop>::cmdCFP(const QString& name, TVarType type, const TVarValue* value) {
    const int handle = props_.IndexOf(name);
    if (handle >= 0) {
        if (value)
            props_.At(handle)->vLet(*value);
        return handle;
    }
    // Converted before it joins the field, so a value that does not fit the type leaves no empty property.
    auto prop = std::make_unique<Prop>(type);
    if (value)
        prop->vLet(*value);
    return props_.Add(name, std::move(prop));
}

// An absent name gives index -1, which Delete ignores. A deletion moves later properties down by
// one: after handle 2 goes, the old handle 3 is 2. Of a repeated name only the first entry goes.
template <class Prop>
void TFieldList<Prop>::cmdDFP(const QString& name) {
    props_.Delete(props_.IndexOf(name));
}

template <class Prop>
int TFieldList<Prop>::cmdFPH(const QString& name) const {
    return props_.IndexOf(name);
}

template <class Prop>
QString TFieldList<Prop>::cmdFPN(int handle) const {
    return props_.Name(handle);
}

// The name forms of set, get and type pass the looked-up index straight on, -1 included; the
// handle forms treat that as out of range, so absence is dealt with in one place.
template <class Prop>
void TFieldList<Prop>::cmdSFP(const QString& name, const TVarValue& value) {
    cmdHSFP(props_.IndexOf(name), value);
}

template <class Prop>
TVarValue* TFieldList<Prop>::cmdGFP(const QString& name, TVarValue* def) const {
    return cmdHGFP(props_.IndexOf(name), def);
}

template <class Prop>
TVarType TFieldList<Prop>::cmdFPT(const QString& name) const {
    return cmdHFPT(props_.IndexOf(name));
}

template <class Prop>
void TFieldList<Prop>::cmdHDFP(int handle) {
    props_.Delete(handle);
}

template <class Prop>
void TFieldList<Prop>::cmdHSFP(int handle, const TVarValue& value) {
    if (Prop* prop = props_.At(handle))
        prop->vLet(value);
}

// The pointer leads to the field's own object, so writing through it changes the field even though
// the method is const. It must not be used after the property is deleted or the field cleared or
// reloaded.
template <class Prop>
TVarValue* TFieldList<Prop>::cmdHGFP(int handle, TVarValue* def) const {
    Prop* prop = props_.At(handle);
    return prop ? prop : def;
}

template <class Prop>
TVarType TFieldList<Prop>::cmdHFPT(int handle) const {
    const Prop* prop = props_.At(handle);
    return prop ? prop->VarType() : typAnyType;
}

template <class Prop>
int TFieldList<Prop>::CreateInteger(const QString& name, int32_t data) {
    return createWith(name, fieldlist::integerValue(data));
}
template <class Prop>
int TFieldList<Prop>::CreateString(const QString& name, const QString& data) {
    return createWith(name, fieldlist::stringValue(data));
}
template <class Prop>
int TFieldList<Prop>::CreateFloat(const QString& name, double data) {
    return createWith(name, fieldlist::floatValue(typFloat, data));
}
template <class Prop>
int TFieldList<Prop>::CreateDateTime(const QString& name, double data) {
    return createWith(name, fieldlist::floatValue(typDateTime, data));
}
template <class Prop>
int TFieldList<Prop>::CreateMemo(const QString& name, const TVMemo& data) {
    return createWith(name, fieldlist::memoValue(data));
}
// Type and value come from the same object, so a new property takes the type of the data. An
// existing one keeps its type: CreateInteger on a string property stores the number as converted
// by vLet.
template <class Prop>
int TFieldList<Prop>::createWith(const QString& name, const TVarValue& value) {
    return cmdCFP(name, value.VarType(), &value);
}

// Unlike the Create family, the Set family goes through cmdSFP and never adds a property.
template <class Prop>
void TFieldList<Prop>::SetInteger(const QString& name, int32_t data) {
    cmdSFP(name, fieldlist::integerValue(data));
}
template <class Prop>
void TFieldList<Prop>::SetString(const QString& name, const QString& data) {
    cmdSFP(name, fieldlist::stringValue(data));
}
template <class Prop>
void TFieldList<Prop>::SetFloat(const QString& name, double data) {
    cmdSFP(name, fieldlist::floatValue(typFloat, data));
}
template <class Prop>
void TFieldList<Prop>::SetDateTime(const QString& name, double data) {
    cmdSFP(name, fieldlist::floatValue(typDateTime, data));
}
template <class Prop>
void TFieldList<Prop>::SetMemo(const QString& name, const TVMemo& data) {
    cmdSFP(name, fieldlist::memoValue(data));
}

// The getters convert from whatever type the property has; the default is for an absent name only,
// not for a property that is present but empty.
template <class Prop>
int32_t TFieldList<Prop>::GetInteger(const QString& name, int32_t def) const {
    const Prop* prop = GetFldPrp(name);
    return prop ? prop->RAsInteger() : def;
}
template <class Prop>
QString TFieldList<Prop>::GetString(const QString& name, const QString& def) const {
    const Prop* prop = GetFldPrp(name);
    return prop ? prop->RAsString() : def;
}
template <class Prop>
double TFieldList<Prop>::GetFloat(const QString& name, double def) const {
    const Prop* prop = GetFldPrp(name);
    return prop ? prop->RAsFloat() : def;
}
template <class Prop>
double TFieldList<Prop>::GetDateTime(const QString& name, double def) const {
    const Prop* prop = GetFldPrp(name);
    return prop ? prop->RASDateTime() : def;
}
// Returns the property's own lines without a copy, so they live no longer than the property, and
// changes to them are changes to the field.
template <class Prop>
TVMemo* TFieldList<Prop>::GetMemo(const QString& name, TVMemo* def) const {
    Prop* prop = GetFldPrp(name);
    return prop ? prop->RASMemo() : def;
}

template <class Prop>
void TFieldList<Prop>::SaveToStream(QIODevice& stream) const {
    writeList(stream, props_);
}

// The whole list is read into a local one first, and only then swapped in, so a read error thrown
// halfway leaves props_ alone. With at least two bytes for each property, 10 bytes left after the
// count allow a count of 5 at most.
template <class Prop>
void TFieldList<Prop>::LoadFromStream(QIODevice& stream) {
    NamedList<Prop> read = readList<Prop>(stream, kLeastProperty, checkBinarySize);
    props_.TakeFrom(read);
}

// Properties are matched by name, not by position, so a mere change of order gives no operations.
template <class Prop>
void TFieldList<Prop>::Compare(const TFieldList& older, const QString& args, TPPUCoder& coder) const {
    for (const auto& e : older.props_.Entries())
        if (props_.IndexOf(e.Name) < 0)
            coder.Operation(QStringLiteral("Self.DFP"), args + QuotedName(e.Name));
    for (const auto& e : props_.Entries()) {
        const QString propArgs = args + QuotedName(e.Name);
        if (const Prop* old = older.GetFldPrp(e.Name)) {
            e.Object->Compare(*old, propArgs, coder);
            continue;
        }
        // A new property is created with its type alone and then compared with a fresh one of that
        // type, standing for what the created property holds at that point. The value is thus
        // emitted by the same code as for a changed property.
        coder.Operation(QStringLiteral("Self.CFP"), propArgs, {TypeCode(e.Object->VarType())});
        e.Object->Compare(Prop(e.Object->VarType()), propArgs, coder);
    }
}

}  // namespace qor
