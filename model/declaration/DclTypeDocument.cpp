/*
 * Builds the boxes of a customs declaration's main sheet, binds each one to its archive fields,
 * and clears, loads, saves and searches them through one dispatcher that calls the operation a box
 * class offers. The constructor creates the nodes for the declaration kind; boxes a kind lacks
 * stay null, so code that walks the boxes tests for that. Goods items hang below the header:
 * inserting or deleting one keeps box 5, the summary item's switches and the payment rows of the
 * first item in step. Box 54's date drives the exchange rates, and refreshing the rates resets the
 * flags that say box 47 and box B are counted. Derived kinds override the predicates and slots
 * that the shared code asks.
 */
#include "model/declaration/DclTypeDocument.h"

#include "core/data/LTable.h"
#include "core/data/MyGlobalValues.h"
#include "core/data/OpenRetry.h"
#include "core/settings/SetGroupsDecl.h"
#include "core/settings/Settings.h"
#include "model/boxes/Back40Table.h"
#include "model/boxes/Back44Table.h"
#include "model/boxes/BackTable.h"
#include "model/boxes/BackTransport.h"
#include "model/boxes/Box47Table.h"
#include "model/boxes/BoxBTable.h"
#include "model/boxes/BoxesAToD.h"
#include "model/boxes/Country.h"
#include "model/boxes/Custom.h"
#include "model/boxes/GoodData.h"
#include "model/boxes/GraphA.h"
#include "model/boxes/GraphB.h"
#include "model/boxes/Haracter.h"
#include "model/boxes/PaymentLines.h"
#include "model/boxes/Procs.h"
#include "model/boxes/RefBoxes.h"
#include "model/boxes/Rejim.h"
#include "model/boxes/Uslov.h"
#include "model/declaration/AdditionList.h"
#include "model/declaration/Bank.h"
#include "model/declaration/FirmLabel.h"
#include "model/declaration/FromWhereTable.h"
#include "model/declaration/GtdRegistr.h"
#include "model/declaration/InfoDoc.h"
#include "model/declaration/InfoLine.h"
#include "model/declaration/Sclad.h"
#include "model/documents/AmountValue.h"
#include "model/documents/BackMemValue.h"
#include "model/documents/ValKurs.h"
#include "model/documents/Valute.h"
#include "model/tree/NdValue.h"
#include "model/tree/SpravValue.h"
#include "model/tree/Value.h"
#include "platform/rtl/Questions.h"

#include <QVariant>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {

// The 22 field names of an organisation block of the main sheet: the box's prefix with the letters in
// their places, "-" where the block stores nothing.
QStringList firmFields(const QStringList& names) {
    // Positions matter to the caller, so an empty name is kept in its place instead of being left
    // out; otherwise every later field would move to the wrong part of the block.
    QStringList fields;
    for (const QString& name : names)
        fields << (name == u"-"_s ? QString() : name);
    return fields;
}

// The same mapping for literal lists of any length: "-" becomes a null string that holds its slot.
// For box 30, {"FV30", "-", "FV30A", ...} gives "FV30", a null string, "FV30A", so FV30A stays the
// third field.
QStringList orNone(std::initializer_list<const char16_t*> names) {
    QStringList fields;
    for (const char16_t* name : names)
        fields << (QStringView(name) == u"-" ? QString() : QString::fromUtf16(name));
    return fields;
}

}  // namespace

// --- construction ------------------------------------------------------------------------------------

