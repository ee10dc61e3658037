// The installed main program as Packwell finds it: its version values in the per-user registry store
// (the key "Software\brightmoor"), its installation folder (recognised by the program file talv_zrn) among
// the usual folders, and the version file ver.inf ([main] release, version, date) in that folder, whose
// values win over the registry's. Folders are stored paths ("\" separators, a trailing "\"), reached
// through the path resolver, so a default on a drive that is not mapped simply holds no program.
#pragma once

#include <QString>
#include <QStringList>

namespace updater {

inline constexpr char kProgramFile[] = "talv_zrn";
inline constexpr char kVersionFile[] = "ver.inf";

class TCurVer {
  public:
    explicit TCurVer(const QString& registryKey = QStringLiteral("Software\\brightmoor"));

    // Finds the installation anew; a folder the user chose is examined after the usual ones.
    void Detect(const QString& chosenFolder = QString());

    // The folders tried after the first one (the registry's path, or "c:\decl\") held no program.
    static QStringList DefaultFolders();

    QString RegistryKey;
    QString Path;  // the installation folder, stored form with its trailing "\"
    QString Release;
    QString Version;
    QString Date;
    QString FullVersion;
    int State = -1;  // 1: found with a version; 0: found without one; -1: not found

  private:
    bool CheckFolder(const QString& folder);
    void SetState();
};

}  // namespace updater
