/*
 * Builds a goods item of a declaration with its boxes and their storage fields, answers the rate
 * code's questions from those boxes, and keeps units and payment totals in step. When the goods
 * code changes, ChildChanged looks up the classifier's unit, RefreshRanges fetches the rates into
 * the TRanges held by the goods code box, and ApplyTariff sets the quantity boxes from the chosen
 * rates, in that order. RecalcTotals adds up the rows of box 47 in national currency. The
 * document's state decides how far a code change is followed, and questions about the declaration
 * get neutral answers when the document is not a TDeclaration.
 */
#include "model/declaration/AdditionList.h"

#include "core/data/NsiTables.h"
#include "core/settings/SetGroupsDecl.h"
#include "core/settings/SettingItems.h"
#include "core/settings/Settings.h"
#include "core/text/NumberText.h"
#include "model/boxes/Back40Table.h"
#include "model/boxes/Back44Table.h"
#include "model/boxes/BackTable.h"
#include "model/boxes/BackTransport.h"
#include "model/boxes/Box47Table.h"
#include "model/boxes/Country.h"
#include "model/boxes/GoodData.h"
#include "model/boxes/GoodsDescription.h"
#include "model/boxes/PaymentLines.h"
#include "model/boxes/Procs.h"
#include "model/boxes/Quota.h"
#include "model/boxes/RefBoxes.h"
#include "model/boxes/Units.h"
#include "model/declaration/ClassifierUnit.h"
#include "model/declaration/FromWhereTable.h"
#include "model/declaration/InfoDoc.h"
#include "model/declaration/InfoLine.h"
#include "model/documents/AmountValue.h"
#include "model/documents/ArcDocument.h"
#include "model/documents/BackMemValue.h"
#include "model/documents/Valute.h"
#include "model/tree/Value.h"
#include "refdata/tariff/Ranges.h"
#include "refdata/tariff/RateUnits.h"

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int kUnitsTable = 3;

QStringList names(std::initializer_list<const char*> list) {
    QStringList out;
    for (const char* n : list)
        out << QString::fromLatin1(n);
    return out;
}

// A box of the national currency, or without a currency, stands for none in the conversions.
const TValute* orNational(const TValute* box) {
    const QString code = box ? box->Code()->GetText().trimmed() : QString();
    return code.isEmpty() || code == u"000"_s ? nullptr : box;
}

}  // namespace

// The kind is the index: 2 gives gb_Tax, 7 gb_Akciz, 8 gb_Nds, and a kind outside 0 to 12 an empty
// string. The names become part of the box names tzGR47[...], so changing one renames a box.
QString PaymentKindName(int kind) {
    static const char* const kNames[13] = {"gb_GetR",    "gb_GetV",    "gb_Tax",    "gb_DopTax", "gb_SpecTax",
                                           "gb_CompTax", "gb_DempTax", "gb_Akciz",  "gb_Nds",    "gb_Sanit",
                                           "gb_TamSopr", "gb_RegCont", "gb_Convers"};
    return kind >= 0 && kind < 13 ? QString::fromLatin1(kNames[kind]) : QString();
}

QStringList GoodsPaymentFieldNames(int kind) {
    // Kinds 3, 4, 7 and 8 store their lines under one pattern with a digit of their own; duty (kind 2)
    // adds the plus-rate pair; the other kinds store nothing.
    QChar digit;
    switch (kind) {
        case 2:
            digit = u'3';
            break;
        case 3:
            digit = u'7';
            break;
        case 4:
            digit = u'8';
            break;
        case 7:
            digit = u'4';
            break;
        case 8:
            digit = u'5';
            break;
        default:
            // Seventeen empty names, as many as the list below has, so the slots keep their
            // positions for a kind that stores nothing.
            return QStringList(17);
    }
    QStringList out;
    // The # gives way to the kind's digit: for kind 7 FV47A# becomes FV47A4, for kind 2 FV47B#A
    // becomes FV47B3A. TPenalty gets the names by position, so the order must hold; slots 4 and 5
    // stay empty except for duty's plus rate.
    for (const char* n :
         {"FV47A#", "FV47B#", "FV47C#", "FV47C0#", "", "", "FV47D#", "FV47E#", "FV47D0#", "FVV47D0#",
          "FPRZN_47B#", "FV47B#A", "FV47C#A", "FV47G#", "FV47H#", "FV47I#", "FV47KB#"})
        out << QString::fromLatin1(n).replace(u'#', digit);
    if (kind == 2) {
        out[4] = u"FV47CPLUS3"_s;
        out[5] = u"FPRZNPLUS3"_s;
    }
    return out;
}

