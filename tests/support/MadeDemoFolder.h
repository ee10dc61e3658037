// The demo work folder as make-demo builds it with the tools of this build. The script takes a while, so
// a ctest run makes the folder once, before the tests that read it, and names it in TALV_DEMO_FOLDER;
// each test program lays a copy of its own. A test program run by hand runs make-demo itself.
#pragma once

#include "support/MadeFolderCopy.h"

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <string>

namespace testsupport {

// make-demo run into `folder`: its error output when it failed, empty when the folder is made.
inline std::string runMakeDemo(const QString& folder) {
    QProcess script;
    script.start(QStringLiteral(TALV_SOURCE_DIR "/scripts/make-demo.sh"), {QStringLiteral(TALV_BINARY_DIR), folder});
    // make-demo runs the catalogue writer and makes some sixty tables: a loaded machine takes its time.
    if (!script.waitForFinished(300000))
        return "make-demo did not finish: " + script.readAllStandardError().toStdString();
    if (script.exitStatus() != QProcess::NormalExit || script.exitCode() != 0)
        return "make-demo failed: " + script.readAllStandardError().toStdString();
    return std::string();
}

// The folder the ctest run made once and names in `variable`; empty when the test runs without it.
inline QString madeForTheRun(const char* variable) {
    return qEnvironmentVariable(variable);
}

// The demo work folder laid into `folder`: the run's copied, or made there. The error; empty when laid.
inline std::string layDemoFolder(const QString& folder) {
    const QString made = madeForTheRun("TALV_DEMO_FOLDER");
    return made.isEmpty() ? runMakeDemo(folder) : copyMadeFolder(made.toStdString(), folder.toStdString());
}

struct MadeDemoFolder {
    QTemporaryDir dir;
    bool made = false;
    std::string error;  // why it could not be laid
};

// One demo folder for the test program, removed when the program ends.
inline const MadeDemoFolder& madeDemoFolder() {
    static MadeDemoFolder demo;
    static const bool ran = [] {
        demo.error = layDemoFolder(demo.dir.path());
        demo.made = demo.error.empty();
        return true;
    }();
    static_cast<void>(ran);
    return demo;
}

}  // namespace testsupport
