// Box B of the cargo declaration: the payments table with its total, the total's currency and the
// kind of payment. The rows live in the kind's table 5, the rest in the main record; a box B kept in
// the old fixed-line form loads as rows and must be counted again.
#pragma once

#include "model/boxes/RefBoxFamily.h"
#include "model/tree/DocumentRoot.h"

class TGrBTable;
class TValute;

class TGraphB : public TRefBox {
  public:
    TGraphB(const QString& name, TGraphParent* parent);

    // Copies only the rows; the total, its currency and the kind stay as they are.
    void Assign(TGraphParent* source) override;

    // The rows through the fifth work area (the old lines of the first when there are none), the values
    // through the first.
    void LoadValues(const TWorkAreaSet& areas, int16_t descWorkArea, int mode);
    void SaveValues(const TWorkAreaSet& areas);
    // A pass over the document's boxes loads and saves the box through its document's work areas, so
    // the rows go to table 5 rather than into the main record's table.
    void LoadFromArchive(int16_t workArea, int16_t descWorkArea, int mode) override;
    void SaveToArchive(int16_t workArea) override;
    // One blank row and the three values cleared.
    void ClearValues() override;
    void SetHighlight(uint8_t kind);
    uint8_t GetHighlight() const { return highlight_; }

    TGrBTable* FTable() const { return table_; }
    TSpravPart* Total() const { return total_; }
    TValute* TotalVal() const { return totalVal_; }
    TSpravPart* TypePlat() const { return typePlat_; }

  private:
    uint8_t highlight_ = 0;
    TGrBTable* table_;
    TSpravPart* total_;
    TValute* totalVal_;
    TSpravPart* typePlat_;
};