// Returns a reference to one string shared by the whole program: an assignment through it changes
// the method for later callers.
QString& DefaultPaymentMethod() {
    static QString method = u"БН"_s;
    return method;
}

// The setting is read on each call and counts as off while the settings or their SetGrB group do
// not exist.
double RoundBoxBAmount(double amount) {
    const bool micro = Settings() && Settings()->SetGrB && Settings()->SetGrB->RoundMicro->Value;
    return RoundDecimals(2, micro, amount);
}

TAdditionList::TAdditionList(TArcDocument* document, const QString& className)
    : TArcAddition(document, className) {
    // Boxes get first values while they are created, and dsCreating marks this for rules that look
    // at the state. The earlier state is put back at the end, so an item created in the middle of
    // a load leaves the document loading.
    const uint8_t before = document ? document->GetState() : dsIdle;
    if (document)
        document->SetState(dsCreating);
    // Without a document the kind reads 0, so the item is built as for a cargo declaration.
    const int kind = document ? document->Kind() : 0;
    const bool cargo = kind == 0 || kind == 14;
    SetNumberValue(new TValue(u"GoodNumber"_s, this, {u"FV32"_s}));
    gr31_ = new TGoodsDescription(
        u"tzGR31"_s, this, names({"FV31A",    "FV31B", "FV31C",   "FV31D",  "FV31E",    "FV31F", "FV31G",
                                  "FV31K",    "FV41A", "FV31L",   "FV31M",  "FV31N",    "FV31O", "FV31P",
                                  "FV31DESC", "FV31I", "FV31_10", "FV31_D", "FV31_PWR", "FV31"}));
    backDInfo_ =
        new TBackTable(u"tzBackDInfo"_s, u"Дополнительная информация"_s, 3, this, {}, u"31"_s, u"3"_s);
    sources_ = new TFromWhereTable(u"FromWhereTable"_s, u"Источники приобретения"_s, 3, this, {u"G31"_s},
                                   u"31"_s, u"I"_s);
    gr31Prod_ = new TCustomPrice(u"tzGR31Prod"_s, this, false,
                                 {QString(), u"RST"_s, QString(), u"RST_L"_s, QString(), u"RST_VC"_s,
                                  u"RST_VC_L"_s, u"RST_VN"_s, u"RST_VN_L"_s, QString()});
    carBack_ = new TBack31Car(u"tzCarBackSide"_s, u"Гр.31 - Данные об автомобилях"_s, 3, this, {u"CARBACK"_s},
                              u"31"_s, u"*"_s);
    carMemo_ = new TBackMemValue(u"tzCarBackMemo"_s, QString(), 3, this, u"31"_s, u"P"_s, {u"CARBACKM"_s});
    good_ = new TGoodData(u"TheGood"_s, this, names({"FV33", "FV330", "FV331", "FV332", "FV33I", "G330"}));
    gr34_ = new TCountry(u"tzGR34"_s, this, {u"FV34"_s}, false);
    gr35_ = new TValue(u"tzGR35"_s, this, {u"FV35"_s});
    gr38_ = new TValue(u"tzGR38"_s, this, {u"FV38"_s});
    gr42_ = new TValue(u"tzGR42"_s, this, {u"FV42"_s});
    gr42Val_ =
        new TValute(u"tzGR42Val"_s, this, {u"FV42NV"_s, u"FV42KV"_s, QString(), QString(), QString()}, 13);
    gr36_ = new TPrefer(u"tzGR36"_s, this, names({"FV36A", "FV36B", "FV36C", "FV36D", "FV36E"}));
    gr37_ = new TProcs(u"tzGR37"_s, this, {u"FV37A"_s, u"FV37B"_s, u"FV37C"_s});
    gr39_ = new TQuote(u"tzGR39"_s, this, names({"FV39", "FV39C", "FV39N", "FV39VN", "FV39VC", "", "", ""}));
    gr40_ = new TInfoLine(u"tzGR40"_s, this, {u"FV40"_s, u"-"_s, u"-"_s, u"FV40A"_s});
    gr40Table_ = new TBack40Table(u"tzGR40Table"_s, u"Гр.40 - Общая декларация / предшествующий документ"_s,
                                  3, this, {u"FV40TABLE"_s}, u"40"_s, u"*"_s);
    gr43_ = new TCorrect(u"tzGR43"_s, this, {u"FV43A"_s, u"FV43"_s});
    gr44_ =
        new TInfoDoc(u"tzGR44"_s, this,
                     names({"FV441A", "FV441B", "FV441C",  "FV442A", "FV442B", "FV443",   "FV444A", "FV444B",
                            "FV445A", "FV445B", "FV445C",  "FV446A", "FV446B", "FV446C",  "FV447A", "FV447B",
                            "FV447S", "FV447L", "FV447LA", "FV448A", "FV448B", "FV441T",  "FV446T", "FV447C",
                            "FV447D", "-",      "FV443A",  "FV443B", "FV44A",  "FV44B",   "FV44C",  "FV44D",
                            "FV44E",  "FV44F",  "-",       "-",      "-",      "-",       "-",      "-",
                            "FV448C", "FV448D", "FV4410D", "FV449A", "FV449B", "FV44DESC"}),
                     kind);
    const QString title44 = u"Гр.44 - Дополнительная информация / представляемые документы"_s;
    gr44Memo_ = new TBackMemValue(u"tzGR44_"_s, title44, 3, this, u"44"_s, u"P"_s, {u"FV44DESC_"_s});
    gr44Back_ = new TBack44Table(u"tzGR44BackSide"_s, title44, 3, this, {u"GR44BACK"_s}, u"44"_s, u"*"_s);
    gr45_ = new TCustomPrice(u"tzGR45"_s, this, cargo,
                             names({"FV45R", "FV45", "FV45_OLDR", "FV45_OLD", "FV45_X", "FV45KV",
                                    "FV45_OLDKV", "FV45NV", "FV45_OLDNV", "FV45_RMET"}));
    // Four boxes get the rounding hook: the national and currency amounts of both the current and
    // the last customs value.
    if (cargo)
        for (TLineSumma* amount : {gr45_->Current(), gr45_->Last()})
            for (TValue* v : {amount->SummaRub(), amount->SummaVal()})
                v->OnChange = [this](TValue* changed) { RoundPriceInput(changed); };
    gr46_ = new TValue(u"tzGR46"_s, this, {u"FV46"_s});
    gr46Val_ =
        new TValute(u"tzGR46VAL"_s, this, {u"FV46NV"_s, u"FV46KV"_s, QString(), QString(), QString()}, 14);
    for (int k = GoodsPaymentKindFirst; k <= GoodsPaymentKindLast; ++k)
        payments_[size_t(k)] = new TPenalty(u"tzGR47[%1]"_s.arg(PaymentKindName(k)), this, kind, false,
                                            GoodsPaymentFieldNames(k));
    gr47Table_ = new TGr47Table(u"tzGR47Table"_s, 4, this, u"FV47"_s);
    gr47Cnv_ = new TBooleanValue(u"tzGR47Cnv"_s, this, {u"SKIPCNV"_s}, u"F"_s, u"T"_s);
    total47_ = new TValue(u"tzGR47T_Totl"_s, this, {u"FV47T_RUB"_s});
    totalB_ = new TValue(u"tzGRBT_Totl"_s, this, {u"FVBT_RUB"_s});
    const std::array<const char*, 4> fiscal = {"FisPosh", "FisAk", "FisNds", "FisSp"};
    for (size_t i = 0; i < fiscal.size(); ++i) {
        const QString name = QString::fromLatin1(fiscal[i]);
        fiscal_[i] = new TValue(name, this, {name.toUpper()});
    }
    blank_ = new TValue(u"FVNBlank_t"_s, this, {u"FVNBLANK_T"_s});
    goodChanges_ = new TValue(u"GoodChanges"_s, this, {u"FV47SUM"_s});
    dutyChanges_ = new TValue(u"DutyChanges"_s, this, {u"FV47PROC"_s});
    pakNdsChanges_ = new TValue(u"PAkNdsChanges"_s, this, {u"FV47PAKNDS"_s});
    // Created in the order S17A, S17C, S20, S17B, S99; kept in the order A, B, C, 20, 99.
    for (const size_t i : {0u, 2u, 3u, 1u, 4u}) {
        static const char* const kLines[5] = {"S17A", "S17B", "S17C", "S20", "S99"};
        const QString line = QString::fromLatin1(kLines[i]);
        // Only the currency amount and its currency code have fields, for S17A FVS17A and FVS17AV;
        // the national amount is not stored.
        costLines_[i] = new TLineSumma(
            u"tzGR"_s + line, this,
            {QString(), u"FV"_s + line, u"FV"_s + line + u'V', QString(), QString(), QString()}, 6, 0);
    }
    counted_ = new TValue(u"KeyGR47Counted"_s, this, {u"FV47DONE"_s});
    if (cargo)
        counted_->OnChange = [this](TValue*) { countedChanged(); };
    counted_->SetAsBoolean(false);
    for (size_t i = 0; i < overdue_.size(); ++i) {
        static const char* const kOverdue[3] = {"TFV_OTSR", "TFV_PROSR", "TFV_SHTRAF"};
        const QString name = QString::fromLatin1(kOverdue[i]);
        overdue_[i] = new TValue(name, this, {name});
    }
    if (document)
        document->SetState(before);
}

