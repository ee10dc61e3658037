/*
 * Holds the tables that tie the nodes of a transit block to database fields, and resolves them for
 * one kind. A row has a default field text and up to two replacements for particular kinds; the
 * lookup picks one text, and the list builders cut it at the bars. Results come back by row
 * position, without the node names, so the order of rows is a contract with the code that builds
 * the nodes.
 */
#include "model/transit/DKDFields.h"

#include <algorithm>

namespace {

// Numbered positions with nothing bound are written out, so a row's place is its position.
constexpr TNodeBinding kDocBook[] = {
    {u"DocType", u"G011", {{{7, u"FV1A"}, {0, u""}}}},
    {u"DocNumber", u"N_MDP", {{{63, u"G07"}, {70, u"G07"}}}},
    {u"DocDate", u"RELEASED"},
    {u"DocListGreen", u"G_LIST_NO"},
    {u"DocValid", u"VALID_DATE"},
    {u"DocListWhite", u"W_LIST_NO"},
    {u"DocPost", u"CUSTOMPOST"},
    {u"BlankNo", u"N_BLANKGTD"},
    {u"RegNo", u"TO_CUSTREG"},
    {u"RegTime", u"TOREG_TIME"},
};

// The number in each row's name equals its position, and the list built from this table is read by
// position, so a row with no field must stay in place or the later ones shift. For kind 7 position
// 2 gives OTPRAV, for kind 56 G022; position 19 is bound for kind 70 alone.
constexpr TNodeBinding kSender[] = {
    {u"0 OKPO", u"OKPO_SNDR"},
    {u"1 postal index", u""},
    {u"2 name", u"G022", {{{7, u"OTPRAV"}, {70, u"OTPRAV"}}}},
    {u"3 city", u""},
    {u"4 address", u"G023"},
    {u"5 country name", u"G15CN"},
    {u"6 telephone", u""},
    {u"7 fax", u""},
    {u"8 identifier", u""},
    {u"9 category", u"KTG_SNDR", {{{70, u"G024A"}, {0, u""}}}},
    {u"10 SOATO", u"SOAT_SNDR", {{{70, u"G024B"}, {0, u""}}}},
    {u"11 INN", u"INN_SENDER"},
    {u"12 licence number", u""},
    {u"13 licence date", u""},
    {u"14 country code", u"G15C"},
    {u"15 station code", u""},
    {u"16 station name", u""},
    {u"17 subdivision", u"HDR_SNDR"},
    {u"18 LicNC", u""},
    {u"19 registration", u"", {{{70, u"SNDR_UK"}, {0, u""}}}},
    {u"20 KPP", u"KPP_SNDR", {{{70, u"KPP"}, {0, u""}}}},
    {u"21 further fields", u"SND_"},
};

// Customs offices as name|code|address.
constexpr TNodeBinding kCustSender[] = {
    {u"CustSend", u"TAM_NAIM|KODT_OTPR|", {{{49, u"TAM_OTPR|KODT_OTPR|"}, {63, u"TAM_OTPR|KODT_OTPR|"}}}},
    {u"CustOrder", u"|DREAM_G531|"},
    {u"CustRecive", u"G53|G531|"},
    {u"CustRecive2", u"G53_2|G531_2|"},
    {u"CustRecive3", u"G53_3|G531_3|"},
    {u"InPlomb", u"FOREIGN_PL"},
    {u"DateDost", u"G504"},
    {u"LNPNumber", u"NUM_LNP_O"},
    {u"LNPCustom", u"|CODELNP_O|"},
    {u"InspectNumber", u"NUM_PLOM"},
    {u"DateTelix", u"", {{{70, u"DTELEXTOTO"}, {0, u""}}}},
    {u"FileTelix", u"", {{{70, u"FTELEXTOTO"}, {0, u""}}}},
    {u"TransferDate", u"DAT_PD"},
    {u"PodtvDate", u"", {{{70, u"DAT_PODTV"}, {0, u""}}}},
    {u"OutDate", u"DATA_OUT"},
    {u"InDate", u"DATA_IN"},
    {u"OutDoc", u"N_DOK_OUT"},
    {u"InDoc", u"N_DOK_IN"},
};

// The post of destination as name|code|address.
constexpr TNodeBinding kOkdt[] = {
    {u"PostDost", u"|GA3|GA1"},
    {u"Number", u"N_CUST_BOR"},
    {u"DateConfirm", u"DATA_DOSTP"},
    {u"SrokDost", u""},
    {u"Confirm", u"N_DOK_DOST"},
    {u"DateEntry", u""},
    {u"LNPNumber", u"NUM_LNP_P"},
    {u"Weight", u""},
    {u"CardNumber", u""},
    {u"UnloadSign", u"UNLOADSIGN"},
    {u"DateInOkdt", u"D_IN_OKDT"},
    {u"NCDeliv", u"NCDELIVERY"},
    {u"DCDeliv", u"DCDELIVERY"},
    {u"NBDeliv", u"NBDELIVERY"},
    {u"RegDate", u"REG_DATE"},
    {u"Sniffed", u"SNIFFED"},
    {u"SniffeDate", u"SNIFFEDATE"},
};

// The currency as name|code|letter code|rate|units.
constexpr TNodeBinding kCargo[] = {
    {u"tzGR05", u"G05"},
    {u"tzGR05_Full", u"", {{{70, u"G05_FULL"}, {0, u""}}}, true},
    {u"tzGR05_OUT", u"", {{{70, u"G05_OUT"}, {0, u""}}}, true},
    {u"tzGR06", u"G06"},
    {u"Valute", u"||||", {{{63, u"|G221|||"}, {0, u""}}}},
    {u"TotalCost", u"G222"},
    {u"TotalCostGtd", u"", {{{70, u"G222_OUT"}, {0, u""}}}, true},
    {u"VidTransp", u"G26"},
    {u"VidDost", u"G013"},
    {u"CodeMer", u"G52CODE"},
    {u"GarantNo", u"G447C"},
    {u"DateMer", u"G52DATE"},
    {u"Prim", u"PRIM"},
    {u"Naklad", u"STRANSSIB"},
    {u"DocNumbers", u"N_TD", {{{63, u""}, {0, u""}}}},
    {u"TransNumbers", u"N_TR", {{{63, u""}, {70, u""}}}},
    {u"TransVin", u"VIN"},
    {u"TrailNumbers", u"N_TRAILER"},
    {u"TrailNums2", u"N_TRAILER2"},
    {u"ContNumbers", u"G3161"},
};

// The document line as number|date.
constexpr TNodeBinding kCustomData[] = {
    {u"TelexNumber", u"N_TELEKS"},
    {u"TelexDate", u"D_TELEKS"},
    {u"CopyDate", u"D_4EKZ", {{{49, u"D_KEKZ"}, {0, u""}}}},
    {u"NotifyNumber", u"N_UVED_P"},
    {u"NotifyDate", u""},
    {u"NotifyFormDate", u"D_UVEDOML"},
    {u"ReportDate", u""},
    {u"Collected", u"FINED"},
    {u"RecordNumber", u"CUST_REG_N"},
    {u"FormTime", u"REG_TIME", {{{49, u""}, {63, u""}}}},
    {u"FileName", u""},
    {u"CorrectDate", u"MODIFIED_D"},
    {u"MDPLet", u"MDPLETTERS"},
    {u"Reserve1", u"OGOVORKA01"},
    {u"Reserve2", u"OGOVORKA02"},
    {u"Reserve3", u"OGOVORKA03"},
    {u"NDocIn", u""},
    {u"NDocOut", u""},
    {u"OformDate", u"G542"},
    {u"ShtampNumber", u"N_SHT"},
    {u"CaseDate", u"CASEDATE"},
    {u"CaseNumber", u"CASENUMBER"},
    {u"GoFileName", u"GOFILENAME"},
    {u"Pay_Date", u"PAY_DATE"},
    {u"OldDoc", u"G40"},
    {u"OldDocType", u"G40T"},
    {u"Smelled", u"SMELLED|SMELLEDATE"},
    {u"Gtd_Custom", u"GTD_CUSTOM"},
};

// The reference pairs as code|name.
constexpr TNodeBinding kCommon[] = {
    {u"MPSData", u"MPS_DATE|MPS_FILE"},
    {u"StationOff", u"STATIONOFF|N_STATIONO"},
    {u"RailWaySt", u"RAILWAYST|N_RAILWAYS"},
    {u"tzG442REGNU", u"FV442REGNU"},
    {u"Driver_VIN", u"DRV_VIN"},
    {u"DESIGN_PPP", u"DESIGN_PPP"},
    {u"SPECIF_GDS", u"SPECIF_GDS"},
};

// TDKDData reads these rows by position, 0 to 2, so a new row belongs at the end. The order of
// fields inside a row counts as well, since it becomes the order of the node's field list.
constexpr TNodeBinding kDKDData[] = {
    {u"FileNames", u"PIGEONFILE|GTK_FNAME"},
    {u"DataNames", u"D_STAT|DAT_PODTV|DATA_DOSTP"},
    {u"NGTD", u"N_GTD"},
};

// Picks the row's field text: the first replacement whose kind matches, else the default. DocType
// gives FV1A for kind 7 and G011 for kind 56. A replacement may also be empty, which unbinds the
// node for that kind: DocNumbers has N_TD by default and nothing for kind 63.
const char16_t* fieldsFor(const TNodeBinding& row, int kind, int documentKind) {
    // Rows marked ByDocument follow the enclosing document instead of the block, so tzGR05_Full is
    // bound to G05_FULL in a block of kind 7 when its document is of kind 70.
    const int by = row.ByDocument ? documentKind : kind;
    // Kind 0 marks an unused slot. Skipping it matters when the document kind is itself 0, which
    // would otherwise match the empty slot instead of falling through to the default.
    for (const TKindFields& other : row.Other)
        if (other.Kind != 0 && other.Kind == by)
            return other.Fields;
    return row.Fields;
}

}  // namespace

