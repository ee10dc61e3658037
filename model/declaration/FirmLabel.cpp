/*
 * Builds the organisation block from a list of base field names and keeps its values consistent
 * through loading, saving, copying and editing. The constructor derives the remaining field names
 * from a few bases, and an empty base yields values without a field. Edits arrive in ChildChanged,
 * directly or through PersonDocKindChanged, and UpdateItemStates then works out which values may
 * be filled. The shared Busy flag stops the block from reacting to changes it makes itself. The
 * free functions at the end set the states of a block from outside and exchange the contents of
 * two blocks by walking their trees in parallel.
 */
#include "model/declaration/FirmLabel.h"

#include "core/settings/SetGroupsDocs.h"
#include "core/settings/Settings.h"
#include "core/text/PathText.h"
#include "core/text/TextEdit.h"
#include "model/boxes/Country.h"
#include "model/declaration/FromWhere.h"
#include "model/declaration/InfoLine.h"
#include "model/declaration/ReferenceBook.h"
#include "model/tree/DocumentRoot.h"
#include "model/tree/Value.h"

#include <algorithm>
#include <typeinfo>

using namespace Qt::Literals::StringLiterals;

namespace {

// Sets the flag for the scope and clears it again, also when the scope ends by an exception.
class BusyFlag {
  public:
    explicit BusyFlag(bool& flag) : flag_(flag) { flag_ = true; }
    // The flag is cleared, not restored to its earlier value, so a nested guard would end the
    // outer one early. ChildChanged and PersonDocKindChanged therefore test Busy before they take
    // a guard.
    ~BusyFlag() { flag_ = false; }
    BusyFlag(const BusyFlag&) = delete;
    BusyFlag& operator=(const BusyFlag&) = delete;

  private:
    bool& flag_;
};

// An empty base gives an empty name instead of the bare suffix. Otherwise the joined name is cut
// to 11 characters: a base "G14" with "OGRN" gives "G14OGRN", while a ten-character base keeps
// only the "O".
QString derived(const QString& base, const QString& suffix) {
    return base.isEmpty() ? QString() : (base + suffix).left(11);
}

// The suffixed names exist only for a base that leaves room for the suffix and is no number.
QString qualified(const QString& base, const QString& suffix) {
    const bool ok = !IsBlank(base) && base.size() < 10 && !(base[0] >= u'0' && base[0] <= u'9');
    return ok ? (base + suffix).left(11) : QString();
}

// The base of the head organisation's nine fields: P17, else the first of P0, P11, P2 that is given,
// without its last character, + "HD".
QString headBase(const QStringList& p) {
    if (!p[17].isEmpty())
        return p[17];
    // The order decides which base wins. With P17 empty and P0 = "G141" the result is "G14HD", and
    // the nine fields become "G14HD_0" to "G14HD_8".
    for (int i : {0, 11, 2})
        if (!p[i].isEmpty())
            return p[i].chopped(1) + u"HD"_s;
    return {};
}

// Without loaded settings the answer is false, which leaves Through closed for editing after a
// load.
bool firmThrough() {
    const TSettings* settings = Settings();
    return settings && settings->Documents->FirmThrough->Value;
}

}  // namespace

