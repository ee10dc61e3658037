/*
 * Keeps an inspection act as a tree of values tied to archive fields, with two organisation blocks
 * and two tables, and can build one from a declaration. Loading and saving walk the one list given
 * by headerParts and then handle the tables in their own work areas. The organisation blocks hold
 * the party data; six copy values repeat parts of it and are refreshed from the blocks on saving.
 * Saving also writes a checksum over digits from the copies, the tables and some header values, so
 * the copies must be refreshed first.
 */
#include "model/inspection/AktDosm.h"

#include "core/base/CommonErrors.h"
#include "core/base/ProgramPaths.h"
#include "model/boxes/Country.h"
#include "model/boxes/Custom.h"
#include "model/boxes/Procs.h"
#include "model/boxes/Rejim.h"
#include "model/declaration/AdditionList.h"
#include "model/declaration/DclMainInternal.h"
#include "model/declaration/DclTypeDocument.h"
#include "model/declaration/FirmLabel.h"
#include "model/declaration/InfoLine.h"
#include "model/declaration/Sclad.h"
#include "model/documents/DocumentFactory.h"
#include "model/inspection/AktChecksum.h"
#include "model/inspection/AktSwitches.h"
#include "model/inspection/AktTables.h"
#include "model/transit/PrilInternal.h"
#include "model/tree/MemoValue.h"
#include "model/tree/NdValue.h"
#include "model/tree/Value.h"
#include "platform/rtl/DateTime.h"
#include "platform/win/StoredPath.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// The organisation blocks store only the positions the act has fields for: 0 OKPO, 3 town, 4 address,
// 5 country name, 11 INN, 14 country code.
QStringList firmFields(const QString& okpo, const QString& city, const QString& address,
                       const QString& countryName, const QString& inn, const QString& countryCode) {
    QStringList fields(TFirmLabel::FieldNameCount);
    fields[0] = okpo;
    fields[3] = city;
    fields[4] = address;
    fields[5] = countryName;
    fields[11] = inn;
    fields[14] = countryCode;
    return fields;
}

// Empty, blank or a date text without digits ("  .  .    ").
bool isBlankDate(const QString& text) {
    return KeepDigits(text).isEmpty();
}

QString textOf(const TValue* value) {
    return value ? value->GetText() : QString();
}

// A documents row built from the declaration, before the rows that are there.
void insertDocumentRow(TAktDocs& table, int position, const QString& code, const QString& name,
                       const QString& number, const QString& date = {}) {
    // The cast relies on TAktDocs making TAktDoc rows. Without a date the fourth cell keeps what a
    // new row has.
    auto* row = static_cast<TAktDoc*>(table.CreateRow());
    row->SetCellText(0, code);
    row->SetCellText(1, name);
    row->SetCellText(2, number);
    if (!date.isEmpty())
        row->SetCellText(3, date);
    table.InsertRow(position, row);
}

}  // namespace

