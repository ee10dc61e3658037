/*
 * Holds the declarant's details as plain values and three document lines, and moves them between
 * the archive, another block and the person book. Loading and copying end by filling a blank
 * identity-document number from its kind name. Saving may first put the person into the book,
 * where the trimmed name is the search key, and a picked record comes back through
 * AssignDeclarant. The two directions must agree on which column belongs to which value.
 */
#include "model/declaration/GtdRegistr.h"

#include "core/settings/SetGroupsDecl.h"
#include "core/settings/Settings.h"
#include "core/text/PathText.h"
#include "core/text/TextEdit.h"
#include "model/declaration/InfoLine.h"
#include "model/declaration/ReferenceBook.h"
#include "model/tree/SpravValue.h"
#include "model/tree/Value.h"
#include "platform/rtl/Questions.h"
#include "platform/vcl/Cursors.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// Builds a field name from another one; a blank base gives no name, since the suffix alone would
// point at a field of its own. The result is cut to 11 characters, so "DECLARANT" with "_INN"
// gives "DECLARANT_I". A four-character suffix survives whole only on a base of at most 7
// characters.
QString derived(const QString& base, const QString& suffix) {
    return IsBlank(base) ? QString() : (base + suffix).left(11);
}

}  // namespace

TGtdRegistr::TGtdRegistr(const QString& name, TGraphParent* parent, const QStringList& fieldNames)
    : TGraphParent(name, parent) {
    auto g = [&](int i) { return DocLineFieldName(fieldNames, i).left(11); };
    INN_Brok = new TValue(u"INN_Brok"_s, this, {derived(g(10), u"_INN"_s)});
    KPP_Brok = new TValue(u"KPP_Brok"_s, this, {derived(g(10), u"_KPP"_s)});
    // The switch has no entry of its own in the list: its name is derived from that of the place,
    // G1.
    TipN = new TSwitchValue(u"TipN"_s, this, {derived(g(1), u"_T"_s)});
    TipN->OptionCount = 2;
    TipN->FirstOption = 1;
    Date = new TValue(u"Date"_s, this, {g(0)});
    Place = new TValue(u"Place"_s, this, {g(1)});
    Adress = new TValue(u"Adress"_s, this, {g(2)});
    Dogovor = new TInfoLine(u"Dogovor"_s, this, {g(9), derived(g(9), u"DF"_s)});
    Fio = new TValue(u"Fio"_s, this, {g(3)});
    Phone = new TValue(u"Phone"_s, this, {g(4)});
    Post = new TValue(u"Post"_s, this, {g(5)});
    Fio2 = new TValue(u"Fio2"_s, this, {g(6)});
    BrokS = new TValue(u"BrokS"_s, this, {g(11)});
    BrokN = new TValue(u"BrokN"_s, this, {g(12)});
    BrokD = new TValue(u"BrokD"_s, this, {g(13)});
    BrokFKN = new TValue(u"BrokFKN"_s, this, {g(14)});
    Doc = new TInfoLine(u"Doc"_s, this, {derived(g(0), u"D"_s), derived(g(0), u"DF"_s), derived(g(0), u"DT"_s)});
    const QString g7 = g(7);
    // The line takes its names by position, so the list has eight entries even when G7 is blank.
    // In that case G8 is left out as well, and the whole identity document is without fields.
    QStringList person(8);
    if (!IsBlank(g7))
        person = {g7, derived(g7, u"F"_s), derived(g7, u"T"_s), derived(g7, u"8E"_s),
                  QString(), derived(g7, u"C"_s), g(8), QString()};
    UdLic = new TMarkedLine(u"UdLic"_s, this, person);
}

// Writing, clearing and copying go through this list, but ReadFields and FindItem spell out their
// own. A new plain value has to be added in all three places, or it would be saved and never
// loaded or found.
std::vector<TValue*> TGtdRegistr::values() const {
    return {INN_Brok, KPP_Brok, TipN, Date, Place, Adress, Fio, Phone, Post, Fio2, BrokS, BrokN, BrokD, BrokFKN};
}