TDclTypeDocument::TDclTypeDocument(uint8_t kind, const QString& className) : TArcDocument(kind, className) {
    // The document stays in the creating state until the last line of the constructor, so code
    // that checks the state can tell building the boxes from a user's changes.
    state_ = dsCreating;
    Typ_Dts = new TValue(u"Typ_Dts"_s, this, {u"TYP_DTC"_s});
    NBlank = new TValue(u"NBlank"_s, this, {u"FVNBLANK"_s});
    tzGR02 =
        new TFirmLabel(u"tzGR02"_s, this,
                       orNone({u"FV2A", u"FV2B",  u"FV2C",  u"FV2D",  u"FV2E",   u"FV2F", u"FV2G",  u"FV2I",
                               u"FV2K", u"FV2KA", u"FV2KB", u"FV2L",  u"-",      u"-",    u"FV2FC", u"-",
                               u"-",    u"FV2HD", u"-",     u"FV2UK", u"FV2KPP", u"G02"}),
                       1);
    tzGR03 = new TPages(u"tzGR03"_s, this, {u"FV3A"_s, u"FV3B"_s});
    tzFCV = new TValue(u"tzFCV"_s, this, {u"FCV"_s});
    tzGR04 = new TValue(u"tzGR04"_s, this, {u"FV4"_s});
    tzGR05 = new TValue(u"tzGR05"_s, this, {u"FV5"_s});
    tzGR06 = new TValue(u"tzGR06"_s, this, {u"FV6"_s});
    tzGR07 = new TNdValue(u"tzGR07"_s, this, {u"FV7"_s});
    // Makes three further number nodes beside box 7: i = 0 gives the node tzGR071 on field FV7_1,
    // i = 2 gives tzGR073 on FV7_3.
    for (int i = 0; i < 3; ++i)
        tzGR07More[size_t(i)] = new TNdValue(u"tzGR07%1"_s.arg(i + 1), this, {u"FV7_%1"_s.arg(i + 1)});
    tzGR08 =
        new TFirmLabel(u"tzGR08"_s, this,
                       orNone({u"FV8A", u"FV8B",  u"FV8C",  u"FV8D",  u"FV8E",   u"FV8F", u"FV8G",  u"FV8I",
                               u"FV8K", u"FV8KA", u"FV8KB", u"FV8L",  u"-",      u"-",    u"FV8FC", u"-",
                               u"-",    u"FV8HD", u"-",     u"FV8UK", u"FV8KPP", u"G08"}),
                       2);
    tzGR09 = new TFirmLabel(
        u"tzGR09"_s, this,
        orNone({u"FV9A",    u"FV9BIND", u"FV9B",  u"FV9D",  u"FV9C",   u"FV9F", u"-",     u"-",
                u"FV9E",    u"FV9EA",   u"FV9EB", u"FV9L",  u"-",      u"-",    u"FV9FC", u"FV8_KST",
                u"FV8_NST", u"FV9HD",   u"-",     u"FV9UK", u"FV9KPP", u"G09"}),
        5);
    tzGR10 = new TCountry(u"tzGR10"_s, this, {u"FV10"_s, QString()}, false);
    tzGR11 = new TCountry(u"tzGR11"_s, this, {u"FV11"_s, QString()}, false);
    tzGR13 = new TValue(u"tzGR13"_s, this, {u"FV13"_s});
    // Two slots depend on the kind. The sixth reads FV14CNTN for kind 0 and FV14F for the others;
    // the fifteenth reads FV14N for kind 7 and FV14CNTC for the others. The rest of the list is
    // common to all kinds.
    tzGR14 = new TFirmLabel(u"tzGR14"_s, this,
                            firmFields({u"FV14A"_s,   u"FV14B"_s,  u"FV14C"_s,
                                        u"FV14D"_s,   u"FV14E"_s,  kind == 0 ? u"FV14CNTN"_s : u"FV14F"_s,
                                        u"FV14G"_s,   u"FV14I"_s,  u"-"_s,
                                        u"FV14KA"_s,  u"FV14KB"_s, u"FV14M"_s,
                                        u"FV14K"_s,   u"FV14L"_s,  kind == 7 ? u"FV14N"_s : u"FV14CNTC"_s,
                                        u"-"_s,       u"-"_s,      u"FV14HD"_s,
                                        u"FV14KCN"_s, u"FV14UK"_s, u"FV14KPP"_s,
                                        u"G14"_s}),
                            4);
    tzGR15 = new TCountry(u"tzGR15"_s, this, {u"FV15A"_s, u"FV15"_s}, false);
    tzGR16 = new TCountry(u"tzGR16"_s, this, {u"FV16C"_s, u"FV16"_s}, true);
    tzGR17 = new TCountry(u"tzGR17"_s, this, {u"FV17A"_s, u"FV17"_s}, false);
    tzGR18 = new TTransport(u"tzGR18"_s, this, TTransport::bkDeparture,
                            {u"FV18"_s, u"FV18A"_s, u"FV18B"_s, u"FV18C"_s, u"FV26"_s});
    tzGR18Back = new TBackTS(u"tzGR18Back"_s, u"Гр.18 - Транспортное средство при отправлении"_s, 3, this,
                             {u"FV18BACK"_s}, u"18"_s, u"*"_s, u"26"_s, u"*"_s);
    tzGR18BMemo = new TBackMemValue(u"tzGR18BMemo"_s, u"Гр. 18 (Транспортное средство при отправлении)"_s, 3,
                                    this, u"18"_s, u"P"_s, {u"PRT18BACK"_s});
    tzGR21BMemo = new TBackMemValue(u"tzGR21BMemo"_s, u"Гр. 21 (Транспортное средство на границе)"_s, 3, this,
                                    u"21"_s, u"P"_s, {u"PRT21BACK"_s});
    tzGR19 = new TValue(u"tzGR19"_s, this, {u"FV19"_s});
    // The same column can serve different parts by kind. Kind 14 fills the five slots with FV20A
    // to FV20E in order, while the other kinds have FREZ in the third slot, which moves FV20C to
    // the fourth and FV20D to the fifth.
    tzGR20 = new TUslov(u"tzGR20"_s, this,
                        kind == 14 ? QStringList{u"FV20A"_s, u"FV20B"_s, u"FV20C"_s, u"FV20D"_s, u"FV20E"_s}
                                   : QStringList{u"FV20A"_s, u"FV20B"_s, u"FREZ"_s, u"FV20C"_s, u"FV20D"_s});
    tzGR21 = new TTransport(u"tzGR21"_s, this, TTransport::bkBorder,
                            {u"FV21"_s, u"FV21A"_s, u"FV21B"_s, u"FV21C"_s, u"FV25"_s});
    tzGR21Back = new TBackTS(u"tzGR21Back"_s, u"Гр.21 - Транспортное средство на границе"_s, 3, this,
                             {u"FV21BACK"_s}, u"21"_s, u"*"_s, u"25"_s, u"*"_s);
    tzGR22a = new TValute(u"tzGR22a"_s, this, {QString(), u"FV22A"_s, QString(), QString(), QString()}, 7);
    tzGR22b = new TValue(u"tzGR22b"_s, this, {u"FV22B"_s});
    tzGR23 = new TValue(u"tzGR23"_s, this, {u"FV23"_s});
    tzGR23koef = new TValue(u"tzGR23koef"_s, this, {u"FV23_KOEF"_s});
    tzGR24 = new THaracter(u"tzGR24"_s, this, {u"FV24B"_s});
    // Boxes 25 and 26 are pointers into the transport boxes and not nodes of their own, so boxes
    // 21 and 18 must exist by now. Note the crossing: 25 belongs to the border transport of box 21
    // and 26 to the departure transport of box 18. For that reason boxTable does not list them.
    tzGR25 = tzGR21->CodeVid;
    tzGR26 = tzGR18->CodeVid;
    tzGR27 = new TAktOHTable(u"tzGR27"_s, u"ГР.27"_s, 3, this, {u"G27"_s}, u"27"_s, u"*"_s);
    tzGR28 = new TBank(u"tzGR28"_s, this,
                       {u"FV28A"_s, u"FV28B"_s, u"FV28C"_s, u"FV28D"_s, u"FV28AD"_s, u"FV28KUB"_s});
    tzGR29 = new TCustom(u"tzGR29"_s, this, {u"FV29A"_s, u"FV29B"_s, QString()});
    tzGR29Back = new TBackTable(u"tzGR29Back"_s, u"Гр.29 - Таможня на границе"_s, 3, this, {u"FV29BACK"_s},
                                u"29"_s, u"*"_s);
    tzGR30 =
        new TSclad(u"tzGR30"_s, this, 2, orNone({u"FV30", u"-", u"FV30A", u"-", u"G30C", u"-", u"FV52"}));
    tzGR37 = new TProcs(u"tzGR37"_s, this, {u"FV37A"_s, u"FV37B"_s, u"FV37C"_s});
    tzGR47Double = new TValue(u"tzGR47Double"_s, this, {u"FV47DOUBLE"_s});
    // Kind 7 has neither these two payment lines nor box B further down, so code that uses either
    // must test the pointer first.
    if (kind != 7) {
        paymentLines_[0] = new TPenalty(
            u"tzGR47[gb_GetR]"_s, this, kind, true,
            orNone({u"FV47A1", u"FV47B1", u"FV47C1", u"FV47C01", u"-", u"-", u"FV47D1", u"FV47E1", u"FV47D01",
                    u"-", u"-", u"FV47B1A", u"FV47C1A", u"FV47G1", u"FV47H1", u"FV47I1", u"FV47KB1"}));
        paymentLines_[1] = new TPenalty(
            u"tzGR47[gb_GetV]"_s, this, kind, true,
            orNone({u"FV47A2", u"FV47B2", u"FV47C2", u"FV47C02", u"-", u"-", u"FV47D2", u"FV47E2", u"FV47D02",
                    u"FVV47D02", u"-", u"FV47B2a", u"FV47C2a", u"FV47G2", u"FV47H2", u"FV47I2", u"FV47KB2"}));
    }
    tzGR47_Totl = new TValue(u"tzGR47_Totl"_s, this, {u"FV47_RUB"_s});
    tzGR48 = new TValue(u"tzGR48"_s, this, {u"FV48"_s});
    tzGR48_1 = new TBooleanValue(u"tzGR48_1"_s, this, {u"FV48_T"_s}, u" "_s, u"1"_s);
    tzGR49 = new TSclad(u"tzGR49"_s, this, kind == 0 || kind == 35 || kind == 154 ? 3 : 2,
                        orNone({u"FV49", u"FV49A", u"-", u"-", u"-", u"-"}));
    tzGR51 = new TInterCustom(u"tzGR51"_s, this, {u"FV51A"_s, u"FV51B"_s, u"FV51C"_s, u"G51"_s});
    tzGR52 = new TGarantie(u"tzGR52"_s, this, {u"FV52"_s, QString(), QString(), QString()});
    // Kind 7 puts FV53A and FV53B into the fourth and fifth slots and leaves the first three
    // empty; the other kinds use FV53A to FV53D for the first four and leave the fifth empty. A
    // change to one list therefore does not carry over to the other.
    tzGR53 = new TCustCountry(
        u"tzGR53"_s, this,
        kind == 7 ? orNone({u"-", u"-", u"-", u"FV53A", u"FV53B", u"FV534", u"-"})
                  : orNone({u"FV53A", u"FV53B", u"FV53C", u"FV53D", u"-", u"FV534", u"FV53SMOB"}));
    // Only kind 0 has this table; for the other kinds the pointer is null, which boxTable filters
    // out.
    if (kind == 0)
        tzGR53BackSite =
            new TBackTable(u"tzGR53BackSite"_s, QString(), 3, this, {u"GR53BACK"_s}, u"53"_s, u"*"_s);
    tzGR53BackPrt = new TBackMemValue(u"tzGR53BackPrt"_s, u"Гр. 53 (Таможня и страна назначения)"_s, 3, this,
                                      u"53"_s, u"P"_s, {u"PRT53BACK"_s});
    tzGR54 = new TGtdRegistr(
        u"tzGR54"_s, this,
        {u"FV54A"_s, u"FV54B"_s, u"FV54C"_s, u"FV54D"_s, u"FV54E"_s, u"FV54F"_s, u"FV543"_s, u"FV54G"_s,
         u"FV54G_ABR"_s, u"FV54H"_s, u"G541"_s, u"FV54S_B"_s, u"FV54N_B"_s, u"FV54D_B"_s, u"FV54FKN"_s});
    tzGR55 = new TCargoOp(u"tzGR55"_s, this, {u"FV55A"_s, u"FV55B"_s, u"FV55C"_s});
    tzGRA = new TGraphA(u"tzGRA"_s, this);
    if (kind != 7)
        tzGRB = new TGraphB(u"tzGRB"_s, this);
    tzGRC = new TGraphC(u"tzGRC"_s, this,
                        {u"FVCA"_s, u"FVCB"_s, u"FVCC"_s, u"FVCD"_s, u"FVCE"_s, u"FVCF"_s, u"FVCG"_s});
    tzGRD = new TGraphD(u"tzGRD"_s, this, {u"FVDA"_s, u"FVDB"_s, u"FVDC"_s, u"FVDD"_s, u"FVDFREETXT"_s});
    tzREZERV = new TValue(u"tzREZERV"_s, this, {u"FREZERV"_s});
    KeyGR47Counted = new TValue(u"KeyGR47Counted"_s, this, {u"FV47DONE"_s});
    KeyBCounted = new TValue(u"KeyBCounted"_s, this, {u"FVBDONE"_s});
    FV_OTSR = new TValue(u"FV_OTSR"_s, this, {u"FV_OTSR"_s});
    FV_PROSR = new TValue(u"FV_PROSR"_s, this, {u"FV_PROSR"_s});
    FV_SHTRAF = new TValue(u"FV_SHTRAF"_s, this, {u"FV_SHTRAF"_s});
    FV46_All = new TValue(u"FV46_All"_s, this, {u"FV46_ALL"_s});
    // The order of these codes fixes the indexes of AmountBoxes, which FindHeaderValue relies on:
    // 0 is 17A, 1 is 17C, 2 is 20, 3 is 17B and 4 is 99.
    const char16_t* const amounts[] = {u"17A", u"17C", u"20", u"17B", u"99"};
    for (size_t i = 0; i < AmountBoxes.size(); ++i) {
        const QString box = QString::fromUtf16(amounts[i]);
        // Each box takes its names from its code: 17A gives the node tzGRS17A with the fields
        // FVS17A and FVS17AV, in the second and third slots.
        AmountBoxes[i] = new TLineSumma(
            u"tzGRS"_s + box, this,
            {QString(), u"FVS"_s + box, u"FVS"_s + box + u'V', QString(), QString(), QString()}, 6, 0);
    }
    tzUslBack = new TBackTable(u"tzUslBack"_s, u"DBRUSL - Сведения об условиях таможенного режима"_s, 3, this,
                               {u"FVUSlBACK"_s}, u"50"_s, u"1"_s);
    FV_Dollar = new TValue(u"FV_Dollar"_s, this, {u"FV_DOLLAR"_s});

    // Only kind 0 opens the back-side editor from its tables. The number paired with a table is
    // the side that EditBackTable passes to the editor and uses to choose what to save first and
    // what to redraw. Box 53's table can be used without a test here because kind 0 has just
    // created it.
    if (kind == 0) {
        const std::pair<TBackTable*, int> sides[] = {
            {tzGR18Back, 0}, {tzGR21Back, 1}, {tzGR29Back, 2}, {tzGR53BackSite, 8}};
        for (const auto& [table, side] : sides)
            table->OnEdit = [this, side](TBackTable* t) { EditBackTable(t, side); };
    }
    // The links are set once both the transport boxes and their vehicle tables exist; the
    // destructor takes them back.
    tzGR18->Table = tzGR18Back;
    tzGR21->Table = tzGR21Back;

    // A declaration starts with one goods item: the list is still empty, so asking for item 1
    // creates it. Virtual calls made in a constructor stay in this class, so the item comes from
    // this CreateItem and not from a derived kind's override.
    SetCurrentItem(1);
    state_ = dsIdle;
}

