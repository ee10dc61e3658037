// A string list that owns the objects of its items (the currency-rate cache keeps its rates in one):
// deleting an item, clearing or destroying the list frees the objects.
#pragma once

#include "platform/rtl/StringList.h"

class TDescList : public rtl::OwningStringList {
  public:
    // Frees every object, first to last, then clears the strings.
    void clear() override;
    void Clear() { clear(); }
    void Delete(int index) { removeAt(index); }
    // Frees the object of every item that has one, first to last; the strings stay, without objects.
    void DestroyObjects();
};