void TGtdRegistr::numberFromKindName() {
    TValue* kindName = UdLic->CodeVid->NameValue();
    // A number already present is kept; only a blank one is filled, and only when the kind name
    // has text.
    if (IsBlank(UdLic->Number->GetText()) && !IsBlank(kindName->GetText()))
        UdLic->Number->SetText(kindName->GetText());
}

void TGtdRegistr::ReadFields(int16_t workArea, int16_t descWorkArea, int mode) {
    // The cast gives the braced list a single element type, which the loop needs because TipN is a
    // pointer to a derived class.
    for (TValue* v : {INN_Brok, KPP_Brok, static_cast<TValue*>(TipN), Date, Place, Adress})
        v->LoadFromArchive(workArea, descWorkArea, mode);
    Dogovor->ReadFields(workArea, descWorkArea, mode);
    for (TValue* v : {Fio, Phone, Post, Fio2, BrokS, BrokN, BrokD, BrokFKN})
        v->LoadFromArchive(workArea, descWorkArea, mode);
    Doc->ReadFields(workArea, descWorkArea, mode);
    UdLic->ReadFields(workArea, descWorkArea, mode);
    // This has to follow the reading of UdLic, because both the number and the kind name come from
    // that line.
    numberFromKindName();
}

void TGtdRegistr::WriteFields(int16_t workArea) {
    // The result is ignored: a person without a name, or a book that does not open, does not stop
    // the block itself from being written.
    if (SaveInDictOn())
        StoreInReference(1);
    for (TValue* v : values())
        v->SaveToArchive(workArea);
    Dogovor->WriteFields(workArea);
    Doc->WriteFields(workArea);
    UdLic->WriteFields(workArea);
}

void TGtdRegistr::ClearFields() {
    for (TValue* v : values())
        v->Clear();
    Dogovor->ClearFields();
    Doc->ClearFields();
    UdLic->ClearFields();
}

// The first match wins, so the order of the searches decides which item is returned if several
// answer to the same key.
TGraphMain* TGtdRegistr::FindItem(const QString& key, int kind) {
    for (TValue* v : {INN_Brok, KPP_Brok, Date, static_cast<TValue*>(TipN), Place, Adress})
        if (TGraphMain* found = v->FindValue(key, kind))
            return found;
    if (TGraphMain* found = Dogovor->FindItem(key, kind))
        return found;
    for (TValue* v : {Fio, Phone, Post, Fio2, BrokS, BrokN, BrokD, BrokFKN})
        if (TGraphMain* found = v->FindValue(key, kind))
            return found;
    if (TGraphMain* found = Doc->FindItem(key, kind))
        return found;
    return UdLic->FindItem(key, kind);
}

void TGtdRegistr::Assign(TGraphParent* source) {
    auto* other = dynamic_cast<TGtdRegistr*>(source);
    if (!other || other == this)
        return;
    const std::vector<TValue*> mine = values();
    const std::vector<TValue*> theirs = other->values();
    // The values are paired by position, which works because both lists come from the same
    // values().
    for (size_t i = 0; i < mine.size(); ++i)
        mine[i]->Assign(theirs[i]);
    Dogovor->Assign(other->Dogovor);
    Doc->Assign(other->Doc);
    UdLic->Assign(other->UdLic);
    numberFromKindName();
}

