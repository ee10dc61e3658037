// Document roots: every document kind is a tree rooted in one document object. TArcDocSetOrOne is the
// common base of one document and of a set of documents edited together; TArcDocument is one archived
// document with its header values, its goods items (records of table 2) and the work areas of its seven
// archive tables; TArcDocSet holds several documents of one kind in one editor window. The kinds derive
// from TArcDocument and override its virtual operations.
#pragma once

#include "core/base/ArchStatus.h"
#include "model/documents/ArchivModule.h"
#include "model/tree/DocumentRoot.h"
#include "model/tree/GraphParent.h"
#include "platform/rtl/DateTime.h"

#include <QList>
#include <QStringList>
#include <QVariant>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class TFirmLabel;
class TArcAddition;
class TArcDocument;
class TGraphMain;
class TGraphTable;
class TSouz;
class TValue;
class QWidget;

// What a document sets of the editor window it is bound to: the goods item the window works on and its
// goods combo box. The window implements it beside its widget base.
class TDocItemHolder {
  public:
    virtual ~TDocItemHolder() = default;
    virtual TGraphParent* CurrentGoodsItem() const = 0;
    virtual void SetCurrentGoodsItem(TGraphParent* item) = 0;
    // "  - N -" for each goods item, then "Новый".
    virtual void FillGoodsCombo() = 0;
};

// A check-error report bound to a document: it leads to the document's boxes and corrects them. The
// document refers to at most one; going, it releases the report with BindDocument(nullptr).
class TCheckReportBinding {
  public:
    virtual ~TCheckReportBinding() = default;
    virtual void BindDocument(TArcDocument* document) = 0;
};

// A conversion: the source document, the goods items to take (their count; all when none) and four
// values the conversion operations take as they are.
struct TConvertRequest {
    TArcDocument* Source = nullptr;
    const QList<int>* Items = nullptr;
    std::array<QVariant, 4> Params;
};

class TArcDocSetOrOne : public TGraphParent, public TDocumentRoot {
  public:
    // Made in state 4 under no parent, on table 1.
    TArcDocSetOrOne(uint8_t kind, const QString& className);

    uint8_t GetState() const override { return state_; }
    const TWorkAreaSet& GetCurrArchiv() const override { return currArchiv_; }
    QObject* GetBoundForm() const override { return boundForm_; }
    int GetDocKind() const override { return kind_; }
    TDocumentRoot* AsDocumentRoot() override { return this; }

    virtual void SetAutoSave(uint8_t mode) = 0;

    void SetState(uint8_t state) { state_ = state; }
    // The window it was bound to is gone: the document no longer refers to it.
    void ForgetBoundForm() { boundForm_ = nullptr; }
    uint8_t Kind() const { return kind_; }
    int DescCount() const { return descCount_; }

  protected:
    uint8_t state_ = dsIdle;
    int descCount_ = 0;
    QObject* boundForm_ = nullptr;
    uint8_t kind_ = 0;
    TWorkAreaSet currArchiv_{};
};

class TArcDocument : public TArcDocSetOrOne {
  public:
    explicit TArcDocument(uint8_t kind, const QString& className = QStringLiteral("TArcDocument"));
    ~TArcDocument() override;

    void ChildChanged(TGraphParent* changed) override;
    void BindControls(QObject* form) override;
    void SetAutoSave(uint8_t mode) override { AutoSaveMode = mode; }
    TValue* GetArchNumValue() const override { return keyValue_; }

