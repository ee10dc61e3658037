// The program's locale for one test (decimal point, dates with dots, as the masks show them); the run
// time's formats before it come back afterwards.
#pragma once

#include "core/base/ProgramLocale.h"
#include "platform/rtl/FormatSettings.h"

class ProgramLocaleScope {
  public:
    ProgramLocaleScope() { SetProgramLocale(); }

  private:
    rtl::FormatSettingsGuard saved_;
};
