// The failures of the remote check's own classes (a bad result line, a symbol or word no alphabet knows,
// a grammar that cannot go on): one exception with the system's message.
#pragma once

#include "platform/rtl/Exceptions.h"

class ERemoteCheck : public rtl::Exception {
  public:
    using rtl::Exception::Exception;
};
