/*
 * Builds the vehicle card, document kind 42, moves it to and from the archive, and fills cards
 * from the car rows of a cargo declaration. A card is a tree: composite parts forward each
 * operation to their members, and the document runs the same operations over its list of parts
 * plus a few header fields found through the base class. BuildVehicleCards walks the goods items
 * and their car rows, selects one document of the set per filled row and lets LoadBackRow copy the
 * values. The last function registers the makers for this and the related document kinds.
 */
#include "model/accompanying/VehicleCard.h"

#include "model/accompanying/ConInternal.h"

#include "model/accompanying/OpisInternal.h"
#include "model/accompanying/SMGSInternal.h"
#include "model/accompanying/TransportDocs.h"

#include "model/boxes/BackTable.h"
#include "model/boxes/BackTransport.h"
#include "model/boxes/Country.h"
#include "model/boxes/GoodData.h"
#include "model/boxes/GoodsDescription.h"
#include "model/declaration/AdditionList.h"
#include "model/declaration/DclTypeDocument.h"
#include "model/declaration/FirmLabel.h"
#include "model/declaration/InfoLine.h"
#include "model/documents/DocumentFactory.h"
#include "model/transit/PrilInternal.h"
#include "model/tree/NdValue.h"
#include "model/tree/SpravValue.h"
#include "model/tree/Value.h"

#include <initializer_list>

using namespace Qt::Literals::StringLiterals;

namespace {

// A position past the end of the list gives an empty name instead of a failure, so a part can be
// built from a short list. The cut to 11 characters changes no name in kIdtsFields, whose longest,
// NAMEMRKCAR, has 10.
QString cardField(const QStringList& fields, int i) {
    return fields.value(i).left(11);
}

// Makes a value with two fields of the card, a code and its label, chosen from the reference table
// given. It only sets the parent: the caller must still put the result into its part's members or
// into parts(), as is done with VidDvig.
TSpravValue* cardBook(TGraphParent* parent, const QString& name, const QString& code, const QString& label,
                      const QString& table, const QString& caption) {
    auto* book = new TSpravValue(name, parent, {code, label}, true, false);
    book->TableFile = table;
    book->WindowTitle = caption;
    return book;
}

// The order is a contract with the TIDTS constructor, which picks names by position from 0 to 29.
// A name inserted in the middle would shift each later one onto the wrong value, so new names
// belong at the end.
const QStringList kIdtsFields{u"VIN"_s,      u"MODEL"_s,  u"TIPTS"_s,   u"KATEGTS"_s,  u"ZVET"_s,    u"MEST"_s,
                              u"GOD"_s,      u"MODDVIG"_s, u"NUMDVIG"_s, u"SHASSI"_s,   u"KUZOV"_s,   u"POWERLS"_s,
                              u"POWERKW"_s,  u"OBDVIG"_s, u"TIPDV"_s,   u"MAXMASS"_s,  u"MINMASS"_s, u"KODIZGOT"_s,
                              u"IZGOTOV"_s,  u"STRIZG"_s, u"STRVYVOZ"_s, u"TIPTSF"_s,  u"KATEGTSF"_s, u"ZVETF"_s,
                              u"TIPDVF"_s,   u"STRIZGF"_s, u"STRVYVF"_s, u"ADRIZG"_s,  u"KODMRK"_s,  u"NAMEMRKCAR"_s};

}  // namespace

// --- TCardPart ---------------------------------------------------------------------------------------

void TCardPart::Assign(TGraphParent* source) {
    auto* other = dynamic_cast<TCardPart*>(source);
    // The exact type must match, because members are paired purely by position; another kind of
    // part would pass the cast and get its values copied into unrelated members. A null source
    // ends here too.
    if (!other || other == this || typeid(*other) != typeid(*this))
        return;
    for (size_t i = 0; i < members_.size() && i < other->members_.size(); ++i)
        members_[i]->Assign(other->members_[i]);
}

