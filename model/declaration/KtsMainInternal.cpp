/*
 * Runs the form that corrects the customs value of a goods declaration, holding earlier and
 * corrected figures side by side with their differences. A conversion copies the source
 * declaration and makes its sums the starting point of both sides. Later edits arrive in
 * ChildChanged, which recounts the corrected total or the current item's tax change.
 * CalcItemPayments reruns the inherited calculation, puts back the side that must not move and
 * rebuilds the box 47 rows. PreviousMode selects the side being worked on, while the document
 * state and CalcRunning hold back reactions and nested calculations.
 */
#include "model/declaration/KtsMainInternal.h"

#include "core/base/CommonErrors.h"
#include "core/base/CommonRoutines.h"
#include "core/data/LTable.h"
#include "core/data/OpenRetry.h"
#include "core/settings/SetGroupsDecl.h"
#include "core/settings/Settings.h"
#include "core/text/NumberText.h"
#include "core/ui/ChoiceDialog.h"
#include "model/boxes/Back44Table.h"
#include "model/boxes/BackTable.h"
#include "model/boxes/BackTransport.h"
#include "model/boxes/Box47Table.h"
#include "model/boxes/BoxesAToD.h"
#include "model/boxes/Country.h"
#include "model/boxes/Custom.h"
#include "model/boxes/GoodsDescription.h"
#include "model/boxes/GraphA.h"
#include "model/boxes/GraphB.h"
#include "model/boxes/PayBase.h"
#include "model/boxes/PaymentLines.h"
#include "model/boxes/Procs.h"
#include "model/boxes/RefBoxes.h"
#include "model/boxes/Rejim.h"
#include "model/boxes/Uslov.h"
#include "model/declaration/Bank.h"
#include "model/declaration/DclMainInternal.h"
#include "model/declaration/FirmLabel.h"
#include "model/declaration/FromWhereTable.h"
#include "model/declaration/GtdRegistr.h"
#include "model/declaration/InfoDoc.h"
#include "model/documents/AmountValue.h"
#include "model/documents/Valute.h"
#include "model/tree/MemoValue.h"
#include "model/tree/NdValue.h"
#include "platform/rtl/DateTime.h"

#include <QStringList>

using namespace Qt::Literals::StringLiterals;

namespace {

const rtl::DateTime kKtsShortOfficeCodeRules = rtl::encodeDate(2010, 6, 23);

// Without settings the answer is false, and an office code left blank in box 7 is then eight
// characters wide instead of three. A setting equal to the date already counts as the newer rule.
bool ktsShortOfficeCode() {
    return Settings() && Settings()->SetGlobal &&
           Settings()->SetGlobal->VerDizOv->GetAsFloat() >= kKtsShortOfficeCodeRules;
}

// Day, month and two-digit year, each padded with a zero: 5 March 2024 gives "050324".
QString ktsDateDigits(rtl::DateTime date) {
    int year = 0, month = 0, day = 0;
    rtl::decodeDate(date, year, month, day);
    return u"%1%2%3"_s.arg(day, 2, 10, QChar(u'0'))
        .arg(month, 2, 10, QChar(u'0'))
        .arg(year % 100, 2, 10, QChar(u'0'));
}

// A text that is a whole number of at least 0.
bool ktsNonNegative(const QString& text) {
    bool ok = false;
    const qlonglong n = text.trimmed().toLongLong(&ok);
    return ok && n >= 0 && !text.trimmed().isEmpty();
}

// A missing value counts as 0, so optional boxes can stand in sums without a test at each use.
double ktsAmount(const TValue* value) {
    return value ? value->GetAsFloat() : 0;
}

}  // namespace

// --- box 1 and box 12 -----------------------------------------------------------------------------------

TKtsHeader::TKtsHeader(const QString& name, TGraphParent* parent) : TGraphParent(name, parent) {
    Stage = new TValue(u"Stage"_s, this, {u"FV1A"_s});
    const char* reasons[] = {"FV1C", "FV1D", "FV1E", "FV1F"};
    // The node names count from 1 and the array from 0: Reason[0] is the node "Reason[1]", bound
    // to FV1C.
    for (int i = 0; i < 4; ++i)
        Reason[size_t(i)] = new TValue(u"Reason[%1]"_s.arg(i + 1), this, {QString::fromLatin1(reasons[i])});
    KtsType = new TValue(u"KtsType"_s, this, {u"FV1G"_s});
    Rejim = new TValue(u"Rejim"_s, this, {u"FV1B"_s});
    IsExport = new TValue(u"IsExport"_s, this, {u"FIS_EXP"_s});
}

