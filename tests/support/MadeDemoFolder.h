// The demo work folder as make-demo builds it with the tools of this build, made once for a test program
// (the script takes a while) and removed when the program ends.
#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <string>

namespace testsupport {

struct MadeDemoFolder {
    QTemporaryDir dir;
    bool made = false;
    std::string error;  // the script's error output when it failed
};

inline const MadeDemoFolder& madeDemoFolder() {
    static MadeDemoFolder demo;
    static const bool ran = [] {
        QProcess script;
        script.start(QStringLiteral(TALV_SOURCE_DIR "/scripts/make-demo.sh"),
                     {QStringLiteral(TALV_BINARY_DIR), demo.dir.path()});
        demo.made = script.waitForFinished(300000) && script.exitCode() == 0;
        if (!demo.made)
            demo.error = script.readAllStandardError().toStdString();
        return true;
    }();
    static_cast<void>(ran);
    return demo;
}

}  // namespace testsupport