TDclTypeDocument::~TDclTypeDocument() {
    // The transport boxes let go of their vehicle tables before anything goes.
    tzGR18->Table = nullptr;
    tzGR21->Table = nullptr;
}

// Gives the boxes that ClearBoxes walks. The two payment lines are left out and cleared there
// separately, and boxes 25 and 26 are reached through their transport boxes. A new box must be
// added here to be cleared with the rest, and to the list in FindHeaderValue to be found by key.
std::vector<TGraphParent*> TDclTypeDocument::boxTable() const {
    std::vector<TGraphParent*> boxes = {Typ_Dts, NBlank, tzGR02, tzGR03, tzFCV,
                                        tzGR04,  tzGR05, tzGR06, tzGR07};
    boxes.insert(boxes.end(), tzGR07More.begin(), tzGR07More.end());
    boxes.insert(boxes.end(),
                 {tzGR08,     tzGR09,     tzGR10,     tzGR11,      tzGR13,      tzGR14, tzGR15, tzGR16,
                  tzGR17,     tzGR18,     tzGR18Back, tzGR18BMemo, tzGR21BMemo, tzGR19, tzGR20, tzGR21,
                  tzGR21Back, tzGR22a,    tzGR22b,    tzGR23,      tzGR23koef,  tzGR24, tzGR27, tzGR28,
                  tzGR29,     tzGR29Back, tzGR30,     tzGR37,      tzGR47Double});
    boxes.insert(boxes.end(),
                 {tzGR47_Totl,    tzGR48,      tzGR48_1, tzGR49,   tzGR51,    tzGR52,  tzGR53, tzGR53BackSite,
                  tzGR53BackPrt,  tzGR54,      tzGR55,   tzGRA,    tzGRB,     tzGRC,   tzGRD,  tzREZERV,
                  KeyGR47Counted, KeyBCounted, FV_OTSR,  FV_PROSR, FV_SHTRAF, FV46_All});
    boxes.insert(boxes.end(), AmountBoxes.begin(), AmountBoxes.end());
    boxes.insert(boxes.end(), {tzUslBack, FV_Dollar});
    // Boxes that the kind did not create, such as box B for kind 7 or the back table of box 53 for
    // kinds other than 0, drop out here, so callers may use every pointer without a test.
    boxes.erase(std::remove(boxes.begin(), boxes.end(), nullptr), boxes.end());
    return boxes;
}