    // After those of every document root:
    // Date, time and status from table 1.
    virtual void LoadHeader(const TWorkAreaSet& areas, int16_t descArea, int mode);
    // Raises TCorrectDocumErr with an empty message.
    virtual TGraphParent* ApplyCorrection(int item, const QString& field, const QString& box, int row,
                                          const QString& text);
    virtual TGraphParent* OwnFirm();
    virtual TGraphParent* PartnerFirm();
    // The organisation whose customs account the document is charged to; none here.
    virtual TFirmLabel* GetAccountFirm();
    virtual TValue* DocNumberValue();
    virtual int ModeCode();
    virtual TValue* RegistrationValue();
    // The work areas of the module (none: every value takes its default), the key values from table 1,
    // the working copy when asked for. 0 without a table 1; kinds load their header and items after it.
    virtual int LoadDocument(TArchivModule* module, int16_t descArea, bool prepareCopy);
    // The archive number when negative is the next one of table 1. The record number of the header
    // record, or -1 when nothing was written (no table 1, or the user gave up on a busy record).
    virtual int SaveDocument(const TWorkAreaSet& areas, int archNumber);
    virtual void BindCurrentItem(QObject* form);
    virtual TArcAddition* CreateItem();
    virtual TGraphMain* FindHeaderValue(const QString& key, int keyKind);
    // The header's values and the current goods item's: a goods box named on the window is the current
    // item's, never the same box of an item before it.
    TGraphMain* FindValue(const QString& key, int kind) override;
    // Date, time, status and kind into table 1.
    virtual void SaveHeader(const TWorkAreaSet& areas);
    virtual bool LoadNewItem(TArcAddition* item, const TWorkAreaSet& areas, int16_t descArea, int mode);
    virtual void SetDocNumber(const QString& number);
    virtual void SetCurrentItem(int index);
    virtual int TypeCodeOf(int16_t area);
    virtual bool IsImport() = 0;
    virtual bool IsExport() = 0;
    virtual bool IsTransit() = 0;
    virtual void ConvertFromKind0(const TConvertRequest& request);
    virtual void ConvertFromKind7(const TConvertRequest& request);
    virtual void ConvertFromKind21(const TConvertRequest& request);
    virtual void ConvertReserved(const TConvertRequest& request);
    virtual void ConvertFromKind63(const TConvertRequest& request);
    virtual void ConvertFromKind56(const TConvertRequest& request);
    virtual void ConvertFromKind49(const TConvertRequest& request);
    virtual void ConvertFromKind182(const TConvertRequest& request);
    virtual void AfterConvert(const TConvertRequest& request);
    virtual void DeleteItem(int position, bool free);
    virtual void InsertItem(int16_t descArea, int position);
    virtual bool DiffersFromArchive();
    virtual void NotifyItems();
    virtual QString LookupText(const QString& key);
    virtual bool ValueCalcAllowed();
    virtual void RefreshReferences();
    virtual rtl::DateTime RateDate();
    virtual void DropExtraItems();
    // The document's own field name for a field and box named by the checker; empty when the kind has
    // none.
    virtual QString ErrorFieldName(const QString& field, const QString& box);
    // A registration number the checker gave the document; kinds that keep one take it.
    virtual void TakeRegNumber(const QString& number);

    uint8_t GetStatus() const;
    void SetStatus(uint8_t flags);
    // FSLKT of the current record of the work area; of the document for work area 0.
    int ReadTypeCode(int16_t area);
    TArcAddition* CurrentItem() const { return Item(currentItem_); }
    // 1-based; nullptr outside the list and always for kinds 42 and 84.
    TArcAddition* Item(int n) const;
    int ItemCount() const { return int(items_.size()); }
    int CurrentItemIndex() const { return currentItem_; }
    // The position of the item in the list, 1-based; 0 when it is none of them.
    int IndexOfItem(const TArcAddition* item) const;

    bool Modified() const { return modified_; }
    // Set while idle: the date and time become now and untouched is cleared.
    void SetModified(bool on);
    bool Untouched() const { return untouched_; }
    void SetUntouched(bool on);
    void SetStateByName(const QString& name, uint8_t state);
    bool CanCorrect() const;
    bool CorrectField(int item, const QString& field, const QString& box, int row, const QString& text);
    void GoToField(bool focus, const QString& field, int item, int row);
    // Raises EInvalidConversion for a source kind without a conversion.
    void ConvertFrom(const TConvertRequest& request);
    void RememberCurrentItem() { rememberedItem_ = currentItem_; }
    void RestoreCurrentItem();
    void ClearDeletedItems();
    // The goods items put in a new order: order lists every present position (1-based) once, in the new
    // order. map gets an entry per old number (0 to the count) holding the new one. True when an item
    // moved; the items are renumbered then. A list that is no such order changes nothing.
    bool ReorderItems(const QList<int>& order, QList<int>& map);
    void RegisterBound(QObject* object);
    // The check-error report bound to the document; the report sets and clears it.
    TCheckReportBinding* BoundReport() const { return boundReport_; }
    void SetBoundReport(TCheckReportBinding* report) { boundReport_ = report; }

    // Builds the working copy of the back side and of table 7 from a source module's tables; the
    // catalogue is INDEXES.DBF, open in its DBNAME order.
    void CopyBackSideToWorking(TArchivModule& source, TSouz& catalogue);

