// The program's folders pointed at a test's own folder for as long as this lives: the work, reference,
// program, shared and archive folders, the reference bases and the settings made there, the assortment
// store emptied. Going, it closes the tables, frees the settings and puts the folders back.
#pragma once

#include "core/base/ProgramPaths.h"
#include "core/data/MyGlobalValues.h"
#include "core/data/NsiTables.h"
#include "core/settings/Settings.h"
#include "platform/win/StoredPath.h"
#include "platform/xbase/WorkArea.h"
#include "support/PointedFolders.h"
#include "support/TreeTestSupport.h"

#include <QObject>
#include <QStringList>

namespace testsupport {

class ProgramWorkFolder {
  public:
    explicit ProgramWorkFolder(const treetest::TempDir& dir)
        : folders_(StoredFolder(dir.folder())), saved_{ProgramDir, ArchiveFolderPath} {
        ProgramDir = WorkDir;
        ArchiveFolderPath = WorkDir;
        CreateNsiBases(&owner_);
        CreateSettings();
        // The settings read the shared folder of their own file; the test's stays.
        SharedFolderPath = WorkDir;
        MyGlobal() = {};
    }
    ~ProgramWorkFolder() {
        CloseNsiTables();
        NsiBases = {};
        xbase::workAreas().closeAll();
        DestroySettings();
        ProgramDir = saved_[0];
        ArchiveFolderPath = saved_[1];
    }
    ProgramWorkFolder(const ProgramWorkFolder&) = delete;
    ProgramWorkFolder& operator=(const ProgramWorkFolder&) = delete;

  private:
    PointedFolders folders_;
    QStringList saved_;
    QObject owner_;
};

}  // namespace testsupport