// --- the boxes' own operations ------------------------------------------------------------------------

namespace {

// Calls the visitor with the node as the box class whose own clear, load, save or search it answers to;
// a node of any other class as itself, to the value tree's operations.
// Calls the visitor with the node as the first of the classes it is; false when it is none of them.
template <typename First, typename... Rest, typename Visitor>
bool visitAs(TGraphParent* node, Visitor& visit) {
    // The first class that fits wins, so in the list of classes a derived class has to stand
    // before its base; behind it, it would be visited as the base and its own operations would be
    // passed over.
    if (auto* box = dynamic_cast<First*>(node)) {
        visit(box);
        return true;
    }
    // Ends the recursion at compile time when the list of classes is used up; a call with no class
    // left would not match this template.
    if constexpr (sizeof...(Rest) > 0)
        return visitAs<Rest...>(node, visit);
    else
        return false;
}

// Calls the visitor with the node as the box class whose own clear, load, save or search it answers to;
// a node of any other class as itself, to the value tree's operations.
template <typename Visitor>
void visitBox(TGraphParent* node, Visitor&& visit) {
    // The visitor receives the pointer with its concrete type, and that type decides which of the
    // visitor's requires branches is compiled. A box class with operations of its own that is
    // neither in this list nor derived from a class in it is handled as a plain TGraphParent.
    if (!visitAs<TGraphB, TBackTS, TGraphTable, TTransport, TCountry, TUslov, TProcs, TRejim, TBank,
                 TGtdRegistr, TFirmLabel, TRefBox>(node, visit))
        visit(node);
}

}  // namespace

// Takes the first clearing operation the class offers, in the order ClearRows, ClearFields,
// ClearValues, Clear, so a class with several gets the earliest one. Unlike the load, save and
// search helpers this one does not accept null; boxTable has already removed the null pointers.
void TDclTypeDocument::clearBox(TGraphParent* node) {
    visitBox(node, [](auto* box) {
        if constexpr (requires { box->ClearRows(); })
            box->ClearRows();
        else if constexpr (requires { box->ClearFields(); })
            box->ClearFields();
        else if constexpr (requires { box->ClearValues(); })
            box->ClearValues();
        else
            box->Clear();
    });
}

// A null node stands for a box the kind does not have and is skipped. A box that can take the
// whole set of work areas comes first; the other forms get the single area that AreaOf picks for
// the node.
void TDclTypeDocument::loadBox(TGraphParent* node, const TWorkAreaSet& areas, int16_t descArea, int mode) {
    if (!node)
        return;
    const int16_t area = AreaOf(node, areas);
    visitBox(node, [&](auto* box) {
        if constexpr (requires { box->LoadValues(areas, descArea, mode); })
            box->LoadValues(areas, descArea, mode);
        else if constexpr (requires { box->ReadFields(area, descArea, mode); })
            box->ReadFields(area, descArea, mode);
        else if constexpr (requires { box->LoadValues(area, descArea, mode); })
            box->LoadValues(area, descArea, mode);
        else
            box->LoadFromArchive(area, descArea, mode);
    });
}

// Follows the same order of choices as loadBox: the whole set of areas, then the fields, then the
// values, then the general archive call. Keep the two in step, so that a box class is written by
// the counterpart of the operation that read it.
void TDclTypeDocument::saveBox(TGraphParent* node, const TWorkAreaSet& areas) {
    if (!node)
        return;
    const int16_t area = AreaOf(node, areas);
    visitBox(node, [&](auto* box) {
        if constexpr (requires { box->SaveValues(areas); })
            box->SaveValues(areas);
        else if constexpr (requires { box->WriteFields(area); })
            box->WriteFields(area);
        else if constexpr (requires { box->SaveValues(area); })
            box->SaveValues(area);
        else
            box->SaveToArchive(area);
    });
}

