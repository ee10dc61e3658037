/*
 * Builds and runs the customs value declaration in two layouts, form 1 for kind 21 and form 2 for
 * kind 28. A document owns header boxes and a list of goods items, and each item owns its sections
 * and totals. Content arrives from an archive through LoadDocument, or from a cargo declaration
 * through ConvertFromKind0 for the header and SetItemNumber for a goods item. Later edits reach
 * ChildChanged, which converts amounts at their rates and hands form 2 changes to the item's
 * totals. The shared document state governs this: recalculation follows edits in the idle and
 * converting states, so code that builds, loads or recalculates in bulk switches the state and
 * puts it back.
 */
#include "model/customsvalue/DtsMainInternal.h"

#include "core/base/CommonErrors.h"
#include "model/boxes/Back44Table.h"
#include "model/boxes/BackTable.h"
#include "model/boxes/Box44Text.h"
#include "model/boxes/Country.h"
#include "model/boxes/GoodData.h"
#include "model/boxes/Uslov.h"
#include "model/customsvalue/CustomsCost.h"
#include "model/customsvalue/DtsSections.h"
#include "model/declaration/Carrier.h"
#include "model/declaration/DclMainInternal.h"
#include "model/declaration/FirmLabel.h"
#include "model/declaration/GtdRegistr.h"
#include "model/declaration/InfoLine.h"
#include "model/documents/AmountValue.h"
#include "model/documents/DocumentFactory.h"
#include "model/documents/Valute.h"
#include "model/tree/MemoValue.h"
#include "model/tree/NdValue.h"
#include "model/tree/Value.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Questions.h"

#include <functional>

using namespace Qt::Literals::StringLiterals;

namespace {

QStringList dtsNames(std::initializer_list<const char*> names) {
    QStringList out;
    for (const char* n : names)
        out << QString::fromLatin1(n);
    return out;
}

// The five names of an amount line of a section: national, currency, code, rate, unit count.
QStringList dtsFive(const QString& base) {
    // For example "FS19" gives FS19, FS19S, FS19KV, FS19K and FS19KK, in that order.
    return {base, base + u"S"_s, base + u"KV"_s, base + u"K"_s, base + u"KK"_s};
}

// The document's factory makes both forms.
const bool kDtsMakersRegistered = [] {
    // The initialiser of this constant runs during static initialisation, and the constant exists
    // for the sake of the call.
    RegisterValueDeclarationModels();
    return true;
}();

// Every node below the root, depth first.
void dtsWalk(TGraphParent* node, const std::function<void(TGraphParent*)>& visit) {
    // The visitor gets a node before that node's children, and the starting node itself is not
    // visited.
    for (int i = 0; i < node->ChildCount(); ++i) {
        TGraphParent* child = node->Child(i);
        visit(child);
        dtsWalk(child, visit);
    }
}

// "DD.MM.YYYY" (or a two-digit year) read as a date; 0 when it does not read.
rtl::DateTime dtsReadDate(const QString& text) {
    // Exactly three parts separated by dots are accepted, and each must be a whole number. Callers
    // treat 0 as "no date", so a failed read needs no other signal.
    const QStringList parts = text.trimmed().split(u'.');
    if (parts.size() != 3)
        return 0;
    bool okD = false, okM = false, okY = false;
    const int d = parts[0].toInt(&okD), m = parts[1].toInt(&okM);
    int y = parts[2].toInt(&okY);
    if (!okD || !okM || !okY)
        return 0;
    // The century turns at 60: "59" becomes 2059 and "60" becomes 1960. The test is on the length
    // of the text, so a year written with four digits is left as it is.
    if (parts[2].size() <= 2)
        y += y < 60 ? 2000 : 1900;
    if (m < 1 || m > 12 || d < 1 || d > 31)
        return 0;
    const rtl::DateTime date = rtl::encodeDate(y, m, d);
    return date;
}

}  // namespace

// --- the goods item -----------------------------------------------------------------------------------------

TDts1Addition::TDts1Addition(TDtsMainInternal* document)
    : TArcAddition(document, u"TDts1Addition"_s), form1_(!document || document->IsForm1()) {
    // While the boxes are being built the document is held in dsCreating, so ChildChanged does not
    // recalculate from a half-built item. The earlier state is remembered because an item can be
    // made both inside the document's own constructor and later on an idle document. Without a
    // document the item takes the form 1 layout.
    const uint8_t before = document ? document->GetState() : dsIdle;
    if (document)
        document->SetState(dsCreating);
    GoodNumber = new TValue(u"GoodNumber"_s, this, {u"FS32"_s});
    SetNumberValue(GoodNumber);
    GoodCode = new TValue(u"GoodCode"_s, this, {u"FS33"_s});
    GoodCodeAdd = new TValue(u"GoodCodeAdd"_s, this, {u"FS330"_s});
    VesBrutto = new TValue(u"VesBrutto"_s, this, {u"FS35"_s});
    tzGRA = new TDtsGraphA(u"tzGRA"_s, this, form1_ ? 21 : 28);
    if (form1_) {
        // One flat list of field names serves the whole section: eleven amount lines of five names
        // each, then three single names, 58 in all. Section V below follows the same pattern with
        // 3 x 5 + 2 = 17.
        QStringList b;
        for (const char* base : {"FS13A", "FS13B", "FS14A", "FS14B", "FS14C", "FS14D", "FS15", "FS16", "FS17A", "FS17B",
                                 "FS17C"})
            b << dtsFive(QString::fromLatin1(base));
        b << u"FS18"_s << u"FS17"_s << u"FS17D"_s;
        tzGRB = new TDtsGraphB(u"tzGRB"_s, this, b);
        QStringList v;
        for (const char* base : {"FS19", "FS20", "FS21"})
            v << dtsFive(QString::fromLatin1(base));
        v << u"FS22"_s << u"FS20A"_s;
        tzGRV = new TDtsGraphV(u"tzGRV"_s, this, v);
        tzGRB->SectionA = tzGRV->SectionA = tzGRA;
        // The flag sets the direction of conversion in RefreshRates: a customs value line gets its
        // currency amount from the national one, while an lkAmount line goes the other way.
        tzGR23 = new TLineSumma(u"tzGR23"_s, this, {u"FS23A"_s, u"FS23B"_s, QString(), QString(), QString(), QString()}, 6,
                                lkCustomsValue);
        // Holds the value stated in the cargo declaration beside the calculated tzGR23. As an
        // lkTotal line it is left alone by the conversions in ChildChanged and RefreshRates, so
        // the stated figure stays as it was copied.
        tzGR23FromGTD = new TLineSumma(u"tzGR23FromGTD"_s, this,
                                       {u"FS23A_X"_s, u"FS23B_X"_s, QString(), QString(), QString(), QString()}, 6, lkTotal);
    } else {
        tzGRB2 = new TDts2GraphB(u"tzGRB2"_s, this, dtsNames({"FS12", "FS13", "FS14", "FS15"}));
        tzGRV2 = new TDts2GraphV(u"tzGRV2"_s, this,
                                 dtsNames({"FS16", "FS17", "FS18", "FS19", "FS20", "FS21", "FS22", "FS23", "FS24"}));
        tzNResh = new TValue(u"tzNResh"_s, this, {u"FSNRESH"_s});
        tzDResh = new TValue(u"tzDResh"_s, this, {u"FSDRESH"_s});
        tzGR23 = new TLineSumma(u"tzGR23"_s, this, {u"FS25A"_s, u"FS25B"_s, QString(), QString(), QString(), QString()}, 6,
                                lkCustomsValue);
    }
    QStringList bottom;
    // Four rows by four columns give sixteen names, FSGA1, FSGA2, FSGA4, FSGA5, FSGB1 and so on.
    // The column numbers skip 3.
    for (const char row : {'A', 'B', 'C', 'D'})
        for (const char* n : {"1", "2", "4", "5"})
            bottom << u"FSG"_s + QChar(row) + QString::fromLatin1(n);
    tzBottom = new TDtsBottom(u"tzBottom"_s, this, bottom);
    GtdNumTov = new TValue(u"GtdNumTov"_s, this, {u"NUMTOV"_s});
    // The customs value, and on form 1 the price, are in the document's contract currency.
    if (document) {
        // Sharing makes the line use the document's currency box, so one contract rate serves the
        // goods items. On form 2 the price line is not shared, which is why ChildChanged copies
        // the first item's currency to the others there.
        tzGR23->ShareValuta(document->tzValKontr);
        if (form1_)
            tzGRA->tzGR11a->ShareValuta(document->tzValKontr);
        document->SetState(before);
    }
}