TFirmLabel::TFirmLabel(const QString& name, TGraphParent* parent, const QStringList& fieldNames, uint8_t role)
    : TGraphParent(name, parent), Role(role) {
    // Notifications raised while the children are being created must not get past the guard in
    // ChildChanged, because the code behind it dereferences UdLic, which stays null until late in
    // this constructor.
    const BusyFlag creating(Busy);
    QStringList p;
    // The loop always adds FieldNameCount entries, so the fixed indexes up to p[21] below are
    // valid however short the caller's list is.
    for (int i = 0; i < FieldNameCount; ++i)
        p << DocLineFieldName(fieldNames, i).left(11);
    const QString& e = p[21];
    const QString g = headBase(p);
    auto value = [this](const QString& valueName, const QString& field) {
        return new TValue(valueName, this, {field});
    };

    Okpo = value(u"Okpo"_s, p[0]);
    OGRN = value(u"OGRN"_s, derived(e, u"OGRN"_s));
    ITN_Tranzit = value(u"ITN_Tranzit"_s, derived(e, u"ITN"_s));
    DriverType = value(u"DriverType"_s, derived(e, u"TYPE"_s));
    Okpo2 = value(u"Okpo2"_s, qualified(p[0], u"_"_s));
    Index = value(u"Index"_s, p[1]);
    Name = value(u"Name"_s, p[2]);
    Through = value(u"Through"_s, qualified(p[2], u"1"_s));
    City = value(u"City"_s, p[3]);
    Adress = value(u"Adress"_s, p[4]);
    Street = value(u"Street"_s, QString());
    Country = new TCountry(u"Country"_s, this, {p[14], p[5]}, false);
    Tel = value(u"Tel"_s, p[6]);
    Fax = value(u"Fax"_s, p[7]);
    Id = value(u"Id"_s, p[8]);
    Kateg = value(u"Kateg"_s, p[9]);
    Soato = value(u"Soato"_s, p[10]);
    Inn = value(u"Inn"_s, p[11]);
    Inn2 = value(u"Inn2"_s, qualified(p[11], u"_"_s));
    LicN = value(u"LicN"_s, p[12]);
    LicNK = value(u"LicNK"_s, qualified(p[12], u"N"_s));
    LicD = value(u"LicD"_s, p[13]);
    LicNC = value(u"LicNC"_s, p[18]);
    StationCode = value(u"StationCode"_s, p[15]);
    StationName = value(u"StationName"_s, p[16]);
    IsPodrazd = new TBooleanValue(u"IsPodrazd"_s, this, {(g + u"_0"_s).left(11)}, u"0"_s, u"1"_s);
    Name_g = value(u"Name_g"_s, (g + u"_1"_s).left(11));
    Country_g = new TCountry(u"Country_g"_s, this, {(g + u"_2"_s).left(11), (g + u"_3"_s).left(11)}, false);
    Index_g = value(u"Index_g"_s, (g + u"_4"_s).left(11));
    City_g = value(u"City_g"_s, (g + u"_5"_s).left(11));
    Adress_g = value(u"Adress_g"_s, (g + u"_6"_s).left(11));
    Tel_g = value(u"Tel_g"_s, (g + u"_7"_s).left(11));
    fkn_g = value(u"fkn_g"_s, (g + u"_8"_s).left(11));
    NKUch = value(u"NKUch"_s, derived(p[19], u"_N"_s));
    DKUch = value(u"DKUch"_s, derived(p[19], u"_D"_s));
    KPP = value(u"KPP"_s, p[20]);
    IsKontragent = new TBooleanValue(u"IsKontragent"_s, this, {derived(e, u"9KAG"_s)}, u" "_s, u"1"_s);
    // The list keeps its eight positions even without a base; the names are then null strings, so
    // the identity document has no fields to read or write. The patent list below works the same
    // way with five.
    QStringList person(8);
    if (!e.isEmpty())
        person = {derived(e, u"8C"_s), derived(e, u"8D"_s),   QString(), derived(e, u"8E"_s), QString(),
                  derived(e, u"8A"_s), derived(e, u"8ABR"_s), e};
    UdLic = new TMarkedLine(u"UdLic"_s, this, person);
    RTN = new TRegTamNo(u"RTN"_s, this, e);
    QStringList patent(5);
    if (!e.isEmpty())
        patent = {derived(e, u"9A"_s), derived(e, u"9B"_s), QString(), QString(), QString()};
    Patent = new TInfoLine(u"Patent"_s, this, patent);

    // Registration and patent depend entirely on the P21 base. Without it both are hidden, since
    // nothing could be stored for them.
    if (!e.isEmpty()) {
        RTN->TableFile = u"USERCUST.DBF"_s;
        RTN->FolderKind = u'C';
        RTN->WindowTitle = u"РТН - код таможни"_s;
        RTN->CodeField = u"CODE"_s;
        RTN->NameValue()->SetState(fsReadOnly);
    } else {
        SetStateAll(RTN, fsHidden);
        SetStateAll(Patent, fsHidden);
    }
    // The kind's code and name go through PersonDocKindChanged, so that dependent data is cleared
    // before the states are worked out.
    auto kindChanged = [this](TValue* v) { PersonDocKindChanged(v); };
    UdLic->CodeVid->Code()->OnChange = kindChanged;
    UdLic->CodeVid->NameValue()->OnChange = kindChanged;
}

