// The previous documents of box 40 of a goods item, one back-sheet row each (office G40_1, date G40_2,
// number G40_3), and the printed text of a row.
#pragma once

#include "model/boxes/BackTable.h"

class TBack40Table : public TBackTable {
  public:
    using TBackTable::TBackTable;

    // Empty out of range; with an office code the document number "OOO/DDMMYY/NNNNNN", otherwise the
    // number followed by " от " (" ОТ " with the upper-case documents option) and the date when it reads.
    QString RowText(int n);
};
