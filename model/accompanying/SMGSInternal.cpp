/*
 * Builds the waybill as one ordered list of boxes and tables, header_, plus six numbered sections,
 * and moves them between the archive work areas and the window. The order in which the constructor
 * registers nodes is the order in which they are loaded, saved and searched. state_ decides how a
 * change is treated: ChildChanged links boxes only while the document is idle, so loading, saving
 * and totalling run under another state. On saving, SaveDocument keeps the full set of areas in
 * bodyAreas_ and hands the base table 1 alone, and SaveHeader takes the full set from there.
 */
#include "model/accompanying/SMGSInternal.h"

#include "core/base/CommonErrors.h"
#include "model/accompanying/BackRasdel.h"
#include "model/accompanying/RailwayBooks.h"
#include "model/accompanying/SMGSTables.h"
#include "model/declaration/DclTypeDocument.h"
#include "model/declaration/FirmLabel.h"
#include "model/declaration/InfoLine.h"
#include "model/documents/DocumentFactory.h"
#include "model/transit/PrilInternal.h"
#include "model/tree/AreaSelection.h"
#include "model/tree/MemoValue.h"
#include "model/tree/SpravValue.h"
#include "model/tree/Value.h"
#include "platform/xbase/Sx.h"

#include <cmath>
#include <limits>

using namespace Qt::Literals::StringLiterals;

namespace {

// An organisation block of box 1 or 5 over its prefix: name _1, city _2B, address _2C, country code _2A
// and INN _3.
QStringList waybillFirmFields(const QString& prefix) {
    // The indexes are positions in the field list of TFirmLabel, and the entries not set here stay
    // empty. Prefix G1 gives G1_1, G1_2B, G1_2C, G1_3 and G1_2A.
    QStringList fields(TFirmLabel::FieldNameCount);
    fields[2] = prefix + u"_1"_s;
    fields[3] = prefix + u"_2B"_s;
    fields[4] = prefix + u"_2C"_s;
    fields[11] = prefix + u"_3"_s;
    fields[14] = prefix + u"_2A"_s;
    return fields;
}

// The integer part of an amount in words, masculine.
QString amountWords(double amount) {
    // 1234.75 is spelled as 1234, while 0.99 becomes 0 and gives an empty text. An amount above
    // 2147483647 also gives an empty text, because the conversion to int below could not hold it.
    const double whole = std::trunc(amount);
    if (whole <= 0 || whole > double(std::numeric_limits<int32_t>::max()))
        return {};
    return SMGSNumberWords(int(whole), 0);
}

}  // namespace