TTotalCost::TTotalCost(const QString& name, TGraphParent* parent) : TGraphParent(name, parent) {
    GtdCost = new TValue(u"GtdCost"_s, this, {u"FV12"_s});
    CorrectCost = new TValue(u"CorrectCost"_s, this, {u"FV12A"_s});
    Valute = new TValute(u"Valute"_s, this, {QString(), u"FV12KV"_s, u"FV12VRN"_s, QString(), QString()}, 6);
}

// --- the form -------------------------------------------------------------------------------------------

TKtsMainInternal::TKtsMainInternal(const QString& className) : TDclTypeDocument(14, className) {
    // ChildChanged returns at once in the creating state. It reads tzSLKT_GTD and TotalCost, which
    // do not exist until the end of this constructor.
    const TDocStateScope creating(*this, dsCreating, dsIdle);
    // The declaration's constructor made goods item 1 before this kind's item class could answer.
    while (!items_.empty()) {
        delete items_.back();
        items_.pop_back();
    }
    SetCurrentItem(1);
    KtsHeader = new TKtsHeader(u"tzGR01"_s, this);
    TotalCost = new TTotalCost(u"tzGR12"_s, this);
    tzSLKT_GTD = new TValue(u"tzSLKT_GTD"_s, this, {u"FSLKT_GTD"_s});
    NBlankP = new TValue(u"NBlankP"_s, this, {u"FVNBLANKP"_s});
}

TArcAddition* TKtsMainInternal::CreateItem() {
    return new TKtsAdditionList(this);
}

// The conversion writes 1 or 2 for an export source and 3 or 4 for the others, so this test must
// stay in step with the type code worked out at the end of ConvertFromKind0.
bool TKtsMainInternal::IsExport() {
    const int code = TypeValue()->GetAsInteger();
    return code == 1 || code == 2;
}

// A record whose type code is 0 is filled by the rules of code 1; force has no effect here.
int TKtsMainInternal::DetermineFillRules(int16_t area, bool /*force*/) {
    const int code = ReadTypeCode(area);
    return code == 0 ? 1 : code;
}

double TKtsMainInternal::CustomsValueTotal() const {
    return ktsAmount(PreviousMode ? TotalCost->GtdCost : TotalCost->CorrectCost);
}

// The total is held in the currency of TotalCost; with a null box it comes back in that currency,
// unconverted.
double TKtsMainInternal::CustomsValueTotalIn(const TValute* box) const {
    const double total = CustomsValueTotal();
    return box ? ConvertCurrencyAmount(TotalCost->Valute, box, total) : total;
}

// "УН" is deferred whatever the source declaration, "УР" only for source kinds 13 and 33 or under
// procedure 41. RecountTaxChanges leaves such rows out of the tax change.
bool TKtsMainInternal::IsDeferredWay(const QString& way) const {
    const QString w = way.trimmed();
    if (w == u"УН"_s)
        return true;
    if (w != u"УР"_s)
        return false;
    const int source = tzSLKT_GTD->GetAsInteger();
    return source == 13 || source == 33 || IsProcedure41();
}

bool TKtsMainInternal::AllowsConditionalPayment() const {
    const int code = tzSLKT_GTD->GetAsInteger();
    return code == 2 || code == 3 || code == 4 || code == 6 || code == 7 || code == 11 ||
           (code >= 19 && code <= 27) || code == 33;
}

// Source kind 9 is enough by itself; otherwise the form must be an import with exactly "41" in the
// first subsection of box 37.
bool TKtsMainInternal::IsProcedure41() const {
    auto* self = const_cast<TKtsMainInternal*>(this);
    return tzSLKT_GTD->GetAsInteger() == 9 ||
           (self->IsImport() && tzGR37->SubSection(1)->GetText().trimmed() == u"41"_s);
}