// The one list behind searching, saving and loading an item, so a box left out of it takes part in
// none of them. Sections of the other form are null and are skipped. GoodNumber is absent because
// it was handed to the base class through SetNumberValue, and FindValue asks it separately.
std::vector<TGraphParent*> TDts1Addition::boxes() const {
    std::vector<TGraphParent*> list{GoodCode, GoodCodeAdd, VesBrutto, tzGRA};
    for (TGraphParent* node : std::initializer_list<TGraphParent*>{tzGRB, tzGRV, tzGR23FromGTD, tzGRB2, tzGRV2, tzNResh,
                                                                   tzDResh})
        if (node)
            list.push_back(node);
    list.insert(list.end(), {tzGR23, tzBottom, GtdNumTov});
    return list;
}

// The first match wins, with the goods number asked before the other boxes; null means that
// nothing in this item answers to the key.
TGraphMain* TDts1Addition::FindValue(const QString& key, int kind) {
    if (TGraphMain* found = GoodNumber->FindValue(key, kind))
        return found;
    for (TGraphParent* box : boxes())
        if (TGraphMain* found = box->FindValue(key, kind))
            return found;
    return nullptr;
}

// The goods record is in areas[1], while areas[0] belongs to the header.
void TDts1Addition::SaveItem(const TWorkAreaSet& areas) {
    TArcAddition::SaveItem(areas);
    for (TGraphParent* box : boxes())
        box->SaveToArchive(areas[1]);
}

// The fallback at the end reads the goods number, so it has to come after the base class has
// loaded its part.
void TDts1Addition::LoadItem(const TWorkAreaSet& areas, int16_t descArea, int mode) {
    for (TGraphParent* box : boxes())
        box->LoadFromArchive(areas[1], descArea, mode);
    TArcAddition::LoadItem(areas, descArea, mode);
    // An absent or zero link to the cargo declaration's goods number falls back to the item's own
    // number: item 3 with nothing stored gets 3. Without a goods record nothing is filled in here,
    // and LoadDocument repeats the step for such items.
    if (GtdNumTov->GetAsInteger() == 0 && areas[1] != 0)
        GtdNumTov->SetText(GoodNumber->GetText());
}

// Form 1 only: customs value = total of section A + total of section B - total of section V. Form
// 2 reaches its value through RecalcForm2Totals instead.
void TDts1Addition::RecalcCustomsValue(bool force) {
    if (!form1_)
        return;
    const uint8_t state = GetDocState();
    // An item that belongs to a document is left alone while that document is loading, creating or
    // otherwise busy. RefreshRates works in such a state and therefore passes force.
    if (!force && GetDocument() && state != dsIdle && state != dsConverting)
        return;
    // Without a rate for the price there is no currency amount to give, so both amounts are
    // cleared rather than leaving an outdated pair.
    const double rate = DtsLineRate(tzGRA->tzGR11a);
    if (rate == 0) {
        tzGR23->SummaRub()->Clear();
        tzGR23->SummaVal()->Clear();
        return;
    }
    // Each total is rounded before the sum, so the result agrees with the rounded totals. With
    // 1000 + 200 - 50 the national value is 1150, and at a rate of 92 the currency value is 12.5.
    const double national = DtsRound2(DtsAmount(tzGRA->TotalRub->SummaRub())) +
                            DtsRound2(DtsAmount(tzGRB->TotalRub->SummaRub())) -
                            DtsRound2(DtsAmount(tzGRV->TotalRub->SummaRub()));
    tzGR23->SummaRub()->SetAsFloat(national);
    tzGR23->SummaVal()->SetAsFloat(national / rate);
}

// Does one step of the form 2 chain: it finds which line changed and rewrites the total that
// depends directly on it. When idle, writing that total comes back through ChildChanged and
// triggers the next step, so box 12 leads to 14, then 15, then 25. In other states the caller has
// to make the steps itself, in that order.
void TDts1Addition::RecalcForm2Totals(TGraphParent* changed) {
    if (form1_)
        return;
    const auto rub = [](const TLineSumma* line) { return line ? DtsRound2(DtsAmount(line->SummaRub())) : 0.0; };
    // Maps a box number to its line: 12 to 15 are in section B, 16 to 24 in section V, and 25 is
    // the item's customs value.
    const auto box = [this](int n) -> TLineSumma* {
        if (n >= 12 && n <= 15)
            return tzGRB2->Box(n);
        if (n >= 16 && n <= 24)
            return tzGRV2->Box(n);
        return n == 25 ? tzGR23 : nullptr;
    };
    const auto is = [changed, &box](int n) { return box(n) == changed; };
    // With 11a = 1000, 11b = 0, box 12 = 100 and box 13 = 50, box 14 becomes 150 and box 15
    // becomes 1150. Box 24 adds 16 to 20 and takes off 21 to 23, and box 25 is 15 plus 24.
    if (changed == tzGRA->tzGR11a || changed == tzGRA->tzGR11b || is(14))
        box(15)->SummaRub()->SetAsFloat(rub(tzGRA->tzGR11a) + rub(tzGRA->tzGR11b) + rub(box(14)));
    else if (is(12) || is(13))
        box(14)->SummaRub()->SetAsFloat(rub(box(12)) + rub(box(13)));
    else if (is(16) || is(17) || is(18) || is(19) || is(20) || is(21) || is(22) || is(23))
        box(24)->SummaRub()->SetAsFloat(rub(box(16)) + rub(box(17)) + rub(box(18)) + rub(box(19)) + rub(box(20)) -
                                        rub(box(21)) - rub(box(22)) - rub(box(23)));
    else if (is(15) || is(24))
        box(25)->SummaRub()->SetAsFloat(rub(box(15)) + rub(box(24)));
    else if (is(25)) {
        const double rate = DtsLineRate(tzGR23);
        const double national = DtsAmount(tzGR23->SummaRub());
        // Without a rate the national amount is taken over unchanged, unlike form 1, which clears
        // both amounts. The chain ends here, because ChildChanged does not react to the currency
        // amount of a customs value line.
        tzGR23->SummaVal()->SetAsFloat(rate != 0 ? national / rate : national);
    }
}

