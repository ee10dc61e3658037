#include "framework/values/Uparams.h"

#include "framework/values/AnsiText.h"
#include "framework/values/Uvarstck.h"

#include <cstring>
#include <limits>

namespace {

constexpr qsizetype kMaxText = std::numeric_limits<uint16_t>::max() - 1;  // and the zero byte

std::unique_ptr<TPPUParam> record(uint8_t type, const void* bytes, size_t size) {
    auto p = std::make_unique<TPPUParam>();
    p->VarType = type;
    p->Size = uint16_t(size);
    if (size > 0) {
        p->Data = std::make_unique<char[]>(size);
        std::memcpy(p->Data.get(), bytes, size);
    }
    return p;
}

std::unique_ptr<TPPUParam> textRecord(uint8_t type, const QString& text) {
    const QByteArray bytes = qor::toAnsi(text);
    if (bytes.size() > kMaxText)
        throw EParamTooLong();
    return record(type, bytes.constData(), size_t(bytes.size()) + 1);  // with the terminating zero
}

// The record's bytes as far as they go, zero-filled beyond (a record made by hand may be short).
template <typename T>
T number(const TPPUParam& p) {
    T v{};
    if (p.Data)
        std::memcpy(&v, p.Data.get(), std::min<size_t>(sizeof v, p.Size));
    return v;
}

const TPPUParam* item(const TPPUParams* params, uint16_t index) {
    return params && index < params->Count ? params->Items[index].get() : nullptr;
}

}  // namespace

EParamTooLong::EParamTooLong() : rtl::Exception(QStringLiteral("Параметр длиннее 65534 байт")) {}

std::unique_ptr<TPPUParam> VarValueToParam(const TVarValue* value) {
    if (!value)
        return nullptr;
    const uint8_t type = value->VarType();
    switch (type) {
        case typString:
        case typMemo:
            return textRecord(type, value->RAsString());
        case typInteger: {
            const int32_t i = value->RAsInteger();
            return record(type, &i, sizeof i);
        }
        case typFloat:
        case typDateTime: {
            const double x = value->RAsFloat();
            return record(type, &x, sizeof x);
        }
        default:
            return record(type, nullptr, 0);
    }
}

std::unique_ptr<TVarValue> ParamToVarValue(const TPPUParam* param) {
    if (!param)
        return nullptr;
    auto v = std::make_unique<TVarValue>(TVarType(param->VarType));
    switch (param->VarType) {
        case typString:
        case typMemo:
            if (param->Data)
                v->WAsString(qor::fromAnsi(
                    QByteArray(param->Data.get(), qsizetype(strnlen(param->Data.get(), param->Size)))));
            break;
        case typInteger:
            v->WAsInteger(number<int32_t>(*param));
            break;
        case typFloat:
        case typDateTime:
            v->WAsFloat(number<double>(*param));
            break;
        default:
            break;
    }
    return v;
}

void DestroyParam(std::unique_ptr<TPPUParam>& param) {
    param.reset();
}

std::unique_ptr<TPPUParams> CreateParams(uint16_t count) {
    auto params = std::make_unique<TPPUParams>();
    params->Count = count;
    if (count > 0)
        params->Items = std::make_unique<std::unique_ptr<TPPUParam>[]>(count);
    return params;
}

void DestroyParams(std::unique_ptr<TPPUParams>& params) {
    params.reset();
}

std::unique_ptr<TPPUParams> StackParamsToParams(const TVarStack& stack) {
    const int count = stack.cmdParamCount();
    if (count > std::numeric_limits<uint16_t>::max())
        throw rtl::Exception(QStringLiteral("Слишком много параметров: %1").arg(count));
    auto params = CreateParams(uint16_t(std::max(count, 0)));
    for (uint16_t i = 0; i < params->Count; ++i)
        params->Items[i] = VarValueToParam(stack.cmdParam(i));
    return params;
}

void ParamsToStackParams(const TPPUParams& params, TVarStack& stack) {
    for (uint16_t i = 0; i < params.Count; ++i)
        if (const std::unique_ptr<TVarValue> v = ParamToVarValue(params.Items[i].get()))
            stack.cmdParam(i)->vLet(*v);
}

uint8_t GetType(const TPPUParams* params, uint16_t index) {
    const TPPUParam* p = item(params, index);
    return p ? p->VarType : uint8_t(typAnyType);
}

int32_t GetInteger(const TPPUParams* params, uint16_t index) {
    const auto v = ParamToVarValue(item(params, index));
    return v ? v->RAsInteger() : 0;
}

QString GetString(const TPPUParams* params, uint16_t index) {
    const auto v = ParamToVarValue(item(params, index));
    return v ? v->RAsString() : QString();
}

double GetFloat(const TPPUParams* params, uint16_t index) {
    const auto v = ParamToVarValue(item(params, index));
    return v ? v->RAsFloat() : 0.0;
}

double GetDateTime(const TPPUParams* params, uint16_t index) {
    const auto v = ParamToVarValue(item(params, index));
    return v ? v->RASDateTime() : 0.0;
}

std::unique_ptr<TVarValue> GetVarValue(const TPPUParams* params, uint16_t index) {
    return ParamToVarValue(item(params, index));
}
