// The run time's input-output error: a file or folder operation the system refused. Carries the
// system's error number and names the file.
#pragma once

#include "platform/rtl/Exceptions.h"

class EInOutError : public rtl::Exception {
  public:
    EInOutError(int errorCode, const QString& path);
    int errorCode() const { return errorCode_; }

  private:
    int errorCode_;
};
