// The accompanying transport and commercial documents made from a cargo declaration: the CMR consignment
// note (kind 126), the transit accompanying declaration ТСД (kind 133) and the invoice (kind 147). Each has
// header boxes and a fixed number of goods rows, shown on their form in one string grid "dbeFV32".
#pragma once

#include "model/documents/ArcAddition.h"
#include "model/documents/ArcDocument.h"

#include <QPointer>
#include <QTableWidget>

#include <vector>

class TCountry;
class TEdIzm;
class TFirmLabel;
class TInfoLine;
class TLineSumma;
class TMemValue;
class TPages;
class TStrLines;
class TValue;

// A place of loading or delivery: the place, its country and the date.
class TCargoPlace : public TGraphParent {
  public:
    TCargoPlace(const QString& name, TGraphParent* parent, const QStringList& fields);

    void Assign(TGraphParent* source) override;
    TGraphMain* FindValue(const QString& key, int kind) override;
    void LoadFromArchive(int16_t workArea, int16_t descWorkArea, int mode) override;
    void SaveToArchive(int16_t workArea) override;
    void Clear() override;

    TValue* Place;
    TCountry* Country;
    TValue* Date;
};

class TTransportDocument;

// A goods row of one of the documents: its values in order, the ones shown in the grid's columns.
class TTransportRow : public TArcAddition {
  public:
    TTransportRow(TArcDocument* document, const QString& className);

    // Writes the row into the document's grid (when it has one); no box of the form shows it.
    void BindControls(QObject* form) override;
    // The number only.
    TGraphMain* FindValue(const QString& key, int kind) override;
    void SaveItem(const TWorkAreaSet& areas) override;
    void LoadItem(const TWorkAreaSet& areas, int16_t descArea, int mode) override;
    // The base (renumbering), then the values; the CMR keeps the number.
    void ClearItem() override;
    // Nothing for the CMR; the base for the others.
    void SetItemNumber(const TConvertRequest& request, int position) override;

    // The texts of the grid's columns.
    virtual QStringList GridTexts() const = 0;

    TValue* GoodNumber;

  protected:
    // A value made under the row, in order.
    TValue* addValue(const QString& name, const QString& field);
    std::vector<TGraphParent*> values_;
    bool keepsNumber_ = false;
};

class TCMRAddition : public TTransportRow {
  public:
    explicit TCMRAddition(TArcDocument* document);
    QStringList GridTexts() const override;
    TValue* Signs;
    TValue* Places;
    TValue* Kind;
    TValue* Good;
    TValue* Number;
    TValue* Weight;
    TValue* Volume;
};

class TTSDAddition : public TTransportRow {
  public:
    explicit TTSDAddition(TArcDocument* document);
    QStringList GridTexts() const override;
    TValue* Good;
    TValue* Places;
    TValue* Place;
    TEdIzm* Amount;
    TValue* Brutto;
    TValue* Netto;
    TValue* Gabarit;
};

class TSFAddition : public TTransportRow {
  public:
    explicit TSFAddition(TArcDocument* document);
    QStringList GridTexts() const override;
    TValue* TnCode;
    TEdIzm* EdIzm;
    TValue* Price1;
    TValue* Price2;
    TValue* Desc;
};

// What the three documents share: their boxes in construction order and their fixed count of goods rows.
class TTransportDocument : public TArcDocument {
  public:
    TTransportDocument(uint8_t kind, int rowCount, const QString& className);

    void Assign(TGraphParent* source) override;
    // Looks the goods grid up again whenever the document is bound to another form.
    void BindControls(QObject* form) override;
    void LoadHeader(const TWorkAreaSet& areas, int16_t descArea, int mode) override;
    TValue* DocNumberValue() override;
    int LoadDocument(TArchivModule* module, int16_t descArea, bool prepareCopy) override;
    // One grid row per goods row plus the title row, each row bound in turn.
    void BindCurrentItem(QObject* form) override;
    TGraphMain* FindHeaderValue(const QString& key, int keyKind) override;
    // Nothing without a main work area.
    void SaveHeader(const TWorkAreaSet& areas) override;
    bool LoadNewItem(TArcAddition* item, const TWorkAreaSet& areas, int16_t descArea, int mode) override;
    void SetCurrentItem(int index) override;
    // 1 for a stored 0.
    int TypeCodeOf(int16_t area) override;
    bool IsImport() override;
    bool IsExport() override;
    bool IsTransit() override { return false; }
    // From a cargo declaration: the kind's header boxes, then rows 1 to the row count from its goods.
    void ConvertFromKind0(const TConvertRequest& request) override;
    void ConvertFromKind7(const TConvertRequest& request) override;