// --- the document ----------------------------------------------------------------------------------------------

TDtsMainInternal::TDtsMainInternal(uint8_t kind) : TArcDocument(kind, u"TDtsMainInternal"_s) {
    state_ = dsCreating;
    const bool one = kind == 21;
    // Field names go by position and the empty entries hold the places of parts with no field
    // here, so entries must not be closed up or reordered.
    Seller = new TFirmLabel(u"Seller"_s, this,
                            {u"FS1A"_s, {}, u"FS1B"_s, {}, u"FS1D"_s, u"FS1C"_s, u"FS1G"_s, {}, {}, u"FS1KA"_s,
                             u"FS1KB"_s, u"FS1L"_s, {}, {}, {}, {}, {}, u"FS1HEAD"_s, {}, u"FS1UK"_s, u"FS1KPP"_s,
                             u"FS1"_s},
                            1);
    tzRegNom = new TValue(u"tzRegNom"_s, this, {u"FSREG_NOM"_s});
    for (int i = 0; i < 3; ++i)
        tzGR07Parts.at(size_t(i)) = new TValue(u"tzGR07%1"_s.arg(i + 1), this, {u"FV7_%1"_s.arg(i + 1)});
    Byer = new TFirmLabel(u"Byer"_s, this,
                          {u"FS2AA"_s, {}, u"FS2AB"_s, {}, u"FS2AD"_s, u"FS2AC"_s, u"FS2AG"_s, {}, {}, u"FS2AKA"_s,
                           u"FS2AKB"_s, u"FS2AL"_s, {}, {}, {}, {}, {}, u"FS2AHEAD"_s, {}, u"FS2AUK"_s, u"FS2AKPP"_s,
                           u"FS2A"_s},
                          2);
    Decler = new TFirmLabel(u"Decler"_s, this,
                            {u"FS2BA"_s, {}, u"FS2BB"_s, u"FS2BC"_s, u"FS2BD"_s, {}, u"FS2BG"_s, {}, {}, u"FS2BKA"_s,
                             u"FS2BKB"_s, u"FS2BL"_s, {}, {}, {}, {}, {}, u"FS2BHEAD"_s, {}, u"FS2BUK"_s, u"FS2BKPP"_s,
                             u"FS2B"_s},
                            4);
    tzGR03 = new TUslov(u"tzGR03"_s, this, {QString(), u"FS3A"_s, u"FS3B"_s, QString(), QString()});
    tzValKontr = new TValute(u"tzValKontr"_s, this, {QString(), u"FS11AC_"_s, u"_FS11AC_"_s, u"FS11AC"_s, u"FS11AKK"_s}, 6);
    tzGR23Date = new TValue(u"tzGR23Date"_s, this, {u"FV23_DATE"_s});
    tzGR04 = new TInfoLine(u"tzGR04"_s, this, {u"FS4"_s, u"FS4D"_s, QString(), QString(), u"FS4A"_s});
    tzGR05 = new TInfoLine(u"tzGR05"_s, this, {u"FS5"_s, u"FS5D"_s, QString(), QString(), u"FS5A"_s});
    // Box 6 is free text on form 1 and a list of marks on form 2. Both go under the same tree name
    // but into different members, so code must check the form before using either.
    if (one)
        tzGR06Lines = new TStrLines(u"tzGR06"_s, this, {u"FS6A"_s, u"FS6B"_s});
    else
        tzGR06Methods = new TCheckLines(u"tzGR06"_s, this, dtsNames({"FS6A", "FS6B", "FS6C", "FS6D", "FS6E"}));
    // The three lines are made on both forms, but on form 2 they get no field names and
    // headerBoxes leaves them out.
    for (int i = 0; i < 3; ++i) {
        const QString base = u"D06_%1"_s.arg(i + 1);
        tzgr06New.at(size_t(i)) =
            new TInfoLine(u"tzgr06New[%1]"_s.arg(i), this,
                          one ? QStringList{base, base + u"D"_s, QString(), QString(), QString()} : QStringList(5, QString()));
    }
    if (one) {
        tzGR07a = new TBoolValue(u"tzGR07a"_s, this, {u"FS7AA"_s, u"FS7AB"_s});
        tzGR07b = new TBoolValue(u"tzGR07b"_s, this, {u"FS7BA"_s, u"FS7BB"_s});
        tzGR07bPrim = new TStrLines(u"tzGR07bPrim"_s, this, {u"FS7BC"_s, u"FS7BD"_s, u"FS7BE"_s});
        tzGR07c = new TBoolValue(u"tzGR07c"_s, this, {u"FS7CA"_s, u"FS7CB"_s});
        tzGR07cPrim = new TStrLines(u"tzGR07cPrim"_s, this, {u"FS7CC"_s, u"FS7CD"_s, u"FS7CE"_s});
        tzGR08a = new TBoolValue(u"tzGR08a"_s, this, {u"FS8AA"_s, u"FS8AB"_s});
        tzGR08b = new TBoolValue(u"tzGR08b"_s, this, {u"FS8BA"_s, u"FS8BB"_s});
        tzGR08Prim = new TStrLines(u"tzGR08Prim"_s, this, {u"FS8BC"_s, u"FS8BD"_s});
        tzGR09a = new TBoolValue(u"tzGR09a"_s, this, {u"FS9AA"_s, u"FS9AB"_s});
        tzGR09b = new TBoolValue(u"tzGR09b"_s, this, {u"FS9BA"_s, u"FS9BB"_s});
        tzGR09Prim = new TStrLines(u"tzGR09Prim"_s, this, {u"FS9AC"_s, u"FS9AD"_s});
    } else {
        tzGR07bPrim = new TStrLines(u"tzGR07bPrim"_s, this, {u"FS7A"_s, u"FS7B"_s, u"FS7C"_s});
        tzGR08Prim = new TStrLines(u"tzGR08Prim"_s, this, {u"FS8A"_s, u"FS8B"_s, u"FS8C"_s});
    }
    // Holds the number of additional sheets and is written by UpdateSheetCount. The field differs
    // by form.
    tzGR10a = new TValue(u"tzGR10a"_s, this, {one ? u"FS10A"_s : u"FS9"_s});
    // Both lists have eleven places, but one name can stand in different places: FS10BC is first
    // on form 1 and fifth on form 2. Check the two lists separately when changing either.
    tzGR10b = new TGtdRegistr(u"tzGR10b"_s, this,
                              one ? dtsNames({"FS10BC", "FS10BA", "FS10BB", "FS10BD", "FS10BE", "FS10BF", "", "FS10BG",
                                              "FS10BG_ABR", "FS10BH", ""})
                                  : dtsNames({"FS10AA", "FS10AB", "FS10AC", "FS10BA", "FS10BC", "FS10BB", "", "FS10BG",
                                              "FS10BG_ABR", "FS10BH", ""}));
    if (one)
        tzGR10b_mode = new TValue(u"tzGR10b_mode"_s, this, {u"FS9AE"_s});
    // The rows follow the order of Costs: 17A, 17B, 17C, 20. ConvertFromKind0 fills Costs by index
    // in this same order, so a change here has to be made there too.
    static const char* const kCosts[4][3] = {
        {"tzGRS17A", "FSG17AS", "FSG17AKV"}, {"tzGRS17B", "FSG17BS", "FSG17BKV"},
        {"tzGRS17C", "FSG17CS", "FSG17CKV"}, {"tzGRS20", "FSG20S", "FSG20KV"}};
    for (size_t i = 0; i < Costs.size(); ++i)
        Costs.at(i) = new TLineSumma(QString::fromLatin1(kCosts[i][0]), this,
                                     {QString(), QString::fromLatin1(kCosts[i][1]), QString::fromLatin1(kCosts[i][2]),
                                      QString(), QString(), QString()},
                                     6, lkAmount);
    // A document has at least one goods item from the start, because the sheet count and the
    // current item depend on it.
    items_.push_back(new TDts1Addition(this));
    items_.back()->SetNumber(1);
    // The base version only selects the item; the one in this class could also append and would
    // update the sheet count before the item is selected.
    TArcDocument::SetCurrentItem(1);
    UpdateSheetCount();
    state_ = dsIdle;
}

