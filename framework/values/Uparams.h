// Parameter records: how the arguments of a class-stub command and its result cross to the stub, as
// plain records, so that stubs in other packages need nothing of the engine's stack. A record holds its
// value's bytes (Windows-1251 text and a zero byte for strings and memos, 4 bytes for an integer, an
// 8-byte double for a float or date-time, nothing for binary and any), their 16-bit size and the type code.
// Missing arguments read as 0, empty text or typAnyType.
#pragma once

#include "framework/values/Uvar.h"

#include "platform/rtl/Exceptions.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

class TVarStack;

struct TPPUParam {
    std::unique_ptr<char[]> Data;  // nullptr when there are no bytes
    uint16_t Size = 0;
    uint8_t VarType = typAnyType;
};

// A block of parameters; it owns its items, any of which may be empty.
struct TPPUParams {
    std::unique_ptr<std::unique_ptr<TPPUParam>[]> Items;  // nullptr when Count is 0
    uint16_t Count = 0;
};

// A text of more than 65534 bytes, which the 16-bit size cannot describe; it is refused, never cut.
class EParamTooLong : public rtl::Exception {
  public:
    EParamTooLong();
};

// An event text run for the data source of that index.
using TRunEvent = std::function<std::unique_ptr<TVarValue>(int32_t DSIndex, const QString& Event)>;
// An event text run for a stub.
using TRunClassEvent = std::function<std::unique_ptr<TVarValue>(const QString& Event)>;
// A host callback: a provider name, a command name and the stack whose current frame holds the arguments.
using TNotifyLordEvent = std::function<std::unique_ptr<TVarValue>(const QString& ProviderName,
                                                                  const QString& Name, TVarStack& Stack)>;

// The value's contents in its own type; nullptr for nullptr. EParamTooLong for a text over 65534 bytes.
std::unique_ptr<TPPUParam> VarValueToParam(const TVarValue* value);
// A value of the record's type holding its contents; nullptr for nullptr.
std::unique_ptr<TVarValue> ParamToVarValue(const TPPUParam* param);
void DestroyParam(std::unique_ptr<TPPUParam>& param);

// A block of count empty slots (no array when 0).
std::unique_ptr<TPPUParams> CreateParams(uint16_t count);
void DestroyParams(std::unique_ptr<TPPUParams>& params);
// A record of every entry of the stack's current frame.
std::unique_ptr<TPPUParams> StackParamsToParams(const TVarStack& stack);
// Item i is assigned to frame entry i with vLet, converted to the entry's type: arguments a stub changed.
void ParamsToStackParams(const TPPUParams& params, TVarStack& stack);

// typAnyType for an index not below Count or an empty item.
uint8_t GetType(const TPPUParams* params, uint16_t index);
// Through a temporary value; conversion errors reach the caller.
int32_t GetInteger(const TPPUParams* params, uint16_t index);
QString GetString(const TPPUParams* params, uint16_t index);
double GetFloat(const TPPUParams* params, uint16_t index);
double GetDateTime(const TPPUParams* params, uint16_t index);
std::unique_ptr<TVarValue> GetVarValue(const TPPUParams* params, uint16_t index);
