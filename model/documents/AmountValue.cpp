/*
 * Keeps an amount in two currencies together with its currency box, pairs two such amounts into a
 * goods item's price, and converts sums through rates. The currency box may be the amount's own
 * child or shared from elsewhere, and its parent decides whether loading, copying and replacing
 * touch it. A price loads its stored values first and may then have the national currency laid
 * over them, which depends on hooks set from outside.
 */
#include "model/documents/AmountValue.h"

#include "core/base/CommonRoutines.h"
#include "core/base/ProgramPaths.h"
#include "core/base/TraceLog.h"

#include <cmath>

using namespace Qt::Literals::StringLiterals;

TNationalCurrencyHooks NationalCurrencyHooks;

QString LetterCodeFieldName(const QString& codeField) {
    const QString name = codeField.trimmed();
    if (name.isEmpty())
        return {};
    qsizetype digits = 0;
    while (digits < name.size() && name[digits].isDigit())
        ++digits;
    // A name made only of digits gets the underscore at its end: "12" gives "12_".
    return name.left(digits) + u'_' + name.mid(digits);
}

// --- TLineSumma --------------------------------------------------------------------------------------

TLineSumma::TLineSumma(const QString& name, TGraphParent* parent, const QStringList& fieldNames,
                       uint8_t currencyTag, uint8_t flag)
    : TGraphParent(name, parent), Flag(flag) {
    summaRub_ = new TValue(u"SummaRub"_s, this, {fieldNames.value(0)});
    summaVal_ = new TValue(u"SummaVal"_s, this, {fieldNames.value(1)});
    const QString codeField = fieldNames.value(2);
    // The currency box takes its fields in another order than this list: name, code, letter code,
    // rate, coefficient. The letter code field is derived from the code field, not passed in.
    valuta_ = new TValute(u"Valuta"_s, this,
                          {fieldNames.value(4), codeField, LetterCodeFieldName(codeField),
                           fieldNames.value(3), fieldNames.value(5)},
                          currencyTag);
}

// Only logs. The box's parent is read here, so a shared currency box must outlive this node.
TLineSumma::~TLineSumma() {
    const QString log = WorkDir + u"loadin.log"_s;
    if (!valuta_)
        WriteLogLine(GetPath() + u".Destroy; Valuta=nil"_s, false, log);
    else if (valuta_->Parent() != this)
        WriteLogLine(GetPath() + u".Destroy; Valuta.Parent = "_s +
                         (valuta_->Parent() ? valuta_->Parent()->GetPath() : QString()) + u" (<> Self)"_s,
                     false, log);
}

void TLineSumma::ShareValuta(TValute* box) {
    // Without this check, passing the own box again would delete it and keep a dangling pointer.
    if (box == valuta_)
        return;
    if (OwnsValuta())
        delete valuta_;
    valuta_ = box;
}

void TLineSumma::LoadFromArchive(int16_t workArea, int16_t descWorkArea, int mode) {
    if (OwnsValuta())
        valuta_->LoadFromArchive(workArea, descWorkArea, mode);
    summaRub_->LoadFromArchive(workArea, descWorkArea, mode);
    summaVal_->LoadFromArchive(workArea, descWorkArea, mode);
}

void TLineSumma::Assign(TGraphParent* source) {
    auto* other = dynamic_cast<TLineSumma*>(source);
    if (!other)
        return;
    // A shared currency box is left alone because other holders would see the change. Of an own
    // one only the code is set, not the rate.
    if (OwnsValuta() && other->valuta_)
        valuta_->Code()->SetText(other->valuta_->Code()->GetText());
    summaRub_->SetText(other->summaRub_->GetText());
    summaVal_->SetText(other->summaVal_->GetText());
}

// --- TCustomPrice ------------------------------------------------------------------------------------

TCustomPrice::TCustomPrice(const QString& name, TGraphParent* goodsItem, bool applyNationalCurrency,
                           const QStringList& f)
    : TGraphParent(name, goodsItem), ApplyNational(applyNationalCurrency) {
    // The ten names are interleaved: Current takes 0, 1, 5 and 7, Last takes 2, 3, 6 and 8. Rate
    // and coefficient get empty names.
    current_ =
        new TLineSumma(u"Current"_s, this, {f.value(0), f.value(1), f.value(5), {}, f.value(7), {}}, 6, 0);
    last_ = new TLineSumma(u"Last"_s, this, {f.value(2), f.value(3), f.value(6), {}, f.value(8), {}}, 6, 0);
    realTamCost_ = new TValue(u"RealTamCost"_s, this, {f.value(4)});
    rasMetod_ = new TValue(u"RasMetod"_s, this, {f.value(9)});
}

void TCustomPrice::LoadValues(int16_t workArea, int16_t descWorkArea, int mode) {
    current_->LoadFromArchive(workArea, descWorkArea, mode);
    last_->LoadFromArchive(workArea, descWorkArea, mode);
    realTamCost_->LoadFromArchive(workArea, descWorkArea, mode);
    rasMetod_->LoadFromArchive(workArea, descWorkArea, mode);
    // Has to come last, or the currency codes read from the archive would replace the national
    // one.
    if (ApplyNational)
        ApplyNationalCurrency();
}

void TCustomPrice::SaveValues(int16_t workArea) {
    SaveToArchive(workArea);
}

void TCustomPrice::ClearValues() {
    Clear();
}

TGraphMain* TCustomPrice::FindPriceValue(const QString& key, int kind) {
    return FindValue(key, kind);
}

void TCustomPrice::Assign(TGraphParent* source) {
    auto* other = dynamic_cast<TCustomPrice*>(source);
    if (!other)
        return;
    current_->Assign(other->current_);
    last_->Assign(other->last_);
    realTamCost_->Assign(other->realTamCost_);
    rasMetod_->Assign(other->rasMetod_);
}

void TCustomPrice::ApplyNationalCurrency() {
    if (!NationalCurrencyHooks.InCargoDeclaration || !NationalCurrencyHooks.InCargoDeclaration(*this))
        return;
    // A temporary box without parent or fields serves as the pattern copied into the others. An
    // amount whose currency box is shared has that shared box changed too.
    TValute national(u"National"_s, nullptr, {}, 0);
    national.Code()->SetText(NationalCurrencyCode());
    for (TLineSumma* amount : {current_, last_})
        if (amount->Valuta())
            amount->Valuta()->CopyFrom(&national);
    if (NationalCurrencyHooks.PaymentRowCurrencies)
        for (TValute* box : NationalCurrencyHooks.PaymentRowCurrencies(*this))
            if (box)
                box->CopyFrom(&national);
}

// --- conversion --------------------------------------------------------------------------------------

double ConvertCurrencyAmount(const TValute* from, const TValute* to, double amount) {
    if (amount == 0)
        return 0;
    double result = amount;
    if (from && to) {
        // Equal codes return the amount exactly, without reading a rate, so even a zero rate does
        // no harm here.
        if (from->Code()->GetText() == to->Code()->GetText())
            return amount;
        // With rates 90 and 45, an amount of 100 becomes 100 * 90 / 45 = 200; with only the source
        // box it would be 9000 in the national currency.
        result = amount * GetKursValue(from) / GetKursValue(to);
    } else if (from) {
        result = amount * GetKursValue(from);
    } else if (to) {
        result = amount / GetKursValue(to);
    }
    // Division by a zero rate gives infinity or NaN in floating point, and both end as 0.
    return std::isfinite(result) ? result : 0;
}

void CopyCurrencyCode(TValute* to, const TValute* from) {
    if (to && from)
        to->Code()->SetText(from->Code()->GetText());
}