// Spreads a licence number typed as one text over its separate fields: "123/45-6" becomes "123",
// "45" and "6". It does nothing once LicNK is filled, so a number already split is left as it is
// on the next load.
void TKtsMainInternal::SplitLicenceNumber() {
    TFirmLabel* firm = tzGR14;
    if (!firm || !firm->LicN || !firm->LicNK)
        return;
    const QString text = firm->LicN->GetText();
    if (!firm->LicNK->GetText().trimmed().isEmpty() || !text.contains(u'/'))
        return;
    // "A/B-C" or "A/B/C".
    const qsizetype slash = text.indexOf(u'/');
    const QString a = text.left(slash);
    const QString rest = text.mid(slash + 1);
    // The dash is looked for before the second slash. In "A/1/2-3" the middle part is therefore
    // "1/2", which is no number, and the text stays whole.
    qsizetype cut = rest.indexOf(u'-');
    if (cut < 0)
        cut = rest.indexOf(u'/');
    const QString b = cut < 0 ? rest : rest.left(cut);
    const QString c = cut < 0 ? QString() : rest.mid(cut + 1);
    // All checks on the middle part come before the first write, so a text that does not fit
    // leaves the fields untouched. The last part is optional and is written only when it is a
    // number of its own.
    if (!ktsNonNegative(b))
        return;
    firm->LicN->SetTextQuietly(a);
    firm->LicNK->SetTextQuietly(b.trimmed());
    if (firm->LicNC && ktsNonNegative(c))
        firm->LicNC->SetTextQuietly(c.trimmed());
}

void TKtsMainInternal::LoadHeader(const TWorkAreaSet& areas, int16_t descArea, int mode) {
    const TDocStateScope loading(*this, dsLoading, state_);
    // The inherited load runs twice, first with the caller's mode and no work areas, then with the
    // areas and mode 0. The source kind is read between the two, so it is in place before the
    // inherited boxes are read from the areas.
    TDclTypeDocument::LoadHeader(TWorkAreaSet{}, descArea, mode);
    tzSLKT_GTD->LoadFromArchive(areas[0], descArea, mode);
    TDclTypeDocument::LoadHeader(areas, descArea, 0);
    // Needs the text of box 14, so it has to follow the inherited load from the areas.
    SplitLicenceNumber();
    loadBox(KtsHeader, areas, descArea, mode);
    // Comes after box 22 and the source kind: ChildChanged also works while loading and sets this
    // currency code to "000" when one of them changes, so the stored currency has to be read
    // later.
    loadBox(TotalCost, areas, descArea, mode);
    loadBox(NBlankP, areas, descArea, mode);
    loadBox(ArchNumber(), areas, descArea, mode);
}

void TKtsMainInternal::SaveHeader(const TWorkAreaSet& areas) {
    const TDocStateScope saving(*this, dsSaving, dsIdle);
    TDclTypeDocument::SaveHeader(areas);
    // Set again so that, whatever state the inherited save ends in, ChildChanged stays silent
    // while the form's own boxes are written.
    state_ = dsSaving;
    for (TGraphParent* node : {static_cast<TGraphParent*>(KtsHeader), static_cast<TGraphParent*>(TotalCost),
                               static_cast<TGraphParent*>(tzSLKT_GTD), static_cast<TGraphParent*>(NBlankP),
                               static_cast<TGraphParent*>(ArchNumber())})
        saveBox(node, areas);
}

TGraphMain* TKtsMainInternal::FindHeaderValue(const QString& key, int keyKind) {
    // The form's own boxes are asked first, so they win over an inherited box that answers to the
    // same key.
    for (TGraphParent* node : {static_cast<TGraphParent*>(KtsHeader), static_cast<TGraphParent*>(TotalCost),
                               static_cast<TGraphParent*>(tzSLKT_GTD), static_cast<TGraphParent*>(NBlankP)})
        if (TGraphMain* found = findInBox(node, key, keyKind))
            return found;
    return TDclTypeDocument::FindHeaderValue(key, keyKind);
}

// Corrected total = declared total + current item prices - previous item prices. With 1000
// declared, current prices 600 and 500 and previous ones 550 and 450, it is 1000 + 1100 - 1000 =
// 1100. The sums are added as they stand, without currency conversion.
void TKtsMainInternal::RecountCorrectCost() {
    double current = 0;
    double last = 0;
    for (int i = 1; i <= ItemCount(); ++i)
        if (auto* item = dynamic_cast<TAdditionList*>(Item(i))) {
            current += ktsAmount(item->CustomsPrice()->Current()->SummaVal());
            last += ktsAmount(item->CustomsPrice()->Last()->SummaVal());
        }
    TotalCost->CorrectCost->SetAsFloat(ktsAmount(TotalCost->GtdCost) + current - last);
    rebind(TotalCost->CorrectCost);
}

