/*
 * Builds, loads, searches and saves a payment order as a document of kind 98. The document owns a
 * payer label, a block of order data, an amount with currency and a stamp, and it borrows a few
 * header values from its base class. Loading and saving hand the first work area to these parts in
 * turn and then call the base. Saving first recomputes the stamp from the payer, so the stored
 * stamp follows the payer's current codes. The kind must be registered through
 * RegisterPaymentDocumentModels before the factory can use this maker.
 */
#include "model/payment/PlatMainInternal.h"

#include "model/declaration/FirmLabel.h"
#include "model/documents/DocumentFactory.h"
#include "model/documents/Valute.h"
#include "model/transit/DocBook.h"
#include "model/transit/PrilInternal.h"
#include "model/tree/Value.h"

#include <initializer_list>

using namespace Qt::Literals::StringLiterals;

namespace {

// TFirmLabel takes its field names by position. The positions not set here keep empty names, so an
// index must not be shifted.
QStringList platPayerFields() {
    QStringList fields(TFirmLabel::FieldNameCount);
    fields[0] = u"OKPO"_s;
    fields[11] = u"INN"_s;
    fields[20] = u"KPP"_s;
    fields[21] = u"G02"_s;
    return fields;
}

// An index past the end of the list gives an empty name, and a longer name is cut to 11
// characters.
QString platField(const QStringList& fields, int i) {
    return fields.value(i).left(11);
}

// A null value counts as blank, so callers can pass optional parts without testing them.
bool platBlank(const TValue* value) {
    return !value || value->GetText().trimmed().isEmpty();
}

}  // namespace

// --- TPlatData ---------------------------------------------------------------------------------------

TPlatData::TPlatData(const QString& name, TGraphParent* parent, const QStringList& f) : TGraphParent(name, parent) {
    // The names are taken by position: in this document entry 0 is K92 for Number and entry 5 is
    // PRIZ. Reordering the caller's list would bind values to the wrong fields.
    Number = new TValue(u"Number"_s, this, {platField(f, 0)});
    Date = new TValue(u"Date"_s, this, {platField(f, 1)});
    SP = new TValue(u"SP"_s, this, {platField(f, 2)});
    BankId = new TValue(u"BankId"_s, this, {platField(f, 3)});
    DateIn = new TValue(u"DateIn"_s, this, {platField(f, 4)});
    PRIZ = new TValue(u"PRIZ"_s, this, {platField(f, 5)});
}

// The one list behind assigning, clearing, loading, saving and searching. A value left out of it
// would be skipped by all five.
std::vector<TGraphParent*> TPlatData::values() const {
    return {Number, Date, SP, BankId, DateIn, PRIZ};
}

void TPlatData::Assign(TGraphParent* source) {
    auto* other = dynamic_cast<TPlatData*>(source);
    // A source of another class fails the cast and leaves this block as it was, as does assigning
    // a block to itself.
    if (!other || other == this)
        return;
    const auto mine = values();
    const auto theirs = other->values();
    // Pairing by index works because both lists come from values() and so have the same order and
    // length.
    for (size_t i = 0; i < mine.size(); ++i)
        mine[i]->Assign(theirs[i]);
}

void TPlatData::ClearValues() {
    for (TGraphParent* value : values())
        value->Clear();
}

void TPlatData::LoadValues(int16_t workArea, int16_t descWorkArea, int mode) {
    for (TGraphParent* value : values())
        value->LoadFromArchive(workArea, descWorkArea, mode);
}

void TPlatData::SaveValues(int16_t workArea) {
    for (TGraphParent* value : values())
        value->SaveToArchive(workArea);
}

TGraphMain* TPlatData::FindValue(const QString& key, int kind) {
    return FindValueAmong(values(), key, kind);
}

// --- TPlatSumma --------------------------------------------------------------------------------------

TPlatSumma::TPlatSumma(const QString& name, TGraphParent* parent, const QStringList& f) : TGraphParent(name, parent) {
    Summa = new TValue(u"Summa"_s, this, {platField(f, 0)});
    Valuta = new TValute(u"Valuta"_s, this,
                         {platField(f, 1), platField(f, 2), platField(f, 3), platField(f, 4), platField(f, 5)}, 12);
}

void TPlatSumma::Assign(TGraphParent* source) {
    auto* other = dynamic_cast<TPlatSumma*>(source);
    if (!other || other == this)
        return;
    Summa->Assign(other->Summa);
    Valuta->Assign(other->Valuta);
}

void TPlatSumma::ClearValues() {
    Summa->Clear();
    Valuta->Clear();
}

void TPlatSumma::LoadValues(int16_t workArea, int16_t descWorkArea, int mode) {
    Summa->LoadFromArchive(workArea, descWorkArea, mode);
    Valuta->LoadFromArchive(workArea, descWorkArea, mode);
}

void TPlatSumma::SaveValues(int16_t workArea) {
    Summa->SaveToArchive(workArea);
    Valuta->SaveToArchive(workArea);
}

// The amount is searched before the currency, so it wins if both answer to a key.
TGraphMain* TPlatSumma::FindValue(const QString& key, int kind) {
    if (TGraphMain* found = Summa->FindValue(key, kind))
        return found;
    return Valuta->FindValue(key, kind);
}

// --- TPlatMainInternal -------------------------------------------------------------------------------

TPlatMainInternal::TPlatMainInternal(const QString& className) : TArcDocument(98, className) {
    state_ = dsCreating;
    tzPlat = new TFirmLabel(u"tzPlat"_s, this, platPayerFields(), 0);
    tzData = new TPlatData(u"tzData"_s, this, {u"K92"_s, u"K93"_s, u"SP"_s, u"BANK_ID"_s, u"K96"_s, u"PRIZ"_s});
    // Entry 0 names the amount and the other five go to the currency. Only K_VAL is named among
    // those, as the second of the five.
    tzSumma = new TPlatSumma(u"tzSumma"_s, this, {u"K95"_s, QString(), u"K_VAL"_s, QString(), QString(), QString()});
    Stamp = new TValue(u"Stamp"_s, this, {u"K100"_s});
    state_ = dsIdle;
}