TAktDosm::TAktDosm(int kind) : TArcDocument(uint8_t(kind), u"TAktDosm"_s) {
    state_ = dsCreating;
    const auto value = [this](const QString& field) { return new TValue(field, this, {field}); };
    const auto memo = [this](const QString& field) { return new TMemValue(field, this, {field}); };
    const auto copy = [this](const QString& field) { return new TAktCopyValue(field, this, {field}); };

    tzGR37 = new TProcs(u"tzGR37"_s, this, {u"FV37A"_s, u"FV37B"_s, u"FV37C"_s});
    NACT = value(u"NACT"_s);
    IMPORT = value(u"IMPORT"_s);
    DDATE = new TValue(u"DDATE"_s, this, {u"DATE"_s});
    DMODIFY = value(u"DMODIFY"_s);
    NPORUCH = value(u"NPORUCH"_s);
    G081 = copy(u"G081"_s);
    G082 = memo(u"G082"_s);
    G083 = memo(u"G083"_s);
    G084C = copy(u"G084C"_s);
    G021 = copy(u"G021"_s);
    G022 = memo(u"G022"_s);
    G023 = memo(u"G023"_s);
    G024C = copy(u"G024C"_s);
    G17A = copy(u"G17A"_s);
    G17B = copy(u"G17B"_s);
    TD_REPEAT = value(u"TD_REPEAT"_s);
    TD_SUBJ = new TMultiSwitchValue(u"TD_SUBJ"_s, this, {u"TD_SUBJ"_s});
    CHG_MODE = value(u"CHG_MODE"_s);
    SKL_PLACE = value(u"SKL_PLACE"_s);
    SKL_TYPE = value(u"SKL_TYPE"_s);
    SKL_NAME = value(u"SKL_NAME"_s);
    SKL_ADDR = value(u"SKL_ADDR"_s);
    SKL_NLIC = value(u"SKL_NLIC"_s);
    DBEGIN = value(u"DBEGIN"_s);
    TBEGIN = value(u"TBEGIN"_s);
    DEND = value(u"DEND"_s);
    TEND = value(u"TEND"_s);
    for (size_t i = 0; i < 3; ++i)
        MAKER[i] = value(u"MAKER%1"_s.arg(i + 1));
    for (size_t i = 0; i < 3; ++i)
        PRESENTS[i] = value(u"PRESENTS%1"_s.arg(i + 1));
    G05 = value(u"G05"_s);
    G35 = value(u"G35"_s);
    G38 = value(u"G38"_s);
    G35FACT = value(u"G35FACT"_s);
    G38FACT = value(u"G38FACT"_s);
    SPOSOB = new T4MultiSwitchValue(u"SPOSOB"_s, this, {u"SPOSOB"_s});
    MEST_MW = value(u"MEST_MW"_s);
    SPOSOB_DOP = memo(u"SPOSOB_DOP"_s);
    const QStringList goods{u"TOV_DESCR"_s,  u"TOV_STATE"_s, u"TOV_MARK"_s, u"TOV_DATE"_s,
                            u"TOV_DAMAGE"_s, u"TOV_HASNN"_s, u"TOV_PACK"_s};
    // The position in the list above becomes the index in TOV, and buildChecksumText reads index
    // 5, TOV_HASNN, so the order must stay. TOV may hold no more entries than the list has names.
    for (size_t i = 0; i < TOV.size(); ++i)
        TOV[i] = memo(goods[qsizetype(i)]);
    GETSMP_IS = value(u"GETSMP_IS"_s);
    GETSMP_AD = value(u"GETSMP_AD"_s);
    GETSMP_AN = value(u"GETSMP_AN"_s);
    NTP_ARTICL = value(u"NTP_ARTICL"_s);
    NTP_PROT = value(u"NTP_PROT"_s);
    NTP_PROTD = value(u"NTP_PROTD"_s);
    OBESP_TYPE = value(u"OBESP_TYPE"_s);
    OBESP_NN = value(u"OBESP_NN"_s);
    OBESP_NUM = value(u"OBESP_NUM"_s);
    CRC = value(u"CRC"_s);
    // The blocks share archive fields with the copy values: G024C and G021 here, G084C, G081, G17A
    // and G17B in the receiver's block. refreshCopies brings the two holders of each field
    // together.
    SendFirm = new TFirmLabel(u"SendFirm"_s, this,
                              firmFields(u"G024C"_s, u"CITYSEND"_s, u"ADDRSEND"_s, {}, u"G021"_s, {}), 1);
    Receiver = new TFirmLabel(
        u"Receiver"_s, this,
        firmFields(u"G084C"_s, u"CITYRECV"_s, u"ADDRRECV"_s, u"G17B"_s, u"G081"_s, u"G17A"_s), 2);
    Obesps = new TObesps(u"Obesps"_s, 5, this, u"OBESPS"_s);
    Docs = new TAktDocs(u"Docs"_s, 4, this, u"DOCS"_s);
    // Dates edit as dates in the window until the field list describes them.
    for (TValue* date : {DDATE, DMODIFY, DBEGIN, DEND, GETSMP_AD, NTP_PROTD}) {
        date->Description().FieldType = u'D';
        date->Description().FieldWidth = 8;
    }
}

