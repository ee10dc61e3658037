// The program's one settings object: the profile over the work folder's TALVIR.INI and the twenty setting
// groups, loaded once at start, saved whenever something changed them and once more at the end. It
// repairs outdated settings as it loads and saves (Normalize), rebuilds the mirror table for outside
// programs on every save during the run, and exchanges the settings with the settings windows' controls.
// Every part of the program reads settings as group and item: Settings()->SetGlobal->ArchDir->Value.
#pragma once

#include "core/settings/SetGroups.h"
#include "core/settings/SettingItems.h"

#include <QString>

#include <cstdint>

class TProfile;

class TSettings : public TSettingComponent {
    Q_OBJECT
  public:
    // Named "SavedSettings"; makes the profile and the groups in their child order, then the defaults.
    explicit TSettings(QObject* owner = nullptr);
    // A loaded object saves itself first; the program is ending then, so the mirror stays as it is.
    ~TSettings() override;

    void SetDefaults() override;
    // Reads the work folder's TALVIR.INI; saves at once when the load repaired something.
    void Load();
    void Save();
    // Brings outdated settings to their current form: the rounding of box B, versions outside their
    // ranges, the office-code length of the declaration-number mask.
    void Normalize();
    // True when every bound control shows the current value; with store the settings take them.
    bool ExchangeWithForm(QObject* form, bool store);
    // Writes the mirror to fileName (a new temporary file when empty); written is the file written, empty
    // when it failed (the user has been told).
    void WriteMirrorTable(const QString& fileName, QString& written);

    // The customs check program is switched on and found.
    bool IsCheckProgramAvailable() const;
    // Whether the communication settings are complete; unless silent, the communication settings window
    // is offered first when they are not.
    bool CheckCommSettings(bool silent);

    bool Loaded() const { return loaded_; }

    TProfile* Profile;
    // Field order; the child order differs in that SetConvert comes before Documents.
    TSetGlobal* SetGlobal;
    TSetGr47* SetGr47;
    TSetGrB* SetGrB;
    TSetAccess* SetAccess;
    TSetSpecial* SetSpecial;
    TSetConv* SetConv;
    TSetPrint* SetPrint;
    TSetAutoUpdate* SetAutoUpdate;
    TSetTalvrel* SetTalvrel;
    TSetRReport* SetRReport;
    TDocuments* Documents;
    TSetConvert* SetConvert;
    TSetTNVED* SetTNVED;
    TSetSarvent* SetSarvent;
    TMenuSetup* MenuSetup;
    TQZV* QZV;
    TPacket* Packet;
    TSetValute* SetValute;
    TSetBrocker* SetBrocker;
    TDocBackup* DocBackup;

  private:
    QString settingsFile() const;
    void refreshSharedFolder();
    void save(bool writeMirror);

    bool loaded_ = false;
};

// The program's settings object: made before any part reads a setting, freed (saving) after the main
// window is gone. Null before CreateSettings and after DestroySettings.
TSettings* Settings();
void CreateSettings();
void DestroySettings();

// Help files of the two declarations.
extern const QString GtdHelpFile;  // "FILLGTD.HLP"
extern const QString DtsHelpFile;  // "FILLDTS.HLP"

// The communication settings name a program, a station and its times, and the manager's files are there.
bool AreCommSettingsComplete();
// Shows the communication settings window; true when it was closed with OK.
bool ShowCommSettings();
// The first archive slot (0 to 216) whose external document code is code; 255 when none.
uint8_t FindArchiveSlotByCode(int code);
