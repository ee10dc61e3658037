// Setting groups of the documents (with the brief declaration, value correction and inventory of documents),
// of the outside programs the program works with (the commodity classifier, the warehouse add-on library),
// of the menu and button style, packets, currencies, the customs broker and the document backup.
#pragma once

#include "core/settings/SettingItems.h"

#include <array>

// Section "BriefDecl": the brief declaration.
class TSetBrief : public TSettingGroup {
    Q_OBJECT
  public:
    explicit TSetBrief(QObject* owner);
    void SetDefaults() override;

    TString* BRFKind;
    TBoolean* BRFGraphs;
    TBoolean* BRFGr20;
    TBoolean* BRFGr33;
    TBoolean* BRFOneGood;
};

// Section "Kts": the value correction.
class TSetKts : public TSettingGroup {
    Q_OBJECT
  public:
    explicit TSetKts(QObject* owner);
    void SetDefaults() override;

    TBoolean* KTSDifVal;
};

// Section "Opis": heads and feet of the inventory of documents, shown in the inventory settings window.
class TSetOpis : public TSettingGroup {
    Q_OBJECT
  public:
    explicit TSetOpis(QObject* owner);
    void SetDefaults() override;
    void LoadFromProfile(TProfile& profile) override;

    std::array<TString*, 4> OPISHead{};   // [0] is OPISHead1
    std::array<TString*, 10> OPISFoot{};  // [0] is OPISFoot1
};

// The documents' own options. They are read and written after the three groups above, in the section
// the last of them leaves current, so they live in "Opis" and "Documents" is never written.
class TDocuments : public TSettingGroup {
    Q_OBJECT
  public:
    explicit TDocuments(QObject* owner);
    void SetDefaults() override;

    TSetBrief* SetBrief;
    TSetKts* SetKts;
    TSetOpis* SetOpis;
    TBoolean* FirmThrough;
    TBoolean* UseOrder;
    TString* DocOrder;
    TBoolean* UpperCase;
    TBoolean* ViewBlueHint;
};

// Section "GtdGlobals": the commodity classifier program.
class TSetTNVED : public TSettingGroup {
    Q_OBJECT
  public:
    explicit TSetTNVED(QObject* owner);
    void SetDefaults() override;
    void LoadFromProfile(TProfile& profile) override;
    void SaveToProfile(TProfile& profile) override;
    // Switched on and "NOMIKON32.EXE" is in its folder.
    bool IsAvailable() const;

    TBoolean* UseTNVED;
    TString* TnVedDir;
    TBoolean* TNVEDUser;
    TString* TNVEDUserDir;
    TBoolean* TNVEDPrikOnly;

  private:
    void dropPrikOnlyWhenUnused();
};

// Section "GtdGlobals": the warehouse add-on library.
class TSetSarvent : public TSettingGroup {
    Q_OBJECT
  public:
    explicit TSetSarvent(QObject* owner);
    void SetDefaults() override;
    // Switched on and "SARVENT.DLL" is in its folder.
    bool IsAvailable() const;

    TBoolean* UseSarvent;
    TString* SarventDir;
};

// Section "MenSetup": the menu layout, 1 the standard menu.
class TMenuSetup : public TSettingGroup {
    Q_OBJECT
  public:
    explicit TMenuSetup(QObject* owner);
    void SetDefaults() override;

    TString* MenuSetup;
};

// Section "QZVP": the alternative button style.
class TQZV : public TSettingGroup {
    Q_OBJECT
  public:
    explicit TQZV(QObject* owner);
    void SetDefaults() override;

    TBoolean* QZV;
};

// Section "Packets".
class TPacket : public TSettingGroup {
    Q_OBJECT
  public:
    explicit TPacket(QObject* owner);
    void SetDefaults() override;

    TBoolean* PacketCheck;
    TListIIString* PacketList;
};

// Section "Valute": currencies. RubCodeKind is 0 to 4: the ruble code 810 everywhere, 643 everywhere, 643
// except in box B, 643 only in boxes 22 and 44, the rule of a customs letter.
class TSetValute : public TSettingGroup {
    Q_OBJECT
  public:
    explicit TSetValute(QObject* owner);
    void SetDefaults() override;
    // A file from before RubCodeKind derives it from the two flags it replaced.
    void LoadFromProfile(TProfile& profile) override;
    void WriteMirror(TMirrorTable& table) override;
    // Only RubCodeKind and PK1021 meet the window; a changed setting recodes the user currency table.
    void ToForm(QObject* form) override;
    bool FromForm(QObject* form, bool store) override;

    TBoolean* AllValutes;
    TString* RubCodeKind;
    TBoolean* PK1021;
    TBoolean* NewCdInDT;
};

// Section "Brocker": the customs broker's licence.
class TSetBrocker : public TSettingGroup {
    Q_OBJECT
  public:
    explicit TSetBrocker(QObject* owner);
    void SetDefaults() override;

    TBoolean* BROCKER_USE;
    TString* BROCKER_NLic;
    TString* BROCKER_DLic;
};

// Section "DocBackup" of TALVIR.INI in the program folder, so that every work folder of one installation
// shares the backup settings.
class TDocBackup : public TSettingGroup {
    Q_OBJECT
  public:
    explicit TDocBackup(QObject* owner);
    void SetDefaults() override;
    void LoadFromProfile(TProfile& profile) override;
    void SaveToProfile(TProfile& profile) override;

    TBoolean* BackArchUse;
    TBoolean* BackAutoBack;
    TString* BackDirNameKind;
};