// The header's counterpart of an item's box list. Its order is the search order of
// FindHeaderValue, which does not test the entries for null, so a box that exists on one form only
// must be added in that form's branch.
std::vector<TGraphParent*> TDtsMainInternal::headerBoxes() const {
    std::vector<TGraphParent*> list{Seller, tzRegNom};
    list.insert(list.end(), tzGR07Parts.begin(), tzGR07Parts.end());
    list.insert(list.end(), {Byer, Decler, tzGR03, tzValKontr, tzGR23Date, tzGR04, tzGR05});
    if (IsForm1()) {
        list.push_back(tzGR06Lines);
        list.insert(list.end(), tzgr06New.begin(), tzgr06New.end());
        list.insert(list.end(), {tzGR07a, tzGR07b, tzGR07bPrim, tzGR07c, tzGR07cPrim, tzGR08a, tzGR08b, tzGR08Prim, tzGR09a,
                                 tzGR09b, tzGR09Prim, tzGR10a, tzGR10b, tzGR10b_mode});
    } else {
        list.insert(list.end(), {tzGR06Methods, tzGR07bPrim, tzGR08Prim, tzGR10a, tzGR10b});
    }
    list.insert(list.end(), Costs.begin(), Costs.end());
    return list;
}

// Searches from the general to the particular: the document's own values, the base class, the
// header boxes, then the current goods item. The first match wins, so the result for a goods field
// depends on which item is current.
TGraphMain* TDtsMainInternal::FindHeaderValue(const QString& key, int keyKind) {
    for (TValue* value : {ArchNumber(), PlaceValue(), TypeValue(), KeyValue()})
        if (TGraphMain* found = value ? value->FindValue(key, keyKind) : nullptr)
            return found;
    if (TGraphMain* found = TArcDocument::FindHeaderValue(key, keyKind))
        return found;
    for (TGraphParent* box : headerBoxes()) {
        // Firm blocks are asked through FindItem instead of FindValue, hence the cast.
        auto* firm = dynamic_cast<TFirmLabel*>(box);
        if (TGraphMain* found = firm ? firm->FindItem(key, keyKind) : box->FindValue(key, keyKind))
            return found;
    }
    TArcAddition* current = CurrentItem();
    return current ? current->FindValue(key, keyKind) : nullptr;
}

// The buyer on import, the seller in all other cases.
TGraphParent* TDtsMainInternal::OwnFirm() {
    return IsImport() ? Byer : Seller;
}

// Type code 1 means export; ConvertFromKind0 writes 1 for export and 2 for anything else.
bool TDtsMainInternal::IsExport() {
    return TypeValue()->GetAsInteger() == 1;
}

// Reads the type code from the stored record, with 0 counted as 1.
int TDtsMainInternal::DetermineFillRules(int16_t area) {
    const int code = ReadTypeCode(area);
    return code == 0 ? 1 : code;
}

// Applies the same default as DetermineFillRules to the type already in memory.
int TDtsMainInternal::ValueDeclFillRules() const {
    const int code = TypeValue()->GetAsInteger();
    return code == 0 ? 1 : code;
}

// The date in box 10b takes precedence, and the base class's date is used when that box is missing
// or reads as 0.
rtl::DateTime TDtsMainInternal::RateDate() {
    const rtl::DateTime date = tzGR10b->Date ? tzGR10b->Date->GetAsDate() : 0;
    return date != 0 ? date : TArcDocument::RateDate();
}

// The new item is neither numbered nor in the list yet; SetCurrentItem and LoadDocument do both
// after calling this.
TArcAddition* TDtsMainInternal::CreateItem() {
    return new TDts1Addition(this);
}

// The first three goods need no additional sheet and each further three take one: 1 to 3 items
// give 0, 4 give 1, 7 give 2. The box is locked during the write and then gets its earlier lock
// back, so a lock set elsewhere survives.
void TDtsMainInternal::UpdateSheetCount() {
    const bool locked = tzGR10a->Locked;
    tzGR10a->Locked = true;
    tzGR10a->SetAsInteger((ItemCount() - 1) / 3);
    tzGR10a->Locked = locked;
}