// LoadHeader and SaveHeader both walk this list, so a value added here is read and written alike.
// The six copies are left out because the organisation blocks carry their fields, CRC because its
// value is known only after the rest is saved, and the tables because they have areas of their
// own.
std::vector<TGraphParent*> TAktDosm::headerParts() const {
    std::vector<TGraphParent*> parts{NACT,      tzGR37,   IMPORT,   DDATE,     DMODIFY,  NPORUCH,
                                     Receiver,  G082,     G083,     SendFirm,  G022,     G023,
                                     TD_REPEAT, TD_SUBJ,  CHG_MODE, SKL_PLACE, SKL_TYPE, SKL_NAME,
                                     SKL_ADDR,  SKL_NLIC, DBEGIN,   TBEGIN,    DEND,     TEND};
    parts.insert(parts.end(), MAKER.begin(), MAKER.end());
    parts.insert(parts.end(), PRESENTS.begin(), PRESENTS.end());
    parts.insert(parts.end(), {G05, G35, G38, G35FACT, G38FACT, SPOSOB, MEST_MW, SPOSOB_DOP});
    parts.insert(parts.end(), TOV.begin(), TOV.end());
    parts.insert(parts.end(), {GETSMP_IS, GETSMP_AD, GETSMP_AN, NTP_ARTICL, NTP_PROT, NTP_PROTD, OBESP_TYPE,
                               OBESP_NN, OBESP_NUM});
    return parts;
}

void TAktDosm::LoadHeader(const TWorkAreaSet& areas, int16_t descArea, int mode) {
    const TDocStateScope loading(*this, dsLoading, state_);
    // Taken before the loop, since loading the block may drop the INN; with area 0 there is no
    // field to read it from again, and this text is put back.
    const QString receiverInn = Receiver->Inn->GetText();
    for (TGraphParent* part : headerParts())
        part->LoadFromArchive(areas[0], descArea, mode);
    // The block drops the INN of a party whose country is foreign; the receiver's country item holds the
    // country of destination, which says nothing about the receiver, so its INN is kept.
    if (areas[0] != 0)
        Receiver->Inn->LoadFromArchive(areas[0], descArea, mode);
    else
        Receiver->Inn->SetText(receiverInn);
    if (isBlankDate(DDATE->GetText()))
        DDATE->SetText(AktToday());
    // Without its table a table keeps its rows (a reload of a new act, a build from a declaration).
    for (const auto& [table, area] : {std::pair<TGraphTable*, int16_t>{Obesps, areas[4]}, {Docs, areas[3]}}) {
        if (area == 0)
            continue;
        table->ClearRows();
        table->LoadFromArchive(area, descArea, mode);
    }
    TArcDocument::LoadHeader(areas, descArea, mode);
}

int TAktDosm::LoadDocument(TArchivModule* module, int16_t descArea, bool prepareCopy) {
    TWorkAreaSet areas{};
    return LoadDocumentHeader(*this, module, descArea, prepareCopy, areas);
}

