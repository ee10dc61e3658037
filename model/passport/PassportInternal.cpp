/*
 * Holds a deal passport as a tree of value nodes bound to named columns of its record. The
 * constructor builds the tree; assigning, clearing and searching then walk the lists given by
 * headerValues() and members(), while loading and storing walk members() and name their header
 * values themselves. Edits arrive in ChildChanged, which mirrors the bank code, sets the direction
 * of the terms and composes the exporter's address. state_ decides which of these reactions run,
 * and boundForm_ is the window to show results on, if there is one.
 */
#include "model/passport/PassportInternal.h"

#include "core/text/PathText.h"
#include "core/text/TextEdit.h"
#include "model/boxes/Uslov.h"
#include "model/declaration/Bank.h"
#include "model/declaration/DclTypeDocument.h"
#include "model/declaration/FirmLabel.h"
#include "model/declaration/InfoLine.h"
#include "model/documents/DocumentFactory.h"
#include "model/passport/PassportParts.h"
#include "model/passport/PasspNumber.h"
#include "model/passport/PermitsTable.h"
#include "model/transit/PrilInternal.h"
#include "model/tree/ArchiveField.h"
#include "model/tree/MemoValue.h"
#include "model/tree/Value.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// The organisation block's fields by position; the positions the passport leaves empty are unbound.
QStringList firmFields(std::initializer_list<std::pair<int, const char16_t*>> given) {
    QStringList fields(TFirmLabel::FieldNameCount);
    for (const auto& [position, name] : given)
        fields[position] = QString::fromUtf16(name);
    return fields;
}

// The words before the address parts, part by part: only house, building and office have one.
const QStringList kAddressPrefixes = u"|||||д. |корп. |кв. "_s.split(u'|');

bool isEmptyText(const QString& text) {
    return IsBlank(text) || text == kEmptyDateText;
}

}  // namespace

