// The cargo declaration's document model: the main sheet's numbered boxes, the two document-level
// payment lines, boxes A to D and the back-sheet blocks of the main sheet, each bound to its archive
// fields, and the list of goods items. The kinds 0 (and its variants), 7 and 14 build slightly different
// trees. The header is loaded, saved and searched in fixed orders; goods items are created, inserted
// (at most 100), deleted and made current here, and the rates of the boxes are refreshed on request.
#pragma once

#include "model/boxes/Declaration.h"
#include "model/documents/ArcDocument.h"

#include <QString>

#include <array>
#include <cstdint>
#include <vector>

class TAdditionList;
class TAktOHTable;
class TBackMemValue;
class TBackTable;
class TBackTS;
class TBank;
class TBooleanValue;
class TCargoOp;
class TCountry;
class TCustCountry;
class TCustom;
class TFirmLabel;
class TGarantie;
class TGraphA;
class TGraphB;
class TGraphC;
class TGraphD;
class TGtdRegistr;
class TInterCustom;
class TLineSumma;
class TLinePenalty;
class TNdValue;
class TPages;
class TPenalty;
class TProcs;
class TSclad;
class TSpravValue;
class TTransport;
class TUslov;
class TValute;

// What the editor window does for the declaration's back side: the back-side editor of a box, opened
// with the box's help context; true when the user changed something. The window implements it beside
// its widget base.
class TBackSideEditor {
  public:
    virtual ~TBackSideEditor() = default;
    virtual bool EditBackSide(int side, int helpContext) = 0;
};

inline constexpr int MaxDeclarationItems = 100;

// Holds a document in a state for a step and puts the given state back when the step ends, also when an
// error leaves it.
class TDocStateScope {
  public:
    TDocStateScope(TArcDocSetOrOne& doc, uint8_t state, uint8_t after) : doc_(doc), after_(after) {
        doc_.SetState(state);
    }
    ~TDocStateScope() { doc_.SetState(after_); }
    TDocStateScope(const TDocStateScope&) = delete;
    TDocStateScope& operator=(const TDocStateScope&) = delete;

  private:
    TArcDocSetOrOne& doc_;
    uint8_t after_;
};

class TDclTypeDocument : public TArcDocument, public TDeclaration {
  public:
    // Built in the creating state, goods item 1 made current, then idle.
    explicit TDclTypeDocument(uint8_t kind, const QString& className = QStringLiteral("TDclTypeDocument"));
    ~TDclTypeDocument() override;

    // The document kinds' slots, in their order.
    void LoadHeader(const TWorkAreaSet& areas, int16_t descArea, int mode) override;
    TGraphParent* OwnFirm() override;
    TGraphParent* PartnerFirm() override;
    // The domestic party: the receiver (box 8) of an import, else the sender (box 2).
    TFirmLabel* GetAccountFirm() override;
    // Box 7.
    TValue* DocNumberValue() override;
    // FSLKT as a number.
    int ModeCode() override;
    // The date item of box 54.
    TValue* RegistrationValue() override;
    // The base load, the fill-rules code of the header record, the header with it, then the goods items
    // from item 1 until one is missing; the fill-rules code.
    int LoadDocument(TArchivModule* module, int16_t descArea, bool prepareCopy) override;
    TArcAddition* CreateItem() override;
    TGraphMain* FindHeaderValue(const QString& key, int keyKind) override;
    void SaveHeader(const TWorkAreaSet& areas) override;
    bool LoadNewItem(TArcAddition* item, const TWorkAreaSet& areas, int16_t descArea, int mode) override;
    void SetDocNumber(const QString& number) override;
    void SetCurrentItem(int index) override;
    void DeleteItem(int position, bool free) override;
    void InsertItem(int16_t descArea, int position) override;
    // Currencies and rates looked up again: box 23, the payment lines, box B, the dollar rate at box 54's
    // date and the amount boxes of the document and its goods; the calculated marks cleared.
    void RefreshReferences() override;
    // Box 54's date.
    rtl::DateTime RateDate() override;

