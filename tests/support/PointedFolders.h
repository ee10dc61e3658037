// The work, reference and shared folders pointed at a test's own folder for as long as this lives; the
// folders before are put back when it goes.
#pragma once

#include "core/base/ProgramPaths.h"

#include <QStringList>

namespace testsupport {

class PointedFolders {
  public:
    // The folder as the program keeps folders, ending in its separator.
    explicit PointedFolders(const QString& folder) : saved_{WorkDir, DbfDir, SharedFolderPath} {
        WorkDir = folder;
        DbfDir = folder;
        SharedFolderPath = folder;
    }
    ~PointedFolders() {
        WorkDir = saved_[0];
        DbfDir = saved_[1];
        SharedFolderPath = saved_[2];
    }
    PointedFolders(const PointedFolders&) = delete;
    PointedFolders& operator=(const PointedFolders&) = delete;

  private:
    QStringList saved_;
};

}  // namespace testsupport