// An index past the end appends exactly one item, however far past it is: with 3 items, asking for
// 9 creates and selects item 4.
void TDtsMainInternal::SetCurrentItem(int index) {
    if (index > ItemCount()) {
        TArcAddition* item = CreateItem();
        items_.push_back(item);
        item->SetNumber(ItemCount());
        index = ItemCount();
    }
    UpdateSheetCount();
    TArcDocument::SetCurrentItem(index);
}

// The sheet count is derived from the number of items, so it is renewed after the base class has
// changed the list. InsertItem does the same.
void TDtsMainInternal::DeleteItem(int position, bool free) {
    TArcDocument::DeleteItem(position, free);
    UpdateSheetCount();
}

void TDtsMainInternal::InsertItem(int16_t descArea, int position) {
    TArcDocument::InsertItem(descArea, position);
    UpdateSheetCount();
}

// --- loading and saving ------------------------------------------------------------------------------------------

int TDtsMainInternal::LoadDocument(TArchivModule* module, int16_t descArea, bool prepareCopy) {
    // The base class's result is what the caller gets, whatever the steps below add.
    const int code = TArcDocument::LoadDocument(module, descArea, prepareCopy);
    // Without a module the areas are zero, so reading is skipped and the document still ends up
    // with one goods item.
    const TWorkAreaSet areas = module ? module->GetWorkAreas() : TWorkAreaSet{};
    if (areas[0] != 0) {
        // The type code, with 0 turned into 1, serves as the reading mode and is then written
        // back, so the type box does not keep a 0.
        const int variant = DetermineFillRules(areas[0]);
        LoadHeaderAndItems(areas, descArea, variant);
        TypeValue()->SetAsInteger(variant);
    }
    // A document without goods records keeps one empty goods item.
    if (ItemCount() == 0) {
        items_.push_back(CreateItem());
        items_.back()->SetNumber(1);
    }
    // Covers items that LoadItem did not fill, such as the one just created or those without a
    // goods record.
    for (int n = 1; n <= ItemCount(); ++n)
        if (TDts1Addition* item = Goods(n); item && item->GtdNumTov->GetAsInteger() == 0)
            item->GtdNumTov->SetText(item->GoodNumber->GetText());
    TArcDocument::SetCurrentItem(1);
    UpdateSheetCount();
    return code;
}

void TDtsMainInternal::LoadHeader(const TWorkAreaSet& areas, int16_t descArea, int mode) {
    const uint8_t before = state_;
    state_ = dsLoading;
    // The destructor restores the state on every way out, an exception included. Carrying over the
    // old box 6 still happens in dsLoading, so its writes do not set off a recalculation.
    struct Restore {
        TDtsMainInternal* doc;
        uint8_t state;
        ~Restore() { doc->state_ = state; }
    } restore{this, before};
    TArcDocument::LoadHeader(areas, descArea, mode);
    if (IsForm1())
        carryOldBox6();
}

// Moves the first two text lines of box 6 into the separate number and date lines. A line that
// already has a number is left alone, which makes a repeated run harmless to it.
void TDtsMainInternal::carryOldBox6() {
    for (int i = 0; i < 2; ++i) {
        TInfoLine* line = tzgr06New.at(size_t(i));
        const QString old = tzGR06Lines->GetLineText(i).trimmed();
        if (!line->Number->GetText().trimmed().isEmpty() || old.isEmpty())
            continue;
        // "12 от 05.03.2021" gives the number "12" and the date 5 March 2021; the separator is
        // four characters long, hence at + 4. Text without the separator becomes the number as a
        // whole, and an unreadable date leaves the date box untouched.
        const qsizetype at = old.indexOf(u" от "_s);
        line->Number->SetText(at < 0 ? old : old.left(at).trimmed());
        if (at >= 0)
            if (const rtl::DateTime date = dtsReadDate(old.mid(at + 4)); date != 0)
                line->DateFrom->SetAsDate(date);
    }
}

void TDtsMainInternal::SaveHeader(const TWorkAreaSet& areas) {
    if (areas[0] == 0)
        return;
    // The state is put back after the base call, whatever that call leaves in it.
    const uint8_t before = state_;
    TArcDocument::SaveHeader(areas);
    state_ = before;
}

// --- recalculation ------------------------------------------------------------------------------------------------

void TDtsMainInternal::ChildChanged(TGraphParent* changed) {
    // The base class's handling runs from this destructor, so it follows the work below on every
    // return, early ones included. A new return needs no call of its own.
    struct Inherited {
        TDtsMainInternal* doc;
        TGraphParent* changed;
        ~Inherited() { doc->TArcDocument::ChildChanged(changed); }
    } inherited{this, changed};

    auto* value = dynamic_cast<TValue*>(changed);
    if (!value)
        return;
    TDts1Addition* first = Goods(1);
    // On form 2 a currency code set on the first item's price spreads to the items that have none,
    // while items with a code keep it. This comes before the state check, so it also works while
    // loading.
    if (!IsForm1() && first && first->tzGRA->tzGR11a->Valuta() && value == first->tzGRA->tzGR11a->Valuta()->Code()) {
        for (int n = 2; n <= ItemCount(); ++n)
            if (TDts1Addition* item = Goods(n))
                if (TValute* box = item->tzGRA->tzGR11a->Valuta(); box && box->Code()->GetText().trimmed().isEmpty())
                    box->Assign(first->tzGRA->tzGR11a->Valuta());
    }
    // In other states amounts are being loaded or calculated elsewhere, and following them here
    // would overwrite those values.
    if (state_ != dsIdle && state_ != dsConverting)
        return;

    // National amount = currency amount x rate, so 100 at 90.5 gives 9050. Without a rate the
    // national amount is left as it stands.
    const auto follow = [](TLineSumma* line) {
        const double rate = DtsLineRate(line);
        if (rate != 0)
            line->SummaRub()->SetAsFloat(DtsAmount(line->SummaVal()) * rate);
    };
    // The contract rate belongs to the document and not to an amount line, so the search for a
    // line below would miss it; the price of each goods item is converted here instead.
    if (value == tzValKontr->Kurs()) {
        for (int n = 1; n <= ItemCount(); ++n)
            if (TDts1Addition* item = Goods(n))
                follow(item->tzGRA->tzGR11a);
        return;
    }
    // The changed value is either a direct part of an amount line or the rate inside that line's
    // currency box, one level deeper. Anything else needs no recalculation.
    TLineSumma* line = dynamic_cast<TLineSumma*>(value->Parent());
    if (!line)
        if (auto* box = dynamic_cast<TValute*>(value->Parent()); box && value == box->Kurs())
            line = dynamic_cast<TLineSumma*>(box->Parent());
    if (!line)
        return;
    // The second condition stands for a changed rate, whose parent is the currency box. A national
    // amount entered by hand does not get here and so is not overwritten.
    if (line->Flag == lkAmount && (value == line->SummaVal() || value->Parent() != line)) {
        follow(line);
        return;
    }
    // The line sits inside a section, so the loop climbs until it meets the goods item that owns
    // the totals.
    if (!IsForm1() && value == line->SummaRub())
        for (TGraphParent* n = line->Parent(); n; n = n->Parent())
            if (auto* item = dynamic_cast<TDts1Addition*>(n)) {
                item->RecalcForm2Totals(line);
                break;
            }
}