// Searches the members in order and stops at the first match, so when two members answer to the
// same key the earlier one hides the later.
TGraphMain* TCardPart::FindValue(const QString& key, int kind) {
    for (TGraphParent* member : members_)
        if (TGraphMain* found = member->FindValue(key, kind))
            return found;
    return nullptr;
}

// The members all read from the same record, each taking its own fields. A value missing from
// members_ is skipped here, and likewise when saving, clearing, searching and assigning.
void TCardPart::LoadFromArchive(int16_t workArea, int16_t descWorkArea, int mode) {
    for (TGraphParent* member : members_)
        member->LoadFromArchive(workArea, descWorkArea, mode);
}

void TCardPart::SaveToArchive(int16_t workArea) {
    for (TGraphParent* member : members_)
        member->SaveToArchive(workArea);
}

void TCardPart::Clear() {
    for (TGraphParent* member : members_)
        member->Clear();
}

// --- the parts ---------------------------------------------------------------------------------------

TIDTS::TIDTS(const QString& name, TGraphParent* parent, const QStringList& f) : TCardPart(name, parent) {
    // Positions refer to kIdtsFields. A coded value takes two that lie apart: the vehicle type
    // uses at(2) and at(21), which are TIPTS and TIPTSF.
    const auto at = [&f](int i) { return cardField(f, i); };
    IdTS = add(new TValue(u"IdTS"_s, this, {at(0)}));
    ModelTS = add(new TValue(u"ModelTS"_s, this, {at(1)}));
    MarkaTS = add(cardBook(this, u"MarkaTS"_s, at(28), at(29), u"MRK_CAR.DBF"_s, u"Марки транспортных средств"_s));
    // These two name columns of the reference table, while at(28) and at(29) name fields of the
    // card's own record. The texts are equal here, but they must be changed separately.
    MarkaTS->CodeField = u"KODMRK"_s;
    MarkaTS->NameField = u"NAMEMRKCAR"_s;
    // Offers only makes valid today: the start date has been reached and the end date is blank or
    // not yet past. A make that ends today is still offered, one that ended yesterday is not.
    MarkaTS->ExtraFilter = u"DATBEG <= Date() .and. (EMPTY(DATEND) .or. (DATEND >= Date()) )"_s;
    MarkaTS->ExtraColumns = {{u"KODMRK"_s, u"Код"_s, 3},
                             {u"NAMEMRKCAR"_s, u"Наименование марки ТС в оригинале"_s, 20},
                             {u"NAMEMRKRUS"_s, u"Наименование марки ТС в русской транскрипции"_s, 20}};
    KodTypeTS = add(cardBook(this, u"KodTypeTS"_s, at(2), at(21), u"TIPTS.DBF"_s, u"Выбор типа ТС"_s));
    KodKategoryTS = add(cardBook(this, u"KodKategoryTS"_s, at(3), at(22), u"TSKAT.DBF"_s, u"Выбор категории ТС"_s));
    KodColor = add(cardBook(this, u"KodColor"_s, at(4), at(23), u"ZVET.DBF"_s, u"Выбор цвета ТС"_s));
    NumPlace = add(new TValue(u"NumPlace"_s, this, {at(5)}));
    ProducerCod = add(new TValue(u"ProducerCod"_s, this, {at(6)}));
    ModelDv = add(new TValue(u"ModelDv"_s, this, {at(7)}));
    NomDv = add(new TValue(u"NomDv"_s, this, {at(8)}));
    NomShas = add(new TValue(u"NomShas"_s, this, {at(9)}));
    NomKuz = add(new TValue(u"NomKuz"_s, this, {at(10)}));
    MoshDvLS = add(new TValue(u"MoshDvLS"_s, this, {at(11)}));
    MoshDvKV = add(new TValue(u"MoshDvKV"_s, this, {at(12)}));
    RabOb = add(new TValue(u"RabOb"_s, this, {at(13)}));
    KodTypeDV = add(cardBook(this, u"KodTypeDV"_s, at(14), at(24), u"TIPDV.DBF"_s, u"Выбор типа двигателя"_s));
    MaxWeightKG = add(new TValue(u"MaxWeightKG"_s, this, {at(15)}));
    EmptyWeight = add(new TValue(u"EmptyWeight"_s, this, {at(16)}));
    // The firm label takes its field names by slot, so the list is made full length first and only
    // the slots this card stores are named.
    QStringList maker(TFirmLabel::FieldNameCount);
    maker[0] = at(17);
    maker[2] = at(18);
    maker[4] = at(27);
    maker[5] = at(25);
    maker[14] = at(19);
    MakeOrgan = add(new TFirmLabel(u"MakeOrgan"_s, this, maker, 0));
    StrVyv = add(new TCountry(u"StrVyv"_s, this, {at(20), at(26)}, false));
}

