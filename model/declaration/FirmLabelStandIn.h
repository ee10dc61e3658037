// The organisation block as the goods source needs it: the legal person's name and taxpayer number on
// the field names at positions 2 and 11 of the block's 22, loaded, saved, cleared, copied and searched
// like the whole block. The full block takes its place later under the same name.
#pragma once

#include "model/tree/GraphParent.h"

#include <QString>
#include <QStringList>

#include <cstdint>

class TValue;

class TFirmLabel : public TGraphParent {
  public:
    // fieldNames: the block's 22 positions; only 2 (name) and 11 (taxpayer number) are used here.
    TFirmLabel(const QString& name, TGraphParent* parent, const QStringList& fieldNames, uint8_t role);

    // From a block of the same class: cleared, then each text set through the text setter.
    void Assign(TGraphParent* source) override;
    // A change that arrives while the block is busy is ignored.
    void ChildChanged(TGraphParent* changed) override;
    void LoadFromArchive(int16_t workArea, int16_t descWorkArea, int mode) override;
    void SaveToArchive(int16_t workArea) override;
    void Clear() override;

    // After those of every node: a value of the block; nullptr when none matches.
    virtual TGraphMain* FindItem(const QString& key, int kind);
    virtual bool IsEmpty() const;

    TValue* NameValue() const { return name_; }
    TValue* Inn() const { return inn_; }

    bool Busy = false;
    bool StatesApplied = false;
    uint8_t Role = 0;

  private:
    TValue* name_;
    TValue* inn_;
};
