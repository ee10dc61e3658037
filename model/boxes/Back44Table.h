// The documents of box 44 of a goods item, one back-sheet row each: the table the box 44 text is built
// from and that the back-side editor and the goods loaders search by document code and number.
#pragma once

#include "model/boxes/BackTable.h"

class TBack44Table : public TBackTable {
  public:
    using TBackTable::TBackTable;
};
