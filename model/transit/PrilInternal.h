// The register documents (registers PRIL6 and PRIL8, the TIR carnets of kinds 56 and 49) share one
// model: the consignee, the common block of transit documents with the driver, the sheet numbers and
// goods items that each hold one line of goods. The document always has goods item 1; its goods count
// (box 5 of the cargo part) follows the items it holds. A cargo declaration is built from it through the
// register source it implements.
#pragma once

#include "model/declaration/AdditionList.h"
#include "model/declaration/ConversionSources.h"
#include "model/documents/ArcAddition.h"
#include "model/documents/ArcDocument.h"
#include "model/transit/DKDCommon.h"

#include <QString>

#include <functional>

class TCargo;
class TDclMainInternal;
class TCustSender;
class TDocBook;
class TEdIzm;
class TFirmLabel;
class TGtdRegistr;
class TOkdt;
class TPages;
class TValue;
class TValute;

// The cargo declaration a register document is converted from; any other source, an inspection act among
// them, raises EInvalidConversion.
TDclMainInternal& RegisterSourceDeclaration(const TConvertRequest& request);
// The transport document of box 44 of the goods item: the row of code 2 without a number (its number, " ОТ "
// and a valid date), else line 2, else the memo line numbered 2.
QString RegisterTransportDocument(TAdditionList& item);

// The goods items of a document from table 2, 1, 2, 3 ... until one is missing; the item made for the missing
// number and any surplus go through dropLast (which removes the last item), item 1 always stays and becomes
// current. Without a goods table every present item is loaded again.
void LoadItemsUntilMissing(TArcDocument& doc, const TWorkAreaSet& areas, int16_t descArea, int mode,
                           const std::function<void()>& dropLast);

// The load the documents of one header record (and their goods rows after it) share: the base load (key
// values, working copy), the type code of the header record, the header with it and the code into FSLKT,
// all while the document loads; the long-process window is hidden afterwards. The type code; areas gets
// the work areas the load used.
int LoadDocumentHeader(TArcDocument& doc, TArchivModule* module, int16_t descArea, bool prepareCopy,
                       TWorkAreaSet& areas);

// The common block of a register document, with the driver's name and identity document.
class TPrilData : public TDKDCommon {
  public:
    TPrilData(const QString& name, int kind, TGraphParent* parent);

    // The driver, then the common block.
    void Assign(TGraphParent* source) override;
    // The driver answers first.
    TGraphMain* FindValue(const QString& key, int kind) override;
    void ClearValues() override;
    void LoadValues(int16_t workArea, int16_t descWorkArea, int mode) override;
    void SaveValues(int16_t workArea) override;

    TGtdRegistr* DriverMan;
};

// The goods item of every register kind. Kinds 49, 56 and 63 keep it in the cargo declaration's
// fields, kind 70 in its own.
class TPrilAddition : public TArcAddition, public TConvertSourceItem {
  public:
    explicit TPrilAddition(TArcDocument* document, const QString& className = QStringLiteral("TPrilAddition"));

    TGraphMain* FindValue(const QString& key, int kind) override;
    void SaveItem(const TWorkAreaSet& areas) override;
    void LoadItem(const TWorkAreaSet& areas, int16_t descArea, int mode) override;
    // The values and the unit box, then the item's number by its place.
    void ClearItem() override;

    // What a conversion into another kind reads of the item.
    QString CommodityCode() const override;
    QString GrossWeight() const override;
    QString DescriptionText() const override;
    TEdIzm* AdditionalUnit() const override;
    // The container numbers of the document's cargo part; empty outside a register document.
    QString ContainerNumbers() const override;

    // The currency and the first date line of the item, which a cargo declaration built from the document
    // takes; the common item has neither, the kinds' items that hold them answer them.
    virtual const TValute* ItemCurrency() const { return nullptr; }
    virtual QString FirstDateLine() const { return {}; }

    // From goods item i of a cargo declaration: number, commodity code, goods name (cut at 250
    // characters but for kind 56), weights, unit and places; note, invoice and delivery cleared.
    void SetItemNumber(const TConvertRequest& request, int position) override;

    // Kind 63 outside a document.
    int ItemKind() const;

