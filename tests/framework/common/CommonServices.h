// A fresh alias table with an empty per-user store (so PROGRAMFILES is "C:\\Program Files"), a folder of
// the test's own, and a log whose error entries the test reads.
#pragma once

#include "framework/common/UqOrAlias.h"
#include "framework/common/UqOrLogManager.h"

#include "framework/values/ModuleInfo.h"

#include "platform/win/TextCodec.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

class CommonServices : public testing::Test {
  protected:
    // The configuration folder is redirected before the managers are made, so the alias table
    // starts from an empty store and not from the user's own.
    CommonServices() {
        previous_ = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", (dir_.path() + "/config").toUtf8());
        // The process number keeps the log files of test programs running side by side apart.
        module_ = QStringLiteral("aliastest_%1").arg(getpid());
        qOrLogManager = std::make_unique<TqOrLogManager>(module_);
        qOrAliasManager = std::make_unique<TqOrAliasManager>();
    }
    ~CommonServices() override {
        qOrAliasManager.reset();
        // The log manager goes before its files are removed, since it writes its last entries when
        // it is destroyed.
        qOrLogManager.reset();
        QFile::remove(logFolder() + module_ + ".log");
        QFile::remove(errorFile());
        qputenv("XDG_CONFIG_HOME", previous_);
    }

    QString path(const QString& p) const { return dir_.path() + "/" + p; }
    // Makes the parent folders as needed and returns the full path, so a call can stand directly
    // as an argument.
    QString file(const QString& p, const QByteArray& text = "x") const {
        QDir().mkpath(QFileInfo(path(p)).path());
        QFile f(path(p));
        f.open(QIODevice::WriteOnly);
        f.write(text);
        return path(p);
    }
    // The error entries so far, without their time stamps.
    QStringList errors() {
        // Drops the manager to have its files finished, reads them, and makes a new one under the
        // same name so that the test can go on logging.
        qOrLogManager.reset();
        QFile f(errorFile());
        QStringList lines;
        // Cuts each line behind the first "]: ! ", five characters long: "[stamp]: ! text" gives
        // "text".
        if (f.open(QIODevice::ReadOnly))
            for (const QString& line : win::toQString(f.readAll().toStdString(), win::CodePage::Cp1251)
                                           .split("\r\n", Qt::SkipEmptyParts))
                lines << line.mid(line.indexOf("]: ! ") + 5);
        qOrLogManager = std::make_unique<TqOrLogManager>(module_);
        return lines;
    }
    static QString logFolder() { return QFileInfo(qor::executablePath()).path() + "/"; }
    QString errorFile() const { return logFolder() + module_ + "_error.log"; }
    static QString exe() { return logFolder(); }

  private:
    QTemporaryDir dir_;
    QByteArray previous_;
    QString module_;
};
