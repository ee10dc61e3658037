// The warehouse part: the place where goods are kept (a customs warehouse or temporary-storage place) with
// its licence or certificate, type, name, address and the act that set it up. The cargo declaration holds
// it in boxes 30 and 49, the register documents in their header and every goods item. The part can store
// the warehouse into the shared book SKL_LCN.DBF through the warehouse card.
#pragma once

#include "model/tree/GraphParent.h"
#include "model/tree/SpravValue.h"

#include <QString>
#include <QStringList>

#include <cstdint>

class TGtdNum;
class TSouz;
class TValue;

// What the warehouse card shows, by its controls: the part's values, or the book's where the part has
// none; and what it gives back when closed with OK.
struct TScladCardFields {
    QString Inn;      // the registered organisation's INN
    QString Lcn;      // ediSK_LCN
    QString Date;     // ediSK_Date
    QString Name;     // ediSK_Name
    QString Adr;      // ediSK_Adr
    QString Type;     // ediSK_TYPE: the item of this text
    bool TipNum2 = false;  // rbnTipNum2 on, else rbnTipNum1
    QString DocNo;    // ediSK_DOCNO
    QString DocDate;  // ediSK_DOCDATE
};

// The warehouse card over SKL_LCN.DBF, which the window layer installs: shown modally on the book's
// record being written (appended or edited), it writes the record itself on OK and answers true.
class TScladCard {
  public:
    virtual ~TScladCard() = default;
    virtual bool Execute(TScladCardFields& fields, TSouz& book) = 0;
};
// Installs the card (not owned); nullptr removes it.
void SetScladCard(TScladCard* card);
// The one installed; nullptr when none.
TScladCard* InstalledScladCard();

// The kind switch of the warehouse's document, which the part sets without telling anybody when cleared.
class TScladKindSwitch : public TSwitchValue {
  public:
    using TSwitchValue::TSwitchValue;
    void SetTextDirect(const QString& text) { PutText(text); }
};

inline constexpr const char* ScladBookFileName = "SKL_LCN.DBF";

class TSclad : public TGraphParent {
  public:
    // Field names by position: 0 licence number (its "_T" the document kind), 1 its date, 2 type, 4 the
    // declaration number of temporary storage, 5 name (its "_A" the address when 6 is empty), 6 the base
    // of the address, act number and act date ("A", "B", "C"). The mode is the kind switch's mode.
    TSclad(const QString& name, TGraphParent* parent, uint8_t mode, const QStringList& fieldNames);

    void Assign(TGraphParent* source) override;
    // Emptying the licence while it has no date clears the document kind.
    void ChildChanged(TGraphParent* changed) override;
    // Mode 0 asks first, 1 adds silently, any other adds without that question; whether the card was
    // shown. The book is left as it was on every other road.
    bool StoreInReference(int mode) override;
    void LoadFromArchive(int16_t workArea, int16_t descWorkArea, int mode) override;
    void SaveToArchive(int16_t workArea) override;
    TGraphMain* FindValue(const QString& key, int kind) override;
    // Every value empty, the document kind "1" (licence).
    void Clear() override;

    uint8_t Mode;
    TValue* LicNum;
    TValue* LicDate;
    TValue* TipData;
    TScladKindSwitch* TipNum;
    TGtdNum* VremParGtdNo;
    TValue* Name;
    TValue* Addr;
    TValue* DocNo;
    TValue* DocDate;

  private:
    void rebind();
};