TConfirmTS::TConfirmTS(const QString& name, TGraphParent* parent, const QStringList& f) : TCardPart(name, parent) {
    TypeNo = add(new TValue(u"TypeNo"_s, this, {cardField(f, 0)}));
    Date = add(new TValue(u"Date"_s, this, {cardField(f, 1)}));
    Company = add(new TValue(u"Company"_s, this, {cardField(f, 2)}));
}

TOtherTS::TOtherTS(const QString& name, TGraphParent* parent, const QStringList& f) : TCardPart(name, parent) {
    UchNum = add(new TValue(u"UchNum"_s, this, {cardField(f, 0)}));
    UdostVvoza = add(new TValue(u"UdostVvoza"_s, this, {cardField(f, 1)}));
    GTD = add(new TNdValue(u"GTD"_s, this, {cardField(f, 2)}));
    // This name and the next are fixed rather than taken from the list, which is why Borders
    // continues with position 3 and not 5.
    Nom_Tov = add(new TValue(u"Nom_Tov"_s, this, {u"NOM_TOV"_s}));
    Kod_Tov = add(new TValue(u"Kod_Tov"_s, this, {u"KOD_TOV"_s}));
    Borders = add(new TValue(u"Borders"_s, this, {cardField(f, 3)}));
    NumberPTS = add(new TValue(u"NumberPTS"_s, this, {cardField(f, 4)}));
    DataPts = add(new TValue(u"DataPts"_s, this, {cardField(f, 5)}));
    PersonalStamp = add(new TValue(u"PersonalStamp"_s, this, {cardField(f, 6)}));
}

// --- TKaTRInternal -----------------------------------------------------------------------------------

