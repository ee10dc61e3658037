// The archive folder and work folder of an archive test, and the orders the tests give their tables.
#pragma once

#include "core/base/ProgramPaths.h"
#include "platform/win/StoredPath.h"
#include "platform/xbase/Sx.h"
#include "platform/xbase/SxIndex.h"
#include "platform/xbase/WorkArea.h"
#include "support/TempDir.h"

#include <QDir>

#include <initializer_list>
#include <string>
#include <utility>

namespace archivetest {

inline void tag(const std::string& file, std::initializer_list<std::pair<const char*, const char*>> tags) {
    const int before = sx_WorkArea({});
    sx_Use(file, "TAGS", xbase::kOpenExclusive, xbase::kDriverCdx);
    for (const auto& [name, key] : tags)
        sx_IndexTag({}, name, key, 0, false, {});
    sx_Close();
    sx_Select(before);
}

// "ARCHIV" and "WORK" in a folder of the test's own, the program's archive and work folders while it
// lives; the tables left open are closed at its end.
class ArchiveFolders {
  public:
    ArchiveFolders() : saved_{ArchiveFolderPath, WorkDir} {
        for (const char* folder : {"ARCHIV", "WORK"})
            QDir(QString::fromStdString(root_.path())).mkpath(QString::fromLatin1(folder));
        ArchiveFolderPath = StoredFolder(QString::fromStdString(root_.file("ARCHIV")));
        WorkDir = StoredFolder(QString::fromStdString(root_.file("WORK")));
    }
    ~ArchiveFolders() {
        xbase::workAreas().closeAll();
        ArchiveFolderPath = saved_.first;
        WorkDir = saved_.second;
    }
    ArchiveFolders(const ArchiveFolders&) = delete;
    ArchiveFolders& operator=(const ArchiveFolders&) = delete;

    std::string archive(const std::string& name) const { return root_.file("ARCHIV/" + name); }
    std::string archiveFolder() const { return root_.file("ARCHIV"); }
    std::string work(const std::string& name) const { return root_.file("WORK/" + name); }

  private:
    testsupport::TempDir root_;
    std::pair<QString, QString> saved_;
};

}  // namespace archivetest