TAdditionList::~TAdditionList() = default;

// Gives nullptr without a document or when it is of another class; the methods below check for
// that before they use it.
TDeclaration* TAdditionList::Declaration() const {
    return dynamic_cast<TDeclaration*>(Document());
}

TRanges& TAdditionList::Ranges() const {
    return good_->Ranges();
}

int TAdditionList::RateDocumentKind() const {
    return Document() ? GetDocKind() : -1;
}

bool TAdditionList::RateDocumentIsExport() const {
    return IsExport();
}

QString TAdditionList::RateBox16Country() const {
    const TDeclaration* d = Declaration();
    return d ? d->Country16Code().trimmed() : QString();
}

QChar TAdditionList::RateBox17Prefer() const {
    const TDeclaration* d = Declaration();
    return d ? d->Country17Prefer() : QChar(u' ');
}

QString TAdditionList::RateBox34Country() const {
    return gr34_->Code()->GetText().trimmed();
}

namespace {

// One rate of a box 47 row: empty when its rate is 0, as the payment line leaves an alternative rate it
// does not have (with the sign "%").
TBox47Rate box47Rate(const TSpravPart* rate, const TSPriznak* sign) {
    TBox47Rate r;
    r.Sign = sign->Code()->GetText().trimmed();
    r.Rate = rate->GetAsFloat();
    r.Empty = r.Rate == 0;
    r.Currency = sign->Valute()->Code()->GetText().trimmed();
    r.Unit = sign->EdIzm()->Code()->GetText().trimmed();
    return r;
}

}  // namespace