// Prefers FindItem where the class has one, and FindValue otherwise. Null, for a box the kind
// lacks or a key that is not found, lets the caller go on to the next box.
TGraphMain* TDclTypeDocument::findInBox(TGraphParent* node, const QString& key, int keyKind) {
    if (!node)
        return nullptr;
    TGraphMain* found = nullptr;
    visitBox(node, [&](auto* box) {
        if constexpr (requires { box->FindItem(key, keyKind); })
            found = box->FindItem(key, keyKind);
        else
            found = box->FindValue(key, keyKind);
    });
    return found;
}

// --- clearing and searching -----------------------------------------------------------------------------

void TDclTypeDocument::ClearBoxes() {
    // Only the current goods item is emptied below; the other items keep their contents and the
    // list keeps its length.
    for (TGraphParent* box : boxTable())
        clearBox(box);
    if (TArcAddition* item = CurrentItem())
        item->ClearItem();
    // The payment lines are not in boxTable, and for kind 7 they do not exist.
    for (TPenalty* line : paymentLines_)
        if (line)
            line->ClearValues();
    // These values belong to the base document and not to the boxes, so they need a clearing of
    // their own.
    for (TValue* value : {ArchNumber(), PlaceValue(), TypeValue()})
        value->Clear();
    // Not every document has this field, so it is looked up by name and may be missing.
    if (TValue* okp = headerValue(u"FKOD_OKP"_s))
        okp->Clear();
}

TGraphMain* TDclTypeDocument::FindHeaderValue(const QString& key, int keyKind) {
    // The first node that answers wins, so the order decides when two boxes would accept the same
    // key. Unlike boxTable, this list may hold null pointers, which findInBox passes over, and it
    // includes the payment lines and boxes 25 and 26.
    std::vector<TGraphParent*> order = {Typ_Dts, NBlank, tzGR02, tzGR03, tzFCV,
                                        tzGR04,  tzGR05, tzGR06, tzGR07};
    order.insert(order.end(), tzGR07More.begin(), tzGR07More.end());
    order.insert(order.end(), {tzGR08,
                               tzGR09,
                               tzGR10,
                               tzGR11,
                               tzGR13,
                               tzGR14,
                               tzGR15,
                               tzGR16,
                               tzGR17,
                               tzGR18,
                               tzGR18Back,
                               tzGR18BMemo,
                               tzGR21BMemo,
                               tzGR19,
                               tzGR20,
                               tzGR21,
                               tzGR21Back,
                               tzGR22a,
                               tzGR22b,
                               tzGR23,
                               tzGR23koef,
                               tzGR24,
                               tzGR25,
                               tzGR26,
                               tzGR27,
                               tzGR28,
                               tzGR29,
                               tzGR29Back,
                               tzGR30,
                               tzGR47Double,
                               paymentLines_[0],
                               paymentLines_[1],
                               tzGR47_Totl,
                               tzGR48,
                               tzGR48_1,
                               tzGR49,
                               tzGR51,
                               tzGR52,
                               tzGR53,
                               tzGR53BackPrt,
                               tzGR54,
                               tzGR55,
                               tzGRA,
                               tzGRB,
                               tzGRC,
                               tzGRD,
                               tzREZERV,
                               KeyGR47Counted,
                               FV_Dollar,
                               KeyBCounted});
    for (TGraphParent* node : order)
        if (TGraphMain* found = findInBox(node, key, keyKind))
            return found;
    // The base class is asked for these five fields only, whatever the case of the key, so
    // "fmesto" is found like "FMESTO". If the base has no node for the key, the search goes on
    // with the amount boxes.
    for (const char16_t* field : {u"FKOD_ARC", u"FMESTO", u"FND", u"FKOD_OKP", u"FSLKT"})
        if (QStringView(field) == key || key.compare(QString::fromUtf16(field), Qt::CaseInsensitive) == 0)
            if (TGraphMain* found = TArcDocument::FindHeaderValue(key, keyKind))
                return found;
    // The amount boxes are searched as 17A, 17C, 17B, 20, 99, which differs from their order in
    // the array.
    for (const size_t i : {0, 1, 3, 2, 4})
        if (TGraphMain* found = AmountBoxes[i]->FindValue(key, keyKind))
            return found;
    return tzUslBack->FindValue(key, keyKind);
}

// --- the kinds' slots ------------------------------------------------------------------------------------

TGraphParent* TDclTypeDocument::OwnFirm() {
    // Box 8 for an import, box 2 for anything else. PartnerFirm tests for an export instead, so in
    // a declaration that is neither import nor export both give box 2.
    return IsImport() ? tzGR08 : tzGR02;
}

TFirmLabel* TDclTypeDocument::GetAccountFirm() {
    return IsImport() ? tzGR08 : tzGR02;
}

TGraphParent* TDclTypeDocument::PartnerFirm() {
    return IsExport() ? tzGR08 : tzGR02;
}

TValue* TDclTypeDocument::DocNumberValue() {
    return tzGR07;
}

int TDclTypeDocument::ModeCode() {
    return TypeValue()->GetAsInteger();
}

TValue* TDclTypeDocument::RegistrationValue() {
    // Box 54's date serves both as the registration value and, through RateDate, as the day whose
    // exchange rates apply; changing it makes the rates out of date until RefreshReferences runs.
    return tzGR54->Date;
}

rtl::DateTime TDclTypeDocument::RateDate() {
    return tzGR54->Date->GetAsDate();
}

TArcAddition* TDclTypeDocument::CreateItem() {
    // The transit and correction kinds bring their own goods items with their models.
    return new TAdditionList(this);
}

void TDclTypeDocument::SetDocNumber(const QString& number) {
    // The old text is kept so that the change is judged by what the box holds after the write, not
    // by the argument: writing the same number again neither marks the document as modified nor
    // redraws the control.
    const QString previous = tzGR07->GetText();
    const bool locked = tzGR07->Locked;
    // The lock is set just for this write and then put back to its former value, so a box that was
    // locked before stays locked.
    tzGR07->Locked = true;
    tzGR07->SetText(number);
    tzGR07->Locked = locked;
    if (tzGR07->GetText() != previous) {
        SetModified(true);
        if (QObject* form = GetBoundForm())
            tzGR07->BindControls(form);
    }
}

