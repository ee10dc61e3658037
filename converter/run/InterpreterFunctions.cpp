// The interpreter's routines the descriptions call by name.
#include "converter/run/Printany.h"

namespace converter {

void registerInterpreterFunctions(Library& lib) {
    // STRTOBLOCK(text): the text macro-compiled and run on the selected area, so that a text holding
    // "{|x| ...}" gives the block.
    lib.runtime().functions().add(
        "STRTOBLOCK", 1, 1,
        [&lib](xbase::FunctionCall& c) {
            xbase::Expression e = lib.runtime().compile(c.text(0));
            c.result = lib.runtime().run(e);
        },
        '*');
}

}  // namespace converter
