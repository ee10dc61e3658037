// The process-wide goods-assortment object, as far as the reference tables need it: the date of the
// declaration being edited (its editor sets it whenever it reads that date from the form). The year
// picks the edition of the import duty table.
#pragma once

#include "platform/rtl/DateTime.h"

class TMyGlobal {
  public:
    rtl::DateTime DeclarationDate = 0;  // 0: no declaration date known
};

TMyGlobal& MyGlobal();
