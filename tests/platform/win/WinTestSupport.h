// Test helpers: a unique temporary folder that is also the user's config folder for the test's lifetime,
// and small file helpers.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <cstdlib>
#include <string>

namespace testing_win {

class TempFolder {
  public:
    TempFolder() {
        previous_ = qgetenv("XDG_CONFIG_HOME");
        hadPrevious_ = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");
        QDir().mkpath(dir_.path() + "/config");
        qputenv("XDG_CONFIG_HOME", (dir_.path() + "/config").toUtf8());
    }
    ~TempFolder() {
        if (hadPrevious_)
            qputenv("XDG_CONFIG_HOME", previous_);
        else
            qunsetenv("XDG_CONFIG_HOME");
    }
    QString path() const { return dir_.path(); }
    QString file(const QString& name) const { return dir_.path() + u'/' + name; }
    std::string str(const QString& name = QString()) const {
        return (name.isEmpty() ? path() : file(name)).toStdString();
    }

  private:
    QTemporaryDir dir_;
    QByteArray previous_;
    bool hadPrevious_ = false;
};

inline QByteArray readBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline void writeBytes(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(bytes);
}

// A shell script for a child that a test's own timer lets go: it ends with the exit code $2 once the
// file $1 is there, and with 9 when the file has not come within ten seconds.
inline const char* const kUntilFileScript =
    "i=0; until [ -e \"$1\" ]; do i=$((i+1)); [ $i -gt 1000 ] && exit 9; sleep 0.01; done; exit $2";

}  // namespace testing_win
