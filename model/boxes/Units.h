// The unit-of-measure box: an amount, the unit's code and its name. A changed code completes the name
// from the units table ED_IZM2.DBF and takes the unit's base unit and the number of base units in one
// unit, by which the goods item converts quantities; a load works both out for the loaded code as well,
// so that a goods item read back from the archive converts as it did when it was entered.
#pragma once

#include "model/tree/GraphParent.h"
#include "model/tree/SpravValue.h"

#include <QString>
#include <QStringList>

#include <cstdint>

class TEdIzm : public TGraphParent {
  public:
    // Field names: amount, code and, when given, name; without a third the name is shown only, bound to
    // "_" + the code's field. The name is the full NAME with useFullName, else the short name.
    TEdIzm(const QString& name, TGraphParent* parent, const QStringList& fieldNames, bool useFullName);

    // Amount, code, name and the base unit; the factor follows the code.
    void Assign(TGraphParent* source) override;
    // The unit rule on a change of the code.
    void ChildChanged(TGraphParent* changed) override;
    // Amount and code, then the name with its current text as the default; then the base unit and the
    // factor of the loaded code.
    void LoadFromArchive(int16_t workArea, int16_t descWorkArea, int mode) override;
    // Every value but a name that is shown only: that one has no field in the archive to go to.
    void SaveToArchive(int16_t workArea) override;
    // The three values and the base unit; the factor stays.
    void Clear() override;

    void SetState(uint8_t state);
    void SetHighlight(uint8_t kind);
    void SetEditable(bool on);
    bool AnyEditable() const;

    TSpravPart* Amount() const { return amount_; }
    TSpravPart* Code() const { return code_; }
    TSpravPart* NameValue() const { return name_; }

    bool NameNotStored;
    bool UseFullName;
    // Base units in one unit: 0 until the code is first worked out, then 1 unless the table says more.
    double UnitFactor = 0;
    QString BaseUnitCode;  // at most 3 characters

  private:
    // Looks the code up; with fillName the name takes the table's text. Whether the code was found.
    bool applyUnit(bool fillName);

    TSpravPart* amount_;
    TSpravPart* code_;
    TSpravPart* name_;
};