    // The values of the header.
    TValue* ArchNumber() const { return kodArc_; }
    TValue* KeyValue() const { return keyValue_; }
    TValue* PlaceValue() const { return mesto_; }
    TValue* StatusValue() const { return status_; }
    TValue* TypeValue() const { return slkt_; }
    TValue* DateValue() const { return dateOp_; }
    TValue* TimeValue() const { return timeOp_; }
    TValue* RateDateValue() const { return rateDate_; }
    int HeaderRecNo() const { return headerRecNo_; }
    TArchivModule* ArchivModule() const { return module_.get(); }
    const std::vector<TArcAddition*>& DeletedItems() const { return deletedItems_; }
    bool DateStampPending() const { return dateStampPending_; }
    bool HeaderSaved() const { return headerSaved_; }
    // False after a save that stopped at a busy record, until the next save.
    bool SaveComplete() const { return saveComplete_; }

    uint8_t AutoSaveMode = 0;
    QStringList Strings;
    // The edit handler of back-side tables, which GoToField calls for a table without a control.
    std::function<void(TGraphTable*)> OnEditBackTable;
    // Nodes a back-side save changed (children of the document, not owned): the window shows them again
    // through its controls and empties the queue.
    std::vector<TGraphParent*> RedisplayQueue;

  protected:
    // Creates the optional rate-date value on the kind's rate-date field (kinds that have one).
    void CreateRateDateValue();
    // The header values, in the order the header is searched.
    std::vector<TValue*> HeaderValues() const;
    // The children that are no goods items: the header and the boxes.
    TArrGraphParent HeaderNodes() const;
    // The work area of the node's archive table in the set; 0 when none.
    static int16_t AreaOf(const TGraphParent* node, const TWorkAreaSet& areas);
    // Loads the header nodes and every goods item of the document's key range of table 2, after the
    // base load; the kinds whose items are plain records call it.
    void LoadHeaderAndItems(const TWorkAreaSet& areas, int16_t descArea, int mode);
    bool LockArchiveRecord(uint32_t recNo);

    std::vector<TArcAddition*> items_;
    TValue* keyValue_ = nullptr;

  private:
    friend class TArcAddition;
    friend class TDocumentState;
    void renumberItems();
    void stampModuleHeader();
    void convertHeader(const TConvertRequest& request);
    void dispatchConversion(const TConvertRequest& request);
    void copyDocumentTable(int16_t sourceArea, TLTable& target, TSouz& catalogue, bool merge);

    bool modified_ = false;
    QString rateDateField_;
    int rememberedItem_ = 0;
    bool dateStampPending_ = false;
    bool headerSaved_ = false;
    bool untouched_ = true;
    bool saveComplete_ = true;
    int currentItem_ = 0;
    int headerRecNo_ = 0;
    std::vector<TArcAddition*> deletedItems_;
    std::vector<QObject*> bound_;
    std::unique_ptr<TArchivModule> module_;
    TCheckReportBinding* boundReport_ = nullptr;

    TValue* kodArc_ = nullptr;
    TValue* status_ = nullptr;
    TValue* mesto_ = nullptr;
    TValue* kodOkp_ = nullptr;
    TValue* slkt_ = nullptr;
    TValue* nd_ = nullptr;
    TValue* rateDate_ = nullptr;
    TValue* dateOp_ = nullptr;
    TValue* timeOp_ = nullptr;
};

class TArcDocSet : public TArcDocSetOrOne {
  public:
    explicit TArcDocSet(uint8_t kind, const QString& className = QStringLiteral("TArcDocSet"));
    ~TArcDocSet() override;

    void SetAutoSave(uint8_t mode) override;

    // 1 to count makes that document current; count + 1 appends a new one of the set's kind.
    void SelectDocument(int n);
    TArcDocument* CurrentDocument() const { return Document(current_); }
    TArcDocument* Document(int n) const;
    int DocumentCount() const { return int(documents_.size()); }
    int CurrentIndex() const { return current_; }
    bool AnyModified() const;

  private:
    int current_ = 0;
    std::vector<TArcDocument*> documents_;
};

// Writes today's date ("dd.mm.yyyy") and the time ("hh:nn:ss") into the document's date and time of
// operation, as a change of the document stamps them.
void StampDateTime(TArcDocument& document);

// The archive number as six digits padded with "0".
QString ArchKey(int archNumber);