// Works in three stages: look up the rate of each currency box that has a code and convert the
// lines holding those boxes, then rebuild the item totals, then refill the bound form. If no box
// has a code, the last two are skipped. The state at entry returns on every exit.
void TDtsMainInternal::RefreshRates() {
    const uint8_t before = state_;
    struct Restore {
        TDtsMainInternal* doc;
        uint8_t state;
        ~Restore() { doc->state_ = state; }
    } restore{this, before};
    bool anyCurrency = false;
    dtsWalk(this, [&anyCurrency](TGraphParent* node) {
        auto* box = dynamic_cast<TValute*>(node);
        if (!box || box->Code()->GetText().trimmed().isEmpty())
            return;
        anyCurrency = true;
        box->LookupCurrency(TValute::lmByCode);
        auto* line = dynamic_cast<TLineSumma*>(box->Parent());
        if (!line)
            return;
        // Ordinary amounts go from currency to national, the customs value from national to
        // currency. Lines with other flags are not converted here.
        if (line->Flag == lkAmount)
            line->SummaRub()->SetAsFloat(ConvertCurrencyAmount(box, nullptr, DtsAmount(line->SummaVal())));
        else if (line->Flag == lkCustomsValue)
            line->SummaVal()->SetAsFloat(ConvertCurrencyAmount(nullptr, box, DtsAmount(line->SummaRub())));
    });
    if (!anyCurrency)
        return;
    // In this state ChildChanged does not follow the writes below, so the totals are calculated
    // once each and in the order set here.
    state_ = dsRecalcPayments;
    for (int n = 1; n <= ItemCount(); ++n) {
        TDts1Addition* item = Goods(n);
        if (!item)
            continue;
        // On form 1 the section totals come before the customs value built from them. On form 2
        // the order of calls matters just as much: 12 renews box 14, 14 renews 15, 16 renews 24,
        // 15 renews 25, and the last call converts 25 to currency.
        if (IsForm1()) {
            // The price shares the document's contract currency box, whose parent is the document,
            // so the walk above did not convert it.
            TLineSumma* price = item->tzGRA->tzGR11a;
            price->SummaRub()->SetAsFloat(ConvertCurrencyAmount(price->Valuta(), nullptr, DtsAmount(price->SummaVal())));
            item->tzGRA->RecalcTotal();
            item->tzGRB->RecalcTotal();
            item->tzGRV->RecalcTotal();
            // The new rates reach the declared customs value too.
            item->RecalcCustomsValue(true);
        } else {
            // Outside the idle state the totals do not follow each other: each is worked out in turn.
            for (TLineSumma* from : {item->tzGRB2->Box(12), item->tzGRB2->Box(14), item->tzGRV2->Box(16),
                                     item->tzGRB2->Box(15), item->tzGR23})
                item->RecalcForm2Totals(from);
        }
    }
    // Refilling the form writes to boxes, and this state keeps those writes from starting a
    // recalculation.
    state_ = dsBinding;
    if (GetBoundForm())
        BindCurrentItem(GetBoundForm());
}

// --- the split -------------------------------------------------------------------------------------------------------

bool RunDtsCostSplit(TDtsMainInternal& doc, TCostSplitView* view, const QString& caption, bool silent) {
    // The split is worked out on a separate model, and the declaration is written only when
    // SplitThroughView reports success. The view may be null; when present, it is told afterwards
    // which item is current.
    TCustomsCost model;
    model.LoadFromDts(doc);
    if (!SplitThroughView(model, view, caption, silent))
        return false;
    model.WriteToDts(doc);
    if (view)
        view->GoodsRewritten(doc.CurrentItemIndex());
    return true;
}

// --- built from a cargo declaration -------------------------------------------------------------------------

namespace {

// The index of the chosen option; 0 when the question is not answered.
int dtsChoose(const QString& prompt, const QStringList& options) {
    rtl::ChoiceRequest request;
    request.prompt = prompt;
    request.items = options;
    const std::optional<rtl::Choice> choice = rtl::questioner().choose(request);
    // No answer and a negative index both count as the first option, so the order of the options
    // at each call sets the default.
    return choice && choice->index >= 0 ? choice->index : 0;
}

// A branch's block with the head organisation's name, country and address in place of its own.
void dtsTakeHead(TFirmLabel* target, const TFirmLabel* source, bool withTaxNumber) {
    // Without a head organisation's name the block stays as it was copied.
    if (!source->Name_g || source->Name_g->GetText().trimmed().isEmpty())
        return;
    target->Name->SetText(source->Name_g->GetText());
    if (target->Country && source->Country_g)
        target->Country->Assign(source->Country_g);
    // A missing head address empties the target, so the branch's address never stands beside the
    // head's name.
    target->Adress->SetText(source->Adress_g ? source->Adress_g->GetText() : QString());
    if (withTaxNumber && target->Inn && source->fkn_g)
        target->Inn->SetText(source->fkn_g->GetText());
}

// Brings a date to one form with leading zeros: "5.3.24" becomes "05.03.2024". Unreadable text
// gives an empty string.
QString dtsDateText(const QString& text) {
    const rtl::DateTime date = dtsReadDate(text);
    if (date == 0)
        return QString();
    int y = 0, m = 0, d = 0;
    rtl::decodeDate(date, y, m, d);
    return u"%1.%2.%3"_s.arg(d, 2, 10, QChar(u'0')).arg(m, 2, 10, QChar(u'0')).arg(y, 4, 10, QChar(u'0'));
}

}  // namespace

