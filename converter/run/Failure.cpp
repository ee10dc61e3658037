/*
 * Gathers a failure into one error object, its stored file name resolved to a real path, and ends
 * the run through the library's fatal routine.
 */
#include "converter/run/Failure.h"

#include "platform/win/PathResolver.h"

namespace converter {

void endRun(Library& lib, const std::string& description, int level, const std::string& file, int osCode,
            const std::string& cargo) {
    ErrorObject e;
    e.description = description;
    e.fileName = win::resolvePath(file);  // as this machine names it
    e.osCode = osCode;
    e.cargo = cargo;
    lib.fatal(e, level);
}

}  // namespace converter