std::vector<TGraphParent*> TPlatMainInternal::parts() const {
    return {tzPlat, tzData, tzSumma, Stamp};
}

std::vector<TGraphParent*> TPlatMainInternal::headerFields() const {
    std::vector<TGraphParent*> fields;
    // The call names TArcDocument explicitly. The override in this class itself calls
    // headerFields, so a virtual call would recurse without end. Fields the base does not know are
    // left out, so callers get no null entries.
    for (const QString& field : {u"FNOM_P"_s, u"FKOD_ARC"_s, u"FMESTO"_s, u"FKOD_OKP"_s, u"FND"_s, u"FSLKT"_s})
        if (TGraphMain* value = const_cast<TPlatMainInternal*>(this)->TArcDocument::FindHeaderValue(field, 3))
            fields.push_back(value);
    return fields;
}

void TPlatMainInternal::LoadHeader(const TWorkAreaSet& areas, int16_t descArea, int mode) {
    const uint8_t before = state_;
    state_ = dsLoading;
    // Puts the earlier state back on leaving the method, also when a load throws, so the document
    // cannot stay in dsLoading.
    const struct Restore {
        TPlatMainInternal* doc;
        uint8_t state;
        ~Restore() { doc->SetState(state); }
    } restore{this, before};
    tzPlat->LoadFromArchive(areas[0], descArea, mode);
    tzData->LoadValues(areas[0], descArea, mode);
    tzSumma->LoadValues(areas[0], descArea, mode);
    Stamp->LoadFromArchive(areas[0], descArea, mode);
    // A shorter list than headerFields: FNOM_P and FKOD_ARC are not read in this loop.
    for (const QString& field : {u"FMESTO"_s, u"FKOD_OKP"_s, u"FND"_s, u"FSLKT"_s})
        if (TGraphMain* value = TArcDocument::FindHeaderValue(field, 3))
            value->LoadFromArchive(areas[0], descArea, mode);
    // The status flags and the operation's date and time, which every save writes back.
    TArcDocument::LoadHeader(areas, descArea, mode);
}

TGraphParent* TPlatMainInternal::OwnFirm() {
    return tzPlat;
}

TValue* TPlatMainInternal::DocNumberValue() {
    return dynamic_cast<TValue*>(TArcDocument::FindHeaderValue(u"FND"_s, 3));
}

int TPlatMainInternal::LoadDocument(TArchivModule* module, int16_t descArea, bool prepareCopy) {
    // Starts zeroed and is passed on to LoadDocumentHeader together with the document.
    TWorkAreaSet areas{};
    return LoadDocumentHeader(*this, module, descArea, prepareCopy, areas);
}

// The first match wins, in the order payer, data, amount, stamp, listed header values. A base
// value outside headerFields is not found through this method, and an unknown key gives nullptr.
TGraphMain* TPlatMainInternal::FindHeaderValue(const QString& key, int keyKind) {
    if (TGraphMain* found = tzPlat->FindValue(key, keyKind))
        return found;
    for (TGraphParent* node : std::initializer_list<TGraphParent*>{tzData, tzSumma, Stamp})
        if (TGraphMain* found = node->FindValue(key, keyKind))
            return found;
    for (TGraphParent* node : headerFields())
        if (TGraphMain* found = node->FindValue(key, keyKind))
            return found;
    return nullptr;
}

void TPlatMainInternal::SaveHeader(const TWorkAreaSet& areas) {
    // The OKPO loses its outer spaces, the INN its inner ones too: " 123 " and "77 01" give
    // "1237701" as the source of the stamp. A missing part adds nothing.
    const QString okpo = tzPlat->Okpo ? tzPlat->Okpo->GetText().trimmed() : QString();
    const QString inn = tzPlat->Inn ? tzPlat->Inn->GetText().remove(u' ') : QString();
    // Must come before Stamp->SaveToArchive below, or the record would keep the stamp of the
    // previous payer.
    Stamp->SetText(PayerStampText(okpo + inn));
    tzPlat->SaveToArchive(areas[0]);
    tzData->SaveValues(areas[0]);
    tzSumma->SaveValues(areas[0]);
    Stamp->SaveToArchive(areas[0]);
    for (TGraphParent* node : headerFields())
        node->SaveToArchive(areas[0]);
    TArcDocument::SaveHeader(areas);
}

// Lets records stored without a type code pass as type 1.
int TPlatMainInternal::TypeCodeOf(int16_t area) {
    const int stored = ReadTypeCode(area);
    return stored == 0 ? 1 : stored;
}

void TPlatMainInternal::ClearDocument() {
    tzPlat->Clear();
    tzData->ClearValues();
    tzSumma->ClearValues();
    Stamp->Clear();
}

bool TPlatMainInternal::IsFilled() const {
    // The tests stop at the first failure. The INN and the currency code may be null, which
    // platBlank treats as blank; the amount is read directly and must exist, as the constructor
    // ensures.
    return !platBlank(tzPlat->Inn) && !platBlank(tzData->Number) && !platBlank(tzData->Date) &&
           !platBlank(tzData->SP) && tzSumma->Summa->GetAsFloat() != 0 && !platBlank(tzSumma->Valuta->Code());
}

void RegisterPaymentDocumentModels() {
    // The maker returns a new object by raw pointer, so whoever asks for the document takes
    // ownership.
    SetDocumentKindMaker(98, [] { return new TPlatMainInternal(); });
}
