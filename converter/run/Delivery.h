// The delivery of a run's results after its last document: each result table of the work folder goes
// to the shadow folder (when there is one) and then into the target folder, replacing the target's table
// or merged into it by document number.
#pragma once

#include "converter/lib/Library.h"
#include "converter/run/RunTask.h"

namespace converter {

void deliver(Library& lib, const RunFolders& folders, const RunResults& results);

}  // namespace converter