TSMGSInternal::TSMGSInternal() : TArcDocument(175, u"TSMGSInternal"_s) {
    // While the state is not dsIdle, ChildChanged returns before it reads Gr25_Road and the other
    // box pointers, which have no value until their lines below have run.
    state_ = dsCreating;
    const auto value = [this](const QString& name, const QString& field) {
        return header(new TValue(name, this, {field}));
    };
    const auto memo = [this](const QString& name, const QString& field) {
        return header(new TMemValue(name, this, {field}));
    };
    const auto reference = [this](const QString& name, const QStringList& fields) {
        // The fourth argument is true when a second field is listed beside the code, as for Gr03
        // and Gr08_Road, and false for a lone code such as Gr25_Road.
        return header(new TSpravValue(name, this, fields, fields.size() > 1, false));
    };
    const auto action = [this](const QString& name, const QString& field) {
        TValue* made = header(new TValue(name, this, {field}));
        // One handler serves boxes 86 to 89; the value passed in tells CalcTotal which total is
        // wanted.
        made->OnPicker = [this](TValue* v) { CalcTotal(v); };
        return made;
    };

    Doc_N = value(u"Doc_N"_s, u"DOC_N"_s);
    Import = header(new TSwitchValue(u"Import"_s, this, {u"IMPORT"_s}));
    Nd = value(u"Nd"_s, u"ND"_s);
    Contract = header(new TInfoLine(u"Contract"_s, this, {u"G2"_s, u"G2_D"_s}));
    SendFirm = header(new TFirmLabel(u"SendFirm"_s, this, waybillFirmFields(u"G1"_s), 1));
    Receiver = header(new TFirmLabel(u"Receiver"_s, this, waybillFirmFields(u"G5"_s), 2));
    Gr25_Road = reference(u"Gr25_Road"_s, {u"G25_1"_s});
    SetupRoadPicker(Gr25_Road, kRoadsCaption);
    Gr25_Station = reference(u"Gr25_Station"_s, {u"G25_2"_s});
    SetupStationPicker(Gr25_Station, kStationsCaption);
    Gr25_Station->FilterCaption = kRoadFilterCaption;
    Gr03 = reference(u"Gr03"_s, {u"G3_1"_s, u"G3"_s});
    SetupStationPicker(Gr03, kStationsCaption);
    Gr04 = memo(u"Gr04"_s, u"G4"_s);
    Gr06 = memo(u"Gr06"_s, u"G6"_s);
    Gr08_Road = reference(u"Gr08_Road"_s, {u"G8_1"_s, u"G8_1A"_s});
    SetupRoadPicker(Gr08_Road, kRoadsCaption);
    Gr08_Station = reference(u"Gr08_Station"_s, {u"G8_2"_s, u"G8_2A"_s});
    SetupStationPicker(Gr08_Station, kStationsCaption);
    Gr08_Station->FilterCaption = kRoadFilterCaption;
    Wagons = header(new TWagons(u"Wagons"_s, 6, this));
    TransStations = header(new TTransStations(u"TransStations"_s, 5, this));
    Goods = header(new TSMGSGoods(u"Goods"_s, 2, this));
    Gr14 = value(u"Gr14"_s, u"G14"_s);
    Gr15 = value(u"Gr15"_s, u"G15"_s);
    // The goods table writes its totals in words straight into these two boxes, so they must exist
    // before this line. They stand after Goods in header_, so their stored texts are read after
    // the goods rows.
    Goods->PlacesWords = Gr14;
    Goods->WeightWords = Gr15;
    Gr16 = value(u"Gr16"_s, u"G16"_s);
    Gr17_1 = value(u"Gr17_1"_s, u"G17_1"_s);
    Gr17_2 = value(u"Gr17_2"_s, u"G17_2"_s);
    Gr18 = value(u"Gr18"_s, u"G18"_s);
    Gr19 = value(u"Gr19"_s, u"G19"_s);
    Gr20 = memo(u"Gr20"_s, u"G20"_s);
    Gr21 = header(new TSwitchValue(u"Gr21"_s, this, {u"G21"_s}));
    Gr21->OptionCount = 2;
    Gr22 = header(new TSwitchValue(u"Gr22"_s, this, {u"G22"_s}));
    Gr22->OptionCount = 1;
    Gr23 = value(u"Gr23"_s, u"G23"_s);
    Gr24 = value(u"Gr24"_s, u"G24"_s);
    GrDOCUMS = header(new TDocums(u"GrDOCUMS"_s, 4, this));
    Gr45 = value(u"Gr45"_s, u"G45"_s);
    GrPLOMBS = header(new TPlombs(u"GrPLOMBS"_s, 3, this));
    // Slot 0 is G33 and slot 11 is G44; the same text serves as value name and archive field.
    for (int box = 0; box < 12; ++box)
        G33to44[size_t(box)] = value(u"G%1"_s.arg(33 + box), u"G%1"_s.arg(33 + box));
    G48 = value(u"G48"_s, u"G48"_s);
    Gr53_1 = reference(u"Gr53_1"_s, {u"G53_1"_s});
    Gr53_2 = reference(u"Gr53_2"_s, {u"G53_2"_s});
    for (TSpravValue* road : {Gr53_1, Gr53_2})
        SetupRoadPicker(road, kRoadsCaption, kBox53RoadsTable);
    Gr53 = memo(u"Gr53"_s, u"G53"_s);
    for (int box = 0; box < 4; ++box)
        G70to73[size_t(box)] = value(u"G%1"_s.arg(70 + box), u"G%1"_s.arg(70 + box));
    G86 = action(u"G86"_s, u"G86"_s);
    Gr87_1 = action(u"Gr87_1"_s, u"G87_1"_s);
    Gr87_2 = action(u"Gr87_2"_s, u"G87_2"_s);
    Gr88 = action(u"Gr88"_s, u"G88"_s);
    Gr89_1 = action(u"Gr89_1"_s, u"G89_1"_s);
    Gr89_2 = action(u"Gr89_2"_s, u"G89_2"_s);
    Gr90_1 = value(u"Gr90_1"_s, u"G90_1"_s);
    Gr90_2 = value(u"Gr90_2"_s, u"G90_2"_s);
    Gr91 = memo(u"Gr91"_s, u"G91"_s);
    G92_1 = value(u"G92_1"_s, u"G92_1"_s);
    G92_2 = value(u"G92_2"_s, u"G92_2"_s);
    for (int n = kFirstSection; n <= kLastSection; ++n)
        sections_[size_t(n - kFirstSection)] = new TBackRasdel(uint8_t(n), this);
    // Needs the sections made just above, since it sets Shown on each of them.
    SetCurrentSection(kFirstSection);
    state_ = dsIdle;
}

