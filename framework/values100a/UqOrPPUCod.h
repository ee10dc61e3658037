// The update script writer of the newer components: the same scripts as TPPUCoder. Its values reach the
// script as the older generation writes them, so a date-time keeps its time of day (the newer one reads
// as its date alone, which would set every time to midnight).
#pragma once

#include "framework/values/Uppucod.h"

class TqOrPPUCoder : public TPPUCoder {
  public:
    using TPPUCoder::TPPUCoder;
};