// Fills the header from a cargo declaration of kind 0 and throws for any other source before
// changing anything. Goods are filled item by item in SetItemNumber. The type code is 0 during the
// work and gets its final value in the last step.
void TDtsMainInternal::ConvertFromKind0(const TConvertRequest& request) {
    auto* source = dynamic_cast<TDclTypeDocument*>(request.Source);
    if (!source || source->Kind() != 0)
        throw EInvalidConversion();
    TypeValue()->SetText(u"0"_s);
    KeyValue()->SetText(u"0"_s);
    const bool import = source->IsImport();
    // Asks about one party only, the buyer on import and otherwise the seller. Option index 1
    // means box 9; the other party always comes from its usual box.
    const bool fromBox9 =
        import ? dtsChoose(u"Из какой графы брать покупателя?"_s, {u"Из 8-й графы"_s, u"Из 9-й графы"_s}) == 1
               : dtsChoose(u"Из какой графы брать продавца?"_s, {u"Из 2-й графы"_s, u"Из 9-й графы"_s}) == 1;
    if (!import && fromBox9) {
        Seller->Assign(source->tzGR09);
    } else {
        Seller->Assign(source->tzGR02);
        // The head's tax number is taken over for the buyer but not for the seller.
        dtsTakeHead(Seller, source->tzGR02, false);
    }
    if (import && fromBox9) {
        Byer->Assign(source->tzGR09);
    } else {
        Byer->Assign(source->tzGR08);
        dtsTakeHead(Byer, source->tzGR08, true);
    }
    Decler->Assign(source->tzGR14);
    tzGR03->Assign(source->tzGR20);
    tzValKontr->Assign(source->tzGR22a);
    if (source->tzGR54 && source->tzGR54->Date)
        tzGR23Date->SetText(source->tzGR54->Date->GetText());

    // The invoices of box 44, each number once whatever its letter case.
    tzGR04->ClearFields();
    // Numbers are kept in upper case for comparison only; the boxes receive them as written.
    QStringList taken;
    QString further;
    for (int n = 1; n <= source->ItemCount(); ++n) {
        auto* goods = dynamic_cast<TAdditionList*>(source->Item(n));
        TBackTable* rows = goods ? static_cast<TBackTable*>(goods->Back44()) : nullptr;
        if (!rows)
            continue;
        for (int r = 1; r <= rows->RowCount(); ++r) {
            TBackDataItem* row = rows->DataItem(r);
            const int group = row->GetField(u"G4401"_s).trimmed().toInt();
            const QString number = row->GetField(u"G442"_s).trimmed();
            // A row counts as an invoice when its group is 3 or 4, its G4402 is 1 and it has a
            // number not met before.
            if ((group != 3 && group != 4) || row->GetField(u"G4402"_s).trimmed() != u"1"_s || number.isEmpty() ||
                taken.contains(number.toUpper()))
                continue;
            taken << number.toUpper();
            if (tzGR04->KodG44)
                tzGR04->KodG44->SetText(row->GetField(u"G441"_s));
            const QString date = dtsDateText(row->GetField(u"G443"_s));
            // The first invoice fills the number and date boxes and the rest are joined into one
            // text. Rows A1, b2 dated 5.3.24, B2 and C3 without a date give A1 in the box and "b2
            // от 05.03.2024, C3" as the text.
            if (taken.size() == 1) {
                tzGR04->Number->SetText(number);
                tzGR04->DateFrom->SetText(date);
            } else {
                further += (further.isEmpty() ? QString() : u", "_s) + number + (date.isEmpty() ? QString() : u" от "_s + date);
            }
        }
    }
    if (tzGR04->FullStr)
        tzGR04->FullStr->SetText(further);

    if (IsForm1()) {
        // The contract: group 4 before group 3 among goods item 1's rows without a number.
        auto* first = dynamic_cast<TAdditionList*>(source->Item(1));
        TBackTable* rows = first ? static_cast<TBackTable*>(first->Back44()) : nullptr;
        // The first group that has any matching row ends the search, and within it the first row
        // with a number is used.
        for (int group : {4, 3}) {
            if (!rows || FindGr44Row(*rows, group, 0, 1) < 0)
                continue;
            // Each search starts one row after the last hit, which passes over rows with an empty
            // number; a result that is not positive ends the loop.
            for (int r = FindGr44Row(*rows, group, 0, 1); r > 0; r = FindGr44Row(*rows, group, 0, r + 1)) {
                TBackDataItem* row = rows->DataItem(r);
                if (row->GetField(u"G442"_s).trimmed().isEmpty())
                    continue;
                if (tzGR05->KodG44)
                    tzGR05->KodG44->SetText(row->GetField(u"G441"_s));
                tzGR05->Number->SetText(row->GetField(u"G442"_s));
                tzGR05->DateFrom->SetText(row->GetField(u"G443"_s));
                break;
            }
            break;
        }
        tzGR06Lines->ClearValues();
        for (TInfoLine* line : tzgr06New)
            line->ClearFields();
        // The yes/no questions have no source in the cargo declaration and start as "no".
        for (TBoolValue* pair : {tzGR07a, tzGR07b, tzGR07c, tzGR08a, tzGR08b, tzGR09a, tzGR09b})
            pair->SetYes(false);
        tzGR08Prim->ClearValues();
        tzGR09Prim->ClearValues();
    } else {
        // Form 2 starts with the first of its five method lines marked.
        tzGR06Methods->SetLineText(0, u"X"_s);
        tzGR07bPrim->ClearValues();
        tzGR08Prim->ClearValues();
    }
    UpdateSheetCount();

    // The signer.
    if (dtsChoose(u"Из какой графы заполнять графу 10(б) ?"_s, {u"Из 50-й графы"_s, u"Из 54-й графы"_s}) == 1) {
        if (source->tzGR54)
            tzGR10b->Assign(source->tzGR54);
    } else if (auto* main = dynamic_cast<TDclMainInternal*>(source); main && main->tzGR50) {
        // Parts that box 50 does not supply are emptied, so nothing of an earlier signer stays in
        // box 10b. The helper also allows for parts missing from the target.
        const auto quiet = [](TValue* value, const QString& text) {
            if (value)
                value->SetTextQuietly(text);
        };
        quiet(tzGR10b->Adress, main->tzGR50->Adress ? main->tzGR50->Adress->GetText() : QString());
        quiet(tzGR10b->Place, main->tzGR50->City ? main->tzGR50->City->GetText() : QString());
        quiet(tzGR10b->Fio, main->tzGR50->Name ? main->tzGR50->Name->GetText() : QString());
        quiet(tzGR10b->Fio2, QString());
        quiet(tzGR10b->Post, QString());
        quiet(tzGR10b->Phone, QString());
        if (tzGR10b->UdLic && main->tzGR50->UdLic)
            tzGR10b->UdLic->Assign(main->tzGR50->UdLic);
    }
    if (tzGR10b_mode)
        tzGR10b_mode->SetText(u"0"_s);
    // The declaration's 17A, 17B, 17C and 20 (its box list keeps 17A, 17C, 20, 17B).
    const std::array<TLineSumma*, 4> costs{source->AmountBoxes[0], source->AmountBoxes[3], source->AmountBoxes[1],
                                           source->AmountBoxes[2]};
    // The array above has put the source in this document's order: index 1, box 17B, takes the
    // source's AmountBoxes[3].
    for (size_t i = 0; i < Costs.size(); ++i)
        Costs.at(i)->Assign(costs.at(i));
    tzRegNom->SetText(source->tzGR07->GetText());
    ArchNumber()->SetText(source->ArchNumber()->GetText());
    DateValue()->SetText(source->DateValue()->GetText());
    TimeValue()->SetText(source->TimeValue()->GetText());
    PlaceValue()->SetText(source->PlaceValue()->GetText());
    // IsExport relies on this code; whatever is not export is stored as 2.
    TypeValue()->SetText(source->IsExport() ? u"1"_s : u"2"_s);
}