// Covers the current item only. Each row's change is multiplied by the rate of its own currency:
// changes of 100 at rate 2 and 50 at rate 1 give 250, or 200 if the second row is paid in a
// deferred way.
void TKtsMainInternal::RecountTaxChanges() {
    auto* item = dynamic_cast<TAdditionList*>(CurrentItem());
    if (!item || !item->Box47() || !item->PAkNdsChanges())
        return;
    double change = 0;
    TGr47Table* rows = item->Box47();
    for (int r = 1; r <= rows->RowCount(); ++r) {
        auto* row = dynamic_cast<TGr47Row*>(rows->Row(r));
        if (!row || !row->Line() || IsDeferredWay(row->Line()->Way()->GetText()))
            continue;
        change += ktsAmount(row->Line()->Modify()) * GetKursValue(row->Line()->Valute());
    }
    item->PAkNdsChanges()->SetAsFloat(change);
    rebind(item->PAkNdsChanges());
}

void TKtsMainInternal::ChildChanged(TGraphParent* changed) {
    if (state_ == dsSaving || state_ == dsCreating)
        return;
    TDclTypeDocument::ChildChanged(changed);
    // A new currency, rate or coefficient in box 22, or another source kind, resets the currency
    // code of the totals. The codes written here are not among the values tested, so they do not
    // start this branch again.
    if (changed == tzGR22a->Code() || changed == tzGR22a->Kurs() || changed == tzGR22a->Coeff() ||
        changed == tzSLKT_GTD) {
        TotalCost->Valute->Code()->SetText(u"000"_s);
        // Item prices follow only while ArchNumber is 0; with any other number the items keep the
        // currencies they hold.
        if (ArchNumber()->GetAsInteger() == 0) {
            for (int i = 1; i <= ItemCount(); ++i)
                if (auto* item = dynamic_cast<TAdditionList*>(Item(i))) {
                    item->CustomsPrice()->Current()->Valuta()->Code()->SetText(u"000"_s);
                    item->CustomsPrice()->Last()->Valuta()->Code()->SetText(u"000"_s);
                    if (item == CurrentItem())
                        rebind(item->CustomsPrice());
                }
        }
        rebind(TotalCost->Valute);
    }
    // Everything below reacts to edits in an idle document. During a load or a conversion the sums
    // are set directly and must not be recounted from half-filled items.
    if (state_ != dsIdle || ItemCount() == 0)
        return;
    auto* current = dynamic_cast<TAdditionList*>(CurrentItem());
    // Only the current item's prices are compared, though the recount runs over all items. While
    // EditingTotal is set the corrected total is left alone.
    if (current && !EditingTotal &&
        (changed == current->CustomsPrice()->Current()->SummaVal() ||
         changed == current->CustomsPrice()->Last()->SummaVal() || changed == TotalCost->GtdCost)) {
        RecountCorrectCost();
        return;
    }
    if (auto* value = dynamic_cast<TValue*>(changed)) {
        // Any value inside a payment line can alter the tax change except PaymentOrd, which takes
        // no part in the sum.
        if (auto* line = value->FindOwner<TLinePenalty>(); line && changed != line->PaymentOrd())
            RecountTaxChanges();
    }
}