TPassportInternal::TPassportInternal() : TArcDocument(84, u"TPassportInternal"_s) {
    // Until the state turns idle at the end, ChildChanged leaves the members alone: its reactions
    // reach through ImpBank, Header and Contract, which are still unset pointers while the first
    // nodes are made.
    state_ = dsCreating;
    Header = new TPasspNumber(u"Header"_s, this, u"P0"_s, u"P01"_s, u"P0DT"_s, u"P0CL"_s);
    P_KPP = new TValue(u"P_KPP"_s, this, {u"P_KPP"_s});
    Exporter = new TFirmLabel(u"Exporter"_s, this,
                              firmFields({{0, u"P4"}, {2, u"P5"}, {3, u"P5D"}, {4, u"P6"}, {5, u"P5F"},
                                          {9, u"P5KA"}, {10, u"P5KB"}, {11, u"P4INN"}, {12, u"P7"},
                                          {14, u"KSPI"}, {20, u"P4KPP"}, {21, u"P4_"}}),
                              1);
    DetailedAddr = new TStrLines(u"DetailedAddr"_s, this,
                                 {u"P6_SUBJRF"_s, u"P6_REGION"_s, u"P6_CITY"_s, u"P6_NASP"_s, u"P6_STREET"_s,
                                  u"P6_HAUS"_s, u"P6_BUILD"_s, u"P6_FLAT"_s});
    P4DReg = new TValue(u"P4DReg"_s, this, {u"P4DREG"_s});
    Importer = new TFirmLabel(u"Importer"_s, this,
                              firmFields({{0, u"P8A"}, {2, u"P8"}, {3, u"P8D"}, {4, u"P10"}, {5, u"P9"},
                                          {9, u"P8KA"}, {10, u"P8KB"}, {11, u"P8INN"}, {12, u"P7A"},
                                          {14, u"KSP"}, {20, u"P8KPP"}, {21, u"P8_"}}),
                              2);
    P8DReg = new TValue(u"P8DReg"_s, this, {u"P8DREG"_s});
    P_32 = new TValue(u"P_32"_s, this, {u"P_32"_s});
    P_33 = new TBooleanValue(u"P_33"_s, this, {u"P_33"_s}, u" "_s, u"*"_s);
    // The bank whose code is the first part of an older number keeps no code field of its own: the code
    // is the number's part, which it follows.
    ImpBank = new TBank(u"ImpBank"_s, this, {QString(), u"P2"_s, u"P3"_s});
    ImpBank->Kind = 4;
    PodpBank = new TBank(u"PodpBank"_s, this, {u"P_OKPO"_s, u"P02"_s, u"P_ADRF"_s});
    PodpBank->Kind = 4;
    NumPred = new TValue(u"NumPred"_s, this, {u"NUMPRED"_s});
    D1Pred = new TValue(u"D1Pred"_s, this, {u"D1PRED"_s});
    SumPred = new TValue(u"SumPred"_s, this, {u"SUMPRED"_s});
    D2Pred = new TValue(u"D2Pred"_s, this, {u"D2PRED"_s});
    OrgPred = new TValue(u"OrgPred"_s, this, {u"ORGPRED"_s});
    PB_Kot = new TValue(u"PB_Kot"_s, this, {u"PB_KOT"_s});
    P_Ot = new TValue(u"P_Ot"_s, this, {u"P_OT"_s});
    // TContractData reads this list by position. P18 stands before P17 because the payment
    // currency is taken as name, then code, while P14 and P15 give the sum's currency as code,
    // then name.
    Contract = new TContractData(u"Contract"_s, this,
                                 {u"P11"_s, u"P12"_s, u"P13"_s, u"P14"_s, u"P15"_s, u"P16"_s, u"P18"_s, u"P17"_s,
                                  u"P19"_s, u"P_VO"_s, u"P20"_s, u"P13Z"_s});
    BankOwn = new TMenData(u"BankOwn"_s, this, {u"P21"_s, u"P22"_s, u"P23"_s});
    RussOwn = new TMenData(u"RussOwn"_s, this, {u"P24"_s, u"P25"_s, u"P26"_s});
    SpecialMark = new TValue(u"SpecialMark"_s, this, {u"P27"_s});
    CopyAssure = new TMenData(u"CopyAssure"_s, this, {u"P28"_s, u"P29"_s, u"P30"_s});
    P_REGN = new TValue(u"P_REGN"_s, this, {u"P_REGN"_s});
    PB_ValPasImEx = new TValue(u"PB_ValPasImEx"_s, this, {u"PB_IMEX"_s});
    PB_ValPasNum = new TPasspNumber(u"PB_ValPasNum"_s, this, u"PB_P0"_s, u"PB_P01"_s, QString(), QString());
    POld_ValPasImEx = new TValue(u"POld_ValPasImEx"_s, this, {u"PO_IMEX"_s});
    POld_PasNum = new TPasspNumber(u"POld_PasNum"_s, this, u"PO_P0"_s, u"PO_P01"_s, QString(), QString());
    PB_Exp = new TValue(u"PB_Exp"_s, this, {u"PB_EXP"_s});
    PB_Imp = new TValue(u"PB_Imp"_s, this, {u"PB_IMP"_s});
    PBZAK = new TBooleanValue(u"PBZAK"_s, this, {u"PBZAK"_s}, u" "_s, u"*"_s);
    PBDZAK = new TValue(u"PBDZAK"_s, this, {u"PBDZAK"_s});
    PDEL = new TBooleanValue(u"PDEL"_s, this, {u"PDEL"_s}, u" "_s, u"-"_s);
    PBZAM = new TBooleanValue(u"PBZAM"_s, this, {u"PBZAM"_s}, u" "_s, u"*"_s);
    PB_B_GTK = new TValue(u"PB_B_GTK"_s, this, {u"PB_B_GTK"_s});
    PB_IZ_GTK = new TValue(u"PB_IZ_GTK"_s, this, {u"PB_IZ_GTK"_s});
    PB_B_GTKP = new TValue(u"PB_B_GTKP"_s, this, {u"PB_B_GTKP"_s});
    PB_B_IM = new TValue(u"PB_B_IM"_s, this, {u"PB_B_IM"_s});
    PB_IZ_IM = new TValue(u"PB_IZ_IM"_s, this, {u"PB_IZ_IM"_s});
    PBKOR = new TValue(u"PBKOR"_s, this, {u"PBKOR"_s});
    PBNOP = new TValue(u"PBNOP"_s, this, {u"PBNOP"_s});
    PBSTAT = new TValue(u"PBSTAT"_s, this, {u"PBSTAT"_s});
    Permits = new TPermitsTable(u"Permits"_s, this);
    // The base's search is named explicitly because this class's own walks headerValues(), where
    // okpValue_ is still null. Those walks use the pointer without a test, so the base has to
    // supply a TValue under FKOD_OKP.
    okpValue_ = dynamic_cast<TValue*>(TArcDocument::FindHeaderValue(u"FKOD_OKP"_s, 5));
    ComposeAddress = true;
    state_ = dsIdle;
}

