#include "core/base/ProgramLocale.h"
#include "support/UiTestMain.h"

int main(int argc, char** argv) {
    // Month names in the genitive and the point as decimal separator, as the program runs.
    SetProgramLocale();
    return ui_tests::run(argc, argv);
}
