#include "framework/document/Udocfld.h"

#include <memory>

namespace qor {

namespace {

TVarValue integerValue(int32_t i) {
    TVarValue v(typInteger);
    v.WAsInteger(i);
    return v;
}
TVarValue stringValue(const QString& s) {
    TVarValue v(typString);
    v.WAsString(s);
    return v;
}
TVarValue floatValue(TVarType type, double x) {
    TVarValue v(type);
    v.WAsFloat(x);
    return v;
}
TVarValue memoValue(const TVMemo& lines) {
    TVarValue v(typMemo);
    v.WAsMemo(lines);
    return v;
}

}  // namespace

TDocFld::TDocFld(const TDocFld* source) {
    if (source)
        CopyFromFld(*source);
}

void TDocFld::Clear() {
    props_.Clear();
}

void TDocFld::CopyFromFld(const TDocFld& source) {
    if (&source == this)
        return;
    for (const auto& e : source.props_.Entries())
        cmdCFP(e.Name, e.Object->VarType(), e.Object.get());
}

bool TDocFld::IsEqual(const TDocFld& other) const {
    for (const auto& e : other.props_.Entries()) {
        const TFldPrp* mine = GetFldPrp(e.Name);
        if (!mine || !mine->IsEqual(*e.Object))
            return false;
    }
    for (const auto& e : props_.Entries())
        if (other.props_.IndexOf(e.Name) < 0)
            return false;
    return true;
}

int TDocFld::cmdCFP(const QString& name, TVarType type, const TVarValue* value) {
    const int handle = props_.IndexOf(name);
    if (handle >= 0) {
        if (value)
            props_.At(handle)->vLet(*value);
        return handle;
    }
    // Converted before it joins the field, so a value that does not fit the type leaves no empty property.
    auto prop = std::make_unique<TFldPrp>(type);
    if (value)
        prop->vLet(*value);
    return props_.Add(name, std::move(prop));
}

void TDocFld::cmdDFP(const QString& name) {
    props_.Delete(props_.IndexOf(name));
}

int TDocFld::cmdFPH(const QString& name) const {
    return props_.IndexOf(name);
}

QString TDocFld::cmdFPN(int handle) const {
    return props_.Name(handle);
}

void TDocFld::cmdSFP(const QString& name, const TVarValue& value) {
    cmdHSFP(props_.IndexOf(name), value);
}

TVarValue* TDocFld::cmdGFP(const QString& name, TVarValue* def) const {
    return cmdHGFP(props_.IndexOf(name), def);
}

TVarType TDocFld::cmdFPT(const QString& name) const {
    return cmdHFPT(props_.IndexOf(name));
}

void TDocFld::cmdHDFP(int handle) {
    props_.Delete(handle);
}

void TDocFld::cmdHSFP(int handle, const TVarValue& value) {
    if (TFldPrp* prop = props_.At(handle))
        prop->vLet(value);
}

TVarValue* TDocFld::cmdHGFP(int handle, TVarValue* def) const {
    TFldPrp* prop = props_.At(handle);
    return prop ? prop : def;
}

TVarType TDocFld::cmdHFPT(int handle) const {
    const TFldPrp* prop = props_.At(handle);
    return prop ? prop->VarType() : typAnyType;
}

int TDocFld::CreateInteger(const QString& name, int32_t data) {
    return createWith(name, integerValue(data));
}
int TDocFld::CreateString(const QString& name, const QString& data) {
    return createWith(name, stringValue(data));
}
int TDocFld::CreateFloat(const QString& name, double data) {
    return createWith(name, floatValue(typFloat, data));
}
int TDocFld::CreateDateTime(const QString& name, double data) {
    return createWith(name, floatValue(typDateTime, data));
}
int TDocFld::CreateMemo(const QString& name, const TVMemo& data) {
    return createWith(name, memoValue(data));
}
int TDocFld::createWith(const QString& name, const TVarValue& value) {
    return cmdCFP(name, value.VarType(), &value);
}

void TDocFld::SetInteger(const QString& name, int32_t data) {
    cmdSFP(name, integerValue(data));
}
void TDocFld::SetString(const QString& name, const QString& data) {
    cmdSFP(name, stringValue(data));
}
void TDocFld::SetFloat(const QString& name, double data) {
    cmdSFP(name, floatValue(typFloat, data));
}
void TDocFld::SetDateTime(const QString& name, double data) {
    cmdSFP(name, floatValue(typDateTime, data));
}
void TDocFld::SetMemo(const QString& name, const TVMemo& data) {
    cmdSFP(name, memoValue(data));
}

int32_t TDocFld::GetInteger(const QString& name, int32_t def) const {
    const TFldPrp* prop = GetFldPrp(name);
    return prop ? prop->RAsInteger() : def;
}
QString TDocFld::GetString(const QString& name, const QString& def) const {
    const TFldPrp* prop = GetFldPrp(name);
    return prop ? prop->RAsString() : def;
}
double TDocFld::GetFloat(const QString& name, double def) const {
    const TFldPrp* prop = GetFldPrp(name);
    return prop ? prop->RAsFloat() : def;
}
double TDocFld::GetDateTime(const QString& name, double def) const {
    const TFldPrp* prop = GetFldPrp(name);
    return prop ? prop->RASDateTime() : def;
}
TVMemo* TDocFld::GetMemo(const QString& name, TVMemo* def) const {
    TFldPrp* prop = GetFldPrp(name);
    return prop ? prop->RASMemo() : def;
}

}  // namespace qor