// Fills this form from a goods declaration; any other source is refused with an exception before a
// box is touched. Both sides of each cost and payment start equal, so the correction begins at
// zero and grows only from later edits.
void TKtsMainInternal::ConvertFromKind0(const TConvertRequest& request) {
    auto* source = dynamic_cast<TDclMainInternal*>(request.Source);
    if (!source)
        throw EInvalidConversion();
    KeyValue()->SetText(u"0"_s);
    KtsHeader->Stage->Clear();
    for (TValue* reason : KtsHeader->Reason)
        reason->Clear();
    const int kind = ChoiceDialog(
        false, u"Выберите вид корректировки"_s, QString(),
        {u"Корректировка таможенной стоимости в связи с временной (условной) таможенной оценкой"_s,
         u"Корректировка таможенной стоимости в связи с окончательной таможенной оценкой"_s},
        true, 0);
    // Only answer 2 selects the second type; every other result of the dialog counts as type 1.
    KtsHeader->KtsType->SetAsInteger(kind == 2 ? 2 : 1);
    KtsHeader->Rejim->SetText(source->tzGR01->RCode()->GetText());
    KtsHeader->IsExport->SetAsBoolean(source->IsExport());
    ArchNumber()->SetText(source->ArchNumber()->GetText());
    tzSLKT_GTD->SetText(source->TypeValue()->GetText());
    NBlankP->Clear();

    tzGR02->Assign(source->tzGR02);
    tzGR05->Assign(source->tzGR05);
    {
        // Box 5's own reaction (the sheets of box 3) runs as for a typed count.
        const uint8_t state = state_;
        state_ = dsIdle;
        ChildChanged(tzGR05);
        state_ = state;
    }
    const std::pair<TGraphParent*, TGraphParent*> copied[] = {
        {tzGR07, source->tzGR07},           {tzGR08, source->tzGR08},
        {tzGR11, source->tzGR11},           {tzGR14, source->tzGR14},
        {tzGR15, source->tzGR15},           {tzGR16, source->tzGR16},
        {tzGR17, source->tzGR17},           {tzGR20, source->tzGR20},
        {tzGR22a, source->tzGR22a},         {tzGR22b, source->tzGR22b},
        {tzGR23, source->tzGR23},           {tzGR23koef, source->tzGR23koef},
        {tzGR24, source->tzGR24},           {tzGR37, source->tzGR37},
        {tzGR54, source->tzGR54},           {PlaceValue(), source->PlaceValue()},
        {DateValue(), source->DateValue()}, {TimeValue(), source->TimeValue()}};
    for (const auto& [to, from] : copied)
        to->Assign(from);
    // The qualified calls use the search of TArcDocument itself and bypass the overrides. The code
    // is copied only when both documents have the field as a plain value.
    if (auto* okp = dynamic_cast<TValue*>(TArcDocument::FindHeaderValue(u"FKOD_OKP"_s, 3)))
        if (auto* from = dynamic_cast<TValue*>(source->TArcDocument::FindHeaderValue(u"FKOD_OKP"_s, 3)))
            okp->SetText(from->GetText());
    for (int group = 0; group < 2; ++group) {
        TPenalty* line = PaymentLines(group);
        TPenalty* from = source->PaymentLines(group);
        if (!line || !from)
            continue;
        line->Assign(from);
        // Must follow the Assign, which brings in the source's sums: the sum just copied becomes
        // the old sum too, for the main line and for its additional one.
        line->OldSumma()->SetText(line->Summa()->GetText());
        line->Add()->OldSumma()->SetText(line->Add()->Summa()->GetText());
    }
    TotalCost->GtdCost->SetText(source->tzGR12->GetText());
    TotalCost->CorrectCost->SetText(source->tzGR12->GetText());
    TotalCost->Valute->CopyFrom(source->tzGR12VAL);

    // These boxes do not carry over from the declaration and start empty on the new form.
    TGraphParent* const cleared[] = {tzGR04,   tzGR06,
                                     tzGR09,   tzGR10,
                                     tzGR13,   tzGR18,
                                     tzGR19,   tzGR21,
                                     tzGR25,   tzGR26,
                                     tzGR27,   tzGR28,
                                     tzGR29,   FindChild(u"tzGR30"_s),
                                     tzGR48,   FindChild(u"tzGR49"_s),
                                     tzGR51,   tzGR52,
                                     tzGR53,   tzGR55,
                                     tzGRA,    tzGRB,
                                     tzGRC,    tzGRD,
                                     tzREZERV, Typ_Dts,
                                     NBlank};
    for (TGraphParent* box : cleared)
        clearBox(box);

    // Box 7 without a number gets the source's registration date; the form's own box 54 is filled from
    // the same source, so the source's is the one to read.
    const rtl::DateTime registered = source->tzGR54->Date ? source->tzGR54->Date->GetAsDate() : 0;
    const QString number = tzGR07->GetText();
    // A text of "//" is only the separators of an empty number. For a source registered on 5 March
    // 2024 the box becomes "   /050324/" with the short office code; without a registration date
    // it stays as it is.
    if (number.trimmed().isEmpty() || number.trimmed() == u"//"_s) {
        if (registered != 0)
            tzGR07->SetText(QString(ktsShortOfficeCode() ? 3 : 8, u' ') + u'/' + ktsDateDigits(registered) +
                            u'/');
    } else if (DateFromDocNumber(number, 0) == 0 && registered != 0) {
        // The number is there but gives no date, so only its middle part is replaced:
        // "10101//0001234" becomes "10101/050324/0001234". A text that does not split into exactly
        // three parts is kept.
        QStringList parts = number.split(u'/');
        if (parts.size() == 3) {
            parts[1] = ktsDateDigits(registered);
            tzGR07->SetText(parts.join(u'/'));
        }
    }
    // Joins direction and correction type into one code: export gives 1 or 2, the rest 3 or 4. A
    // non-export source with type 2 gives 3 + 2 - 1 = 4. KtsType must be set before this.
    TypeValue()->SetAsInteger((source->IsExport() ? 1 : 3) + KtsHeader->KtsType->GetAsInteger() - 1);
    KeyGR47Counted->SetAsBoolean(true);
}

