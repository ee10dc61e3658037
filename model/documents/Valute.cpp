/*
 * Keeps the parts of one currency in step with each other. A change to the name, code or letter
 * code arrives in ChildChanged, which runs LookupCurrency; that fills the other two from the
 * currency table and hands the code to setRate, which takes the rate and count from the rate
 * cache. Parts are filled with SetTextDirect, so that filling them does not start another lookup.
 * The rate part holds the rate for one unit, and the amount for the whole count is worked out when
 * it is shown, saved or stored.
 */
#include "model/documents/Valute.h"

#include "core/base/CommonRoutines.h"
#include "core/data/NsiTables.h"
#include "core/data/Souz.h"
#include "core/settings/SetGroupsDecl.h"
#include "core/settings/SetGroupsDocs.h"
#include "core/settings/Settings.h"
#include "core/text/NumberText.h"
#include "core/text/TextEdit.h"
#include "model/documents/ArcDocument.h"
#include "model/documents/ValKurs.h"
#include "model/tree/ArchiveField.h"
#include "model/tree/AreaSelection.h"
#include "model/tree/Binding.h"
#include "platform/rtl/Questions.h"
#include "platform/xbase/Sx.h"

#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace {

// The user currency table.
constexpr int kCurrencyTable = 1;

bool isCodeLetterText(const QString& text) {
    return text == u"00"_s || text == u"OO"_s || text == u"\u041E\u041E"_s;
}

QString fixed4(double x) {
    return QString::number(RoundDecimals(4, false, x), 'f', 4);
}

}  // namespace

QString NormalizeCurrencyCode(const QString& code, bool forOwnBox) {
    const QString c = code.left(3);
    if (c != u"890"_s && c != u"891"_s)
        return c;
    const bool setting = Settings() && Settings()->SetValute->RubCodeKind->GetAsInteger() != 0;
    return setting && forOwnBox ? u"891"_s : u"890"_s;
}

double GetKursValue(const TValute* box) {
    return box ? box->Kurs()->GetAsFloat() : 0;
}

TValute::TValute(const QString& name, TGraphParent* parent, const QStringList& fieldNames, uint8_t tag)
    : TGraphParent(name, parent), tag_(tag) {
    name_ = new TSpravPart(u"Name"_s, this, {fieldNames.value(0)});
    code_ = new TSpravPart(u"Code"_s, this, {fieldNames.value(1)});
    reduced_ = new TSpravPart(u"ReducedName"_s, this, {fieldNames.value(2)});
    kurs_ = new TSpravPart(u"Kurs"_s, this, {fieldNames.value(3)});
    coeff_ = new TSpravPart(u"Coeff"_s, this, {fieldNames.value(4)});
}

double TValute::AmountRate() const {
    return RoundDecimals(4, false, coeff_->GetAsFloat() * kurs_->GetAsFloat());
}

rtl::DateTime TValute::RateDate() const {
    rtl::DateTime date = 0;
    if (auto* doc = dynamic_cast<TArcDocument*>(GetDocument())) {
        const uint8_t state = doc->GetState();
        if (state != dsCreating && state != 5 && state != dsConverting)
            date = doc->RateDate();
    }
    return date == 0 ? ValKurs().GetDefaultDate() : date;
}

// A blank code, or an unknown one that is not the national currency, leaves the rate and count as
// they were. The national currency is 1 for 1 without asking the cache, even when the lookup did
// not find it.
void TValute::setRate(const QString& code, bool known) {
    if (IsBlank(code))
        return;
    if (code.trimmed() == NationalCurrencyCode()) {
        coeff_->SetTextDirect(u"1"_s);
        kurs_->SetTextDirect(u"1"_s);
        return;
    }
    if (!known)
        return;
    const std::optional<TKurs> rate = ValKurs().GetKurs(code.trimmed(), RateDate());
    if (!rate) {
        // No rate to be had: no rate is shown rather than one that was never read.
        coeff_->SetTextDirect(u"1"_s);
        kurs_->SetTextDirect(QString());
        return;
    }
    coeff_->SetTextDirect(QString::number(rate->Units));
    // Fifteen significant digits let the per-unit rate multiply back: 25.1234 for 100 units is
    // kept as 0.251234, while four decimals would give 0.2512 and then 25.12.
    kurs_->SetTextDirect(QString::number(rate->RatePerUnit, 'g', 15));
}

