// The data-source drivers. A user function whose flag is set is executed by its data source's driver under
// the function's name, reading its arguments from the current stack frame (Param n); what it gives
// becomes the function's result. Command names compare by the framework's name comparison; a command a
// driver does not know raises the driver's message.
#pragma once

#include "framework/engine/QorTools.h"

#include "framework/values/Udriver.h"
#include "framework/values/uclstub.h"

#include <map>
#include <memory>

class TDS;
class TDSSegment;
class TVMemo;

// A new driver of the kind for the data source, wired as the kind needs.
std::unique_ptr<TDSDriver> CreateDriver(int kind, TDS& ds);

// Kind 0: the local function library, working on the data source's own stack (Target).
class TDSStckDriver : public TDSDriver {
  protected:
    std::unique_ptr<TVarValue> RunName(const QString& name) override;

  private:
    // The count (n < 0) or a copy of parameter n of the frame below the call's own.
    std::unique_ptr<TVarValue> frameOfCaller(int n);
};

// Kinds 1 and 6: no commands; a call ends in the abstract-call report.
class TDSMemDriver : public TDSDriver {
  protected:
    const rtl::AbstractClass& AbstractMethods() const override;
};

class TDSDataDriver : public TDSDriver {
  protected:
    const rtl::AbstractClass& AbstractMethods() const override;
};

// Kinds 3 and 4: every name goes to the host callback (OnCall) with the provider name and the stack.
class TDSCallbackDriver : public TDSDriver {
  public:
    QString ProviderName;

  protected:
    std::unique_ptr<TVarValue> RunName(const QString& name) override;
};

class TDSHostDriver : public TDSCallbackDriver {
  protected:
    std::unique_ptr<TVarValue> RunName(const QString& name) override;
};

// "Connect" takes the provider name; everything after it goes to the host with it.
class TDSProvDriver : public TDSCallbackDriver {
  protected:
    std::unique_ptr<TVarValue> RunName(const QString& name) override;
};

// Kind 5: an INI file. Every command but "Open" and "Close" needs an open file.
class TDSIniDriver : public TDSDriver {
  public:
    void SetUp(const QString& fileName);

  protected:
    std::unique_ptr<TVarValue> RunName(const QString& name) override;

  private:
    TIni& ini() const;
    // The open file, once the file gate lets it be written.
    TIni& writable() const;
    std::unique_ptr<TIni> ini_;
};

// Kind 2: string lists (memo variables named by a global name or index) and data sources; Target is
// the data-source segment.
class TDSDMDriver : public TDSDriver {
  protected:
    std::unique_ptr<TVarValue> RunName(const QString& name) override;

  private:
    TDSSegment& segment() const;
    // The memo of the variable that Param n references; "Ожидается список строк" for any other value.
    TVMemo& list(int n) const;
};

// Kind 7: creates class stubs by registered class name and passes every other command to the current
// one. The driver owns the stubs it creates (they go with it) and hands out keys to them, never addresses.
class TDSClassDriver : public TDSDriver {
  public:
    TParser* Parser = nullptr;          // handed to created stubs as their Engine
    TRunClassEvent EventHook;           // handed to created stubs as their OnRunEvent
    TQorClassStub* Instance = nullptr;  // the current stub

  protected:
    std::unique_ptr<TVarValue> RunName(const QString& name) override;

  private:
    std::map<int32_t, std::unique_ptr<TQorClassStub>> stubs_;
    int32_t lastKey_ = 0;
};