TKaTRInternal::TKaTRInternal(const QString& className) : TArcDocument(42, className) {
    // The document counts as being created until its whole tree exists; the last line of the
    // constructor makes it idle. New parts belong between the two.
    state_ = dsCreating;
    IdTSData = new TIDTS(u"IdTSData"_s, this, kIdtsFields);
    NumKPer = new TValue(u"NumKPer"_s, this, {u"NUMKPER"_s});
    NumMost = new TValue(u"NumMost"_s, this, {u"NUMMOST"_s});
    VidDvig = cardBook(this, u"VidDvig"_s, u"VIDDVIG"_s, u"VIDDVIGS"_s, u"VIDDVIG.DBF"_s, u"Выбор вида движителя"_s);
    MaxSpeed = new TValue(u"MaxSpeed"_s, this, {u"MAXSPEED"_s});
    WidthTS = new TValue(u"WidthTS"_s, this, {u"WIDTH"_s});
    HeightTS = new TValue(u"HeightTS"_s, this, {u"HEIGHT"_s});
    LengthTS = new TValue(u"LengthTS"_s, this, {u"LENGTH"_s});
    WResurs = new TValue(u"WResurs"_s, this, {u"WORK"_s});
    Zajavl = new TInfoLine(u"Zajavl"_s, this, {u"NUMZ"_s, u"DATZ"_s, QString(), QString(), QString()});
    ConfirmTS = new TConfirmTS(u"ConfirmTS"_s, this, {u"NUMODOB"_s, u"DATODOB"_s, u"ORGODOB"_s});
    QStringList owner(TFirmLabel::FieldNameCount);
    owner[0] = u"OKPO"_s;
    owner[2] = u"NAMESOB"_s;
    owner[4] = u"ADRESSOB"_s;
    owner[8] = u"LIC"_s;
    owner[11] = u"INN"_s;
    owner[12] = u"FAM"_s;
    owner[13] = u"IMA"_s;
    owner[15] = u"OTC"_s;
    owner[20] = u"KPP"_s;
    OwnerTS = new TFirmLabel(u"OwnerTS"_s, this, owner, 0);
    // Names go by position, so the empty entries are placeholders; removing one would move ORG_DUL
    // and the names after it to other slots.
    UdLic = new TMarkedLine(u"UdLic"_s, this,
                            {u"DUL"_s, u"DAT_DUL"_s, QString(), u"ORG_DUL"_s, QString(), u"KOD_DUL"_s,
                             u"ABBREV_DUL"_s, QString()});
    OtherTS = new TOtherTS(u"OtherTS"_s, this,
                           {u"NUMCARD"_s, u"UDVVOZ"_s, u"GTD"_s, u"TAMOGR"_s, u"NUMPTS"_s, u"DATPTS"_s, u"LNP"_s});
    state_ = dsIdle;
}

// The one list behind assigning, loading, saving and looking up. A new part has to be added here
// as well as in the constructor, or those operations pass it by. The order also decides which part
// answers first in a lookup.
std::vector<TGraphParent*> TKaTRInternal::parts() const {
    return {IdTSData, NumKPer, NumMost,  VidDvig,   MaxSpeed, WidthTS, HeightTS,
            LengthTS, WResurs, Zajavl,   ConfirmTS, OwnerTS,  UdLic,   OtherTS};
}

std::vector<TGraphParent*> TKaTRInternal::headerFields() const {
    std::vector<TGraphParent*> fields;
    for (const QString& field : {u"FKOD_ARC"_s, u"FMESTO"_s, u"FKOD_OKP"_s, u"FSLKT"_s, u"FNOM_P"_s})
        if (TGraphMain* value = const_cast<TKaTRInternal*>(this)->TArcDocument::FindHeaderValue(field, 3))
            fields.push_back(value);
    return fields;
}

void TKaTRInternal::Assign(TGraphParent* source) {
    auto* other = dynamic_cast<TKaTRInternal*>(source);
    if (!other || other == this)
        return;
    const auto mine = headerFields();
    const auto theirs = other->headerFields();
    // Bounded by both lists, since headerFields() can leave entries out. The parts below need no
    // such check: parts() returns the same fourteen entries for each card.
    for (size_t i = 0; i < mine.size() && i < theirs.size(); ++i)
        mine[i]->Assign(theirs[i]);
    const auto own = parts();
    const auto copied = other->parts();
    for (size_t i = 0; i < own.size(); ++i)
        own[i]->Assign(copied[i]);
}

void TKaTRInternal::LoadHeader(const TWorkAreaSet& areas, int16_t descArea, int mode) {
    const uint8_t before = state_;
    state_ = dsLoading;
    // Puts the earlier state back on each way out, an exception included. A load started inside
    // another operation therefore returns to that operation's state, not simply to idle.
    const struct Restore {
        TKaTRInternal* doc;
        uint8_t state;
        ~Restore() { doc->SetState(state); }
    } restore{this, before};
    for (const QString& field : {u"FMESTO"_s, u"FKOD_OKP"_s, u"FSLKT"_s})
        if (TGraphMain* value = TArcDocument::FindHeaderValue(field, 3))
            value->LoadFromArchive(areas[0], descArea, mode);
    for (TGraphParent* part : parts())
        part->LoadFromArchive(areas[0], descArea, mode);
    // Runs while the guard above is still alive, so the earlier state returns only after the base
    // has finished its share of the load.
    TArcDocument::LoadHeader(areas, descArea, mode);
}