bool TValute::LookupCurrency(int mode) {
    if (mode < lmByCode || mode > lmByLetters)
        return true;
    // By mode: the part searched, the tag it is sought in, and the parts the found record fills.
    struct Way {
        TSpravPart* searched;
        const char16_t* tag;
        std::pair<TSpravPart*, const char16_t*> fill[2];
    };
    const Way ways[] = {
        {code_, u"KOD", {{name_, u"KRNAIM"}, {reduced_, u"BUK"}}},
        {name_, u"KRNAIM", {{code_, u"KOD"}, {reduced_, u"BUK"}}},
        {reduced_, u"BUK", {{name_, u"KRNAIM"}, {code_, u"KOD"}}},
    };
    // The mode is used as the index, so the rows above must stay in the order of lmByCode,
    // lmByName and lmByLetters.
    const Way& way = ways[mode];
    TSouz* table = OpenNsiTable(kCurrencyTable, false);
    const bool open = table && table->active();
    // The seek moves the table's current record, so its place is noted here and put back below.
    const uint32_t recNo = open ? table->recNo() : 0;
    bool found = false;
    const bool ended = IsBlank(way.searched->GetText());
    if (ended) {
        // A blank code empties the name; a blank name or letter code empties the code.
        (mode == lmByCode ? name_ : code_)->SetTextDirect(QString());
    } else if (open) {
        const QString text = way.searched->GetText();
        // A code is sought exactly as typed; a name or letter code is trimmed and put in upper
        // case, so " usd" is sought as "USD".
        const QString key = mode == lmByCode ? text : text.trimmed().toUpper();
        try {
            table->setIndexName(QString::fromUtf16(way.tag));
            found = table->seek(key);
        } catch (const std::exception&) {
            found = false;
        }
        if (found)
            for (const auto& [part, column] : way.fill)
                part->SetTextDirect(table->FieldAsTrimString(QString::fromUtf16(column)));
    }
    if (open && recNo > 0)
        table->go(recNo);
    if (ended)
        return true;
    // A text that was not found still passes when the code is empty. After a search by name or
    // letters, the rate is taken for the code just filled in.
    const bool result = found || code_->GetText().trimmed().isEmpty();
    setRate(code_->GetText(), found);
    return result;
}

void TValute::ChildChanged(TGraphParent* changed) {
    auto* value = dynamic_cast<TValue*>(changed);
    if (value && (value == code_ || value == name_ || value == reduced_) &&
        isCodeLetterText(value->GetText())) {
        // The mark clears the whole box, then the first three code letters from the settings stand
        // as both name and letter code; no lookup is run.
        Clear();
        const QString letters = Settings() ? Settings()->SetGrB->GetCodeLetters().left(3) : QString();
        name_->SetTextDirect(letters);
        reduced_->SetTextDirect(letters);
        return;
    }
    if (changed == code_)
        LookupCurrency(lmByCode);
    else if (changed == name_)
        LookupCurrency(lmByName);
    else if (changed == reduced_)
        LookupCurrency(lmByLetters);
}

void TValute::Assign(TGraphParent* source) {
    auto* other = dynamic_cast<TValute*>(source);
    if (!other)
        return;
    // The code goes first and through SetText, since the lookup that can follow fills the other
    // parts; set later, it could overwrite the source's own values below. Blank texts and zero
    // numbers of the source leave what is here.
    code_->SetText(NormalizeCurrencyCode(other->code_->GetText()));
    if (!IsBlank(other->name_->GetText()))
        name_->SetTextDirect(other->name_->GetText());
    if (!IsBlank(other->reduced_->GetText()))
        reduced_->SetTextDirect(other->reduced_->GetText());
    if (other->kurs_->GetAsFloat() != 0)
        kurs_->SetTextDirect(other->kurs_->GetText());
    if (other->coeff_->GetAsInteger() != 0)
        coeff_->SetTextDirect(other->coeff_->GetText());
}

void TValute::CopyFrom(const TValute* other) {
    if (!other)
        return;
    name_->SetTextDirect(other->name_->GetText());
    code_->SetTextDirect(NormalizeCurrencyCode(other->code_->GetText()));
    reduced_->SetTextDirect(other->reduced_->GetText());
    kurs_->SetTextDirect(other->kurs_->GetText());
    coeff_->SetTextDirect(other->coeff_->GetText());
}

