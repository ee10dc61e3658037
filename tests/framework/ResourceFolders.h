// A user's config folder of the test's own (the Windows folder, where "LUMIDEX.INI" lies, and the drive
// map) with drives C and D mapped to folders in it, the resource folders read from the settings a test
// gives, and files made on the drives.
#pragma once

#include "framework/values/Uresour.h"

#include "platform/win/IniFile.h"
#include "platform/win/Registry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

class ResourceFolders : public testing::Test {
  protected:
    ResourceFolders() {
        previous_ = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", (dir_.path() + "/config").toUtf8());
        QDir().mkpath(win::windowsFolder());
        for (const char* drive : {"C", "D"}) {
            QDir().mkpath(dir_.path() + "/" + drive);
            win::Registry::writeString(win::RegistryRoot::CurrentUser, win::driveMapKey(), drive,
                                       dir_.path() + "/" + drive + "/");
        }
        LastResourcePath().clear();
    }
    ~ResourceFolders() override {
        qputenv("XDG_CONFIG_HOME", previous_);
        LoadResourcePath();
        LastResourcePath().clear();
    }

    void settings(const QByteArray& ini) {
        QFile f(win::windowsFolder() + "/LUMIDEX.INI");
        f.open(QIODevice::WriteOnly);
        f.write(ini);
        f.close();
        LoadResourcePath();
    }
    // A file under the test's folder: "C/PROG/pics/Logo.bmp" lies on drive C.
    QString file(const QString& p) {
        const QString real = path(p);
        QDir().mkpath(QFileInfo(real).path());
        QFile f(real);
        f.open(QIODevice::WriteOnly);
        f.write(p.toUtf8());
        return real;
    }
    QString path(const QString& p) const { return dir_.path() + "/" + p; }

  private:
    QTemporaryDir dir_;
    QByteArray previous_;
};