// SaveToArchive writes exactly these values and handles the composite children (countries,
// identity document, registration, patent) separately. A new plain value has to be added here to
// be saved, and also to the separate lists in LoadFromArchive and Assign.
std::vector<TValue*> TFirmLabel::plainValues() const {
    return {Okpo,   OGRN,  ITN_Tranzit, DriverType,  Okpo2,       Index,  Name,    Through, City,     Adress,
            Street, Tel,   Fax,         Id,          Kateg,       Soato,  Inn,     Inn2,    LicN,     LicNK,
            LicD,   LicNC, StationCode, StationName, IsPodrazd,   Name_g, Index_g, City_g,  Adress_g, Tel_g,
            fkn_g,  NKUch, DKUch,       KPP,         IsKontragent};
}

// --- load, save, copy ----------------------------------------------------------------------------------

void TFirmLabel::LoadFromArchive(int16_t workArea, int16_t descWorkArea, int mode) {
    auto load = [&](std::initializer_list<TValue*> values) {
        for (TValue* v : values)
            v->LoadFromArchive(workArea, descWorkArea, mode);
    };
    // Runs after the items whatever happened to them: a stored foreign INN must never show. The
    // national country's code is no foreign one: a declarant taken from the declarant base always has
    // it, and would lose its INN at every reload.
    auto finish = [this] {
        const QString code = Country->Code()->GetText();
        // With code "112" the INN is cleared; with an empty code, "777" or "643" it stays.
        if (!code.isEmpty() && code != u"777"_s && code != u"643"_s)
            Inn->Clear();
        // States are worked out here only on the first load of this object. Later loads leave them
        // to ChildChanged and to direct callers.
        if (!StatesApplied)
            UpdateItemStates();
        StatesApplied = true;
    };
    try {
        load({Okpo2, Index, Name, Through});
        // Has to follow the loading of Name, whose editability it reads. Through opens only when
        // Name is editable and the setting allows it.
        Through->SetEditable(Name->GetEditable() && firmThrough());
        load({City, Adress, Street});
        Country->LoadFromArchive(workArea, descWorkArea, mode);
        load({Tel,         Fax,   Id,    Kateg, Soato,        Okpo,      OGRN,  ITN_Tranzit,
              DriverType,  Inn,   Inn2,  LicN,  LicNK,        LicD,      LicNC, StationCode,
              StationName, NKUch, DKUch, KPP,   IsKontragent, IsPodrazd, Name_g});
        // A stored head organisation name outweighs the stored flag. The test must come after both
        // were loaded, or reading IsPodrazd would overwrite the result.
        if (!Name_g->IsEmpty())
            IsPodrazd->SetAsBoolean(true);
        Country_g->LoadFromArchive(workArea, descWorkArea, mode);
        load({Index_g, City_g, Adress_g, Tel_g, fkn_g});
        UdLic->ReadFields(workArea, descWorkArea, mode);
        RTN->LoadValues(workArea, descWorkArea, mode);
        Patent->ReadFields(workArea, descWorkArea, mode);
    } catch (...) {
        // The INN rule and the states are applied to whatever was read before the failure, and the
        // caller still receives the exception.
        finish();
        throw;
    }
    finish();
}

void TFirmLabel::SaveToArchive(int16_t workArea) {
    // A block outside a document skips the books and only writes its own fields.
    if (GetDocument() && SaveInDictOn())
        StoreInReference(1);
    for (TValue* v : plainValues())
        v->SaveToArchive(workArea);
    Country->SaveToArchive(workArea);
    Country_g->SaveToArchive(workArea);
    UdLic->WriteFields(workArea);
    RTN->SaveValues(workArea);
    Patent->WriteFields(workArea);
}

