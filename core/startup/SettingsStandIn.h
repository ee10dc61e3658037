// Stand-in for the program's settings container until the full one lands: it keeps the three general
// settings the start-up needs (section "GtdGlobals": ArchDir, SharedDir, AplFont), loads and saves them
// by the settings file's rules and refreshes SharedFolderPath. Its interface is the container's, so the
// start-up does not change when the real one replaces this file.
#pragma once

#include <QString>

#include <memory>

class TSettings {
  public:
    TSettings();
    ~TSettings();  // a loaded container saves itself
    TSettings(const TSettings&) = delete;
    TSettings& operator=(const TSettings&) = delete;

    // The settings file (a stored path): WorkDir + "TALVIR.INI" once the work folder is fixed.
    QString FileName;

    void SetDefaults();
    void Load();
    void Save();
    bool Loaded() const { return loaded_; }
    // The settings mirror table for outside programs; written is the name it was written to.
    void WriteMirrorTable(const QString& fileName, QString& written);

    // TSetGlobal
    QString ArchDir;
    QString SharedDir;
    QString AplFont;

  private:
    void refreshSharedFolder();
    bool loaded_ = false;
};

// The one container of the program, made before the program body runs; null once start-up freed it.
TSettings* Settings();
void CreateSettings();
void DestroySettings();
