#include "converter/run/Failure.h"

namespace converter {

void endRun(Library& lib, const std::string& description, int level, const std::string& file, int osCode,
            const std::string& cargo) {
    ErrorObject e;
    e.description = description;
    e.fileName = file;
    e.osCode = osCode;
    e.cargo = cargo;
    lib.fatal(e, level);
}

}  // namespace converter