// Writes the back-sheet information of each item to table 3 once the inherited conversion steps
// are done. Without that table, or when it cannot be opened, the conversion stands and this part
// is left out.
void TKtsMainInternal::AfterConvert(const TConvertRequest& request) {
    TDclTypeDocument::AfterConvert(request);
    if (!dynamic_cast<TDclMainInternal*>(request.Source))
        return;
    TLTable* backSheet = ArchivModule() ? ArchivModule()->Table(3) : nullptr;
    if (!backSheet)
        return;
    bool opened = false;
    if (!backSheet->GetActive()) {
        if (backSheet->OpenWithRetry() != orDone)
            return;
        opened = true;
    }
    // Closes the table on every way out of the method, exceptions included, but only if it was
    // opened here; a table the user already had open stays open.
    const struct CloseAgain {
        TLTable* table;
        bool opened;
        ~CloseAgain() {
            if (opened)
                table->Close();
        }
    } closeAgain{backSheet, opened};
    for (int i = 1; i <= ItemCount(); ++i)
        if (auto* item = dynamic_cast<TAdditionList*>(Item(i)); item && item->BackDInfo())
            item->BackDInfo()->SaveToArchive(backSheet->WorkArea());
}

// --- payments -------------------------------------------------------------------------------------------

namespace {

// The payments remembered of the first and second box 47 row of a kind; -1 where there is no row.
struct TKtsRemembered {
    double main = -1;
    double alt = -1;
};

double ktsRound2(double x) {
    return RoundDecimals(2, false, x);
}

}  // namespace