TGraphMain* TAktDosm::FindHeaderValue(const QString& key, int keyKind) {
    if (TGraphMain* found = TArcDocument::FindHeaderValue(key, keyKind))
        return found;
    // Reached only when the base class finds nothing. The list holds everything in headerParts and
    // adds the six copies, both tables and CRC, so a new header value has to be entered here as
    // well to be found through it.
    std::vector<TGraphParent*> order{NACT,     tzGR37,    IMPORT,   DDATE,    DMODIFY,  Docs,      NPORUCH,
                                     SendFirm, G021,      G024C,    G022,     G023,     Receiver,  G081,
                                     G084C,    G082,      G083,     G17A,     G17B,     TD_REPEAT, TD_SUBJ,
                                     CHG_MODE, SKL_PLACE, SKL_TYPE, SKL_NAME, SKL_ADDR, SKL_NLIC,  DBEGIN,
                                     TBEGIN,   DEND,      TEND};
    order.insert(order.end(), MAKER.begin(), MAKER.end());
    order.insert(order.end(), PRESENTS.begin(), PRESENTS.end());
    order.insert(order.end(), {G05, G35, G38, G35FACT, G38FACT, SPOSOB, MEST_MW, SPOSOB_DOP});
    order.insert(order.end(), TOV.begin(), TOV.end());
    order.insert(order.end(), {GETSMP_IS, GETSMP_AD, GETSMP_AN, NTP_ARTICL, NTP_PROT, NTP_PROTD, OBESP_TYPE,
                               OBESP_NN, OBESP_NUM, Obesps, CRC});
    return FindValueAmong(order, key, keyKind);
}

// Carries the parties' data one way, from the blocks into the copies; a missing part gives an
// empty text. buildChecksumText reads the copies, so it must run after this.
void TAktDosm::refreshCopies() {
    G17A->SetText(textOf(Receiver->Country->Code()));
    G17B->SetText(textOf(Receiver->Country->NameValue()));
    G021->SetText(textOf(SendFirm->Inn));
    G024C->SetText(textOf(SendFirm->Okpo));
    G081->SetText(textOf(Receiver->Inn));
    G084C->SetText(textOf(Receiver->Okpo));
}

// The outside checker recomputes the number from this text, so the order of the pieces is part of
// the result. The two flags give one digit each whatever their state, while a field without digits
// adds nothing: IMPORT on, CHG_MODE off and "12-3/4" in G021 add "101234".
QString TAktDosm::buildChecksumText() const {
    QString text = Docs->ChecksumDigits() + Obesps->ChecksumDigits();
    text += KeepDigits(TD_SUBJ->GetText());
    text += IMPORT->GetAsBoolean() ? u"1"_s : u"0"_s;
    text += CHG_MODE->GetAsBoolean() ? u"1"_s : u"0"_s;
    for (const TValue* v : std::initializer_list<const TValue*>{
             G021, G024C, G081, G084C, G17B, G17A, SKL_NLIC, SKL_NAME, SKL_ADDR, G05, G35, TOV[5]})
        text += KeepDigits(v->GetText());
    return text;
}

void TAktDosm::SaveHeader(const TWorkAreaSet& areas) {
    if (areas[0] == 0)
        return;
    const TDocStateScope saving(*this, dsSaving, dsIdle);
    refreshCopies();
    KeyValue()->SaveToArchive(areas[0]);
    ArchNumber()->SaveToArchive(areas[0]);
    // Only the number handed to the two tables is cut to 23 characters; NACT itself is saved as it
    // stands.
    const QString actNumber = NACT->GetText().left(23);
    DMODIFY->SetText(AktToday());
    for (TGraphParent* part : headerParts())
        part->SaveToArchive(areas[0]);

    Docs->ActNumber = actNumber;
    Obesps->ActNumber = actNumber;
    Docs->SaveToArchive(areas[3]);
    Obesps->SaveToArchive(areas[4]);
    checksumText_ = buildChecksumText();

    // Only for the outside checker: a file that cannot be written changes nothing of the store.
    WriteChecksumFile(RealPath(WorkDir + u"CRC.TXT"_s), checksumText_);
    // The register runs over the same Latin-1 bytes that are meant for CRC.TXT, so both sides
    // start from one text. CRC is saved on its own because its value does not exist yet when the
    // loop above runs.
    CRC->SetText(AktChecksumText(Crc32Register(checksumText_.toLatin1())));
    CRC->SaveToArchive(areas[0]);
    TArcDocument::SaveHeader(areas);
}