// A new member has to be made in the constructor and listed here, or loading, storing, clearing,
// copying and searching pass it by. Its place decides which member answers first when two know the
// same key.
std::vector<TGraphParent*> TPassportInternal::members() const {
    return {Header,    P_KPP,       Exporter,      DetailedAddr, P4DReg,        Importer,        P8DReg,
            P_32,      P_33,        ImpBank,       PodpBank,     NumPred,       D1Pred,          SumPred,
            D2Pred,    OrgPred,     PB_Kot,        P_Ot,         Contract,      BankOwn,         RussOwn,
            SpecialMark, CopyAssure, P_REGN,       PB_ValPasImEx, PB_ValPasNum, POld_ValPasImEx, POld_PasNum,
            PB_Exp,    PB_Imp,      PBZAK,         PBDZAK,       PDEL,          PBZAM,           PB_B_GTK,
            PB_IZ_GTK, PB_B_GTKP,   PB_B_IM,       PB_IZ_IM,     PBKOR,         PBNOP,           PBSTAT,
            Permits};
}

std::vector<TValue*> TPassportInternal::headerValues() const {
    return {ArchNumber(), PlaceValue(), okpValue_, TypeValue(), KeyValue()};
}

int TPassportInternal::SheetCode() const {
    return TypeValue()->GetAsInteger();
}

// Only the pointer is kept; nothing is bound here. While it is null, rebinding is skipped and
// TypeCodeOf turns a stored 0 into 1.
void TPassportInternal::BindToWindow(QObject* window) {
    boundForm_ = window;
}

// --- assigning, clearing, searching ---------------------------------------------------------------------

void TPassportInternal::Assign(TGraphParent* source) {
    auto* other = dynamic_cast<TPassportInternal*>(source);
    if (!other || other == this)
        return;
    const auto mine = headerValues();
    const auto theirs = other->headerValues();
    for (size_t i = 0; i < mine.size(); ++i)
        mine[i]->Assign(theirs[i]);
    // Copying goes by index, which holds because both passports get their lists from the same
    // function, with the same length and order.
    const auto myMembers = members();
    const auto theirMembers = other->members();
    for (size_t i = 0; i < myMembers.size(); ++i)
        myMembers[i]->Assign(theirMembers[i]);
}

// Only the members are emptied; the header values, the sheet code among them, stay.
void TPassportInternal::ClearValues() {
    for (TGraphParent* member : members())
        ClearPassportMember(member);
}

// The first match wins, header values before members. An unknown key gives null, without a
// fallback to the base's own search.
TGraphMain* TPassportInternal::FindHeaderValue(const QString& key, int keyKind) {
    for (TValue* value : headerValues())
        if (TGraphMain* found = value->FindValue(key, keyKind))
            return found;
    for (TGraphParent* member : members())
        if (TGraphMain* found = FindPassportMember(member, key, keyKind))
            return found;
    return nullptr;
}

