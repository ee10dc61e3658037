/*
 * Puts delivered settings files in place by renaming each "_" copy over its live file, with one
 * list giving both names of every pair.
 */
#include "updater/SettingsSwap.h"

#include "platform/win/StoredPath.h"

#include <QFile>
#include <QFileInfo>

#include <cstdio>

namespace updater {

QStringList SwappedSettingsFiles() {
    return {QStringLiteral("APPS\\CONVERT.INI"), QStringLiteral("APPS\\CONVZRN.INI"),
            QStringLiteral("PRINTER\\PRNDOCS.INI"), QStringLiteral("PRINTER\\PRNFDEFS.INI"),
            QStringLiteral("SAMPLES\\PRNDOCS.INI")};
}

int SwapSettingsFiles(const QString& folder) {
    int swapped = 0;
    for (const QString& live : SwappedSettingsFiles()) {
        // The parts are joined without a separator: "APPS\CONVERT.INI" under "X\" is looked for as
        // "X\APPS\CONVERT.INI_".
        const QString fresh = RealPath(folder + live + u'_');
        // A missing copy, or a folder of that name, leaves the live file untouched.
        if (!QFileInfo(fresh).isFile())
            continue;
        // rename(2) puts the new copy in the live file's place at once; QFile::rename never replaces.
        if (std::rename(QFile::encodeName(fresh).constData(), QFile::encodeName(RealPath(folder + live)).constData()) == 0)
            ++swapped;
    }
    return swapped;
}

}  // namespace updater