void TDclTypeDocument::SetCurrentItem(int index) {
    // An index past the end adds exactly one item and selects it, however far past it is: with 3
    // items, index 7 creates and selects item 4. If CreateItem gives nothing, the selection stays
    // as it was.
    if (index > ItemCount()) {
        TArcAddition* item = CreateItem();
        if (!item)
            return;
        items_.push_back(item);
        index = ItemCount();
    }
    TArcDocument::SetCurrentItem(index);
    // An item that has no number yet takes its position as its number; a number already set, for
    // instance by a load, is left alone.
    if (TArcAddition* item = CurrentItem(); item && item->Number() == 0)
        item->SetNumber(index);
}

bool TDclTypeDocument::LoadNewItem(TArcAddition* item, const TWorkAreaSet& areas, int16_t descArea,
                                   int mode) {
    // The item must already be in the list, since its position becomes part of the search for its
    // record; an item that is not listed gives false and nothing is read.
    const int number = IndexOfItem(item);
    if (number == 0)
        return false;
    const TDocStateScope loading(*this, dsLoading, state_);
    // The item is made current before the read, so code that asks the document for the current
    // item during the load gets this one. The record is then found by the document's key value and
    // the item's position.
    SetCurrentItem(number);
    return item->LoadFromRecord(areas, descArea, KeyValue()->GetAsInteger(), number, mode);
}

// --- goods items ------------------------------------------------------------------------------------------

bool TDclTypeDocument::HasSummaryItem() const {
    // The summary goods item belongs to the main declaration's kinds.
    const bool mainKind = kind_ == 0 || kind_ == 35 || kind_ == 154 || kind_ == 182;
    // Only the first goods item can be the summary item. With an empty list, or a first item of
    // another class, the cast gives null and the answer is no.
    const auto* first = dynamic_cast<const TAdditionList*>(Item(1));
    return mainKind && first && first->Good()->CommonGood()->GetAsBoolean();
}

void TDclTypeDocument::DeleteItem(int position, bool free) {
    // Has to be asked before the deletion, because removing item 1 can take the summary flag away
    // with it.
    const bool hadSummary = HasSummaryItem();
    TArcDocument::DeleteItem(position, free);
    // Box 5 shows the number of goods items, so it follows each deletion.
    tzGR05->SetText(QString::number(ItemCount()));
    // When the summary item has just gone, the summary flag and the conversion switch no longer
    // mean anything for the goods that are left, so both are marked as not applicable in each of
    // them.
    if (hadSummary && !HasSummaryItem())
        for (int i = 1; i <= ItemCount(); ++i)
            if (auto* item = dynamic_cast<TAdditionList*>(Item(i))) {
                item->Good()->CommonGood()->SetState(fsNotApplicable);
                item->ConversionSwitch()->SetState(fsNotApplicable);
            }
}

// Box 47 rows of kinds 0 and 1 belong with the first goods item. When a new item takes first
// place, this moves them from the former first item to the new one, and rows of other kinds stay
// where they are.
void TDclTypeDocument::moveFirstItemRows(TArcAddition* newItem, TArcAddition* oldItem) {
    auto* target = dynamic_cast<TAdditionList*>(newItem);
    auto* source = dynamic_cast<TAdditionList*>(oldItem);
    if (!target || !source)
        return;
    TGr47Table* from = source->Box47();
    TGr47Table* to = target->Box47();
    const auto documentRow = [](TGr47Table* table, int n) {
        const int kind = table->RowKind(n);
        return kind == 0 || kind == 1;
    };
    // With nothing to move, the function returns before the new item's own rows are removed, so
    // neither table nor its counted flag changes.
    bool oldHasDocumentRows = false;
    for (int n = 1; n <= from->RowCount(); ++n)
        oldHasDocumentRows = oldHasDocumentRows || documentRow(from, n);
    if (!oldHasDocumentRows)
        return;
    // Goes from the last row to the first, because removing a row moves the later ones up and a
    // forward loop would skip the row that follows a removed one.
    for (int n = to->RowCount(); n >= 1; --n)
        if (documentRow(to, n))
            to->PutRow(n, nullptr);
    // The index advances only over a row that stays; after a move the next row already stands at
    // the same index. With row kinds 0, 5, 1 the first is moved, 5 is passed, then 1 is moved at
    // index 2, so the new item gets them in their old order.
    for (int n = 1; n <= from->RowCount();) {
        if (!documentRow(from, n)) {
            ++n;
            continue;
        }
        auto* row = static_cast<TGr47Row*>(to->CreateRow());
        to->PutRow(to->RowCount() + 1, row);
        // The contents are copied before the old row is removed in the next statement, since the
        // removal makes its line unavailable.
        row->AssignFromLine(from->RowLine(n));
        from->PutRow(n, nullptr);
    }
    // Both tables have changed, so both are highlighted and both items lose their counted flag,
    // which makes their payments due for recounting.
    from->SetHighlight(1);
    to->SetHighlight(1);
    source->Counted()->SetAsBoolean(false);
    target->Counted()->SetAsBoolean(false);
}

