// The archive folder of the lock tests: a private temporary folder, and its lock.clt written and read as
// another station sees it.
#pragma once

#include "core/base/ProgramPaths.h"
#include "platform/win/StoredPath.h"
#include "support/TempDir.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <gtest/gtest.h>

class LockFolderTest : public ::testing::Test {
  protected:
    LockFolderTest() : savedArchive_(ArchiveFolderPath) {
        ArchiveFolderPath = StoredFolder(QString::fromStdString(dir_.path()));
    }
    ~LockFolderTest() override { ArchiveFolderPath = savedArchive_; }

    // The lock file: its real path, and as the archive folder's stored path names it.
    QString path() const { return QString::fromStdString(dir_.file("lock.clt")); }
    QString stored() const { return ArchiveFolderPath + "lock.clt"; }
    void put(const QByteArray& bytes) const {
        QFile f(path());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    QByteArray content() const {
        QFile f(path());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
    }

    testsupport::TempDir dir_;

  private:
    QString savedArchive_;
};
