// The settings mirror of the run (PROV_VORARO): voraro.dbf of the user folder, read once, by record.
#pragma once

#include <string>

#include "converter/lib/Library.h"

namespace converter {

// The text of record n (CP866, trailing blanks cut); empty for a record the mirror lacks.
std::string mirrorRecord(Library& lib, int n);

}  // namespace converter