bool TGtdRegistr::StoreInReference(int mode) {
    const bool silent = mode == 1;
    if (mode == 0 && rtl::ask(rtl::DlgKind::Confirmation, QString(), u"Добавить информацию в справочник?"_s,
                            rtl::mbYes | rtl::mbNo) != rtl::mrYes)
        return false;
    // The name is the key of the book, so no record is written without it. Silent mode returns
    // false without the error message.
    if (IsBlank(Fio->GetText())) {
        if (!silent)
            rtl::ask(rtl::DlgKind::Error, QString(),
                     u"Фамилия декларанта не указана.\rЗапись в классификатор невозможна."_s, rtl::mbOK);
        return false;
    }
    TReferenceBook book(PersonBookFileName, u"NAME"_s);
    if (!book.Open())
        return false;
    TSouz& table = book.Table();
    const QString name = TrimSpaces(Fio->GetText());
    const vcl::Field* fio = table.findField(u"FIO"_s);
    // The key is padded with blanks to the width of the FIO column. With a width of 20, a name of
    // 6 letters gets 14 blanks. If the column is not found, the bare name is sought.
    const bool found = table.seek(fio ? PadRight(name, fio->size(), u' ') : name);
    // The outcome of the search and the silent flag are passed on together; when no record may be
    // begun, the book is left before any column is set.
    if (!book.BeginRecord(found, silent))
        return false;

    vcl::BusyCursor busy;
    auto put = [&](const QString& column, const QString& text) { SetFieldIfFilledQuiet(table, column, text); };
    put(u"FIO"_s, name);
    // The 2004 setting decides what Place and Adress mean, so they go to the licence columns or to
    // the address columns. AssignDeclarant makes the same choice when it reads a record back.
    if (TariffEdition2004) {
        put(u"LICNO"_s, Place->GetText());
        put(u"LICDATE"_s, Adress->GetText());
    } else {
        put(u"CITY"_s, Place->GetText());
        put(u"Address"_s, Adress->GetText());
    }
    put(u"TipLic"_s, TipN->GetText());
    put(u"Dogovor_N"_s, Dogovor->Number->GetText());
    put(u"Dogovor_D"_s, Dogovor->DateFrom->GetText());
    put(u"Post"_s, Post->GetText());
    put(u"Phone"_s, Phone->GetText());
    put(u"Docum"_s, Doc->Number->GetText());
    put(u"NDocum"_s, Doc->Name->GetText());
    SetDateFieldIfDate(table, u"dFrom"_s, Doc->DateFrom, true);
    SetDateFieldIfDate(table, u"dTo"_s, Doc->DateTo, true);
    put(u"P_DocCode"_s, UdLic->CodeVid->Code()->GetText());
    if (!UdLic->SharesNumber())
        put(u"P_Abbrev"_s, UdLic->CodeVid->NameValue()->GetText());
    put(u"P_Docum"_s, UdLic->Number->GetText());
    put(u"P_Seria"_s, UdLic->SerNumber->GetText());
    put(u"P_NDocum"_s, UdLic->Name->GetText());
    SetDateFieldIfDate(table, u"P_dFrom"_s, UdLic->DateFrom, true);
    put(u"P_Org"_s, UdLic->Key->GetText());
    // All columns must be set between BeginRecord and this call, which completes the record.
    book.Post();
    return true;
}

void TGtdRegistr::AssignDeclarant(const TDeclarantPerson& person) {
    // The record's INN goes to BrokFKN below, so these two are emptied; otherwise the previous
    // declarant's numbers would stay beside the new name.
    INN_Brok->SetText(QString());
    KPP_Brok->SetText(QString());
    Fio->SetText(person.FIO);
    if (TariffEdition2004) {
        Place->SetText(person.LicNo);
        Adress->SetAsDate(person.LicDate);
    } else {
        Place->SetText(person.City);
        Adress->SetText(person.Address);
    }
    Phone->SetText(person.Phone);
    Post->SetText(person.Post);
    Doc->Number->SetText(person.Docum);
    Doc->Name->SetText(person.NDocum);
    Doc->DateFrom->SetAsDate(person.dFrom);
    Doc->DateTo->SetAsDate(person.dTo);
    UdLic->CodeVid->Code()->SetText(person.P_DocCode);
    UdLic->CodeVid->NameValue()->SetText(person.P_Abbrev);
    UdLic->Number->SetText(person.P_Docum);
    UdLic->Name->SetText(person.P_NDocum);
    UdLic->SerNumber->SetText(person.P_Seria);
    UdLic->DateFrom->SetAsDate(person.P_dFrom);
    Dogovor->Number->SetText(person.Dogovor_N);
    Dogovor->DateFrom->SetAsDate(person.Dogovor_D);
    TipN->SetText(person.TIPLIC);
    UdLic->Key->SetText(person.P_Org);
    // The licence type fills both TipN and BrokS. Its number and date go to the Brok values under
    // either edition, so under the 2004 rules they appear here and in Place and Adress. Date and
    // Fio2 are not touched by the record.
    BrokS->SetText(person.TIPLIC);
    BrokN->SetText(person.LicNo);
    BrokD->SetAsDate(person.LicDate);
    BrokFKN->SetText(person.INN);
}
