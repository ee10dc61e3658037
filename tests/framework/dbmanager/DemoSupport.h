// The demo's folder made by make-demo, with the direct manager's package beside it as the install rules
// lay it out, where the center's settings name it.
#pragma once

#include "support/MadeDemoFolder.h"

#include <QFile>
#include <QFileInfo>
#include <QString>

namespace dbtest {

// The folder with a closing "/"; empty when make-demo failed (its error in the made folder's error).
inline QString demoWithManager() {
    const testsupport::MadeDemoFolder& demo = testsupport::madeDemoFolder();
    if (!demo.made)
        return QString();
    const QString folder = demo.dir.path() + u'/';
    const QString package = QStringLiteral(DIRECT_MANAGER_PACKAGE);
    for (const QString& file : {package, QFileInfo(package).path() + "/libqordbmanager.so"})
        QFile::copy(file, folder + QFileInfo(file).fileName());
    return folder;
}

}  // namespace dbtest
