// The program's folders pointed at a test's own folder for as long as this lives: the work, reference,
// program, shared and archive folders, the reference bases and the settings made there, the assortment
// store emptied. Going, it closes the tables, frees the settings and puts the folders back.
#pragma once

#include "core/base/ProgramPaths.h"
#include "core/data/MyGlobalValues.h"
#include "core/data/NsiTables.h"
#include "core/settings/Settings.h"
#include "platform/xbase/WorkArea.h"
#include "support/TreeTestSupport.h"

#include <QObject>
#include <QStringList>

namespace testsupport {

class ProgramWorkFolder {
  public:
    explicit ProgramWorkFolder(const treetest::TempDir& dir)
        : saved_{WorkDir, DbfDir, ProgramDir, SharedFolderPath, ArchiveFolderPath} {
        WorkDir = StoredFolder(dir.folder());
        DbfDir = WorkDir;
        ProgramDir = WorkDir;
        SharedFolderPath = WorkDir;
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
        WorkDir = saved_[0];
        DbfDir = saved_[1];
        ProgramDir = saved_[2];
        SharedFolderPath = saved_[3];
        ArchiveFolderPath = saved_[4];
    }
    ProgramWorkFolder(const ProgramWorkFolder&) = delete;
    ProgramWorkFolder& operator=(const ProgramWorkFolder&) = delete;

  private:
    QStringList saved_;
    QObject owner_;
};

}  // namespace testsupport