std::vector<TBox47RateRow> TAdditionList::RateBox47Rows(int kind) const {
    std::vector<TBox47RateRow> rows;
    // Rows count from 1, and a result of 0 or less ends the search. Starting again at n + 1 moves
    // the loop on, so several rows of one kind are collected.
    for (int n = gr47Table_->FindKindRow(kind, 1); n > 0; n = gr47Table_->FindKindRow(kind, n + 1)) {
        const TLinePenalty* line = gr47Table_->RowLine(n);
        rows.push_back({line->Vid()->GetText().trimmed(), line->Way()->GetText().trimmed(),
                        box47Rate(line->Stavka(), line->StavPriznak()),
                        box47Rate(line->AltStavka(), line->AltStavPriznak())});
    }
    return rows;
}

QChar TAdditionList::RateBox36Letter(int kind) const {
    // Only kinds 2 and 7 have a letter in box 36 here; other kinds, and an empty box, give a blank
    // rather than a null character.
    const TValue* box = kind == 2 ? gr36_->Tax : kind == 7 ? gr36_->Akciz : nullptr;
    const QString letter = box ? box->GetText() : QString();
    return letter.isEmpty() ? QChar(u' ') : letter[0];
}

QString TAdditionList::RateProcedureCode() const {
    return gr37_->SubSection(1)->GetText().trimmed();
}

TPenalty* TAdditionList::ItemPayment(int kind) const {
    return kind >= GoodsPaymentKindFirst && kind <= GoodsPaymentKindLast ? payments_[size_t(kind)] : nullptr;
}

// This is the currency amount, not the national one, so it has meaning only together with
// CustomsValueCurrency.
double TAdditionList::CustomsValue() const {
    return gr45_->Current()->SummaVal()->GetAsFloat();
}

TValute* TAdditionList::CustomsValueCurrency() const {
    return gr45_->Current()->Valuta();
}

double TAdditionList::GrossWeight() const {
    return gr35_->GetAsFloat();
}

double TAdditionList::NetWeight() const {
    return gr38_->GetAsFloat();
}

std::vector<TEdIzm*> TAdditionList::DescriptionUnits() const {
    return {gr31_->AddEdIzm(), gr31_->PhizVolume(), gr31_->AutoPower()};
}

