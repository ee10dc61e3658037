// The base of every data-source driver: what executes a data source's functions on its behalf. The
// engine runs a driver with a function's name and the stack whose current frame holds the arguments; the
// driver answers with a new value or none.
#pragma once

#include "framework/values/Uparams.h"

#include "platform/rtl/AbstractError.h"
#include "platform/rtl/StringList.h"

#include <QString>

#include <memory>

class TVarStack;

class TDSDriver {
  public:
    virtual ~TDSDriver();

    rtl::Object* Target = nullptr;  // what the driver works on, set by whoever makes it
    TNotifyLordEvent OnCall;        // set by whoever makes it
    TVarStack* Stack = nullptr;     // the stack of the call in progress

    // Keeps the stack, then RunName; nullptr when the command gives no result.
    std::unique_ptr<TVarValue> Run(const QString& name, TVarStack& stack);
    // Parameter n of the current frame; "Переменная отсутствует в сегменте" beyond it or with no stack.
    TVarValue* Param(int n) const;

  protected:
    // Unimplemented in the base: the abstract-call error.
    virtual std::unique_ptr<TVarValue> RunName(const QString& name);
    // What the object's class leaves unimplemented, for the abstract-call report; a driver without a
    // RunName of its own declares its own table.
    virtual const rtl::AbstractClass& AbstractMethods() const;
};
