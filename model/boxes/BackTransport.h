// Vehicles on the back sheet: the transport boxes 18 and 21 of the cargo declaration (number of vehicles,
// kind of transport, description, country, numbers) with their vehicle tables, which keep the kinds of
// transport of their rows in an inner table; and the vehicle list of box 31 of a goods item, whose rows
// fill the item's amounts and goods description.
#pragma once

#include "model/boxes/BackTable.h"
#include "model/boxes/Country.h"
#include "model/tree/GraphParent.h"

#include <QStringList>

class TSpravValue;
class TValue;

// A vehicle table that owns the table of the kinds of transport of its rows, "FVidTransTable".
class TBackTS : public TBackTable {
  public:
    TBackTS(const QString& name, const QString& addonTitle, int archiveIndex, TGraphParent* parent,
            const QStringList& storedFieldNames, const QString& boxNo, const QString& letter,
            const QString& innerBoxNo, const QString& innerLetter);

    // The rows, and the kinds of transport of a vehicle table.
    void Assign(TGraphParent* source) override;
    // Saves the rows, then the kinds of transport rebuilt from them.
    void SaveToArchive(int16_t workArea) override;

    // Loads the rows, then rebuilds the kinds of transport.
    void LoadValues(int16_t workArea, int16_t descWorkArea, int mode);
    // One row with VIDTRANS for every kind of transport of the rows, without repeats.
    void RebuildVidTrans();
    TBackTable* VidTransTable() const { return vidTrans_; }

  private:
    TBackTable* vidTrans_;
};

// The vehicles of box 31 of a goods item.
class TBack31Car : public TBackTable {
  public:
    using TBackTable::TBackTable;

    // Fills the item's additional unit (796: the number of rows), its volume (111: the rows' OBEM), its
    // power (the rows' PRIM) and a zero invoice value (the rows' PRICE) from the rows; unless the
    // description is kept, the goods description becomes the vehicle description composed from them.
    void ApplyCarList(bool keepDescription);
};

// Box 18 or 21: the vehicles at departure or at the border.
class TTransport : public TGraphParent, public TCountryChangeListener {
  public:
    static constexpr int bkDeparture = 0;  // box 18
    static constexpr int bkBorder = 1;     // box 21

    // Field names in the order Amount, Descript, CCode, Numbers, CodeVid.
    TTransport(const QString& name, TGraphParent* document, int boxKind, const QStringList& fieldNames);

    void Assign(TGraphParent* source) override;
    // Keeps the linked vehicle table in step with the box.
    void ChildChanged(TGraphParent* changed) override;
    // Every value editable, then bound.
    void BindControls(QObject* form) override;

    void LoadValues(int16_t workArea, int16_t descWorkArea, int mode);
    void SaveValues(int16_t workArea);
    TGraphMain* FindValue(const QString& key, int kind) override;
    void ClearValues();

    int BoxKind() const { return boxKind_; }
    // The back-side kind of the vehicles: 0 box 18, 1 box 21.
    int BackSideKind() const { return boxKind_ == bkBorder ? 1 : 0; }

    // Set by the cargo declaration model; none at creation.
    TBackTS* Table = nullptr;
    TValue* Amount;
    TSpravValue* CodeVid;
    TValue* Descript;
    TCountry* CCode;
    TValue* Numbers;

  private:
    void setAllEditable();
    // Splits the description at "," into the numbers of the rows that are not printed.
    void applyDescription();

    int boxKind_;
};
