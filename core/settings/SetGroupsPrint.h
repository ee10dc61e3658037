// Setting groups of printing, of the automatic update's time window, of the communication manager and its
// report fonts, and of the conversion window. Each keeps one section of the work folder's TALVIR.INI.
#pragma once

#include "core/settings/SettingItems.h"

#include <array>

// Section "GtdPrint".
class TSetPrint : public TSettingGroup {
    Q_OBJECT
  public:
    explicit TSetPrint(QObject* owner);

    void SetDefaults() override;
    // Brings an older file's keys up to date before the items are read.
    void LoadFromProfile(TProfile& profile) override;
    void WriteMirror(TMirrorTable& table) override;

    TBoolean* PrintNms47;
    TBoolean* PrintZeros;
    TBoolean* Print44SubZero;
    TBoolean* Pt44FldsFromBack;
    TBoolean* PrtOpisRazd;
    TBoolean* PrintSumma;
    TBoolean* PrintG;
    TBoolean* NewKTS;
    TBoolean* PrintKts31Nums;
    TBoolean* PrintGr7;
    TBoolean* ZeroAfter;
    TBoolean* PrintTotal;
    TBoolean* SortG44;
    TBoolean* Prnt40DUDate8;
    TBoolean* OpisPackMode;

    TString* DocCodePrintMode;
    TFixedString* Print44Delim;
    TString* SummToLic44;
    TString* StavIn31;
    TString* Copies;
    TString* No;
    TString* OpisCodeMode;
};

// Section "RVK": the time window of the automatic update.
class TSetAutoUpdate : public TSettingGroup {
    Q_OBJECT
  public:
    explicit TSetAutoUpdate(QObject* owner);

    void SetDefaults() override;
    // The update never starts on its own right after a start: the flag is off after every load.
    void LoadFromProfile(TProfile& profile) override;

    TBoolean* RVKAutoUpdate;
    TString* RVKHourFrom;
    TString* RVKMinFrom;
    TString* RVKHourTo;
    TString* RVKMinTo;
    TString* RVKAutoDo;
    TString* AutoValDir;
};

// Section "Talvrel": the communication manager, shown in the communication settings window.
class TSetTalvrel : public TSettingGroup {
    Q_OBJECT
  public:
    explicit TSetTalvrel(QObject* owner);

    void SetDefaults() override;
    void SaveToProfile(TProfile& profile) override;

    TString* TalvrelPath;
    TString* Station;
    TString* Interval;
    TString* TimeOut;
    TString* Deviz;
    TString* TalvrelVersion;
    TBoolean* Unkeyed;  // has no key: never loaded, saved or mirrored
};

// Section "Fonts": the check reports of the communication settings window.
class TSetRReport : public TSettingGroup {
    Q_OBJECT
  public:
    explicit TSetRReport(QObject* owner);

    void SetDefaults() override;

    TString* RepFormat;
    TString* ReportFont;
};

// Section "FormConvert": the conversion window reads and sets these itself, so the group stays out of the
// settings window's form walks.
class TSetConvert : public TSaveStatGroup {
    Q_OBJECT
  public:
    static constexpr int kDocFlags = 31;

    explicit TSetConvert(QObject* owner);

    void SetDefaults() override;
    void SaveToProfile(TProfile& profile) override;

    // Flag n (1 to 31), "SetConviDoc_n": the first mark of entry n - 1 of the window's document list.
    TBoolean* SetConviDoc(int n) const { return docFlags_.at(n - 1); }

    TString* SetConvDefPath;
    TString* SetConvTypeDocs;
    TBoolean* ShowECopy;

  private:
    std::array<TBoolean*, kDocFlags> docFlags_{};
};
