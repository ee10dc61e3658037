// Inishift: puts the new copies of the installation's settings files in place. Started by an installer
// with the installation folder (ending in a separator); no window, no output, always exit code 0.
#include "updater/SettingsSwap.h"

#include <QFile>

int main(int argc, char** argv) {
    updater::SwapSettingsFiles(argc > 1 ? QFile::decodeName(argv[1]) : QString());
    return 0;
}
