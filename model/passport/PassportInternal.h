// The deal passport (document kind 84): the bank document that registers a foreign trade contract, in the
// older form (sheet codes 1 export, 2 import, 3 barter) and in the form of bank instruction 117-I (sheet
// code 9), both over one record layout of table 1 with the permits as back-sheet rows of table 3. The model
// keeps the bank's code and the first part of the number in step, gives the terms of payment their
// direction by the sheet code, composes the resident's address from its parts, builds itself from a cargo
// declaration and asks before it stores a second passport under a number the archive has already.
#pragma once

#include "model/documents/ArcDocument.h"

#include <vector>

class TBank;
class TBooleanValue;
class TContractData;
class TFirmLabel;
class TMenData;
class TPasspNumber;
class TPermitsTable;
class TStrLines;
class TValue;

class TPassportInternal : public TArcDocument {
  public:
    TPassportInternal();

    // The header values, then every member, from another passport.
    void Assign(TGraphParent* source) override;
    // The bank code and the number's first part in step, the terms' direction by the sheet code (while not
    // saving or creating); the address composed from its parts and the composing stopped by a typed
    // address (while idle); then the base.
    void ChildChanged(TGraphParent* changed) override;
    // Place, OKP code, sheet code and every member (the permits from table 3), three permission values from
    // their older fields when empty, then the base's date, time and status; an empty address is composed
    // from its parts.
    void LoadHeader(const TWorkAreaSet& areas, int16_t descArea, int mode) override;
    // The importer of an import or barter passport, else the exporter.
    TGraphParent* OwnFirm() override;
    // The text of the passport's own number.
    TValue* DocNumberValue() override;
    // The base load, the type code of the header record, the header with it and the code into FSLKT.
    int LoadDocument(TArchivModule* module, int16_t descArea, bool prepareCopy) override;
    // A new record first passes the duplicate check (below); the store itself is the base's. -1000 when
    // the user cancels it: nothing is written and the document stays modified.
    int SaveDocument(const TWorkAreaSet& areas, int archNumber) override;
    // The archive code, place, OKP code, sheet code and archive number, then the members in order.
    TGraphMain* FindHeaderValue(const QString& key, int keyKind) override;
    // While saving: the sheet code and every member, the archive code, number and place, then the base's
    // date, time, status and kind.
    void SaveHeader(const TWorkAreaSet& areas) override;
    // A stored 0: 9 in the window of the 117-I form, else 1.
    int TypeCodeOf(int16_t area) override;
    bool IsImport() override;
    bool IsExport() override;
    // The barter passport.
    bool IsTransit() override;
    void ConvertFromKind0(const TConvertRequest& request) override;

    // Every member emptied; the permits keep one blank row.
    void ClearValues();
    // The resident's address from its non-empty parts, house, building and office with their words; shown
    // again on the window.
    void ComposeExporterAddress();
    int SheetCode() const;
    // The window the passport is shown in, known before the window binds the boxes: a passport loaded there
    // takes its default sheet code from it.
    void BindToWindow(QObject* window);

    TValue* tzFNOMP() const { return KeyValue(); }

    TPasspNumber* Header;
    TValue* P_KPP;
    TFirmLabel* Exporter;
    TStrLines* DetailedAddr;
    TValue* P4DReg;
    TFirmLabel* Importer;
    TValue* P8DReg;
    TValue* P_32;
    TBooleanValue* P_33;
    TBank* ImpBank;
    TBank* PodpBank;
    TValue* NumPred;
    TValue* D1Pred;
    TValue* SumPred;
    TValue* D2Pred;
    TValue* OrgPred;
    TValue* PB_Kot;
    TValue* P_Ot;
    TContractData* Contract;
    TMenData* BankOwn;
    TMenData* RussOwn;
    TValue* SpecialMark;
    TMenData* CopyAssure;
    TValue* P_REGN;
    TValue* PB_ValPasImEx;
    TPasspNumber* PB_ValPasNum;
    TValue* POld_ValPasImEx;
    TPasspNumber* POld_PasNum;
    TValue* PB_Exp;
    TValue* PB_Imp;
    TBooleanValue* PBZAK;
    TValue* PBDZAK;
    TBooleanValue* PDEL;
    TBooleanValue* PBZAM;
    TValue* PB_B_GTK;
    TValue* PB_IZ_GTK;
    TValue* PB_B_GTKP;
    TValue* PB_B_IM;
    TValue* PB_IZ_IM;
    TValue* PBKOR;
    TValue* PBNOP;
    TValue* PBSTAT;
    TPermitsTable* Permits;

    // While set, a change of an address part composes the resident's address; typing the address itself
    // clears it. Set at creation; a load sets it when the address is empty and clears it otherwise.
    bool ComposeAddress = true;

  private:
    // The members in the order they are made, loaded, stored, cleared, assigned and searched.
    std::vector<TGraphParent*> members() const;
    // The header values the passport loads, stores, assigns and searches, in its order.
    std::vector<TValue*> headerValues() const;
    // Binds the node again to the window while idle.
    void rebindWhenIdle(TGraphParent* node);
    // The bank's code and the number's first part follow each other.
    void keepBankCodeInStep(TValue* changed);
    // The duplicate check: true to store (archNumber may have become the found record's), false to cancel.
    bool confirmNewNumber(const TWorkAreaSet& areas, int& archNumber);
    // Takes a number typed by the user into the header; the sheet code follows a "1/" form or a 117-I one.
    void takeTypedNumber(const QString& text);

    TValue* okpValue_ = nullptr;
    bool keepingInStep_ = false;
};

// Registers the deal passport with the document factory.
void RegisterPassportDocumentModels();