    // The box dependencies: the boxes that follow a changed value, mostly only while idle.
    void ChildChanged(TGraphParent* changed) override;
    // The fill-rules code as the kind derives it; the stored one here.
    virtual int DetermineFillRules(int16_t area, bool /*force*/) { return ReadTypeCode(area); }
    // The summary goods item after a change; nothing here.
    virtual void UpdateSummaryItem(TGraphParent* /*changed*/) {}

    // Every box in the order of the box table, the current goods item, the payment lines and the header.
    void ClearBoxes();
    // The highlight of the payment lines, the current item's box 47 table and totals, and box 47's total;
    // each part whose highlight changes is bound again to the form.
    virtual void SetPaymentsHighlight(QObject* form, uint8_t kind);
    // Kinds of the cargo declaration answer for their customs value; 0 here.
    virtual double CustomsValueTotal() const { return 0; }
    // The same in the currency of the box (none: as it stands).
    virtual double CustomsValueTotalIn(const TValute* /*box*/) const { return CustomsValueTotal(); }

    // Box 47 of the current goods item on the user's command, with the editor window's three currency
    // boxes (US dollar, euro, national); false when it did not run.
    virtual bool CalcItemPayments(QObject* form, TValute* usd, TValute* eur, TValute* national);
    // The two document-level customs fee lines, kept in goods item 1's box 47.
    void CalcDocumentPaymentLines(TValute* usd, TValute* eur, TValute* national);
    // The highlight of both document payment lines (not for kind 7), rebound where a form is known.
    void SetPaymentLinesHighlight(QObject* form, uint8_t kind);
    // Change handler of the doubled-fee flag: the fee codes follow it and the calculation runs again.
    void GR47DoubleChanged();
    // The editor window's currency boxes the doubled-fee handler recalculates with.
    std::array<TValute*, 3> EditorCurrencyBoxes{};
    // "УН"; the main declaration widens it.
    bool IsDeferredWay(const QString& way) const override;

    // The back-side editor of the main sheet's tables (sides 0, 1, 2 and 8) and of the goods item's
    // (4, 6, 7 and 9): the rows of sides 0, 1 and 7 are written into table 3 first. The table's outcome
    // less one when it does not open; 0 otherwise.
    int EditBackTable(TBackTable* table, int side);

    // The main declaration's kinds with goods whose item 1 is the summary goods item.
    bool HasSummaryItem() const override;
    bool AllowsConditionalPayment() const override;
    bool IsProcedure41() const override;
    bool HasRulesCode13() const;
    int OriginMatchesDispatch() const;

    // What the payment boxes read of the declaration.
    void SetDeclState(uint8_t state) override { state_ = state; }
    bool HoldsBox47Rows() const override { return CalcRunning; }
    // The document-level payment lines of groups 0 and 1; none for kind 7.
    TPenalty* PaymentLines(int group) const override;
    void RecalcPayments(bool allItems) override;
    TValute* MainCurrency() const override { return nullptr; }
    TGraphParent* FirstGoodsItem() const override;
    double TotalCustomsValue() const override { return CustomsValueTotal(); }
    void SetKeyBCounted(bool counted) override;
    bool IsImportDeclaration() const override;
    QString PersonInn(int box) const override;
    TLTable* PaymentLinkTable() const override;
    TValue* OperationDate() const override { return DateValue(); }
    TValue* OperationTime() const override { return TimeValue(); }

    // What the goods item reads of its declaration.
    QString Country15Code() const override;
    QString Country11Code() const override;
    QString Country16Code() const override;
    QChar Country17Prefer() const override;
    TValute* InvoiceCurrency() const override { return tzGR22a; }

    bool CalcRunning = false;
    bool BackRowsDirty = false;
    int TempImportMonths = 3;
    int TempImportMonths2 = 3;
    // 0 ask, 1 keep every item's payment ways, 2 recalculate them.
    uint8_t WaysAnswer = 0;
    bool BatchRecalc = false;

