/*
 * Keeps a warehouse's licence, kind, number, name, address and act as child values bound to
 * archive fields, and can write them into the shared book through a card installed from outside.
 * Loading, saving, searching and clearing go through the same children, with VremParGtdNo having
 * its own calls for all but the search. A change of the licence number or date comes back through
 * ChildChanged and may blank the kind, so the order of steps matters in clearing and copying.
 * Storing needs a card installed beforehand.
 */
#include "model/declaration/Sclad.h"

#include "core/data/Souz.h"
#include "model/declaration/FirmLabel.h"
#include "model/declaration/GtdNum.h"
#include "model/declaration/ReferenceBook.h"
#include "model/documents/ArcDocument.h"
#include "model/tree/SpravValue.h"
#include "model/tree/Value.h"
#include "platform/rtl/Questions.h"
#include "platform/vcl/Cursors.h"

#include <initializer_list>

using namespace Qt::Literals::StringLiterals;

namespace {

// Being a local static, the pointer exists from the first call, so installing works even during
// another unit's static initialisation.
TScladCard*& scladCard() {
    static TScladCard* card = nullptr;
    return card;
}

// The book's column as text; empty when the book lacks it.
QString scladBookText(TSouz& book, const QString& column) {
    return book.findField(column) ? book.FieldAsTrimString(column) : QString();
}

}  // namespace

void SetScladCard(TScladCard* card) {
    scladCard() = card;
}

TScladCard* InstalledScladCard() {
    return scladCard();
}

TSclad::TSclad(const QString& name, TGraphParent* parent, uint8_t mode, const QStringList& fieldNames)
    : TGraphParent(name, parent), Mode(mode) {
    // A short list is allowed: value() answers an empty string past its end. The cut to 11
    // characters comes before any suffix is added.
    const auto at = [&fieldNames](int i) { return fieldNames.value(i).left(11); };
    const QString act = at(6);
    LicNum = new TValue(u"LicNum"_s, this, {at(0)});
    LicDate = new TValue(u"LicDate"_s, this, {at(1)});
    TipData = new TValue(u"TipData"_s, this, {at(2)});
    TipNum = new TScladKindSwitch(u"TipNum"_s, this, {at(0).isEmpty() ? QString() : at(0) + u"_T"_s});
    TipNum->FirstOption = 1;
    TipNum->OptionCount = 2;
    VremParGtdNo = new TGtdNum(u"VremParGtdNo"_s, this, at(4));
    Name = new TValue(u"Name"_s, this, {at(5)});
    // With act base "X" the address field is "XA"; with no base and name field "N" it is "N_A";
    // with neither it stays empty instead of being a bare suffix.
    Addr = new TValue(u"Addr"_s, this,
                      {!act.isEmpty() ? act + u'A' : !at(5).isEmpty() ? at(5) + u"_A"_s : QString()});
    DocNo = new TValue(u"DocNo"_s, this, {act.isEmpty() ? QString() : act + u'B'});
    DocDate = new TValue(u"DocDate"_s, this, {act.isEmpty() ? QString() : act + u'C'});
    TipNum->SetTextDirect(u"1"_s);
}

void TSclad::Assign(TGraphParent* source) {
    auto* other = dynamic_cast<TSclad*>(source);
    if (!other || other == this)
        return;
    LicNum->Assign(other->LicNum);
    LicDate->Assign(other->LicDate);
    TipData->Assign(other->TipData);
    // Comes after the licence number and date, since emptying those can make ChildChanged clear a
    // kind copied earlier.
    TipNum->Assign(other->TipNum);
    Name->Assign(other->Name);
    Addr->Assign(other->Addr);
    VremParGtdNo->Assign(other->VremParGtdNo);
    DocNo->Assign(other->DocNo);
    DocDate->Assign(other->DocDate);
}

void TSclad::ChildChanged(TGraphParent* changed) {
    TGraphParent::ChildChanged(changed);
    if (changed != LicNum && changed != LicDate)
        return;
    // A date alone is enough to keep the kind, and a kind already empty is not cleared or bound
    // again.
    if (LicNum->IsEmpty() && LicDate->GetAsDate() == 0 && !TipNum->IsEmpty()) {
        TipNum->Clear();
        if (TDocumentRoot* doc = GetDocument())
            if (QObject* form = doc->GetBoundForm())
                TipNum->BindControls(form);
    }
}

