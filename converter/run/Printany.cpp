#include "converter/run/Printany.h"

namespace converter {

bool printAny(Library&, const PrintAnyJob&, xbase::Value&) {
    return false;
}

void registerInterpreterFunctions(Library&) {}

}  // namespace converter