// Fills this goods item from the source item at the same position. If there is none, only the base
// class's numbering takes effect.
void TDts1Addition::SetItemNumber(const TConvertRequest& request, int position) {
    TArcAddition::SetItemNumber(request, position);
    auto* source = request.Source ? dynamic_cast<TAdditionList*>(request.Source->Item(position)) : nullptr;
    if (!source)
        return;
    // This moves the source's own current item, and it is not moved back here.
    request.Source->SetCurrentItem(position);
    GoodCode->SetText(source->Good()->Code()->GetText());
    GoodCodeAdd->SetText(source->Good()->CodeAdd()->GetText());
    VesBrutto->SetText(source->Gross()->GetText());
    GtdNumTov->SetAsInteger(source->Number());
    // Old section amounts go first, since the totals below add up whole sections.
    for (TGraphParent* section : std::initializer_list<TGraphParent*>{tzGRA, tzGRB, tzGRV, tzGRB2, tzGRV2})
        if (section)
            section->Clear();

    // The price: box 42, else box 45's value in box 42's currency.
    const double rate42 = source->Price42Val() ? GetKursValue(source->Price42Val()) : 0;
    const double count42 = source->Price42Val() ? source->Price42Val()->Coeff()->GetAsFloat() : 0;
    // The rate applies to count42 units of currency, so 1500 national at 300 per 100 units gives
    // 500. A zero count is read as 1, and without a rate the result is 0.
    const auto inCurrency42 = [&](double national) { return rate42 != 0 ? national / rate42 * (count42 != 0 ? count42 : 1) : 0.0; };
    TLineSumma* price = tzGRA->tzGR11a;
    double invoice = source->Price42()->GetAsFloat();
    // A zero price in box 42 counts as missing. The national customs price is tried next, then
    // RealTamCost, and the figure found is converted to box 42's currency.
    if (invoice == 0) {
        double national = source->CustomsPrice()->Current()->SummaRub()->GetAsFloat();
        if (national == 0)
            national = source->CustomsPrice()->RealTamCost()->GetAsFloat();
        invoice = inCurrency42(national);
    }
    price->SummaVal()->SetAsFloat(invoice);
    price->SummaRub()->SetAsFloat(invoice * DtsLineRate(price));
    tzGRA->tzGR11b->Clear();
    // Copies a cost line and then works out its national amount anew at the target line's rate:
    // 200 at 90 gives 18000. Without a rate the amount is taken as national already and stays 200.
    const auto copyAt = [](TLineSumma* to, const TLineSumma* from) {
        to->Assign(const_cast<TLineSumma*>(from));
        const double rate = DtsLineRate(to);
        const double amount = DtsAmount(to->SummaVal());
        to->SummaRub()->SetAsFloat(rate != 0 ? amount * rate : amount);
    };
    if (form1_) {
        // The order matters here: each section is filled and totalled before RecalcCustomsValue
        // combines the three totals.
        tzGRA->TotalRub->Assign(price);
        tzGRA->RecalcTotal();
        copyAt(tzGRB->tzGR17a_B(), source->CostLine(0));
        copyAt(tzGRB->tzGR17b_B(), source->CostLine(1));
        copyAt(tzGRB->tzGR17v_B(), source->CostLine(2));
        tzGRB->RecalcTotal();
        copyAt(tzGRV->tzGR20, source->CostLine(3));
        tzGRV->RecalcTotal();
        // Not forced, so it takes effect only when the document is idle or converting.
        RecalcCustomsValue(false);
        double declared = source->CustomsPrice()->Current()->SummaVal()->GetAsFloat();
        if (declared == 0)
            declared = source->CustomsPrice()->RealTamCost()->GetAsFloat();
        tzGR23FromGTD->SummaRub()->SetAsFloat(declared);
        tzGR23FromGTD->SummaVal()->SetAsFloat(inCurrency42(declared));
    } else {
        TLineSumma* transport = tzGRV2->Box(16);
        copyAt(transport, source->CostLine(0));
        const TLineSumma* after = source->CostLine(3);
        if (DtsAmount(after->SummaVal()) != 0) {
            const double national = DtsAmount(transport->SummaRub()) - DtsAmount(after->SummaVal()) * DtsLineRate(after);
            transport->SummaRub()->SetAsFloat(national);
            // Transport without a rate of its own borrows the rate of the deducted line; with
            // neither rate the currency amount becomes 0.
            const double rate = DtsLineRate(transport) != 0 ? DtsLineRate(transport) : DtsLineRate(after);
            transport->SummaVal()->SetAsFloat(rate != 0 ? DtsRound2(national / rate) : 0);
        }
        copyAt(tzGRV2->Box(17), source->CostLine(1));
        copyAt(tzGRV2->Box(18), source->CostLine(2));
        copyAt(tzGRV2->Box(23), source->CostLine(4));
        // The cargo declaration supplies no values for these two boxes, so any earlier content is
        // removed.
        tzNResh->Clear();
        tzDResh->Clear();
    }
}

QString TDts1Addition::CommodityCode() const {
    return GoodCode->GetText();
}

QString TDts1Addition::GrossWeight() const {
    return VesBrutto->GetText();
}

TLineSumma* TDts1Addition::PriceBox() const {
    return tzGRA->tzGR11a;
}

// Indices 0 to 3 stand for 17a, 17b, 17v and 20, the same numbering SetItemNumber uses when
// reading a cargo declaration's goods. Form 2 items and other indices return null, so callers must
// test the result.
TLineSumma* TDts1Addition::CostLine(int index) const {
    if (!form1_)
        return nullptr;
    switch (index) {
        case 0:
            return tzGRB->tzGR17a_B();
        case 1:
            return tzGRB->tzGR17b_B();
        case 2:
            return tzGRB->tzGR17v_B();
        case 3:
            return tzGRV->tzGR20;
        default:
            return nullptr;
    }
}

// Ties each of the two kinds to a maker. The lambda captures the kind by value because it is
// called after the loop variable is gone.
void RegisterValueDeclarationModels() {
    for (int kind : {21, 28})
        SetDocumentKindMaker(kind, [kind] { return new TDtsMainInternal(uint8_t(kind)); });
}
