// Setting groups of the declaration and its electronic copy: the general options (folders, fonts, versions
// of the customs programs the electronic copy targets, auto-save) and the options for filling, calculating
// and converting the cargo declaration. Each group keeps one section of the work folder's TALVIR.INI; the
// items are named by their keys, so the rest of the program reads them as group and key.
#pragma once

#include "core/settings/SettingItems.h"

// Section "GtdGlobals".
class TSetGlobal : public TSettingGroup {
    Q_OBJECT
  public:
    explicit TSetGlobal(QObject* owner);

    void SetDefaults() override;
    void LoadFromProfile(TProfile& profile) override;
    void SaveToProfile(TProfile& profile) override;
    void WriteMirror(TMirrorTable& table) override;
    // Takes the folders at once: a new common-files folder reopens the reference tables kept there.
    bool FromForm(QObject* form, bool store) override;

    TBoolean* FullBanks;
    TBoolean* MosCustom;
    TBoolean* UseUK;
    TBoolean* UseNetWork;
    TBoolean* UseOtherReg;
    TBoolean* UseKGTD;
    TBoolean* UseICQ;
    TBoolean* ErrSet;
    TBoolean* AutoSave;
    TBoolean* SaveInDict;
    TBoolean* ErrDocSync;
    TBoolean* VisualEffects;

    TString* StartInfo;
    TString* KGTDPath;
    TDblString* Mrot;
    TVerString* VerDostT;
    TVerString* VerDizOv;
    TString* VerVyvoz;
    TString* UserPlace;
    TString* AutoSaveTime;
    THistoryString* ArchDir;
    THistoryString* SharedDir;
    TString* AplFont;
    TString* FixedFont;
    TString* BackPicture;

  private:
    void checkVerDizOv();
};

// Whether the question about the 2002 format of the electronic copy was asked in this run; it is asked
// once at most. Cleared only by tests that start a new "run".
extern bool VerDizOvFormatAsked;

// Section "GtdGraph47": box 47 payments.
class TSetGr47 : public TSettingGroup {
    Q_OBJECT
  public:
    explicit TSetGr47(QObject* owner);

    void SetDefaults() override;
    void LoadFromProfile(TProfile& profile) override;
    void WriteMirror(TMirrorTable& table) override;

    TBoolean* InclUN;
    TBoolean* FillNDS;
    TBoolean* FillTaxUNExp;
    TBoolean* Time31;
    TBoolean* UN47on52;
    TBoolean* UN47on74;
    TBoolean* KlirVal;
    TBoolean* AllwaysReload;
    TBoolean* EnableFillGrayF5;

    TString* StavType;
};

// Section "GtdGraphB": box B payments.
class TSetGrB : public TSettingGroup {
    Q_OBJECT
  public:
    explicit TSetGrB(QObject* owner);

    void SetDefaults() override;
    void WriteMirror(TMirrorTable& table) override;
    // The letters of box B's code cells by UNinB: 1 two Cyrillic "О", 2 two Latin "O", 3 two zeros,
    // anything else none.
    QString GetCodeLetters() const;

    TBoolean* SubGarant;
    TBoolean* RoundMicro;
    TBoolean* BStoreRubKurs;

    TString* RoundBrub;
    TString* UNinB;
};

// Section "GtdAccess": which boxes are open for entry.
class TSetAccess : public TSettingGroup {
    Q_OBJECT
  public:
    explicit TSetAccess(QObject* owner);

    void SetDefaults() override;
    void LoadFromProfile(TProfile& profile) override;
    void SaveToProfile(TProfile& profile) override;
    void WriteMirror(TMirrorTable& table) override;

    TBoolean* OpenND;
    TBoolean* OpenC;
    TBoolean* Open43;
    TBoolean* CompactG44;
    TBoolean* Compact50;

    TString* Fill6;
    // The password of the users table. A secret: read when the file has it and written only once it
    // differs from the default, never shown in a window or in the mirror.
    TString* AdminPassword;
};

// Section "GtdSpecial": how boxes are filled.
class TSetSpecial : public TSettingGroup {
    Q_OBJECT
  public:
    explicit TSetSpecial(QObject* owner);

    void SetDefaults() override;
    void WriteMirror(TMirrorTable& table) override;
    // A changed memo limit forgets the remembered answer to its question.
    bool FromForm(QObject* form, bool store) override;

    TBoolean* Fill3;
    TBoolean* CopyNTransTo53;
    TBoolean* FirstListInG3;
    TBoolean* AmountKurs;
    TBoolean* FillSmGraph;
    TBoolean* AutoFill;
    TBoolean* GTDMemoLimit;
    TBoolean* FullCopyAvto;

    TString* FirstListDts;
    TString* AskAutoFill;
    TString* Fill16as;
    TString* GTDMemoLAnswer;
};

// Section "GtdConvert": the electronic copy and its conversion.
class TSetConv : public TSettingGroup {
    Q_OBJECT
  public:
    explicit TSetConv(QObject* owner);

    void SetDefaults() override;
    void WriteMirror(TMirrorTable& table) override;

    TBoolean* ConvSmGraph;
    TBoolean* ConvBarter;
    TBoolean* ConvTel;
    TBoolean* HDFirmLikeBelg;
    TBoolean* Recast32_Exe;

    TString* CreaPass;
    TString* To54;
    TString* NDMask;  // the declaration-number mask; the container keeps its office code in step
};