void TDclTypeDocument::InsertItem(int16_t descArea, int position) {
    // This context is shared through the global values: the source item's number, whether the box
    // 44 question was dealt with, and its outcome are left there for other code to read.
    TGoodsInsertion& context = MyGlobal().Insertion;
    context.SourceNumber = CurrentItemIndex();
    // At the limit the user gets a message, the current item is selected again and the list and
    // box 5 stay as they are.
    if (ItemCount() >= MaxDeclarationItems) {
        rtl::ask(rtl::DlgKind::Error, QString(), u"Нельзя в ГТД вставить более 100 товаров !!!"_s, rtl::mbOK,
                 rtl::mrOk);
        SetCurrentItem(CurrentItemIndex());
        return;
    }
    // Taken before the insertion, which shifts the positions. The clamp allows one place behind
    // the last item: with 3 items, position 9 becomes 4. The item found here is used only if the
    // new one ends up first.
    TArcAddition* oldAtPosition = Item(std::clamp(position, 1, ItemCount() + 1));
    // The blocks the new item takes over from the item the user stood on; that item stays in the list.
    auto* source = dynamic_cast<TAdditionList*>(CurrentItem());
    // The source and its country code are also read before the insertion, because afterwards the
    // current item is the new one. At most the first three characters of the code are carried
    // over.
    const QString country = source ? source->Country34()->Code()->GetText().left(3) : QString();

    TArcDocument::InsertItem(descArea, position);
    // If the current item is still the source, or is not an ordinary goods item, there is nothing
    // to fill in, and the copying and the update of box 5 are skipped.
    auto* added = dynamic_cast<TAdditionList*>(CurrentItem());
    if (!added || added == source)
        return;
    {
        // The blocks are filled while the document is in the loading state, so the writes do not
        // count as the user's own edits. The scope ends before the payment rows are moved.
        const TDocStateScope loading(*this, dsLoading, state_);
        if (source) {
            // The preferences and the procedure of box 37 are taken over without asking; only box
            // 44 depends on the answer below.
            added->Prefer()->Assign(source->Prefer());
            added->Procs37()->Assign(source->Procs37());
        }
        context.Answered = true;
        // The question is put only when there is a source item and CopySilently is off. In the
        // other cases no dialog appears and the copy flag is false, so the new item's box 44 is
        // emptied below.
        const bool copy = source && !context.CopySilently &&
                          rtl::ask(rtl::DlgKind::Information, QString(),
                                   u"Копировать содержимое графы 44 товара №"_s +
                                       QString::number(context.SourceNumber) + u" в новый товар ?"_s,
                                   rtl::mbYes | rtl::mbNo, rtl::mrYes) == rtl::mrYes;
        // Box 44 consists of three parts: documents, memo text and back-sheet rows. They are
        // copied or cleared together, so the new item does not end up with a mixture of old and
        // new parts.
        if (copy) {
            added->Docs44()->Assign(source->Docs44());
            added->Memo44()->Assign(source->Memo44());
            added->Back44()->Assign(source->Back44());
        } else {
            added->Docs44()->ClearFields();
            added->Memo44()->Clear();
            added->Back44()->ClearRows();
        }
        context.Box44Copied = copy;
        if (source) {
            added->Country34()->Code()->SetText(country);
            added->Line40()->Assign(source->Line40());
            added->Back40()->Assign(source->Back40());
        }
    }
    // An item in first place takes over the document's payment rows from the item that stood
    // there. In any other place, if the first item is a summary item, the new one gets its
    // conversion switch turned on.
    if (IndexOfItem(added) == 1)
        moveFirstItemRows(added, oldAtPosition);
    else if (HasSummaryItem())
        added->ConversionSwitch()->SetAsBoolean(true);
    // Brings box 5 up to date last, when the item is in the list.
    tzGR05->SetText(QString::number(ItemCount()));
}

// --- rates and highlights -----------------------------------------------------------------------------

void TDclTypeDocument::RefreshReferences() {
    // The currency is looked up first, because the rate is then fetched by its code for RateDate.
    // If there is no rate for that day box 23 is emptied, so it does not keep a rate from another
    // date.
    tzGR22a->LookupCurrency(TValute::lmByCode);
    if (const auto rate = ValKurs().GetKurs(tzGR22a->Code()->GetText(), RateDate()))
        tzGR23->SetAsFloat(rate->Rate);
    else
        tzGR23->Clear();
    for (TPenalty* line : paymentLines_)
        if (line) {
            // Both currencies of a payment line are renewed, the main one and the additional one,
            // and the line is highlighted because its amounts still rest on the former rate.
            line->Valute()->LookupCurrency(TValute::lmByCode);
            line->Add()->Valute()->LookupCurrency(TValute::lmByCode);
            line->SetHighlight(1);
        }
    // New rates make the amounts of box 47 out of date, so the counted flag is taken back; the
    // same happens to box B's flag further down.
    KeyGR47Counted->SetAsBoolean(false);
    if (tzGRB) {
        // With the rate shown per amount the coefficient is in the rate already.
        const bool withoutCoefficient =
            !Settings() || !Settings()->SetSpecial || Settings()->SetSpecial->AmountKurs->Value;
        TGrBTable* rows = tzGRB->FTable();
        for (int n = 1; n <= rows->RowCount(); ++n) {
            auto* row = dynamic_cast<TGrBRow*>(rows->Row(n));
            if (!row)
                continue;
            TGraphBItem* line = row->Line();
            // The currencies must be looked up before the factor is worked out, since the factor
            // reads the rate and coefficient of the row's currency.
            line->Valuta()->LookupCurrency(TValute::lmByCode);
            line->ValutaAdd()->LookupCurrency(TValute::lmByCode);
            // A factor of 0 marks a row that has none and stays 0. Otherwise it is replaced: a
            // rate of 0.9 with a coefficient of 10 gives 0.9 when the coefficient is left out and
            // 9 when it is used.
            if (line->Factor()->GetAsFloat() != 0)
                line->Factor()->SetAsFloat(
                    line->Valuta()->Kurs()->GetAsFloat() *
                    (withoutCoefficient ? 1.0 : line->Valuta()->Coeff()->GetAsFloat()));
        }
        tzGRB->TotalVal()->LookupCurrency(TValute::lmByCode);
        tzGRB->SetHighlight(1);
    }
    KeyBCounted->SetAsBoolean(false);
    // 840 is the ISO numeric code of the US dollar. The rate is taken for box 54's date directly
    // and not through RateDate, so a kind that overrides RateDate does not change this one; with
    // no rate the value is cleared.
    if (const auto dollar = ValKurs().GetKurs(u"840"_s, tzGR54->Date->GetAsDate()))
        FV_Dollar->SetAsFloat(dollar->Rate);
    else
        FV_Dollar->Clear();
    if (QObject* form = GetBoundForm())
        FV_Dollar->BindControls(form);
    for (TLineSumma* box : AmountBoxes)
        box->Valuta()->LookupCurrency(TValute::lmByCode);
    // Every goods item is covered, not just the current one, and each of its five cost lines has a
    // currency of its own. Items of other classes are passed over.
    for (int i = 1; i <= ItemCount(); ++i)
        if (auto* item = dynamic_cast<TAdditionList*>(Item(i)))
            for (int k = 0; k < 5; ++k)
                item->CostLine(k)->Valuta()->LookupCurrency(TValute::lmByCode);
}

void TDclTypeDocument::SetPaymentsHighlight(QObject* form, uint8_t kind) {
    // The header's payment lines come first, then box 47 and the two totals of the current goods
    // item, then the document total. The other goods items keep their highlight.
    SetPaymentLinesHighlight(form, kind);
    if (auto* item = dynamic_cast<TAdditionList*>(CurrentItem())) {
        // A node that already has this highlight is left alone, which spares rebinding its
        // controls. Without a form only the model changes.
        if (item->Box47()->Highlight() != kind) {
            item->Box47()->SetHighlight(kind);
            if (form)
                item->Box47()->BindControls(form);
        }
        for (TValue* total : {item->Total47(), item->TotalB()})
            if (total->Highlight() != kind) {
                total->SetHighlight(kind);
                if (form)
                    total->BindControls(form);
            }
    }
    if (tzGR47_Totl->Highlight() != kind) {
        tzGR47_Totl->SetHighlight(kind);
        if (form)
            tzGR47_Totl->BindControls(form);
    }
}