TGraphParent* TKaTRInternal::OwnFirm() {
    return OwnerTS;
}

int TKaTRInternal::LoadDocument(TArchivModule* module, int16_t descArea, bool prepareCopy) {
    TWorkAreaSet areas{};
    return LoadDocumentHeader(*this, module, descArea, prepareCopy, areas);
}

// Header fields are asked before the parts and win when a key fits both. The base is reached only
// through headerFields(), so a key found in neither place gives nullptr.
TGraphMain* TKaTRInternal::FindHeaderValue(const QString& key, int keyKind) {
    for (TGraphParent* node : headerFields())
        if (TGraphMain* found = node->FindValue(key, keyKind))
            return found;
    for (TGraphParent* node : parts())
        if (TGraphMain* found = node->FindValue(key, keyKind))
            return found;
    return nullptr;
}

void TKaTRInternal::SaveHeader(const TWorkAreaSet& areas) {
    // Without a main work area there is no record to write, and the state stays untouched.
    if (areas[0] == 0)
        return;
    state_ = dsSaving;
    // Unlike LoadHeader, saving ends in the idle state whatever the state was before.
    const struct Idle {
        TKaTRInternal* doc;
        ~Idle() { doc->SetState(dsIdle); }
    } idle{this};
    TypeValue()->SaveToArchive(areas[0]);
    for (TGraphParent* part : parts())
        part->SaveToArchive(areas[0]);
    for (TValue* value : {ArchNumber(), KeyValue(), PlaceValue()})
        value->SaveToArchive(areas[0]);
    TArcDocument::SaveHeader(areas);
}

// A stored 0 counts as 1 and other codes pass unchanged, so 0 gives 1 and 3 gives 3.
int TKaTRInternal::TypeCodeOf(int16_t area) {
    const int stored = ReadTypeCode(area);
    return stored == 0 ? 1 : stored;
}