    // The goods grid of the bound form; nullptr before the first binding or when the form has none.
    QTableWidget* Grid() const { return grid_; }
    int RowCount() const { return rowCount_; }
    TValue* Number = nullptr;
    TValue* tzFNOMP() const { return KeyValue(); }

  protected:
    // A box made under the document, in order.
    template <typename T>
    T* box(T* node) {
        boxes_.push_back(node);
        return node;
    }
    // The kind's header boxes and goods rows from a declaration.
    virtual void convertHeader(TArcDocument& source) = 0;
    virtual void convertRow(TTransportRow& row, TArcAddition& item) = 0;
    // The boxes in the order the header loads them.
    virtual std::vector<TGraphParent*> loadOrder() const { return boxes_; }
    virtual bool assignsKey() const { return true; }
    // The end of a kind's construction: rows 1 to the count, row 1 current, the document idle.
    void makeRows();
    // The goods text of an item's description, line breaks as blanks.
    static QString goodsText(TArcAddition& item);

    std::vector<TGraphParent*> boxes_;

  private:
    std::vector<TGraphParent*> headerFields(bool withKey) const;
    int rowCount_;
    QPointer<QTableWidget> grid_;
    QPointer<QObject> gridForm_;
};

class TCMRInternal : public TTransportDocument {
  public:
    explicit TCMRInternal(const QString& className = QStringLiteral("TCMRInternal"));
    TArcAddition* CreateItem() override;
    // Then the transit declaration's carrier into box 16.
    void ConvertFromKind7(const TConvertRequest& request) override;

    TFirmLabel* tzGR01;
    TValue* tzGR01A;
    TFirmLabel* tzGR02;
    TValue* tzGR02A;
    TCargoPlace* tzGR03;
    TCargoPlace* tzGR04;
    TMemValue* tzGR05;
    TMemValue* tzGR13;
    TLineSumma* tzGR13Cost;
    TStrLines* tzGR15;
    TFirmLabel* tzGR16;
    TValue* tzGR16A;
    TFirmLabel* tzGR17;
    TValue* tzGR17A;
    TMemValue* tzGR18;
    TMemValue* tzGR20;
    TCargoPlace* tzGR21;
    TInfoLine* tzGR23;
    TMemValue* tzGR23Names;
    TMemValue* tzGR25;
    TMemValue* tzGR26;

  protected:
    void convertHeader(TArcDocument& source) override;
    void convertRow(TTransportRow& row, TArcAddition& item) override;
};

class TTSDInternal : public TTransportDocument {
  public:
    explicit TTSDInternal(const QString& className = QStringLiteral("TTSDInternal"));
    TArcAddition* CreateItem() override;
    // A new country of the recipient goes into box 3.
    void ChildChanged(TGraphParent* changed) override;

    TFirmLabel* tzGR01;
    TFirmLabel* tzGR02;
    TCountry* tzGR03;
    TValue* tzGR04;
    TValue* tzGR05;
    TValue* tzGR06;
    TValue* tzGR07;
    TValue* tzGR08;
    TValue* tzGR10;
    TValue* tzGR11;
    TValue* tzGR12;
    TInfoLine* tzGR13;
    TInfoLine* tzGR14;
    TInfoLine* tzGR15;
    TInfoLine* tzGR16;
    TPages* tzGR17;
    TValue* tzGR18;
    TMemValue* tzGR25;
    TMemValue* tzGR26;
    TMemValue* tzGR27;
    TValue* tzDDATE;
    TValue* tzDIRECT;
    TValue* tzGLBUH;

  protected:
    void convertHeader(TArcDocument& source) override;
    void convertRow(TTransportRow& row, TArcAddition& item) override;
};

class TSFInternal : public TTransportDocument {
  public:
    explicit TSFInternal(const QString& className = QStringLiteral("TSFInternal"));
    TArcAddition* CreateItem() override;
    // Every goods row goes; the next load makes them again.
    void DropExtraItems() override;

    TValue* DateSF;
    TValue* PlatN;
    TFirmLabel* Supplier;
    TFirmLabel* Sender;
    TFirmLabel* Payer;
    TFirmLabel* Receiver;
    TInfoLine* Dogovor;
    TValue* DateOtg;
    TValue* SendKind;
    TValue* NKvit;
    TMemValue* AddData;
    TValue* Itogo;
    TValue* Weight;
    TValue* Places;
    TValue* tzDDATE;
    TValue* tzDIRECT;
    TValue* tzGLBUH;

  protected:
    void convertHeader(TArcDocument& source) override;
    void convertRow(TTransportRow& row, TArcAddition& item) override;
    std::vector<TGraphParent*> loadOrder() const override;
    bool assignsKey() const override { return false; }
};