// Both this and IsExport are false when the document is not a declaration, so one being false does
// not prove the other.
bool TAdditionList::IsImport() const {
    TArcDocument* doc = Document();
    return doc && Declaration() && doc->IsImport();
}

bool TAdditionList::IsExport() const {
    TArcDocument* doc = Document();
    return doc && Declaration() && doc->IsExport();
}

bool TAdditionList::AllowsConditionalPayment() const {
    const TDeclaration* d = Declaration();
    return d && d->AllowsConditionalPayment();
}

bool TAdditionList::IsProcedure41() const {
    const TDeclaration* d = Declaration();
    return d && d->IsProcedure41();
}

// Kind 35 alone is not enough: the current item of rate list 0 must carry a rate other than 0, so
// the answer depends on the ranges being up to date.
bool TAdditionList::IsSpecialTemporary() const {
    if (GetDocKind() != 35)
        return false;
    const TBaseItem* rate = Ranges().CurrentItem(0);
    return rate && rate->Rate != 0;
}

// УН counts as unpaid in any document; other methods are put to the declaration, and without one
// they count as paid.
bool TAdditionList::IsUnpaidMethod(const QString& way) const {
    if (way.trimmed() == u"УН"_s)
        return true;
    const TDeclaration* d = Declaration();
    return d && d->IsDeferredWay(way);
}

void TAdditionList::RefreshRanges() {
    const QString code = good_->Code()->GetText().trimmed();
    const QString addCode = good_->CodeAdd()->GetText().trimmed();
    const QString c34 = gr34_->Code()->GetText();
    const TDeclaration* d = Declaration();
    const QString c15 = d ? d->Country15Code() : c34;
    // The two calls take the countries in opposite order: Refresh has box 34 before box 15,
    // RefreshWithAddCodes box 15 before box 34. Both are strings, so the compiler would not notice
    // a swap.
    if (addCode.isEmpty())
        Ranges().Refresh(code, c34, true, IsImport(), c15);
    else
        Ranges().RefreshWithAddCodes(code, addCode, true, IsImport(), c15, c34);
}

void TAdditionList::ChildChanged(TGraphParent* changed) {
    TArcAddition::ChildChanged(changed);
    if (changed != good_ && changed != good_->Code())
        return;
    const uint8_t state = GetDocState();
    // Outside the idle state rates already present are kept; without any they are fetched even
    // during a load.
    if (state != dsIdle && !Ranges().HasNoRates())
        return;
    const QString code = good_->Code()->GetText().trimmed();
    // A code still being typed is shorter than nine characters and changes nothing.
    if (code.size() != 9)
        return;
    const std::optional<QString> unit = ClassifierUnit(code, good_->CodeAdd()->GetText().trimmed());
    TEdIzm* add = gr31_->AddEdIzm();
    // A code the classifier lacks leaves the unit as it is: a neighbour's unit is not this code's.
    if (unit && *unit != add->Code()->GetText()) {
        // The old unit is cleared before the new one is set; for 000, which means no unit, the box
        // then stays empty.
        add->Clear();
        if (*unit != u"000"_s)
            add->Code()->SetText(*unit);
    }
    // ApplyTariff reads the lists and choices that RefreshRanges brings up to date, so it must
    // come second. During a load it is skipped, since it would write over the units and amounts
    // being loaded.
    RefreshRanges();
    if (state != dsLoading)
        ApplyTariff(unit.value_or(add->Code()->GetText()), nullptr);
}

