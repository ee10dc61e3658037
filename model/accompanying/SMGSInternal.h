// The international railway consignment note СМГС ("Накладная малой скорости", kind 175): the header
// boxes of the front side in archive table 1, the wagons, border stations, cargo, attached documents and
// seals in tables 6, 5, 2, 4 and 3, and the six sections 54 to 59 of the back side in table 7. The
// direction (import or export) decides the waybill's mode and which of boxes 1 and 5 is the resident
// party; box 3 and the station of box 25 fill each other, a road narrows the station pickers to its
// stations, and the totals of the back side are computed on the user's request.
#pragma once

#include "model/documents/ArcDocument.h"

#include <array>
#include <optional>
#include <vector>

class TBackRasdel;
class TDocums;
class TFirmLabel;
class TInfoLine;
class TMemValue;
class TPlombs;
class TSMGSGoods;
class TSpravValue;
class TSwitchValue;
class TTransStations;
class TValue;
class TWagons;

class TSMGSInternal : public TArcDocument {
  public:
    static constexpr int kFirstSection = 54;
    static constexpr int kLastSection = 59;

    TSMGSInternal();

    // The type code follows the direction in every state; then the base rule; then, while idle, the
    // station filters follow the roads of boxes 25 and 8 and box 3 and the station of box 25 fill each
    // other's blank parts.
    void ChildChanged(TGraphParent* changed) override;
    // The header values, the tables and the sections, then the date, time and status.
    void LoadHeader(const TWorkAreaSet& areas, int16_t descArea, int mode) override;
    // The receiver on import, the sender on export.
    TGraphParent* OwnFirm() override;
    TValue* DocNumberValue() override;
    // The mode comes from the direction held before the header is read (2 for a waybill never given one);
    // FSLKT then takes the type code of the direction read.
    int LoadDocument(TArchivModule* module, int16_t descArea, bool prepareCopy) override;
    // The base writes the header record; the tables and sections are left to SaveHeader, so that each is
    // written, and each busy record asked about, once.
    int SaveDocument(const TWorkAreaSet& areas, int archNumber) override;
    // The base values, the header values in order, then the current section.
    TGraphMain* FindHeaderValue(const QString& key, int keyKind) override;
    // As the header search: a box of the back side stands for the section shown, never for another.
    TGraphMain* FindValue(const QString& key, int kind) override;
    // Nothing without a header work area. The header values, every table and section, then the date,
    // time, status and kind. A busy record given up on leaves that table or section unwritten, the
    // others written, and raises ELockFailed: the save then counts as incomplete.
    void SaveHeader(const TWorkAreaSet& areas) override;
    // 1 on import, 2 on export, whatever the work area.
    int TypeCodeOf(int16_t area) override;
    bool IsImport() override { return IsImportWaybill(); }
    bool IsExport() override { return IsExportWaybill(); }
    bool IsTransit() override { return false; }

    bool IsImportWaybill() const;
    bool IsExportWaybill() const { return !IsImportWaybill(); }
    // The action of boxes 86 to 89: the value's total over the six sections (and its words), shown on the
    // window; the document is marked modified.
    void CalcTotal(TValue* value);

    // The section the window shows (54 after creation); a number outside 54 to 59 changes nothing.
    int CurrentSection() const { return currentSection_; }
    bool SetCurrentSection(int number);
    // Section 54 to 59; nullptr for another number.
    TBackRasdel* Section(int number) const;

    TValue* tzFNOMP() const { return KeyValue(); }
    TValue* Doc_N;
    TSwitchValue* Import;
    TValue* Nd;
    TInfoLine* Contract;
    TFirmLabel* SendFirm;
    TFirmLabel* Receiver;
    TSpravValue* Gr25_Road;
    TSpravValue* Gr25_Station;
    TSpravValue* Gr03;
    TMemValue* Gr04;
    TMemValue* Gr06;
    TSpravValue* Gr08_Road;
    TSpravValue* Gr08_Station;
    TWagons* Wagons;
    TTransStations* TransStations;
    TSMGSGoods* Goods;
    TValue* Gr14;
    TValue* Gr15;
    TValue* Gr16;
    TValue* Gr17_1;
    TValue* Gr17_2;
    TValue* Gr18;
    TValue* Gr19;
    TMemValue* Gr20;
    TSwitchValue* Gr21;
    TSwitchValue* Gr22;
    TValue* Gr23;
    TValue* Gr24;
    TDocums* GrDOCUMS;
    TValue* Gr45;
    TPlombs* GrPLOMBS;
    std::array<TValue*, 12> G33to44{};
    TValue* G48;
    TSpravValue* Gr53_1;
    TSpravValue* Gr53_2;
    TMemValue* Gr53;
    std::array<TValue*, 4> G70to73{};
    TValue* G86;
    TValue* Gr87_1;
    TValue* Gr87_2;
    TValue* Gr88;
    TValue* Gr89_1;
    TValue* Gr89_2;
    TValue* Gr90_1;
    TValue* Gr90_2;
    TMemValue* Gr91;
    TValue* G92_1;
    TValue* G92_2;

  private:
    template <typename T>
    T* header(T* node) {
        header_.push_back(node);
        return node;
    }
    // The sum over the sections of one of their totals 82 to 85.
    double sectionsTotal(int box) const;
    void show(TValue* value);

    std::vector<TGraphParent*> header_;
    std::array<TBackRasdel*, 6> sections_{};
    int currentSection_ = kFirstSection;
    // The work areas of every table while a save runs; the base is given table 1 only.
    std::optional<TWorkAreaSet> bodyAreas_;
};

// Registers the waybill with the document factory.
void RegisterRailwayWaybillModel();