void TValute::LoadFromArchive(int16_t workArea, int16_t descWorkArea, int mode) {
    code_->LoadFromArchive(workArea, descWorkArea, mode);
    if (const QString normal = NormalizeCurrencyCode(code_->GetText()); normal != code_->GetText())
        code_->SetText(normal);
    // The stored name is read only when there is no code; otherwise the name gets area 0, as the
    // rate and count do.
    name_->LoadFromArchive(IsBlank(code_->GetText()) ? workArea : int16_t(0), descWorkArea, mode);
    reduced_->LoadFromArchive(workArea, descWorkArea, mode);
    kurs_->LoadFromArchive(0, descWorkArea, mode);
    coeff_->LoadFromArchive(0, descWorkArea, mode);
    // A count of 0 would turn the amount for the count into 0, so it becomes 1.
    if (coeff_->GetAsInteger() == 0)
        coeff_->SetTextDirect(u"1"_s);
}

void TValute::SaveToArchive(int16_t workArea) {
    for (TValue* v : {name_, code_, reduced_, kurs_, coeff_})
        v->SaveToArchive(workArea);
    const QString rateField = StripFieldDigits(kurs_->StoredFieldName());
    // The suffix below takes three characters and a DBF field name holds at most ten, so a base
    // longer than seven has no companion; "KURS" would give "KURS__R".
    if (workArea == 0 || rateField.isEmpty() || rateField.size() > 7)
        return;
    const QString companion = rateField + u"__R"_s;
    {
        TAreaSelection selection(workArea);
        if (sx_FieldNum(companion.toStdString()) <= 0)
            return;
    }
    WriteArchiveField(workArea, companion, fixed4(coeff_->GetAsFloat() * kurs_->GetAsFloat()), false);
}

void TValute::BindControls(QObject* form) {
    if (!form)
        return;
    name_->BindControls(form);
    code_->BindControls(form);
    reduced_->BindControls(form);
    const double coeff = coeff_->GetAsFloat();
    // When the setting asks for the rate of the whole count, the rate text is replaced only while
    // its control is bound and then put back: 0.251234 with count 100 is bound as 25.1234, and the
    // box still holds 0.251234.
    if (Settings() && Settings()->SetSpecial->AmountKurs->Value && coeff != 0 && coeff != 1) {
        const QString kept = kurs_->GetText();
        kurs_->SetTextDirect(fixed4(coeff * kurs_->GetAsFloat()));
        kurs_->BindControls(form);
        kurs_->SetTextDirect(kept);
    } else {
        kurs_->BindControls(form);
    }
    coeff_->BindControls(form);
}

bool TValute::StoreInReference(int mode) {
    if (mode == 0 && rtl::ask(rtl::DlgKind::Confirmation, QString(), u"Добавить информацию в справочник?"_s,
                              rtl::mbYes | rtl::mbNo) != rtl::mrYes)
        return false;
    rtl::DateTime date = 0;
    if (auto* doc = dynamic_cast<TArcDocument*>(GetDocument()))
        date = doc->RateDate();
    if (date == 0)
        date = ValKurs().GetDefaultDate();
    // The table holds the rate quoted for its unit count: the count goes with the rate for that count.
    const int units = coeff_->GetAsInteger();
    // With count 100 and 0.251234 a unit, 25.1234 is stored together with 100. With count 0 the
    // per-unit rate goes as it is and SetKurs leaves the units unwritten.
    const double rate = units > 0 ? AmountRate() : kurs_->GetAsFloat();
    ValKurs().SetKurs(code_->GetText().trimmed(), units, date, rate);
    return false;
}

void TValute::SetHighlight(uint8_t kind) {
    for (TValue* v : {name_, code_, reduced_, kurs_, coeff_})
        v->SetHighlight(kind);
}

void TValute::SetEditableAll(bool on) {
    for (TValue* v : {name_, code_, reduced_, kurs_, coeff_})
        v->SetEditable(on);
}

void TValute::SetStateAll(uint8_t state) {
    for (TValue* v : {name_, code_, reduced_, kurs_, coeff_})
        v->SetState(state);
    // An open form is bound again so that its controls take the new state.
    if (TDocumentRoot* doc = GetDocument(); doc && doc->GetBoundForm())
        BindControls(doc->GetBoundForm());
}
