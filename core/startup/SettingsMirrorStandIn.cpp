// Stand-in for the settings mirror table until the mirror writer lands: nothing is written, and the
// name given back says so by being empty.
#include "core/startup/SettingsStandIn.h"

void TSettings::WriteMirrorTable(const QString& fileName, QString& written) {
    Q_UNUSED(fileName);
    written.clear();
}
