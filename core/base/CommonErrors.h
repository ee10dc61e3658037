// The program's own exceptions: a document asked to become a kind it cannot, a document whose tables
// cannot be taken for writing, and a table that would not open again (the text says why).
#pragma once

#include "core/text/ResourceText.h"
#include "platform/rtl/Exceptions.h"

inline constexpr int resInvalidConversion = 9100;
inline constexpr int resLockFailed = 10501;

class EInvalidConversion : public rtl::Exception {
  public:
    EInvalidConversion() : rtl::Exception(ResourceText(resInvalidConversion)) {}
    using rtl::Exception::Exception;
};

class ELockFailed : public rtl::Exception {
  public:
    ELockFailed() : rtl::Exception(ResourceText(resLockFailed)) {}
    using rtl::Exception::Exception;
};

class TEOpenTable : public rtl::Exception {
  public:
    using rtl::Exception::Exception;
};
