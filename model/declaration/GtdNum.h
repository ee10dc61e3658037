// The registration number of an earlier declaration as one box: the customs office that registered it
// (with the office's name and address looked up from its code, not stored) and the two further parts of
// the number. Boxes that refer to an earlier declaration embed it.
#pragma once

#include "model/boxes/Custom.h"

class TGtdNum : public TCustom {
  public:
    // The node is named nodeName + "[1]"; the office code is stored in base + "1", the two parts, named
    // nodeName + "[2]" and "[3]", in base + "2" and base + "3".
    TGtdNum(const QString& nodeName, TGraphParent* parent, const QString& base);

    // The office values of any customs-office box; the two parts only from another number.
    void Assign(TGraphParent* source) override;
    // The office first, then the two parts.
    void LoadValues(int16_t workArea, int16_t descWorkArea, int mode) override;

    // The office's code and name and the two parts take the state.
    void SetState(uint8_t state);

    TSpravPart* Part2() const { return part2_; }
    TSpravPart* Part3() const { return part3_; }

  private:
    TSpravPart* part2_;
    TSpravPart* part3_;
};