TBackRasdel* TSMGSInternal::Section(int number) const {
    // Number 54 is slot 0 and 59 is slot 5; the range check comes first, so the subtraction cannot
    // give an index outside the array.
    return number >= kFirstSection && number <= kLastSection ? sections_[size_t(number - kFirstSection)]
                                                             : nullptr;
}

bool TSMGSInternal::SetCurrentSection(int number) {
    if (!Section(number))
        return false;
    currentSection_ = number;
    // Exactly one section ends up with Shown set, and it is the same one FindHeaderValue searches.
    for (TBackRasdel* section : sections_)
        section->Shown = section->Number() == number;
    return true;
}

bool TSMGSInternal::IsImportWaybill() const {
    return Import->GetAsBoolean();
}

int TSMGSInternal::TypeCodeOf(int16_t /*area*/) {
    return IsImportWaybill() ? 1 : 2;
}

TGraphParent* TSMGSInternal::OwnFirm() {
    return IsImportWaybill() ? Receiver : SendFirm;
}

TValue* TSMGSInternal::DocNumberValue() {
    return Doc_N;
}

void TSMGSInternal::ChildChanged(TGraphParent* changed) {
    if (changed == Import)
        TypeValue()->SetText(QString::number(TypeCodeOf(0)));
    TArcDocument::ChildChanged(changed);
    // The links below write into other boxes. During a load they would mix the stored values with
    // derived ones, so they wait for the idle state.
    if (state_ != dsIdle || !changed)
        return;
    if (changed == Gr25_Road->Code())
        SetStationFilter(Gr25_Station, Gr25_Road->Code()->GetText(), false);
    // The change comes from the code or the name inside the reference, so the parent is compared.
    // For the roads above and below, only the code counts, because the filter is built from it.
    if (changed->Parent() == Gr03)
        Gr25_Station->MergeEmpty(Gr03);
    else if (changed->Parent() == Gr25_Station)
        Gr03->MergeEmpty(Gr25_Station);
    else if (changed == Gr08_Road->Code())
        SetStationFilter(Gr08_Station, Gr08_Road->Code()->GetText(), false);
}

