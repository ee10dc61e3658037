// The organisation block: every box that names an organisation or a person (sender, recipient,
// declarant, carrier, payer, ...) holds one, about forty values on fields the document names: identifiers,
// name and address, country, broker licence, customs registration, head organisation, identity document
// and patent. The block keeps the editability of its values in step with what is filled, and stores the
// organisation into the shared organisation books REG_TI.DBF (domestic) and REG_IN.DBF (foreign).
#pragma once

#include "model/boxes/RegTamNo.h"
#include "model/tree/GraphParent.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

class TBooleanValue;
class TCountry;
class TInfoLine;
class TMarkedLine;
class TReferenceBook;
class TSouz;
class TValue;

// Legal-form prefixes ShortFirmName takes off a name, in the order they are tried.
inline const QStringList LegalFormPrefixes = {QStringLiteral("АООТ"), QStringLiteral("АО"),
                                              QStringLiteral("АОЗТ"), QStringLiteral("ООО"),
                                              QStringLiteral("ТОО"),  QStringLiteral("ЗАО")};
// The name as the books key it: upper-cased, the part in quotes when there is one, else without its legal
// form prefix.
QString ShortFirmName(const QString& text);

class TFirmLabel : public TGraphParent, public TFirmBoxNode {
  public:
    static constexpr int FieldNameCount = 22;

    // Field names P0 .. P21 (a name not given is none); P21 is the base of the identifiers, identity
    // document, registration and patent. Role 0 any, 1 sender side, 2 receiver side, 3 carrier,
    // 4 declarant, 5 financial settlement, 6 principal; above 6 never stored.
    TFirmLabel(const QString& name, TGraphParent* parent, const QStringList& fieldNames, uint8_t role);

    // Every item of another organisation block, each change told.
    void Assign(TGraphParent* source) override;
    void ChildChanged(TGraphParent* changed) override;
    // Mode 0 asks first, 1 is silent (and never overwrites), any other stores without the first question.
    bool StoreInReference(int mode) override;
    void BindControls(QObject* form) override;
    // The items, then: a country other than "" and "777" drops the stored INN, and the first load sets the
    // item states; both also when the load fails.
    void LoadFromArchive(int16_t workArea, int16_t descWorkArea, int mode) override;
    // With SaveInDict on, a silent store into the books first.
    void SaveToArchive(int16_t workArea) override;
    void Clear() override;

    virtual TGraphMain* FindItem(const QString& key, int kind);
    virtual bool IsEmpty() const;
    // A reference to another box of the document: its identifiers and the name "СМ.ГРАФУ " + box; with
    // no box text a full copy.
    virtual void ReferToBox(TFirmLabel* source, const QString& boxText);

    void UpdateItemStates();
    void SetRegistrationState(bool on);
    // Country name and city in front of the address, blank parts left out, without notification.
    void PrefixAddress();
    // The change handler of the identity document's kind code and name.
    void PersonDocKindChanged(TValue* value);

    bool Busy = false;
    bool StatesApplied = false;
    QString OwnerInn;
    uint8_t Role = 0;

    TValue* Okpo = nullptr;
    TValue* OGRN = nullptr;
    TValue* ITN_Tranzit = nullptr;
    TValue* DriverType = nullptr;
    TValue* Okpo2 = nullptr;
    TValue* Index = nullptr;
    TValue* Name = nullptr;
    TValue* Through = nullptr;
    TValue* City = nullptr;
    TValue* Adress = nullptr;
    TValue* Street = nullptr;
    TCountry* Country = nullptr;
    TValue* Tel = nullptr;
    TValue* Fax = nullptr;
    TValue* Id = nullptr;
    TValue* Kateg = nullptr;
    TValue* Soato = nullptr;
    TValue* Inn = nullptr;
    TValue* Inn2 = nullptr;
    TValue* LicN = nullptr;
    TValue* LicNK = nullptr;
    TValue* LicD = nullptr;
    TValue* LicNC = nullptr;
    TValue* StationCode = nullptr;
    TValue* StationName = nullptr;
    TBooleanValue* IsPodrazd = nullptr;
    TValue* Name_g = nullptr;
    TCountry* Country_g = nullptr;
    TValue* Index_g = nullptr;
    TValue* City_g = nullptr;
    TValue* Adress_g = nullptr;
    TValue* Tel_g = nullptr;
    TValue* fkn_g = nullptr;
    TValue* NKUch = nullptr;
    TValue* DKUch = nullptr;
    TValue* KPP = nullptr;
    TBooleanValue* IsKontragent = nullptr;
    TMarkedLine* UdLic = nullptr;
    TRegTamNo* RTN = nullptr;
    TInfoLine* Patent = nullptr;

  protected:
    // The writers of the roles on the chosen book; each true when it wrote a record.
    bool WriteFirmRecord(TReferenceBook& book, bool silent);
    bool WriteMoverRecord(bool silent);
    bool WriteDeclarantRecord(TReferenceBook& book, bool silent);
    bool WriteSettlementRecord(TReferenceBook& book, bool silent);
    // Seeks the identity document on tag UDLIC; false when the book has no such tag or columns.
    bool FindByPersonDocument(TSouz& table);

  private:
    enum class Writer { Firm, Mover, Declarant, Settlement };
    bool writeRecord(TReferenceBook& book, bool found, bool silent, Writer writer);
    bool seekInn(TSouz& table);
    // The plain values directly below the block, in the order they are written.
    std::vector<TValue*> plainValues() const;
    bool isLicenceValue(const TGraphParent* node) const;
};

// The declarant of box 14 accredited as a special one: category 38 with "0001" or 39 with "0002".
bool IsSpecialPaymentDeclarant(const TFirmLabel* declarant);

// Sets the fill states of a block's identifiers, identity document, registration and patent.
void SetFirmLabelFillState(TFirmLabel* block, uint8_t state);
// Exchanges the data of two blocks of one shape, each keeping its own INN; false, with both unchanged,
// when they differ in shape or the exchange fails.
bool CopyFirmLabel(TFirmLabel* a, TFirmLabel* b);
