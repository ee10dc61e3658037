// The TIR carnet documents: kind 56, the journal of transit goods under TIR carnets, and kind 49, the
// confirmation of arrivals under a carnet. Both are registers of the PRIL6 family with the carnet's file
// names and dates, its holder, two further receivers and the amounts of box 12; kind 49 repeats the
// carnet's green sheet number in every goods item.
#pragma once

#include "model/transit/Pril6Internal.h"

class TTirAddition : public TPril6Addition {
  public:
    explicit TTirAddition(TArcDocument* document, const QString& className = QStringLiteral("TTirAddition"));

    TGraphMain* FindValue(const QString& key, int kind) override;
    void SaveItem(const TWorkAreaSet& areas) override;
    void LoadItem(const TWorkAreaSet& areas, int16_t descArea, int mode) override;
    // Then the delivery document, the white sheet and the registration number are empty.
    void ClearItem() override;
    void SetItemNumber(const TConvertRequest& request, int position) override;

    TValue* DocDost;
    TValue* WListNo;
    TValue* tzG442REGNU;
};

class TTir6Addition : public TPril6Addition {
  public:
    explicit TTir6Addition(TArcDocument* document, const QString& className = QStringLiteral("TTir6Addition"));

    TGraphMain* FindValue(const QString& key, int kind) override;
    void SaveItem(const TWorkAreaSet& areas) override;
    void LoadItem(const TWorkAreaSet& areas, int16_t descArea, int mode) override;
    // Then the green sheet number is the carnet's, as an integer.
    void ClearItem() override;
    void SetItemNumber(const TConvertRequest& request, int position) override;

    TValue* GListNo;

  private:
    void takeGreenSheet();
};

// The amount read from the front of a text up to the first character that belongs to no number; 0 when
// the text does not begin with a number.
double LeadingAmount(const QString& text);

class TTirInternal : public TPril6Internal {
  public:
    // Kind 56 or 49.
    explicit TTirInternal(uint8_t kind = 56, const QString& className = QStringLiteral("TTirInternal"));

    // The box 12 rule for a changed entry or amount while idle or loading; then the registers' rules.
    void ChildChanged(TGraphParent* changed) override;
    // Then the box 12 rule as for a change of its first entry.
    void LoadHeader(const TWorkAreaSet& areas, int16_t descArea, int mode) override;
    TArcAddition* CreateItem() override;
    TGraphMain* FindHeaderValue(const QString& key, int keyKind) override;
    void SaveHeader(const TWorkAreaSet& areas) override;
    // A stored 1 to 4 as it stands; else the direction's first letter in "ЭИТП", 2 outside it.
    int TypeCodeOf(int16_t area) override;
    void ConvertFromKind0(const TConvertRequest& request) override;

    // Entries 1 to 3 and their amounts 4 to 6 editable by what is filled; line 0 the sum of the editable
    // amounts. Only lines whose state changes are rebound.
    void Gr12Changed(int line);

    TStrLines* FileNames;
    TStrLines* Dates;
    TValue* HolderIDN;
    TFirmLabel* Recver2;
    TFirmLabel* Recver3;
    TStrLines* Gr12;

  protected:
    std::vector<TGraphParent*> carnetValues() const;
};

class TTir6Internal : public TTirInternal {
  public:
    explicit TTir6Internal(const QString& className = QStringLiteral("TTir6Internal"));

    // A green sheet number other than 0 typed while idle goes into every goods item.
    void ChildChanged(TGraphParent* changed) override;
    TArcAddition* CreateItem() override;
    // By the direction alone, read from the record of the work area asked (the loaded one for 0).
    int TypeCodeOf(int16_t area) override;
};