// Calculates the current item while keeping one side fixed: the sums to keep are remembered, the
// inherited calculation overwrites the lines, the kept sums are put back and the differences are
// taken. Box 47 is then rebuilt from the lines. Returns false when a calculation is already
// running, the current item is of another class or the inherited calculation fails.
bool TKtsMainInternal::CalcItemPayments(QObject* form, TValute* usd, TValute* eur, TValute* national) {
    if (CalcRunning)
        return false;
    auto* item = dynamic_cast<TAdditionList*>(CurrentItem());
    if (!item)
        return false;
    TGr47Table* rows = item->Box47();
    const bool firstItem = CurrentItemIndex() == 1;
    std::array<TKtsRemembered, GoodsPaymentKindLast + 1> remembered{};
    for (int k = 0; k <= GoodsPaymentKindLast; ++k) {
        // Kinds below GoodsPaymentKindFirst belong to the whole document and are remembered with
        // the first item only. For later items they keep the initial -1, so nothing is put back
        // for them.
        if (k < GoodsPaymentKindFirst && !firstItem)
            continue;
        // The second row of a kind is searched from just after the first; it supplies the sum of
        // the additional line.
        const int r1 = rows->FindKindRow(k, 1);
        const int r2 = r1 > 0 ? rows->FindKindRow(k, r1 + 1) : -1;
        const auto paid = [&](int r) {
            // -1 marks a missing row and differs from a remembered 0, which is a real sum and is
            // put back.
            if (r <= 0)
                return -1.0;
            TLinePenalty* line = rows->RowLine(r);
            // The side remembered is the one this run must not change: the current sum when the
            // previous figures are being worked out, otherwise the old sum.
            return ktsAmount(PreviousMode ? line->Summa() : line->OldSumma());
        };
        remembered[size_t(k)] = {paid(r1), paid(r2)};
    }

    // The form is withheld here; its controls are bound further down, when the kept sums and the
    // differences are in place.
    if (!TDclTypeDocument::CalcItemPayments(nullptr, usd, eur, national))
        return false;
    const struct Restore {
        TKtsMainInternal* doc;
        uint8_t state;
        bool running;
        ~Restore() {
            doc->state_ = state;
            doc->CalcRunning = running;
        }
    } restore{this, state_, CalcRunning};
    CalcRunning = true;

    // Kinds below GoodsPaymentKindFirst are payment lines of the document, the others those of the
    // item.
    const auto lineOf = [&](int k) -> TLinePenalty* {
        return k < GoodsPaymentKindFirst ? static_cast<TLinePenalty*>(PaymentLines(k))
                                         : static_cast<TLinePenalty*>(item->ItemPayment(k));
    };
    for (int k = 0; k <= GoodsPaymentKindLast; ++k) {
        auto* payment = dynamic_cast<TPenalty*>(lineOf(k));
        if (!payment)
            continue;
        const std::pair<TLinePenalty*, double> sides[] = {{payment, remembered[size_t(k)].main},
                                                          {payment->Add(), remembered[size_t(k)].alt}};
        for (const auto& [line, kept] : sides) {
            if (!line)
                continue;
            // Read before the PreviousMode branch below resets this highlight, since the decision
            // on the line's own highlight still needs it.
            const bool oldHighlighted = line->OldSumma()->Highlight() != 0;
            // The fresh result stands in Summa but belongs to the old side, so it moves there
            // before the kept sum returns. With 120 remembered and 100 calculated, the old sum is
            // 100, the sum 120 and the change 20. Without a remembered row both sides are 100 and
            // the change is 0.
            if (PreviousMode) {
                line->OldSumma()->SetTextQuietly(line->Summa()->GetText());
                if (kept >= 0)
                    line->Summa()->SetTextQuietly(QString::number(kept));
                line->OldSumma()->SetHighlight(0);
                line->Modify()->SetHighlight(1);
            } else if (kept >= 0) {
                line->OldSumma()->SetTextQuietly(QString::number(kept));
            }
            // The document's first line is worked out in the national currency the caller gives.
            const bool nationalLine = k == 0;
            const TValute* into = nationalLine ? national : TotalCost->Valute;
            const double summa = ConvertCurrencyAmount(line->Valute(), into, ktsAmount(line->Summa()));
            // On the document's first line the old sum is taken as it stands, while the new one is
            // converted to the national currency; on the other lines both are converted to the
            // currency of the totals.
            const double old = nationalLine
                                   ? ktsAmount(line->OldSumma())
                                   : ConvertCurrencyAmount(line->Valute(), into, ktsAmount(line->OldSumma()));
            line->Modify()->SetAsFloat(summa - old);
            line->Summa()->SetHighlight(0);
            // The line keeps its highlight only if its old sum was highlighted on entry and
            // ArchNumber is 0.
            if (!oldHighlighted || ArchNumber()->GetAsInteger() != 0)
                line->SetHighlight(0);
        }
        if (form)
            payment->BindControls(form);
    }

    // Rows of kinds with a non-zero sum make way for those filled in from the payments below; rows
    // of a kind whose sum is 0 stay.
    for (int k = 0; k <= GoodsPaymentKindLast; ++k) {
        TLinePenalty* line = lineOf(k);
        if (line && ktsAmount(line->Summa()) != 0 && rows->FindKindRow(k, 1) > 0)
            rows->DeleteGroup(k);
    }
    rows->FillFromPayments(firstItem ? 2 : 1, false);
    rows->SortByKind();
    // On import, code 20 gives way when code 23 is present as well. This comes before the step for
    // source kind 13, which then finds no row of code 20 to work on.
    if (IsImport() && rows->FindCodeRow(20, 1) > 0 && rows->FindCodeRow(23, 1) > 0) {
        rows->DeletePaymentCode(20);
        if (form)
            rows->BindControls(form);
    }
    if (tzSLKT_GTD->GetAsInteger() == 13) {
        if (const int r = rows->FindCodeRow(20, 1); r > 0) {
            TLinePenalty* duty = rows->RowLine(r);
            // An empty or zero coefficient counts as 1, which also keeps the division defined.
            // Price 500 at rate 60 per 10 units gives a base of 3000, and a rate of 5 percent a
            // sum of 150.
            const double coefficient = ktsAmount(tzGR23koef) != 0 ? ktsAmount(tzGR23koef) : 1;
            duty->Base()->SetAsFloat(ktsRound2(ktsAmount(item->Price42()) * ktsAmount(tzGR23) / coefficient));
            // Taken from the base already rounded to two decimals, so the sum agrees with the base
            // shown in the row.
            duty->Summa()->SetAsFloat(
                ktsRound2(duty->Base()->GetAsFloat() * ktsAmount(duty->Stavka()) / 100));
            if (form)
                rows->BindControls(form);
        }
    }
    KeyGR47Counted->SetAsBoolean(true);
    item->Counted()->SetAsBoolean(true);
    RecalcPayments(false);
    return true;
}

// --- goods items ----------------------------------------------------------------------------------------

