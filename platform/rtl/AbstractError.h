// Calls of operations that a class leaves unimplemented. C++ has no table of a class's operations to scan
// and cannot call a pure virtual one, so a base gives such an operation a default body that calls
// abstractError with a small table the object's class declares of itself: its name and unit, and per
// unimplemented operation the class that introduced it and its slot. The run time's handler raises
// AbstractError "Abstract Error"; a framework may install one that names every such operation.
#pragma once

#include "platform/rtl/Exceptions.h"

#include <vector>

namespace rtl {

class AbstractError : public Exception {
  public:
    using Exception::Exception;
};

struct AbstractMethod {
    const char* introducedIn;
    int slot;
};

// Declared as a static object in the module that holds the class, which the handler may look up by the
// object's address.
struct AbstractClass {
    const char* className;
    const char* unitName;  // nullptr when the class has none
    std::vector<AbstractMethod> methods;
};

using AbstractErrorHandler = void (*)(const AbstractClass& cls);

// Calls the installed handler, which raises; AbstractError "Abstract Error" should it return.
[[noreturn]] void abstractError(const AbstractClass& cls);
// Installs a handler (nullptr: the run time's own) and gives back the one before.
AbstractErrorHandler setAbstractErrorHandler(AbstractErrorHandler handler);

}  // namespace rtl