void TFirmLabel::Clear() {
    TGraphParent::Clear();
}

void TFirmLabel::BindControls(QObject* form) {
    TGraphParent::BindControls(form);
    if (form)
        Name->BindControls(form);
}

void TFirmLabel::Assign(TGraphParent* source) {
    auto* other = dynamic_cast<TFirmLabel*>(source);
    // Assigning a block to itself has to stop here, because the Clear below would wipe the source
    // before it is read.
    if (!other || other == this)
        return;
    Clear();
    auto texts = [](std::initializer_list<std::pair<TValue*, TValue*>> pairs) {
        for (const auto& [mine, theirs] : pairs)
            mine->SetText(theirs->GetText());
    };
    texts({{Okpo, other->Okpo},
           {OGRN, other->OGRN},
           {ITN_Tranzit, other->ITN_Tranzit},
           {DriverType, other->DriverType},
           {Okpo2, other->Okpo2},
           {Id, other->Id},
           {Inn, other->Inn},
           {Inn2, other->Inn2},
           {Kateg, other->Kateg},
           {Soato, other->Soato},
           {Index, other->Index},
           {Name, other->Name},
           {Through, other->Through},
           {City, other->City},
           {Adress, other->Adress},
           {Street, other->Street}});
    Country->Assign(other->Country);
    texts({{Tel, other->Tel},
           {Fax, other->Fax},
           {LicN, other->LicN},
           {LicNK, other->LicNK},
           {LicD, other->LicD},
           {LicNC, other->LicNC},
           {StationCode, other->StationCode},
           {StationName, other->StationName},
           {NKUch, other->NKUch},
           {DKUch, other->DKUch},
           {KPP, other->KPP}});
    IsKontragent->SetAsBoolean(other->IsKontragent->GetAsBoolean());
    Name_g->SetText(other->Name_g->GetText());
    // Set after Name_g, because a change of Name_g makes ChildChanged derive this flag from the
    // name alone. In this order a source flag that is on without a name is still carried over.
    IsPodrazd->SetAsBoolean(other->IsPodrazd->GetAsBoolean() || !Name_g->IsEmpty());
    Country_g->Assign(other->Country_g);
    texts({{Index_g, other->Index_g},
           {City_g, other->City_g},
           {Adress_g, other->Adress_g},
           {Tel_g, other->Tel_g},
           {fkn_g, other->fkn_g}});
    UdLic->Assign(other->UdLic);
    RTN->Assign(other->RTN);
    Patent->Assign(other->Patent);
}

void TFirmLabel::ReferToBox(TFirmLabel* source, const QString& boxText) {
    if (!source || source == this)
        return;
    if (boxText.isEmpty()) {
        Assign(source);
        return;
    }
    // Everything not copied below, such as address and telephone, stays empty, since the reader is
    // sent to the other box for it. For box text "8" the name becomes "СМ.ГРАФУ 8".
    Clear();
    for (auto [mine, theirs] : {std::pair{Okpo, source->Okpo},
                                {OGRN, source->OGRN},
                                {ITN_Tranzit, source->ITN_Tranzit},
                                {DriverType, source->DriverType},
                                {Okpo2, source->Okpo2},
                                {Id, source->Id},
                                {Inn, source->Inn},
                                {Inn2, source->Inn2},
                                {Kateg, source->Kateg},
                                {Soato, source->Soato}})
        mine->SetText(theirs->GetText());
    Name->SetText(u"СМ.ГРАФУ "_s + boxText);
    Country->Code()->SetText(source->Country->Code()->GetText());
    Country_g->Code()->SetTextDirect(source->Country_g->Code()->GetText());
    UdLic->Assign(source->UdLic);
    RTN->Assign(source->RTN);
    Patent->Assign(source->Patent);
}

TGraphMain* TFirmLabel::FindItem(const QString& key, int kind) {
    // The registration is searched first, so its match wins over one elsewhere in the block.
    if (TGraphMain* found = RTN->FindValue(key, kind))
        return found;
    return TGraphParent::FindValue(key, kind);
}

