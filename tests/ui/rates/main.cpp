#include "core/base/ProgramLocale.h"
#include "support/OffscreenTestMain.h"

int main(int argc, char** argv) {
    // Month names in the genitive and the point as decimal separator, as the program runs.
    SetProgramLocale();
    return offscreen_tests::run(argc, argv);
}
