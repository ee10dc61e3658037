// The payment order (kind 98): the bank document by which a payer transfers customs payments, kept as a
// document of its own so that it can be filled, printed, archived and linked to the declarations it pays.
// One archive record; no goods items.
#pragma once

#include "model/documents/ArcDocument.h"

class TFirmLabel;
class TValue;
class TValute;

// The order's number, date, "СП" code, bank, date of receipt and sign.
class TPlatData : public TGraphParent {
  public:
    TPlatData(const QString& name, TGraphParent* parent, const QStringList& fieldNames);

    void Assign(TGraphParent* source) override;
    void ClearValues();
    void LoadValues(int16_t workArea, int16_t descWorkArea, int mode);
    void SaveValues(int16_t workArea);
    TGraphMain* FindValue(const QString& key, int kind) override;

    TValue* Number;
    TValue* Date;
    TValue* SP;
    TValue* BankId;
    TValue* DateIn;
    TValue* PRIZ;

  private:
    std::vector<TGraphParent*> values() const;
};

// The order's amount and its currency (only the code is stored).
class TPlatSumma : public TGraphParent {
  public:
    TPlatSumma(const QString& name, TGraphParent* parent, const QStringList& fieldNames);

    void Assign(TGraphParent* source) override;
    void ClearValues();
    void LoadValues(int16_t workArea, int16_t descWorkArea, int mode);
    void SaveValues(int16_t workArea);
    TGraphMain* FindValue(const QString& key, int kind) override;

    TValue* Summa;
    TValute* Valuta;
};

class TPlatMainInternal : public TArcDocument {
  public:
    explicit TPlatMainInternal(const QString& className = QStringLiteral("TPlatMainInternal"));

    // The payer, data, amount and stamp, the listed header values, then the base's date, time and status.
    void LoadHeader(const TWorkAreaSet& areas, int16_t descArea, int mode) override;
    // The payer.
    TGraphParent* OwnFirm() override;
    // FND.
    TValue* DocNumberValue() override;
    // The header with the type code, which then goes into FSLKT.
    int LoadDocument(TArchivModule* module, int16_t descArea, bool prepareCopy) override;
    TGraphMain* FindHeaderValue(const QString& key, int keyKind) override;
    // The stamp first; then the parts and listed values, then the base.
    void SaveHeader(const TWorkAreaSet& areas) override;
    // 1 for a stored 0.
    int TypeCodeOf(int16_t area) override;
    bool IsImport() override { return false; }
    bool IsExport() override { return false; }
    bool IsTransit() override { return false; }

    // The payer, data, amount and stamp; the header values stay.
    virtual void ClearDocument();
    // The payer's INN, the number, date and "СП" code filled, an amount other than 0 and a currency code.
    bool IsFilled() const;

    TFirmLabel* tzPlat;
    TPlatData* tzData;
    TPlatSumma* tzSumma;
    TValue* Stamp;
    TValue* tzFNOMP() const { return KeyValue(); }

  private:
    std::vector<TGraphParent*> parts() const;
    std::vector<TGraphParent*> headerFields() const;
};

// Registers the payment order with the document factory.
void RegisterPaymentDocumentModels();