void TSclad::LoadFromArchive(int16_t workArea, int16_t descWorkArea, int mode) {
    for (TValue* value : {LicNum, LicDate, TipData})
        value->LoadFromArchive(workArea, descWorkArea, mode);
    TipNum->LoadFromArchive(workArea, descWorkArea, mode);
    VremParGtdNo->LoadValues(workArea, descWorkArea, mode);
    for (TValue* value : {DocNo, DocDate, Name, Addr})
        value->LoadFromArchive(workArea, descWorkArea, mode);
}

void TSclad::SaveToArchive(int16_t workArea) {
    for (TValue* value : {LicNum, LicDate, TipData})
        value->SaveToArchive(workArea);
    TipNum->SaveToArchive(workArea);
    VremParGtdNo->SaveValues(workArea);
    for (TValue* value : {DocNo, DocDate, Name, Addr})
        value->SaveToArchive(workArea);
}

TGraphMain* TSclad::FindValue(const QString& key, int kind) {
    // The first child that answers wins, so this order decides between children matching the same
    // key.
    for (TGraphParent* node : std::initializer_list<TGraphParent*>{LicNum, LicDate, TipData, TipNum, Name, Addr,
                                                                   VremParGtdNo, DocNo, DocDate})
        if (TGraphMain* found = node->FindValue(key, kind))
            return found;
    return nullptr;
}

void TSclad::Clear() {
    for (TValue* value : {LicNum, LicDate, TipData, Name, Addr, DocNo, DocDate})
        value->Clear();
    // Has to follow the loop: once number and date are empty, ChildChanged may blank the kind, and
    // a 1 put earlier would be lost.
    TipNum->SetTextDirect(u"1"_s);
    VremParGtdNo->ClearValues();
}

void TSclad::rebind() {
    if (TDocumentRoot* doc = GetDocument())
        if (QObject* form = doc->GetBoundForm())
            BindControls(form);
}

bool TSclad::StoreInReference(int mode) {
    if (mode == 0 && rtl::ask(rtl::DlgKind::Confirmation, QString(), u"Добавить информацию в справочник?"_s,
                              rtl::mbYes | rtl::mbNo) != rtl::mrYes)
        return false;
    TScladCard* card = scladCard();
    if (!card)
        return false;
    TScladCardFields fields;
    if (auto* doc = dynamic_cast<TArcDocument*>(GetDocument()))
        if (auto* firm = dynamic_cast<TFirmLabel*>(doc->OwnFirm()); firm && firm->Inn)
            fields.Inn = firm->Inn->GetText();
    TReferenceBook book(QString::fromLatin1(ScladBookFileName), u"LCN"_s);
    if (!book.Open())
        return false;
    TSouz& table = book.Table();
    const QString licence = LicNum->GetText().trimmed();
    const vcl::Field* key = table.findField(u"SK_LCN"_s);
    // The licence is padded to the key field's width to match the space-filled text of a DBF
    // field: with width 10, "123/45" gets four spaces. Longer text is not cut, and without the
    // field the trimmed text is sought.
    const bool found = table.seek(key ? licence.leftJustified(key->size(), u' ') : licence);
    if (!book.BeginRecord(found, mode == 1))
        return false;
    {
        // The inner block ends the busy cursor before the modal card opens.
        vcl::BusyCursor busy;
        const auto either = [&table](const TValue* value, const QString& column) {
            return !value->IsEmpty() ? value->GetText() : scladBookText(table, column);
        };
        // Dates are judged by value, so text that reads as no date gives way to the book's.
        const auto eitherDate = [&table](const TValue* value, const QString& column) {
            return value->GetAsDate() != 0 ? value->GetText() : scladBookText(table, column);
        };
        fields.Lcn = LicNum->GetText();
        fields.Date = eitherDate(LicDate, u"SK_DATE"_s);
        fields.Name = either(Name, u"SK_NAME"_s);
        fields.Adr = either(Addr, u"SK_ADR"_s);
        fields.Type = either(TipData, u"SK_TYPE"_s);
        // Only text beginning with 2 selects the second kind; an empty one falls to the first.
        fields.TipNum2 = either(TipNum, u"SK_TYPENUM"_s).trimmed().startsWith(u'2');
        fields.DocNo = either(DocNo, u"SK_DOCNO"_s);
        fields.DocDate = eitherDate(DocDate, u"SK_DOCDATE"_s);
    }
    if (card->Execute(fields, table)) {
        LicNum->SetText(fields.Lcn);
        TipData->SetText(fields.Type);
        TipNum->SetText(fields.TipNum2 ? u"2"_s : u"1"_s);
        Name->SetText(fields.Name);
        Addr->SetText(fields.Adr);
        rebind();
    }
    return true;
}
