// The control document ДК (kind 91) that goes with a cargo declaration through the customs check of its
// payments: the amounts to pay, the penalties and deferrals by payment kind, the excise marks, the box 47
// lines of the document and of every goods item, and the marks of the officials on the result of the
// control. The model computes no amounts: it binds, loads, saves, clears and fills them.
#pragma once

#include "model/boxes/BoxesAToD.h"
#include "model/documents/ArcAddition.h"
#include "model/documents/ArcDocument.h"
#include "model/transit/DKDPart.h"

#include <array>

class TCheckDate;
class TFirmLabel;
class TPages;
class TPenalty;
class TStrLines;
class TValue;
class TValute;

// Thirteen box B lines "FData[gb_...]", one per payment kind; the kinds with fields store the code, the
// amount, the currency code and (for the amounts to pay) its rate.
class TPays : public TDKDPart {
  public:
    // fields[kind]: code, amount, currency code, rate; an empty list stores nothing.
    TPays(const QString& name, TGraphParent* parent, const std::array<QStringList, 13>& fields);

    TGraphBItem* Line(int kind) const { return lines_.at(size_t(kind)); }

  private:
    std::array<TGraphBItem*, 13> lines_{};
};

// A deferral or instalment of one payment kind: the security, the payment kind, the amount, the granting
// document, and its rate, interest and payment term.
class TDelayItem : public TGraphBItem {
  public:
    // Seven entries: security, kind, amount, document, rate, interest, term. The three values of its own
    // go with the line's in every operation, its highlight among them.
    TDelayItem(const QString& name, TGraphParent* parent, const QStringList& fields);

    TSpravPart* Stavka;
    TSpravPart* PercentSum;
    TSpravPart* PayDate;
};

class TDelays : public TDKDPart {
  public:
    TDelays(const QString& name, TGraphParent* parent);

    TDelayItem* Line(int kind) const { return lines_.at(size_t(kind)); }

  private:
    std::array<TDelayItem*, 13> lines_{};
};

// A mark of the control: whether it holds, with a number and a date.
class TCheckDoc : public TDKDPart {
  public:
    TCheckDoc(const QString& name, TGraphParent* parent, const QStringList& fields);
    TValue* Exist;
    TValue* Number;
    TValue* Date;
};

// An official: name, seal number, date of signature.
class TStuff : public TDKDPart {
  public:
    TStuff(const QString& name, TGraphParent* parent, const QStringList& fields);
    TValue* FIO;
    TValue* NLnp;
    TValue* Date;
};

// The excise marks of a goods item: their number, the price of one in euro, the amount paid.
class TAkcizMarks : public TDKDPart {
  public:
    TAkcizMarks(const QString& name, TGraphParent* parent, const QStringList& fields);
    TValue* Amount;
    TValue* Price;
    TValue* Summa;
};

// The results of the control, from twenty fields.
class TDkInfo : public TDKDPart {
  public:
    TDkInfo(const QString& name, TGraphParent* parent, const QStringList& fields);
    TCheckDoc* DataOk;
    TCheckDoc* ContrOk;
    TCheckDoc* AddPays;
    TCheckDoc* NoOut;
    TCheckDoc* Protocol;
    TStuff* TOStuff;
    TCheckDoc* OTPErr;
    TStuff* OTPStuff;
    TCheckDoc* DKErrP;
    TCheckDoc* OTPErrP;
    TValue* Stamp;
};

class TDkAddition : public TArcAddition {
  public:
    explicit TDkAddition(TArcDocument* document, const QString& className = QStringLiteral("TDkAddition"));

    TGraphMain* FindValue(const QString& key, int kind) override;
    void SaveItem(const TWorkAreaSet& areas) override;
    void LoadItem(const TWorkAreaSet& areas, int16_t descArea, int mode) override;
    void ClearItem() override;
    // Only the number of the source's goods item; everything else starts empty.
    void SetItemNumber(const TConvertRequest& request, int position) override;

    // The box 47 line of payment kind 2 to 12.
    TPenalty* Payment(int kind) const { return payments_.at(size_t(kind)); }

    TValue* GoodNumber;
    TAkcizMarks* Marks;
    TStrLines* Custom;

  private:
    std::vector<TGraphParent*> values() const;
    std::array<TPenalty*, 13> payments_{};
};

class TDkMainInternal : public TArcDocument {
  public:
    explicit TDkMainInternal(const QString& className = QStringLiteral("TDkMainInternal"));

    void LoadHeader(const TWorkAreaSet& areas, int16_t descArea, int mode) override;
    // The taxpayer.
    TGraphParent* OwnFirm() override;
    // FND.
    TValue* DocNumberValue() override;
    // As a register: the header, then the goods items until one is missing; item 1 current.
    int LoadDocument(TArchivModule* module, int16_t descArea, bool prepareCopy) override;
    TArcAddition* CreateItem() override;
    // The parts and listed header values in order, then the current goods item; the base's own search is
    // not asked, so the status and the operation's date and time are not found here.
    TGraphMain* FindHeaderValue(const QString& key, int keyKind) override;
    // The stamp first, then the parts and the listed values, then the base.
    void SaveHeader(const TWorkAreaSet& areas) override;
    bool LoadNewItem(TArcAddition* item, const TWorkAreaSet& areas, int16_t descArea, int mode) override;
    void SetCurrentItem(int index) override;
    // 1 for a stored 0.
    int TypeCodeOf(int16_t area) override;
    bool IsImport() override { return true; }
    bool IsExport() override { return false; }
    bool IsTransit() override { return false; }
    // From a cargo declaration: sheets, goods count, currencies, the taxpayer by the direction, the fee
    // lines, the amounts to pay from box B, the fill date and the operation stamp. Any other source, an
    // inspection act among them, raises EInvalidConversion.
    void ConvertFromKind0(const TConvertRequest& request) override;

    void ClearDocument();
    void ClearCurrentItem();
    // The amount to pay of a payment kind.
    TGraphBItem* PayLine(int kind) const { return tzFToPAY->Line(kind); }
    TPenalty* PaymentLine(int group) const { return paymentLines_.at(size_t(group)); }

    TPages* tzGR03;
    TValute* tzXEU;
    TValute* tzKONTR;
    TFirmLabel* tzOKPO;
    TPays* tzFToPAY;
    TPays* tzFLates;
    TDelays* tzFDelays;
    TValue* MarkPrice;
    TCheckDate* tzLate;
    TCheckDate* tzDelay;
    TDkInfo* tzInfo;
    TValue* tzFDATE;
    TValue* tzFNOMP() const { return KeyValue(); }

  private:
    std::vector<TGraphParent*> parts() const;
    std::vector<TGraphParent*> headerFields() const;
    std::array<TPenalty*, 2> paymentLines_{};
};