TKtsAdditionList::TKtsAdditionList(TArcDocument* document, const QString& className)
    : TAdditionList(document, className) {
    // The document is put in the creating state so that adding a child does not count as an edit.
    // The earlier state is put back rather than idle, as items can also be made in the middle of a
    // load or conversion.
    const uint8_t before = document ? document->GetState() : dsIdle;
    if (document)
        document->SetState(dsCreating);
    GtdNumTov = new TValue(u"GtdNumTov"_s, this, {u"NUMTOV"_s});
    if (document)
        document->SetState(before);
}

void TKtsAdditionList::Assign(TGraphParent* source) {
    TAdditionList::Assign(source);
    // Drops the first "see overleaf" mark from the goods description, in upper or lower case, and
    // joins the text around it: "Насосы СМ. НА ОБОРОТЕ, 5 шт" becomes "Насосы , 5 шт". At most 255
    // characters after the mark are kept.
    if (TMemValue* desc = Description() ? Description()->GoodDesc() : nullptr) {
        QString text = desc->GetText();
        const QString mark = u"СМ. НА ОБОРОТЕ"_s;
        if (const qsizetype at = text.indexOf(mark, 0, Qt::CaseInsensitive); at >= 0) {
            text = text.left(at) + text.mid(at + mark.size(), 255);
            desc->SetText(text);
        }
    }
    // Only an item of this same class carries a source goods number; from any other the field is
    // emptied, so no old number lingers.
    if (auto* other = dynamic_cast<TKtsAdditionList*>(source))
        GtdNumTov->SetText(other->GtdNumTov->GetText());
    else
        GtdNumTov->Clear();
}

TGraphMain* TKtsAdditionList::FindValue(const QString& key, int kind) {
    if (TGraphMain* found = TAdditionList::FindValue(key, kind))
        return found;
    return GtdNumTov->FindValue(key, kind);
}

void TKtsAdditionList::SaveItem(const TWorkAreaSet& areas) {
    TAdditionList::SaveItem(areas);
    // Stored in the second work area of the set; LoadItem must read from the same one.
    GtdNumTov->SaveToArchive(areas[1]);
}

void TKtsAdditionList::LoadItem(const TWorkAreaSet& areas, int16_t descArea, int mode) {
    TAdditionList::LoadItem(areas, descArea, mode);
    GtdNumTov->LoadFromArchive(areas[1], descArea, mode);
}

void TKtsAdditionList::ClearItem() {
    TAdditionList::ClearItem();
    GtdNumTov->Clear();
}

// Turns an item copied from the declaration into a starting point for correction: box 44 and its
// back table are emptied, and the item's position is noted as its number in the source.
void TKtsAdditionList::SetItemNumber(const TConvertRequest& request, int position) {
    TAdditionList::SetItemNumber(request, position);
    if (Docs44())
        Docs44()->ClearFields();
    if (Back44())
        Back44()->ClearRows();
    BlankNumber()->Clear();
    GtdNumTov->SetAsInteger(position);
    // The source's current price becomes the previous price here. If the source is missing or has
    // no such item, the previous price stays as it was.
    if (auto* source =
            dynamic_cast<TAdditionList*>(request.Source ? request.Source->Item(position) : nullptr))
        CustomsPrice()->Last()->Assign(source->CustomsPrice()->Current());
    // Old sums start equal to the copied ones, as on the document's payment lines, so no row shows
    // a change yet.
    if (TGr47Table* rows = Box47())
        for (int r = 1; r <= rows->RowCount(); ++r)
            if (auto* row = dynamic_cast<TGr47Row*>(rows->Row(r)); row && row->Line())
                row->Line()->OldSumma()->SetText(row->Line()->Summa()->GetText());
    Counted()->SetAsBoolean(true);
}

// Under PreviousMode of the correction form the previous price is used; in any other document it
// is the current one. With a null box the amount comes back in the price's own currency.
double TKtsAdditionList::GetCostIn(const TValute* box) const {
    const auto* form = dynamic_cast<const TKtsMainInternal*>(Document());
    const TLineSumma* price = form && form->PreviousMode ? CustomsPrice()->Last() : CustomsPrice()->Current();
    const double amount = ktsAmount(price->SummaVal());
    return box ? ConvertCurrencyAmount(price->Valuta(), box, amount) : amount;
}

// 0 means no source number was recorded; the item's own number then stands in.
int TKtsAdditionList::SourceGoodsNumber() const {
    const int own = GtdNumTov->GetAsInteger();
    return own != 0 ? own : Number();
}
