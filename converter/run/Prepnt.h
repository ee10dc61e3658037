// PREPNT: the conversion of one document of a run by the section of the scheme file that bears its
// type: source, description, result and link tables opened, the description interpreter run, result
// names and document numbers collected, and after the last document the results delivered from the
// work folder into the target folder, replacing or merging.
#pragma once

#include "converter/lib/Library.h"
#include "converter/run/RunTask.h"

namespace converter {

void prepnt(Library& lib, const RunFolders& folders, const DocumentTask& doc, RunResults& results);

}  // namespace converter
