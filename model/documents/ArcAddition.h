// Goods items: one line of goods of a document, one record of the kind's table 2 keyed by the archive
// number (six digits) and the item number (three digits). The item writes itself and its document's keys
// into that record under a record lock, loads itself back, clears itself and converts itself from an item
// of another kind. Item classes of the kinds derive from it and add their boxes.
#pragma once

#include "model/tree/DocumentRoot.h"
#include "model/tree/GraphParent.h"

#include <QStringList>

#include <cstdint>

class TArcDocument;
class TValue;
struct TConvertRequest;

class TArcAddition : public TGraphParent, public TAdditionNode {
  public:
    // The node is named by the class name and "[i]", under the document, on table 2.
    explicit TArcAddition(TArcDocument* document, const QString& className = QStringLiteral("TArcAddition"));
    ~TArcAddition() override;

    // The status takes the other item's status.
    void Assign(TGraphParent* source) override;

    // After the fourteen of every node:
    // The document's keys, the item number, the status, the document's date and time into table 2.
    virtual void SaveItem(const TWorkAreaSet& areas);
    // The item number and the status from table 2.
    virtual void LoadItem(const TWorkAreaSet& areas, int16_t descArea, int mode);
    // Status cleared, number by position, every child cleared.
    virtual void ClearItem();
    // The conversions from items of other kinds; each makes the position the document's current item.
    virtual void SetItemNumber(const TConvertRequest& request, int position);
    virtual void ConvertItemFromKind7(const TConvertRequest& request, int position);
    virtual void ConvertItemFromKind21(const TConvertRequest& request, int position);
    virtual void ConvertItemReserved(const TConvertRequest& request, int position);
    virtual void ConvertItemFromKind63(const TConvertRequest& request, int position);
    virtual void ConvertItemFromKind70(const TConvertRequest& request, int position);
    virtual void ConvertItemFromKind56(const TConvertRequest& request, int position);
    virtual void ConvertItemFromKind49(const TConvertRequest& request, int position);
    virtual void ConvertItemFromKind182(const TConvertRequest& request, int position);
    virtual void ItemNotify();
    // The archive table (1 to 7) whose rows belong to the item and go with it when it is removed; 0: none.
    virtual int ItemRowsTable() const { return 0; }

    uint8_t GetStatus() const;
    void SetStatus(uint8_t flags);
    // The owning document's kind and mode code; 0 outside a document.
    int GetDocKind() const;
    int DocModeCode() const;
    void SetDocState(uint8_t state);
    uint8_t GetDocState() const;

    // Writes the item into table 2: the record prepared (reused or appended) under a lock, then SaveItem.
    // Raises ELockFailed when the user gives up on a busy record.
    void SaveItemRecord(const TWorkAreaSet& areas, bool reuse, bool bySeek);
    // Finds and loads the item's record; without one every value takes its default. The item number
    // becomes the one given either way. True when the record was found.
    bool LoadFromRecord(const TWorkAreaSet& areas, int16_t descArea, int archNumber, int itemNumber,
                        int mode);
    // Raises EInvalidConversion for a source kind without a conversion.
    void ConvertItem(const TConvertRequest& request, int position);
    bool SeekItemRecord(int16_t area, const QString& archNumber, const QString& itemNumber);
    bool SeekOwnRecord(int16_t area);
    // Asks Retry or Cancel while another user holds the record; false on Cancel.
    bool LockRecord(uint32_t recNo);
    bool PrepareItemRecord(int16_t area, bool reuse, bool bySeek);
    // The text of the kind's goods-description field; empty when the item has none.
    QString GoodsDescription();

    TArcDocument* Document() const;
    int Number() const;
    void SetNumber(int number);
    TValue* NumberValue() const { return numberValue_; }
    TValue* StatusValue() const { return status_; }

    bool Untouched = true;
    QStringList Strings;

  protected:
    // The item-number value of the derived class, bound to the kind's goods-number field; owned here.
    void SetNumberValue(TValue* value) { numberValue_ = value; }
    // Makes the position the document's current item.
    void BecomeCurrent(int position);

  private:
    TValue* numberValue_ = nullptr;
    TValue* status_ = nullptr;
    int number_ = 0;
};

// The archive key of a goods item: six digits of the archive number, three of the item number.
QString ItemKey(int archNumber, int itemNumber);