// --- predicates -----------------------------------------------------------------------------------------

bool TDclTypeDocument::IsDeferredWay(const QString& way) const {
    // The base rule knows a single deferred way of payment; kinds with more of them override this
    // method.
    return way == u"УН"_s;
}

// Answers by the fill-rules code, for kinds 0 and 14 only. Code 4 or 19 gives yes, while 5, 12 to
// 18 and 28 to 32 give no, as does an empty code read as 0.
bool TDclTypeDocument::AllowsConditionalPayment() const {
    if (kind_ != 0 && kind_ != 14)
        return false;
    const int code = TypeValue()->GetAsInteger();
    return code == 2 || code == 3 || code == 4 || code == 6 || code == 7 || code == 11 ||
           (code >= 19 && code <= 27) || code == 33;
}

bool TDclTypeDocument::IsProcedure41() const {
    if (kind_ != 0 && kind_ != 14)
        return false;
    // IsImport is not a const method, so the constness is cast away for the call. Fill-rules code
    // 9 is enough by itself; otherwise the declaration must be an import with 41 as the first part
    // of box 37, where surrounding spaces do not matter.
    auto* self = const_cast<TDclTypeDocument*>(this);
    return TypeValue()->GetAsInteger() == 9 ||
           (self->IsImport() && tzGR37->SubSection(1)->GetText().trimmed() == u"41"_s);
}

bool TDclTypeDocument::HasRulesCode13() const {
    return (kind_ == 0 || kind_ == 14) && TypeValue()->GetAsInteger() == 13;
}

int TDclTypeDocument::OriginMatchesDispatch() const {
    // Compares box 15 with box 34 of the current goods item, so the answer can change with the
    // selection. Two empty codes count as equal and give 1; without an ordinary current item the
    // result is 0.
    const auto* item = dynamic_cast<const TAdditionList*>(CurrentItem());
    return item && tzGR15->Code()->GetText() == item->Country34()->Code()->GetText() ? 1 : 0;
}

// --- what the boxes read -------------------------------------------------------------------------------

TPenalty* TDclTypeDocument::PaymentLines(int group) const {
    // Any group other than 0 or 1 gives null, and for kind 7 so do these two, so callers must test
    // the result.
    return group == 0 || group == 1 ? paymentLines_[size_t(group)] : nullptr;
}


TGraphParent* TDclTypeDocument::FirstGoodsItem() const {
    return Item(1);
}

void TDclTypeDocument::SetKeyBCounted(bool counted) {
    KeyBCounted->SetAsBoolean(counted);
}

bool TDclTypeDocument::IsImportDeclaration() const {
    return const_cast<TDclTypeDocument*>(this)->IsImport();
}

QString TDclTypeDocument::PersonInn(int box) const {
    // Only boxes 2, 8, 9 and 14 hold an organisation here. Another box number, or a block without
    // an INN node, gives an empty string.
    const TFirmLabel* firm = box == 2    ? tzGR02
                             : box == 8  ? tzGR08
                             : box == 9  ? tzGR09
                             : box == 14 ? tzGR14
                                         : nullptr;
    return firm && firm->Inn ? firm->Inn->GetText() : QString();
}

TLTable* TDclTypeDocument::PaymentLinkTable() const {
    // Null while the document has no archive module, so the caller has to check before using the
    // table.
    return ArchivModule() ? ArchivModule()->Table(7) : nullptr;
}

QString TDclTypeDocument::Country15Code() const {
    return tzGR15->Code()->GetText();
}

QString TDclTypeDocument::Country11Code() const {
    return tzGR11->Code()->GetText();
}

QString TDclTypeDocument::Country16Code() const {
    return tzGR16->Code()->GetText();
}

QChar TDclTypeDocument::Country17Prefer() const {
    return tzGR17->CountryAttributes.Prefer;
}

// --- the back side --------------------------------------------------------------------------------------

int TDclTypeDocument::EditBackTable(TBackTable* table, int side) {
    // Editing needs a bound form that also implements the back-side editor interface; without one
    // nothing happens and the result is 0.
    auto* editor = dynamic_cast<TBackSideEditor*>(GetBoundForm());
    if (!editor || !table)
        return 0;
    // The help context comes from the form control named "dbe" plus the table's field name, such
    // as dbeFV18BACK for box 18; it is 0 when the form has no such control.
    const QObject* control = GetBoundForm()->findChild<QObject*>(u"dbe"_s + table->StoredFieldName());
    const int helpContext = control ? control->property("HelpContext").toInt() : 0;
    if (side == 0 || side == 1 || side == 7) {
        // The editor reads the rows from the back-sheet table, so the rows on the form go there first.
        TLTable* backSheet = ArchivModule() ? ArchivModule()->Table(3) : nullptr;
        if (!backSheet)
            return 0;
        // The table's state is remembered so that it is closed afterwards only if it was opened
        // here; other code that had it open keeps it open.
        const bool wasOpen = backSheet->GetActive();
        if (!wasOpen)
            if (const int outcome = backSheet->OpenWithRetry(); outcome != orDone)
                return outcome - 1;
        // The rows are written and committed before the editor starts, since it would otherwise
        // show the rows of the last save and not those on the form.
        table->SaveToArchive(backSheet->WorkArea());
        backSheet->Commit();
        if (!wasOpen)
            backSheet->Close();
    }
    // When the editor reports no change there is nothing to redraw.
    if (!editor->EditBackSide(side, helpContext))
        return 0;
    QObject* form = GetBoundForm();
    // Sides 0, 1, 2 and 8 belong to boxes 18, 21, 29 and 53, and after an edit of any of them all
    // four boxes are bound to the form again. For another side only the edited table is refreshed.
    if (side == 0 || side == 1 || side == 2 || side == 8) {
        for (TGraphParent* box : {static_cast<TGraphParent*>(tzGR18), static_cast<TGraphParent*>(tzGR21),
                                  static_cast<TGraphParent*>(tzGR29), static_cast<TGraphParent*>(tzGR53)})
            box->BindControls(form);
    } else {
        table->BindControls(form);
    }
    return 0;
}