    TValue* Typ_Dts;
    TValue* NBlank;
    TFirmLabel* tzGR02;
    TPages* tzGR03;
    TValue* tzFCV;
    TValue* tzGR04;
    TValue* tzGR05;
    TValue* tzGR06;
    TNdValue* tzGR07;
    std::array<TNdValue*, 3> tzGR07More{};
    TFirmLabel* tzGR08;
    TFirmLabel* tzGR09;
    TCountry* tzGR10;
    TCountry* tzGR11;
    TValue* tzGR13;
    TFirmLabel* tzGR14;
    TCountry* tzGR15;
    TCountry* tzGR16;
    TCountry* tzGR17;
    TTransport* tzGR18;
    TBackTS* tzGR18Back;
    TBackMemValue* tzGR18BMemo;
    TBackMemValue* tzGR21BMemo;
    TValue* tzGR19;
    TUslov* tzGR20;
    TTransport* tzGR21;
    TBackTS* tzGR21Back;
    TValute* tzGR22a;
    TValue* tzGR22b;
    TValue* tzGR23;
    TValue* tzGR23koef;
    TValue* tzGR24;
    // The transport kinds of boxes 18 and 21.
    TSpravValue* tzGR25;
    TSpravValue* tzGR26;
    TAktOHTable* tzGR27;
    TBank* tzGR28;
    TCustom* tzGR29;
    TBackTable* tzGR29Back;
    TSclad* tzGR30;
    TProcs* tzGR37;
    TValue* tzGR47Double;
    TValue* tzGR47_Totl;
    TValue* tzGR48;
    TBooleanValue* tzGR48_1;
    TSclad* tzGR49;
    TInterCustom* tzGR51;
    TGarantie* tzGR52;
    TCustCountry* tzGR53;
    TBackTable* tzGR53BackSite = nullptr;  // kind 0 only
    TBackMemValue* tzGR53BackPrt;
    TGtdRegistr* tzGR54;
    TCargoOp* tzGR55;
    TGraphA* tzGRA;
    TGraphB* tzGRB = nullptr;  // none for kind 7
    TGraphC* tzGRC;
    TGraphD* tzGRD;
    TValue* tzREZERV;
    TValue* KeyGR47Counted;
    TValue* KeyBCounted;
    TValue* FV_OTSR;
    TValue* FV_PROSR;
    TValue* FV_SHTRAF;
    TValue* FV46_All;
    // tzGRS17A, tzGRS17C, tzGRS20, tzGRS17B, tzGRS99.
    std::array<TLineSumma*, 5> AmountBoxes{};
    TBackTable* tzUslBack;
    TValue* FV_Dollar;

  protected:
    // The rules that end early; the summary goods item is updated after them in any case.
    void applyDependencies(TGraphParent* changed);
    // The goods item the value lies in; nullptr for a box of the main sheet.
    TAdditionList* itemOf(const TGraphParent* node) const;
    // Binds the node again to the bound form, with the state binding.
    void rebind(TGraphParent* node);

    // Whether the calculation may go on: the commodity code, the customs value total and the payment
    // ways question.
    bool preparePaymentCalc(QObject* form);
    // The default way of a payment line left blank.
    void defaultWay(TLinePenalty* line);
    // The rules for particular goods and regimes after the tariff's payments.
    void applySpecialPaymentRules(TValute* eur, TValute* national);

    // The node's own clear, load, save and search.
    void clearBox(TGraphParent* node);
    void loadBox(TGraphParent* node, const TWorkAreaSet& areas, int16_t descArea, int mode);
    void saveBox(TGraphParent* node, const TWorkAreaSet& areas);
    TGraphMain* findInBox(TGraphParent* node, const QString& key, int keyKind);

  private:
    std::array<TPenalty*, 2> paymentLines_{};

    // The boxes in the order of the box table.
    std::vector<TGraphParent*> boxTable() const;
    void repairBox7();
    // A header value of the document base by its field (FKOD_OKP, FND).
    TValue* headerValue(const QString& field);
    void repairBox28();
    void writeItemBackRows(const TWorkAreaSet& areas);
    void moveFirstItemRows(TArcAddition* newItem, TArcAddition* oldItem);
};
