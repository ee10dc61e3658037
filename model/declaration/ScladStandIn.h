// The warehouse box of the cargo declaration (boxes 30 and 49), as far as the declaration needs it: a
// box of plain values on its fields that loads, saves, clears and finds them. The warehouse book, its
// picker and the box's own rules belong to the transit and accompanying documents and come with them.
#pragma once

#include "model/boxes/RefBoxFamily.h"

#include <QStringList>

#include <cstdint>

class TSclad : public TRefBox {
  public:
    // Mode 2 or 3; one value per field name, "Item1" and on (an empty name stores that value nowhere).
    TSclad(const QString& name, TGraphParent* parent, uint8_t mode, const QStringList& fieldNames);

    uint8_t Mode;
};
