// The framework's report of a call of an operation that a class leaves unimplemented. Installed in place
// of the run time's handler when the program starts, it raises rtl::AbstractError with a message that
// names the class, its unit and the module that holds it, and every operation the class leaves to its
// bases with the class that introduced it and its slot.
#pragma once

#include "platform/rtl/AbstractError.h"

#include <QString>

// "Class %s (Unit: %s; package: %s) contains the following abstract methods:", then "Introduced in: %s;
// VMT: %d" per operation in slot order, each line ending in LF and CR. The unit is "Unknown" when the
// class has none; the package is "Main Program" when the class lies in the program, otherwise the file
// name of the library that holds it.
QString AbstractReport(const rtl::AbstractClass& cls);
[[noreturn]] void qOrAbstractErrorHandler(const rtl::AbstractClass& cls);