// The lookup above does not reject a kind, it just falls back to the default texts, so a caller
// that needs a supported kind has to ask here first.
bool IsDKDKind(int kind) {
    return std::find(DKDKinds.begin(), DKDKinds.end(), kind) != DKDKinds.end();
}

// Gives one list per table row, in table order, with unbound rows included so that positions hold.
QList<QStringList> BindingFields(std::span<const TNodeBinding> table, int kind, int documentKind) {
    QList<QStringList> fields;
    // The split keeps empty parts, so each field stays in its slot: |GA3|GA1 gives an empty name,
    // then GA3 as code and GA1 as address. An empty text gives a list of one empty string, not an
    // empty list.
    for (const TNodeBinding& row : table)
        fields.append(QString::fromUtf16(fieldsFor(row, kind, documentKind)).split(u'|'));
    return fields;
}

// Flattens a table to one field name per row, for nodes that take a single list indexed by
// position. Only the part before the first bar survives, so it suits tables whose rows name one
// field each, as the DocBook and Sender tables do.
QStringList SingleFields(std::span<const TNodeBinding> table, int kind) {
    QStringList fields;
    // The block's kind stands in for the document's, so a table with ByDocument rows should go
    // through BindingFields instead.
    for (const QStringList& row : BindingFields(table, kind, kind))
        fields.append(row.value(0));
    return fields;
}

// The tables have static storage, so the spans returned here and below stay valid for the whole
// run.
std::span<const TNodeBinding> DocBookBindings() {
    return kDocBook;
}
std::span<const TNodeBinding> SenderBindings() {
    return kSender;
}
std::span<const TNodeBinding> CustSenderBindings() {
    return kCustSender;
}
std::span<const TNodeBinding> OkdtBindings() {
    return kOkdt;
}
// This is the one table with ByDocument rows, so its caller has to pass the real document kind and
// not repeat the block's.
std::span<const TNodeBinding> CargoBindings() {
    return kCargo;
}
std::span<const TNodeBinding> CustomDataBindings() {
    return kCustomData;
}
std::span<const TNodeBinding> CommonBindings() {
    return kCommon;
}
std::span<const TNodeBinding> DKDDataBindings() {
    return kDKDData;
}
