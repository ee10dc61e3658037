// The failures of the check-error tables: a numbered text that says which step of the preparation
// stopped ("455" the explanations, "471" the checker's table, ...). The report's caller closes the report
// on any of them and shows nothing more.
#pragma once

#include "platform/rtl/Exceptions.h"

class ECheckErrors : public rtl::Exception {
  public:
    using rtl::Exception::Exception;
};