// Only these eleven values count, and spaces count as nothing. A block holding just an OGRN, a KPP
// or an identity document is therefore reported as empty.
bool TFirmLabel::IsEmpty() const {
    QString joined;
    for (const TValue* v : {Okpo, Soato, Index, Name, City, Adress, Tel, Fax, Id, Kateg, Inn})
        joined += v->GetText();
    return TrimLeftSpaces(joined).isEmpty();
}

void TFirmLabel::PrefixAddress() {
    // Joined rather than prefixed, so that a blank address leaves no separator dangling at the end.
    QStringList parts;
    for (const TValue* v : std::initializer_list<const TValue*>{Country->NameValue(), City, Adress})
        if (!IsBlank(v->GetText()))
            parts << v->GetText();
    // The result replaces Adress, so the method is meant to run once per address; a second call
    // would put country and city in front again.
    SetValueTextSilently(Adress, parts.join(u", "_s));
}

// --- states -------------------------------------------------------------------------------------------

bool TFirmLabel::isLicenceValue(const TGraphParent* node) const {
    return node == LicN || node == LicNK || node == LicD || node == LicNC;
}

void TFirmLabel::UpdateItemStates() {
    // Through may never have a higher state than the name it belongs to.
    if (Through->GetState() > Name->GetState())
        Through->SetState(Name->GetState());
    TValue* reference = nullptr;
    // The first of INN, KPP and OGRN with a positive mode code sets the state that the rest of the
    // block follows. If INN has 0 and KPP a positive code, KPP is the reference. If none has one,
    // the method ends with only Through adjusted.
    for (TValue* v : {Inn, KPP, OGRN})
        if (v->GetModeCode() > 0) {
            reference = v;
            break;
        }
    if (!reference)
        return;
    const uint8_t s = reference->GetState();
    Name_g->SetState(fsEditable);
    // The head organisation's details can be filled only once its name is given.
    const uint8_t h = IsBlank(Name_g->GetText()) ? fsNotApplicable : fsEditable;
    Country_g->Code()->SetState(h);
    Country_g->NameValue()->SetState(h);
    // Index and city of the head organisation are closed and emptied on every pass that gets here,
    // whatever Name_g holds.
    Index_g->SetState(fsNotApplicable);
    Index_g->Clear();
    City_g->SetState(fsNotApplicable);
    City_g->Clear();
    for (TValue* v : {Adress_g, Tel_g, fkn_g})
        v->SetState(h);
    for (TValue* v : {NKUch, DKUch, KPP})
        v->SetState(s);

    TSpravValue* kind = UdLic->CodeVid;
    const std::vector<TGraphMain*> person{kind->Code(),  kind->NameValue(), UdLic->Number,
                                          UdLic->Name,   UdLic->SerNumber,  UdLic->DateFrom,
                                          UdLic->DateTo, UdLic->Key,        UdLic->FullStr};
    // An identity document and KPP or OGRN exclude each other. While both numbers are empty the
    // document follows the reference state; once one is filled, the document is held at
    // fsNotApplicable or lower.
    if (KPP->IsEmpty() && OGRN->IsEmpty()) {
        SetStateAll(UdLic, s);
        for (TGraphMain* v : person)
            v->SetState(s);
        TGraphMain* countryCode = UdLic->GrCountry->Code();
        TGraphMain* countryName = UdLic->GrCountry->NameValue();
        countryCode->SetState(s);
        countryName->SetState(countryCode->GetState() == fsHidden ? fsHidden
                              : countryName->GetModeCode() > 0    ? s
                                                                  : fsReadOnly);
    } else {
        SetStateAll(UdLic, std::min<uint8_t>(s, fsNotApplicable));
    }
    // The same exclusion seen from the document's side, applied only while its kind code is open
    // or read-only. A filled code lowers KPP, OGRN and ITN_Tranzit to at most fsNotApplicable,
    // overriding the state KPP received above; an empty code gives them the reference state again.
    if (kind->Code()->GetState() == fsReadOnly || kind->Code()->GetState() == fsEditable) {
        if (kind->Code()->IsEmpty()) {
            for (TValue* v : {OGRN, KPP, ITN_Tranzit})
                v->SetState(s);
        } else {
            KPP->SetState(std::min<uint8_t>(fsNotApplicable, s));
            OGRN->SetState(KPP->GetState());
            ITN_Tranzit->SetState(KPP->GetState());
        }
    }
    RTN->Code()->SetState(s);
    // The minimum picks the lower state value, so the name never rises above fsReadOnly even when
    // the code beside it is editable.
    RTN->NameValue()->SetState(std::min<uint8_t>(fsReadOnly, s));
    RTN->AkkredSv()->SetState(s);
    for (TValue* v : {Patent->Number, Patent->Name, Patent->DateFrom, Patent->Key})
        v->SetState(s);
    // An open form is bound again after the states have changed; a block without a form has
    // nothing to bind.
    if (QObject* form = GetForm())
        BindControls(form);
}

