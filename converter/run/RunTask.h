// What the run driver hands the conversion of each document, and what the documents of one run collect
// for the delivery that follows the last of them.
#pragma once

#include <string>
#include <vector>

#include "platform/xbase/expr/Value.h"

namespace converter {

// The run's folders as stored paths (UTF-8, the task file's CP1251 decoded and resolved), each ending in
// a backslash; archive and shadow are empty when there is none.
struct RunFolders {
    std::string program;  // TALVNET: the converter's own folder, without a trailing backslash
    std::string from;
    std::string userDir;
    std::string to;
    std::string archive;
    std::string shadow;
    bool clearOut = true;  // replace the target tables; false: merge into them

    std::string work() const { return userDir + "WORK.CNV\\"; }
};

// One [DOC<n>] of the task.
struct DocumentTask {
    char work = 'c';       // "c" electronic copy, "p" print tables, "i" INIT
    std::string id;        // the scheme section, as the task gives it
    long record = 0;       // 0: from the first record; -1: create the tables, convert nothing
    char source = 'U';     // "U" the user's tables, "A" the archive
    bool last = true;      // the results leave the work folder after this one
    xbase::Value job;      // the [DOC<n>] section
    xbase::Value evals;    // the [EVAL<n>] section, NIL when there is none
};

// What the documents of a run produced so far.
struct RunResults {
    std::vector<std::string> names;    // result file names in the work folder, upper case, once each
    std::vector<std::string> numbers;  // document numbers (CP866), once each
};

}  // namespace converter