void TSMGSInternal::LoadHeader(const TWorkAreaSet& areas, int16_t descArea, int mode) {
    const TDocStateScope loading(*this, dsLoading, state_);
    // The call names TArcDocument explicitly, so these three keys are sought among the base values
    // and not among the boxes or the current section.
    for (const QString& field : {u"FMESTO"_s, u"FKOD_OKP"_s, u"FND"_s})
        if (TGraphMain* value = TArcDocument::FindHeaderValue(field, 3))
            value->LoadFromArchive(areas[0], descArea, mode);
    // Tables read from their own work area, while references and plain boxes read from the header
    // area, areas[0]. The reference test must stand before the plain branch, because a TSpravValue
    // is loaded through LoadValues.
    for (TGraphParent* node : header_) {
        if (auto* table = dynamic_cast<TGraphTable*>(node)) {
            // Without its table the rows stay: the window loads the waybill again with no tables open to
            // read the field descriptions of another mode.
            const int16_t area = AreaOf(table, areas);
            if (area != 0)
                table->ClearRows();
            table->LoadFromArchive(area, descArea, mode);
        } else if (auto* ref = dynamic_cast<TSpravValue*>(node)) {
            ref->LoadValues(areas[0], descArea, mode);
        } else {
            node->LoadFromArchive(areas[0], descArea, mode);
        }
        // The road's own change did not set the filters, as the document is not idle here. They
        // are set as soon as the road is read, from the code just loaded.
        if (node == Gr25_Road) {
            const QString road = Gr25_Road->Code()->GetText();
            SetStationFilter(Gr25_Station, road, false);
            SetStationFilter(Gr03, road, false);
        }
    }
    // The six sections share one work area, areas[6], which is table 7.
    for (TBackRasdel* section : sections_)
        section->LoadFromArchive(areas[6], descArea, mode);
    TArcDocument::LoadHeader(areas, descArea, mode);
}

int TSMGSInternal::LoadDocument(TArchivModule* module, int16_t descArea, bool prepareCopy) {
    TWorkAreaSet areas{};
    const int mode = LoadDocumentHeader(*this, module, descArea, prepareCopy, areas);
    // The values were read in the mode of the direction held before; the type code is that of the
    // direction read, as every change of the direction makes it, so that record and window agree on it.
    const TDocStateScope loading(*this, dsLoading, state_);
    TypeValue()->SetText(QString::number(TypeCodeOf(0)));
    return mode;
}

int TSMGSInternal::SaveDocument(const TWorkAreaSet& areas, int archNumber) {
    // Only slot 0 is filled, so the base sees zero for the other tables and leaves them alone.
    TWorkAreaSet headerOnly{};
    headerOnly[0] = areas[0];
    // Must be set before the base call, as SaveHeader prefers this set to the one it is given.
    bodyAreas_ = areas;
    // The destructor runs on a normal return and on an exception alike. A later SaveHeader call
    // therefore does not pick up stale areas, and currArchiv_ ends with the full set instead of
    // the header-only one.
    const struct Reset {
        TSMGSInternal* doc;
        TWorkAreaSet areas;
        ~Reset() {
            doc->bodyAreas_.reset();
            doc->currArchiv_ = areas;
        }
    } reset{this, areas};
    return TArcDocument::SaveDocument(headerOnly, archNumber);
}

TGraphMain* TSMGSInternal::FindHeaderValue(const QString& key, int keyKind) {
    // The first match wins: a base value hides a box with the same key, and a box hides a field of
    // the section.
    if (TGraphMain* found = TArcDocument::FindHeaderValue(key, keyKind))
        return found;
    if (TGraphMain* found = FindValueAmong(header_, key, keyKind))
        return found;
    TBackRasdel* section = Section(currentSection_);
    return section ? section->FindValue(key, keyKind) : nullptr;
}

TGraphMain* TSMGSInternal::FindValue(const QString& key, int kind) {
    return FindHeaderValue(key, kind);
}

