// The declarant block of a declaration (box 54 of the cargo declaration): the date and place of the
// declaration, the declarant's person data, broker licence, contract, document of authority and identity
// document. The block stores the person into the shared person book FIO_DECL.DBF and is filled from a
// record of that book.
#pragma once

#include "model/tree/GraphParent.h"
#include "platform/rtl/DateTime.h"

#include <QString>
#include <QStringList>

#include <cstdint>

class TInfoLine;
class TMarkedLine;
class TSwitchValue;
class TValue;

// One person of FIO_DECL.DBF as the person-book picker delivers it (texts cut to their fields' lengths
// there: FIO 20, TIPLIC 10, City 25, Address 40, LicNo 20, Post 50, Phone 12, Docum 30, NDocum 23,
// P_DocCode 2, P_Docum 30, P_Abbrev 6, P_Seria 11, P_NDocum 20, P_Org 80, Dogovor_N 30, INN 10).
struct TDeclarantPerson {
    QString FIO, TIPLIC, City, Address, LicNo;
    rtl::DateTime LicDate = 0;
    QString Post, Phone, Docum, NDocum;
    rtl::DateTime dFrom = 0, dTo = 0;
    QString P_DocCode, P_Docum, P_Abbrev, P_Seria, P_NDocum;
    rtl::DateTime P_dFrom = 0;
    QString P_Org, Dogovor_N;
    rtl::DateTime Dogovor_D = 0;
    QString INN;
};

inline const QString PersonBookFileName = QStringLiteral("FIO_DECL.DBF");

class TGtdRegistr : public TGraphParent {
  public:
    // Field names G0 .. G14; documents without the broker's licence give G0 .. G10 only.
    TGtdRegistr(const QString& name, TGraphParent* parent, const QStringList& fieldNames);

    // The items of another declarant block, then the identity document's number from its kind name.
    void Assign(TGraphParent* source) override;
    // Stores the person into the person book, as the account box stores itself: mode 0 asks first, 1 is
    // silent (and never overwrites), any other writes without the first question. True when a record was
    // written.
    bool StoreInReference(int mode) override;

    // Loads the items, then a blank identity-document number takes the kind name.
    void ReadFields(int16_t workArea, int16_t descWorkArea, int mode);
    // With SaveInDict on, a silent store into the person book first.
    void WriteFields(int16_t workArea);
    void ClearFields();
    TGraphMain* FindItem(const QString& key, int kind);

    // Fills the block from a record of the person book; each change is told.
    void AssignDeclarant(const TDeclarantPerson& person);

    TValue* INN_Brok = nullptr;
    TValue* KPP_Brok = nullptr;
    TSwitchValue* TipN = nullptr;
    TValue* Date = nullptr;
    // Under the 2004 rules the licence number and date, else the city and address.
    TValue* Place = nullptr;
    TValue* Adress = nullptr;
    TInfoLine* Dogovor = nullptr;
    TValue* Fio = nullptr;
    TValue* Phone = nullptr;
    TValue* Post = nullptr;
    TValue* Fio2 = nullptr;
    TValue* BrokS = nullptr;
    TValue* BrokN = nullptr;
    TValue* BrokD = nullptr;
    TValue* BrokFKN = nullptr;
    TInfoLine* Doc = nullptr;
    TMarkedLine* UdLic = nullptr;

  private:
    // The plain values in the order they are read, written and cleared.
    std::vector<TValue*> values() const;
    void numberFromKindName();
};