    TValue* GoodNumber;
    TValue* GoodCode;
    TValue* GoodName;
    TValue* Weight;
    TEdIzm* AddEdIzm;
    TValue* Prim;
    TValue* nSchet;
    TValue* Mest;
    TValue* Netto;
    TValue* DELIV_PPP;

  private:
    std::vector<TGraphParent*> values() const;
};

class TPrilInternal : public TArcDocument, public TRegisterSource {
  public:
    // Kind 49, 56, 63 or 70; any other raises rtl::Exception.
    explicit TPrilInternal(uint8_t kind, const QString& className = QStringLiteral("TPrilInternal"));

    void ChildChanged(TGraphParent* changed) override;
    // Consignee, common block, sheet numbers, then the header values the base does not load.
    void LoadHeader(const TWorkAreaSet& areas, int16_t descArea, int mode) override;
    // Import: the consignee; export: the consignor; otherwise none.
    TGraphParent* OwnFirm() override;
    TValue* DocNumberValue() override;
    int LoadDocument(TArchivModule* module, int16_t descArea, bool prepareCopy) override;
    TGraphMain* FindHeaderValue(const QString& key, int keyKind) override;
    TArcAddition* CreateItem() override;
    // Loads the item's record; an item not loaded from the archive takes the copied values of the item
    // before it. True when the record was found.
    bool LoadNewItem(TArcAddition* item, const TWorkAreaSet& areas, int16_t descArea, int mode) override;
    // A number beyond the items appends one new item first.
    void SetCurrentItem(int index) override;
    bool IsImport() override;
    bool IsExport() override;
    bool IsTransit() override;
    // The part every register kind takes of a cargo declaration: sheets, consignee and consignor, the
    // registration part by box 1 and box 53, the customs and cargo parts by the declaration's boxes and
    // its current goods item. Any other source, an inspection act among them, raises EInvalidConversion.
    void ConvertFromKind0(const TConvertRequest& request) override;
    // The only item is cleared instead; the goods count follows.
    void DeleteItem(int position, bool free) override;
    void InsertItem(int16_t descArea, int position) override;

    // Consignee, common block and sheet numbers; the header values and goods items stay.
    void ClearDocument();
    void ClearCurrentItem();

    // The goods items of the document from table 2, 1, 2, 3 ... until one is missing, which is dropped
    // with any surplus item; item 1 current. Without a goods table every present item is loaded again.
    void LoadItems(const TWorkAreaSet& areas, int16_t descArea, int mode);

    TDocBook* GetDocBook() const;
    TFirmLabel* GetSender() const;
    TCustSender* GetCustSender() const;
    TOkdt* GetOkdt() const;
    TCargo* GetCargo() const;
    TValue* tzFNOMP() const { return KeyValue(); }

    // What a cargo declaration built from the document reads: the registration part's type, number and
    // date; consignor and consignee; the delivery date of the customs offices and dates part; the cargo
    // part's goods count, packages, currency, total cost, transport kind, transport and document numbers;
    // the customs processing data's registration date; the current goods item with its currency and
    // first date line.
    QString RegisterRegimeType() const override;
    QString RegisterDocNumber() const override;
    QString RegisterDocDate() const override;
    TFirmLabel* RegisterSender() const override;
    TFirmLabel* RegisterReceiver() const override;
    QString RegisterOfficeDate() const override;
    QString RegisterGoodsCount() const override;
    QString RegisterPackages() const override;
    const TValute* RegisterCargoCurrency() const override;
    QString RegisterTotalCost() const override;
    QString RegisterTransportKind() const override;
    QString RegisterTransportNumbers() const override;
    QString RegisterDocumentNumbers() const override;
    QString RegisterRegistrationDate() const override;
    const TValute* RegisterItemCurrency() const override;
    QString RegisterFirstDateLine() const override;
    const TConvertSourceItem* RegisterCurrentGoods() const override;

    TFirmLabel* Receiver;
    TPrilData* DKDCommon;
    TPages* tzGR03;

  protected:
    // The box 53 number of the cargo declaration converted last, without the letters that went into the
    // customs data; the declaration itself keeps its number whole.
    const QString& ConvertedBox53Number() const { return box53Number_; }

  private:
    QString box53Number_;

    // The goods count becomes the number of items, rebound on a bound form.
    void refreshGoodsCount();
    void goodsCountChanged();
    void goodsCodeChanged();
    void copyFromPrevious(TArcAddition* item, TArcAddition* previous);
};