void TSMGSInternal::SaveHeader(const TWorkAreaSet& given) {
    // Inside SaveDocument the full set replaces the header-only argument; a direct call uses the
    // areas it was given.
    const TWorkAreaSet areas = bodyAreas_ ? *bodyAreas_ : given;
    if (areas[0] == 0)
        return;
    const TAreaSelection selection;
    state_ = dsSaving;
    // Returns the document to idle on every way out, including the throw at the end; otherwise
    // ChildChanged would stay switched off after a failed save.
    const struct Idle {
        TSMGSInternal* doc;
        ~Idle() { doc->SetState(dsIdle); }
    } idle{this};
    KeyValue()->SaveToArchive(areas[0]);
    bool complete = true;
    for (TGraphParent* node : header_) {
        if (auto* table = dynamic_cast<TGraphTable*>(node)) {
            // An incomplete table is noted and the loop goes on, so one busy record does not keep
            // the other tables from being written. Other exceptions pass through.
            try {
                table->SaveToArchive(AreaOf(table, areas));
            } catch (const ETableSaveIncomplete&) {
                complete = false;
            }
        } else if (auto* ref = dynamic_cast<TSpravValue*>(node)) {
            ref->SaveValues(areas[0]);
        } else {
            node->SaveToArchive(areas[0]);
        }
    }
    for (TBackRasdel* section : sections_) {
        // The write stands apart from the test below, so a section is still written after an
        // earlier one has failed.
        section->SaveToArchive(areas[6]);
        complete = complete && section->SaveComplete();
    }
    TArcDocument::SaveHeader(areas);
    // The base commits and unlocks only the header table it was given.
    for (size_t t = 1; t < areas.size(); ++t)
        if (areas[t] != 0) {
            // sx_Commit and sx_Unlock name no area and work on the selected one, so each area is
            // selected first.
            sx_Select(areas[t]);
            sx_Commit();
            sx_Unlock(0);
        }
    // Raised last, when what could be written is already committed and unlocked.
    if (!complete)
        throw ELockFailed();
}

// box runs from 82 to 85 and picks slot 0 to 3, so 83 adds up slot 1 of all six sections.
double TSMGSInternal::sectionsTotal(int box) const {
    double total = 0;
    for (const TBackRasdel* section : sections_)
        total += section->Gr82to85[size_t(box - 82)]->GetAsFloat();
    return total;
}

void TSMGSInternal::show(TValue* value) {
    // Without a bound window only the value changes and there are no controls to refresh.
    if (boundForm_)
        value->BindControls(boundForm_);
}

void TSMGSInternal::CalcTotal(TValue* value) {
    {
        // The state is not idle while the results are written, so ChildChanged does not treat them
        // as entries by the user. The inner block ends the scope before SetModified is called.
        const TDocStateScope computing(*this, dsLoading, state_);
        const auto put = [this](TValue* target, double amount) {
            target->SetAsFloat(amount);
            show(target);
        };
        const auto words = [this](TValue* target, const TValue* amount) {
            target->SetText(amountWords(amount->GetAsFloat()));
            show(target);
        };
        if (value == G86) {
            put(G86, sectionsTotal(82));
        } else if (value == Gr87_1) {
            // The amount is put first, since the words are made from the value just stored.
            put(Gr87_1, sectionsTotal(83));
            words(Gr87_2, Gr87_1);
        } else if (value == Gr87_2) {
            // Asking for the words alone respells the amount now in Gr87_1, even one typed by
            // hand, without adding up the sections again.
            words(Gr87_2, Gr87_1);
        } else if (value == Gr88) {
            put(Gr88, sectionsTotal(84));
        } else if (value == Gr89_1) {
            put(Gr89_1, sectionsTotal(85));
            words(Gr89_2, Gr89_1);
        } else if (value == Gr89_2) {
            words(Gr89_2, Gr89_1);
        } else {
            // A value that is none of the six leaves the document unmodified.
            return;
        }
    }
    SetModified(true);
}

void RegisterRailwayWaybillModel() {
    // The number is the kind the constructor passes to TArcDocument, so the two must be changed
    // together. The maker returns a new object with each call.
    SetDocumentKindMaker(175, [] { return new TSMGSInternal(); });
}