// --- the document's slots ---------------------------------------------------------------------------------

TGraphParent* TPassportInternal::OwnFirm() {
    // The conditional covers the whole && expression: codes 2 and 3 give Importer, while 1, 9 and
    // any other code give Exporter.
    return SheetCode() != 9 && (IsImport() || IsTransit()) ? Importer : Exporter;
}

TValue* TPassportInternal::DocNumberValue() {
    return Header->NumberValue();
}

bool TPassportInternal::IsImport() {
    return SheetCode() == 2;
}

bool TPassportInternal::IsExport() {
    return SheetCode() == 1;
}

bool TPassportInternal::IsTransit() {
    return SheetCode() == 3;
}

// A stored code wins over the window. inherits() compares class names up the window's class chain,
// so a window derived from TfrmPass117 gives 9 too.
int TPassportInternal::TypeCodeOf(int16_t area) {
    const int stored = ReadTypeCode(area);
    if (stored != 0)
        return stored;
    return boundForm_ && boundForm_->inherits("TfrmPass117") ? 9 : 1;
}

// --- loading and storing ------------------------------------------------------------------------------------

int TPassportInternal::LoadDocument(TArchivModule* module, int16_t descArea, bool prepareCopy) {
    TWorkAreaSet areas{};
    return LoadDocumentHeader(*this, module, descArea, prepareCopy, areas);
}

void TPassportInternal::LoadHeader(const TWorkAreaSet& areas, int16_t descArea, int mode) {
    // Without its table (a window reading its new passport again) the passport keeps what it holds: an
    // organisation block would drop its INN and the permits their rows.
    if (areas[0] == 0)
        return;
    // Loading must not look like typing: in the idle state a stored address would clear
    // ComposeAddress, and address parts being read would compose the address anew.
    const TDocStateScope loading(*this, dsLoading, state_);
    for (TValue* value : {PlaceValue(), okpValue_, TypeValue()})
        value->LoadFromArchive(areas[0], descArea, mode);
    for (TGraphParent* member : members())
        LoadPassportMember(member, AreaOf(member, areas), descArea, mode);
    // Passports of the older layout kept the permission's number, date and sum elsewhere.
    const std::pair<TValue*, QString> older[] = {{NumPred, u"P_NL"_s}, {D1Pred, u"P_DL"_s}, {SumPred, u"P_OT"_s}};
    for (const auto& [value, field] : older) {
        if (!isEmptyText(value->GetText()))
            continue;
        // The temporary node has no parent, so reading the older column through it stays outside
        // the document's tree until SetText hands the text on.
        TValue stored(u"Older"_s, nullptr, {field});
        stored.LoadFromArchive(areas[0], descArea, mode);
        value->SetText(stored.GetText());
    }
    TArcDocument::LoadHeader(areas, descArea, mode);
    // An address the passport was stored with stays as it is: the parts compose only an empty one.
    ComposeAddress = IsBlank(Exporter->Adress->GetText());
    if (ComposeAddress)
        ComposeExporterAddress();
}

void TPassportInternal::SaveHeader(const TWorkAreaSet& areas) {
    if (state_ != dsSaving || areas[0] == 0)
        return;
    TypeValue()->SaveToArchive(areas[0]);
    // The permits went into table 3 with the store's own walk of the document.
    for (TGraphParent* member : members())
        if (member != Permits)
            SavePassportMember(member, areas[0]);
    for (TValue* value : {ArchNumber(), KeyValue(), PlaceValue()})
        value->SaveToArchive(areas[0]);
    TArcDocument::SaveHeader(areas);
}

// --- reactions --------------------------------------------------------------------------------------------

void TPassportInternal::rebindWhenIdle(TGraphParent* node) {
    if (state_ != dsIdle || !boundForm_)
        return;
    // Changes reported during the binding meet dsBinding, not idle, so they neither rebind again
    // nor stop the address from being composed.
    const TDocStateScope binding(*this, dsBinding, state_);
    node->BindControls(boundForm_);
}

