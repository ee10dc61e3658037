/*
 * Defines the shared folders and flags, and finds the executable's path when it is first asked
 * for.
 */
#include "core/base/ProgramPaths.h"

#include <QFile>

QString ProgramDir;
QString DbfDir;
QString WorkDir;
QString PrinterDir;
QString SamplesDir;
QString AppsDir;
QString ArchiveFolderPath;
QString SharedFolderPath;
QString AppFont = QStringLiteral("Arial Cyr");
QString StartFolder;
uint8_t ModeFlags = 0;
bool CdMode = false;
bool StartStopped = false;
bool AskBeforeExit = false;

namespace {
QString exeName;
}

QString ExeName() {
    // The link is read once and kept. Setting an empty path makes the next call read it again.
    if (exeName.isEmpty())
        exeName = QFile::symLinkTarget(QStringLiteral("/proc/self/exe"));
    return exeName;
}

void SetExeName(const QString& path) {
    exeName = path;
}