void TAdditionList::ApplyTariff(const QString& classifierUnit, QObject* form) {
    TRanges& r = Ranges();
    const bool special = IsSpecialTemporary();
    // In the special case list 0 goes first and kind 3 gives up its place. lists and chosen are
    // filled in this same order, because RateUnits gets them as parallel arrays.
    const std::array<int, 4> kinds =
        special ? std::array<int, 4>{0, 2, 7, 4} : std::array<int, 4>{2, 7, 4, 3};
    std::array<const TRateItems*, 4> lists{};
    std::array<int, 4> chosen{};
    for (size_t i = 0; i < 4; ++i) {
        const TBaseList* list = r.List(kinds[i]);
        lists[i] = list ? &list->Items : nullptr;
        chosen[i] = r.Chosen[size_t(kinds[i])];
    }
    // The units table gives the goods unit's base unit.
    OpenNsiTable(kUnitsTable, false);
    QString goodsUnit, extraUnit, powerUnit;
    RateUnits(lists, chosen, goodsUnit, extraUnit, powerUnit, classifierUnit);
    auto none = [](const QString& u) { return u.trimmed().isEmpty() || u.trimmed() == u"000"_s; };
    if (none(goodsUnit))
        goodsUnit.clear();
    // An extra unit equal to the goods unit is dropped, so one quantity is not asked for twice.
    // goodsUnit has to be cleaned first, as the comparison uses it.
    if (none(extraUnit) || extraUnit == goodsUnit)
        extraUnit.clear();
    if (none(powerUnit))
        powerUnit.clear();

    TEdIzm* phiz = gr31_->PhizVolume();
    if (!extraUnit.isEmpty()) {
        // BaseUnitCode is read after the code is set because it has to describe the new unit. A
        // unit based on 166 gets no quantity of its own here: extraUnit is emptied, and the test
        // below then clears the box and closes it for editing.
        phiz->Code()->SetText(extraUnit);
        if (phiz->BaseUnitCode == u"166"_s)
            extraUnit.clear();
    }
    if (extraUnit.isEmpty())
        phiz->Clear();
    phiz->SetEditable(!extraUnit.isEmpty());

    TEdIzm* add = gr31_->AddEdIzm();
    // Opened first and closed again in two cases: no goods unit, or a unit based on 166, whose
    // quantity follows from the net weight. Other units stay open for entry.
    add->SetEditable(true);
    if (goodsUnit.isEmpty()) {
        add->Clear();
        add->SetEditable(false);
        add->SetState(2);
    } else {
        add->Code()->SetText(goodsUnit);
        if (add->BaseUnitCode == u"166"_s) {
            // Net weight over the unit's factor: 500 in box 38 with a factor of 1000 gives 0.5. A
            // factor of 0 leaves the amount alone instead of dividing by it.
            if (add->UnitFactor != 0)
                add->Amount()->SetAsFloat(gr38_->GetAsFloat() / add->UnitFactor);
            add->SetEditable(false);
            add->SetState(2);
        }
    }

    TEdIzm* power = gr31_->AutoPower();
    if (powerUnit.isEmpty()) {
        power->Clear();
        power->SetState(0);
    } else {
        // A unit already chosen is kept if it is the needed one or is based on it; otherwise it is
        // replaced.
        if (power->Code()->GetText() != powerUnit && power->BaseUnitCode != powerUnit)
            power->Code()->SetText(powerUnit);
        power->SetState(3);
    }
    if (form)
        for (TEdIzm* box : {phiz, add, power})
            box->BindControls(form);
}

void TAdditionList::RecalcTotals() {
    const TDeclaration* d = Declaration();
    // When the declaration has a summary item and the flag is set, the item carries no totals of
    // its own: they are emptied, not set to 0, and the rows are not read.
    if (d && d->HasSummaryItem() && gr47Cnv_->GetAsBoolean()) {
        total47_->Clear();
        totalB_->Clear();
        pakNdsChanges_->Clear();
        if (isEditorItem())
            BindControls(Document()->GetBoundForm());
        return;
    }
    double all = 0;
    double paid = 0;
    double modify = 0;
    for (int n = 1; n <= gr47Table_->RowCount(); ++n) {
        const TLinePenalty* line = gr47Table_->RowLine(n);
        // Rows are converted and rounded one at a time, before adding. Rows of 100.00 and 50.00,
        // the second paid by УН, make 150.00 in total47_ and 100.00 in totalB_.
        const double rub = RoundBoxBAmount(
            ConvertCurrencyAmount(orNational(line->Valute()), nullptr, line->Summa()->GetAsFloat()));
        all += rub;
        if (!IsUnpaidMethod(line->Way()->GetText())) {
            paid += rub;
            if (GetDocKind() == 14)
                modify +=
                    ConvertCurrencyAmount(orNational(line->Valute()), nullptr, line->Modify()->GetAsFloat());
        }
    }
    // The rows are already rounded; this second rounding takes off what binary fractions leave in
    // the sum and does not follow the RoundMicro setting.
    total47_->SetAsFloat(RoundDecimals(2, false, all));
    totalB_->SetAsFloat(RoundDecimals(2, false, paid));
    if (GetDocKind() == 14) {
        pakNdsChanges_->SetAsFloat(modify);
        pakNdsChanges_->SetHighlight(0);
    }
    // Controls are bound again only for the item shown in the editor; for others just the values
    // change.
    if (isEditorItem())
        BindControls(Document()->GetBoundForm());
}