// Switching on makes the code editable but leaves the name read-only. OGRN and ITN_Tranzit are
// switched together with the registration.
void TFirmLabel::SetRegistrationState(bool on) {
    RTN->Code()->SetEditable(on);
    if (on)
        RTN->NameValue()->SetState(fsReadOnly);
    else
        RTN->NameValue()->SetEditable(false);
    for (TGraphMain* v : {static_cast<TGraphMain*>(RTN->AkkredSv()), static_cast<TGraphMain*>(OGRN),
                          static_cast<TGraphMain*>(ITN_Tranzit)})
        v->SetEditable(on);
}

void TFirmLabel::ChildChanged(TGraphParent* changed) {
    if (Busy)
        return;
    // The reactions below change values of this same block. Their notifications come back to this
    // method and must end at the test above, or the reactions would call each other.
    const BusyFlag reacting(Busy);
    TGraphParent::ChildChanged(changed);
    TSpravValue* kind = UdLic->CodeVid;
    if (changed == OGRN || changed == KPP || changed == ITN_Tranzit || changed == kind->Code() ||
        changed == kind->NameValue())
        UpdateItemStates();
    const TDocumentRoot* doc = GetDocument();
    // States are adjusted even during loading, but the rules below also change data and flags, so
    // they wait until the document has finished loading.
    if (!doc || doc->GetState() == dsLoading)
        return;
    if (changed == Name_g) {
        IsPodrazd->SetAsBoolean(!Name_g->IsEmpty());
        UpdateItemStates();
    }
    const bool registration = changed && changed->Parent() == RTN;
    // The licence and registration rule concerns only the declarant. A null argument also runs it,
    // which lets a caller apply it without a particular change.
    if (Role != 4 || !(registration || isLicenceValue(changed) || !changed))
        return;
    const bool noLicence = LicN->IsEmpty() && LicNK->IsEmpty() && LicD->IsEmpty() && LicNC->IsEmpty();
    // Four cases follow. With both groups empty, both are opened. With only a licence, the
    // registration is closed. With only a registration, the licence fields become fsNotApplicable
    // and the registration is opened below. With both filled, the states stay as they are.
    if (RTN->Code()->IsEmpty() && RTN->NameValue()->IsEmpty()) {
        if (noLicence) {
            SetRegistrationState(true);
            for (TValue* v : {LicN, LicNK, LicD, LicNC})
                v->SetState(fsEditable);
        } else {
            SetRegistrationState(false);
        }
    } else if (noLicence) {
        for (TValue* v : {LicN, LicNK, LicD, LicNC})
            v->SetState(fsNotApplicable);
    }
    if (noLicence)
        SetRegistrationState(true);
    if (QObject* form = GetForm())
        BindControls(form);
}

void TFirmLabel::PersonDocKindChanged(TValue* value) {
    if (Busy)
        return;
    {
        // The inner block limits the guard to the clearing. It has to end before ChildChanged is
        // called, which would otherwise see Busy and return without updating the states.
        const BusyFlag clearing(Busy);
        TSpravValue* kind = UdLic->CodeVid;
        // Only an emptied code clears the rest of the kind and the document number; a changed code
        // or name leaves them in place.
        if (value == kind->Code() && kind->Code()->IsEmpty()) {
            kind->ClearValues();
            UdLic->Number->Clear();
        }
    }
    ChildChanged(value);
}

