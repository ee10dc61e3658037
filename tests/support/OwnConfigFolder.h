// The user's config folder (the per-user registry, the trusted certificates) made a private temporary
// folder for as long as this lives.
#pragma once

#include "support/TempDir.h"

#include <QByteArray>
#include <QString>

namespace testsupport {

class OwnConfigFolder {
  public:
    OwnConfigFolder() : saved_(qgetenv("XDG_CONFIG_HOME")) {
        qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(dir_.path()));
    }
    ~OwnConfigFolder() { qputenv("XDG_CONFIG_HOME", saved_); }
    OwnConfigFolder(const OwnConfigFolder&) = delete;
    OwnConfigFolder& operator=(const OwnConfigFolder&) = delete;

    QString path() const { return QString::fromStdString(dir_.path()); }

  private:
    TempDir dir_;
    QByteArray saved_;
};

}  // namespace testsupport
