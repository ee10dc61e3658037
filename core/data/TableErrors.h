// Errors the table classes raise themselves ("Недоступна база ...", a refused exclusive open, a header
// that no longer fits its table). The messages are the ones shown to the user.
#pragma once

#include "platform/rtl/Exceptions.h"

class ETableError : public rtl::Exception {
  public:
    using rtl::Exception::Exception;
};