void TPassportInternal::keepBankCodeInStep(TValue* changed) {
    TValue* bankCode = ImpBank->OkpoText->Number;
    TValue* firstPart = Header->Name_1;
    if (keepingInStep_ || (changed != bankCode && changed != firstPart))
        return;
    // Setting the other node can come back here through ChildChanged; the flag ends that second
    // call at once instead of letting the two nodes answer each other.
    keepingInStep_ = true;
    // The destructor drops the flag on every way out, an exception included; left set, it would
    // stop the two nodes from following each other for good.
    const struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{keepingInStep_};
    QString text = changed->GetText();
    // A whole older number typed in ("5/12345678/1234"): its bank code is the part between the slashes.
    if (text.size() > 10 && text[1] == u'/' && text[10] == u'/') {
        // In "5/12345678/1234" the slashes sit at 1 and 10, so mid(2, 8) gives "12345678"; the
        // length test above keeps text[10] in range. The changed node is cut to the code as well,
        // so both nodes end with the same text.
        text = text.mid(2, 8);
        changed->SetText(text);
        rebindWhenIdle(changed);
    }
    TValue* other = changed == bankCode ? firstPart : bankCode;
    other->SetText(text);
    rebindWhenIdle(other);
}

// changed may be null: the cast then yields null and the idle part tests for it, so the call goes
// straight on to the base. The base comes last and sees the values after the reactions here.
void TPassportInternal::ChildChanged(TGraphParent* changed) {
    // Saving, creating and the state between them leave every value as it comes.
    if (state_ < dsSaving || state_ > 5) {
        if (auto* value = dynamic_cast<TValue*>(changed)) {
            keepBankCodeInStep(value);
            if (value == TypeValue()) {
                TUslov* terms = Contract->Uslov;
                // Sheet code 9 and unknown codes keep the direction set before: going from 2 to 9
                // leaves "Import" and "Imp_Exp".
                switch (SheetCode()) {
                    case 1:
                        terms->DealKind = u"Export"_s;
                        terms->DealKind2 = u"Imp_Exp"_s;
                        break;
                    case 2:
                        terms->DealKind = u"Import"_s;
                        terms->DealKind2 = u"Imp_Exp"_s;
                        break;
                    case 3:
                        terms->DealKind = u"Barter"_s;
                        terms->DealKind2 = u"Barter"_s;
                        break;
                    default:
                        break;
                }
            }
        }
    }
    if (state_ == dsIdle && changed) {
        // The text ComposeExporterAddress sets itself arrives under dsBinding, not idle, so it is
        // not mistaken for a typed address.
        if (ComposeAddress && changed->IsDescendantOf(DetailedAddr))
            ComposeExporterAddress();
        else if (changed == Exporter->Adress)
            ComposeAddress = false;
    }
    TArcDocument::ChildChanged(changed);
}

// Replaces the address without looking at ComposeAddress, so callers test the flag first; with all
// parts empty the address becomes empty. City "Тверь", street "Мира", house "5" and flat "12" give
// "Тверь Мира д. 5 кв. 12": parts 2, 4, 5 and 7 each add a trailing space, and the last one is
// trimmed.
void TPassportInternal::ComposeExporterAddress() {
    QString address;
    for (int i = 0; i < DetailedAddr->LineCount(); ++i)
        if (const QString part = DetailedAddr->GetLineText(i).trimmed(); !part.isEmpty())
            address += kAddressPrefixes.value(i) + part + u' ';
    const TDocStateScope binding(*this, dsBinding, state_);
    Exporter->Adress->SetText(TrimRightSpaces(address));
    if (boundForm_)
        Exporter->Adress->BindControls(boundForm_);
}

// The kind must equal the one the constructor gives the base, 84.
void RegisterPassportDocumentModels() {
    SetDocumentKindMaker(84, [] { return new TPassportInternal(); });
}
