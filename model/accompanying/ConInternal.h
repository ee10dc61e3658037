// The sea bill of lading ("Коносамент", kind 203): the voyage, the shipper and the consignee with their
// ports and countries, the vessel and its owner, the totals of the goods with their words, and the goods
// items, all twice where the bill is written in Russian and in the foreign language: a value whose field
// name ends in "_" holds the Russian text, the value of the same name without it the foreign one. The
// header is one record of A_CON, each goods item one record of A_CONT keyed by the archive number and
// the item number NUMTOV. The bill is an export (mode 1) or an import (mode 2).
#pragma once

#include "model/documents/ArcAddition.h"
#include "model/documents/ArcDocument.h"

#include <vector>

class TCountry;
class TEdIzm;
class TFirmLabel;
class TMemValue;
class TValue;

// One goods item: a value per goods column of the two grids, named as the column.
class TConAddition : public TArcAddition {
  public:
    explicit TConAddition(TArcDocument* document);

    void SaveItem(const TWorkAreaSet& areas) override;
    void LoadItem(const TWorkAreaSet& areas, int16_t descArea, int mode) override;

    // The columns of both grids in the order the item holds them, the number first.
    static const QStringList& ColumnNames();
    TValue* Value(const QString& column) const;

  private:
    std::vector<TValue*> values_;
};

class TConInternal : public TArcDocument {
  public:
    TConInternal();

    TArcAddition* CreateItem() override;
    // The header's values, then every box of the bill.
    TGraphMain* FindHeaderValue(const QString& key, int keyKind) override;
    TValue* DocNumberValue() override;
    // The boxes of the record, then the date, time and status.
    void LoadHeader(const TWorkAreaSet& areas, int16_t descArea, int mode) override;
    // The header, then one item for every goods record of the bill, numbered from 1 without a gap.
    int LoadDocument(TArchivModule* module, int16_t descArea, bool prepareCopy) override;
    // A number past the last item appends an empty one.
    void SetCurrentItem(int index) override;
    // The item goes (a sole item is emptied instead), the others are numbered again and the bill is
    // modified. The item is freed whatever the flag says: the save removes the records left over.
    void DeleteItem(int position, bool free) override;
    // Moves the item at from (1-based) to the place to, the others numbered again.
    void MoveItem(int from, int to);
    // 1 for a record without a stored mode.
    int TypeCodeOf(int16_t area) override;
    bool IsImport() override;
    bool IsExport() override;
    bool IsTransit() override { return false; }

    TValue* PassNum;
    TFirmLabel* Sender;
    TValue* SenPort;
    TCountry* SenPortCountry;
    TFirmLabel* Receiver;
    TValue* RecPort;
    TCountry* RecPortCountry;
    TValue* DateDoc;
    TValue* ShipName;
    TValue* ShipOwnerName;
    TValue* ShipOwnerAddress;
    TMemValue* Note;
    TValue* TotalPieces;
    TValue* WordsPieces;
    TValue* TotalNetto;
    TValue* WordsNetto;
    TValue* TotalGross;
    TValue* WordsGross;
    // The unit of the amount with the amount's total: T_AMOUNT, EDIZM_C, EDIZM_N.
    TEdIzm* EdIzm;
    TValue* WordsAmount;
    TValue* SenderCaptain;
    TValue* ReceiverCaptain;
    TValue* Inspector;
    // The foreign page's own boxes.
    TValue* NotifyAddress;
    TValue* Flag;
    TValue* Reference;
    TValue* Invoice;
    TValue* DateOut;
    TValue* Place;
    // The places of the two goods grids among the boxes (their order of filling); they hold no text.
    TValue* RussianGoods;
    TValue* ForeignGoods;

  private:
    template <typename T>
    T* box(T* node) {
        boxes_.push_back(node);
        return node;
    }
    TValue* text(const QString& field);
    void renumber();

    std::vector<TGraphParent*> boxes_;
};

// Registers the bill of lading with the document factory.
void RegisterBillOfLadingModel();