// Fills the current card from one car row and the goods item it belongs to. When itemNumber does
// not lead to a goods item of the expected type, the maker, the weight and the goods code are left
// as they were, and the rest is still filled.
void TKaTRInternal::LoadBackRow(const TBackDataItem& row, TDclTypeDocument& declaration, int itemNumber) {
    auto* item = dynamic_cast<TAdditionList*>(declaration.Item(itemNumber));
    // Ties the card to its declaration by storing the declaration's key as the card's archive
    // number.
    ArchNumber()->SetAsInteger(declaration.KeyValue()->GetAsInteger());
    TIDTS* id = IdTSData;
    id->IdTS->SetTextQuietly(row.GetField(u"ID"_s));
    id->ModelTS->SetTextQuietly(row.GetField(u"MODEL"_s));
    const QString make = row.GetField(u"KODMRK"_s).trimmed();
    // A row without a make code gets code 990, and its model text stands in for the make's name.
    if (make.isEmpty()) {
        id->MarkaTS->Code()->SetText(u"990"_s);
        id->MarkaTS->NameValue()->SetText(row.GetField(u"MODEL"_s));
    } else {
        // Pads on the left to three characters, so "12" becomes " 12"; a code of three or more
        // characters is kept whole.
        id->MarkaTS->Code()->SetText(make.rightJustified(3, u' '));
        id->MarkaTS->NameValue()->SetTextQuietly(row.GetField(u"NAMEMRKCAR"_s));
    }
    bool isYear = false;
    // Blanks around the year are dropped first. Text that is not a whole number, or an empty
    // field, gives 0: " 2015 " is stored as 2015, "2015a" as 0.
    const int year = row.GetField(u"YEAR"_s).trimmed().toInt(&isYear);
    id->ProducerCod->SetAsInteger(isYear ? year : 0);
    id->NomDv->SetTextQuietly(row.GetField(u"NDV"_s));
    id->NomKuz->SetTextQuietly(row.GetField(u"NKUZ"_s));
    id->NomShas->SetTextQuietly(row.GetField(u"NSH"_s));
    id->RabOb->SetTextQuietly(row.GetField(u"OBEM"_s));
    id->StrVyv->Assign(declaration.tzGR15);
    if (item) {
        id->MakeOrgan->Name->SetTextQuietly(item->Description()->FirmName()->GetText());
        if (id->MakeOrgan->Country)
            id->MakeOrgan->Country->Assign(item->Country34());
        id->MaxWeightKG->SetAsFloat(item->Net()->GetAsFloat());
    }
    WResurs->SetTextQuietly(row.GetField(u"PROBEG"_s));
    OtherTS->GTD->SetTextQuietly(declaration.tzGR07->GetText());
    OtherTS->UdostVvoza->SetTextQuietly(row.GetField(u"NUD"_s));
    // The number and code are those of the goods item, not of the row: two cars listed under item
    // 3 both get 3.
    OtherTS->Nom_Tov->SetAsInteger(itemNumber);
    if (item)
        OtherTS->Kod_Tov->SetTextQuietly(item->Good()->Code()->GetText());
    // The owner is the firm in box 8 for an import and the one in box 2 otherwise.
    OwnerTS->Assign(declaration.IsImport() ? declaration.tzGR08 : declaration.tzGR02);
    // Assign copies the whole firm label, so these values must be cleared after it; clearing first
    // would let the copy bring them back. The check allows for labels that lack some of them.
    for (TValue* value : {OwnerTS->LicN, OwnerTS->LicNK, OwnerTS->LicD, OwnerTS->LicNC, OwnerTS->StationCode,
                          OwnerTS->StationName})
        if (value)
            value->Clear();
}

// Returns a new set that the caller owns, with no cards selected in it when the declaration has no
// filled car rows.
std::unique_ptr<TArcDocSet> BuildVehicleCards(TDclTypeDocument& declaration) {
    auto cards = std::make_unique<TArcDocSet>(42);
    int count = 0;
    for (int i = 1; i <= declaration.ItemCount(); ++i) {
        auto* item = dynamic_cast<TAdditionList*>(declaration.Item(i));
        if (!item)
            continue;
        TBack31Car* rows = item->CarBackSide();
        for (int r = 1; r <= rows->RowCount(); ++r) {
            const TBackDataItem* row = rows->DataItem(r);
            if (!row || row->IsEmptyRow())
                continue;
            // Cards are numbered through the whole declaration, and blank rows use up no number:
            // two cars in item 1 and one in item 2 become cards 1, 2 and 3. Selecting must come
            // first, because CurrentDocument() below is expected to be that card.
            cards->SelectDocument(++count);
            auto* card = dynamic_cast<TKaTRInternal*>(cards->CurrentDocument());
            if (!card)
                continue;
            card->LoadBackRow(*row, declaration, i);
            // No archive record is behind a new card, so area 0 is passed; if the code read is 0,
            // the type becomes 1.
            card->TypeValue()->SetText(QString::number(card->TypeCodeOf(0)));
        }
    }
    return cards;
}

// Each maker returns a newly allocated document, which the code that calls the maker takes over.
// Until this has run, the makers set here are not available for kinds 42, 126, 133 and 147.
void RegisterAccompanyingDocumentModels() {
    SetDocumentKindMaker(42, [] { return new TKaTRInternal(); });
    SetDocumentKindMaker(126, [] { return new TCMRInternal(); });
    SetDocumentKindMaker(133, [] { return new TTSDInternal(); });
    SetDocumentKindMaker(147, [] { return new TSFInternal(); });
    RegisterInventoryDocumentModel();
    RegisterRailwayWaybillModel();
    RegisterBillOfLadingModel();
}