int TAktDosm::TypeCodeOf(int16_t /*area*/) {
    return 1;
}

TValue* TAktDosm::DocNumberValue() {
    return NACT;
}

bool TAktDosm::IsImport() {
    return IMPORT->GetAsBoolean();
}

// An import act has the receiver as the domestic side, any other act the sender; ForeignFirm gives
// the opposite block. The flag is read at each call, so changing IMPORT swaps the roles without
// moving data, for OwnFirm and PartnerFirm too.
TFirmLabel* TAktDosm::DomesticFirm() const {
    return IMPORT->GetAsBoolean() ? Receiver : SendFirm;
}

TFirmLabel* TAktDosm::ForeignFirm() const {
    return IMPORT->GetAsBoolean() ? SendFirm : Receiver;
}

TGraphParent* TAktDosm::OwnFirm() {
    return DomesticFirm();
}

TGraphParent* TAktDosm::PartnerFirm() {
    return ForeignFirm();
}

void TAktDosm::ConvertFromKind0(const TConvertRequest& request) {
    auto* decl = dynamic_cast<TDclTypeDocument*>(request.Source);
    // A source of another kind, or none, is refused before anything in the act is changed.
    if (!decl)
        throw EInvalidConversion();
    // The act drops any key of its own and keeps the declaration's key as its archive number.
    KeyValue()->Clear();
    ArchNumber()->SetText(textOf(decl->KeyValue()));
    // The direction is read only from a TDclMainInternal. A text starting with the letter И in
    // either case sets the flag; any other text leaves it as it was, since it is not cleared here.
    if (auto* main = dynamic_cast<TDclMainInternal*>(decl))
        if (const QString direction = textOf(main->tzGR01->RType());
            direction.startsWith(u'И') || direction.startsWith(u'и'))
            IMPORT->SetAsBoolean(true);
    Receiver->Assign(decl->tzGR08);
    SendFirm->Assign(decl->tzGR02);
    G082->SetText(textOf(decl->tzGR08->Name));
    G022->SetText(textOf(decl->tzGR02->Name));
    tzGR37->Assign(decl->tzGR37);
    SKL_NLIC->SetText(textOf(decl->tzGR30->LicNum));
    G05->SetText(textOf(decl->tzGR06));
    TypeValue()->SetText(u"1"_s);

    // The position moves on only when a row is inserted, so the rows follow one another without
    // gaps: with no control document the carnet row goes in at 2 instead of 3.
    int position = 1;
    insertDocumentRow(*Docs, position++, u"01"_s, u"Грузовая таможенная декларация"_s, textOf(decl->tzGR07));
    if (const QString control = textOf(decl->tzGR53->DKDNumber); !control.trimmed().isEmpty())
        insertDocumentRow(*Docs, position++, u"02"_s, u"Документ контроля доставки"_s, control);
    if (const QString carnet = textOf(decl->tzGR53->DocNumber); !carnet.trimmed().isEmpty())
        insertDocumentRow(*Docs, position++, u"03"_s, u"Книжка международного дорожного перевозчика"_s,
                          carnet, textOf(decl->tzGR53->DocDate));
    // The length is tested first because index 13, the fourteenth character, must exist before it
    // is compared with 7; a shorter number adds no row.
    if (const auto* item = dynamic_cast<const TAdditionList*>(decl->CurrentItem()))
        if (const QString number = textOf(item->Line40()->Number); number.size() >= 14 && number[13] == u'7')
            insertDocumentRow(*Docs, position++, u"09"_s, u"Краткая декларация"_s, number);
}

// Until this has run, the factory has no maker from here for kind 189. Each call of the maker
// builds a new act.
void RegisterInspectionDocumentModels() {
    SetDocumentKindMaker(189, [] { return new TAktDosm(); });
}
