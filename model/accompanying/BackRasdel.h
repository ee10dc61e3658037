// One section of the back of the railway waybill СМГС (sections 54 to 59): the carriage charge of one
// stretch with its positions, classes, rates and masses, the roads and stations at its ends, the charges
// 74 to 77 in three columns each with their totals, five additional charges and the section's totals 82
// to 85. A section is one record of archive table 7, keyed by the waybill's archive number and the
// section number; an emptied section marks its record deleted, a section never filled has none.
#pragma once

#include "model/tree/GraphParent.h"

#include <array>
#include <cstdint>
#include <vector>

class TSpravValue;
class TValue;

class TBackRasdel : public TGraphParent {
  public:
    // Section states.
    static constexpr uint8_t rsIdle = 0;
    static constexpr uint8_t rsBusy = 1;  // loading or computing
    static constexpr uint8_t rsBinding = 2;
    static constexpr uint8_t rsBuilding = 4;

    // The node "BackSections[n]" on archive table 7.
    TBackRasdel(uint8_t number, TGraphParent* parent);

    // Every value and picker of another section.
    void Assign(TGraphParent* source) override;
    // Only while the section is the one shown: the six sections share one set of controls.
    void BindControls(QObject* form) override;
    // The section's record of the waybill sought in the table's current index; without one the section is
    // empty, without a table or an archive number it is not read. The values the section does not use
    // are disabled.
    void LoadFromArchive(int16_t workArea, int16_t descWorkArea, int mode) override;
    // Rewrites, recalls, appends or marks deleted the section's record; nothing without an archive
    // number. A busy record the user gives up on leaves the section unwritten (SaveComplete false).
    void SaveToArchive(int16_t workArea) override;
    // The first value, in creation order, that matches.
    TGraphMain* FindValue(const QString& key, int kind) override;

    // Every value blank or zero and every picker empty.
    bool IsEmpty() const;
    // The station filter of box 64 or 65 from its road (the change handler of the road's code).
    void RoadChanged(int box);
    // The action of boxes 74 to 78 and 82 to 85: the value's sum, then the total it goes into.
    void CalcTotal(TValue* value);

    uint8_t Number() const { return number_; }
    bool SaveComplete() const { return saveComplete_; }
    // The section's key in table 7: the archive number in six digits and the section in two.
    QString Key(int archNumber) const;
    // The values the section disables, by its number.
    std::vector<TValue*> UnusedValues() const;

    uint8_t State = rsIdle;
    // The section's number as its record keeps it (PART); no value of the section's own.
    TValue* Part;
    // The section the waybill's window shows.
    bool Shown = false;

    TValue* StFrom;
    TValue* StTo;
    std::array<std::array<TValue*, 3>, 4> Gr60to63{};  // boxes 60 to 63, columns 1 to 3
    TSpravValue* Gr64_1;
    TSpravValue* Gr64_2;
    TSpravValue* Gr65_1;
    TSpravValue* Gr65_2;
    TValue* Gr66;
    TValue* Gr67;
    std::array<TValue*, 4> Gr74to77{};                        // the charges 74 to 77
    std::array<std::array<TValue*, 3>, 4> Gr74to77Columns{};  // their three columns
    TValue* Gr78;
    std::array<TValue*, 3> Gr79to81{};
    std::array<TValue*, 4> Gr82to85{};
    std::array<TValue*, 5> SBCodes{};
    std::array<TValue*, 5> SBSumms{};

  private:
    TValue* value(const QString& name, const QString& field);
    TSpravValue* picker(const QString& name, const QString& field);
    void disableUnused();
    // The value computed again: its sum and the total that follows it; each shown on the window.
    void compute(TValue* value);
    void show(TValue* value);

    uint8_t number_;
    bool saveComplete_ = true;
    std::vector<TGraphParent*> values_;
};