void SetFirmLabelFillState(TFirmLabel* block, uint8_t state) {
    if (!block)
        return;
    for (TValue* v : {block->Inn, block->Kateg, block->ITN_Tranzit, block->NKUch, block->DKUch,
                      static_cast<TValue*>(block->IsPodrazd)})
        v->SetState(state);
    // These four are hidden whatever state the caller passes.
    for (TValue* v : {block->Soato, block->Okpo, block->OGRN, block->KPP})
        v->SetState(fsHidden);
    TMarkedLine* person = block->UdLic;
    for (TGraphMain* v : {static_cast<TGraphMain*>(person->CodeVid->Code()),
                          static_cast<TGraphMain*>(person->CodeVid->NameValue())})
        v->SetState(state);
    for (TValue* v : {person->Number, person->Name, person->SerNumber, person->DateFrom, person->DateTo,
                      person->Key, person->FullStr})
        v->SetState(state);
    block->RTN->Code()->SetState(state);
    // As in UpdateItemStates the name is capped: fsEditable gives an editable code and a read-only
    // name.
    block->RTN->NameValue()->SetState(std::min<uint8_t>(fsReadOnly, state));
    block->RTN->AkkredSv()->SetState(state);
    for (TValue* v : {block->Patent->Number, block->Patent->Name, block->Patent->DateFrom})
        v->SetState(state);
}

// --- exchange -----------------------------------------------------------------------------------------

namespace {

// Collects depth first in child order and does not descend below a TValue. CopyFirmLabel pairs
// values by their position in this list, so two blocks of one shape must yield the same order.
void collectValues(TGraphParent* node, std::vector<TValue*>& values) {
    for (int i = 0; i < node->ChildCount(); ++i) {
        TGraphParent* child = node->Child(i);
        if (auto* v = dynamic_cast<TValue*>(child))
            values.push_back(v);
        else
            collectValues(child, values);
    }
}

}  // namespace

bool CopyFirmLabel(TFirmLabel* a, TFirmLabel* b) {
    // Exact dynamic types are compared, then the number of values and the type of each pair. Field
    // names are not compared, so blocks stored in different fields can be exchanged.
    if (!a || !b || a == b || typeid(*a) != typeid(*b))
        return false;
    std::vector<TValue*> mine, theirs;
    collectValues(a, mine);
    collectValues(b, theirs);
    if (mine.size() != theirs.size())
        return false;
    for (size_t i = 0; i < mine.size(); ++i)
        if (typeid(*mine[i]) != typeid(*theirs[i]))
            return false;
    // Both blocks are read whole before anything is written, so a failure leaves them as they were.
    QStringList textsA, textsB;
    for (size_t i = 0; i < mine.size(); ++i) {
        textsA << mine[i]->GetText();
        textsB << theirs[i]->GetText();
    }
    const QString innA = a->Inn->GetText();
    const QString innB = b->Inn->GetText();
    auto put = [](const std::vector<TValue*>& values, const QStringList& texts) {
        // Written without notification, so ChildChanged does not run halfway through the exchange,
        // when a block holds a mixture of both organisations. Item states are not recalculated
        // here either.
        for (size_t i = 0; i < values.size(); ++i)
            SetValueTextSilently(values[i], texts[qsizetype(i)]);
    };
    try {
        put(mine, textsB);
        put(theirs, textsA);
        // The exchange above has moved the INNs along with the rest, so each block gets its own
        // back from the copies taken beforehand.
        SetValueTextSilently(a->Inn, innA);
        SetValueTextSilently(b->Inn, innB);
    } catch (const std::exception&) {
        // Writes the original texts back to both blocks, including values the exchange had not
        // reached yet, for which this changes nothing.
        put(mine, textsA);
        put(theirs, textsB);
        return false;
    }
    return true;
}
